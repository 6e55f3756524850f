/*
 * Decides which of two monsters, helpers, guild members, friends, missions or guild enemies comes
 * first in a list. The tests that take a monster sort type end in PlayerLess, which fetches both
 * species rows and lets ChainCompare walk the keys of that type; for guild members the user ids
 * are first turned into leader monsters. The Get...Comp functions map a sort type to its test and
 * give null outside 0 to 5, so callers must check. Tables and guild data are read during each
 * comparison and must stay unchanged while a sort runs.
 */
#include "model/NSort.h"

#include <cstring>

#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"

namespace NSort {

namespace {

// Three-way comparison: negative when a sorts first.
template <typename T>
int Cmp(T a, T b) {
    // Uses only "less than", so it cannot overflow as a subtraction could. Cmp(3, 5) gives -1;
    // with the arguments swapped it gives 1, which turns the order round.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int TotalOffence(const stPlayerInfo& p) {
    return NHelper::GetLevelOffence(p.nTableID, p.nLevel) + p.nOffenceBonus;
}
int TotalHp(const stPlayerInfo& p) {
    return NHelper::GetLevelHp(p.nTableID, p.nLevel) + p.nHpBonus;
}
float MoveValue(const TblChar& row, const stPlayerInfo& p) {
    // The bonus is cut to a whole number before it is added, so 1.9 counts as 1 and two monsters
    // that differ only in the fraction tie here.
    return row.GetMoveDist() + static_cast<float>(static_cast<int>(p.fMoveBonus));
}

// The key chains of the six monster sort types. Keys marked "higher first" are compared with the
// arguments swapped.
int ChainCompare(int type, const stPlayerInfo& a, const TblChar& ra, const stPlayerInfo& b,
                 const TblChar& rb) {
    int c = 0;
    switch (type) {
        case eMOB_SORT_GRADE:
            // A nonzero result settles the order and the next key is read only on a tie. With
            // grades 5 for a and 3 for b this is Cmp(3, 5) = -1, so a comes first; equal grades
            // then go by level, low to high.
            if ((c = Cmp<int>(rb.nGrade, ra.nGrade))) return c;
            if ((c = Cmp(a.nLevel, b.nLevel))) return c;
            return Cmp(a.nTableID, b.nTableID);
        case eMOB_SORT_LEVEL:
            if ((c = Cmp(b.nLevel, a.nLevel))) return c;
            if ((c = Cmp<int>(ra.eAttribute, rb.eAttribute))) return c;
            return Cmp(a.nTableID, b.nTableID);
        case eMOB_SORT_ATT:
            if ((c = Cmp<int>(ra.eAttribute, rb.eAttribute))) return c;
            if ((c = Cmp(a.nLevel, b.nLevel))) return c;
            return Cmp(a.nTableID, b.nTableID);
        case eMOB_SORT_OFFENCE:
            if ((c = Cmp(TotalOffence(b), TotalOffence(a)))) return c;
            // Leaves the switch for the shared tie-breaks below, while the first three types
            // return from their own chains.
            break;
        case eMOB_SORT_HP:
            if ((c = Cmp(TotalHp(b), TotalHp(a)))) return c;
            break;
        case eMOB_SORT_MOVE:
            if ((c = Cmp(MoveValue(rb, b), MoveValue(ra, a)))) return c;
            break;
        default:
            // An unknown type makes all monsters with a row equal, so PlayerLess is false both
            // ways and a sort has no order to apply.
            return 0;
    }
    // Tie-breaks of types 3 to 5: grade low to high, then level, then table id.
    if ((c = Cmp<int>(ra.nGrade, rb.nGrade))) return c;
    if ((c = Cmp(a.nLevel, b.nLevel))) return c;
    return Cmp(a.nTableID, b.nTableID);
}

// A monster whose species has no row sorts after every monster that has one, by table id.
bool PlayerLess(int type, const stPlayerInfo& a, const stPlayerInfo& b) {
    const TblChar* ra = g_pNTblChar->GetRecord(a.nTableID);
    const TblChar* rb = g_pNTblChar->GetRecord(b.nTableID);
    // Missing rows are settled before anything is dereferenced. Placing them all at the end keeps
    // the order consistent, which std::sort requires; reporting them as equal to every monster
    // would break it.
    if (!ra || !rb) {
        if (ra) return true;
        if (rb) return false;
        return a.nTableID < b.nTableID;
    }
    return ChainCompare(type, a, *ra, b, *rb) < 0;
}

stPlayerInfo LeaderOf(const stGuildMemberInfo& m) {
    stPlayerInfo p;
    p.nTableID = m.nLeaderID;
    p.nLevel = m.nLeaderLev;
    p.nEnhanceLevel = m.nLeaderEnLev;
    // Must follow the three assignments, as it works on the record they fill. It runs for both
    // members in each comparison.
    NHelper::UpdateEnhanceStat(&p);
    return p;
}

// A user id that is not among my guild's members sorts after every member, by user id.
bool GuildMemberLess(int type, int uidA, int uidB) {
    const stGuildMemberInfo* ma = g_pNGuildInfo->GetMyGuildMemberUID(uidA);
    const stGuildMemberInfo* mb = g_pNGuildInfo->GetMyGuildMemberUID(uidB);
    if (!ma || !mb) {
        if (ma) return true;
        if (mb) return false;
        return uidA < uidB;
    }
    // Members whose leaders tie on every key count as equal; the user id is compared only when a
    // member is not found.
    return PlayerLess(type, LeaderOf(*ma), LeaderOf(*mb));
}

// Puts missions with a reward to collect first, those in any other open state next and done ones
// last.
int MissionRank(int state) {
    if (state == eMISSION_STATE_REWARD) return 0;
    if (state == eMISSION_STATE_DONE) return 2;
    return 1;
}

int Strength(const stPlayerInfo& p) {
    return TotalHp(p) + TotalOffence(p);
}

}  // namespace

bool CompSortGrade(const stPlayerInfo& a, const stPlayerInfo& b) {
    return PlayerLess(eMOB_SORT_GRADE, a, b);
}
bool CompSortLevel(const stPlayerInfo& a, const stPlayerInfo& b) {
    return PlayerLess(eMOB_SORT_LEVEL, a, b);
}
bool CompSortAtt(const stPlayerInfo& a, const stPlayerInfo& b) {
    return PlayerLess(eMOB_SORT_ATT, a, b);
}
bool CompSortOffence(const stPlayerInfo& a, const stPlayerInfo& b) {
    return PlayerLess(eMOB_SORT_OFFENCE, a, b);
}
bool CompSortHp(const stPlayerInfo& a, const stPlayerInfo& b) {
    return PlayerLess(eMOB_SORT_HP, a, b);
}
bool CompSortMove(const stPlayerInfo& a, const stPlayerInfo& b) {
    return PlayerLess(eMOB_SORT_MOVE, a, b);
}

bool CompHelperSortGrade(const stHelperInfo& a, const stHelperInfo& b) {
    return PlayerLess(eMOB_SORT_GRADE, a.PlayerInfo, b.PlayerInfo);
}
bool CompHelperSortLevel(const stHelperInfo& a, const stHelperInfo& b) {
    return PlayerLess(eMOB_SORT_LEVEL, a.PlayerInfo, b.PlayerInfo);
}
bool CompHelperSortAtt(const stHelperInfo& a, const stHelperInfo& b) {
    return PlayerLess(eMOB_SORT_ATT, a.PlayerInfo, b.PlayerInfo);
}
bool CompHelperSortOffence(const stHelperInfo& a, const stHelperInfo& b) {
    return PlayerLess(eMOB_SORT_OFFENCE, a.PlayerInfo, b.PlayerInfo);
}
bool CompHelperSortHp(const stHelperInfo& a, const stHelperInfo& b) {
    return PlayerLess(eMOB_SORT_HP, a.PlayerInfo, b.PlayerInfo);
}
bool CompHelperSortMove(const stHelperInfo& a, const stHelperInfo& b) {
    return PlayerLess(eMOB_SORT_MOVE, a.PlayerInfo, b.PlayerInfo);
}

bool CompGuildMemberSortGrade(int a, int b) {
    return GuildMemberLess(eMOB_SORT_GRADE, a, b);
}
bool CompGuildMemberSortLevel(int a, int b) {
    return GuildMemberLess(eMOB_SORT_LEVEL, a, b);
}
bool CompGuildMemberSortAtt(int a, int b) {
    return GuildMemberLess(eMOB_SORT_ATT, a, b);
}
bool CompGuildMemberSortOffence(int a, int b) {
    return GuildMemberLess(eMOB_SORT_OFFENCE, a, b);
}
bool CompGuildMemberSortHp(int a, int b) {
    return GuildMemberLess(eMOB_SORT_HP, a, b);
}
bool CompGuildMemberSortMove(int a, int b) {
    return GuildMemberLess(eMOB_SORT_MOVE, a, b);
}

// Compares bytes, not letters of a language: "Zed" comes before "adam" because capitals have lower
// codes. Equal names tie.
bool CompGameFriendSortName(const stGameFriendInfo& a, const stGameFriendInfo& b) {
    return std::strcmp(a.NickName.c_str(), b.NickName.c_str()) < 0;
}

bool CompGameFriendSortLogin(const stGameFriendInfo& a, const stGameFriendInfo& b) {
    // Higher nPM first; the id settles ties, so friends with different ids have a fixed order.
    if (a.nPM != b.nPM) return a.nPM > b.nPM;
    return a.nFID < b.nFID;
}

bool CompMissionSort(const stMissionInfo& a, const stMissionInfo& b) {
    int ra = MissionRank(a.nState), rb = MissionRank(b.nState);
    // State outweighs id: mission 6510 with a reward waiting comes before an unfinished 1010.
    if (ra != rb) return ra < rb;
    return a.nID < b.nID;
}

bool CompGuildMemberSort(const stGuildMemberInfo& a, const stGuildMemberInfo& b) {
    // The lowest nPos leads, then the higher user level, then the name by bytes.
    if (a.nPos != b.nPos) return a.nPos < b.nPos;
    if (a.nUserLev != b.nUserLev) return a.nUserLev > b.nUserLev;
    return std::strcmp(a.NickName.c_str(), b.NickName.c_str()) < 0;
}

bool CompGuildPvPEnemySort(const stGuildPvPEnemyInfo& a, const stGuildPvPEnemyInfo& b) {
    // Strength is total HP plus total offence, so 900 + 100 ties with 800 + 200 and the level
    // decides. Strength, level and nRank all run high to low; only the final user id runs low to
    // high.
    int sa = Strength(a.PlayerInfo), sb = Strength(b.PlayerInfo);
    if (sa != sb) return sa > sb;
    if (a.PlayerInfo.nLevel != b.PlayerInfo.nLevel) return a.PlayerInfo.nLevel > b.PlayerInfo.nLevel;
    if (a.nRank != b.nRank) return a.nRank > b.nRank;
    return a.nUID < b.nUID;
}

PlayerComp GetPlayerComp(int sortType) {
    // The position in the array is the sort type, so the entries must stay in the order of the
    // eMOB_SORT values. A new type needs an entry here and a higher limit in the test below, and
    // likewise in the two functions that follow.
    static const PlayerComp comps[] = {CompSortGrade,   CompSortLevel, CompSortAtt,
                                       CompSortOffence, CompSortHp,    CompSortMove};
    return (sortType >= 0 && sortType < 6) ? comps[sortType] : nullptr;
}

HelperComp GetHelperComp(int sortType) {
    static const HelperComp comps[] = {CompHelperSortGrade,   CompHelperSortLevel, CompHelperSortAtt,
                                       CompHelperSortOffence, CompHelperSortHp,    CompHelperSortMove};
    return (sortType >= 0 && sortType < 6) ? comps[sortType] : nullptr;
}

GuildMemberComp GetGuildMemberComp(int sortType) {
    static const GuildMemberComp comps[] = {CompGuildMemberSortGrade, CompGuildMemberSortLevel,
                                            CompGuildMemberSortAtt,   CompGuildMemberSortOffence,
                                            CompGuildMemberSortHp,    CompGuildMemberSortMove};
    return (sortType >= 0 && sortType < 6) ? comps[sortType] : nullptr;
}

}  // namespace NSort
