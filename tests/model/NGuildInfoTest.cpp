/*
 * Checks the guild data kept in g_pNGuildInfo: raid party, members, skills, guild battle opponents
 * and raid monsters. The fixture starts each test from a reset model in which the player's own id
 * is 100. Tests fill the lists through the Add methods, call the sort, update or clear under test,
 * and read the entries back by index or id. Members are held as records and also as a separate
 * list of ids, which the tests check side by side.
 */
#include <vector>

#include "ModelTestBase.h"
#include "battle/NObject_Monster.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"

namespace {

using testsupport::TblFixture;

class NGuildInfoTest : public ModelTest {
protected:
    // Adding an id that is already there replaces its record, which one test uses to change a
    // level.
    static void Member(int uid, int level = 1, const char* nick = "") {
        stGuildMemberInfo m;
        m.nUID = uid;
        m.nUserLev = level;
        m.NickName = nick;
        g_pNGuildInfo->AddMyGuildMember(m);
    }
    // Collects the ids in index order, so a comparison checks the order as well as the content.
    static std::vector<int> RaidParty() {
        std::vector<int> out;
        for (int i = 0; i < g_pNGuildInfo->GetRaidMemberCount(); ++i)
            out.push_back(g_pNGuildInfo->GetRaidMemberUid(i));
        return out;
    }
};

TEST_F(NGuildInfoTest, RaidPartyHoldsElevenWithMeFirst) {
    g_pNGuildInfo->AddRaidMemberUID(1);
    g_pNGuildInfo->AddRaidMemberUID(2);
    g_pNGuildInfo->AddRaidMemberUID(kMyUID);
    g_pNGuildInfo->AddRaidMemberUID(2);  // repeated
    EXPECT_EQ(RaidParty(), (std::vector<int>{kMyUID, 1, 2}));
    // The party already holds 100, 1 and 2, so ids 3 to 10 fill the remaining eight places. That
    // puts id 10 at index 10 and leaves 11 to 20 out.
    for (int uid = 3; uid <= 20; ++uid) g_pNGuildInfo->AddRaidMemberUID(uid);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMemberCount(), 11);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMemberUid(10), 10);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMemberIdxFromID(11), -1);  // the twelfth was ignored
    EXPECT_EQ(g_pNGuildInfo->GetRaidMemberUid(11), -1);
    // Removing the first entry moves the others up, so id 1 goes from index 1 to 0.
    g_pNGuildInfo->DeleteRaidMemberUID(kMyUID);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMemberIdxFromID(1), 0);
}

TEST_F(NGuildInfoTest, MembersAndTheirIds) {
    Member(kMyUID);
    Member(5);
    Member(6);
    Member(5, 40);  // overwrite
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberCount(), 3);
    EXPECT_EQ(g_pNGuildInfo->GetGuildMemberUIDList(), (std::vector<int>{5, 6}));  // never my own id
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(5)->nUserLev, 40);
    // This index counts in the id list, which leaves out my own id: 0 is member 5 and 1 is member
    // 6. Past the end the answer is null.
    EXPECT_EQ(g_pNGuildInfo->GetGuildMemberUIDInfoIdx(1)->nUID, 6);
    EXPECT_EQ(g_pNGuildInfo->GetGuildMemberUIDInfoIdx(2), nullptr);

    // Naming a master sets the position of each member, 1 for the master and 2 for the others.
    g_pNGuildInfo->SetGuildMasterID(6);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(6)->nPos, 1);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(5)->nPos, 2);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(kMyUID)->nPos, 2);
    EXPECT_FALSE(g_pNGuildInfo->IsGuildMaster());
    g_pNGuildInfo->SetGuildMasterID(kMyUID);
    EXPECT_TRUE(g_pNGuildInfo->IsGuildMaster());

    g_pNGuildInfo->SortMyGuildMember();
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberIdx(0)->nUID, kMyUID);  // the master leads
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberIdx(1)->nUID, 5);

    // Removal has to reach both the records and the id list, or a sort or lookup would meet an id
    // without a member.
    g_pNGuildInfo->DeleteMyGuildMember(5);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(5), nullptr);
    EXPECT_EQ(g_pNGuildInfo->GetGuildMemberUIDList(), (std::vector<int>{6}));
}

TEST_F(NGuildInfoTest, MemberIdSortRemembersItsType) {
    // Member 6 has the leader of grade 4 and member 5 the one of grade 1, so a sort by grade has
    // to turn the order round.
    ASSERT_TRUE(testsupport::LoadCharTable({{.id = 1, .grade = 1}, {.id = 2, .grade = 4}}));
    stGuildMemberInfo a, b;
    a.nUID = 5;
    a.nLeaderID = 1;
    b.nUID = 6;
    b.nLeaderID = 2;
    g_pNGuildInfo->AddMyGuildMember(a);
    g_pNGuildInfo->AddMyGuildMember(b);
    // An id can be listed without a record. It has no leader to compare, so the sort must cope
    // with it and place it last.
    g_pNGuildInfo->AddGuildMemberUID(3);  // no member record
    g_pNGuildInfo->SortGuildMemberUID(eMOB_SORT_GRADE);
    EXPECT_EQ(g_pNGuildInfo->GetGuildMemberUIDList(), (std::vector<int>{6, 5, 3}));
    g_pNGuildInfo->SortGuildMemberUID(9);  // remembered only
    EXPECT_EQ(g_pNGuildInfo->m_MemberSortType, 9);
    EXPECT_EQ(g_pNGuildInfo->GetGuildMemberUIDList(), (std::vector<int>{6, 5, 3}));
}

TEST_F(NGuildInfoTest, SkillPercentNeedsGuildAndMatchingType) {
    TblFixture<TblGuildSKill> t(2);
    auto add = [&t](int id, int type, int value) {
        TblGuildSKill& r = t.Add();
        r.nID = static_cast<uint16_t>(id);
        r.eType = static_cast<uint8_t>(type);
        r.nValue = value;
    };
    // The rows are id, type and value. Two steps of type 1 give 5 and 10, so the result shows
    // which step was used.
    add(1, 1, 5);
    add(2, 1, 10);
    add(3, 0, 7);
    add(4, 9, 1);  // a type without a slot
    ASSERT_TRUE(t.LoadInto(*g_pNTblGuildSKill));

    // nSkill is indexed by type and holds the id of the row the guild has. Slot 0 is given row 2,
    // a type 1 row, to show that a mismatch counts for nothing.
    g_pNGuildInfo->m_MyGuild.nSkill[1] = 2;
    g_pNGuildInfo->m_MyGuild.nSkill[0] = 2;
    EXPECT_EQ(g_pNGuildInfo->GetSkillPer(1), 0);  // not in a guild
    g_pNGuildInfo->m_MyGuild.nGuildID = 3;
    EXPECT_EQ(g_pNGuildInfo->GetSkillPer(1), 10);
    EXPECT_EQ(g_pNGuildInfo->GetSkillPer(0), 0);  // row 2 is of type 1
    EXPECT_EQ(g_pNGuildInfo->GetSkillPer(4), 0);
    // A skill counts as held when the slot of its type has that row or a higher one: row 2 covers
    // 1 and 2.
    EXPECT_TRUE(g_pNGuildInfo->IsHaveSkill(1));
    EXPECT_TRUE(g_pNGuildInfo->IsHaveSkill(2));
    EXPECT_FALSE(g_pNGuildInfo->IsHaveSkill(3));  // held row 2 of type 0 is below 3
    g_pNGuildInfo->m_MyGuild.nSkill[0] = 3;
    EXPECT_TRUE(g_pNGuildInfo->IsHaveSkill(3));
    // Row 4 has a type without a slot and row 50 does not exist; both must answer false without
    // reading past the slots.
    EXPECT_FALSE(g_pNGuildInfo->IsHaveSkill(4));
    EXPECT_FALSE(g_pNGuildInfo->IsHaveSkill(50));
}

TEST_F(NGuildInfoTest, GuildBattleKeepsSevenStrongestPlusTheTopLevelOne) {
    ASSERT_TRUE(
        testsupport::LoadCharTable({{.id = 1, .hp = 100, .hpPer = 10, .off = 10, .offPer = 1, .enhHp = 10}}));
    // Nine from the MONSTER list: strength grows with the level.
    for (int i = 0; i < 9; ++i) g_pNGuildInfo->AddGuildPvPEnemyInfo(10 + i, 0, 1 + i, 1, 0, "m", false);
    // With true the list is sorted and cut to seven. Ids 10 to 18 have levels 1 to 9, so the two
    // weakest, 10 and 11, drop out and 12 is last.
    g_pNGuildInfo->SortGuildPvPEnemyInfo(true);
    ASSERT_EQ(g_pNGuildInfo->GetGuildPvPEnemyCount(), 7);
    EXPECT_EQ(g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(0)->nUID, 18);
    EXPECT_EQ(g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(6)->nUID, 12);

    // The top-level one: level 2 but enhanced, so it ranks among the others.
    g_pNGuildInfo->AddGuildPvPEnemyInfo(99, 5, 2, 1, 3, nullptr, true);
    // With false the list is sorted but not cut, so the added opponent makes eight.
    g_pNGuildInfo->SortGuildPvPEnemyInfo(false);
    ASSERT_EQ(g_pNGuildInfo->GetGuildPvPEnemyCount(), 8);
    std::vector<int> order;
    for (int i = 0; i < 8; ++i) order.push_back(g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(i)->nUID);
    // At level 2, opponent 99 would rank below 12, which has level 3. Its enhancement lifts it
    // above 13, at level 4.
    EXPECT_EQ(order, (std::vector<int>{18, 17, 16, 15, 14, 99, 13, 12}));
    const stGuildPvPEnemyInfo* top = g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(5);
    EXPECT_TRUE(top->bMaster);
    // Enhancement 3 times the 10 hit points a step in the character row gives 30.
    EXPECT_EQ(top->PlayerInfo.nHpBonus, 30);
    EXPECT_EQ(g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(8), nullptr);
}

TEST_F(NGuildInfoTest, RaidBossHitPointsFromTheBattleObjects) {
    // The objects are reference counted, and new leaves this test holding one reference to each,
    // which it must release at the end.
    auto* boss = new NObject_Monster();
    // Size type 2 marks the boss, the only monster that counts towards the boss percentage.
    boss->eSizeType = 2;
    boss->SetMaxHP(400);
    boss->SetCurHP(100);
    auto* minion = new NObject_Monster();
    minion->SetMaxHP(50);
    minion->SetCurHP(20);

    stGuildRaidMobInfo a, b, c;
    a.nIdx = 1;
    a.nMobHP = 400;
    a.setpMonster(boss);
    b.nIdx = 2;
    b.setpMonster(minion);
    c.nIdx = 3;
    c.nMobHP = 77;  // no battle object
    g_pNGuildInfo->AddRaidMobInfo(a);
    g_pNGuildInfo->AddRaidMobInfo(b);
    g_pNGuildInfo->AddRaidMobInfo(c);
    EXPECT_EQ(boss->getReferenceCount(), 3u);  // mine, a's and the list's copy

    // Copies the current hit points from each battle object into its entry. Entry 3 has no object
    // and must keep its 77.
    g_pNGuildInfo->UpdateRaidMobInfoHp();
    EXPECT_EQ(g_pNGuildInfo->GetRaidMobInfoSIdx(1)->nMobHP, 100);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMobInfoSIdx(2)->nMobHP, 20);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMobInfoSIdx(3)->nMobHP, 77);
    // 100 of 400 is 25 percent; the minion's 20 of 50 has no part in it.
    EXPECT_FLOAT_EQ(g_pNGuildInfo->m_RaidBossHpPer, 25.0f);
    EXPECT_EQ(g_pNGuildInfo->GetRaidMobInfoSIdx(4), nullptr);

    // Frees the references held by the list's copies. Once a lets go as well, only this test's own
    // reference to the boss is left.
    g_pNGuildInfo->ClearRaidMobInfo();
    a.setpMonster(nullptr);
    // Setting the object it already holds must not add or drop a reference, so the count stays at
    // two: this test's and b's.
    b.setpMonster(minion);  // the same object again changes nothing
    EXPECT_EQ(boss->getReferenceCount(), 1u);
    EXPECT_EQ(minion->getReferenceCount(), 2u);
    boss->release();
    b.setpMonster(nullptr);
    minion->release();
}

// The three clears reach further each time, so they are called from the narrowest to the widest,
// with the survivors checked after each.
TEST_F(NGuildInfoTest, ClearingKeepsWhatEachClearLeaves) {
    g_pNGuildInfo->m_MyGuild.nGuildID = 4;
    g_pNGuildInfo->m_MyGuild.Name = "g";
    Member(5);
    stGuildRankInfo rank;
    g_pNGuildInfo->AddGuildRankInfo(rank);
    stGuildRecommandInfo rec;
    g_pNGuildInfo->AddGuildRecommandInfo(rec);
    g_pNGuildInfo->m_RequestGuildID = 9;
    g_pNGuildInfo->m_RequestGuildName = "asked";
    g_pNGuildInfo->AddRaidMemberUID(5);

    // Empties my guild and its members but leaves the recommended guilds for the next step.
    g_pNGuildInfo->ClearLeaderChangeGuildInfo();
    EXPECT_FALSE(g_pNGuildInfo->IsInGuild());
    EXPECT_TRUE(g_pNGuildInfo->m_MyGuild.Name.empty());
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberCount(), 0);
    EXPECT_EQ(g_pNGuildInfo->GetGuildRecommandCount(), 1);

    g_pNGuildInfo->ClearMyGuild();
    EXPECT_EQ(g_pNGuildInfo->GetGuildRecommandCount(), 0);
    EXPECT_EQ(g_pNGuildInfo->GetGuildRankCount(), 1);

    // Also drops the ranking and the requested guild's id, while the requested name and the raid
    // party remain.
    g_pNGuildInfo->Clear();
    EXPECT_EQ(g_pNGuildInfo->GetGuildRankCount(), 0);
    EXPECT_EQ(g_pNGuildInfo->m_RequestGuildID, 0);
    EXPECT_EQ(g_pNGuildInfo->m_RequestGuildName, "asked");
    EXPECT_EQ(g_pNGuildInfo->GetRaidMemberCount(), 1);  // raid data stays
}

}  // namespace
