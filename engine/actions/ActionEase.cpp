/*
 * Plays an inner interval action along a curve: each update passes the progress through ease and
 * hands the result to the inner action. The wrapper has the inner action's duration and keeps its
 * own clock, so the inner action is never stepped, just started, updated and stopped with the
 * wrapper.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;

template <typename T>
T* created(T* ease, ActionInterval* inner) {
    ease->initWithAction(inner);
    ease->autorelease();
    return ease;
}

}  // namespace

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    initWithDuration(action ? action->getDuration() : 0.0f);
    // Retained before the old one is released, so passing the action already held does not destroy
    // it.
    if (action) action->retain();
    if (m_inner) m_inner->release();
    m_inner = action;
    return action != nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_inner && m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end skips the curve, so rounding in ease cannot leave the inner action short of its
    // final state.
    if (m_inner && m_target) m_inner->update(t >= 1.0f ? 1.0f : ease(t));
}

float EaseIn::ease(float t) const {
    return std::pow(t, m_rate);
}

float EaseOut::ease(float t) const {
    return m_rate != 0 ? std::pow(t, 1.0f / m_rate) : t;
}

// With rate 2, progress 0.25 gives 0.125 and 0.75 gives 0.875; both halves meet at 0.5.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, m_rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, m_rate);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return created(new EaseBackIn(), action);
}

// Negative early on: 0.5 gives about -0.088, so the inner update must accept progress outside
// 0..1.
float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return created(new EaseBackOut(), action);
}

float EaseBackOut::ease(float t) const {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

}  // namespace engine
