#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an inner action with its progress reshaped by an easing curve. Create functions return autoreleased
// actions.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The curve: maps the progress 0..1 to the inner action's progress (0 to 0, 1 to 1).
    virtual float ease(float t) const { return t; }
    ActionInterval* getInnerAction() const { return m_inner; }
    // Takes the inner action's duration; retains it.
    bool initWithAction(ActionInterval* action);

protected:
    ActionInterval* m_inner = nullptr;  // retained
};

// An ease whose curve has a rate (its power).
class ActionEaseRate : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    template <typename T>
    static T* createWithRate(ActionInterval* action, float rate) {
        auto* ease = new T();
        ease->initWithAction(action);
        ease->m_rate = rate;
        ease->autorelease();
        return ease;
    }
    float m_rate = 2;
};

// t^rate: starts slowly.
class EaseIn : public ActionEaseRate {
public:
    static EaseIn* create(ActionInterval* action, float rate) { return createWithRate<EaseIn>(action, rate); }
    float ease(float t) const override;
};

// t^(1/rate): ends slowly.
class EaseOut : public ActionEaseRate {
public:
    static EaseOut* create(ActionInterval* action, float rate) {
        return createWithRate<EaseOut>(action, rate);
    }
    float ease(float t) const override;
};

// EaseIn over the first half, EaseOut over the second.
class EaseInOut : public ActionEaseRate {
public:
    static EaseInOut* create(ActionInterval* action, float rate) {
        return createWithRate<EaseInOut>(action, rate);
    }
    float ease(float t) const override;
};

// Pulls back a little before it goes (overshoot 1.70158).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    float ease(float t) const override;
};

// Goes a little past the end and comes back (overshoot 1.70158).
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override;
};

}  // namespace engine
