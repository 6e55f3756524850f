#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

constexpr int kActionTagInvalid = -1;

// Base of all actions. The action manager calls startWithTarget, then step every frame until isDone,
// then stop, and removes the action after that step.
class Action : public Ref {
public:
    ~Action() override;
    // Called when the action starts running on a target.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is cleared after it.
    virtual void stop();
    // Advances the action by dt seconds; called every frame while it runs.
    virtual void step(float dt) {}
    // Applies the state at progress t, from 0 to 1; containers (sequence, ease ...) call it directly.
    virtual void update(float t) {}
    // Asked after each step; true makes the action manager stop and remove the action.
    virtual bool isDone() const { return true; }
    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kActionTagInvalid;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0;
};

// An action over time: step accumulates the elapsed time and calls update with the clamped progress.
// Game code subclasses it (startWithTarget, step, update, isDone).
class ActionInterval : public FiniteTimeAction {
public:
    // A negative duration counts as 0; a zero duration ends in the first step with update(1).
    bool initWithDuration(float duration);
    // Remembers the target and starts the clock again (also when the action is reused).
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time (the first step after a start counts as 0) and calls update(progress).
    void step(float dt) override;
    // Done once the elapsed time reaches the duration.
    bool isDone() const override { return m_elapsed >= m_duration; }
    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0;
    bool m_firstTick = true;
};

// An action that happens at once: its step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override {
        update(1.0f);
        m_done = true;
    }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        m_done = false;
    }
    bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

}  // namespace engine
