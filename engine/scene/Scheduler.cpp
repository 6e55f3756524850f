/*
 * Runs per-frame updates and interval timers from two flat lists, beside a per-target record that
 * holds the pause flag and stands for one retain of the target. An entry sits in its flat list for
 * the running order and in its target's record for lookup. During update(), removal only marks
 * entries and queues target releases; the outermost update() then sweeps the lists and releases.
 * Removal ends in releaseIfEmpty(), which balances the retain made in acquire().
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// A running pass may still hold a removed entry in its snapshot, so removed is what stops the
// call. The system flag matters only for pausing, not for the running order.
struct UpdateEntry {
    Ref* target;
    int priority;
    uint64_t order;
    std::function<void(float)> fn;
    bool removed = false;
    bool system = false;
};

// elapsed counts towards delay while useDelay is set, and towards interval after that. addTimer()
// fills the fields by position, so a change to their order must be matched there.
struct TimerEntry {
    Ref* target;
    SEL_SCHEDULE selector;  // null for keyed timers
    std::string key;
    std::function<void(float)> fn;
    float interval;
    unsigned repeat;
    float delay;
    float elapsed = 0;
    unsigned timesExecuted = 0;
    bool useDelay;
    bool removed = false;
};

// Lives only as long as the target has an update or a timer. The pause flag goes with it: a target
// that drops everything and schedules again takes its state from the new call.
struct TargetInfo {
    bool paused = false;
    std::shared_ptr<UpdateEntry> update;
    std::vector<std::shared_ptr<TimerEntry>> timers;
};

}  // namespace

struct Scheduler::Impl {
    // Sorted by (priority, order).
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    // In the order they were scheduled; removed entries are compacted away outside a pass.
    std::vector<std::shared_ptr<TimerEntry>> timers;
    std::unordered_map<const Ref*, TargetInfo> targets;
    uint64_t nextOrder = 0;
    // A depth rather than a flag, because a callback may call update() again; sweeping waits until
    // it is back to 0.
    int updating = 0;
    // Targets whose last entry went during a pass: released after it, so that a callback never destroys
    // the object it runs on.
    std::vector<Ref*> pendingReleases;
    bool timersDirty = false;

    // Retains the target once, however many entries it gets. The paused argument counts only when
    // the record is created. The returned reference survives other insertions into the map, but
    // not the erasure of this record.
    TargetInfo& acquire(Ref* target, bool paused) {
        auto it = targets.find(target);
        if (it != targets.end()) return it->second;
        target->retain();
        TargetInfo& info = targets[target];
        info.paused = paused;
        return info;
    }

    void releaseIfEmpty(Ref* target) {
        auto it = targets.find(target);
        if (it == targets.end() || it->second.update || !it->second.timers.empty()) return;
        // The record goes before the release, so that a destructor calling back into the scheduler
        // finds nothing left for this target.
        targets.erase(it);
        if (updating > 0)
            pendingReleases.push_back(target);
        else
            target->release();
    }

    void removeTimer(const std::shared_ptr<TimerEntry>& timer) {
        if (timer->removed) return;
        timer->removed = true;
        timersDirty = true;
        auto it = targets.find(timer->target);
        if (it != targets.end()) {
            auto& list = it->second.timers;
            list.erase(std::remove(list.begin(), list.end(), timer), list.end());
        }
        compact();
        releaseIfEmpty(timer->target);
    }

    void removeUpdate(Ref* target) {
        auto it = targets.find(target);
        if (it == targets.end() || !it->second.update) return;
        auto entry = it->second.update;
        // Must be cleared before releaseIfEmpty(), which keeps any record that still has an
        // update.
        it->second.update.reset();
        entry->removed = true;
        if (updating == 0) {
            updates.erase(std::remove(updates.begin(), updates.end(), entry), updates.end());
        }
        releaseIfEmpty(target);
    }

    void compact() {
        if (updating > 0) return;
        if (timersDirty) {
            timers.erase(std::remove_if(timers.begin(), timers.end(), [](auto& t) { return t->removed; }),
                         timers.end());
            timersDirty = false;
        }
        updates.erase(std::remove_if(updates.begin(), updates.end(), [](auto& u) { return u->removed; }),
                      updates.end());
    }

    std::shared_ptr<TimerEntry> findTimer(const Ref* target, SEL_SCHEDULE selector,
                                          const std::string* key) const {
        auto it = targets.find(target);
        if (it == targets.end()) return nullptr;
        for (auto& t : it->second.timers) {
            // Keyed timers have a null selector, so the two kinds never match each other. Without
            // a key the selector must not be null, or it would match the first keyed timer.
            if (key ? (!t->selector && t->key == *key) : (t->selector == selector)) return t;
        }
        return nullptr;
    }

    void addTimer(Ref* target, SEL_SCHEDULE selector, const std::string& key, std::function<void(float)> fn,
                  float interval, unsigned repeat, float delay, bool paused) {
        if (!target) return;
        interval = std::max(0.0f, interval);
        delay = std::max(0.0f, delay);
        // The running timer keeps its function, repeat count, delay and elapsed time. A new lambda
        // under a key in use is dropped; unschedule the key first to replace it.
        if (auto existing = findTimer(target, selector, selector ? nullptr : &key)) {
            existing->interval = interval;
            return;
        }
        TargetInfo& info = acquire(target, paused);
        // With no delay the first call comes after one full interval, not at once.
        auto timer = std::make_shared<TimerEntry>(
            TimerEntry{target, selector, key, std::move(fn), interval, repeat, delay, 0, 0, delay > 0});
        info.timers.push_back(timer);
        timers.push_back(timer);
    }

    // Fires at most once per update: a timer that is several intervals behind drops the missed ones.
    void tick(const std::shared_ptr<TimerEntry>& t, float dt) {
        // With an interval of 0.5, 0.4 already elapsed and dt 1.3, the callback gets 1.7. Taking
        // off one interval leaves 1.2, and the remainder kept is 0.2, so the next call is due 0.3
        // later.
        t->elapsed += dt;
        float fired = t->elapsed;
        if (t->useDelay) {
            if (t->elapsed < t->delay) return;
            // Time beyond the delay counts towards the first interval: a delay of 2 reached at 2.1
            // carries 0.1 over.
            t->elapsed -= t->delay;
            t->useDelay = false;
        } else {
            if (t->elapsed < t->interval) return;
            t->elapsed -= t->interval;
        }
        // An interval of 0 is kept away from fmod, which would give NaN and spoil the later
        // comparisons.
        t->elapsed = t->interval > 0 ? std::fmod(t->elapsed, t->interval) : 0.0f;
        ++t->timesExecuted;
        // With repeat 2, the counts 1 and 2 go on and 3 is the last, which makes three calls.
        bool last = t->repeat != kRepeatForever && t->timesExecuted > t->repeat;
        // Keep the entry (and its function) alive while it runs; it may unschedule itself.
        std::shared_ptr<TimerEntry> hold = t;
        // Removed before the call, so that the callback sees itself as unscheduled and can
        // schedule the same selector or key afresh. The target's release waits for the end of the
        // pass, so it is still there for the call.
        if (last) removeTimer(t);
        if (hold->selector) {
            (hold->target->*(hold->selector))(fired);
        } else if (hold->fn) {
            auto fn = hold->fn;  // the callback may reschedule the same key and replace the entry
            fn(fired);
        }
    }
};

Scheduler::Scheduler() : m_impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::update(float dt) {
    Impl& d = *m_impl;
    dt *= m_timeScale;
    ++d.updating;
    {
        auto updates = d.updates;  // snapshot: entries added during the pass start next frame
        for (auto& u : updates) {
            if (u->removed) continue;
            // Looked up again for each entry, because an earlier callback in this pass may have
            // paused or unscheduled the target.
            auto it = d.targets.find(u->target);
            if (it == d.targets.end() || it->second.paused) continue;
            u->fn(dt);
        }
        // Copied after the updates have run, so a timer scheduled by an update callback is already
        // ticked in this pass, with the full dt. One scheduled by a timer callback waits for the
        // next.
        auto timers = d.timers;
        for (auto& t : timers) {
            if (t->removed) continue;
            auto it = d.targets.find(t->target);
            if (it == d.targets.end() || it->second.paused) continue;
            d.tick(t, dt);
        }
    }
    --d.updating;
    if (d.updating == 0) {
        d.compact();
        // Moved out first, because a release can run a destructor that calls the scheduler again,
        // and a nested pass may append to the member list.
        auto releases = std::move(d.pendingReleases);
        d.pendingReleases.clear();
        for (Ref* r : releases) r->release();
    }
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> fn) {
    if (!target || !fn) return;
    Impl& d = *m_impl;
    auto it = d.targets.find(target);
    if (it != d.targets.end() && it->second.update) return;
    TargetInfo& info = d.acquire(target, paused);
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority, d.nextOrder++, std::move(fn)});
    info.update = entry;
    // Inserting behind equals keeps the scheduling order: with priorities 0, 0, 5, a new 0 goes to
    // index 2.
    auto pos = std::upper_bound(d.updates.begin(), d.updates.end(), entry, [](auto& a, auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
    d.updates.insert(pos, entry);
}

void Scheduler::scheduleSystemUpdate(Ref* target, int priority, std::function<void(float)> fn) {
    scheduleUpdate(target, priority, false, std::move(fn));
    // Looked up afterwards, so an update that the target already had is marked as a system one
    // too.
    auto it = m_impl->targets.find(target);
    if (it != m_impl->targets.end() && it->second.update) it->second.update->system = true;
}

void Scheduler::unscheduleUpdate(Ref* target) {
    m_impl->removeUpdate(target);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!selector) return;
    m_impl->addTimer(target, selector, std::string(), nullptr, interval, repeat, delay, paused);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!selector) return;
    if (auto t = m_impl->findTimer(target, selector, nullptr)) m_impl->removeTimer(t);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return selector && m_impl->findTimer(target, selector, nullptr) != nullptr;
}

void Scheduler::schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!fn) return;
    m_impl->addTimer(target, nullptr, key, std::move(fn), interval, repeat, delay, paused);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (auto t = m_impl->findTimer(target, nullptr, &key)) m_impl->removeTimer(t);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return m_impl->findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    Impl& d = *m_impl;
    auto it = d.targets.find(target);
    if (it == d.targets.end()) return;
    // Hold the target: releasing it may happen as its last entry goes.
    auto timers = it->second.timers;
    // Marked here rather than through removeTimer(), which could erase the record along with its
    // last timer while it is still needed below.
    for (auto& t : timers) {
        t->removed = true;
        d.timersDirty = true;
    }
    it->second.timers.clear();
    if (it->second.update) {
        d.removeUpdate(target);  // releases when it was the last entry
    } else {
        d.releaseIfEmpty(target);
    }
    // Sweeps the timers marked above, which neither branch takes out of the flat list; within a
    // pass this waits for its end.
    d.compact();
}

void Scheduler::unscheduleAll() {
    Impl& d = *m_impl;
    // Collected first because each call erases from the map. A target that has gone in the
    // meantime is only looked up by address and not found.
    std::vector<Ref*> targets;
    for (auto& [t, info] : d.targets) targets.push_back(const_cast<Ref*>(t));
    for (Ref* t : targets) unscheduleAllForTarget(t);
}

// Does nothing for a target with no entries. Paused timers gather no elapsed time, so they resume
// where they stopped.
void Scheduler::pauseTarget(Ref* target) {
    auto it = m_impl->targets.find(target);
    if (it != m_impl->targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = m_impl->targets.find(target);
    if (it != m_impl->targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = m_impl->targets.find(target);
    return it != m_impl->targets.end() && it->second.paused;
}

std::set<Ref*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    // Only targets that this call paused are returned, so that resuming them leaves earlier pauses alone.
    std::set<Ref*> paused;
    for (auto& [target, info] : m_impl->targets) {
        if (info.paused) continue;
        if (info.update && info.update->system && minPriority > kPrioritySystem) continue;
        // Pausing covers the whole target. With minPriority 0, a target with only an update at -5
        // keeps running, but one timer beside it pauses both. At INT_MIN system updates are paused
        // as well, since the test above no longer skips them.
        if (!info.timers.empty() || (info.update && info.update->priority >= minPriority)) {
            info.paused = true;
            paused.insert(const_cast<Ref*>(target));
        }
    }
    return paused;
}

void Scheduler::resumeTargets(const std::set<Ref*>& targets) {
    for (Ref* t : targets) resumeTarget(t);
}

}  // namespace engine
