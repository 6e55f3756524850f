/*
 * Covers guild raids and guild battles: the requests that start and end them, and how the answers
 * change g_pNGuildInfo, the player's gold and the scene. An answer has the number after its
 * request's, so 180 answers 179. A start answer is filtered against the loaded tables, and the
 * scene switch is asked for only if an opponent is left; otherwise the information is requested
 * again. A failed or given-up result sends request 49 and notes where in the lobby to return.
 * Tests load their tables first, because an id without a row counts as unknown.
 */
#include "FamilyTestBase.h"
#include "battle/NObject_Monster.h"
#include "lobby/NUiGameQuest.h"

namespace {

class GuildBattleRequests : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // Species 3 and 4 are the ones loaded here, so 77 can serve as the unknown one. A failed
        // ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(testsupport::LoadCharTable({{3, 0, 0, 100, 10, 50, 5}, {4, 0, 0, 10, 1, 5, 1}}));
    }
    // On a failed load, ASSERT_TRUE leaves only this helper: the test is marked as failed but goes
    // on. The same holds for LoadRaid.
    static void LoadMob(int id) {
        testsupport::TblFixture<TblMob> t(4);
        t.Add().nID = id;
        ASSERT_TRUE(t.LoadInto(*g_pNTblMob));
    }
    // The result request finds its week through this row: raid 4 loaded with week 12 sends Week
    // 12.
    static void LoadRaid(int id, int week) {
        testsupport::TblFixture<TblGuildRaid> t(4);
        TblGuildRaid& r = t.Add();
        r.nID = id;
        r.nWeek = week;
        ASSERT_TRUE(t.LoadInto(*g_pNTblGuildRaid));
    }
    // Rank and EnLev are the same for each enemy, so among enemies of one species only the level
    // makes a difference. Numbers are sent as strings, as in the other answers.
    static NJson::Value Enemy(int uid, int tableId, int level) {
        return Obj({"UID", std::to_string(uid), "Rank", "1", "Lev", std::to_string(level), "nID",
                    std::to_string(tableId), "EnLev", "0", "NickName", "e" + std::to_string(uid)});
    }
};

TEST_F(GuildBattleRequests, RequestsCarryTheirKeys) {
    stPlayerInfo leader(3, 1, 55, 0, 0, 0, false, 0, 0, false);
    g_pNMyInfo->AddPlayerInfo(leader);
    g_pNMyInfo->SetSelectPartyIdx(0);
    // SID is the server's id and not the party position: slot 0 of party 0 holds 55, and the raid
    // start sends 55.
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 55);
    // A chosen item becomes a flag in the member with its number: item 2 gives Item2 = 1 while
    // Item1 stays 0.
    g_pNMyInfo->AddBattleItem(2);
    g_pNGuildInfo->m_RaidMapID = 4;
    g_Http->m_BattleKey = "K1";
    struct Case {
        int protocol;
        void (*send)();
        // The lists are compared position by position, so they must be written in sorted order
        // with capitals before small letters: UID stands before bWin.
        std::vector<std::string> keys;
    } cases[] = {
        {177, [] { g_Http->SendGuildRaidInfoReq(); }, {"UID"}},
        {179, [] { g_Http->SendGuildRaidStartReq(); }, {"Item1", "Item2", "Item3", "MapID", "SID", "UID"}},
        {181, [] { g_Http->SendGuildRaidResultReq(true); }, {"GiveUp", "KEY", "UID"}},
        {183, [] { g_Http->SendGuildRaidRewardReq(); }, {"UID"}},
        {185, [] { g_Http->SendGuildPvPInfoReq(1, 200); }, {"Max", "Min", "UID"}},
        {187, [] { g_Http->SendGuildPvPStartReq(); }, {"Item1", "Item2", "Item3", "SID", "UID"}},
        {189, [] { g_Http->SendGuildPvPResultReq(true); }, {"KEY", "UID", "bWin"}},
        {191, [] { g_Http->SendGuildPvPRewardReq(); }, {"UID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        c.send();
        // The whole list is compared, so an extra member fails too. For 181 this shows that a
        // given-up raid goes out without Money, Week and MONSTER.
        EXPECT_EQ(Keys(Last(c.protocol)), c.keys);
    }
    EXPECT_EQ(Last(179).Int("SID"), 55);
    EXPECT_EQ(Last(179).Int("Item1"), 0);
    EXPECT_EQ(Last(179).Int("Item2"), 1);
    EXPECT_EQ(Last(179).Int("MapID"), 4);
    EXPECT_EQ(Last(181).body["KEY"].asString(), "K1");
}

TEST_F(GuildBattleRequests, RaidResultListsTheBossesThatHaveBattleObjects) {
    LoadRaid(4, 12);
    g_pNGuildInfo->m_RaidMapID = 4;
    g_pNStage->SetGold(77);
    auto* boss = new NObject_Monster();
    boss->SetMaxHP(400);
    boss->SetCurHP(150);
    stGuildRaidMobInfo a, b;
    a.nIdx = 1;
    a.setpMonster(boss);
    // b gets no monster on purpose: it is in the raid list but must be missing from the request.
    b.nIdx = 2;
    g_pNGuildInfo->AddRaidMobInfo(a);
    g_pNGuildInfo->AddRaidMobInfo(b);
    // This drops the test's own reference. The boss is read again by the request below and lives
    // on through the raid infos.
    boss->release();
    g_Http->SendGuildRaidResultReq(false);
    const auto& r = Last(181);
    EXPECT_EQ(r.Int("Money"), 77);
    EXPECT_EQ(r.Int("Week"), 12);
    ASSERT_EQ(r.body["MONSTER"].size(), 1u);
    EXPECT_EQ(r.body["MONSTER"][0]["idx"].asString(), "1");
    // The remaining 150 is reported, not the maximum of 400.
    EXPECT_EQ(r.body["MONSTER"][0]["nMobHP"].asString(), "150");

    g_pNGuildInfo->m_RaidMapID = 5;  // no such raid row: as a given-up raid
    g_Http->SendGuildRaidResultReq(false);
    EXPECT_EQ(Keys(Last(181)), (std::vector<std::string>{"GiveUp", "KEY", "UID"}));
}

TEST_F(GuildBattleRequests, RaidStartNeedsABossItCanShow) {
    LoadMob(8);
    g_pNMyInfo->m_Gold = 500;
    NJson::Value start = Obj({"Result", "1", "GameKey", "G1", "Gold", "400", "cnt", "3"});
    // Result 1 alone does not start a raid. The only boss sent is 99 and the table holds just 8,
    // so the list stays empty and the raid information is asked for again.
    start["MONSTER"] = List({Obj({"idx", "1", "nMobID", "99", "nMobHP", "100"})});
    Answer(180, start);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMobCount(), 0);
    EXPECT_FALSE(SceneSwitchAsked());
    EXPECT_EQ(http.Count(177), 1);
    EXPECT_EQ(LastLog(33), nullptr);  // no battle, no start record

    // Boss 99 is dropped and the other moves up, so list index 0 holds the server's idx 2. Code
    // that reports a boss back must use nIdx, not its position in the list.
    start["MONSTER"] = List({Obj({"idx", "1", "nMobID", "99", "nMobHP", "100"}),
                             Obj({"idx", "2", "nMobID", "8", "nMobHP", "300", "PosX", "1.5"})});
    Answer(180, start);
    ASSERT_EQ(g_pNGuildInfo->GetRaidMobCount(), 1);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMobInfoIdx(0)->nIdx, 2);
    EXPECT_FLOAT_EQ(g_pNGuildInfo->GetRaidMobInfoIdx(0)->Pos.x, 1.5f);
    EXPECT_EQ(g_Http->m_BattleKey, "G1");
    // Gold is the new total: 400 replaces 500.
    EXPECT_EQ(g_pNMyInfo->m_Gold, 400);
    EXPECT_EQ(g_pNGuildInfo->m_RaidCount, 3);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMemberUid(0), kMyUID);
    EXPECT_EQ(g_pNStage->GetGameMode(), eGAME_MODE_GUILD_RAID);
    EXPECT_TRUE(SceneSwitchAsked());
    ASSERT_NE(LastLog(33), nullptr);
}

TEST_F(GuildBattleRequests, RaidStartFailures) {
    auto* quest = testsupport::RecordingUiGameQuest::create();
    // Any value other than -1 would do here; it makes the reset by the failures visible.
    quest->m_SubUiType = 7;
    Screens()->setUiGameQuest(quest);
    for (const char* code : {"-1", "-2", "-3", "-4", "-9"}) Answer(180, Obj({"Result", code}));
    // The five codes together leave four texts, in this order, and a single new request for the
    // raid information.
    EXPECT_EQ(AskedStrings(), (std::vector<int>{1636, 162, 1637, 1639}));
    EXPECT_EQ(http.Count(177), 1);
    EXPECT_EQ(quest->m_SubUiType, -1);
    EXPECT_FALSE(SceneSwitchAsked());
}

TEST_F(GuildBattleRequests, RaidResultNeverStrandsThePlayer) {
    g_pNStage->SetSceneType(eSCENE_TYPE_BATTLE);
    struct Case {
        NJson::Value answer;
        // A message of -1 means that no popup is expected.
        int message;
    } cases[] = {
        {Obj({"Result", "-2"}), 1067},
        {Obj({"Result", "-1"}), -1},
        {Obj({"Result", "1", "GiveUp", "1"}), -1},
    };
    // Two refusals and a give-up must all end in request 49 with the raid as the return type. The
    // records are cleared on each pass so that the count and the first popup belong to that case.
    for (const Case& c : cases) {
        http.Clear();
        popups.asked.clear();
        Answer(182, c.answer);
        EXPECT_EQ(http.Count(49), 1);
        EXPECT_EQ(g_pNLobby->m_ReturnType, eLOBBY_RETURN_RAID);
        EXPECT_EQ(popups.asked.empty() ? -1 : popups.asked[0].contentsId, c.message);
    }
    http.Clear();
    g_pNMyInfo->m_Gold = 100;
    g_pNGuildInfo->m_RaidRemainMin = 30;
    // Gold is again a total: 160 replaces 100, where adding would give 260. A raid that ended
    // normally sends no 49.
    Answer(182, Obj({"Result", "1", "Gold", "160"}));
    EXPECT_EQ(http.Count(49), 0);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 160);
    EXPECT_EQ(g_pNGuildInfo->m_RaidRemainMin, 30);  // no "M": the minutes stay
    ASSERT_NE(LastLog(34), nullptr);
}

TEST_F(GuildBattleRequests, GuildBattleKeepsTheSevenStrongestAndTheMaster) {
    // The master is described by members of the answer itself, not by a row in MONSTER. It joins
    // the chosen seven at level 1, although stronger members are left out.
    NJson::Value start = Obj({"Result",        "1",    "GameKey",      "P1", "Gold",     "10",  "cnt",  "4",
                              "DestGuildName", "Foes", "DestGuildLev", "3",  "UID",      "900", "Rank", "1",
                              "Lev",           "1",    "nID",          "4",  "NickName", "boss"});
    NJson::Value members(NJson::arrayValue);
    // Levels 1 to 10 go to ids 800 to 809. The seven strongest are 803 to 809, and the master
    // makes eight.
    for (int i = 0; i < 10; ++i) members.append(Enemy(800 + i, 3, 1 + i));
    // Level 50 would put it first, so it has to be dropped before the seven are picked. Dropped
    // afterwards, it would leave six members and a count of 7.
    members.append(Enemy(850, 77, 50));  // a species nobody knows
    start["MONSTER"] = members;
    Answer(188, start);
    ASSERT_EQ(g_pNGuildInfo->GetGuildPvPEnemyCount(), 8);
    bool master = false;
    for (int i = 0; i < 8; ++i) {
        stGuildPvPEnemyInfo* e = g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(i);
        EXPECT_NE(e->nUID, 850);
        EXPECT_FALSE(e->nUID >= 800 && e->nUID < 803) << e->nUID;  // the three weakest are gone
        master = master || e->nUID == 900;
    }
    EXPECT_TRUE(master);
    EXPECT_EQ(g_pNGuildInfo->m_DestGuildName, "Foes");
    EXPECT_EQ(g_pNGuildInfo->m_PvPCount, 4);
    EXPECT_EQ(g_pNStage->GetGameMode(), eGAME_MODE_GUILD_PVP);
    EXPECT_TRUE(SceneSwitchAsked());
    ASSERT_NE(LastLog(36), nullptr);
}

TEST_F(GuildBattleRequests, GuildBattleWithoutKnownOpponentsDoesNotStart) {
    // The master and the only member are both of species 77, so nobody is left to fight. The
    // battle information is requested again and no record 36 is written.
    NJson::Value start = Obj({"Result", "1", "GameKey", "P1", "nID", "77"});
    start["MONSTER"] = List({Enemy(801, 77, 1)});
    Answer(188, start);
    EXPECT_EQ(g_pNGuildInfo->GetGuildPvPEnemyCount(), 0);
    EXPECT_FALSE(SceneSwitchAsked());
    EXPECT_EQ(http.Count(185), 1);
    EXPECT_EQ(LastLog(36), nullptr);
}

TEST_F(GuildBattleRequests, InformationAnswersAndTheChain) {
    Answer(178, Obj({"nMapID", "3", "HPPer", "42.5", "cnt", "2", "bReward", "1"}));
    EXPECT_EQ(g_pNGuildInfo->m_RaidMapID, 3);
    EXPECT_FLOAT_EQ(g_pNGuildInfo->m_RaidBossHpPer, 42.5f);
    EXPECT_TRUE(g_pNGuildInfo->m_bRaidReward);
    EXPECT_EQ(http.Count(185), 1);
    EXPECT_EQ(Last(185).Int("Max"), 200);

    // This row must be gone after the answer, which the count of 1 checks.
    stGuildRankInfo old;
    g_pNGuildInfo->AddGuildPvPRankInfo(old);
    // The total goes under "scroe" and the score of a ranking row under "score". The answer is
    // matched by these exact keys, so both spellings have to stay.
    NJson::Value info = Obj({"cnt", "5", "scroe", "70", "bOpen", "1", "win", "2"});
    info["LIST"] = List({Obj({"GuildID", "4", "score", "900", "Name", "Top"})});
    Answer(186, info);
    ASSERT_EQ(g_pNGuildInfo->GetGuildPvPRankCount(), 1);
    EXPECT_EQ(g_pNGuildInfo->GetGuildPvPRankIdx(0)->nValue, 900);
    EXPECT_EQ(g_pNGuildInfo->m_PvPScore, 70);
    EXPECT_TRUE(g_pNGuildInfo->m_bPvPOpen);

    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    http.Clear();
    // Outside the lobby the same answer led straight to 185; in the lobby the next request comes
    // from the queue.
    Answer(178, Obj({}));
    EXPECT_TRUE(http.requests.empty());  // the follow-up queue is empty
}

TEST_F(GuildBattleRequests, Rewards) {
    testsupport::LoadStringTable({{1660, "+%d points"}});
    g_pNGuildInfo->m_MyGuild.nGuildID = 7;
    // The answer carries the new total while the text shows the gain: 1200 - 1000 = 200. The old
    // points must therefore be read before they are overwritten.
    g_pNGuildInfo->m_MyGuild.nPoint = 1000;
    g_pNGuildInfo->m_bPvPReward = true;
    Answer(192, Obj({"Result", "1", "point", "1200", "ArenaRank", "3"}));
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nPoint, 1200);
    EXPECT_EQ(popups.asked.back().contents, "+200 points");
    EXPECT_FALSE(g_pNGuildInfo->m_bPvPReward);
    Answer(192, Obj({"Result", "-5"}));
    EXPECT_EQ(popups.asked.back().contentsId, 1662);

    // The flag is set first so that its clearing shows. A granted raid reward also sends request
    // 65.
    g_pNGuildInfo->m_bRaidReward = true;
    Answer(184, Obj({"Result", "1", "Grade", "2"}));
    EXPECT_FALSE(g_pNGuildInfo->m_bRaidReward);
    EXPECT_EQ(http.Count(65), 1);
    EXPECT_EQ(popups.asked.back().contentsId, 1642);
    Answer(184, Obj({"Result", "-1"}));
    EXPECT_EQ(popups.asked.back().contentsId, 1644);
}

TEST_F(GuildBattleRequests, GuildBattleResult) {
    g_pNMyInfo->m_Gold = 100;
    g_pNGuildInfo->m_PvPCount = 3;
    // The new total comes as TotalGold here, where the raid result uses Gold.
    Answer(190, Obj({"Result", "1", "bwin", "1", "TotalGold", "180", "AddScore", "5"}));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 180);
    ASSERT_NE(LastLog(37), nullptr);
    // A failed result goes the same way as in a raid, with message 1067 and request 49, but notes
    // the guild battle as the place to return to.
    Answer(190, Obj({"Result", "-1"}));
    EXPECT_EQ(popups.asked.back().contentsId, 1067);
    EXPECT_EQ(http.Count(49), 1);
    EXPECT_EQ(g_pNLobby->m_ReturnType, eLOBBY_RETURN_GUILD_PVP);
}

}  // namespace
