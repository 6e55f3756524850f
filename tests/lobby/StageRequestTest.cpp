/*
 * Sends battle requests through g_Http and feeds made-up server answers back in, checking what
 * goes out and what the account, stage and popups hold afterwards. A request is read back with
 * Last(protocol) and an answer is handed over with Answer(protocol, json), numbered one above its
 * request: 19 and 20 for a quest start, 21 and 22 for its result, 71 and 72 for PvP. The answers
 * act on shared globals, g_pNMyInfo, g_pNStage and g_Http, so the fixture gives them known tables
 * and values before each test. The last tests cover the stamina countdown and its text.
 */
#include "../net/FamilyTestBase.h"
#include "engine/scene/Scene.h"
#include "lobby/NUiGameQuest.h"

namespace {

class StageRequests : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // The only character row has id 3, so monster 3 can be built in these tests and an id such
        // as 999 cannot.
        ASSERT_TRUE(testsupport::LoadCharTable({{3, 0, 0, 100, 10, 50, 5}}));
        testsupport::TblFixture<TblStage> normal(4);
        for (int id = 100; id <= 103; ++id) {
            TblStage& r = normal.Add();
            r.nID = id;
            // Row 100 gets stage number 0 and rows 101 to 103 get 1; the tests play 101 and 102.
            r.nStage = static_cast<uint16_t>(id == 100 ? 0 : 1);
            r.nStamina = 3;
        }
        ASSERT_TRUE(normal.LoadInto(*g_pNTblNormalStage));
        testsupport::TblFixture<TblStage> special(4);
        special.Add().nID = 500;
        TblStage& round = special.Add();
        round.nID = 501;
        round.nStage = 1;
        ASSERT_TRUE(special.LoadInto(*g_pNTblSpecialStage));
        // 20 of 30 leaves stamina below its maximum. The failed starts compare against this 20,
        // and the countdown cases rely on the maximum of 30.
        g_pNMyInfo->m_CurStamina = 20;
        g_pNMyInfo->m_MaxStamina = 30;
        g_pNMyInfo->m_Gold = 1000;
    }
};

TEST_F(StageRequests, StartRequestsCarryTheirKeys) {
    // The third argument, 55, is the monster's server id. It is put into party 0, slot 0 below,
    // and the start request must carry it as SID.
    stPlayerInfo leader(3, 1, 55, 0, 0, 0, false, 0, 0, false);
    g_pNMyInfo->AddPlayerInfo(leader);
    g_pNMyInfo->SetSelectPartyIdx(0);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 55);
    g_pNMyInfo->AddBattleItem(3);
    ASSERT_TRUE(g_pNStage->SetStageID(101, true));
    g_Http->SendGameStartReq(true, 77, true);
    // The whole key list is compared, so an extra key fails as surely as a missing one. Capitals
    // sort before lower case, which puts bFriend last.
    EXPECT_EQ(Keys(Last(19)), (std::vector<std::string>{"CID", "FID", "Item1", "Item2", "Item3", "SID",
                                                        "Stage", "StageType", "UID", "bFriend"}));
    EXPECT_EQ(Last(19).Int("Stage"), 101);
    EXPECT_EQ(Last(19).Int("SID"), 55);
    EXPECT_EQ(Last(19).Int("Item3"), 1);
    EXPECT_EQ(Last(19).Int("FID"), 77);
    g_Http->SendPvPStartReq();
    EXPECT_EQ(Keys(Last(71)), (std::vector<std::string>{"Item1", "Item2", "Item3", "UID"}));
    // A failed stage sends only the key and the outcome.
    g_Http->m_BattleKey = "K";
    g_Http->SendGameResultReq(false);
    EXPECT_EQ(Keys(Last(21)), (std::vector<std::string>{"KEY", "UID", "bClear"}));
}

TEST_F(StageRequests, StartAnswerTakesTheServersStaminaAndGoldAndLeavesForTheBattle) {
    ASSERT_TRUE(g_pNStage->SetStageID(101, true));
    g_pNMyInfo->AddBattleItem(1);
    // Three different amounts tell the sources apart: 1000 from the fixture, 500 held now and 480
    // in the answer. The server's figure must win.
    g_pNMyInfo->m_Gold = 500;  // the price was taken on the ready screen
    Answer(20, Obj({"Result", "2", "CurStamina", "17", "M", "4", "S", "30", "GameKey", "KEY9", "Gold", "480",
                    "FP", "12"}));
    EXPECT_EQ(g_Http->m_BattleKey, "KEY9");
    EXPECT_EQ(g_pNMyInfo->m_CurStamina, 17);
    EXPECT_EQ(g_pNMyInfo->m_RemainStaminaMin, 4);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 480);
    EXPECT_EQ(g_pNMyInfo->m_FriendPoint, 12);
    EXPECT_EQ(g_pNStage->GetGameMode(), eGAME_MODE_QUEST);
    EXPECT_TRUE(SceneSwitchAsked());
}

TEST_F(StageRequests, FailedStartsStayAndAskForTheServersStamina) {
    // Each failure code has its own popup type and text. Code -1 is followed by request 37, the
    // one the stamina countdown also sends, and code -3 by request 47.
    struct Case {
        const char* result;
        int popup;
        int text;
        int followUp;  // request sent after, -1 none
    } cases[] = {{"-1", 7, 171, 37}, {"-2", 1, 162, -1}, {"-9", 25, 1130, -1}, {"-3", 1, 1637, 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The recorders are emptied for each case, so the count of one popup and the follow-up
        // request belong to this code alone.
        popups.asked.clear();
        http.requests.clear();
        g_Http->m_BattleKey = "OLD";
        // The answer carries a stamina of 0 and a new key on purpose: a failed start must take
        // neither, so the key stays OLD and the stamina stays 20.
        Answer(20, Obj({"Result", c.result, "CurStamina", "0", "GameKey", "NEW"}));
        ASSERT_EQ(popups.asked.size(), 1u);
        EXPECT_EQ(popups.asked[0].type, c.popup);
        EXPECT_EQ(popups.asked[0].contentsId, c.text);
        EXPECT_EQ(g_Http->m_BattleKey, "OLD");
        EXPECT_EQ(g_pNMyInfo->m_CurStamina, 20);
        EXPECT_FALSE(SceneSwitchAsked());
        if (c.followUp > 0) EXPECT_EQ(Last(c.followUp).protocol, c.followUp);
    }
}

TEST_F(StageRequests, ResultAnswerSettlesTheBattle) {
    g_pNStage->SetStageID(102, true);
    g_Http->m_BattleKey = "K1";
    // Gold is the new total for the account, while GetGold is what this battle earned and goes to
    // the stage object.
    Answer(22, Obj({"Result", "1", "Gold", "1500", "CurStamina", "18", "MaxStamina", "30", "GetEXP", "40",
                    "GetGold", "500", "bClear", "1", "Stage", "102", "State", "2"}));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 1500);
    EXPECT_EQ(g_pNStage->GetGold(), 500);
    ASSERT_NE(g_pNMyInfo->GetStageClearInfo(102), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetStageClearInfo(102)->nState, 2);
    EXPECT_TRUE(g_Http->m_BattleKey.empty());
}

// A refused result must still lead out of the battle, and a stage number without a table row must
// be skipped without losing the rest of the answer.
TEST_F(StageRequests, ResultFailureOrUnknownStageNeverStrandsOrIndexes) {
    g_Http->m_BattleKey = "K1";
    Answer(22, Obj({"Result", "-1"}));
    EXPECT_EQ(AskedStrings(), (std::vector<int>{1067}));
    EXPECT_EQ(Last(49).protocol, 49);  // the way back to the lobby

    g_pNStage->SetStageID(101, true);
    // Stage 9999 has no row, so no clear record appears, yet the gold of 7 from the same answer is
    // still taken.
    Answer(22, Obj({"Result", "1", "bClear", "1", "Stage", "9999", "State", "2", "Gold", "7"}));
    EXPECT_EQ(g_pNMyInfo->GetStageClearInfo(9999), nullptr);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 7);
}

TEST_F(StageRequests, SpecialListKeepsOnlyWorldsTheTableKnows) {
    NJson::Value root = Obj({"Result", "1"});
    // 777 is missing from the special stage table loaded in SetUp, so its entry must be dropped
    // while 500 keeps its 30 remaining minutes.
    root["STAGE"] =
        List({Obj({"nID", "500", "M", "30"}), Obj({"nID", "501", "M", "5"}), Obj({"nID", "777"})});
    Answer(48, root);
    ASSERT_NE(g_pNMyInfo->GetSpecialStageInfoID(500), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetSpecialStageInfoID(500)->nRemainMin, 30);
    EXPECT_EQ(g_pNMyInfo->GetSpecialStageInfoID(777), nullptr);
}

// An opponent whose monster cannot be built leaves nobody to fight, so the scene must not change.
TEST_F(StageRequests, PvPStartWithAnUnknownOpponentStaysOnTheQuestScreen) {
    NJson::Value root = Obj({"Result", "1", "GameKey", "P1", "FID", "9"});
    root["MONSTER"] = List({Obj({"nID", "999", "Lev", "3"})});
    Answer(72, root);
    EXPECT_FALSE(SceneSwitchAsked());
    EXPECT_EQ(g_pNMyInfo->GetBattlePlayerInfoCount(), 0);
    // Only the monster list is replaced; the key and the opponent's id 9 are sent again. The
    // refused answer must come first, because the scene switch is expected to be unset until now.
    root["MONSTER"] = List({Obj({"nID", "3", "Lev", "3", "EnLev", "1"})});
    Answer(72, root);
    EXPECT_TRUE(SceneSwitchAsked());
    EXPECT_EQ(g_pNMyInfo->GetBattlePlayerInfoCount(), 1);
    EXPECT_EQ(g_pNStage->GetGameMode(), eGAME_MODE_PVP);
    EXPECT_EQ(g_pNMyInfo->m_BattleUID, 9);
}

// The lobby's one-second stamina countdown.
TEST_F(StageRequests, StaminaCountdownNeverShowsSixtySeconds) {
    // A tick takes one second off: 3:07 becomes 3:06 and 1:00 becomes 0:59. At 0:01 or 0:00 the
    // timer restarts at 10:00 and the server is asked. With stamina 30 of 30 nothing moves.
    struct Case {
        int min, sec, cur;
        int wantMin, wantSec;
        bool asks;
    } cases[] = {{3, 7, 10, 3, 6, false},
                 {1, 0, 10, 0, 59, false},
                 {0, 1, 10, 10, 0, true},
                 {0, 0, 10, 10, 0, true},
                 {5, 5, 30, 5, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ":" << c.sec);
        http.requests.clear();
        g_pNMyInfo->m_CurStamina = c.cur;
        g_pNMyInfo->m_RemainStaminaMin = c.min;
        g_pNMyInfo->m_RemainStaminaSec = c.sec;
        g_pNLobby->TickStaminCheck(1.0f);
        EXPECT_EQ(g_pNMyInfo->m_RemainStaminaMin, c.wantMin);
        EXPECT_EQ(g_pNMyInfo->m_RemainStaminaSec, c.wantSec);
        // Comparing the two truth values also fails a case that sends request 37 when it should
        // stay quiet.
        EXPECT_EQ(!http.requests.empty() && http.requests.back().protocol == 37, c.asks);
    }
}

// Above the maximum the current value is coloured, at the maximum it stands alone, and below it
// the timer comes first with seconds padded to two digits.
TEST(LobbyText, StaminaByCurrentAgainstMaximum) {
    EXPECT_EQ(NUiGameLobby::StaminaText(55, 50, 0, 0), "`color;255;212;0;55`/50");
    EXPECT_EQ(NUiGameLobby::StaminaText(50, 50, 3, 7), "50/50");
    EXPECT_EQ(NUiGameLobby::StaminaText(12, 50, 3, 7), "3:07   12/50");
}

}  // namespace
