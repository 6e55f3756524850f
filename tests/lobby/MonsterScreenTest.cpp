/*
 * Drives the monster screen and checks three things: what it shows, what the account model holds,
 * and which requests and popups go out. MonsterScreen and the fixtures derived from it fill the
 * model and small tables by hand, build the screen with Make, call its handlers directly and feed
 * server answers through Answer. LiveMonster and LiveBook run the game against an in-process
 * server and compare the model with the server's state. Both sides find a monster by searching the
 * box's rows for its id, because the rows show other entries as the list scrolls. The model lives
 * in global singletons, so a test prepares it before the step that reads it.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../net/AnswerTestBase.h"
#include "app/bridge/NIndicator.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/Finger.h"
#include "support/LiveGame.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

// The monster screen built from the sample layout, with a small species table and the requests recorded.
class MonsterScreen : public AnswerTest {
protected:
    // The base set-up comes first, then the search paths, the tables and the account values, and
    // the running scene last. Make needs that scene to hang the screen on, and the screen's texts
    // and limits come from the tables loaded here.
    void SetUp() override {
        AnswerTest::SetUp();
        auto& files = engine::FileUtils::getInstance();
        // FileUtils is one shared instance, so the paths are kept here and put back in TearDown;
        // otherwise later tests in the same process would inherit this fixture's resource folder.
        m_SavedPaths = files.getSearchPaths();
        const char* bin = std::getenv("QB_BINARY_DIR");
        files.setSearchPaths({std::string(bin ? bin : ".") + "/Res/"});
        // Five species with grades 1, 2, 1, 6 and 1, so that tests can pick material of equal or
        // higher grade. Species 1 alone has an enhancement price: 100 at level 0 and 110 at level
        // 1, as the enhancement tests read it under tag 146.
        ASSERT_TRUE(testsupport::LoadCharTable({{.id = 1, .grade = 1, .enhPrice = 100, .enhPricePer = 10},
                                                {.id = 2, .grade = 2},
                                                {.id = 3, .grade = 1},
                                                {.id = 4, .grade = 6},
                                                {.id = 5, .grade = 1}}));
        ASSERT_TRUE(testsupport::LoadStringTable({{48, "Party"}, {1705, "%d selected"}, {1100, "P"}}));
        // A monster at enhancement 3 is therefore at its limit, which the tests use both to be
        // refused another enhancement and to be let through to evolution.
        for (int id = 1; id <= 5; ++id) g_pNTblChar->GetRecord(id)->nMaxEnhance = 3;
        // The right half of the box counter: with 56 monsters owned it reads "56/60".
        g_pNMyInfo->m_MaxCharSlot = 60;
        // Party 0 is selected from the start, so settling the party view on its first page is no
        // change and sends no request.
        g_pNMyInfo->SetSelectPartyIdx(0);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The fixture's own reference to the screen is dropped before the base class tears down
        // the state the screen works on.
        screen = nullptr;
        engine::FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        AnswerTest::TearDown();
        // Emptied last, so that objects autoreleased during the base tear-down do not live on into
        // the next test.
        engine::AutoreleasePool::getInstance().clear();
    }

    // Runs the main loop with a fixed step of a sixtieth of a second, so 120 frames are two
    // seconds of game time whatever the real speed.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Builds and shows the screen on the fixture's scene and registers it with Screens(). The
    // tests of MonsterScreen itself fill the model before this call; MonsterCard calls it in its
    // set-up and adds its monsters later. The RefPtr member keeps the screen alive for the test's
    // later steps.
    NUiGameMonster* Make() {
        screen = new NUiGameMonster();
        EXPECT_TRUE(screen->Init());
        scene->addChild(screen.get());
        Screens()->setUiGameMonster(screen.get());
        screen->SetUiVisible(true);
        return screen.get();
    }
    // Every monster shown in the box, in list order, with the slots read row by row from the top.
    std::vector<int> Shown() const {
        // The sort key is the row's negated height times ten, plus the column. The higher row has
        // the smaller key, and the factor keeps columns 0 to 4 from reaching into the next row: a
        // row at y 300 gives -3000 to -2996, one at y 200 gives -2000 to -1996.
        std::vector<std::pair<float, int>> at;
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r) {
            stBoxItem* row = screen->GetBoxItem(r);
            // A hidden row may still carry indices, so visibility is tested before its slots are
            // read.
            if (!row->getUiPane()->isVisible()) continue;
            for (int c = 0; c < stBoxItem::kSlotCount; ++c) {
                int idx = screen->GetBoxSlotIdx(r, c);
                // A negative index marks a slot with nothing in it, as in the last row of a list
                // that does not fill it.
                if (idx >= 0) at.push_back({-row->getUiPane()->getPositionY() * 10 + c, idx});
            }
        }
        std::sort(at.begin(), at.end());
        std::vector<int> out;
        for (auto& [_, idx] : at) out.push_back(idx);
        return out;
    }
    // Looks the id up in the rows as they stand now and gives null when no row holds it, so a
    // monster scrolled far away is not found. On the book page the slots hold species ids, and the
    // argument is then a species.
    NUiButton* BoxButton(int sid) const {
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r)
            for (int c = 0; c < stBoxItem::kSlotCount; ++c)
                if (screen->GetBoxSlotIdx(r, c) == sid)
                    return screen->GetBoxItem(r)->m_Slot[c].m_CharSlotUi.getUiBtn();
        return nullptr;
    }
    // The same lookup as BoxButton, but it returns the whole slot, for the marks drawn around the
    // portrait. The pointer stays with the slot, not the monster: after a scroll it may show
    // another one, so the tests look it up afresh.
    stBoxItemSlot* BoxSlot(int sid) const {
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r)
            for (int c = 0; c < stBoxItem::kSlotCount; ++c)
                if (screen->GetBoxSlotIdx(r, c) == sid) return &screen->GetBoxItem(r)->m_Slot[c];
        return nullptr;
    }
    // Calls the screen's handler directly instead of sending a touch, so neither the touch
    // dispatch nor the scroll view has a say. An id that no row holds fails the test with that id
    // in the message.
    void TapBox(int sid) {
        NUiButton* b = BoxButton(sid);
        ASSERT_NE(b, nullptr) << sid;
        screen->OnBoxCharSlotUp(b, eUI_EVENT_TOUCH_UP_INSIDE);
    }
    void TapParty(int slot) { screen->OnPartyCharSlotUp(screen->GetSelectPartyCharBtn(slot), 0); }
    std::string Text(int tag) const {
        auto* t = dynamic_cast<NUiText*>(screen->GetFindTagUi(tag));
        return t ? t->GetText() : "<none>";
    }
    // The text ids of the popups asked for since the test began, oldest first. The list is not
    // cleared between steps, so back() is the latest one, and comparing the whole list also proves
    // that nothing else was asked.
    std::vector<int> Strings() const {
        std::vector<int> ids;
        for (const auto& a : popups.asked) ids.push_back(a.contentsId);
        return ids;
    }

    engine::Scene* scene = nullptr;
    engine::RefPtr<NUiGameMonster> screen;

private:
    std::vector<std::string> m_SavedPaths;
};

// Walks the sub-screens and compares the visibility of the seven layout groups with a table, then
// presses back. Sub-screens 3, 4, 6 and 8 return to 0, while 0 and 9 leave for the lobby.
TEST_F(MonsterScreen, SubScreensShowTheirGroupsAndBackGoesUpOneLevel) {
    Make();
    struct Case {
        int sub;
        std::vector<bool> groups;  // L0..L6
        int backTo;                // -1: the lobby
    } cases[] = {
        {0, {1, 1, 0, 1, 0, 0, 0}, -1}, {3, {1, 1, 0, 1, 0, 0, 0}, 0}, {4, {1, 0, 1, 1, 0, 0, 0}, 0},
        {6, {0, 0, 0, 0, 1, 1, 0}, 0},  {8, {0, 0, 0, 0, 1, 0, 1}, 0}, {9, {1, 0, 0, 1, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        // Each case starts from sub-screen 0, so what it shows cannot depend on the case before
        // it.
        screen->SetSubUiType(0);
        screen->SetSubUiType(static_cast<char>(c.sub));
        for (int g = 0; g < NUiGameMonster::kLayoutCount; ++g)
            EXPECT_EQ(screen->GetLayout(g)->isVisible(), c.groups[g]) << "L" << g;
        EXPECT_EQ(screen->GetFindTagUi(253)->isVisible(), c.sub != 9);
        // A value other than the expected 0 is planted first; without it the lobby check below
        // would pass even if OnBackUp did nothing.
        g_pNLobby->m_NextUiType = 2;
        screen->OnBackUp();
        if (c.backTo < 0)
            EXPECT_EQ(g_pNLobby->m_NextUiType, 0);
        else
            EXPECT_EQ(screen->m_SubUiType, c.backTo);
    }
}

// Each total stands under the label that names it: attack under 1073, HP under 1074.
TEST_F(MonsterScreen, PartyTotalsStandUnderTheirOwnLabels) {
    ASSERT_TRUE(testsupport::LoadStringTable({{1073, "Total attack"}, {1074, "Total HP"}}));
    // One species with different values for HP and attack, owned once and put in the party alone,
    // makes the totals 500 and 120. If the two were exchanged, both value checks would fail.
    ASSERT_TRUE(testsupport::LoadCharTable({{.id = 1, .hp = 500, .off = 120}}));
    Own({Mon(10, 1)});
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 10);
    Make();
    EXPECT_EQ(Text(74), "Total attack");
    EXPECT_EQ(Text(75), "120");
    EXPECT_EQ(Text(78), "Total HP");
    EXPECT_EQ(Text(79), "500");
}

// Sets the scroll offset by hand and reports the end of the scroll, which is where the screen
// works out the page. Resting on the page already selected must stay silent.
TEST_F(MonsterScreen, SwipingToAnotherPartySendsOneSelectAndTheArrowsFollowThePage) {
    Make();
    NUiScrollView* view = screen->getUiScrollParty();
    // Tag 16 gives the width of one page, the unit the offsets below are counted in.
    const float w = screen->GetFindTagUi(16)->getContentSize().width;
    view->setContentOffset(engine::Vec2(0, 0));
    screen->OnPartyScrollEnd(view, eUI_EVENT_SCROLL_END);
    EXPECT_TRUE(http.requests.empty());
    EXPECT_FALSE(screen->getUiPanePartyArrowLeft()->isVisible());
    EXPECT_TRUE(screen->getUiPanePartyArrowRight()->isVisible());

    // The content moves left as the pages advance, so four widths to the left is page 4 counted
    // from zero. The request and the model carry that 4, while the label counts from one and reads
    // "Party 5/5". It is the last page, so the right arrow goes.
    view->setContentOffset(engine::Vec2(-4 * w, 0));
    screen->OnPartyScrollEnd(view, eUI_EVENT_SCROLL_END);
    ASSERT_EQ(http.Count(17), 1);
    EXPECT_EQ(http.Of(17)[0].Int("Slot"), 4);
    EXPECT_EQ(g_pNMyInfo->GetSelectPartyIdx(), 4);
    EXPECT_TRUE(screen->getUiPanePartyArrowLeft()->isVisible());
    EXPECT_FALSE(screen->getUiPanePartyArrowRight()->isVisible());
    EXPECT_EQ(Text(99), "Party 5/5");
    screen->OnPartyScrollEnd(view, eUI_EVENT_SCROLL_END);  // the same page again
    EXPECT_EQ(http.Count(17), 1);
}

// Follows the two ways to change a party: two taps on party slots exchange their members, and a
// tap on a slot followed by one on a box monster puts that monster in. The count of request 15
// shows that each finished change sends one request.
TEST_F(MonsterScreen, PartySlotsSwapAndTheBoxFillsAChosenSlot) {
    Own({Mon(10, 1), Mon(11, 2), Mon(12, 3)});
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 10);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 1, 11);
    Make();

    TapParty(0);
    EXPECT_EQ(screen->m_SubUiType, 1);
    EXPECT_TRUE(screen->GetPartyItem(0)->m_UiSelect[0]->isVisible());
    TapParty(0);  // the chosen slot again: back without a request
    EXPECT_EQ(screen->m_SubUiType, 0);
    EXPECT_EQ(http.Count(15), 0);

    // Slot 0 is chosen and slot 1 completes the exchange, so the members 10, 11 become 11, 10 with
    // a single request for both slots.
    TapParty(0);
    TapParty(1);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 0), 11);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 1), 10);
    EXPECT_EQ(http.Count(15), 1);
    EXPECT_EQ(screen->m_SubUiType, 0);  // no move window here: the move ends at once

    // Slot 2 is empty, so this is a plain fill: monster 12 goes in and the request count rises
    // from 1 to 2.
    TapParty(2);
    TapBox(12);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 2), 12);
    EXPECT_EQ(http.Count(15), 2);
    // The box greys the current party's members while a slot is chosen and shows their team mark.
    TapParty(0);
    EXPECT_EQ(BoxSlot(12)->m_CharSlotUi.getUiPane()->getColor(), (engine::Color3B{122, 122, 122}));
    EXPECT_TRUE(BoxSlot(12)->getUiPaneTeam()->isVisible());
}

// The members no button reaches still do what they are for.
TEST_F(MonsterScreen, UnboundPartyMembersResetAPartyAndReturnToThePartyPage) {
    Own({Mon(10, 1), Mon(11, 2)});
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 10);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 1, 11);
    Make();
    // The handlers here work without a sender, so null is passed. Both members are cleared to 0,
    // the value of an empty slot, yet only one request goes out for the party.
    screen->OnPartySlotResetUp(nullptr, 0);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 0), 0);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 1), 0);
    EXPECT_EQ(http.Count(15), 1);

    // Sets by hand the state of a monster waiting for its slot, so that the reset to -1 and the
    // return to sub-screen 0 can be seen.
    screen->m_PartyJoinSID = 11;
    screen->SetSubUiType(2);
    screen->OnPartyChangeFromPopup();
    EXPECT_EQ(screen->m_PartyJoinSID, -1);
    EXPECT_EQ(screen->m_SubUiType, 0);
    screen->m_SelectPartySlot = 2;
    screen->OnPartySlotUp(nullptr, 0);
    EXPECT_EQ(screen->m_SelectPartySlot, -1);
}

// The screen changes the party at once and asks the server afterwards, so a refusal has to restore
// the old slot and also take the team mark off the box.
TEST_F(MonsterScreen, RefusedPartyChangeIsUndoneOnTheScreen) {
    Own({Mon(10, 1), Mon(11, 2)});
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 10);
    Make();
    TapParty(1);
    TapBox(11);
    // Proves that the change was already in the model before the answer; without this the 0
    // expected after the refusal could simply mean that nothing had ever been set.
    ASSERT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 1), 11);
    Answer(15, Result({"Result", "-1"}));
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 1), 0);
    EXPECT_FALSE(BoxSlot(11)->getUiPaneTeam()->isVisible());
}

// Scrolls a list longer than the rows on hand and checks that the rows are refilled with the right
// monsters in both directions.
TEST_F(MonsterScreen, ABoxOfFiftySixShowsEveryMonsterOnceWhileScrollingDownAndBack) {
    for (int sid = 1; sid <= 56; ++sid) {
        stPlayerInfo m = Mon(sid, 1 + sid % 5);
        g_pNMyInfo->AddPlayerInfo(m);
    }
    Make();
    EXPECT_EQ(Text(262), "56/60");
    NUiScrollView* view = screen->getUiScrollBox();
    const float rowH = screen->GetBoxItem(0)->getUiPane()->getContentSize().height;
    // Five slots to a row: 56 monsters need eleven full rows and one more for the last, hence
    // twelve row heights.
    EXPECT_EQ(view->getContainerSize().height, 12 * rowH);

    std::vector<int> seen;
    // Adds the ids not met before, in the order they come into view. Comparing the result with the
    // model's list at the end therefore checks both that none is missing and that the order is
    // right.
    auto take = [&] {
        for (int idx : Shown())
            if (std::find(seen.begin(), seen.end(), idx) == seen.end()) seen.push_back(idx);
    };
    take();
    // The offset is lowest at the top of the list and reaches 0 at its end, so the loop counts
    // upwards to scroll down. Half a row per step lets no row pass by unseen.
    const float top = view->getContentOffset().y;
    for (float y = top; y <= 0; y += rowH / 2) {
        view->setContentOffset(engine::Vec2(0, y));
        take();
    }
    // The half-row steps need not land exactly on 0, so the end of the list is set explicitly
    // before the last reading.
    view->setContentOffset(engine::Vec2(0, 0));
    take();
    std::vector<int> want;
    for (int i = 0; i < 56; ++i) want.push_back(g_pNMyInfo->GetPlayerInfoIdx(i)->nServerIdx);
    EXPECT_EQ(seen, want);
    // Twelve rows of five end at index 59, although the last monster has index 55.
    EXPECT_EQ(screen->GetBoxLastIdx(), 59);  // the last ring slot is beyond the list

    for (float y = 0; y >= top; y -= rowH / 2) view->setContentOffset(engine::Vec2(0, y));
    view->setContentOffset(engine::Vec2(0, top));
    EXPECT_EQ(screen->GetBoxFirstIdx(), 0);
    std::vector<int> head(want.begin(), want.begin() + 20);
    std::vector<int> shown = Shown();
    // Only the first four rows are compared, as how many further rows are visible depends on the
    // height of the window.
    shown.resize(20);
    EXPECT_EQ(shown, head);
}

// The gold is taken over from the answer, 50 becoming 70, and is not worked out from the picks.
// The list is refreshed without jumping back to its top.
TEST_F(MonsterScreen, ASaleKeepsTheScrollPositionAndTheGoldFromTheAnswer) {
    for (int sid = 1; sid <= 40; ++sid) {
        stPlayerInfo m = Mon(sid, 1);
        g_pNMyInfo->AddPlayerInfo(m);
    }
    g_pNMyInfo->m_Gold = 50;
    Make();
    screen->SetSubUiType(3);
    NUiScrollView* view = screen->getUiScrollBox();
    // Moves 300 down from the top, so that a refresh that reset the scroll would change the offset
    // compared at the end.
    view->setContentOffset(engine::Vec2(0, view->getContentOffset().y + 300));
    const float y = view->getContentOffset().y;
    const int first = Shown().front();
    ASSERT_TRUE(g_pNMyInfo->AddSellSID(first));
    Answer(213, Result({"Result", "1", "Gold", "70"}));  // no list: nothing sold
    EXPECT_EQ(g_pNMyInfo->m_Gold, 70);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, y);
}

// The picks go through the box taps. Monster 1 is in the party and 2 is locked, so neither is
// taken; 10 to 30 are twenty-one free monsters, of which the first twenty fit and 30 is left out.
TEST_F(MonsterScreen, SellPicksRefuseMembersLockedAndTheTwentyFirst) {
    Own({Mon(1, 1), Mon(2, 1, 1, 0, true)});
    for (int sid = 10; sid < 31; ++sid) {
        stPlayerInfo m = Mon(sid, 3);
        g_pNMyInfo->AddPlayerInfo(m);
    }
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 1);
    Make();
    screen->SetSubUiType(3);
    EXPECT_TRUE(screen->GetFindTagUi(269)->isVisible());
    TapBox(1);
    TapBox(2);
    EXPECT_TRUE(g_pNMyInfo->GetSellSIDList().empty());
    for (int sid = 10; sid < 31; ++sid) TapBox(sid);
    EXPECT_EQ(g_pNMyInfo->GetSellSIDList().size(), 20u);
    EXPECT_FALSE(g_pNMyInfo->IsSellSID(30));
    EXPECT_TRUE(BoxSlot(10)->getUiPaneSellSelect()->isVisible());
    EXPECT_EQ(Text(277), "20 selected");
    TapBox(10);  // a second tap takes it out
    EXPECT_FALSE(g_pNMyInfo->IsSellSID(10));
    // Selling with picks in hand first asks through popup 67; cancelling then empties the list and
    // hides the pane under tag 269.
    screen->OnPartySellModeSellUp(nullptr, 0);
    EXPECT_EQ(popups.Types().back(), 67);
    screen->OnPartySellModeCancel(nullptr, 0);
    EXPECT_TRUE(g_pNMyInfo->GetSellSIDList().empty());
    EXPECT_FALSE(screen->GetFindTagUi(269)->isVisible());
}

// Three states of a species are told apart: 1 is owned and drawn in full colour, 2 is only in the
// book list and is greyed, 3 is neither and has no portrait. The owned monster has server id 7, so
// the ids 1 to 5 found in the slots can only be species.
TEST_F(MonsterScreen, BookShowsOwnedSeenAndUnknownSpecies) {
    Own({Mon(7, 1)});
    g_pNMyInfo->AddBookId(2);
    Make();
    screen->SetSubUiType(9);
    ASSERT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(BoxSlot(1)->m_CharSlotUi.getUiPane()->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_TRUE(BoxSlot(1)->m_CharSlotUi.getUiPaneCharImg()->isVisible());
    EXPECT_EQ(BoxSlot(2)->m_CharSlotUi.getUiPane()->getColor(), (engine::Color3B{122, 122, 122}));
    EXPECT_FALSE(BoxSlot(3)->m_CharSlotUi.getUiPaneCharImg()->isVisible());

    TapBox(3);  // never met: no card
    EXPECT_EQ(popups.asked.size(), 0u);
    TapBox(2);
    auto* card = Popup<NUiGamePopUpInfo>(6);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetInfo().nTableID, 2);
    // A sort change on the book still lists species.
    g_pNMyInfo->SortPlayer(1);
    screen->UpdateSort();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Goes through the refusals in the order the screen tests them, then through the choice of
// material. Base and material are kept in g_pNLobby as server ids, with -1 for none.
TEST_F(MonsterScreen, EnhancementMaterialAndConfirmRules) {
    Own({Mon(1, 1), Mon(2, 2), Mon(3, 3), Mon(4, 4, 1, 0, true), Mon(5, 5)});
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 5);
    g_pNMyInfo->m_Gold = 50;
    Make();
    g_pNLobby->m_EnhanceBaseIdx = 1;
    screen->SetSubUiType(4);
    EXPECT_EQ(Text(146), "100");

    // Both reasons to refuse hold here, gold 50 against a price of 100 and no material. Text 162
    // alone shows that gold comes first; with 1000 gold the same press gives 194.
    screen->OnEnhanceDoneUp(nullptr, 0);  // gold is checked before the material
    EXPECT_EQ(Strings(), (std::vector<int>{162}));
    g_pNMyInfo->m_Gold = 1000;
    screen->OnEnhanceDoneUp(nullptr, 0);
    EXPECT_EQ(Strings().back(), 194);

    // These two taps are ignored and leave the material at -1. The locked monster 4 is ignored as
    // well, but says why with text 1269.
    TapBox(1);  // the base itself
    TapBox(5);  // a party member
    EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, -1);
    TapBox(4);
    EXPECT_EQ(Strings().back(), 1269);
    EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, -1);

    struct Case {
        int sid;
        const char* per;
    } cases[] = {{3, "100%"}, {2, "100%"}};  // equal grade; material above the base
    // The second pass taps 2 while 3 is still chosen, so it also shows that a new material
    // replaces the old one.
    for (const Case& c : cases) {
        TapBox(c.sid);
        EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, c.sid);
        EXPECT_EQ(Text(139), c.per);
        EXPECT_TRUE(BoxSlot(c.sid)->getUiPaneEnSelect()->isVisible());
    }
    screen->OnEnhanceDoneUp(nullptr, 0);
    EXPECT_EQ(popups.Types().back(), 28);
    // Raises the base to its limit of 3 behind the screen's back: the press reads the level anew
    // and refuses with 168, although a material is still chosen.
    g_pNMyInfo->GetPlayerInfoServerIdx(1)->nEnhanceLevel = 3;
    screen->OnEnhanceDoneUp(nullptr, 0);
    EXPECT_EQ(Strings().back(), 168);

    screen->OnEnhanceSrcSlotUp(nullptr, 0);
    EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, -1);
    EXPECT_EQ(Text(139), "0%");
    screen->SetSubUiType(0);  // leaving forgets the base
    EXPECT_EQ(g_pNLobby->m_EnhanceBaseIdx, -1);
}

// With or without its animation, the answer's outcome reaches the screen and the eaten material is dropped.
class MonsterEnhance : public MonsterScreen, public ::testing::WithParamInterface<bool> {};

// Runs once with the animation and once with it removed. In both the model changes as soon as the
// answer is in, and the screen must end in the same state: no material, the new bonus and price,
// and the result card open.
TEST_P(MonsterEnhance, AnswerEatsTheMaterialAndShowsTheNewBonus) {
    const bool withAnimation = GetParam();
    {
        Own({Mon(1, 1), Mon(2, 3)});
        g_pNMyInfo->m_Gold = 1000;
        Make();
        // Without the animation nothing would signal its end, so the result has to be shown
        // straight from the answer.
        if (!withAnimation) screen->setAniEnhance(nullptr);
        g_pNLobby->m_EnhanceBaseIdx = 1;
        screen->SetSubUiType(4);
        TapBox(2);
        Answer(33, Result({"Result", "1", "SID", "1", "DSID", "2", "Gold", "900", "EnLev", "1", "EnBonus",
                           "12"}));
        EXPECT_EQ(g_pNMyInfo->m_Gold, 900);
        EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(2), nullptr);
        if (withAnimation) {
            EXPECT_TRUE(screen->getUiPaneEnhanceAni()->isVisible());
            EXPECT_EQ(Popup<NUiGamePopUpInfo>(6), nullptr);  // the card waits for the animation's end
            // Either burst may be visible for just part of the animation, so each is noted frame
            // by frame. The loop stops when the pane hides and is capped at 120 frames, two
            // seconds, so an animation that never ends fails the test and does not hang it.
            bool srcBurst = false, baseBurst = false;
            for (int i = 0; i < 120 && screen->getUiPaneEnhanceAni()->isVisible(); ++i) {
                Frames(1);
                srcBurst |= screen->getUiPaneEnhanceSrcPar()->isVisible();
                baseBurst |= screen->getUiPaneEnhanceDestPar()->isVisible();
            }
            EXPECT_TRUE(srcBurst);
            EXPECT_TRUE(baseBurst);
            EXPECT_FALSE(screen->getUiPaneEnhanceAni()->isVisible());
            EXPECT_FALSE(screen->getUiPaneEnhanceSrcPar()->isVisible());
        }
        EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, -1);  // the eaten material is never offered again
        EXPECT_EQ(BoxSlot(2), nullptr);
        EXPECT_EQ(Text(141), "12%");
        EXPECT_EQ(Text(146), "110");  // the next level's price
        ASSERT_NE(Popup<NUiGamePopUpInfo>(6), nullptr);
        EXPECT_EQ(Popup<NUiGamePopUpInfo>(6)->GetInfo().nEnhanceBonus, 12);
    }
}

// Bool() supplies false and true, giving one run without the animation and one with it.
INSTANTIATE_TEST_SUITE_P(AnimationPlaysOrIsMissing, MonsterEnhance, ::testing::Bool());

// The monster starts at its level limit of 10 and at enhancement 3, but locked, so only the lock
// stands in the way and text 1270 comes. Unlocked at enhancement 2 it gets 166, and back at 3 the
// request goes out with no confirmation in between.
TEST_F(MonsterScreen, EvolutionRefusalsComeInOrderAndTheRequestGoesAtOnce) {
    Own({Mon(1, 1, 10, 3, true)});
    g_pNTblChar->GetRecord(1)->nMaxLevel = 10;
    g_pNTblChar->GetRecord(1)->nEvolutionID = 2;
    Make();
    g_pNLobby->m_EvolutionIdx = 1;
    screen->SetSubUiType(6);
    screen->OnEvolutionDoneUp(nullptr, 0);
    EXPECT_EQ(Strings().back(), 1270);
    stPlayerInfo* m = g_pNMyInfo->GetPlayerInfoServerIdx(1);
    m->bLock = false;
    m->nEnhanceLevel = 2;
    screen->OnEvolutionDoneUp(nullptr, 0);
    EXPECT_EQ(Strings().back(), 166);
    m->nEnhanceLevel = 3;
    screen->OnEvolutionDoneUp(nullptr, 0);
    EXPECT_EQ(http.Count(31), 1);
    // The selected tab always has black text.
    auto* left = dynamic_cast<NUiText*>(screen->GetFindTagUi(285));
    auto* right = dynamic_cast<NUiText*>(screen->GetFindTagUi(289));
    EXPECT_EQ(left->GetFontColor(), (engine::Color3B{0, 0, 0}));
    // Switching tabs has to recolour both labels: the right one turns black and the left one gives
    // the black up.
    screen->OnEvolutionMenuRightUp(nullptr, 0);
    EXPECT_EQ(right->GetFontColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(left->GetFontColor(), (engine::Color3B{163, 178, 33}));
}

// The card over the screen: its fields and the buttons that send the monster to a page.
class MonsterCard : public MonsterScreen {
protected:
    // Adds what the card needs beyond the screen itself: levels 1 to 10 at 200 experience each,
    // from which the card works out its percentage. The screen is already built here, since the
    // card's buttons act on it.
    void SetUp() override {
        MonsterScreen::SetUp();
        testsupport::TblFixture<TblLevel> levels(2);
        for (int lv = 1; lv <= 10; ++lv) {
            TblLevel& r = levels.Add();
            r.nLevel = static_cast<uint16_t>(lv);
            r.nExp = 200;
        }
        ASSERT_TRUE(levels.LoadInto(*g_pNTblLevel));
        Make();
    }
    // Opens the card through the popup manager as the game does, then fills it. Each call adds a
    // card, so the tests hide one with SetUiVisible(false) when it should not stay open under the
    // next.
    NUiGamePopUpInfo* Card(const stPlayerInfo& m, bool maxLevel = false, bool other = false,
                           bool ready = false) {
        auto* card =
            dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr));
        EXPECT_NE(card, nullptr);
        card->SetInfo(m, maxLevel, other, ready);
        return card;
    }
    // The stars are six panes with the consecutive tags 38 to 43; each visible one adds 1 to the
    // sum.
    static int VisibleStars(NUiGamePopUpInfo* card) {
        int n = 0;
        for (int tag = 38; tag <= 43; ++tag) n += card->GetFindTagUi(tag)->isVisible();
        return n;
    }
};

// Checks the drawing by grade first, then the texts, then the layout without buttons. The stars
// run one ahead of the grade at the low end, 2 for grade 1 and 3 for grade 2, while grade 6 shows
// 6 with another star frame.
TEST_F(MonsterCard, FieldsFollowTheMonsterAndTheViewOnlyLayoutHidesTheButtons) {
    Own({Mon(1, 1, 3)});
    g_pNMyInfo->GetPlayerInfoServerIdx(1)->nExp = 50;
    struct Case {
        int table, stars, frame;
        size_t back, front;  // grade particles behind and in front of the portrait
    } cases[] = {{5, 2, 66, 0, 0}, {2, 3, 66, 1, 0}, {4, 6, 24, 1, 1}};  // grades 1, 2, 6
    for (const Case& c : cases) {
        NUiGamePopUpInfo* card = Card(Mon(9, c.table));
        EXPECT_EQ(VisibleStars(card), c.stars) << c.table;
        EXPECT_EQ(card->GetFindTagUi(38)->GetSprIdx(), c.frame);
        EXPECT_EQ(card->getUiPaneParBack()->getChildrenCount(), c.back) << c.table;
        EXPECT_EQ(card->getUiPaneParFront()->getChildrenCount(), c.front) << c.table;
        // Filling the same card twice must replace the grade particles; if they were added again
        // the count behind the portrait would double.
        card->SetInfo(Mon(9, c.table), false, false, false);  // filled again, as after an enhancement
        EXPECT_EQ(card->getUiPaneParBack()->getChildrenCount(), c.back) << c.table;
        card->SetUiVisible(false);
    }
    NUiGamePopUpInfo* card = Card(*g_pNMyInfo->GetPlayerInfoServerIdx(1));
    auto text = [card](int tag) {
        return std::string(dynamic_cast<NUiText*>(card->GetFindTagUi(tag))->GetText());
    };
    // The monster has 50 experience and its level needs 200, which gives 25%.
    EXPECT_EQ(text(15), "25%");
    EXPECT_EQ(text(60), "+0");
    EXPECT_TRUE(card->getUiPaneBtns()->isVisible());
    card->SetUiVisible(false);
    NUiGamePopUpInfo* ready = Card(*g_pNMyInfo->GetPlayerInfoServerIdx(1), false, false, true);
    EXPECT_FALSE(ready->getUiPaneBtns()->isVisible());
    EXPECT_FALSE(ready->getUiBtnSell()->isVisible());
    EXPECT_TRUE(ready->getUiPaneExp()->isVisible());
}

// First the presses that are refused and leave the card open, then those that hand the monster to
// a page of the screen, and last a card whose monster is gone.
TEST_F(MonsterCard, ButtonsRefuseWithTheirTextsOrSendTheMonsterToItsPage) {
    Own({Mon(1, 1, 3, 3), Mon(2, 2, 1, 0, true), Mon(3, 3)});
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 2);
    // Gives species 3 a next form, so that its evolution button later leads to sub-screen 6.
    g_pNTblChar->GetRecord(3)->nEvolutionID = 1;
    struct Case {
        int sid;
        // A pointer to the button's handler lets one loop press a different button in each case.
        void (NUiGamePopUpInfo::*button)(engine::Ref*, unsigned);
        int text;  // the refusal, -1 none
    } refusals[] = {
        {1, &NUiGamePopUpInfo::OnEnhanceUp, 168},
        {1, &NUiGamePopUpInfo::OnEvolutionUp, 170},
        {2, &NUiGamePopUpInfo::OnSellUp, 1146},  // in a party and locked: the party comes first
    };
    for (const Case& c : refusals) {
        NUiGamePopUpInfo* card = Card(*g_pNMyInfo->GetPlayerInfoServerIdx(c.sid));
        (card->*c.button)(nullptr, 0);
        EXPECT_EQ(Strings().back(), c.text);
        EXPECT_TRUE(card->IsShow() && !card->IsClosing());
        card->SetUiVisible(false);
    }
    // With the party emptied, the lock is the one obstacle left for monster 2, so the same button
    // now answers 1147 where it answered 1146.
    g_pNMyInfo->ClearParty(0);
    Card(*g_pNMyInfo->GetPlayerInfoServerIdx(2))->OnSellUp(nullptr, 0);
    EXPECT_EQ(Strings().back(), 1147);

    Card(*g_pNMyInfo->GetPlayerInfoServerIdx(3))->OnSellUp(nullptr, 0);
    EXPECT_EQ(popups.Types().back(), 29);
    EXPECT_EQ(g_pNLobby->m_SellIdx, 3);

    Card(*g_pNMyInfo->GetPlayerInfoServerIdx(3))->OnEvolutionUp(nullptr, 0);
    EXPECT_EQ(screen->m_SubUiType, 6);
    EXPECT_EQ(g_pNLobby->m_EvolutionIdx, 3);
    Card(*g_pNMyInfo->GetPlayerInfoServerIdx(3))->OnEnhanceUp(nullptr, 0);
    EXPECT_EQ(screen->m_SubUiType, 4);
    EXPECT_EQ(g_pNLobby->m_EnhanceBaseIdx, 3);

    // Party: the card sends the monster to the slot chosen next, and out again.
    Card(*g_pNMyInfo->GetPlayerInfoServerIdx(3))->OnPartyChangeUp(nullptr, 0);
    EXPECT_EQ(screen->m_SubUiType, 2);
    // Sub-screen 2 waits for a slot: the tap puts monster 3 into slot 1 and returns to 0. Pressing
    // the same card button for a monster already in the party takes it out instead, with no slot
    // to choose.
    TapParty(1);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 1), 3);
    EXPECT_EQ(screen->m_SubUiType, 0);
    Card(*g_pNMyInfo->GetPlayerInfoServerIdx(3))->OnPartyChangeUp(nullptr, 0);
    EXPECT_FALSE(g_pNMyInfo->IsPartyPlayerByServerIdx(3));

    // A monster sold since the card opened is left alone.
    NUiGamePopUpInfo* stale = Card(*g_pNMyInfo->GetPlayerInfoServerIdx(1));
    g_pNMyInfo->DeletePlayerServerIdx(1);
    const size_t asked = popups.asked.size();
    stale->OnSellUp(nullptr, 0);
    stale->OnLockUp(nullptr, 0);
    EXPECT_EQ(popups.asked.size(), asked);
    EXPECT_EQ(http.Count(103), 0);
}

}  // namespace

namespace {

// The monster screen against the in-process stand-in: each answer leaves the account model as the
// server's state says. The server's account gets four box monsters before the log-in.
class LiveMonster : public testsupport::LiveGame {
protected:
    // The server ids of the four prepared monsters, each named for the part it plays in the tests.
    struct Sids {
        int member = 0, material = 0, evolving = 0, sold = 0;
    };
    // Must run before the log-in, since the client takes its monsters, items and gold from the
    // account as it stands then. The world is changed inside withWorld, and the ids it hands out
    // are returned for the tests to find the monsters by.
    Sids Prepare() {
        // As the application's start does; the timed input blocks of the result displays need it running.
        g_pNIndicator->Init();
        Sids s;
        server->withWorld([&](testsupport::StandInWorld& w) {
            s.member = w.AddMonster(4, 1)["SID"].asInt();
            s.material = w.AddMonster(7, 1)["SID"].asInt();
            NJson::Value& grown = w.AddMonster(1, 20);  // at its maximum level and enhancement
            grown["EnLev"] = 5;
            s.evolving = grown["SID"].asInt();
            s.sold = w.AddMonster(10, 1)["SID"].asInt();
            w.AddItem(1, 2);
            w.AddItem(6, 1);
            w.state()["gold"] = 20000;  // an evolution costs more than a new account has
        });
        return s;
    }
    static NUiGameMonster* Screen() { return g_pNLobby->GetUiGameLobbyMgr()->getUiGameMonster(); }
    // Searches the rows as they are now, so a monster beyond them gives null. The tests fetch the
    // button anew for each tap, as a change to the box may move the monster to another slot.
    static NUiButton* BoxButton(int sid) {
        NUiGameMonster* screen = Screen();
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r)
            for (int c = 0; c < stBoxItem::kSlotCount; ++c)
                if (screen->GetBoxSlotIdx(r, c) == sid)
                    return screen->GetBoxItem(r)->m_Slot[c].m_CharSlotUi.getUiBtn();
        return nullptr;
    }
    static NUiGamePopUpInfo* Card() {
        return dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(6)));
    }
    // Taps a box monster on the first page and presses a button of its card.
    void CardButton(int sid, int tag) {
        ASSERT_TRUE(Step(2, [] { return Screen()->m_SubUiType == 0; }));
        NUiButton* slot = BoxButton(sid);
        ASSERT_NE(slot, nullptr) << sid;
        Tap(slot);
        ASSERT_NE(Card(), nullptr) << LastWords();
        Tap(Card()->GetFindTagUi(tag));
    }
    // Presses the button with tag 6 in an open popup of the given type; a popup that did not open
    // fails with the last words of the game as the reason.
    void Confirm(int type) {
        NUiGamePopUpBase* popup = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(type));
        ASSERT_NE(popup, nullptr) << LastWords();
        Tap(popup->GetFindTagUi(6));
    }
    // Reads a fresh copy of the server's state on each call. A monster the server no longer has
    // comes back as a null value, which the tests use to prove it was eaten or sold.
    NJson::Value ServerMonster(int sid) {
        const NJson::Value state = ServerState();
        for (const NJson::Value& m : state["monsters"])
            if (m["SID"].asInt() == sid) return m;
        return NJson::Value();
    }
    // An item missing from the server's list counts as 0, the same as one that was used up.
    int ServerItem(int id) {
        const NJson::Value state = ServerState();
        for (const NJson::Value& i : state["items"])
            if (i["nID"].asInt() == id) return i["nCount"].asInt();
        return 0;
    }
};

// Four actions in a row on one account, each building on the last: the monster put in the party is
// the one enhanced next. After each, the client's model is compared with the server's state, so a
// change made on one side alone is caught.
TEST_F(LiveMonster, PartyEnhanceEvolveAndSellAgreeWithTheServer) {
    const Sids sid = Prepare();
    ASSERT_TRUE(EnterLobby());
    g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_MONSTER, false);
    ASSERT_TRUE(Step(3, [] { return Screen() && Screen()->isVisible(); })) << LastWords();
    ASSERT_TRUE(Settle());

    {
        SCOPED_TRACE("a box monster takes the party's third slot");
        // Makes sure the slot does not hold this monster beforehand, or the later check would
        // prove nothing.
        ASSERT_NE(g_pNMyInfo->GetPartyServerIdx(0, 2), sid.member);
        CardButton(sid.member, 67);
        ASSERT_EQ(Screen()->m_SubUiType, 2);
        Tap(Screen()->GetSelectPartyCharBtn(2));
        ASSERT_TRUE(Settle()) << LastWords();
        EXPECT_EQ(Screen()->m_SubUiType, 0);
        EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 2), sid.member);
        EXPECT_EQ(ServerState()["parties"][0][2].asInt(), sid.member);
    }
    {
        SCOPED_TRACE("the new member is enhanced with another box monster");
        CardButton(sid.member, 70);
        ASSERT_EQ(Screen()->m_SubUiType, 4);
        Tap(BoxButton(sid.material));
        EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, sid.material);
        // Waits until popup 44 is gone before the button under tag 143 is pressed.
        ASSERT_TRUE(Step(2, [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(44)) == nullptr; }));
        Tap(Screen()->GetFindTagUi(143));
        Confirm(28);
        // The answer plays the animation; its end opens the card on a success.
        ASSERT_TRUE(Step(10, [] {
            return !Screen()->getUiPaneEnhanceAni()->isVisible() && g_pNLobby->m_EnhanceSrcIdx < 0;
        })) << LastWords();
        ASSERT_TRUE(Settle()) << LastWords();
        EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(sid.material), nullptr);
        EXPECT_TRUE(ServerMonster(sid.material).isNull());
        const stPlayerInfo* base = g_pNMyInfo->GetPlayerInfoServerIdx(sid.member);
        ASSERT_NE(base, nullptr);
        const NJson::Value onServer = ServerMonster(sid.member);
        // The test does not assume that the enhancement succeeds: it compares level and bonus with
        // what the server decided, and expects the result card just when the level has become 1.
        EXPECT_EQ(base->nEnhanceLevel, onServer["EnLev"].asInt());
        EXPECT_EQ(base->nEnhanceBonus, onServer["EnBonus"].asInt());
        EXPECT_EQ(g_pNMyInfo->m_Gold, ServerState()["gold"].asInt());
        EXPECT_EQ(Card() != nullptr, base->nEnhanceLevel == 1);  // the result card after a success only
        if (NUiGamePopUpInfo* card = Card()) card->SetUiVisible(false);
        Tap(Screen()->GetFindTagUi(104));  // back to the parties
    }
    {
        SCOPED_TRACE("a grown monster evolves and its new card opens");
        CardButton(sid.evolving, 73);
        ASSERT_EQ(Screen()->m_SubUiType, 6);
        Tap(Screen()->GetFindTagUi(367));
        auto scene = [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(11)); };
        // Popup 11 has to be seen opening before its end is awaited; waiting only for it to be
        // absent would succeed before it had appeared.
        ASSERT_TRUE(Step(2, [&] { return scene() != nullptr; })) << LastWords();
        ASSERT_TRUE(Step(10, [&] { return scene() == nullptr; })) << LastWords();
        ASSERT_NE(Card(), nullptr) << LastWords();
        EXPECT_EQ(Card()->GetInfo().nServerIdx, sid.evolving);
        EXPECT_EQ(Screen()->m_SubUiType, 0);
        const stPlayerInfo* evolved = g_pNMyInfo->GetPlayerInfoServerIdx(sid.evolving);
        ASSERT_NE(evolved, nullptr);
        // Species 1 has become species 2 under the same server id, so the monster is changed in
        // place and not replaced by a new one.
        EXPECT_EQ(evolved->nTableID, 2);
        EXPECT_EQ(ServerMonster(sid.evolving)["nID"].asInt(), 2);
        // Two of item 1 and one of item 6 were prepared. Item 6 must be used up, and what remains
        // of item 1 is read from the server.
        EXPECT_EQ(g_pNMyInfo->GetEvItemCountID(1), ServerItem(1));
        EXPECT_EQ(g_pNMyInfo->GetEvItemCountID(6), 0);
        EXPECT_EQ(g_pNMyInfo->m_Gold, ServerState()["gold"].asInt());
        Card()->SetUiVisible(false);
        ASSERT_TRUE(Settle());
    }
    {
        SCOPED_TRACE("a third monster is sold from its card");
        // Taken just before the sale, as the enhancement and the evolution have already changed
        // the gold.
        const int before = g_pNMyInfo->m_Gold;
        CardButton(sid.sold, 61);
        Confirm(29);
        ASSERT_TRUE(Settle()) << LastWords();
        EXPECT_EQ(Card(), nullptr);
        EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(sid.sold), nullptr);
        EXPECT_TRUE(ServerMonster(sid.sold).isNull());
        EXPECT_GT(g_pNMyInfo->m_Gold, before);
        EXPECT_EQ(g_pNMyInfo->m_Gold, ServerState()["gold"].asInt());
        EXPECT_EQ(BoxButton(sid.sold), nullptr);
    }
}

// The party slots and pages as a finger meets them: after a slot is changed from the box the slots still
// answer taps and long presses (the pages' view, switched off while a slot is chosen, must not come back
// in front of them), the leader step that follows is passed by its long press, and a drag turns the pages.
TEST_F(LiveMonster, AFingerChangesASlotPassesTheLeaderStepAndTurnsThePages) {
    const Sids sid = Prepare();
    // Marks the tutorials as seen and then rebuilds the list without step 22, leaving that one to
    // appear. Any other pending step would open over the screen and take the touches.
    server->withWorld([](testsupport::StandInWorld& w) {
        SeeEveryTutorial(w);
        NJson::Value seen(NJson::arrayValue);
        for (const NJson::Value& step : w.state()["tutorials"])
            if (step.asInt() != 22) seen.append(step);
        w.state()["tutorials"] = seen;
    });
    ASSERT_TRUE(EnterLobby());
    g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_MONSTER, false);
    ASSERT_TRUE(Step(3, [] { return Screen() && Screen()->isVisible(); })) << LastWords();
    ASSERT_TRUE(Settle());
    // The finger calls back after its moves to let one frame of the game pass, so the touch
    // handling sees time go by as in play.
    testsupport::Finger finger([this] { Step(1.0f / 60); });
    auto slot = [](int s) { return testsupport::Finger::Centre(Screen()->GetSelectPartyCharBtn(s)); };
    // A tutorial that is closing counts as gone, so waiting for null ends when it starts to close.
    auto tutorial = [] {
        auto* t = dynamic_cast<NUiGamePopUpTutorial*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(43)));
        return t && t->IsShow() && !t->IsClosing() ? t : nullptr;
    };

    finger.Tap(slot(0));
    ASSERT_EQ(Screen()->m_SubUiType, 1) << "the first slot did not take the tap";
    NUiButton* member = BoxButton(sid.member);
    ASSERT_NE(member, nullptr);
    finger.Tap(member);
    ASSERT_TRUE(Step(3, [&] { return tutorial() != nullptr; })) << "no leader step" << LastWords();
    EXPECT_EQ(Screen()->m_SubUiType, 0);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 0), sid.member);
    ASSERT_EQ(int(tutorial()->GetTutorialType()), 22);

    // The step waits for the leader's long press through its hole; nothing else closes it.
    const engine::Rect hole = tutorial()->GetHole();
    const engine::Vec2 inHole = tutorial()->convertToWorldSpace(
        hole.origin + engine::Vec2(hole.size.width / 2, hole.size.height / 2));
    finger.Tap(inHole);
    EXPECT_NE(tutorial(), nullptr) << "a tap closed the long-press step";
    // Sixty frames at a sixtieth of a second hold the finger down for one second, against the
    // short tap just before that must leave the step open.
    finger.Hold(inHole, 60);
    ASSERT_TRUE(Step(2, [&] { return tutorial() == nullptr; }))
        << "the long press did not pass" << LastWords();
    ASSERT_NE(Card(), nullptr) << "the long press opened no card";
    EXPECT_EQ(Card()->GetInfo().nServerIdx, sid.member);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(22));
    EXPECT_EQ(RequestCount(eHttp_AlreadyTutorial), 1u) << "the step was not reported done";
    finger.Tap(Card()->GetFindTagUi(12));
    // Until its close has played, the card takes every touch.
    auto cardGone = [] {
        for (engine::Node* child : g_pNPopUpMgr->getChildren())
            if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child); p && int(p->GetPopUpType()) == 6)
                return false;
        return true;
    };
    ASSERT_TRUE(Step(2, cardGone)) << "the card did not close" << LastWords();

    // The slots keep answering after the change.
    finger.Tap(slot(1));
    EXPECT_EQ(Screen()->m_SubUiType, 1) << "the slots went dead after the change";
    // The second tap lets the slot go again. The pages' view is off while a slot is chosen, so the
    // drags below would not reach it otherwise.
    finger.Tap(slot(1));
    EXPECT_EQ(Screen()->m_SubUiType, 0);

    // A drag to the left turns to the second party, one to the right back to the first.
    NUiScrollView* pages = Screen()->getUiScrollParty();
    const engine::Vec2 middle = testsupport::Finger::Centre(pages);
    // Counted before the drag, because the check is that this one turn adds exactly one request,
    // whatever was sent earlier.
    const size_t selects = RequestCount(eHttp_SelectParty);
    finger.Slide(middle, middle - engine::Vec2(270, 0), 10);
    ASSERT_TRUE(Step(2, [] { return g_pNMyInfo->GetSelectPartyIdx() == 1; }))
        << "the drag did not turn the page";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(RequestCount(eHttp_SelectParty), selects + 1);
    EXPECT_EQ(ServerState()["party"].asInt(), 1);
    finger.Slide(middle, middle + engine::Vec2(270, 0), 10);
    EXPECT_TRUE(Step(2, [] { return g_pNMyInfo->GetSelectPartyIdx() == 0; })) << "the page did not turn back";
}

}  // namespace

namespace {

// The book of every species, opened from the lobby's book button as a finger does.
class LiveBook : public LiveMonster {
protected:
    // Logs in, opens the book and notes its scroll view and its window in world coordinates.
    // Shown, OutOfOrder and DragToTheEnd all work from these two, so Open has to come before them.
    void Open() {
        ASSERT_TRUE(EnterLobbyAsReturningPlayer(finger));
        finger.Tap(g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby()->GetFindTagUi(5));
        ASSERT_TRUE(Step(3, [] { return Screen() && Screen()->isVisible() && Screen()->m_SubUiType == 9; }))
            << LastWords();
        ASSERT_TRUE(Settle());
        view = Screen()->getUiScrollBox();
        window = view->worldBoundingBox();
    }
    // The book slot of a species whose middle lies in the list's window, or null.
    NUiPane* Shown(int species) const {
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r)
            for (int c = 0; c < stBoxItem::kSlotCount; ++c)
                if (Screen()->GetBoxSlotIdx(r, c) == species) {
                    NUiPane* slot = Screen()->GetBoxItem(r)->m_Slot[c].m_CharSlotUi.getUiPane();
                    const engine::Rect box = slot->worldBoundingBox();
                    if (window.containsPoint(engine::Vec2(box.getMidX(), box.getMidY()))) return slot;
                }
        return nullptr;
    }
    // The last by the table's display order, which need not be the highest id.
    static int LastSpecies() { return g_pNTblChar->GetRecordOrder(g_pNTblChar->GetCount() - 1)->nID; }
    // The species shown in the window, by place: each row of slots, from the top, holds the next five of
    // the book's order. Empty when they are; else the first slot out of place.
    std::string OutOfOrder() const {
        std::map<int, int> order;
        for (int i = 0; i < g_pNTblChar->GetCount(); ++i) {
            const int species = g_pNTblChar->GetRecordOrder(i)->nID;  // a copy: the record is packed
            order[species] = i;
        }
        // The top edge is negated so that the ordinary ascending sort puts the highest row first.
        std::vector<std::pair<float, int>> rows;  // top edge, row
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r) {
            NUiPane* row = Screen()->GetBoxItem(r)->getUiPane();
            if (row->isVisible() && row->worldBoundingBox().intersectsRect(window))
                rows.emplace_back(-row->worldBoundingBox().getMaxY(), r);
        }
        std::sort(rows.begin(), rows.end());
        int first = -1;
        for (size_t k = 0; k < rows.size(); ++k)
            for (int c = 0; c < stBoxItem::kSlotCount; ++c) {
                const int species = Screen()->GetBoxSlotIdx(rows[k].second, c);
                // Empty slots, as after the last species, have no place to compare.
                if (species < 0) continue;
                const int at = order.count(species) ? order[species] : -1;
                if (first < 0) first = at - int(k) * stBoxItem::kSlotCount - c;
                if (at != first + int(k) * stBoxItem::kSlotCount + c)
                    return "species " + std::to_string(species) + " (place " + std::to_string(at) +
                           ") in row " + std::to_string(k) + ", slot " + std::to_string(c);
            }
        return "";
    }
    // Drags the book up a view at a time until its last species shows; whether it did.
    bool DragToTheEnd() {
        const engine::Vec2 from(window.getMidX(), window.getMinY() + 40);
        for (int k = 0; k < 6 && !Shown(LastSpecies()); ++k) {
            finger.Slide(from, from + engine::Vec2(0, 400), 10);
            Step(2);
        }
        return Shown(LastSpecies()) != nullptr;
    }

    testsupport::Finger finger{[this] { Step(1.0f / 60); }};
    NUiScrollView* view = nullptr;
    engine::Rect window;
};

// Dragged by a finger to its end: the last species comes into the list's window, and every row drawn lies
// on the list's background.
TEST_F(LiveBook, AFingerDragsTheBookToItsLastSpeciesOverItsBackground) {
    // An ASSERT inside Open only returns from Open. The macro ends the test as well, which matters
    // because view would still be null.
    ASSERT_NO_FATAL_FAILURE(Open());
    const engine::Rect ground = Screen()->getUiResizeBoxBg()->worldBoundingBox();
    // The last species must be out of sight at first, or reaching it would not show that the drag
    // works.
    ASSERT_FALSE(Shown(LastSpecies()));
    EXPECT_TRUE(DragToTheEnd()) << "the book did not move to its last species";
    for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r) {
        NUiPane* row = Screen()->GetBoxItem(r)->getUiPane();
        const engine::Rect box = row->worldBoundingBox();
        if (!row->isVisible() || !box.intersectsRect(window)) continue;
        // What a row has above the window does not count, so the lower of the two top edges is
        // compared: for a row reaching 20 above the window, the window's own edge is used.
        const float top = std::min(box.getMaxY(), window.getMaxY());
        EXPECT_LE(top, ground.getMaxY()) << "row " << r << " is drawn above the list's background";
    }
}

// A flick pulls the book past its top and a finger lands on a species while it still coasts there: the
// species' tap lets go of the list's touches, and the book must not stay past its top, where a further pull
// cannot move it. Once the card is closed it rests inside its range and still reaches its last species.
TEST_F(LiveBook, ASpeciesTappedWhileTheBookCoastsPastItsTopLeavesTheBookInItsRange) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Starts 150 below the window's upper edge and pulls down 120 in six moves. The book already
    // rests at its top, so this takes it beyond.
    const engine::Vec2 from(window.getMidX(), window.getMaxY() - 150);
    finger.Slide(from, from - engine::Vec2(0, 120), 6);
    NUiPane* first = Shown(g_pNTblChar->GetRecordOrder(0)->nID);
    ASSERT_NE(first, nullptr);
    // The state the test is about: the offset lies below its minimum, beyond the top. Were the
    // list back in range already, the tap that follows would prove nothing.
    ASSERT_LT(view->getContentOffset().y, view->minContainerOffset().y) << "the flick left the book in range";
    // No frames are run between the flick and this tap, so that the list is still on its way back
    // when the finger lands.
    finger.Tap(first);
    ASSERT_TRUE(Settle());
    // Whether a card opens depends on the account having met that species, so closing it is
    // conditional.
    if (NUiGamePopUpInfo* card = Card()) {
        finger.Tap(card->GetFindTagUi(12));
        ASSERT_TRUE(Step(2,
                         [] {
                             for (engine::Node* child : g_pNPopUpMgr->getChildren())
                                 if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child);
                                     p && int(p->GetPopUpType()) == 6)
                                     return false;
                             return true;
                         }))
            << "the card did not close" << LastWords();
    }
    ASSERT_TRUE(Settle());
    const engine::Vec2 at = view->getContentOffset();
    // Clamping leaves an offset inside the range as it is, so equality means the book rests within
    // its limits.
    EXPECT_EQ(view->clampedOffset(at), at) << "the book rests at " << at.y << " past its top";
    EXPECT_EQ(OutOfOrder(), "");
    EXPECT_TRUE(DragToTheEnd()) << "the book did not move to its last species";
    // Checked again at the end of the list, since the rows have been refilled on the way down.
    EXPECT_EQ(OutOfOrder(), "");
}

}  // namespace
