/*
 * Feeds canned server answers into the game's stage and PvP handling and looks at what changes.
 * Requests sent through g_Http are recorded and read back with Last or http.Count, while Answer
 * plays the reply to a given request number. The tests then compare the global player, stage,
 * guild and lobby objects, the popups asked for, the log entries and the follow-up requests.
 * Several answers act differently by scene, so a test sets the scene before it answers.
 */
#include "foundation/CMyTime.h"
#include "net/AnswerTestBase.h"

namespace {

using testsupport::RecordingUiGameLobby;
using testsupport::RecordingUiGameQuest;

// Gives the tests a small world: normal stages 1, 2 and 13, one special stage, three owned
// monsters and a party with a gap. Ids outside these tables serve as the unknown ones.
class StageAnswers : public AnswerTest {
protected:
    void SetUp() override {
        AnswerTest::SetUp();
        testsupport::TblFixture<TblStage> normal(4);
        for (int id : {1, 2, 13}) {
            TblStage& row = normal.Add();
            row.nID = id;
            row.nWorld = 1;
            row.nStage = id == 1 ? 0 : 1;
        }
        ASSERT_TRUE(normal.LoadInto(*g_pNTblNormalStage));
        testsupport::TblFixture<TblStage> special(4);
        TblStage& row = special.Add();
        row.nID = 500;
        // The world differs from the id, so a test can tell which of the two a lookup accepted.
        row.nWorld = 50;
        ASSERT_TRUE(special.LoadInto(*g_pNTblSpecialStage));
        // The first number is the server index of the monster, the second its table id.
        Own({Mon(10, 1), Mon(11, 2), Mon(12, 3)});
        g_pNMyInfo->SetSelectPartyIdx(0);
        g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 10);
        // -1 marks an empty slot. Monster 11 is owned but stays out of the party, and the gap sits
        // in the middle so that wrong slot numbering would show.
        g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 1, -1);
        g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 2, 12);
    }
    static void InScene(eSCENE_TYPE scene) { g_pNStage->SetSceneType(scene); }
};

// SID is the server index in party slot 0 and CID the table id of the helper, here 3 from Mon(90,
// 3). Adding battle item 2 sets Item2 to 1 and leaves the other two at 0.
TEST_F(StageAnswers, StartRequestsCarryPartyHelperAndItems) {
    g_pNStage->SetStageID(13, true);
    g_pNMyInfo->AddBattleItem(2);
    g_pNMyInfo->m_SelectHelperPlayer = Mon(90, 3);
    g_Http->SendGameStartReq(true, 55, true);
    const auto& start = Last();
    EXPECT_EQ(start.protocol, 19);
    EXPECT_EQ(start.Int("FID"), 55);
    EXPECT_EQ(start.Int("bFriend"), 1);
    EXPECT_EQ(start.Int("Stage"), 13);
    EXPECT_EQ(start.Int("StageType"), 0);
    EXPECT_EQ(start.Int("SID"), 10);
    EXPECT_EQ(start.Int("CID"), 3);
    EXPECT_EQ(start.Int("Item1"), 0);
    EXPECT_EQ(start.Int("Item2"), 1);
    EXPECT_EQ(start.Int("Item3"), 0);

    g_Http->SendPvPStartReq();
    EXPECT_EQ(Last().protocol, 71);
    // Sending the quest start did not use up the chosen item, so the PvP start carries it as well.
    EXPECT_EQ(Last().Int("Item2"), 1);
    g_Http->SendPvPRankReq(1, 200);
    EXPECT_EQ(Last().Int("Min"), 1);
    EXPECT_EQ(Last().Int("Max"), 200);
}

TEST_F(StageAnswers, ResultRequestMembersByOutcome) {
    g_pNStage->SetStageID(13, true);
    g_Http->m_BattleKey = "k-1";
    g_Http->SendGameResultReq(false);
    // A copy, so that members can be removed without touching the recorded request.
    NJson::Value lost = Last().body;
    lost.removeMember("protocol");
    lost.removeMember("OTP");
    // The names are compared in order, capitals before lower case. A lost battle reports no stage,
    // party or loot.
    EXPECT_EQ(lost.getMemberNames(), (std::vector<std::string>{"KEY", "UID", "bClear"}));
    EXPECT_EQ(lost["KEY"].asString(), "k-1");

    g_Http->SendGameResultReq(true);
    const auto& won = Last();
    EXPECT_EQ(won.Int("bClear"), 1);
    EXPECT_EQ(won.Int("Stage"), 13);
    // The number behind SID is the slot plus one. An empty slot leaves a gap instead of moving the
    // later ones up: slots 0 and 2 give SID1 and SID3.
    EXPECT_EQ(won.Int("SID1"), 10);
    EXPECT_FALSE(won.body.isMember("SID2"));  // slot 1 is empty
    EXPECT_EQ(won.Int("SID3"), 12);
    // With nothing picked up, the loot members are left out rather than sent empty.
    EXPECT_FALSE(won.body.isMember("ITEM"));
    EXPECT_FALSE(won.body.isMember("MONSTER"));
}

TEST_F(StageAnswers, QuestStartStartsTheBattle) {
    g_pNStage->SetStageID(13, true);
    // Starts from the other mode, so that the switch to the quest mode by the answer is visible.
    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    g_pNMyInfo->AddBattleItem(1);
    g_pNMyInfo->m_Gold = 1000;
    g_pNMyInfo->m_CurStamina = 20;
    Answer(19, Result({"Result", "2", "CurStamina", "15", "M", "3", "S", "4", "GameKey", "key-9", "Gold",
                       "900", "FP", "40"}));
    EXPECT_EQ(g_Http->m_BattleKey, "key-9");
    EXPECT_EQ(g_pNMyInfo->m_CurStamina, 15);
    EXPECT_EQ(g_pNMyInfo->m_RemainStaminaMin, 3);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 900);
    EXPECT_EQ(g_pNMyInfo->m_FriendPoint, 40);
    EXPECT_EQ(g_pNStage->GetGameMode(), eGAME_MODE_QUEST);
    EXPECT_EQ(http.Count(91), 3);
    ASSERT_EQ(Logs(6).size(), 1u);
    // The log needs the stamina from before the answer, 20, so the old value has to be read before
    // 15 replaces it.
    EXPECT_EQ(Logs(6)[0].Int("OldHeart"), 20);
    ASSERT_EQ(Logs(5).size(), 1u);  // the battle item, paid as the server says
    EXPECT_EQ(Logs(5)[0].Int("NewMoney"), 900);
}

TEST_F(StageAnswers, RefusedStartLeavesTheBattleAloneAndAsksForStamina) {
    // The popup field is the expected window type, with -1 for none. Result 0 to request 19 and
    // Result 5 to request 71 are refused without a popup, yet stamina is still asked for.
    struct Case {
        int request;
        int code;
        int popup;
    } cases[] = {{19, -1, 7}, {19, -2, 1}, {19, -9, 25}, {19, -3, 1}, {19, 0, -1},
                 {71, -1, 7}, {71, -2, 1}, {71, -3, 1},  {71, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.request) + " " + std::to_string(c.code));
        // The fixture is set up once for the whole table, so records and player values are put
        // back for each case.
        http.Clear();
        popups.asked.clear();
        g_Http->m_BattleKey = "old";
        g_pNMyInfo->m_Gold = 100;
        // The refused answer still carries a key and gold, which shows that they are ignored and
        // not merely absent.
        Answer(c.request, Result({"Result", std::to_string(c.code), "GameKey", "new", "Gold", "1"}));
        EXPECT_EQ(g_Http->m_BattleKey, "old");
        EXPECT_EQ(g_pNMyInfo->m_Gold, 100);
        EXPECT_EQ(popups.Types(), c.popup < 0 ? std::vector<int>{} : std::vector<int>{c.popup});
        EXPECT_EQ(http.Count(37), 1);
    }
}

TEST_F(StageAnswers, StartOnMinusThreeReloadsSpecialStages) {
    auto* quest = RecordingUiGameQuest::create();
    Screens()->setUiGameQuest(quest);
    Answer(19, Result({"Result", "-3"}));
    // The at call throws if no popup was asked for, so the test fails cleanly instead of reading
    // past the end.
    EXPECT_EQ(popups.asked.at(0).contentsId, 1637);
    EXPECT_EQ(http.Count(47), 1);
    EXPECT_EQ(quest->subUiTypes, std::vector<int>{-1});
}

TEST_F(StageAnswers, QuestResultAppliesRewardsAndSettlesTheKey) {
    InScene(eSCENE_TYPE_BATTLE);
    g_pNStage->SetStageID(13, true);
    g_Http->m_BattleKey = "key";
    g_pNMyInfo->m_MaxStamina = 30;
    stEvItemInfo held{6, 2};
    g_pNMyInfo->AddEvItemInfo(held);
    NJson::Value answer = Result({"Result", "1", "Rank", "4", "Gold", "777", "CurStamina", "9", "bClear", "1",
                                  "Stage", "13", "State", "2"});
    // Item 6 is already held twice, so 2 + 3 gives 5; item 7 is new and starts at 1.
    answer["ITEM"] = Rows({{"ItemID", "6", "ItemCount", "3"}, {"ItemID", "7", "ItemCount", "1"}});
    answer["MONSTER"] = Rows({{"SID", "20", "nID", "2", "Lev", "1"}});
    // SID 404 belongs to no owned monster. Such a row must not keep the rest of the answer from
    // being applied.
    answer["CHARINFO"] = Rows({{"SID", "10", "Lev", "8", "CurExp", "50"}, {"SID", "404", "Lev", "9"}});
    Answer(21, answer);
    EXPECT_TRUE(g_Http->m_BattleKey.empty());
    EXPECT_EQ(g_pNMyInfo->GetEvItemCountID(6), 5);
    EXPECT_EQ(g_pNMyInfo->GetEvItemCountID(7), 1);
    EXPECT_NE(g_pNMyInfo->GetPlayerInfoServerIdx(20), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(10)->nLevel, 8);
    EXPECT_EQ(g_pNMyInfo->m_Rank, 4);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 777);
    EXPECT_EQ(g_pNMyInfo->m_CurStamina, 9);
    EXPECT_EQ(g_pNMyInfo->m_MaxStamina, 30);  // not sent: kept
    ASSERT_NE(g_pNMyInfo->GetStageClearInfo(13), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetStageClearInfo(13)->nState, 2);
    EXPECT_EQ(popups.Types(), std::vector<int>{61});  // first clear of stage 13
    EXPECT_EQ(http.Count(49), 0);                     // the result window leads on
    EXPECT_EQ(Logs(7).size(), 1u);
    EXPECT_EQ(Logs(28).size(), 2u);
    EXPECT_EQ(Logs(29).size(), 1u);

    popups.asked.clear();
    // The first answer left a clear record for stage 13, and that record is what now suppresses
    // the popup.
    Answer(21, Result({"Result", "1", "bClear", "1", "Stage", "13", "State", "2"}));
    EXPECT_TRUE(popups.asked.empty());  // cleared before: no rating question
}

TEST_F(StageAnswers, ResultsThatDoNotShowAWindowGoBackToTheLobby) {
    InScene(eSCENE_TYPE_BATTLE);
    // Each case is a request number, the members of its answer and the popup types expected.
    // Whether the battle was lost or the result refused, with or without a popup, request 49 must
    // go out exactly once.
    struct Case {
        int request;
        std::vector<std::string> answer;
        std::vector<int> popups;
    } cases[] = {
        {21, {"Result", "1", "bClear", "0", "Stage", "2", "State", "1"}, {}},
        {21, {"Result", "-1"}, {1}},
        {21, {"Result", "-7"}, {}},
        {73, {"Result", "-1"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        http.Clear();
        popups.asked.clear();
        Answer(c.request, Result(c.answer));
        EXPECT_EQ(http.Count(49), 1);
        EXPECT_EQ(popups.Types(), c.popups);
    }
}

TEST_F(StageAnswers, ResultNamingAnUnknownStageKeepsNoClearRecord) {
    g_pNStage->SetStageID(13, true);
    // Stage 9999 is in no table, so it gets no record, but the gold of the same answer still
    // counts.
    Answer(21, Result({"Result", "1", "bClear", "1", "Stage", "9999", "State", "2", "Gold", "5"}));
    EXPECT_EQ(g_pNMyInfo->GetStageClearInfo(9999), nullptr);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 5);
}

TEST_F(StageAnswers, EventShopOfferOnlyWhenOffered) {
    // The flag decides, not the time: 600 is sent along but must be ignored while bEventShop is 0.
    Answer(21, Result({"Result", "1", "bEventShop", "0", "EventShopTime", "600"}));
    EXPECT_EQ(g_pNMyInfo->m_EventShopTime, 0u);
    // The offer is kept as a tick count in milliseconds, so 600 seconds become 600000. The exact
    // tick is not known here; reading the clock before and after the answer brackets it.
    uint32_t before = GetTickCount();
    Answer(21, Result({"Result", "1", "bEventShop", "1", "EventShopTime", "600"}));
    EXPECT_GE(g_pNMyInfo->m_EventShopTime, before + 600000u);
    EXPECT_LE(g_pNMyInfo->m_EventShopTime, GetTickCount() + 600000u);
}

TEST_F(StageAnswers, PvPStartFillsTheOpponentWithKnownMonstersOnly) {
    // The answer names no guild, so a name left from an earlier opponent has to be cleared.
    g_pNGuildInfo->m_DestGuildName = "old guild";
    NJson::Value answer = Result({"Result", "1", "GameKey", "pk", "FID", "77", "NickName", "Rival", "Score",
                                  "12", "skill1", "3", "skill2", "4", "Gold", "50"});
    // Monster 999 is unknown and is dropped, and the list closes up: of three rows two remain,
    // with table id 2 at index 1.
    answer["MONSTER"] = Rows({{"nID", "1", "Lev", "5", "EnLev", "1"}, {"nID", "999"}, {"nID", "2"}});
    Answer(71, answer);
    EXPECT_EQ(g_Http->m_BattleKey, "pk");
    EXPECT_EQ(g_pNStage->GetGameMode(), eGAME_MODE_PVP);
    EXPECT_EQ(g_pNMyInfo->m_BattleUID, 77);
    EXPECT_EQ(g_pNMyInfo->m_BattleNickName, "Rival");
    ASSERT_EQ(g_pNMyInfo->GetBattlePlayerInfoCount(), 2);
    EXPECT_EQ(g_pNMyInfo->GetBattlePlayerInfoIdx(0)->nLevel, 5);
    EXPECT_EQ(g_pNMyInfo->GetBattlePlayerInfoIdx(1)->nTableID, 2);
    EXPECT_EQ(g_pNGuildInfo->m_DestGuildSkill1, 3);
    EXPECT_TRUE(g_pNGuildInfo->m_DestGuildName.empty());
    EXPECT_EQ(Logs(10).size(), 1u);

    http.Clear();
    g_Http->m_BattleKey = "pk";
    // With the last known monster gone the answer counts as a refused start: the key stays "pk"
    // and stamina is asked for once.
    answer["MONSTER"] = Rows({{"nID", "999"}});
    answer["GameKey"] = "pk2";
    Answer(71, answer);  // no opponent the tables know: no battle
    EXPECT_EQ(g_Http->m_BattleKey, "pk");
    EXPECT_EQ(http.Count(37), 1);
}

TEST_F(StageAnswers, PvPResultSettles) {
    InScene(eSCENE_TYPE_BATTLE);
    g_Http->m_BattleKey = "pk";
    g_pNMyInfo->m_Gold = 10;
    g_pNMyInfo->m_PvPScore = 100;
    Answer(73,
           Result({"Result", "1", "bWin", "1", "TotalGold", "60", "TotalScore", "120", "WinScore", "20"}));
    EXPECT_TRUE(g_Http->m_BattleKey.empty());
    EXPECT_EQ(g_pNMyInfo->m_Gold, 60);
    EXPECT_EQ(g_pNMyInfo->m_PvPScore, 100);  // the ranking answer brings it
    auto logs = Logs(11);
    ASSERT_EQ(logs.size(), 1u);
    // The log holds the gold from before the answer, so it has to be read before 60 replaces 10.
    EXPECT_EQ(logs[0].Int("OldMoney"), 10);
    // A settled PvP result does not ask for the lobby, unlike the refused one in the table above.
    EXPECT_EQ(http.Count(49), 0);
}

TEST_F(StageAnswers, RankingByScene) {
    NJson::Value answer = Result({"Score", "5", "Rank", "2", "UpdateDate", "90", "bReward", "1"});
    // Both rows have the same UID, so the later one replaces the earlier: one entry remains, with
    // score 8.
    answer["RANK"] = Rows({{"UID", "1", "Score", "9", "NickName", "a"}, {"UID", "1", "Score", "8"}});
    Answer(75, answer);  // title: the chain goes on
    EXPECT_EQ(LastProtocol(), 141);
    EXPECT_EQ(g_pNMyInfo->GetPvPRankInfoCount(), 1);
    EXPECT_EQ(g_pNMyInfo->GetPvPRankInfoIdx(0)->nScore, 8);
    EXPECT_EQ(g_pNMyInfo->m_PvPRank, 2);
    EXPECT_EQ(g_pNMyInfo->m_RemainBattleEnd, 90);
    EXPECT_TRUE(g_pNMyInfo->m_bPvPReward);

    InScene(eSCENE_TYPE_LOBBY);
    http.Clear();
    // No quest screen exists yet, so the answer must cope without one. The second answer finds the
    // screen and refreshes its list once.
    Answer(75, Result({"Score", "6"}));
    EXPECT_TRUE(http.requests.empty());
    EXPECT_EQ(g_pNMyInfo->m_PvPRank, 2);  // not sent: kept
    auto* quest = RecordingUiGameQuest::create();
    Screens()->setUiGameQuest(quest);
    Answer(75, Result({"Score", "6"}));
    EXPECT_EQ(quest->rankList->updateListCount, 1);
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(StageAnswers, SpecialStageRefreshByScene) {
    NJson::Value stages(NJson::objectValue);
    // 50 is in the table as a world and 500 as an id, and both are kept; 4242 matches neither.
    stages["STAGE"] = Rows({{"nID", "50", "M", "30"}, {"nID", "500"}, {"nID", "4242"}});
    Answer(47, stages);
    EXPECT_EQ(g_pNMyInfo->GetSpecialStageInfoCount(), 2);  // the unknown one is dropped
    EXPECT_EQ(g_pNMyInfo->GetSpecialStageInfoIdx(0)->nRemainMin, 30);
    EXPECT_EQ(LastProtocol(), 65);

    InScene(eSCENE_TYPE_LOBBY);
    http.Clear();
    // In the lobby, answer 49 leads to request 47 if the refresh flag is set, and to nothing
    // otherwise. Answer 47 then clears the flag, updates the lobby screen and does not go on to
    // request 65 as it did before.
    Answer(49, NJson::Value(NJson::objectValue));
    EXPECT_TRUE(http.requests.empty());
    g_pNLobby->m_bRefreshSpecialStage = true;
    Answer(49, NJson::Value(NJson::objectValue));
    EXPECT_EQ(LastProtocol(), 47);
    auto* lobby = RecordingUiGameLobby::create();
    Screens()->setUiGameLobby(lobby);
    Answer(47, stages);
    EXPECT_FALSE(g_pNLobby->m_bRefreshSpecialStage);
    EXPECT_EQ(lobby->advUpCount, 1);
    EXPECT_EQ(http.Count(65), 0);
}

TEST_F(StageAnswers, StaminaAndClearStates) {
    g_pNMyInfo->m_CurStamina = 7;
    g_pNMyInfo->m_RemainStaminaMin = 4;
    // Members missing from the answer keep their old values; a default of 0 would wipe the stamina
    // shown.
    Answer(37, Result({"S", "30"}));
    EXPECT_EQ(g_pNMyInfo->m_CurStamina, 7);
    EXPECT_EQ(g_pNMyInfo->m_RemainStaminaMin, 4);
    EXPECT_EQ(g_pNMyInfo->m_RemainStaminaSec, 30);
    Answer(37, Result({"CurStamina", "8", "M", "0", "S", "0"}));
    EXPECT_EQ(g_pNMyInfo->m_CurStamina, 8);

    NJson::Value stages(NJson::objectValue);
    // The unknown stage 31337 must neither hide the record for stage 2 nor stop the next request,
    // 89.
    stages["STAGE"] = Rows({{"nID", "2", "State", "2"}, {"nID", "31337", "State", "2"}});
    Answer(41, stages);
    EXPECT_NE(g_pNMyInfo->GetStageClearInfo(2), nullptr);
    EXPECT_EQ(LastProtocol(), 89);
}

TEST_F(StageAnswers, RewardAndRevive) {
    g_pNMyInfo->m_bPvPReward = true;
    auto* quest = RecordingUiGameQuest::create();
    // The screen has to be in place before the answer, which hides its reward button.
    Screens()->setUiGameQuest(quest);
    Answer(95, Result({"Result", "1"}));
    EXPECT_FALSE(g_pNMyInfo->m_bPvPReward);
    EXPECT_FALSE(quest->rewardButton->isVisible());
    EXPECT_EQ(LastProtocol(), 65);

    g_pNMyInfo->m_Cash = 30;
    Answer(97, Result({"Result", "1", "Cash", "25"}));
    // The new balance is the one the server sends, not a price taken off locally.
    EXPECT_EQ(g_pNMyInfo->m_Cash, 25);
    EXPECT_EQ(g_pNStage->GetStageState(), eSTAGE_STATE_RESURRECTION);
    EXPECT_EQ(popups.closed, std::vector<int>{12});
    EXPECT_EQ(Logs(4).size(), 1u);
}

}  // namespace
