/*
 * Each update offsets a stored origin rather than the current position, so random offsets never
 * accumulate.
 */
#include "engine/actions/Shake.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/base/Random.h"

namespace engine {

Shake* Shake::create(float duration, float strength) {
    auto* s = new Shake();
    s->initWithDuration(duration);
    // The sign is dropped: -5 gives offsets between -5 and 5, as 5 does.
    s->m_strength = std::fabs(strength);
    s->autorelease();
    return s;
}

void Shake::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!m_hasOrigin) {
        m_origin = target->getPosition();
        m_hasOrigin = true;
    }
}

void Shake::update(float) {
    if (!m_target) return;
    const float dx = Random::nextMinus1To1() * m_strength;
    const float dy = Random::nextMinus1To1() * m_strength;
    m_target->setPosition(m_origin + Vec2(dx, dy));
}

void Shake::stop() {
    // Comes before the base stop, while m_target is still set.
    if (m_target) m_target->setPosition(m_origin);
    ActionInterval::stop();
}

}  // namespace engine
