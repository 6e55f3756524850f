/*
 * Plays motions built in memory on a live node tree and checks the frame, pose and callbacks after
 * each step. A fixture writes a small sheet and an animation file, creates the action from them
 * and binds a listener to it. Time then passes either through the director's action manager, which
 * runs the events of the frames it crosses, or by setting the frame directly, which only poses the
 * layers here. The listener's log of calls is compared whole, so order, current frame and value
 * all count. A test calls Make before PlayMotion, because Make replaces the held action and points
 * the listener at it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "AnimTestUtil.h"
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/render/Sprite.h"

using namespace testsupport;

namespace {

NaniKey Key(int frame, int duration, float x, int sprite = 0) {
    NaniKey k;
    k.frame = frame;
    k.duration = duration;
    k.x = x;
    k.sprite = sprite;
    return k;
}

// Records every callback: which one, the frame the action was on and the event's value.
class Listener : public engine::Node {
public:
    struct Call {
        std::string what;
        int frame;
        int value;
        // Lets EXPECT_EQ compare a whole log with an expected vector, which also catches extra or
        // reordered calls.
        bool operator==(const Call& o) const {
            return what == o.what && frame == o.frame && value == o.value;
        }
    };
    std::vector<Call> calls;
    // A plain pointer that holds no reference: the bound action has to be alive whenever a
    // callback arrives.
    NKoAniAction* action = nullptr;
    // Optional hook run after each recorded call, used to change or destroy objects while the
    // action is still stepping.
    std::function<void(const std::string&)> then;

    // Binding a second action redirects the frame lookup to it, even for calls that come from the
    // first.
    void Bind(NKoAniAction* a) {
        action = a;
        a->AddCallbackAniEnd(this, kocallfunc_selector(Listener::OnEnd));
        a->AddCallbackLastAni(this, kocallfunc_selector(Listener::OnLast));
        a->AddCallbackLoop(this, kocallfunc_selector(Listener::OnLoop));
        a->AddCallbackTrigger(this, kocallfunc_selector(Listener::OnTrigger));
        a->AddCallbackCollision(this, kocallfunc_selector(Listener::OnCollision));
        a->AddCallbackSound(this, kocallfunc_selector(Listener::OnSound));
        a->AddCallbackChangeMot(this, kocallfunc_selector(Listener::OnChange));
    }
    void Record(const char* what, void* data) {
        // The frame is read before the hook runs, since the hook may drop the action. A callback
        // without data is logged as -999, which no test expects as a value.
        calls.push_back({what, action->GetCurMotionFrame(), data ? *static_cast<int*>(data) : -999});
        if (then) then(what);
    }
    void OnEnd(engine::Node*, void* d) { Record("end", d); }
    void OnLast(engine::Node*, void* d) { Record("last", d); }
    void OnLoop(engine::Node*, void* d) { Record("loop", d); }
    void OnTrigger(engine::Node*, void* d) { Record("trigger", d); }
    void OnCollision(engine::Node*, void* d) { Record("collision", d); }
    void OnSound(engine::Node*, void* d) { Record("sound", d); }
    void OnChange(engine::Node*, void* d) { Record("change", d); }
    int Count(const std::string& what) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Call& c : calls) n += c.what == what;
        return n;
    }
};

// Owns a running root, a child node to play on, the listener and the latest action. The references
// are held here so that a test can let go of one in the middle of a step and the others stay
// valid.
class AniPlay : public animtest::AnimTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        animtest::AnimTest::SetUp();
        WritePng("fx.png", 32, 16);
        NsprSheet sheet;
        sheet.image = "fx.png";
        // Two 16 x 16 sprites side by side fill the 32 x 16 image: sprite 0 starts at x 0, sprite
        // 1 at x 16.
        for (int i = 0; i < 2; ++i) {
            NsprSprite s;
            s.x = static_cast<uint16_t>(16 * i), s.w = 16, s.h = 16;
            sheet.sprites.push_back(s);
        }
        WriteSheet("fx.nspr", sheet);
        m_Root = engine::Node::create();
        m_Root->onEnter();  // running, so that its actions step
        m_Node = engine::Node::create();
        m_Root->addChild(m_Node.get());
        m_Listener = new Listener();
        // The RefPtr took its own reference, so the one that came with new is given back and the
        // fixture remains the only owner.
        m_Listener->release();
    }
    void TearDown() override {
        m_Root->onExit();
        animtest::AnimTest::TearDown();
    }
    // A motion of one layer moving x from 0 at frame 0 to 100 at frame 10, with the given events.
    static NaniMotion Moving(std::vector<NaniEvent> events) {
        NaniMotion m;
        NaniLayer l;
        l.name = "body";
        // Between the keys x is 100 * frame / 10, so frame 2 gives 20 and frame 9 gives 90. The
        // second key also switches to sprite 1, which makes reaching it visible in the texture
        // rectangle.
        l.keys = {Key(0, 10, 0), Key(10, 10, 100, 1)};
        m.layers = {l};
        m.events = std::move(events);
        return m;
    }
    // Writes the motions to one file name, overwriting what an earlier call in the same test left
    // there. The new action replaces the held one and gets the listener, but does not run until
    // PlayMotion.
    NKoAniAction* Make(std::vector<NaniMotion> motions) {
        NaniFile f;
        f.sheets = {"fx.nspr"};
        f.motions = std::move(motions);
        WriteAni("p.nani", f);
        NKoAniAction* a = NKoAniAction::create("p.nani", m_Node.get(), false);
        EXPECT_NE(a, nullptr);
        if (!a) return nullptr;
        m_Action = a;
        m_Listener->Bind(a);
        return a;
    }
    // Frames of the director: the action manager steps every running action.
    void Step(float dt, int times = 1) {
        // The size of dt matters as well as the total: Step(kFrame * 12) is one update that must
        // cross twelve frames by itself, while Step(kFrame, 12) is twelve updates of one frame.
        for (int i = 0; i < times; ++i) engine::Director::getInstance()->getActionManager()->update(dt);
    }
    // Reads the held action, so it follows the latest Make and needs a layer called "body" in the
    // motion being played.
    float X() const { return m_Action->GetLayerSprite("body")->getPositionX(); }

public:  // the tear-down cases reach them through the fixture
    engine::RefPtr<engine::Node> m_Root, m_Node;
    engine::RefPtr<Listener> m_Listener;
    engine::RefPtr<NKoAniAction> m_Action;
};

TEST_F(AniPlay, TwoFramesPerThirtiethAtSixtyFramesASecond) {
    NKoAniAction* a = Make({Moving({NaniSound(1, 5), NaniTrigger(2, 6), NaniCollision(3, 7)})});
    a->PlayMotion(0, m_Node.get());
    EXPECT_EQ(a->GetCurMotionFrame(), 0);
    EXPECT_TRUE(a->GetLayerSprite("body")->isVisible());
    Step(1.0f / 30);
    EXPECT_EQ(a->GetCurMotionFrame(), 2);
    // Both events fire inside a single update, yet each sees its own frame: the sound is logged on
    // frame 1, not on frame 2 where the update ends.
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"sound", 1, 5}, {"trigger", 2, 6}}));
    EXPECT_FLOAT_EQ(X(), 20);
    Step(kFrame);
    EXPECT_EQ(m_Listener->Count("collision"), 1);
}

TEST_F(AniPlay, InterpolatesBetweenKeysAndKeepsTheLastPose) {
    NKoAniAction* a = Make({Moving({})});
    a->PlayMotion(0, m_Node.get());
    // Setting the frame poses the layers at once, with no step in between.
    a->SetCurMotionFrame(5);
    EXPECT_FLOAT_EQ(X(), 50);
    a->SetCurMotionFrame(10);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(a->GetLayerSprite("body")->getTextureRect(), engine::Rect(16, 0, 16, 16));
    // The last key starts at 10 and lasts 10 frames, so frame 30 lies beyond it and there is no
    // later key to move towards.
    a->SetCurMotionFrame(30);
    EXPECT_FLOAT_EQ(X(), 100);
}

TEST_F(AniPlay, KeyWithoutDurationIsPosedAtItsStart) {
    NaniMotion m;
    NaniLayer l;
    l.name = "body";
    // Blending would give x 42 and red 140 at frame 4, four tenths of the way from key 0 to key 1.
    // With duration 0 the key keeps its own 10 and 100.
    NaniKey k0 = Key(0, 0, 10), k1 = Key(10, 0, 90);
    k0.r = 100, k1.r = 200;
    // A negative duration is treated like zero: frame 25 shows 200 rather than 250, the midpoint
    // to the next key.
    NaniKey neg = Key(20, -4, 200);
    l.keys = {k0, k1, neg, Key(30, 0, 300)};
    m.layers = {l};
    NKoAniAction* a = Make({m});
    a->PlayMotion(0, m_Node.get());
    a->SetCurMotionFrame(4);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(a->GetLayerSprite("body")->getColor().r, 100);
    a->SetCurMotionFrame(25);
    EXPECT_FLOAT_EQ(X(), 200);
}

TEST_F(AniPlay, HoldShowsThePreviousFrameAndStops) {
    NKoAniAction* a = Make({Moving({NaniHold(10)})});
    a->PlayMotion(0, m_Node.get());
    Step(kFrame * 12);  // one long frame: the loop must stop at the hold
    EXPECT_TRUE(a->IsHold());
    // The hold sits on frame 10 but the action settles on 9, so the pose is x 90 and the callback
    // already sees frame 9.
    EXPECT_EQ(a->GetCurMotionFrame(), 9);
    EXPECT_FLOAT_EQ(X(), 90);
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"last", 9, 3}}));
    // While held, further steps neither advance the frame nor repeat the callback.
    Step(kFrame, 5);
    EXPECT_EQ(a->GetCurMotionFrame(), 9);
    EXPECT_EQ(m_Listener->calls.size(), 1u);
    // Playing again clears the hold and restarts from frame 0, so the next step lands on 1.
    a->PlayMotion(0, m_Node.get());
    EXPECT_FALSE(a->IsHold());
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 1);
}

TEST_F(AniPlay, LoopShowsFrameZeroInTheSameStep) {
    NKoAniAction* a = Make({Moving({NaniLoop(30)})});
    a->PlayMotion(0, m_Node.get());
    Step(kFrame, 29);
    // Frame 29 is past the last key, so the final pose is still showing just before the loop.
    EXPECT_FLOAT_EQ(X(), 100);
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 0);
    // The pose has to be refreshed after the jump back. Otherwise x 100 would stay on screen for
    // one more frame.
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"loop", 0, 0}}));
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 1);
}

TEST_F(AniPlay, JumpKeepsProcessingTheFramesEvents) {
    // The sound is placed on frame 20 after the jump, so it still fires, but it is logged on frame
    // 5 because the jump has already moved the frame.
    NKoAniAction* a = Make({Moving({NaniJump(20, 5), NaniSound(20, 8)})});
    a->PlayMotion(0, m_Node.get());
    Step(kFrame, 20);
    EXPECT_EQ(a->GetCurMotionFrame(), 5);
    EXPECT_FLOAT_EQ(X(), 50);
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"sound", 5, 8}}));
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 6);
}

TEST_F(AniPlay, ChangeMotionEndsTheFramesEvents) {
    NaniMotion other = Moving({});
    other.layers[0].name = "other";
    // A start at x 7 tells this motion's pose apart from that of the others, which begin at 0.
    other.layers[0].keys[0].x = 7;
    NKoAniAction* a = Make({Moving({NaniChange(3, 2), NaniTrigger(3, 1)}), Moving({}), other});
    a->PlayMotion(0, m_Node.get());
    Step(kFrame, 3);
    EXPECT_EQ(a->GetCurMotionIndex(), 2);
    EXPECT_EQ(a->GetCurMotionFrame(), 0);
    // The trigger on the same frame is absent from the log: unlike a jump, a motion change drops
    // the events that follow it. The callback already sees frame 0 of the new motion.
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"change", 0, 2}}));
    EXPECT_FLOAT_EQ(a->GetLayerSprite("other")->getPositionX(), 7);
    EXPECT_TRUE(a->GetLayerSprite("other")->isVisible());

    // A target outside the motions keeps the motion, but the frame still restarts.
    NKoAniAction* b = Make({Moving({NaniChange(2, 9)})});
    b->PlayMotion(0, m_Node.get());
    Step(kFrame, 2);
    EXPECT_EQ(b->GetCurMotionIndex(), 0);
    EXPECT_EQ(b->GetCurMotionFrame(), 0);
    // One call came from each action, as the log was not cleared in between.
    EXPECT_EQ(m_Listener->Count("change"), 2);
}

TEST_F(AniPlay, OnlyTheLowByteOfTheKindCounts) {
    NaniEvent trigger = NaniTrigger(2, 9), sound = NaniSound(2, 8), none = NaniTrigger(2, 7);
    trigger.kind = 0x104;  // 4: trigger
    sound.kind = 0x7F01;   // 1: sound
    none.kind = 0x1FF;     // -1: nothing
    Make({Moving({trigger, sound, none})})->PlayMotion(0, m_Node.get());
    Step(kFrame, 2);
    // The calls keep the order in which the events are listed in the motion, not the order of
    // their kinds.
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"trigger", 2, 9}, {"sound", 2, 8}}));
}

TEST_F(AniPlay, FramesWrapAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Frame 1 jumps to the highest int. Advancing from there must wrap to the lowest, where the
    // hold waits, and its step back must wrap again to the highest.
    NKoAniAction* a = Make({Moving({NaniJump(1, kMax), NaniHold(kMin)})});
    a->PlayMotion(0, m_Node.get());
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), kMax);
    // The next advance comes round to the lowest frame, whose hold steps back over the top.
    Step(kFrame);
    EXPECT_TRUE(a->IsHold());
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"last", kMax, 3}}));
}

TEST_F(AniPlay, EndRemovesTheActionAndPlayStartsItAgain) {
    NKoAniAction* a = Make({Moving({NaniEnd(4), NaniSound(6, 1)})});
    a->PlayMotion(0, m_Node.get());
    Step(kFrame * 8);  // past the end in one step: frame 6's sound must not fire
    EXPECT_TRUE(a->isDone());
    // Ending detaches the action from its node, but the fixture's reference keeps it alive, so it
    // can be played again below.
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(m_Node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(m_Listener->calls, (std::vector<Listener::Call>{{"end", 4, 4}}));
    a->PlayMotion(0, m_Node.get());
    EXPECT_EQ(a->getTarget(), m_Node.get());
    EXPECT_EQ(a->GetCurMotionFrame(), 0);
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 1);
}

TEST_F(AniPlay, HiddenParentStopsTheClock) {
    NKoAniAction* a = Make({Moving({})});
    a->PlayMotion(0, m_Node.get());
    Step(kFrame, 3);
    // The root is hidden, not the node the action runs on: an invisible ancestor is enough. The
    // five steps are lost rather than caught up, so the frame goes from 3 to 4 afterwards.
    m_Root->setVisible(false);
    Step(kFrame, 5);
    EXPECT_EQ(a->GetCurMotionFrame(), 3);
    m_Root->setVisible(true);
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 4);
    a->PauseMotion();
    Step(kFrame, 3);
    EXPECT_EQ(a->GetCurMotionFrame(), 4);
    a->ResumeMotion();
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 5);
}

TEST_F(AniPlay, CustomSpriteKeepsThePictureWhileKeysMoveIt) {
    NKoAniAction* a = Make({Moving({})});
    a->PlayMotion(0, m_Node.get());
    a->SetUseCustomSprite("body", true);
    a->SetUseCustomAnchor("body", true);
    engine::Sprite* s = a->GetLayerSprite("body");
    // A rectangle that neither sprite of the sheet has. Key 10 would set (16, 0, 16, 16) if the
    // custom flag did not stop it, while position still follows the keys.
    s->setTextureRect(engine::Rect(3, 3, 5, 5));
    s->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    a->SetCurMotionFrame(10);
    EXPECT_EQ(s->getTextureRect(), engine::Rect(3, 3, 5, 5));
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(s->getPositionX(), 100);
    a->SetUseCustomSprite("nobody", true);  // no such layer: nothing
}

TEST_F(AniPlay, LayerWithoutSheetIsHiddenWhileItsKeyApplies) {
    NaniMotion m = Moving({});
    // Either index can hide a layer: here the sheet is -1 although the sprite number is not, and
    // in the second motion the sprite is -1.
    m.layers[0].keys[1].sheet = -1;
    m.layers[0].keys[1].sprite = 3;
    NaniMotion hidden = Moving({});
    hidden.layers[0].name = "gap";
    hidden.layers[0].keys[1].sprite = -1;
    NKoAniAction* a = Make({m, hidden});
    a->PlayMotion(0, m_Node.get());
    EXPECT_TRUE(a->GetLayerSprite("body")->isVisible());
    a->SetCurMotionFrame(10);
    EXPECT_FALSE(a->GetLayerSprite("body")->isVisible());
    a->PlayMotion(1, m_Node.get());
    a->SetCurMotionFrame(10);
    EXPECT_FALSE(a->GetLayerSprite("gap")->isVisible());
    EXPECT_EQ(a->GetLayer("gap")->GetSprIdx(), -1);
}

TEST_F(AniPlay, PlayOnAnotherNodeMovesTheSprites) {
    NKoAniAction* a = Make({Moving({})});
    a->PlayMotion(0, m_Node.get());
    engine::RefPtr<engine::Node> other(engine::Node::create());
    m_Root->addChild(other.get());
    a->PlayMotion(0, other.get());
    EXPECT_EQ(a->getTarget(), other.get());
    // The old node must lose both the layer sprites and the running action, or the motion would be
    // drawn and stepped in two places.
    EXPECT_EQ(m_Node->getChildrenCount(), 0u);
    EXPECT_EQ(m_Node->getNumberOfRunningActions(), 0u);
    ASSERT_NE(a->GetLayerSprite("body"), nullptr);
    EXPECT_EQ(a->GetLayerSprite("body")->getParent(), other.get());
    Step(kFrame);
    EXPECT_EQ(a->GetCurMotionFrame(), 1);
}

// Callbacks that tear things down in the middle of a step.
TEST_F(AniPlay, CallbacksMayRemoveTheNodeTheActionOrEverything) {
    // Each case acts on the fixture from inside the first sound callback, while the action's step
    // is still on the call stack.
    struct Case {
        const char* what;
        std::function<void(AniPlay*)> act;
    };
    std::vector<Case> cases = {
        {"remove the node",
         [](AniPlay* t) {
             t->m_Node->removeFromParent();
             t->m_Node = nullptr;
         }},
        {"stop the action", [](AniPlay* t) { t->m_Action->getTarget()->stopAction(t->m_Action.get()); }},
        {"drop the action",
         [](AniPlay* t) {
             t->m_Action->getTarget()->stopAllActions();
             // With the actions stopped and the autorelease pool emptied beforehand, the fixture
             // gives up its own reference here, so the rest of the step cannot count on the
             // fixture to keep the action alive.
             t->m_Action = nullptr;
         }},
        {"clear the action", [](AniPlay* t) { t->m_Action->Clear(); }},
        {"replace the callback", [](AniPlay* t) { t->m_Action->AddCallbackSound(nullptr, nullptr); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case that removes the node leaves this null, so the next one needs a fresh node
        // under the root.
        if (!m_Node) {
            m_Node = engine::Node::create();
            m_Root->addChild(m_Node.get());
        }
        m_Listener->calls.clear();
        NKoAniAction* a = Make({Moving({NaniSound(2, 1), NaniSound(2, 2), NaniSound(3, 3)})});
        engine::AutoreleasePool::getInstance().clear();  // only our references remain
        a->PlayMotion(0, m_Node.get());
        bool once = false;
        // The lambda refers to locals of this loop pass, so it has to be unset before the pass
        // ends.
        m_Listener->then = [&](const std::string&) {
            if (once) return;
            once = true;
            c.act(this);
        };
        Step(kFrame * 4);
        m_Listener->then = nullptr;
        // The single update covers frames 1 to 4, which hold three sounds. Only the first may be
        // logged, so even the second sound on the same frame 2 must be dropped after the change.
        EXPECT_EQ(m_Listener->calls.size(), 1u);
        engine::AutoreleasePool::getInstance().clear();
    }
}

}  // namespace
