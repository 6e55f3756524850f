#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

struct TargetEntry {
    Node* target;
    // Retained; a removed slot is null until the list is compacted (never while the target steps).
    std::vector<Action*> actions;
    bool paused = false;
    bool stepping = false;
};

}  // namespace

struct ActionManager::Impl {
    // Targets in the order they got their first action.
    std::vector<std::shared_ptr<TargetEntry>> order;
    std::unordered_map<const Node*, std::shared_ptr<TargetEntry>> targets;

    TargetEntry* find(const Node* target) const {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : it->second.get();
    }

    // Drops the null slots and forgets (and releases) a target without actions.
    void tidy(Node* target) {
        auto it = targets.find(target);
        if (it == targets.end()) return;
        auto entry = it->second;
        if (entry->stepping) return;
        auto& a = entry->actions;
        a.erase(std::remove(a.begin(), a.end(), nullptr), a.end());
        if (!a.empty()) return;
        targets.erase(it);
        order.erase(std::remove(order.begin(), order.end(), entry), order.end());
        target->release();
    }

    // Stops and releases one action of a target (its slot becomes null).
    void removeAt(TargetEntry& entry, size_t index) {
        Action* action = entry.actions[index];
        entry.actions[index] = nullptr;
        if (action->getTarget()) action->stop();
        action->release();
    }
};

ActionManager::ActionManager() : m_impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::update(float dt) {
    Impl& d = *m_impl;
    auto order = d.order;  // snapshot: a callback may add or remove targets
    for (auto& entry : order) {
        if (entry->paused || d.find(entry->target) != entry.get()) continue;
        Node* target = entry->target;
        target->retain();  // a callback may remove the last action, which releases the target
        entry->stepping = true;
        // Actions added during this pass wait for the next frame.
        size_t count = entry->actions.size();
        for (size_t i = 0; i < count && i < entry->actions.size(); ++i) {
            Action* action = entry->actions[i];
            if (!action) continue;
            action->retain();
            action->step(dt);
            // The step may have removed it (its slot is null then) or paused the target.
            if (entry->actions[i] == action && action->isDone()) d.removeAt(*entry, i);
            action->release();
            if (entry->paused) break;
        }
        entry->stepping = false;
        d.tidy(target);
        target->release();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Impl& d = *m_impl;
    TargetEntry* entry = d.find(target);
    if (!entry) {
        auto e = std::make_shared<TargetEntry>();
        e->target = target;
        e->paused = paused;
        target->retain();
        d.targets[target] = e;
        d.order.push_back(e);
        entry = e.get();
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) return;
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl& d = *m_impl;
    Node* target = action->getOriginalTarget();
    TargetEntry* entry = d.find(target);
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    d.removeAt(*entry, static_cast<size_t>(it - entry->actions.begin()));
    d.tidy(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl& d = *m_impl;
    TargetEntry* entry = d.find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        Action* a = entry->actions[i];
        if (a && a->getTag() == tag) {
            d.removeAt(*entry, i);
            break;
        }
    }
    d.tidy(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl& d = *m_impl;
    auto it = d.targets.find(target);
    if (it == d.targets.end()) return;
    auto entry = it->second;  // keep it while stop() runs game code
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i]) d.removeAt(*entry, i);
    }
    d.tidy(target);
}

void ActionManager::removeAllActions() {
    Impl& d = *m_impl;
    auto order = d.order;
    for (auto& entry : order) removeAllActionsFromTarget(entry->target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == kActionTagInvalid) return nullptr;
    TargetEntry* entry = m_impl->find(target);
    if (!entry) return nullptr;
    for (Action* a : entry->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

unsigned ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetEntry* entry = m_impl->find(target);
    if (!entry) return 0;
    return static_cast<unsigned>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* e = m_impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* e = m_impl->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetEntry* e = m_impl->find(target);
    return e && e->paused;
}

std::vector<Node*> ActionManager::pauseAllRunningActions() {
    // Only the targets this call paused, so that resuming them leaves earlier pauses alone.
    std::vector<Node*> paused;
    for (auto& entry : m_impl->order) {
        if (entry->paused) continue;
        entry->paused = true;
        paused.push_back(entry->target);
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets) {
    for (Node* t : targets) resumeTarget(t);
}

}  // namespace engine
