/*
 * Sorts small lists of monsters, helpers, missions, friends and guild records with the NSort
 * comparators and compares the resulting id sequences with orders worked out by hand. The fixture
 * loads four species, 10 to 13, whose stats are picked to collide, so that the tie-breaking keys
 * decide many of the results. Monsters refer to a species by table id, and ids outside that table
 * play the missing species. One shared check tests the comparators' mathematical contract, apart
 * from any concrete order.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "ModelTestBase.h"
#include "foundation/NHelper.h"
#include "model/NSort.h"

namespace {

// Species 10 and 12 have the same hp, offence and move but different grade and attribute, so a
// comparison by those stats falls through to the next key. Species 13 does not grow with level and
// is the one with enhancement factors, so a change in its strength comes from enhancement alone.
class NSortTest : public ModelTest {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp keeps the test body from running, so no order is judged
        // against a table that failed to load.
        ModelTest::SetUp();
        // id: grade, attribute, hp/off (level 1, +per level), move, enhance factors
        ASSERT_TRUE(testsupport::LoadCharTable({
            {.id = 10,
             .grade = 1,
             .attribute = 2,
             .hp = 100,
             .hpPer = 10,
             .off = 50,
             .offPer = 5,
             .moveDist = 300},
            {.id = 11,
             .grade = 3,
             .attribute = 0,
             .hp = 90,
             .hpPer = 10,
             .off = 55,
             .offPer = 5,
             .moveDist = 300},
            {.id = 12,
             .grade = 2,
             .attribute = 1,
             .hp = 100,
             .hpPer = 10,
             .off = 50,
             .offPer = 5,
             .moveDist = 300},
            {.id = 13,
             .grade = 0,
             .attribute = 4,
             .hp = 120,
             .hpPer = 0,
             .off = 40,
             .offPer = 0,
             .moveDist = 250,
             .enhHp = 10,
             .enhOff = 10},
        }));
    }

    // Reduces a list to its server ids. They are unique within a box, so one literal list pins the
    // whole order, even between monsters of the same species.
    static std::vector<int> Sids(const std::vector<stPlayerInfo>& list) {
        std::vector<int> out;
        for (const auto& p : list) out.push_back(p.nServerIdx);
        return out;
    }

    // Irreflexive, asymmetric and transitive, incomparability transitive: what std::sort needs.
    template <typename T, typename Comp>
    static void ExpectStrictWeakOrder(const std::vector<T>& items, Comp comp) {
        auto equiv = [&](const T& a, const T& b) { return !comp(a, b) && !comp(b, a); };
        // Checks all pairs and triples, so the cost is cubic: a box of 42 monsters means 74088
        // triples for one comparator. Keep the lists passed in small.
        for (const T& a : items) {
            EXPECT_FALSE(comp(a, a));
            for (const T& b : items) {
                if (comp(a, b)) {
                    EXPECT_FALSE(comp(b, a));
                }
                for (const T& c : items) {
                    if (comp(a, b) && comp(b, c)) {
                        EXPECT_TRUE(comp(a, c));
                    }
                    // Ties must form groups. If a ties with b and b with c while a goes before c,
                    // std::sort has no consistent place for b and its behaviour is undefined.
                    if (equiv(a, b) && equiv(b, c)) {
                        EXPECT_TRUE(equiv(a, c));
                    }
                }
            }
        }
    }
};

TEST_F(NSortTest, GradeAndLevelOrdersOfOneSpecies) {
    std::vector<stPlayerInfo> box = {Mon(1, 10, 5), Mon(2, 10, 2)};
    std::sort(box.begin(), box.end(), NSort::CompSortGrade);
    EXPECT_EQ(Sids(box), (std::vector<int>{2, 1}));  // under grade, level runs low to high
    std::sort(box.begin(), box.end(), NSort::CompSortLevel);
    EXPECT_EQ(Sids(box), (std::vector<int>{1, 2}));
}

TEST_F(NSortTest, EachTypeKeyChain) {
    std::vector<stPlayerInfo> box = {Mon(1, 10, 1), Mon(2, 11, 1), Mon(3, 12, 3), Mon(4, 13, 1),
                                     Mon(5, 12, 1)};
    // Works on a copy, so each comparator starts from the same input order and not from the result
    // of the previous sort.
    auto sorted = [&](NSort::PlayerComp comp) {
        std::vector<stPlayerInfo> b = box;
        std::sort(b.begin(), b.end(), comp);
        return Sids(b);
    };
    // Grades run high to low: species 11 (3), 12 (2), 10 (1), 13 (0). Monsters 5 and 3 are both
    // species 12, and level 1 goes before level 3.
    EXPECT_EQ(sorted(NSort::CompSortGrade), (std::vector<int>{2, 5, 3, 1, 4}));
    // Monster 3 leads with level 3. The other four are level 1 and follow by attribute, low first:
    // 0, 1, 2, 4.
    EXPECT_EQ(sorted(NSort::CompSortLevel), (std::vector<int>{3, 2, 5, 1, 4}));  // level, then attribute
    EXPECT_EQ(sorted(NSort::CompSortAtt), (std::vector<int>{2, 5, 3, 1, 4}));
    // hp: 3 -> 120, 4 -> 120, 1 -> 100, 5 -> 100, 2 -> 90; ties by grade low first
    EXPECT_EQ(sorted(NSort::CompSortHp), (std::vector<int>{4, 3, 1, 5, 2}));
}

TEST_F(NSortTest, OffenceTieGoesToLowerGradeAndBonusesCount) {
    // 10 and 12 have equal offence at equal levels; the lower grade leads.
    std::vector<stPlayerInfo> box = {Mon(1, 12, 1), Mon(2, 10, 1)};
    std::sort(box.begin(), box.end(), NSort::CompSortOffence);
    EXPECT_EQ(Sids(box), (std::vector<int>{2, 1}));

    stPlayerInfo weak = Mon(3, 13, 1, 2);  // 40 + 2 * 10 = 60 beats 50
    // The comparison below reads the record back from the account by server id, so it sees the
    // monster as the account holds it.
    g_pNMyInfo->AddPlayerInfo(weak);
    EXPECT_TRUE(NSort::CompSortOffence(*g_pNMyInfo->GetPlayerInfoServerIdx(3), box[0]));
}

TEST_F(NSortTest, MoveBonusCountsWholePointsOnly) {
    stPlayerInfo a = Mon(1, 12, 1), b = Mon(2, 10, 1);
    a.fMoveBonus = 2.9f;
    b.fMoveBonus = 2.1f;
    // Both count as 3.00 + 2; the tie passes to grade (10 has the lower one).
    EXPECT_TRUE(NSort::CompSortMove(b, a));
    // With the fractions counted, a would win by 2.9 to 2.1 and this would be true.
    EXPECT_FALSE(NSort::CompSortMove(a, b));
}

TEST_F(NSortTest, MissingSpeciesSortLastByIdInEveryType) {
    std::vector<stPlayerInfo> box;
    int sid = 1;
    for (int round = 0; round < 6; ++round)
        for (int tid : {99, 10, 77, 11, 12, 13, 98}) {
            // The levels cycle through 3, 5, 2, 4, 1 as sid grows. Seven species against a cycle
            // of five give each species all five levels, and the sixth round repeats the first
            // round's, so the box also holds pairs equal in species and level.
            int level = 1 + (sid * 7) % 5;
            box.push_back(Mon(sid++, tid, level));
        }
    for (int type = 0; type < 6; ++type) {
        NSort::PlayerComp comp = NSort::GetPlayerComp(type);
        // Stops here on a null comparator, which would otherwise be called below.
        ASSERT_NE(comp, nullptr);
        ExpectStrictWeakOrder(box, comp);
        std::vector<stPlayerInfo> b = box;
        std::sort(b.begin(), b.end(), comp);
        // All known species first, then 77, 98, 99.
        std::vector<int> tail;
        // Three unknown ids in six rounds make 18 of the 42 monsters, so the tail starts at index
        // 24.
        for (size_t i = b.size() - 18; i < b.size(); ++i) tail.push_back(b[i].nTableID);
        EXPECT_TRUE(std::is_sorted(tail.begin(), tail.end())) << type;
        // Together with the sorted check this proves the split: a known species in the tail has an
        // id of at most 13 and would have to stand in front.
        EXPECT_EQ(tail.front(), 77) << type;
        // No element may belong before its left neighbour, whichever way ties were laid out.
        for (size_t i = 1; i < b.size(); ++i) EXPECT_FALSE(comp(b[i], b[i - 1])) << type;
    }
    EXPECT_EQ(NSort::GetPlayerComp(6), nullptr);
    EXPECT_EQ(NSort::GetPlayerComp(-1), nullptr);
}

TEST_F(NSortTest, HelperOrderMatchesBoxOrder) {
    std::vector<stPlayerInfo> box = {Mon(1, 11, 2), Mon(2, 10, 4), Mon(3, 13, 1, 1), Mon(4, 12, 4)};
    // Must come before the helpers are built from these records, so that both lists compare the
    // same enhanced stats; monster 3 is enhanced once.
    for (auto& p : box) NHelper::UpdateEnhanceStat(&p);
    for (int type = 0; type < 6; ++type) {
        std::vector<stHelperInfo> helpers;
        for (const auto& p : box) helpers.emplace_back(p.nServerIdx, 0, false, "", p);
        std::vector<stPlayerInfo> b = box;
        std::sort(b.begin(), b.end(), NSort::GetPlayerComp(type));
        std::sort(helpers.begin(), helpers.end(), NSort::GetHelperComp(type));
        for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(helpers[i].nUID, b[i].nServerIdx) << type;
    }
}

TEST_F(NSortTest, MissionsRewardFirstDoneLast) {
    std::vector<stMissionInfo> list;
    const int states[] = {3, 1, 2, 1}, ids[] = {5, 9, 7, 2};
    for (int i = 0; i < 4; ++i) {
        stMissionInfo m;
        m.nID = ids[i];
        m.nState = states[i];
        list.push_back(m);
    }
    // The states do not sort by number: 2 comes first, then 1, then 3. Missions 2 and 9 share
    // state 1 and go by lower id.
    std::sort(list.begin(), list.end(), NSort::CompMissionSort);
    std::vector<int> order;
    for (const auto& m : list) order.push_back(m.nID);
    EXPECT_EQ(order, (std::vector<int>{7, 2, 9, 5}));
}

TEST_F(NSortTest, FriendOrders) {
    std::vector<stGameFriendInfo> friends = {
        stGameFriendInfo(3, 0, 50, "bob", 0, 0, 0, 0, 0, false, stPlayerInfo()),
        stGameFriendInfo(1, 0, 50, "Zed", 0, 0, 0, 0, 0, false, stPlayerInfo()),
        stGameFriendInfo(2, 0, 90, "al", 0, 0, 0, 0, 0, false, stPlayerInfo()),
    };
    std::sort(friends.begin(), friends.end(), NSort::CompGameFriendSortName);
    EXPECT_EQ(friends[0].NickName, "Zed");  // bytewise: upper case first
    EXPECT_EQ(friends[1].NickName, "al");
    std::sort(friends.begin(), friends.end(), NSort::CompGameFriendSortLogin);
    EXPECT_EQ(friends[0].nFID, 2);  // "PM" high first
    EXPECT_EQ(friends[1].nFID, 1);  // then user id low first
    EXPECT_EQ(friends[2].nFID, 3);
}

TEST_F(NSortTest, GuildMemberRecords) {
    auto member = [](int uid, int pos, int level, const char* nick) {
        stGuildMemberInfo m;
        m.nUID = uid;
        m.nPos = pos;
        m.nUserLev = level;
        m.NickName = nick;
        return m;
    };
    std::vector<stGuildMemberInfo> list = {member(1, 2, 10, "b"), member(2, 2, 30, "z"), member(3, 1, 5, "m"),
                                           member(4, 2, 10, "a")};
    // Position decides first, low to high, so member 3 leads despite the lowest level. Within
    // position 2 the higher level goes first, and members 4 and 1, both level 10, go by nickname.
    std::sort(list.begin(), list.end(), NSort::CompGuildMemberSort);
    std::vector<int> order;
    for (const auto& m : list) order.push_back(m.nUID);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1}));
}

TEST_F(NSortTest, GuildMemberIdsUseLeaderMonstersAndPutUnknownIdsLast) {
    auto add = [](int uid, int leader, int level, int enhance) {
        stGuildMemberInfo m;
        m.nUID = uid;
        m.nLeaderID = leader;
        m.nLeaderLev = level;
        m.nLeaderEnLev = enhance;
        g_pNGuildInfo->AddMyGuildMember(m);
    };
    add(1, 13, 1, 0);  // hp 120
    add(2, 10, 1, 0);  // hp 100
    add(3, 13, 1, 3);  // hp 150 with the enhancement
    // The comparator gets bare user ids and looks the members up in g_pNGuildInfo. Ids 8 and 9
    // were never added; they must still compare consistently, and end up behind the known ones in
    // id order.
    std::vector<int> ids = {9, 1, 2, 8, 3};
    ExpectStrictWeakOrder(ids, NSort::CompGuildMemberSortHp);
    EXPECT_FALSE(NSort::CompGuildMemberSortHp(9, 1));
    EXPECT_TRUE(NSort::CompGuildMemberSortHp(1, 9));
    std::sort(ids.begin(), ids.end(), NSort::CompGuildMemberSortHp);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 8, 9}));
}

TEST_F(NSortTest, GuildBattleOpponentsByStrength) {
    auto enemy = [](int uid, int rank, int tid, int level) {
        stGuildPvPEnemyInfo e;
        e.nUID = uid;
        e.nRank = rank;
        e.PlayerInfo.nTableID = tid;
        e.PlayerInfo.nLevel = level;
        return e;
    };
    // 10 and 12 at level 1: strength 150 each; then level, rank, user id decide.
    std::vector<stGuildPvPEnemyInfo> list = {enemy(5, 1, 10, 1), enemy(4, 1, 12, 1), enemy(3, 2, 10, 1),
                                             enemy(2, 0, 10, 3)};
    // Opponent 2 is level 3: hp 120 plus offence 60 gives 180, which beats its rank of 0. Among
    // the three at 150 the higher rank number goes first, so 3 leads, and then 4 goes before 5 by
    // user id.
    std::sort(list.begin(), list.end(), NSort::CompGuildPvPEnemySort);
    std::vector<int> order;
    for (const auto& e : list) order.push_back(e.nUID);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5}));
}

}  // namespace
