/*
 * Changes a node's position, scale, rotation, opacity or colour over time, and combines actions in
 * order, side by side or repeatedly. Starting an action records the node's state, and update
 * computes the new state from that record and the progress, so a reused action begins from
 * wherever the node then is. Containers retain their children and drive them through
 * startWithTarget, update and stop; RepeatForever forwards step instead. A child's update may call
 * code that stops or restarts its container, so Sequence, Spawn and Repeat compare m_generation
 * and m_target after such a call before they go on.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

template <typename T>
T* autoreleased(T* action, float duration) {
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rounds to the nearest value, then limits it to 0..255. The limit matters because an ease can
// pass progress outside 0..1: fading from 0 to 255 at progress 1.088 gives about 277, which would
// wrap around in a byte.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float d = 0;
    for (auto* a : actions) d += a->getDuration();
    return d;
}

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float d = 0;
    for (auto* a : actions) d = std::max(d, a->getDuration());
    return d;
}

// Drops null entries, so the duration helpers and containers can use each pointer unchecked. The
// references taken here are given back by releaseAll in the container's destructor.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (auto* a : actions) {
        if (!a) continue;
        a->retain();
        kept.push_back(a);
    }
    return kept;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (auto* a : actions) a->release();
    actions.clear();
}

}  // namespace

// --- move

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = autoreleased(new MoveBy(), duration);
    a->m_delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the current position, so the first update finds no outside movement to add.
    m_start = m_previous = target->getPosition();
}

namespace {

// Moves the path's start by what others moved the node since our last update.
void follow(Node* target, bool stackable, Vec2& start, Vec2& previous) {
    // If the node was last placed at x = 50 and is now at 55, something else moved it by 5, so the
    // start shifts by 5 and the rest of the path with it. This lets several stackable moves on one
    // node add up.
    if (stackable) start += target->getPosition() - previous;
}

void place(Node* target, const Vec2& p, Vec2& previous) {
    target->setPosition(p);
    // Must record each position set here, or the next follow would take this action's own movement
    // for an outside one.
    previous = p;
}

}  // namespace

void MoveBy::update(float t) {
    if (!m_target) return;
    follow(m_target, m_stackable, m_start, m_previous);
    place(m_target, m_start + m_delta * t, m_previous);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = autoreleased(new MoveTo(), duration);
    a->m_end = position;
    // An absolute move must end at m_end, so it does not shift its path by outside movement but
    // overwrites it.
    a->m_stackable = false;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the m_start that the base call has just read. Being recomputed at each start, the
    // delta leads to the same end position from anywhere.
    m_delta = m_end - m_start;
}

// --- scale

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = autoreleased(new ScaleTo(), duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    float sx = lerp(m_startX, m_endX, t), sy = lerp(m_startY, m_endY, t);
    if (sx == sy) {
        m_target->setScale(sx);
    } else {
        m_target->setScaleX(sx);
        m_target->setScaleY(sy);
    }
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = autoreleased(new ScaleBy(), duration);
    a->m_byX = sx;
    a->m_byY = sy;
    return a;
}

// The end scale is the start scale times the factor: scale 2 by 1.5 ends at 3. Each start reads
// the scale again, so repeated runs compound: a factor of 2 takes scale 1 to 2, then to 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

// --- rotate

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = autoreleased(new RotateTo(), duration);
    a->m_endX = a->m_endY = degrees;
    return a;
}

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
    auto* a = autoreleased(new RotateTo(), duration);
    a->m_endX = degreesX;
    a->m_endY = degreesY;
    a->m_uniform = false;
    return a;
}

namespace {

// The current angle reduced to (-360, 360) and the shortest turn from it to `to`.
void shortestTurn(float current, float to, float& start, float& diff) {
    start = std::fmod(current, 360.0f);
    diff = std::fmod(to - start, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
}

}  // namespace

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shortestTurn(target->getRotationX(), m_endX, m_startX, m_diffX);
    shortestTurn(target->getRotationY(), m_endY, m_startY, m_diffY);
}

void RotateTo::update(float t) {
    if (!m_target) return;
    // One angle for both axes can go through setRotation when the axes also start equal, since
    // their turns are then equal too. Axes that start apart need separate values to meet at the
    // end.
    if (m_uniform && m_startX == m_startY) {
        m_target->setRotation(m_startX + m_diffX * t);
    } else {
        m_target->setRotationX(m_startX + m_diffX * t);
        m_target->setRotationY(m_startY + m_diffY * t);
    }
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = autoreleased(new RotateBy(), duration);
    a->m_byX = a->m_byY = degrees;
    return a;
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
    auto* a = autoreleased(new RotateBy(), duration);
    a->m_byX = degreesX;
    a->m_byY = degreesY;
    a->m_uniform = false;
    return a;
}

// Unlike RotateTo, this neither reduces the angle nor picks the shorter way: 720 makes two full
// turns, and a negative value turns the other way.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getRotationX();
    m_startY = target->getRotationY();
}

void RotateBy::update(float t) {
    if (!m_target) return;
    if (m_uniform && m_startX == m_startY) {
        m_target->setRotation(m_startX + m_byX * t);
    } else {
        m_target->setRotationX(m_startX + m_byX * t);
        m_target->setRotationY(m_startY + m_byY * t);
    }
}

// --- fade and tint

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = autoreleased(new FadeTo(), duration);
    a->m_to = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(toByte(lerp(m_from, m_to, t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = autoreleased(new FadeIn(), duration);
    // Just the end value is fixed; the fade starts from the node's current opacity, so a node
    // already at 255 shows no change.
    a->m_to = 255;
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = autoreleased(new FadeOut(), duration);
    a->m_to = 0;
    return a;
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = autoreleased(new TintTo(), duration);
    a->m_to = Color3B(r, g, b);
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(toByte(lerp(m_from.r, m_to.r, t)), toByte(lerp(m_from.g, m_to.g, t)),
                               toByte(lerp(m_from.b, m_to.b, t))));
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = autoreleased(new TintBy(), duration);
    a->m_dr = dr;
    a->m_dg = dg;
    a->m_db = db;
    return a;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

// The changes are signed and each channel is limited on its own: red 200 with a change of 100
// reaches 250 at half time and stays at 255 once the sum passes it.
void TintBy::update(float t) {
    if (!m_target) return;
    m_target->setColor(
        Color3B(toByte(m_from.r + m_dr * t), toByte(m_from.g + m_dg * t), toByte(m_from.b + m_db * t)));
}

// --- jump and bezier

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = autoreleased(new JumpBy(), duration);
    a->m_delta = delta;
    a->m_height = height;
    // With 0 jumps the hop term stays 0 and the node moves in a straight line.
    a->m_jumps = std::max(0, jumps);
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Each hop is a parabola over its share of the time; at t = 1 it lands exactly.
    float hop = t >= 1.0f ? 0.0f : std::fmod(t * m_jumps, 1.0f);
    // The factor 4 makes the hop peak at exactly m_height, since hop * (1 - hop) is at most 0.25.
    // With 2 jumps and height 100, progress 0.25 gives hop 0.5 and a lift of 100; progress 0.5
    // gives hop 0, the landing between the jumps.
    float y = m_height * 4.0f * hop * (1.0f - hop) + m_delta.y * t;
    follow(m_target, m_stackable, m_start, m_previous);
    place(m_target, m_start + Vec2(m_delta.x * t, y), m_previous);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = autoreleased(new JumpTo(), duration);
    a->m_end = position;
    a->m_stackable = false;
    a->m_height = height;
    a->m_jumps = std::max(0, jumps);
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

namespace {

// One coordinate of a cubic Bezier curve from a to d, pulled towards b and c. With 0, 0, 100, 100
// and t = 0.5 it gives 37.5 + 12.5 = 50.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = autoreleased(new BezierBy(), duration);
    a->m_config = config;
    return a;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
    // The working copy is what update reads; m_config stays as given, so BezierTo can derive fresh
    // offsets from it at each start.
    m_curve = m_config;
}

void BezierBy::update(float t) {
    if (!m_target) return;
    float x = bezier(0, m_curve.controlPoint1.x, m_curve.controlPoint2.x, m_curve.endPosition.x, t);
    float y = bezier(0, m_curve.controlPoint1.y, m_curve.controlPoint2.y, m_curve.endPosition.y, t);
    follow(m_target, m_stackable, m_start, m_previous);
    place(m_target, m_start + Vec2(x, y), m_previous);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = autoreleased(new BezierTo(), duration);
    a->m_config = config;
    a->m_stackable = false;
    return a;
}

// Turns the absolute points into offsets from the start, because update evaluates the curve from 0
// and adds m_start. The base call must come first: it sets m_start and overwrites m_curve.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_curve.controlPoint1 = m_config.controlPoint1 - m_start;
    m_curve.controlPoint2 = m_config.controlPoint2 - m_start;
    m_curve.endPosition = m_config.endPosition - m_start;
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(), duration);
}

// --- sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->m_actions = retainAll(actions);
    // Sums the retained list, not the argument, because null entries have been removed from it.
    autoreleased(s, totalDuration(s->m_actions));
    return s;
}

Sequence::~Sequence() {
    releaseAll(m_actions);
}

// Starts no child yet: -1 marks that the first one is to be started by the first update. The new
// generation tells an update still on the stack that its run has been replaced.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = -1;
    m_currentStart = 0;
    ++m_generation;
}

// Just the current child can still be running: earlier ones were stopped as they ended and later
// ones have not started. Moving m_current past the end keeps update from running anything until
// the next start.
void Sequence::stop() {
    if (m_current >= 0 && m_current < static_cast<int>(m_actions.size())) {
        auto* a = m_actions[m_current];
        if (a->getTarget()) a->stop();
    }
    m_current = static_cast<int>(m_actions.size());
    ActionInterval::stop();
}

// Turns the progress into seconds and finishes each child whose end has passed, so a long frame
// skips none. With children of 1 and 2 seconds, t = 0.5 is 1.5 seconds: the first gets update(1)
// and stop, the second is started and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    const int n = static_cast<int>(m_actions.size());
    const float now = t * m_duration;
    while (m_target && m_current < n) {
        if (m_current < 0) {
            m_current = 0;
            m_currentStart = 0;
            m_actions[0]->startWithTarget(m_target);
        }
        FiniteTimeAction* a = m_actions[m_current];
        const float d = a->getDuration();
        const float end = m_currentStart + d;
        // t = 1 ends every remaining action even when the durations do not add up exactly in floats.
        if (now < end && t < 1.0f) {
            a->update(d > 0 ? std::clamp((now - m_currentStart) / d, 0.0f, 1.0f) : 1.0f);
            return;
        }
        // Taken before the call, so a restart made inside it shows up as a different number.
        const unsigned generation = m_generation;
        a->update(1.0f);
        // A call-back may have stopped or restarted this sequence.
        if (!m_target || generation != m_generation) return;
        a->stop();
        ++m_current;
        m_currentStart = end;
        // Started after the previous child has applied its final state, so it reads that state as
        // its own starting point.
        if (m_current < n) m_actions[m_current]->startWithTarget(m_target);
    }
}

// --- spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->m_actions = retainAll(actions);
    autoreleased(s, longestDuration(s->m_actions));
    return s;
}

Spawn::~Spawn() {
    releaseAll(m_actions);
}

// All children start together here and so record their start values before any of them is updated.
// m_finished is reset to match the list, which allows the action to run again.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_finished.assign(m_actions.size(), false);
    for (auto* a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // The size check covers a stop before the first start, when m_finished may still be empty.
        // Children that finished were already stopped by update.
        if (i < m_finished.size() && !m_finished[i] && m_actions[i]->getTarget()) m_actions[i]->stop();
    }
    m_finished.assign(m_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * m_duration;
    const unsigned generation = m_generation;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // Checked before each child, since the update or stop of the one before may have ended or
        // restarted this action.
        if (!m_target || generation != m_generation) return;
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions[i];
        const float d = a->getDuration();
        const float local = (t >= 1.0f || d <= 0) ? 1.0f : std::clamp(now / d, 0.0f, 1.0f);
        a->update(local);
        // After a restart m_finished belongs to the new run, so marking the child here would make
        // that run skip it.
        if (local >= 1.0f && m_target && generation == m_generation) {
            m_finished[i] = true;
            a->stop();
        }
    }
}

// --- repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    if (action) {
        action->retain();
        r->m_inner = action;
    }
    // Without an action the count is 0, and the count checks in startWithTarget, stop and update
    // then keep the null m_inner from being used.
    r->m_times = action ? times : 0;
    autoreleased(r, action ? action->getDuration() * static_cast<float>(times) : 0.0f);
    return r;
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_completed = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    if (m_completed < m_times && m_inner->getTarget()) m_inner->stop();
    m_completed = m_times;
    ActionInterval::stop();
}

// With 3 runs, t = 0.5 is 1.5 runs: the first is completed and the second gets progress 0.5. At t
// = 1 all remaining runs are completed in this call, so an inner action of zero duration runs
// m_times times in one update.
void Repeat::update(float t) {
    // Progress counted in runs of the inner action.
    const float runs = t * static_cast<float>(m_times);
    while (m_target && m_completed < m_times) {
        if (runs < static_cast<float>(m_completed + 1) && t < 1.0f) {
            m_inner->update(std::clamp(runs - static_cast<float>(m_completed), 0.0f, 1.0f));
            return;
        }
        const unsigned generation = m_generation;
        m_inner->update(1.0f);
        if (!m_target || generation != m_generation) return;
        m_inner->stop();
        ++m_completed;
        // Each run starts the inner action afresh, so it reads the node's state again and relative
        // changes such as MoveBy add up from run to run.
        if (m_completed < m_times) m_inner->startWithTarget(m_target);
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    if (action) {
        action->retain();
        r->m_inner = action;
    }
    autoreleased(r, action ? action->getDuration() : 0.0f);
    return r;
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner && m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

// Lets the inner action keep its own clock; this action's elapsed time does not advance. The
// target is checked again after calls into the inner action, which may stop this one.
void RepeatForever::step(float dt) {
    if (!m_inner || !m_target) return;
    m_inner->step(dt);
    if (!m_target || !m_inner->isDone()) return;
    // Start the next run with the time that went past the end of this one (one run per frame at most).
    const float over = std::max(0.0f, m_inner->getElapsed() - m_inner->getDuration());
    m_inner->stop();
    if (!m_target) return;
    m_inner->startWithTarget(m_target);
    // The first step after a start counts as time 0 whatever dt is, so this empty step uses it up
    // and the next one really adds the surplus. If a 1 second run has reached 1.1, the next run
    // begins at 0.1 and the loop does not drift.
    m_inner->step(0.0f);
    if (m_target && over > 0) m_inner->step(over);
}

}  // namespace engine
