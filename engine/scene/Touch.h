#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger, in design points (y up), from its touch-down to its touch-up.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : m_id(id), m_start(location), m_previous(location), m_location(location) {}
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_start, m_previous, m_location;
};

// The touches of one event, shared by every receiver of it: a receiver that removes a touch hides it from the
// receivers after it. Kept in the order the host reported them; a receiver that removes a touch stops walking
// the set there (the removal invalidates the walk).
class TouchSet {
public:
    using const_iterator = std::vector<Touch*>::const_iterator;
    const_iterator begin() const { return m_touches.begin(); }
    const_iterator end() const { return m_touches.end(); }
    size_t count() const { return m_touches.size(); }
    bool empty() const { return m_touches.empty(); }
    Touch* anyObject() const { return m_touches.empty() ? nullptr : m_touches.front(); }
    bool contains(const Touch* touch) const {
        return std::find(m_touches.begin(), m_touches.end(), touch) != m_touches.end();
    }
    void addObject(Touch* touch) {
        if (touch && !contains(touch)) m_touches.push_back(touch);
    }
    void removeObject(const Touch* touch) {
        auto it = std::find(m_touches.begin(), m_touches.end(), touch);
        if (it != m_touches.end()) m_touches.erase(it);
    }
    void removeAllObjects() { m_touches.clear(); }

private:
    std::vector<Touch*> m_touches;
};

}  // namespace engine
