#pragma once

#include "engine/Action.h"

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

// t^rate: starts slowly.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    float m_rate = 2;
};

// t^(1/rate): ends slowly.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    float m_rate = 2;
};

// EaseIn over the first half, EaseOut over the second.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    float m_rate = 2;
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
