#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Shakes a node around the position it had when the action first started: every step places it there plus
// an independent random offset in [-strength, strength] on each axis (from engine::Random), and stopping puts
// it back. Restarts shake around that same first position.
class Shake : public ActionInterval {
public:
    static Shake* create(float duration, float strength);  // autoreleased
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const Vec2& getOrigin() const { return m_origin; }

protected:
    float m_strength = 0;
    Vec2 m_origin;
    bool m_hasOrigin = false;
};

}  // namespace engine
