/*
 * Drives engine actions frame by frame on a scene node and checks the values, call-backs and
 * reference counts that result. A fixture owns one ActionManager and one node with known start
 * values; a test hands an action to run(), which also spends its time-0 frame, then advances time
 * with frames() or update() and reads the node back. Elapsed time comes only from the dt values
 * passed in. Actions from create() belong to the autorelease pool, so pointers to them stay usable
 * after the manager drops them, until the pool is cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"
#include "engine/base/Random.h"
#include "engine/actions/Shake.h"

using namespace engine;

namespace {

// A quarter has an exact binary form, so summed steps carry no rounding error: four frames make
// exactly 1 second, which the exact EXPECT_EQ checks on positions rely on.
constexpr float kDt = 0.25f;

// Reports its own deletion through a flag outside the node, so a test can check the flag without
// touching freed memory. The bool must outlive the node.
class DyingNode : public Node {
public:
    explicit DyingNode(bool* destroyed) : m_destroyed(destroyed) {}
    ~DyingNode() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

// Records member-selector call-backs.
class Listener : public Ref {
public:
    void hit() { ++hits; }
    void hitNode(Node* n) { nodes.push_back(n); }
    void hitData(Node* n, void* data) {
        nodes.push_back(n);
        datas.push_back(data);
    }
    int hits = 0;
    // Plain pointers, not retained: they are there to be compared with the expected node, and do
    // not disturb its reference count.
    std::vector<Node*> nodes;
    std::vector<void*> datas;
};

// GoogleTest builds a new fixture for each TEST_F, so manager and node start fresh, but the
// autorelease pool is a shared instance and has to be emptied by the destructor.
struct ActionFixture : ::testing::Test {
    ActionManager am;
    // Created with one reference, which the fixture owns. The manager adds its own while the node
    // has actions, hence the counts of 2 and 1 checked further down.
    Node* node = new Node();

    ActionFixture() { reset(); }
    ~ActionFixture() override {
        // Actions go first, while the node still exists, since stopping one may write to its
        // target, as Shake does. That also drops the manager's reference, so the release below
        // gives up the last one.
        am.removeAllActions();
        node->release();
        AutoreleasePool::getInstance().clear();
    }
    void reset() {
        // Must come before the setters: removing a running Shake moves the node back to its old
        // position, which would overwrite the one set here.
        am.removeAllActionsFromTarget(node);
        node->setPosition(Vec2(10, 20));
        node->setScale(2.0f);
        node->setRotation(350.0f);
        node->setOpacity(200);
        node->setColor(Color3B(100, 100, 100));
        node->setVisible(true);
    }
    // Starts the action; the first frame after a start is time 0.
    void run(Action* action, Node* target = nullptr) {
        // Adding alone applies nothing; the update that follows is the time-0 frame. It steps the
        // whole manager, so actions already running move on by kDt as well.
        am.addAction(action, target ? target : node, false);
        am.update(kDt);
    }
    // Counts frames after the one spent by run(): a 1-second action needs run() and then frames(4)
    // to finish.
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) am.update(dt);
    }
    unsigned running(Node* target = nullptr) const {
        return am.getNumberOfRunningActionsInTarget(target ? target : node);
    }
};

float posX(Node* n) {
    return n->getPositionX();
}
float posY(Node* n) {
    return n->getPositionY();
}
float angle(Node* n) {
    // Brings the angle into 0 to 360, so that 370 and 10 compare equal. Adding 720 first keeps
    // fmod from giving a negative result for angles down to -720.
    return std::fmod(n->getRotation() + 720.0f, 360.0f);
}

}  // namespace

TEST_F(ActionFixture, ValuesAtGivenTimes) {
    // The node starts at (10, 20), scale 2, rotation 350, opacity 200, colour (100, 100, 100).
    struct Case {
        const char* name;
        // A factory rather than a ready action, so the action is built when its case runs, after
        // reset().
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        // Times must ascend, because the loop below only moves forward. A time past the action's
        // duration checks that the value stays put after the end, as with Repeat at 2.
        std::vector<std::pair<float, float>> at;  // (time, value), times in steps of kDt
    };
    // Captured by reference in the table's lambdas, which works because they are called only
    // inside this function.
    auto moveX = [] { return MoveBy::create(1.0f, Vec2(100, 0)); };
    // Expected values are worked out from the start state. RotateTo 10 from 350 turns +20, not
    // -340, so halfway reads 360, which is 0. FadeIn goes from the current 200 to 255, and its
    // midpoint 227.5 is rounded to 228. EaseIn with rate 2 squares the time: 0.5 gives 0.25 of
    // 100, so x is 35.
    const std::vector<Case> cases = {
        {"MoveTo x", [] { return MoveTo::create(1, Vec2(50, 60)); }, posX, {{0, 10}, {0.5f, 30}, {1, 50}}},
        {"MoveTo y", [] { return MoveTo::create(1, Vec2(50, 60)); }, posY, {{0.25f, 30}, {1, 60}}},
        {"MoveBy", [] { return MoveBy::create(1, Vec2(40, -20)); }, posY, {{0.5f, 10}, {1, 0}}},
        {"ScaleTo",
         [] { return ScaleTo::create(1, 4); },
         [](Node* n) { return n->getScaleX(); },
         {{0.5f, 3}, {1, 4}}},
        {"ScaleTo x/y",
         [] { return ScaleTo::create(1, 3, 5); },
         [](Node* n) { return n->getScaleY(); },
         {{0.5f, 3.5f}, {1, 5}}},
        {"ScaleBy",
         [] { return ScaleBy::create(1, 3); },
         [](Node* n) { return n->getScaleY(); },
         {{0.5f, 4}, {1, 6}}},
        {"ScaleBy x/y",
         [] { return ScaleBy::create(1, 2, 0.5f); },
         [](Node* n) { return n->getScaleY(); },
         {{1, 1}}},
        {"RotateTo the short way over 0",
         [] { return RotateTo::create(1, 10); },
         angle,
         {{0.5f, 0}, {1, 10}}},
        {"RotateTo backwards", [] { return RotateTo::create(1, 180); }, angle, {{0.5f, 265}, {1, 180}}},
        {"RotateTo x/y",
         [] { return RotateTo::create(1, 0, 90); },
         [](Node* n) { return n->getRotationY(); },
         {{1, 450}}},
        {"RotateBy",
         [] { return RotateBy::create(1, 90); },
         [](Node* n) { return n->getRotation(); },
         {{0.5f, 395}, {1, 440}}},
        {"FadeTo",
         [] { return FadeTo::create(1, 100); },
         [](Node* n) { return float(n->getOpacity()); },
         {{0.5f, 150}, {1, 100}}},
        {"FadeOut",
         [] { return FadeOut::create(1); },
         [](Node* n) { return float(n->getOpacity()); },
         {{0.5f, 100}, {1, 0}}},
        {"FadeIn",
         [] { return FadeIn::create(1); },
         [](Node* n) { return float(n->getOpacity()); },
         {{0.5f, 228}, {1, 255}}},
        {"TintTo",
         [] { return TintTo::create(1, 200, 0, 100); },
         [](Node* n) { return float(n->getColor().g); },
         {{0.5f, 50}, {1, 0}}},
        {"TintBy clamps",
         [] { return TintBy::create(1, 200, -50, 0); },
         [](Node* n) { return float(n->getColor().r); },
         {{0.25f, 150}, {1, 255}}},
        {"JumpBy height",
         [] { return JumpBy::create(1, Vec2(40, 0), 10, 2); },
         posY,
         {{0.25f, 30}, {0.5f, 20}, {0.75f, 30}, {1, 20}}},
        {"JumpBy x", [] { return JumpBy::create(1, Vec2(40, 0), 10, 2); }, posX, {{0.5f, 30}, {1, 50}}},
        {"JumpTo", [] { return JumpTo::create(1, Vec2(50, 60), 10, 1); }, posY, {{0.5f, 50}, {1, 60}}},
        {"BezierBy x",
         [] {
             // The first point is the end, the other two are the controls. At half time the
             // weights are 1/8, 3/8, 3/8, 1/8, so x moves 3/8 * 100 + 1/8 * 100 = 50, from 10 to
             // 60.
             return BezierBy::create(1, {Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)});
         },
         posX,
         {{0.5f, 60}, {1, 110}}},
        {"BezierBy y",
         [] {
             // Same curve, read on y: the controls give 3/8 * 100 + 3/8 * 100 = 75, so 95 at half
             // time, and the end offset of 0 brings it back to 20.
             return BezierBy::create(1, {Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)});
         },
         posY,
         {{0.5f, 95}, {1, 20}}},
        {"BezierTo",
         [] {
             // The curve above in absolute points: each offset plus the start (10, 20), so the
             // same values are expected.
             return BezierTo::create(1, {Vec2(110, 20), Vec2(10, 120), Vec2(110, 120)});
         },
         posY,
         {{0.5f, 95}, {1, 20}}},
        {"EaseIn", [&] { return EaseIn::create(moveX(), 2); }, posX, {{0.5f, 35}, {1, 110}}},
        {"EaseOut", [&] { return EaseOut::create(moveX(), 2); }, posX, {{0.25f, 60}, {1, 110}}},
        {"EaseInOut", [&] { return EaseInOut::create(moveX(), 2); }, posX, {{0.25f, 22.5f}, {0.75f, 97.5f}}},
        {"EaseBackIn pulls back",
         [&] { return EaseBackIn::create(moveX()); },
         posX,
         {{0.5f, 10 - 8.7698f}, {1, 110}}},
        {"EaseBackOut overshoots",
         [&] { return EaseBackOut::create(moveX()); },
         posX,
         {{0.5f, 118.7698f}, {1, 110}}},
        {"Sequence",
         [&] { return Sequence::create(moveX(), MoveBy::create(1, Vec2(0, 40))); },
         posY,
         {{1, 20}, {1.5f, 40}, {2, 60}}},
        {"Spawn",
         [&] { return Spawn::create(moveX(), MoveBy::create(0.5f, Vec2(0, 40))); },
         posY,
         {{0.25f, 40}, {0.5f, 60}, {1, 60}}},
        // Two moves at once add up; a MoveTo still ends on its point.
        {"Spawn of moves",
         [&] { return Spawn::create(moveX(), JumpBy::create(1, Vec2(0, 40), 5, 1)); },
         posX,
         {{0.5f, 60}, {1, 110}}},
        {"Spawn with MoveTo",
         [&] { return Spawn::create(MoveBy::create(1, Vec2(0, 40)), MoveTo::create(1, Vec2(0, 0))); },
         posY,
         {{1, 0}}},
        {"Repeat",
         [&] { return Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3); },
         posX,
         {{0.25f, 15}, {0.75f, 25}, {1.5f, 40}, {2, 40}}},
        {"RepeatForever",
         [&] { return RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))); },
         posX,
         {{0.75f, 25}, {3, 70}}},
        {"DelayTime", [] { return DelayTime::create(1); }, posX, {{1, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one node, so the previous one's changes, and an action that never ends such
        // as RepeatForever, must be cleared first.
        reset();
        run(c.make());
        float now = 0;
        for (auto [time, value] : c.at) {
            // The small margin stops a rounding difference between the two times from causing an
            // extra frame.
            while (now + 1e-4f < time) {
                am.update(kDt);
                now += kDt;
            }
            EXPECT_NEAR(c.read(node), value, 1e-3f) << "at " << time;
        }
    }
}

TEST_F(ActionFixture, FinishedActionIsRemovedAfterItsStepAndReleased) {
    auto* move = MoveBy::create(1, Vec2(100, 0));
    // Keeps the action alive for reuse and makes its count readable whatever the pool does.
    move->retain();
    run(move);
    EXPECT_EQ(move->getReferenceCount(), 3u);  // ours, the pool's, the manager's
    EXPECT_EQ(node->getReferenceCount(), 2u);
    frames(3);
    // Three frames after time 0 is 0.75 of 1 second, so the action must still be there; the next
    // frame ends it.
    EXPECT_EQ(running(), 1u);
    frames(1);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(posX(node), 110);
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(move->getReferenceCount(), 2u);
    EXPECT_EQ(node->getReferenceCount(), 1u);

    // Reused: it starts over from where the node is now.
    run(move);
    // Another full 100 from 110 gives 210; had the action kept its first start position, it would
    // end at 110 again.
    frames(4);
    EXPECT_EQ(posX(node), 210);
    move->release();

    // Zero-duration intervals and instants finish in their first step.
    int calls = 0;
    run(Sequence::create({CallFunc::create([&] { ++calls; }), MoveBy::create(0, Vec2(5, 0)),
                          CallFunc::create([&] { ++calls; })}));
    // Both call-backs have already run here, although only the time-0 frame inside run() has
    // passed.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(posX(node), 215);
    EXPECT_EQ(running(), 0u);

    // A sequence run again repeats all of its parts.
    auto* seq = Sequence::create(MoveBy::create(0.5f, Vec2(0, 10)), CallFunc::create([&] { ++calls; }));
    run(seq);
    frames(2);
    EXPECT_EQ(running(), 0u);
    run(seq);
    frames(2);
    // Two calls came from the sequence above and one from each of these two runs; y likewise goes
    // 20, 30, 40.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(posY(node), 40);
}

TEST_F(ActionFixture, EverythingEndingInOneFrameGetsItsFinalUpdate) {
    std::vector<std::string> order;
    // The text pointer is captured by value, since the parameter is gone when the call-back runs;
    // order is captured by reference and outlives the actions.
    auto note = [&](const char* what) { return CallFunc::create([&order, what] { order.push_back(what); }); };
    // A sequence whose actions all end inside one big step, then a spawn whose parts end in the same frame.
    run(Sequence::create(MoveBy::create(0.3f, Vec2(10, 0)), note("a"), MoveBy::create(0.3f, Vec2(0, 10)),
                         note("b"), nullptr));
    // One step of 5 seconds jumps over the whole 0.6-second sequence, yet both moves must reach
    // their ends and both notes must run in order.
    frames(1, 5.0f);
    EXPECT_EQ(node->getPosition(), Vec2(20, 30));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(running(), 0u);

    run(Spawn::create(
        {MoveBy::create(1, Vec2(10, 0)), ScaleTo::create(0.7f, 5), FadeTo::create(0.9f, 0), note("spawn")}));
    EXPECT_EQ(order.back(), "spawn");  // a zero-duration part runs at once
    frames(1, 0.4f);
    frames(1, 0.4f);
    // At 0.8 seconds the 0.7-second scale has ended and must sit exactly on its target, while the
    // longer parts still run. The third frame, at 1.2, ends the others.
    EXPECT_FLOAT_EQ(node->getScaleX(), 5);
    frames(1, 0.4f);
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(running(), 0u);

    // Sequence in a repeat: the call-back at the end of every run, also when a frame covers several runs.
    int calls = 0;
    float xAtCall = 0;
    run(Repeat::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] {
                                            ++calls;
                                            xAtCall = posX(node);
                                        })),
                       4));
    frames(1, 0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(xAtCall, 40);
    frames(1, 10.0f);
    EXPECT_EQ(calls, 4);
    // The long frame covers the three runs left. Starting from x 30, four moves of 10 give 70, so
    // the last call-back must see its own run's move already completed.
    EXPECT_FLOAT_EQ(xAtCall, 70);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionFixture, CallBacksAndSelectors) {
    auto* listener = new Listener();
    // Only the address matters: it must reach hitData unchanged.
    int data = 7;
    Node* seen = nullptr;
    run(Sequence::create({CallFunc::create(listener, callfunc_selector(Listener::hit)),
                          CallFuncN::create(listener, callfuncN_selector(Listener::hitNode)),
                          CallFuncND::create(listener, callfuncND_selector(Listener::hitData), &data),
                          CallFuncN::create([&](Node* n) { seen = n; }), Hide::create()}));
    EXPECT_EQ(listener->hits, 1);
    EXPECT_EQ(listener->nodes, (std::vector<Node*>{node, node}));
    EXPECT_EQ(listener->datas, (std::vector<void*>{&data}));
    EXPECT_EQ(seen, node);
    EXPECT_FALSE(node->isVisible());
    run(Show::create());
    EXPECT_TRUE(node->isVisible());

    // The call-back retains its target for as long as the action lives.
    auto* callFunc = CallFunc::create(listener, callfunc_selector(Listener::hit));
    EXPECT_EQ(listener->getReferenceCount(), 2u + 3u);  // ours, this one, three in the sequence (pooled)
    (void)callFunc;
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

// Covers removing and adding actions while the manager is in the middle of update(), where its own
// lists change under the running step.
TEST_F(ActionFixture, ChangingActionsFromInsideAStep) {
    // A call-back stopping every action of its own node, mid-sequence, with another action beside it.
    run(MoveBy::create(10, Vec2(100, 0)));
    run(Sequence::create(DelayTime::create(0.5f),
                         CallFunc::create([&] { am.removeAllActionsFromTarget(node); }),
                         MoveBy::create(1, Vec2(0, 1000))));
    // The call-back fires on the second of these frames. The other two would show the 1000-unit
    // move on y if the stopped sequence carried on.
    frames(4);
    EXPECT_EQ(running(), 0u);
    EXPECT_FLOAT_EQ(posY(node), 20);

    // A sequence removing itself, and a call-back adding an action that starts on the next frame.
    reset();
    // Declared before the sequence because the lambda captures it by reference; it is filled in by
    // the time the call-back runs.
    Sequence* self = nullptr;
    MoveBy* added = MoveBy::create(1, Vec2(100, 0));
    self = Sequence::create(CallFunc::create([&] {
                                am.removeAction(self);
                                am.addAction(added, node, false);
                            }),
                            MoveBy::create(1, Vec2(0, 1000)));
    run(self);
    // The one action left is the added one; the sequence has removed itself, so its move never
    // touches y.
    EXPECT_EQ(running(), 1u);
    EXPECT_FLOAT_EQ(posY(node), 20);
    frames(1);  // the added action's first frame counts as time 0
    EXPECT_FLOAT_EQ(posX(node), 10);
    frames(4);
    EXPECT_FLOAT_EQ(posX(node), 110);

    // The manager holds the last reference of the node: it goes when its last action ends, not before.
    bool destroyed = false;
    auto* dying = new DyingNode(&destroyed);
    run(Sequence::create(CallFunc::create([&] { EXPECT_FALSE(destroyed); }),
                         MoveBy::create(0.5f, Vec2(1, 1))),
        dying);
    // Gives up the test's reference, leaving the manager's as the only one. From here the node
    // must not be used, only the flag.
    dying->release();
    EXPECT_FALSE(destroyed);
    frames(2);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionFixture, TagsFindAndRemoveActions) {
    // Both actions last 10 seconds so that neither ends by itself and alters the running count.
    auto* slow = MoveBy::create(10, Vec2(100, 0));
    slow->setTag(3);
    auto* fade = FadeTo::create(10, 0);
    fade->setTag(4);
    run(slow);
    run(fade);
    EXPECT_EQ(running(), 2u);
    EXPECT_EQ(am.getActionByTag(3, node), slow);
    EXPECT_EQ(am.getActionByTag(4, node), fade);
    EXPECT_EQ(am.getActionByTag(5, node), nullptr);
    am.removeActionByTag(3, node);
    EXPECT_EQ(am.getActionByTag(3, node), nullptr);
    EXPECT_EQ(running(), 1u);
    am.removeActionByTag(9, node);  // unknown tag: nothing happens
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionFixture, PauseAllRunningActionsAndResumeThem) {
    auto* other = new Node();
    auto* pausedBefore = new Node();
    // Added directly rather than through run(), whose update would put the three actions a frame
    // apart. The last argument true adds the action with its target paused.
    am.addAction(MoveBy::create(1, Vec2(100, 0)), node, false);
    am.addAction(MoveBy::create(1, Vec2(100, 0)), other, false);
    am.addAction(MoveBy::create(1, Vec2(100, 0)), pausedBefore, true);
    frames(1);  // time 0

    std::vector<Node*> paused = am.pauseAllRunningActions();
    // The list follows the order of adding and omits the target that was already paused, so
    // resuming from it cannot wake that one.
    EXPECT_EQ(paused, (std::vector<Node*>{node, other}));
    EXPECT_TRUE(am.isTargetPaused(other));
    frames(4);
    EXPECT_FLOAT_EQ(posX(node), 10);
    am.resumeTargets(paused);
    frames(2);
    // Two frames are half of the move: 10 + 50 here and 0 + 50 for the other node. The four paused
    // frames must not count, or both moves would be over.
    EXPECT_FLOAT_EQ(posX(node), 60);
    EXPECT_FLOAT_EQ(posX(other), 50);
    EXPECT_FLOAT_EQ(posX(pausedBefore), 0);  // stays paused
    EXPECT_TRUE(am.isTargetPaused(pausedBefore));

    // Needed before the releases: the unfinished actions still make the manager hold references to
    // these nodes.
    am.removeAllActions();
    EXPECT_EQ(other->getReferenceCount(), 1u);
    other->release();
    pausedBefore->release();
}

TEST_F(ActionFixture, ShakeAroundTheFirstStartPositionAndPutBack) {
    auto positions = [&](uint32_t seed) {
        // The generator is shared and keeps advancing, so it is seeded anew for each run;
        // otherwise a second run with seed 42 would not repeat the first.
        Random::seed(seed);
        reset();
        std::vector<Vec2> seen;
        run(Shake::create(1, 3));
        seen.push_back(node->getPosition());
        for (int i = 0; i < 3; ++i) {
            frames(1);
            seen.push_back(node->getPosition());
        }
        frames(1);  // the last step ends it
        EXPECT_EQ(running(), 0u);
        EXPECT_EQ(node->getPosition(), Vec2(10, 20));
        return seen;
    };
    std::vector<Vec2> first = positions(42);
    // The range checks alone would also pass for a node that never moved.
    bool moved = false;
    for (const Vec2& p : first) {
        EXPECT_LE(std::fabs(p.x - 10), 3.0f);
        EXPECT_LE(std::fabs(p.y - 20), 3.0f);
        moved = moved || p != Vec2(10, 20);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(positions(42), first);
    EXPECT_NE(positions(43), first);

    // Stopped early it still puts the node back; run again it shakes around the first position.
    reset();
    auto* shake = Shake::create(5, 2);
    run(shake);
    frames(2);
    am.removeAction(shake);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    node->setPosition(Vec2(500, 500));
    // The same object has to be run again, as it is the action that remembers (10, 20). Shaking
    // around the node's present place would put x near 500.
    run(shake);
    EXPECT_LE(std::fabs(posX(node) - 10), 2.0f);
    am.removeAllActionsFromTarget(node);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
}
