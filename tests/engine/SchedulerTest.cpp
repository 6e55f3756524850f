/*
 * Drives a scheduler with hand-fed time steps and compares call counts, logged order and reference
 * counts. The tests register Probe targets, whose tick or a lambda does the counting, then advance
 * time through frames or update. A scheduled target is retained, so a probe on the stack has to be
 * off the schedule before it goes out of scope; a count back at 1 shows that the scheduler has let
 * go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

// A target that records its calls into a shared log and can tell when it is destroyed.
class Probe : public Ref {
public:
    // Both pointers may be null: without a log the calls are only counted, and without a flag the
    // destructor reports nothing.
    Probe(std::vector<std::string>* log, std::string name, bool* destroyed = nullptr)
        : m_log(log), m_name(std::move(name)), m_destroyed(destroyed) {}
    ~Probe() override {
        if (m_destroyed) *m_destroyed = true;
    }
    // The hook runs last, after the count is raised, so it can tell which call it is in and may
    // change the schedule from there.
    void tick(float dt) {
        ++calls;
        lastDt = dt;
        if (m_log) m_log->push_back(m_name);
        if (onTick) onTick();
    }
    // A second selector lets one target hold two separate timers.
    void other(float) { ++otherCalls; }

    int calls = 0;
    int otherCalls = 0;
    float lastDt = 0;
    std::function<void()> onTick;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool* m_destroyed;
};

// gtest builds a new fixture for each test, so scheduler and log start empty. The locals of a test
// body are destroyed before these members.
struct SchedulerFixture : ::testing::Test {
    Scheduler scheduler;
    std::vector<std::string> log;

    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) scheduler.update(dt);
    }
};

}  // namespace

TEST_F(SchedulerFixture, UpdatesRunByPriorityThenInSchedulingOrderThenTimers) {
    Probe a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d"), t(&log, "timer");
    // Updates call the given function and not tick, so the log shows these labels and not the
    // names of a to d.
    auto hook = [this](const char* name) { return [this, name](float) { log.push_back(name); }; };
    // Scheduled first yet expected last: timers run after the updates whatever the order of
    // scheduling.
    scheduler.schedule(schedule_selector(Probe::tick), &t, 0.0f, false);
    scheduler.scheduleUpdate(&a, 5, false, hook("p5"));
    scheduler.scheduleUpdate(&b, 0, false, hook("p0-first"));
    scheduler.scheduleUpdate(&c, -1, false, hook("p-1"));
    scheduler.scheduleUpdate(&d, 0, false, hook("p0-second"));
    // Had this call replaced the entry or its priority, "again" or "p0-second" would lead the log.
    scheduler.scheduleUpdate(&d, -100, false, hook("again"));  // already scheduled: ignored
    frames(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"p-1", "p0-first", "p0-second", "p5", "timer"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerFixture, IntervalsRepeatsDelaysAndOnce) {
    struct Case {
        const char* name;
        float interval;
        // Counts the calls after the first: 2 gives three calls, here at 0.5, 1.0 and 1.5 s.
        unsigned repeat;
        // Takes the place of the first interval and is not added to it: delay 1.0 with interval
        // 0.5 first fires at 1.0, not 1.5. Zero means no delay.
        float delay;
        int frames;  // of 0.25 s
        int expectedCalls;
        bool stillScheduled;
    };
    // The frame step and the times in the table are exact in binary, so the summed time meets each
    // boundary exactly and no count hinges on rounding.
    const Case cases[] = {
        {"every frame", 0.0f, kRepeatForever, 0.0f, 8, 8, true},
        {"every half second", 0.5f, kRepeatForever, 0.0f, 8, 4, true},
        {"repeat 2 fires three times", 0.5f, 2, 0.0f, 12, 3, false},
        {"repeat 0 fires once", 0.25f, 0, 0.0f, 8, 1, false},
        {"once after a delay", 0.0f, 0, 1.0f, 3, 0, true},
        {"once after a delay, reached", 0.0f, 0, 1.0f, 8, 1, false},
        {"first delay then interval", 0.5f, kRepeatForever, 1.0f, 8, 3, true},  // at 1.0, 1.5, 2.0
        {"first delay with repeat 1", 0.5f, 1, 0.75f, 12, 2, false},            // at 0.75, 1.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p(nullptr, "p");
        scheduler.schedule(schedule_selector(Probe::tick), &p, c.interval, c.repeat, c.delay, false);
        frames(c.frames, 0.25f);
        EXPECT_EQ(p.calls, c.expectedCalls);
        EXPECT_EQ(scheduler.isScheduled(schedule_selector(Probe::tick), &p), c.stillScheduled);
        // The cases share one scheduler and p dies at the end of each round, so timers that repeat
        // forever must be removed here. Those that ran out are already gone.
        scheduler.unscheduleAllForTarget(&p);
        EXPECT_EQ(p.getReferenceCount(), 1u);
    }
}

TEST_F(SchedulerFixture, TimerGetsTheTimeSinceItLastFiredAndFiresOncePerUpdateWhenBehind) {
    Probe p(nullptr, "p");
    scheduler.schedule(schedule_selector(Probe::tick), &p, 0.5f, false);
    frames(2, 0.25f);
    EXPECT_EQ(p.calls, 1);
    EXPECT_FLOAT_EQ(p.lastDt, 0.5f);
    // Several intervals behind: one call, the missed ones are dropped but the phase is kept.
    scheduler.update(1.6f);
    // 1.6 s holds three intervals of 0.5 with 0.1 left over, yet only one call is made.
    EXPECT_EQ(p.calls, 2);
    scheduler.update(0.3f);  // 0.1 left over + 0.3 < 0.5
    EXPECT_EQ(p.calls, 2);
    scheduler.update(0.1f);
    // 0.1 + 0.3 + 0.1 completes the interval. Had the late call reset the phase, only 0.4 would
    // have gathered and nothing would fire.
    EXPECT_EQ(p.calls, 3);
    scheduler.unscheduleAll();
}

TEST_F(SchedulerFixture, KeyedTimersAndTimeScale) {
    Probe p(nullptr, "p");
    int a = 0, b = 0;
    // A lambda has no selector to find it by, so the string key together with the target
    // identifies the timer.
    scheduler.schedule([&](float) { ++a; }, &p, 0.5f, kRepeatForever, 0.0f, false, "a");
    scheduler.schedule([&](float) { ++b; }, &p, 0.0f, kRepeatForever, 0.0f, false, "b");
    EXPECT_TRUE(scheduler.isScheduled("a", &p));
    EXPECT_FALSE(scheduler.isScheduled("c", &p));
    scheduler.setTimeScale(0.5f);
    frames(4, 0.25f);  // 0.5 s of scaled time
    // Timer a needs the whole 0.5 s and fires on the fourth frame, while b has interval 0 and
    // fires on each update whatever the scale.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    scheduler.unschedule("a", &p);
    frames(4, 0.25f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 8);
    scheduler.unschedule("b", &p);
    EXPECT_EQ(p.getReferenceCount(), 1u);
}

TEST_F(SchedulerFixture, UnschedulingDuringThePass) {
    Probe self(&log, "self"), killer(&log, "killer"), victim(&log, "victim"), bystander(&log, "bystander");
    // self unschedules itself on its second call; killer removes victim (scheduled after it) on its first.
    self.onTick = [&] {
        if (self.calls == 2) scheduler.unschedule(schedule_selector(Probe::tick), &self);
    };
    // From the second frame on this finds nothing scheduled for victim, which has to be harmless.
    killer.onTick = [&] { scheduler.unscheduleAllForTarget(&victim); };
    scheduler.schedule(schedule_selector(Probe::tick), &self, 0.0f, false);
    scheduler.schedule(schedule_selector(Probe::tick), &killer, 0.0f, kRepeatForever, 0.0f, false);
    scheduler.schedule(schedule_selector(Probe::tick), &victim, 0.0f, false);
    // Placed behind the removed victim: its three calls show that a removal in mid-pass neither
    // skips nor ends the rest of the pass.
    scheduler.schedule(schedule_selector(Probe::tick), &bystander, 0.0f, false);
    frames(3, 0.1f);
    EXPECT_EQ(self.calls, 2);
    EXPECT_EQ(victim.calls, 0);
    EXPECT_EQ(bystander.calls, 3);
    EXPECT_EQ(victim.getReferenceCount(), 1u);

    // An update that unschedules a later update and one that unschedules itself.
    Probe u1(nullptr, "u1"), u2(nullptr, "u2");
    int n1 = 0, n2 = 0;
    // The lambda removes its own entry while it is still running, and u2, with the higher priority
    // value, would have been next in the same pass.
    scheduler.scheduleUpdate(&u1, 0, false, [&](float) {
        ++n1;
        scheduler.unscheduleUpdate(&u2);
        scheduler.unscheduleUpdate(&u1);
    });
    scheduler.scheduleUpdate(&u2, 1, false, [&](float) { ++n2; });
    frames(2, 0.1f);
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 0);
    scheduler.unscheduleAll();
    EXPECT_EQ(u1.getReferenceCount(), 1u);
}

TEST_F(SchedulerFixture, ReschedulingChangesOnlyTheInterval) {
    Probe p(nullptr, "p");
    scheduler.schedule(schedule_selector(Probe::tick), &p, 1.0f, 1, 0.0f, false);
    frames(2, 0.25f);  // 0.5 s in
    // The same selector and target again, so the running timer is changed: it keeps its 0.5 s of
    // elapsed time and takes the new interval, but ignores the endless repeat and the 5 s delay.
    scheduler.schedule(schedule_selector(Probe::tick), &p, 0.25f, kRepeatForever, 5.0f, false);
    frames(1, 0.25f);  // 0.75 >= 0.25: fires without a new delay
    EXPECT_EQ(p.calls, 1);
    frames(4, 0.25f);
    EXPECT_EQ(p.calls, 2);  // the repeat count stayed 1
    // Repeat 1 allows two calls, so the timer ends after the second although more frames follow.
    EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Probe::tick), &p));

    // Unscheduled and scheduled again from inside its own callback: a fresh timer.
    Probe q(nullptr, "q");
    q.onTick = [&] {
        // Limited to the first call, or the new timer would schedule itself again when it fires.
        if (q.calls == 1) {
            scheduler.unschedule(schedule_selector(Probe::tick), &q);
            scheduler.schedule(schedule_selector(Probe::tick), &q, 0.5f, 0, 0.0f, false);
        }
    };
    scheduler.schedule(schedule_selector(Probe::tick), &q, 0.0f, false);
    frames(1, 0.25f);
    EXPECT_EQ(q.calls, 1);
    frames(1, 0.25f);
    // The new timer counts from zero: 0.25 s is short of its 0.5 s interval, and the next frame
    // completes it. With repeat 0 that is its only call.
    EXPECT_EQ(q.calls, 1);
    frames(1, 0.25f);
    EXPECT_EQ(q.calls, 2);
    frames(4, 0.25f);
    EXPECT_EQ(q.calls, 2);
    EXPECT_EQ(q.getReferenceCount(), 1u);
}

TEST_F(SchedulerFixture, TargetsAreRetainedWhileScheduled) {
    bool destroyed = false;
    // On the heap, because this test lets the count fall to zero and the probe delete itself.
    auto* p = new Probe(nullptr, "p", &destroyed);
    scheduler.scheduleUpdate(p, 0, false, [](float) {});
    scheduler.schedule(schedule_selector(Probe::tick), p, 0.0f, false);
    scheduler.schedule(schedule_selector(Probe::other), p, 0.0f, false);
    // One update and two timers add a single reference: the scheduler retains once per target, not
    // once per entry.
    EXPECT_EQ(p->getReferenceCount(), 2u);
    scheduler.unscheduleUpdate(p);
    scheduler.unschedule(schedule_selector(Probe::tick), p);
    EXPECT_EQ(p->getReferenceCount(), 2u);
    scheduler.unschedule(schedule_selector(Probe::other), p);
    EXPECT_EQ(p->getReferenceCount(), 1u);

    // The scheduler holds the only reference and the timer removes itself: the target lives until the
    // callback has returned.
    scheduler.schedule(schedule_selector(Probe::tick), p, 0.0f, 0, 0.0f, false);
    // This function is a member of the probe, so destroying the target during the call would
    // destroy the code's own captures as well.
    p->onTick = [&] { EXPECT_FALSE(destroyed); };
    // From here only the scheduler keeps p alive, so p must not be used after the frame that fires
    // the timer.
    p->release();
    EXPECT_FALSE(destroyed);
    frames(1, 0.1f);
    EXPECT_TRUE(destroyed);
}

// The engine's own update (the action manager's) keeps its place last in the frame, but a pause of the
// game's targets leaves it running; only a pause of everything stops it.
TEST_F(SchedulerFixture, SystemUpdateRunsLastAndOutlivesAPauseAboveTheSystemPriority) {
    Probe game(nullptr, "game"), engineSide(nullptr, "engine");
    std::string order;
    scheduler.scheduleUpdate(&game, 5, false, [&](float) { order += "g"; });
    // The next test gives the same constant to scheduleUpdate, and there the target is paused from
    // priority 1 up like the others.
    scheduler.scheduleSystemUpdate(&engineSide, kPriorityActionManager, [&](float) { order += "e"; });
    frames(1, 0.1f);
    EXPECT_EQ(order, "ge");

    std::set<Ref*> paused = scheduler.pauseAllTargetsWithMinPriority(kPrioritySystem + 1);
    EXPECT_EQ(paused, (std::set<Ref*>{&game}));
    frames(1, 0.1f);
    // Only "e" was added, so the engine's update ran while game was paused.
    EXPECT_EQ(order, "gee");
    scheduler.resumeTargets(paused);

    paused = scheduler.pauseAllTargets();
    EXPECT_EQ(paused, (std::set<Ref*>{&game, &engineSide}));
    frames(1, 0.1f);
    EXPECT_EQ(order, "gee");
    scheduler.unscheduleAll();
}

TEST_F(SchedulerFixture, PauseTargetsAbovePriorityAndResumeThem) {
    Probe low(nullptr, "low"), mid(nullptr, "mid"), high(nullptr, "high"), timers(nullptr, "timers"),
        alreadyPaused(nullptr, "paused");
    int nLow = 0, nMid = 0, nHigh = 0, nPaused = 0;
    scheduler.scheduleUpdate(&low, 0, false, [&](float) { ++nLow; });
    scheduler.scheduleUpdate(&mid, 1, false, [&](float) { ++nMid; });
    scheduler.scheduleUpdate(&high, kPriorityActionManager, false, [&](float) { ++nHigh; });
    // Scheduled in the paused state, so the pause below does not report it and resuming that set
    // leaves it alone.
    scheduler.scheduleUpdate(&alreadyPaused, 5, true, [&](float) { ++nPaused; });
    scheduler.schedule(schedule_selector(Probe::tick), &timers, 0.0f, false);
    EXPECT_TRUE(scheduler.isTargetPaused(&alreadyPaused));

    std::set<Ref*> paused = scheduler.pauseAllTargetsWithMinPriority(1);
    // Timers carry no priority of their own but are paused along with the updates at 1 and above;
    // low, at 0, keeps running.
    EXPECT_EQ(paused, (std::set<Ref*>{&mid, &high, &timers}));
    frames(2, 0.1f);
    EXPECT_EQ(nLow, 2);
    // Counts cannot be negative, so a sum of zero proves that none of the four ran.
    EXPECT_EQ(nMid + nHigh + nPaused + timers.calls, 0);

    scheduler.resumeTargets(paused);
    frames(1, 0.1f);
    EXPECT_EQ(nMid, 1);
    EXPECT_EQ(nHigh, 1);
    EXPECT_EQ(timers.calls, 1);
    EXPECT_EQ(nPaused, 0);  // paused before: stays paused
    scheduler.resumeTarget(&alreadyPaused);
    frames(1, 0.1f);
    EXPECT_EQ(nPaused, 1);

    scheduler.pauseTarget(&low);
    frames(1, 0.1f);
    // Two frames during the group pause and one after each resume make 4; the frame with low
    // paused adds nothing.
    EXPECT_EQ(nLow, 4);
    scheduler.unscheduleAll();
}
