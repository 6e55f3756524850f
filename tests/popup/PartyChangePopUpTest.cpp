/*
 * Tests the party-change popup on its own: how it lists the player's monsters in recycled rows,
 * and what a pick does to the party, the server request and the ready screen. A test fills the
 * global player model, opens the popup for one ready slot, and calls its handlers or presses its
 * buttons. A pick changes the model at once and sends the party, and the tests that need a server
 * reply pass it to the connector themselves. The player model has to be filled before the popup
 * opens.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "PopUpTestUtil.h"
#include "engine/base/FileUtils.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "popup/NUiGamePopUpSort.h"
#include "support/RecordingScreens.h"
#include "tools/lib/AnswerWriter.h"
#include "ui/NUiButton.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

using Change = NUiGamePopUpPartyChange;

// The party-change popup over its sample layout, a small box and a recording ready screen (which offers no
// slot buttons, so a pick lands at once instead of flying).
class PartyChangeTest : public popuptest::PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        // Starts from a new connector, and TearDown resets it again, so no request state passes
        // between tests.
        CSingleton<NHttpConnector>::ResetInstance();
        const char* bin = std::getenv("QB_BINARY_DIR");
        // Resources are looked for under the directory named in the environment, or under the
        // current one when the variable isn't set.
        engine::FileUtils::getInstance().addSearchPath(std::string(bin ? bin : ".") + "/Res/", false);
        // Three species are enough, because OwnMonsters() cycles through ids 1 to 3.
        ASSERT_TRUE(testsupport::LoadCharTable({{.id = 1, .grade = 1}, {.id = 2, .grade = 3}, {.id = 3}}));
        // The labels that the tests compare are defined here, so the expectations don't depend on
        // shipped texts.
        ASSERT_TRUE(testsupport::LoadStringTable({{71, "Party change"},
                                                  {84, "NEW"},
                                                  {1100, " party"},
                                                  {50, "Grade"},
                                                  {51, "Level"},
                                                  {55, "Move"}}));
        // This limit is the second number in the count label, as in "7/60".
        g_pNMyInfo->m_MaxCharSlot = 60;
        g_pNMyInfo->SetSelectPartyIdx(0);
        quest = testsupport::RecordingUiGameQuest::create();
        // The popup reports back to the quest screen held by the lobby manager, so the recording
        // one must be in place before a pick.
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(quest);
    }
    void TearDown() override {
        // The recording screen is taken out of the lobby manager before the rest is torn down, so
        // it doesn't stay registered after its test.
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(nullptr);
        CSingleton<NHttpConnector>::ResetInstance();
        PopUpTest::TearDown();
    }

    // Monsters with server indexes 1..n; every fifth is new.
    static void OwnMonsters(int n) {
        for (int sid = 1; sid <= n; ++sid) {
            // The species is 1 + sid % 3, so indexes 1, 2, 3 and 4 get species 2, 3, 1 and 2. The
            // last argument marks the new ones: 5, 10 and so on.
            stPlayerInfo m(1 + sid % 3, sid, sid, 0, 0, 0, false, 0, 0, sid % 5 == 0);
            g_pNMyInfo->AddPlayerInfo(m);
        }
    }
    // A party as the server holds it.
    static void Party(int party, int a, int b, int c) {
        const int sids[] = {a, b, c};
        // Setting a party through the server's path makes it the confirmed one, which is what a
        // refused change falls back to.
        for (int s = 0; s < 3; ++s) g_pNMyInfo->SetParyPlayerServerIdxFromServer(party, s, sids[s]);
    }
    // The slot is passed on unchecked after opening, so tests can also hand in one that doesn't
    // exist.
    Change* Open(int readySlot) {
        auto* change = dynamic_cast<Change*>(Add(3, nullptr, nullptr));
        if (change) change->SetInfo(readySlot);
        return change;
    }
    // The slot showing a monster, or null.
    static stBoxItemSlot* SlotOf(Change* change, int sid) {
        for (int r = 0; r < change->GetRowViewCount(); ++r) {
            stBoxItem* row = change->GetRowView(r);
            // Hidden rows are skipped because a row view may still hold the server index of a
            // monster it showed before.
            if (!row->getUiPane()->isVisible()) continue;
            for (stBoxItemSlot& s : row->m_Slot)
                if (s.m_nServerIdx == sid && s.m_CharSlotUi.getUiPane()->isVisible()) return &s;
        }
        return nullptr;
    }
    // Every monster shown, in list order, read row by row from the top.
    static std::vector<int> Shown(Change* change) {
        // Pairs a sort key with the server index. The key is the negated row height position times
        // ten plus the column, so higher rows come first and columns run left to right. Rows at y
        // = 200 and y = 100 give keys from -2000 and from -1000.
        std::vector<std::pair<float, int>> at;
        for (int r = 0; r < change->GetRowViewCount(); ++r) {
            stBoxItem* row = change->GetRowView(r);
            if (!row->getUiPane()->isVisible()) continue;
            for (int c = 0; c < stBoxItem::kSlotCount; ++c) {
                const stBoxItemSlot& s = row->m_Slot[c];
                // A slot counts when it has a server index and its pane is visible, so leftover
                // data in hidden slots is ignored.
                if (s.m_nServerIdx >= 0 && s.m_CharSlotUi.getUiPane()->isVisible())
                    at.push_back({-row->getUiPane()->getPositionY() * 10 + c, s.m_nServerIdx});
            }
        }
        std::sort(at.begin(), at.end());
        std::vector<int> out;
        for (auto& [_, sid] : at) out.push_back(sid);
        return out;
    }
    static std::string Text(Change* change, int tag) {
        auto* t = dynamic_cast<NUiText*>(change->GetFindTagUi(tag));
        return t && t->GetText() ? t->GetText() : "<none>";
    }
    // Calls the popup's touch handler with the slot's own button, as a tap would. The monster has
    // to be in a visible row, or the assertion ends this helper before the handler runs.
    void Pick(Change* change, int sid) {
        stBoxItemSlot* slot = SlotOf(change, sid);
        ASSERT_NE(slot, nullptr) << sid;
        change->OnBoxCharSlotUp(slot->m_CharSlotUi.getUiBtn(), eUI_EVENT_TOUCH_UP_INSIDE);
    }
    std::vector<int> PartyOf(int party) const {
        return {g_pNMyInfo->GetPartyServerIdx(party, 0), g_pNMyInfo->GetPartyServerIdx(party, 1),
                g_pNMyInfo->GetPartyServerIdx(party, 2)};
    }

    testsupport::RecordingUiGameQuest* quest = nullptr;
};

// Seven monsters at five per row fill row 0 and part of row 1, so row 2 must stay hidden.
TEST_F(PartyChangeTest, BoxShowsEveryMonsterWithItsPartyMarks) {
    OwnMonsters(7);
    Party(0, 1, 2, 0);
    Party(1, 6, 0, 0);
    Change* change = Open(2);
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(change->IsShow());
    EXPECT_EQ(change->GetRowViewCount(), Change::kRowViewCount);
    EXPECT_EQ(Text(change, 106), "Party change");
    EXPECT_EQ(Text(change, 109), "Grade");
    EXPECT_EQ(Text(change, 113), "7/60");
    EXPECT_EQ(Shown(change), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(change->GetRowView(1)->getUiPane()->isVisible());
    EXPECT_FALSE(change->GetRowView(2)->getUiPane()->isVisible());

    // In the current party: grey and marked; in another party: marked only; new only outside a party.
    stBoxItemSlot* inCurrent = SlotOf(change, 1);
    EXPECT_EQ(inCurrent->m_CharSlotUi.getUiPane()->getColor(), engine::Color3B(122, 122, 122));
    EXPECT_TRUE(inCurrent->getUiPaneTeam()->isVisible());
    EXPECT_EQ(std::string(inCurrent->getUiTextTeam()->GetText()), "1 party");
    stBoxItemSlot* inOther = SlotOf(change, 6);
    EXPECT_EQ(inOther->m_CharSlotUi.getUiPane()->getColor(), engine::Color3B(255, 255, 255));
    // Party indexes start at zero but are shown from one, so the monster in party 1 is labelled "2
    // party".
    EXPECT_EQ(std::string(inOther->getUiTextTeam()->GetText()), "2 party");
    EXPECT_TRUE(SlotOf(change, 5)->getUiPaneNew()->isVisible());
    EXPECT_FALSE(SlotOf(change, 5)->getUiPaneTeam()->isVisible());
    EXPECT_FALSE(SlotOf(change, 4)->getUiPaneNew()->isVisible());
}

TEST_F(PartyChangeTest, EmptyBoxShowsNoRowsAndTheCount) {
    Change* change = Open(0);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(Text(change, 113), "0/60");
    for (int r = 0; r < change->GetRowViewCount(); ++r)
        EXPECT_FALSE(change->GetRowView(r)->getUiPane()->isVisible()) << r;
}

// Fewer row views exist than the box has rows, so views are reused while scrolling. The test
// collects monsters in the order they first appear and compares that with the model's order, which
// reveals a skipped or misplaced one.
TEST_F(PartyChangeTest, ABoxOfFiftySixShowsEveryMonsterOnceWhileScrollingDownAndBack) {
    OwnMonsters(56);
    Change* change = Open(0);
    ASSERT_NE(change, nullptr);
    NUiScrollView* view = change->getUiScrollBox();
    ASSERT_NE(view, nullptr);
    const float rowH = change->GetRowView(0)->getUiPane()->getContentSize().height;
    ASSERT_GT(rowH, 0);
    // 56 monsters at five per row take eleven full rows and one more for the last monster, so the
    // container is twelve rows high.
    EXPECT_EQ(view->getContainerSize().height, 12 * rowH);
    // Item indexes start at zero, so 54 as the last item means that the views cover eleven rows of
    // five.
    EXPECT_EQ(change->GetLastItem(), 54);

    std::vector<int> seen;
    // Adds a monster the first time it is seen, so those that stay visible over several steps are
    // counted once.
    auto take = [&] {
        for (int sid : Shown(change))
            if (std::find(seen.begin(), seen.end(), sid) == seen.end()) seen.push_back(sid);
    };
    take();
    const float top = view->getContentOffset().y;
    // The offset starts negative at the top and reaches 0 at the bottom. Steps of half a row make
    // sure that no row can pass between two looks.
    for (float y = top; y <= 0; y += rowH / 2) {
        view->setContentOffset(engine::Vec2(0, y));
        take();
    }
    // The steps may stop short of zero, so the bottom is set explicitly before the last look.
    view->setContentOffset(engine::Vec2(0, 0));
    take();
    std::vector<int> want;
    for (int i = 0; i < 56; ++i) want.push_back(g_pNMyInfo->GetPlayerInfoIdx(i)->nServerIdx);
    EXPECT_EQ(seen, want);
    // The last monster opens the last row on its own; the ring's four slots past it stay empty.
    EXPECT_EQ(change->GetLastItem(), 59);
    // The 56th monster has index 55, which is eleven full rows of five, so it sits in column 0 of
    // the twelfth row.
    const int last = want.back();
    for (int r = 0; r < change->GetRowViewCount(); ++r) {
        stBoxItem* row = change->GetRowView(r);
        if (row->m_Slot[0].m_nServerIdx != last) continue;
        for (int c = 1; c < stBoxItem::kSlotCount; ++c)
            EXPECT_FALSE(row->m_Slot[c].m_CharSlotUi.getUiPane()->isVisible()) << c;
    }

    for (float y = 0; y >= top; y -= rowH / 2) view->setContentOffset(engine::Vec2(0, y));
    view->setContentOffset(engine::Vec2(0, top));
    EXPECT_EQ(change->GetFirstItem(), 0);
    std::vector<int> shown = Shown(change);
    // Only the first four rows are compared after scrolling back, and cutting the list to 20 drops
    // the rest.
    shown.resize(20);
    EXPECT_EQ(shown, std::vector<int>(want.begin(), want.begin() + 20));
}

TEST_F(PartyChangeTest, APickFillsTheReadySlotSendsThePartyAndCloses) {
    struct Case {
        int readySlot, pick;
        std::vector<int> party;
    } cases[] = {
        {1, 4, {1, 4, 3}},  // from the box into the slot
        {0, 3, {3, 2, 1}},  // already in the party: the two slots swap
        {2, 3, {1, 2, 3}},  // already in that very slot
    };
    OwnMonsters(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        // The previous case changed the party, so it is set back to 1, 2, 3 before each pick.
        Party(0, 1, 2, 3);
        http.Clear();
        // The counter keeps growing from case to case, so the check below looks for an increase of
        // one.
        const int readyBefore = quest->updateReadyCount;
        Change* change = Open(c.readySlot);
        ASSERT_NE(change, nullptr);
        Pick(change, c.pick);
        EXPECT_EQ(PartyOf(0), c.party);
        ASSERT_EQ(http.Count(15), 1);
        const auto sent = http.Of(15)[0];
        // Slot is 0 in all three cases although the ready slot is 1, 0 and 2: it follows the
        // selected party, and SID1 to SID3 carry the members.
        EXPECT_EQ(sent.Int("Slot"), 0);
        EXPECT_EQ((std::vector<int>{sent.Int("SID1"), sent.Int("SID2"), sent.Int("SID3")}), c.party);
        EXPECT_EQ(change->GetPickedHaveIdx(), g_pNMyInfo->GetPlayerHaveIdxFromServerIdx(c.pick));
        // No ready button to fly to: the landing runs at once.
        EXPECT_EQ(quest->updateReadyCount, readyBefore + 1);
        EXPECT_TRUE(change->IsClosing());
        Settle();
        EXPECT_EQ(Get(3), nullptr);
        EXPECT_EQ(Get(44), nullptr);
    }
}

// A party has slots 0 to 2, so -1 and 3 are the nearest values outside it on either side.
TEST_F(PartyChangeTest, APickTheModelRefusesLeavesThePopUpOpenAndSendsNothing) {
    OwnMonsters(3);
    Party(0, 1, 0, 0);
    for (int readySlot : {-1, 3}) {
        SCOPED_TRACE(readySlot);
        Change* change = Open(readySlot);
        ASSERT_NE(change, nullptr);
        Pick(change, 2);
        EXPECT_FALSE(change->IsClosing());
        EXPECT_EQ(http.Count(15), 0);
        EXPECT_EQ(PartyOf(0), (std::vector<int>{1, 0, 0}));
        // A refused pick leaves the popup open, so it is removed here before the next slot is
        // tried.
        g_pNPopUpMgr->Clear();
    }
}

// The party changes in the model before the server has answered. An accepted answer keeps 1, 4, 3,
// while a refused one brings back 1, 2, 3, the last party set through the server's path.
TEST_F(PartyChangeTest, TheServerRefusingTheChangePutsBackTheConfirmedParty) {
    OwnMonsters(4);
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        Party(0, 1, 2, 3);
        Change* change = Open(1);
        ASSERT_NE(change, nullptr);
        Pick(change, 4);
        ASSERT_EQ(PartyOf(0), (std::vector<int>{1, 4, 3}));
        // The answer goes straight into the connector's parser, with "1" for accepted and "-1" for
        // refused.
        g_Http->parsing(
            16, NJsonWriteStyled(testsupport::AnswerWriter::Result({"Result", accepted ? "1" : "-1"})),
            false);
        EXPECT_EQ(PartyOf(0), accepted ? (std::vector<int>{1, 4, 3}) : (std::vector<int>{1, 2, 3}));
        Settle();
    }
}

TEST_F(PartyChangeTest, SortingFromThePopUpReordersItsBoxFromTheTop) {
    OwnMonsters(8);
    // Fixes the sort key at the start, so the later change to key 1 and the new label are the
    // result of the choice made in this test.
    g_pNMyInfo->SortPlayer(0);
    Change* change = Open(0);
    ASSERT_NE(change, nullptr);
    auto* sortButton = dynamic_cast<NUiButton*>(change->GetFindTagUi(107));
    ASSERT_NE(sortButton, nullptr);
    sortButton->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    auto* sort = dynamic_cast<NUiGamePopUpSort*>(Get(40));
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->GetSortUiType(), NUiGamePopUpSort::eSORT_UI_TYPE_PARTY_CHANGE);

    // The sort handler is called with a bare button, whose tag stands for the chosen option.
    NUiButton* option = NUiButton::createNUi();
    option->setTag(10);  // the level key
    sort->OnSortUp(option, eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_EQ(g_pNMyInfo->m_PlayerSortType, 1);
    EXPECT_EQ(Text(change, 109), "Level");
    // The expected order is read back from the model after sorting, so this checks that the box
    // follows the model, not how the level key ranks monsters.
    std::vector<int> want;
    for (int i = 0; i < 8; ++i) want.push_back(g_pNMyInfo->GetPlayerInfoIdx(i)->nServerIdx);
    EXPECT_EQ(Shown(change), want);
    EXPECT_TRUE(sort->IsClosing());
    // Sorting closes its own popup and leaves the party-change popup open, so the player can go on
    // to pick.
    EXPECT_FALSE(change->IsClosing());
}

TEST_F(PartyChangeTest, CloseWidgetsCloseWithoutAChange) {
    OwnMonsters(2);
    Party(0, 1, 0, 0);
    // Two different widgets close the popup, and neither may send a party request.
    for (int tag : {112, 1}) {
        SCOPED_TRACE(tag);
        Change* change = Open(1);
        ASSERT_NE(change, nullptr);
        auto* close = dynamic_cast<NUiButton*>(change->GetFindTagUi(tag));
        ASSERT_NE(close, nullptr);
        close->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
        EXPECT_TRUE(change->IsClosing());
        EXPECT_EQ(http.Count(15), 0);
        Settle();
        EXPECT_EQ(Get(3), nullptr);
    }
}

}  // namespace
