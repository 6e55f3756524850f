#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs the actions of all nodes. Targets and actions are retained while they run. Actions of one target step
// in the order they were added; an action that is done is stopped and removed after its step. Actions may be
// added or removed (also their own) from inside a step or a callback.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void update(float dt);

    // `paused` sets the target's state when it has no actions yet.
    void addAction(Action* action, Node* target, bool paused);
    // Removing a running action stops it first (a Shake puts its node back, for one).
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every target that has running actions; returns those it paused (not those paused already).
    std::vector<Node*> pauseAllRunningActions();
    void resumeTargets(const std::vector<Node*>& targets);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
