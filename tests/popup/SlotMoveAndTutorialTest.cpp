/*
 * Tests two popups that take hold of touch input: the slot that flies across the screen (type 44)
 * and the tutorial overlay (type 43). The slot tests follow the indicator's count, which has to
 * return to its starting value however the popup ends. The tutorial tests put a widget with tag
 * 170 on a recording lobby; starting step 0 makes the overlay open a hole over that widget, and a
 * tap in the hole closes the step and records it in the account. Screens registered with the lobby
 * or battle managers are unregistered again before they go.
 */
#include <filesystem>

#include "PopUpTestUtil.h"
#include "app/bridge/NIndicator.h"
#include "battle/NStage.h"
#include "battle/NUiGameBattleMgr.h"
#include "battle/NUiGamePause.h"
#include "lobby/NLobby.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpSlotMove.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/RecordingScreens.h"
#include "ui/NUiButton.h"
#include "ui/NUiPane.h"

namespace {

using popuptest::PopUpTest;
using Move = NUiGamePopUpSlotMove;

// Writes a small layout for the flying slot before a test opens it. The parent box has tag 1 and
// the boxes with tags 2 to 7 are its children, so they travel with it.
class SlotMoveTest : public PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        testsupport::NguiLayout l;
        testsupport::NguiWidget slot = testsupport::NguiBox(0, 1, 100, 100, 80, 80);
        slot.children.push_back(testsupport::NguiBox(1, 2, 0, 0, 80, 80));
        for (int tag : {3, 4, 5}) slot.children.push_back(testsupport::NguiBox(0, tag, 0, 0, 80, 80));
        for (int tag : {6, 7}) slot.children.push_back(testsupport::NguiBox(4, tag, 0, 0, 80, 20));
        l.widgets.push_back(slot);
        layouts.Write(Move::kNgui, l);
        // The indicator is shared, so its count is taken here and Held reports only the change
        // since then.
        before = g_pNIndicator->GetCount();
    }
    Move* Open() { return dynamic_cast<Move*>(Add(44, nullptr, nullptr)); }
    // The two points are the start and the end of the flight; the landing test expects the slot to
    // rest exactly on the second.
    void Fly(Move* move, Move::eSLOT_MOVE_TYPE kind) {
        move->SetMovePos(engine::Vec2(100, 100), engine::Vec2(400, 700), 1.0f, 0.5f, nullptr, kind);
    }
    // 1 while a flight holds the indicator and 0 once it is given back; a stop too many would show
    // as -1.
    int Held() const { return g_pNIndicator->GetCount() - before; }
    int before = 0;
};

TEST_F(SlotMoveTest, FlightBlocksInputUntilItLandsThenClosesOnce) {
    // The reference keeps the popup alive whatever the manager does with it, so its state can
    // still be read after it has landed.
    engine::RefPtr<Move> move(Open());
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(move->IsShow());
    EXPECT_FALSE(move->GetSlotUi().getUiBtn()->isEnabled());  // the flying slot takes no touch
    Fly(move.get(), Move::eSLOT_MOVE_TYPE_ENHANCE_SRC);
    EXPECT_EQ(Held(), 1);
    // Six frames are 0.1 s, still in flight. The ten that follow bring the total to 16, about 0.27
    // s, by which time the slot has landed.
    Frames(6);
    EXPECT_EQ(Held(), 1);
    EXPECT_FALSE(move->IsClosing());
    Frames(10);
    EXPECT_EQ(Held(), 0);
    EXPECT_FALSE(move->IsShow());
    EXPECT_EQ(move->GetSlotUi().getUiPane()->getPosition(), engine::Vec2(400, 700));
    Settle();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(Held(), 0);  // no second stop on removal
}

TEST_F(SlotMoveTest, IndicatorIsGivenBackOnEveryPath) {
    {
        SCOPED_TRACE("cleared mid-flight, as on a scene change");
        Move* move = Open();
        Fly(move, Move::eSLOT_MOVE_TYPE_ENHANCE_SRC);
        Frames(3);
        ASSERT_EQ(Held(), 1);
        // Clear has to give the indicator back at once: no frame runs before the count is checked,
        // and the popup is not touched again.
        g_pNPopUpMgr->Clear();
        EXPECT_EQ(Held(), 0);
    }
    {
        SCOPED_TRACE("layout missing");
        // Deletes the layout that SetUp wrote. Opening still returns a popup, but one that is not
        // shown; its flight must not take the indicator, as no landing would follow to give it
        // back.
        std::filesystem::remove(layouts.dir + Move::kNgui);
        Move* move = Open();
        ASSERT_NE(move, nullptr);
        EXPECT_FALSE(move->IsShow());
        Fly(move, Move::eSLOT_MOVE_TYPE_ENHANCE_SRC);
        EXPECT_EQ(Held(), 0);
        Settle();
        EXPECT_EQ(Count(), 0u);
        EXPECT_EQ(Held(), 0);
    }
}

TEST_F(SlotMoveTest, ReadyMoveRefreshesTheReadyScreenAndClosesThePartyChangeRequest) {
    // The recording screen counts its refreshes, so the test can tell one refresh on landing from
    // none or several.
    testsupport::RecordingUiGameQuest* quest = testsupport::RecordingUiGameQuest::create();
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(quest);
    Move* move = Open();
    Fly(move, Move::eSLOT_MOVE_TYPE_READY);
    Settle();
    EXPECT_EQ(quest->updateReadyCount, 1);
    EXPECT_EQ(Held(), 0);
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(nullptr);
}

// Puts a lobby with one touchable target under the popup manager. The lobby has z order 1 and the
// manager 2, so an overlay lies in front of the target.
class TutorialTest : public PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        lobby = testsupport::RecordingUiGameLobby::create();
        // The fixture holds its own reference, because TearDown still uses the lobby after taking
        // it out of the scene. The release there balances this call.
        lobby->retain();
        target = NUiPane::createNUi();
        target->setTag(170);
        target->setPosition(100, 200);
        target->setContentSize(engine::Size(120, 60));
        target->setTouchEnabled(true);
        lobby->addChild(target);
        scene->addChild(lobby, 1);
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameLobby(lobby);
    }
    void TearDown() override {
        // The lobby manager lets go of the screen before the last reference to it is dropped.
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameLobby(nullptr);
        lobby->removeFromParent();
        lobby->release();
        PopUpTest::TearDown();
    }
    NUiGamePopUpTutorial* Overlay() { return dynamic_cast<NUiGamePopUpTutorial*>(Get(43)); }
    void Touch(engine::TouchDispatcher::Phase phase, int id, engine::Vec2 at) {
        engine::Director::getInstance()->getTouchDispatcher()->handleTouches(phase, 1, &id, &at);
    }
    size_t TutorialRequests() const {
        size_t n = 0;
        // The comparison adds 1 for a request with protocol 101 and 0 for others.
        for (const auto& r : http.requests) n += r.protocol == 101;
        return n;
    }

    testsupport::RecordingUiGameLobby* lobby = nullptr;
    NUiPane* target = nullptr;
};

TEST_F(TutorialTest, StepTextsFollowTheirRanges) {
    // Checks both ends of each range. Steps 0 to 28 map to 1238 + step, 29 to 34 to 1598 + (step -
    // 29), and 35 and 36 to 1664 and 1665, so step 34 gives 1603. Ids on either side of 0 to 36
    // give -1.
    const std::pair<int, int> cases[] = {{0, 1238},  {28, 1266}, {29, 1598}, {34, 1603},
                                         {35, 1664}, {36, 1665}, {37, -1},   {-1, -1}};
    for (auto [step, id] : cases) EXPECT_EQ(NUiGamePopUpTutorial::GetInfoString(step), id) << step;
}

TEST_F(TutorialTest, HoleStepPassesTouchesInsideAndClosesOnATapThatStaysInIt) {
    ASSERT_TRUE(g_pNMyInfo->StartTutorial(0));
    NUiGamePopUpTutorial* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    // The hole is exactly the target's rectangle as set in SetUp: x 100 to 220 and y 200 to 260.
    // The point (150, 220) used below is inside it and (10, 10) is outside.
    EXPECT_EQ(overlay->GetHole(), engine::Rect(100, 200, 120, 60));

    // Begins outside, ends inside: withheld at its start and does not close the step.
    Touch(engine::TouchDispatcher::Phase::Began, 1, engine::Vec2(10, 10));
    Touch(engine::TouchDispatcher::Phase::Moved, 1, engine::Vec2(150, 220));
    Touch(engine::TouchDispatcher::Phase::Ended, 1, engine::Vec2(150, 220));
    EXPECT_FALSE(overlay->IsClosing());
    EXPECT_FALSE(g_pNMyInfo->AlreadyTutorial(0));

    // Inside from start to end: closes, marks the step done and reports it.
    Touch(engine::TouchDispatcher::Phase::Began, 2, engine::Vec2(150, 220));
    Touch(engine::TouchDispatcher::Phase::Ended, 2, engine::Vec2(150, 220));
    // No frame has run since the release, so the overlay still exists; either state counts as
    // closed.
    EXPECT_TRUE(overlay->IsClosing() || !overlay->IsShow());
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(0));
    EXPECT_EQ(TutorialRequests(), 1u);
    EXPECT_FALSE(g_pNMyInfo->StartTutorial(0));  // once per account
}

// Wherever the target sits, the explanation box leaves the target and its arrow in sight, on the side of
// the screen with more room.
TEST_F(TutorialTest, TheExplanationBoxNeverCoversTheTargetOrItsArrow) {
    const engine::Rect targets[] = {{100, 200, 120, 60}, {240, 10, 120, 90}, {61, 600, 300, 80},
                                    {200, 860, 200, 90}, {0, 400, 600, 160}, {250, 500, 100, 40}};
    ASSERT_TRUE(g_pNMyInfo->StartTutorial(0));
    NUiGamePopUpTutorial* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    for (const engine::Rect& r : targets) {
        target->setPosition(r.origin.x, r.origin.y);
        target->setContentSize(r.size);
        // Setting the same step again makes the overlay measure the moved target anew, so one
        // overlay serves all the positions.
        overlay->SetTutorialType(eTUTORIAL_TYPE(0));
        engine::Rect shown = overlay->GetHole();
        ASSERT_EQ(shown, r);
        // The target at y 400 with height 160 then reaches from 400 to 614 over the full width of
        // 600, which leaves the box only the space below 400 or above 614.
        shown.size.height += 54;  // the arrow's reach above the hole's top centre
        const engine::Rect box(overlay->getpInfoBg()->getPosition(), overlay->getpInfoBg()->getContentSize());
        EXPECT_FALSE(box.intersectsRect(shown)) << "target at " << r.origin.x << ", " << r.origin.y;
        EXPECT_GE(box.getMinY(), 0);
        EXPECT_LE(box.getMaxY(), 960);
    }
}

// The pause step explains the pause window: its box keeps off the window's panel and stays on the screen.
TEST_F(TutorialTest, ThePauseStepsBoxLeavesThePauseWindowInSight) {
    testsupport::NguiLayout l;
    l.widgets.push_back(testsupport::NguiBox(0, 0, 0, 0, 600, 960));
    // The panel with tag 1 fills the width from y 360 to 600, so a box that keeps off it has to
    // lie wholly below or wholly above.
    l.widgets.back().children.push_back(testsupport::NguiBox(0, 1, 0, 360, 600, 240));
    layouts.Write(NUiGamePause::kLayout, l);
    engine::RefPtr<NUiGamePause> pause(NUiGamePause::create());
    ASSERT_TRUE(pause->Init());
    scene->addChild(pause.get(), 1);
    // The battle manager has to know the window before step 13 starts, since the overlay places
    // its box on starting. It is unset at the end, before the window leaves the scene.
    g_pNStage->GetUiBattleMgr()->setUiGamePause(pause.get());
    ASSERT_TRUE(g_pNMyInfo->StartTutorial(13));
    NUiGamePopUpTutorial* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    const engine::Rect box(overlay->getpInfoBg()->getPosition(), overlay->getpInfoBg()->getContentSize());
    EXPECT_TRUE(overlay->getpInfoBg()->isVisible());
    EXPECT_FALSE(box.intersectsRect(engine::Rect(0, 360, 600, 240)))
        << box.origin.y << " to " << box.getMaxY();
    EXPECT_LE(box.getMaxY(), 960);
    g_pNStage->GetUiBattleMgr()->setUiGamePause(nullptr);
    pause->removeFromParent();
}

TEST_F(TutorialTest, OnlyTouchesInTheHoleReachTheScreenBeneath) {
    int inside = 0, outside = 0;
    // The handler counts through a pointer to a local of this test, so the buttons must not be
    // tapped once the test body has ended.
    auto button = [this](int tag, engine::Vec2 at, int* taps) {
        NUiButton* b = NUiButton::createNUi();
        b->setTag(tag);
        b->setPosition(at);
        b->setContentSize(engine::Size(60, 40));
        b->addHandlerForControlEvents([taps](engine::Ref*, unsigned) { ++*taps; }, eUI_EVENT_TOUCH_UP_INSIDE);
        lobby->addChild(b);
    };
    // This button covers x 130 to 190 and y 210 to 250, inside the hole. The other covers 450 to
    // 510 and 850 to 890, so the tap at (470, 870) would hit it if the overlay let it through.
    button(900, engine::Vec2(130, 210), &inside);  // within the hole over tag 170
    button(901, engine::Vec2(450, 850), &outside);
    ASSERT_TRUE(g_pNMyInfo->StartTutorial(0));
    Tap(engine::Vec2(470, 870));
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(Overlay()->IsClosing());
    Tap(engine::Vec2(150, 225));
    EXPECT_EQ(inside, 1);  // the same tap works the widget and closes the step
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(0));
}

TEST_F(TutorialTest, StepWithoutItsTargetIsSkippedNotShownAsATrap) {
    // The target pointer must not be used after this, as the lobby may have held the last
    // reference.
    target->removeFromParent();
    ASSERT_TRUE(g_pNMyInfo->StartTutorial(0));
    EXPECT_EQ(Overlay(), nullptr);  // nothing left in front to hold back touches
    // A skipped step is neither marked done nor reported, so it stays open for a later start.
    EXPECT_FALSE(g_pNMyInfo->AlreadyTutorial(0));
    EXPECT_EQ(TutorialRequests(), 0u);
    Settle();
    EXPECT_EQ(Count(), 0u);
}

TEST_F(TutorialTest, HoleLessStepClosesOnlyOnAReleaseAfterOneSecond) {
    ASSERT_TRUE(g_pNMyInfo->StartTutorial(17));
    NUiGamePopUpTutorial* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    Touch(engine::TouchDispatcher::Phase::Began, 1, engine::Vec2(150, 220));
    Touch(engine::TouchDispatcher::Phase::Ended, 1, engine::Vec2(150, 220));
    EXPECT_FALSE(overlay->IsClosing());
    // 70 frames are about 1.17 s, just past the one second for which a release is ignored.
    Frames(70);
    EXPECT_TRUE(overlay->IsWaitOver());
    // The point does not matter for a step without a hole, so a far corner will do.
    Touch(engine::TouchDispatcher::Phase::Began, 2, engine::Vec2(10, 10));
    Touch(engine::TouchDispatcher::Phase::Ended, 2, engine::Vec2(10, 10));
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(17));
}

TEST_F(TutorialTest, IdsOutsideTheStepsShowNothing) {
    // 37 is the first id after the last step, 36; -1 lies just below the first.
    for (int step : {37, -1, 1000}) {
        SCOPED_TRACE(step);
        NUiGamePopUpTutorial* overlay = dynamic_cast<NUiGamePopUpTutorial*>(Add(43, nullptr, nullptr));
        ASSERT_NE(overlay, nullptr);
        overlay->SetTutorialType(eTUTORIAL_TYPE(step));
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_EQ(TutorialRequests(), 0u);
        // Empties the manager, so that the next id starts without the popup left by this one.
        g_pNPopUpMgr->Clear();
    }
}

}  // namespace
