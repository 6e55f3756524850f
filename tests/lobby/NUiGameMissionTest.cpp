/*
 * Drives the mission list with taps and drags on a screen built from a seeded model. The fixture
 * puts three missions into g_pNMyInfo before each test, and Make then creates, attaches and shows
 * the screen, so a model change made after Make needs a redraw before the rows can show it.
 * Requests are caught by the http member, where the tests count them and play back answers or
 * failures. The last test also replaces the mission table, because a long list needs a record
 * behind each row.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "LobbyScreenTest.h"
#include "foundation/NFormat.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameMission.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "support/ModelFixtures.h"
#include "support/PackedField.h"
#include "tools/lib/AnswerWriter.h"
#include "tools/lib/TableWriter.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"

namespace {

class MissionScreenTest : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        // Daily missions 1, 2, 3: in progress, waiting for collection, collected.
        Add(1, 1, 1);
        Add(2, 1, 2);
        Add(3, 1, 3);
        g_pNMyInfo->SortMissionInfo(eMISSION_KIND_ALL);
    }
    // The rows are drawn from the model as it stands at this call, because the screen is shown
    // here as well as created. Returns null when CreateScreen refuses, so callers assert the
    // pointer before touching a row.
    NUiGameMission* Make() {
        // Made as the lobby makes it on first use.
        NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
        NUiGameMission* screen = mgr->CreateScreen(7) ? mgr->getUiGameMission() : nullptr;
        if (!screen) return nullptr;
        scene->addChild(screen);
        screen->SetUiVisible(true);
        return screen;
    }
    // State 1 is in progress, 2 is waiting for collection and 3 is collected. Nothing is sorted
    // here; a test that depends on the new order calls SortMissionInfo afterwards.
    static void Add(int id, int count, int state) {
        stMissionInfo m;
        m.nID = id;
        m.nCount = count;
        m.nState = state;
        g_pNMyInfo->AddMissionInfo(m);
    }
    // The index is a slot in the ring of row widgets, not a mission ID. It matches the place in
    // the list while the list stands unscrolled at the top.
    static NUiGameMission::stUiMissionItem& Row(NUiGameMission* s, int i) { return *s->m_Items[i]; }

    testsupport::RecordedRequests http;
};

TEST_F(MissionScreenTest, RowsShowProgressAndTheStateOfTheReward) {
    NUiGameMission* screen = Make();
    ASSERT_NE(screen, nullptr);
    // The ring has fourteen rows whatever the number of missions, so with three missions the rows
    // from index 3 on have nothing to show.
    ASSERT_EQ(screen->m_Items.size(), 14u);
    EXPECT_EQ(Text(screen->getUiTextBack()), Str(1178));
    // Waiting first, then in progress, then collected.
    EXPECT_EQ(Row(screen, 0).m_MissionID, 2);
    EXPECT_EQ(Row(screen, 1).m_MissionID, 1);
    EXPECT_EQ(Row(screen, 2).m_MissionID, 3);
    EXPECT_FALSE(Row(screen, 3).getUiPane()->isVisible());
    const TblMission* one = g_pNTblMission->GetRecord(1);
    EXPECT_EQ(Text(Row(screen, 1).getUiTextTitle()), one->szName.str());
    // The mission's description string is itself the format; it receives the progress, 1 here, and
    // then the goal.
    EXPECT_EQ(Text(Row(screen, 1).getUiTextCount()),
              NFormat::Str(Str(Val(one->nDescStringID)).c_str(), 1, Val(one->nGoal)));
    EXPECT_EQ(Text(Row(screen, 1).getUiTextRewardCount()), std::to_string(Val(one->nRewardCount)));

    // A disabled button alone does not mean collected: the mission in progress has one too, but
    // keeps its white tint. Grey and the black title mark the collected mission.
    struct Case {
        int row;
        bool complete, enabled;
        engine::Color3B tint, titleFill;
    } cases[] = {
        {0, true, true, {255, 255, 255}, {38, 25, 11}},
        {1, false, false, {255, 255, 255}, {38, 25, 11}},
        {2, false, false, {128, 128, 128}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        NUiGameMission::stUiMissionItem& r = Row(screen, c.row);
        EXPECT_EQ(r.getUiPaneCompleteEdge()->isVisible(), c.complete);
        EXPECT_EQ(r.getUiTextComplete()->isVisible(), c.complete);
        EXPECT_EQ(r.getUiBtn()->isEnabled(), c.enabled);
        EXPECT_EQ(r.getUiBtn()->getColor(), c.tint);
        EXPECT_EQ(r.getUiTextTitle()->GetFontColor(), c.titleFill);
    }
    // Only the daily tab has a reward waiting.
    EXPECT_TRUE(screen->m_Menu[0].getUiPaneNew()->isVisible());
    EXPECT_FALSE(screen->m_Menu[1].getUiPaneNew()->isVisible());
    // Piece 2 of a tab's background tells its look: 9 on the selected first tab, 17 on the
    // unselected third.
    EXPECT_EQ(screen->m_Menu[0].getUiResizeBg()->GetResizeSprIdx(2), 9);
    EXPECT_EQ(screen->m_Menu[2].getUiResizeBg()->GetResizeSprIdx(2), 17);
    // No games-service token: no achievements button.
    EXPECT_FALSE(screen->getUiBtnAndAck()->isVisible());
}

TEST_F(MissionScreenTest, CollectingSendsOnceAndOnlyForAWaitingReward) {
    NUiGameMission* screen = Make();
    ASSERT_NE(screen, nullptr);
    Tap(Row(screen, 1).getUiBtn());  // in progress
    Tap(Row(screen, 2).getUiBtn());  // collected
    EXPECT_EQ(http.Count(93), 0);
    Tap(Row(screen, 0).getUiBtn());
    // The second tap falls while the first request is still unanswered and must add nothing to the
    // count.
    Tap(Row(screen, 0).getUiBtn());
    ASSERT_EQ(http.Count(93), 1);
    EXPECT_EQ(http.Of(93)[0].Int("ID"), 2);

    // An answer that cannot be read, or a transfer that fails, ends the request: the reward can be
    // asked for again.
    http.CompleteLast(93, {'x'});
    Tap(Row(screen, 0).getUiBtn());
    ASSERT_EQ(http.Count(93), 2);
    http.CompleteLast(93, {}, false);
    Tap(Row(screen, 0).getUiBtn());
    ASSERT_EQ(http.Count(93), 3);

    // The answer, twice: the mission is collected once and the list redrawn with it last.
    const std::string answer =
        NJsonWriteStyled(testsupport::AnswerWriter::Result({"Result", "1", "ID", "2"}));
    // Handing the text straight to the parser allows the same answer to arrive twice. The repeat
    // finds mission 2 already collected and must leave the same result.
    g_Http->parsing(94, answer);
    g_Http->parsing(94, answer);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(2, 0)->nState, eMISSION_STATE_DONE);
    EXPECT_EQ(Row(screen, 0).m_MissionID, 1);
    EXPECT_EQ(Row(screen, 2).getUiBtn()->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_FALSE(screen->m_Menu[0].getUiPaneNew()->isVisible());
    // Missions 2 and 3 are both collected now and mission 1 heads the list, so row 1 holds a
    // collected one and the count stays at three.
    Tap(Row(screen, 1).getUiBtn());
    EXPECT_EQ(http.Count(93), 3);
}

TEST_F(MissionScreenTest, ReopeningRedrawsTheDailyTab) {
    Add(7, 100, 3);  // a collected cumulative mission is left out of its list
    Add(8, 30, 2);
    NUiGameMission* screen = Make();
    ASSERT_NE(screen, nullptr);
    Tap(screen->GetFindTagUi(40));
    EXPECT_EQ(screen->m_SubUiType, 2);
    EXPECT_EQ(Row(screen, 0).m_MissionID, 8);
    EXPECT_FALSE(Row(screen, 1).getUiPane()->isVisible());

    Add(4, 0, 1);  // a change the screen was not told of
    Add(1, 3, 2);
    // Missions 1 and 2 are now both waiting, and 1 is expected ahead of 2.
    g_pNMyInfo->SortMissionInfo(0);
    screen->SetUiVisible(false);
    screen->SetUiVisible(true);
    EXPECT_EQ(screen->m_SubUiType, 0);
    EXPECT_EQ(Row(screen, 0).m_MissionID, 1);
}

// Forty daily missions: a finger drags the list through them and back, and every shown row holds the mission
// its place in the container belongs to.
TEST_F(MissionScreenTest, AFingerDragsTheListThroughItsMissionsAndBack) {
    constexpr int kCount = 40;
    // The rows take their texts and goals from this table, so it needs a record for each ID from 1
    // to 40. Kind 0 puts them all on the daily tab.
    tblw::TableWriter table = tblw::Schema("tb_Mission.tbl");
    for (int id = 1; id <= kCount; ++id)
        table.Row({{"nID", id},
                   {"szName", tblw::Langs("m" + std::to_string(id))},
                   {"nDescStringID", 1184},
                   {"eKind", 0},
                   {"nGoal", 3},
                   {"nRewardCount", 1}});
    g_pNTblMission->Clear();
    const std::vector<uint8_t> body = table.Plain();
    ASSERT_TRUE(g_pNTblMission->LoadTblBody(body.data(), body.size()));
    // Starts at 4 because SetUp has already added 1 to 3.
    for (int id = 4; id <= kCount; ++id) Add(id, 1, 1);
    g_pNMyInfo->SortMissionInfo(eMISSION_KIND_ALL);
    NUiGameMission* screen = Make();
    ASSERT_NE(screen, nullptr);
    Frames(30);
    // Works back from a row's height in the container to its place in the list, then compares the
    // mission there with the one the row holds. With h = 100 the total is 4020, and a row at y
    // 3710 gives (4010 - 3710) / 100 - 1 = 2, the third mission. Adding 0.5 rounds instead of
    // truncating. Returns the smallest visible place.
    const auto check = [&] {
        const float h = Row(screen, 0).getUiPane()->getContentSize().height;
        const float total = kCount * h + 20;
        int first = kCount;
        for (const auto& row : screen->m_Items) {
            if (!row->getUiPane()->isVisible()) continue;
            const int entry =
                static_cast<int>((total - 10 - row->getUiPane()->getPositionY()) / h + 0.5f) - 1;
            // These are EXPECT and not ASSERT because a fatal gtest assertion returns without a
            // value, which a lambda returning int cannot do.
            EXPECT_GE(entry, 0);
            EXPECT_LT(entry, kCount);
            const stMissionInfo* m = g_pNMyInfo->GetMissionInfoIdx(entry, screen->m_SubUiType);
            EXPECT_TRUE(m && row->m_MissionID == m->nID) << entry;
            first = std::min(first, entry);
        }
        return first;
    };
    NUiScrollView* view = screen->getUiScrollList();
    for (int k = 0; k < 8; ++k) Drag(view, 250);
    EXPECT_GT(check(), 0);
    // More drags back than forward, so the list is sure to run into its top end, where place 0 is
    // visible again.
    for (int k = 0; k < 12; ++k) Drag(view, -250);
    EXPECT_EQ(check(), 0);
}

}  // namespace
