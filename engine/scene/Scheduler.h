#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(SELECTOR) static_cast<engine::SEL_SCHEDULE>(&SELECTOR)

constexpr unsigned kRepeatForever = UINT_MAX - 1;
// The action manager's per-frame update runs at this priority, after every other update.
constexpr int kPriorityActionManager = INT_MAX;
// The priority of the engine's own updates when pausing: a pause above it leaves them running.
constexpr int kPrioritySystem = INT_MIN;

// Per-frame updates and interval timers. Updates run in priority order (lower first; equal priorities in the
// order they were scheduled), then the interval timers in the order they were scheduled. Every target that
// has something scheduled is retained until it is unscheduled.
class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    // Advances all timers by dt (scaled by the time scale).
    void update(float dt);
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Calls fn every frame. Scheduling an update that exists already does nothing.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> fn);
    // An update of the engine itself (the action manager): it runs in its priority's place but counts as
    // the system priority for pausing, so that pausing the game's targets leaves it running (the actions
    // are paused per target by the action manager).
    void scheduleSystemUpdate(Ref* target, int priority, std::function<void(float)> fn);
    void unscheduleUpdate(Ref* target);

    // Calls the selector every interval seconds (0: every frame), repeat + 1 times in all (kRepeatForever:
    // until unscheduled), the first time after delay. Scheduling a selector that is scheduled already only
    // changes its interval. A timer fires at most once per update: whole intervals missed in a long frame are
    // dropped. `paused` sets the target's state when it has nothing scheduled yet (pausing is per target).
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
        schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
    }
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    // The same, keyed by a name, for lambdas.
    void schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Everything of a target (its update and its timers).
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;
    // Pauses every target with an update of priority >= minPriority (a system update counts as
    // kPrioritySystem), or with timers; returns what it paused
    // (not the targets that were paused already, so that resuming the set leaves those paused).
    std::set<Ref*> pauseAllTargetsWithMinPriority(int minPriority);
    std::set<Ref*> pauseAllTargets() { return pauseAllTargetsWithMinPriority(INT_MIN); }
    void resumeTargets(const std::set<Ref*>& targets);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    float m_timeScale = 1.0f;
};

}  // namespace engine
