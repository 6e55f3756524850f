/*
 * Drives the capsule machine, the reveal and the special prize popup frame by frame, without a
 * server. Drawn puts results in the account model, OpenMachine opens the machine over them, and
 * Fling plays the pull. After that a grid is run to its end by RunGrid, or a single draw goes
 * straight to its reveal. The tests then compare the widgets, the draw list, the box and the
 * popups still open. The order matters, since the machine shows what the draw list holds.
 */
#include <functional>
#include <string>
#include <vector>

#include "LobbyScreenTest.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpGotcha.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpOpenCapsule.h"
#include "popup/NUiGamePopUpSpecialGotItem.h"

namespace {

using Item = NUiGamePopUpGotcha::stGotchaResultItem;

// The capsule popups over the compiled layouts and animations, stepped with a fixed frame time.
class GotchaPopUpTest : public lobbytest::LobbyScreenTest {
protected:
    // The base makes the scene the popup manager is attached to, so it runs first. The 100 slots
    // leave room for the draws.
    void SetUp() override {
        LobbyScreenTest::SetUp();
        scene->addChild(g_pNPopUpMgr, 2);
        g_pNPopUpMgr->Init();
        g_pNMyInfo->m_MaxCharSlot = 100;
    }
    // Popups go first, then the global manager leaves the scene, and only then does the base tear
    // down.
    void TearDown() override {
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
        LobbyScreenTest::TearDown();
    }

    // Draw results as a draw answer leaves them: in the draw list and already in the box.
    static void Drawn(const std::vector<int>& species) {
        // Only the draw list is emptied; monsters from an earlier call stay in the box. Server
        // indexes run from 501 in each call, so two of the same species in one draw are still
        // separate monsters.
        g_pNMyInfo->ClearGetPlayerList();
        int sid = 500;
        for (int id : species) {
            stPlayerInfo info(id, 1, ++sid, 0, 0, 0, false, 0, 0, true);
            g_pNMyInfo->AddGetPlayerInfo(info);
            g_pNMyInfo->AddPlayerInfo(info);
        }
    }
    // Looked up anew on each call, so a null result tells a test that the popup is gone. A pointer
    // kept from before could not.
    static NUiGamePopUpGotcha* Machine() {
        return dynamic_cast<NUiGamePopUpGotcha*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(8)));
    }
    static NUiGamePopUpOpenCapsule* Reveal() {
        return dynamic_cast<NUiGamePopUpOpenCapsule*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(9)));
    }
    // The count is handed over apart from the draw list, and the two may differ: one test draws
    // two monsters and opens the machine with a count of 10.
    static NUiGamePopUpGotcha* OpenMachine(int kind, int count) {
        auto* machine =
            dynamic_cast<NUiGamePopUpGotcha*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(8), nullptr, nullptr));
        if (machine) machine->SetGotchaType(kind, count);
        return machine;
    }
    // Steps frames until `done` holds, at most `seconds` of game time.
    bool Until(const std::function<bool()>& done, float seconds = 20) {
        // Sixty frames make a second, so the default limit is 1200 frames. The condition is called
        // before each frame and may act as well as look, which RunGrid relies on.
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        // Asked once more so that a condition met by the last frame still counts.
        return done();
    }
    // Waits for the ball, pulls and lets go.
    bool Fling(NUiGamePopUpGotcha* machine) {
        if (!Until([&] { return machine->getUiBtnTouch() && machine->getUiBtnTouch()->isVisible(); }))
            return false;
        // The pull needs both halves: touch down, 20 frames of holding (a third of a second), then
        // the tap that lets go.
        machine->getUiBtnTouch()->sendActionsForControlEvents(eUI_EVENT_TOUCH_DOWN);
        Frames(20);
        Tap(machine->getUiBtnTouch());
        return true;
    }
    // Runs the result grid to its end, closing every reveal with its end button (at once when `early`, so
    // before the capsule behind it has finished opening); gives the species revealed, in order.
    std::vector<int> RunGrid(NUiGamePopUpGotcha* machine, bool early) {
        std::vector<int> revealed;
        NUiGamePopUpOpenCapsule* last = nullptr;
        // All the work happens inside the condition, once per frame. If the limit is reached, the
        // species seen so far are still returned, and the caller's comparison shows where the run
        // stopped.
        Until(
            [&] {
                NUiGamePopUpOpenCapsule* reveal = Reveal();
                if (!reveal) last = nullptr;  // a later one may take the same address
                // A reveal stays up for many frames but is recorded once, when it first appears.
                if (reveal && reveal != last) {
                    last = reveal;
                    revealed.push_back(reveal->m_GetInfo.PlayerInfo.nTableID);
                }
                // With `early` the end button is tapped even while hidden; otherwise the tap waits
                // until it shows.
                if (reveal && (early || reveal->getUiBtnEnd()->isVisible())) Tap(reveal->getUiBtnEnd());
                return machine->getUiBtnResultDone()->isVisible();
            },
            120);
        return revealed;
    }
};

TEST_F(GotchaPopUpTest, TenDrawFlingsOpensTheGridAndRevealsOnlyNewSpecies) {
    // Species 2 is already known before the draw, so neither of its two capsules gets a reveal.
    g_pNMyInfo->AddBookId(2);
    Drawn({1, 2, 3, 1, 18, 3, 4, 5, 2, 6});
    NUiGamePopUpGotcha* machine = OpenMachine(1, 10);
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->GetResultItems().size(), 10u);

    // Four cells to a row, rows 133 points apart, each copy with its own tags.
    const engine::Vec2 first = machine->GetResultItems()[0]->getUiBtn()->getPosition();
    // The picked cells cover the first row, its end, the start of the second row and the last
    // cell. Cell 9 is in column 1 of row 2: 124 to the right, 266 down, button tag 9021.
    for (int i : {1, 3, 4, 9}) {
        SCOPED_TRACE(i);
        const Item& item = *machine->GetResultItems()[i];
        EXPECT_EQ(item.getUiBtn()->getTag(), 21 + 1000 * i);
        EXPECT_EQ(item.getUiPaneNani()->getTag(), 22 + 1000 * i);
        const engine::Vec2 at = item.getUiBtn()->getPosition();
        EXPECT_FLOAT_EQ(at.x - first.x, (i % 4) * 124.0f);
        EXPECT_FLOAT_EQ(at.y - first.y, -(i / 4) * 133.0f);
        // The monster slot stays hidden until its capsule has opened.
        EXPECT_FALSE(item.m_CharSlotUi.getUiPane()->isVisible());
    }
    // Capsule kinds by grade: 0 and 1 common, 2 rare, 3 super rare.
    EXPECT_EQ(machine->GetResultItems()[0]->getpAniCapsule()->GetCurMotionIndex(), 0);
    // Each capsule kind starts three motions after the one before: 0, 3, 6.
    EXPECT_EQ(machine->GetResultItems()[2]->getpAniCapsule()->GetCurMotionIndex(), 3);
    EXPECT_EQ(machine->GetResultItems()[4]->getpAniCapsule()->GetCurMotionIndex(), 6);

    ASSERT_TRUE(Fling(machine));
    ASSERT_TRUE(Until([&] { return machine->getUiPaneResultLayout()->isVisible(); }));
    EXPECT_FALSE(machine->getUiPaneLayout()->isVisible());
    EXPECT_FALSE(machine->getUiBtnResultDone()->isVisible());

    // From 1, 2, 3, 1, 18, 3, 4, 5, 2, 6 the known 2 drops out twice, and so do the second 1 and
    // the second 3, since their first reveal made them known.
    EXPECT_EQ(RunGrid(machine, false), (std::vector<int>{1, 3, 18, 4, 5, 6}));
    // Capsules without a reveal are opened too, so the index passes all ten.
    EXPECT_EQ(machine->GetOpenIdx(), 10);
    for (const auto& item : machine->GetResultItems())
        EXPECT_TRUE(item->m_CharSlotUi.getUiPane()->isVisible());
    EXPECT_TRUE(machine->getUiBtnResultContinue()->isVisible());

    // Done: the results stay in the box once, the draw list empties.
    const int boxed = g_pNMyInfo->GetPlayerInfoCount();
    // The monsters were boxed with the draw, so Done must not add them again.
    Tap(machine->getUiBtnResultDone());
    Frames(2);
    EXPECT_EQ(Machine(), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoCount(), 0);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), boxed);
}

// Ten new species mean ten reveals, each closed while its capsule may still be opening. The grid
// must wait for that capsule and then go on to the next one, without leaving any unopened.
TEST_F(GotchaPopUpTest, ClosingEachRevealAtOnceSkipsNoCapsule) {
    Drawn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    NUiGamePopUpGotcha* machine = OpenMachine(0, 10);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(Fling(machine));
    EXPECT_EQ(RunGrid(machine, true), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& item : machine->GetResultItems()) {
        EXPECT_EQ(item->m_State, Item::eOPENED);
        EXPECT_TRUE(item->m_CharSlotUi.getUiPane()->isVisible());
    }
}

// Unlike the grid, a single draw shows its reveal even for a species in the book. The machine
// closes and empties the draw list, so the reveal has to hold its own copy of the monster.
TEST_F(GotchaPopUpTest, SingleDrawHandsItsMonsterToTheRevealEvenWhenKnown) {
    g_pNMyInfo->AddBookId(3);
    Drawn({3});
    NUiGamePopUpGotcha* machine = OpenMachine(0, 1);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(Fling(machine));
    ASSERT_TRUE(Until([] { return Reveal() != nullptr; }));
    EXPECT_EQ(Reveal()->m_GetInfo.PlayerInfo.nTableID, 3);
    // No machine is left to return to, and the index is -1.
    EXPECT_EQ(Reveal()->m_ReturnIdx, -1);
    EXPECT_EQ(Machine(), nullptr);  // closed behind it
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoCount(), 0);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 1);
}

// A draw with no results has no capsule to open, yet the fling must still lead to the Done button.
// The back key may close such a machine, as no reveal would be skipped.
TEST_F(GotchaPopUpTest, EmptyDrawEndsAndTheBackKeyClosesIt) {
    Drawn({});
    NUiGamePopUpGotcha* machine = OpenMachine(1, 0);
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->IsBackKeyClose());
    ASSERT_TRUE(Fling(machine));
    EXPECT_TRUE(Until([&] { return machine->getUiBtnResultDone()->isVisible(); }));
    EXPECT_TRUE(g_pNPopUpMgr->CloseFrontPopUp());
    Frames(2);
    EXPECT_EQ(Machine(), nullptr);

    // A machine with monsters to show keeps the back key off.
    Drawn({1});
    machine = OpenMachine(1, 1);
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(machine->IsBackKeyClose());
}

TEST_F(GotchaPopUpTest, ContinueOnTheGridAsksTheSameDrawAgain) {
    auto* screen = new NUiGameGotcha();
    ASSERT_TRUE(screen->Init());
    scene->addChild(screen);
    // The lobby's manager is given a real screen, so that the machine can reach it to ask for
    // another draw.
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameGotcha(screen);
    g_pNMyInfo->m_Cash = 500;
    Drawn({1, 2});
    NUiGamePopUpGotcha* machine = OpenMachine(1, 10);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(Fling(machine));
    RunGrid(machine, false);
    ASSERT_TRUE(machine->getUiBtnResultContinue()->isVisible());
    // Drops whatever was asked earlier, so the single entry checked below comes from this tap.
    popups.asked.clear();
    Tap(machine->getUiBtnResultContinue());
    EXPECT_EQ(Machine(), nullptr);
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].type, 33);
}

// The reveal's effects by grade, on a species table of its own.
TEST_F(GotchaPopUpTest, RevealEffectsFollowTheGrade) {
    // Grades 0, 2 and 5 are fixed here, so the expected motions do not depend on the sample table.
    ASSERT_TRUE(
        testsupport::LoadCharTable({{.id = 1, .grade = 0}, {.id = 2, .grade = 2}, {.id = 3, .grade = 5}}));
    // A text motion of -1 stands for no text at all: the pane must then be hidden. Capsule kinds
    // 9, 10 and 11 end on motions 2, 5 and 8, the third of each kind's three.
    struct Case {
        int species, capsuleKind;
        int capsuleMotion, backMotion, starMotion, textMotion;
        bool particles;
    } cases[] = {
        {1, 9, 2, 0, 0, -1, false},
        {2, 10, 5, 2, 2, 0, true},
        {3, 11, 8, 4, 5, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        // Removes the previous case's reveal, so each case starts with a new one.
        g_pNPopUpMgr->Clear();
        auto* reveal = dynamic_cast<NUiGamePopUpOpenCapsule*>(
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(9), nullptr, nullptr));
        ASSERT_NE(reveal, nullptr);
        stPlayerInfo monster;
        monster.nTableID = c.species;
        reveal->SetGetInfo(stGetMonsterInfo(monster, c.capsuleKind));
        EXPECT_EQ(reveal->getAniCapsule()->GetCurMotionIndex(), c.capsuleMotion);
        ASSERT_TRUE(Until([&] { return reveal->getUiBtnEnd()->isVisible(); }, 10));
        // Halving and doubling rounds down to an even number, so motions 2 and 3 both pass as 2.
        // The check accepts either motion of a pair.
        EXPECT_EQ(reveal->getAniOpenBack()->GetCurMotionIndex() / 2 * 2, c.backMotion);
        EXPECT_EQ(reveal->getAniStar()->GetCurMotionIndex(), c.starMotion);
        EXPECT_EQ(reveal->getUiPaneEfText()->isVisible(), c.textMotion >= 0);
        if (c.textMotion >= 0) EXPECT_EQ(reveal->getAniText()->GetCurMotionIndex(), c.textMotion);
        // Particles get half a second to appear. They belong to the middle case alone: the highest
        // grade has text but none of them.
        Frames(30);
        EXPECT_EQ(reveal->getUiPanePar()->getChildrenCount() > 0, c.particles);
    }
}

// The prize appears in steps: the text is hidden until the third animation trigger, and the
// buttons come later still.
TEST_F(GotchaPopUpTest, SpecialResultShowsItsPrizeThenItsButtons) {
    auto* prize = dynamic_cast<NUiGamePopUpSpecialGotItem*>(
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(73), nullptr, nullptr));
    ASSERT_NE(prize, nullptr);
    prize->SetItemImage("item_evolution.nspr", 5);
    prize->SetTopText("Fire stone x1");
    EXPECT_FALSE(prize->getGotItemText()->isVisible());
    EXPECT_TRUE(Until([&] { return prize->m_TriggerCount >= 3; }, 5));
    EXPECT_TRUE(prize->getGotItemText()->isVisible());
    EXPECT_EQ(Text(prize->getGotItemText()), "Fire stone x1");
    // Checked between the two waits, to prove that the buttons do not come up together with the
    // text.
    EXPECT_FALSE(prize->getBtnDone()->isVisible());
    EXPECT_TRUE(Until([&] { return prize->getBtnDone()->isVisible(); }, 5));
    EXPECT_TRUE(prize->getBtnContinue()->isVisible());
    // The image replaces the animation's ITEM layer, and its width shows that the wanted sprite is
    // in place.
    EXPECT_EQ(prize->getAniGotItem()->GetLayerSprite("ITEM")->getContentSize().width, 48);
    Tap(prize->getBtnDone());
    EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(73)), nullptr);
}

}  // namespace
