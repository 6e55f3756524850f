/*
 * Keeps the client's guild state in vectors that are searched linearly and edited in place.
 * Members sit in two lists: the full records, and the UIDs of the other members in a sort order of
 * their own, so a lookup by that order goes from position to UID to record. Skill questions are
 * answered by matching the guild's skill slots against table rows. Raid hit points are copied from
 * the monster objects on request, and the clearing methods differ in how much they drop.
 */
#include "model/NGuildInfo.h"

#include <algorithm>

#include "battle/NObject_Monster.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGuild.h"
#include "model/NModelUtil.h"
#include "model/NMyInfo.h"
#include "model/NSort.h"
#include "ui/NUiScrollGuildMember.h"

// Set during static initialisation, so the static initialisers of another source file may still
// see null here.
NGuildInfo* g_pNGuildInfo = NGuildInfo::GetInstance();

using NModelUtil::AtPos;

NGuildInfo::NGuildInfo() = default;
NGuildInfo::~NGuildInfo() = default;

// Only members already in the list get their position rewritten, 1 for the master and 2 for
// everyone else; a record added afterwards keeps the nPos it arrives with.
void NGuildInfo::SetGuildMasterID(int uid) {
    m_MyGuild.nMasterUID = uid;
    for (auto& m : m_MemberList) m.nPos = (m.nUID == uid) ? 1 : 2;
}

bool NGuildInfo::IsGuildMaster() const {
    return m_MyGuild.nMasterUID == g_pNMyInfo->GetUID();
}

// A known UID has its record overwritten in place and the UID list is left alone, so repeated
// answers for one member add no second entry to either list.
void NGuildInfo::AddMyGuildMember(stGuildMemberInfo& info) {
    if (stGuildMemberInfo* known = GetMyGuildMemberUID(info.nUID)) {
        *known = info;
        return;
    }
    m_MemberList.push_back(info);
    // The player's own UID stays out of this list, so it can be one shorter than the record list.
    if (info.nUID != g_pNMyInfo->GetUID()) AddGuildMemberUID(info.nUID);
}

stGuildMemberInfo* NGuildInfo::GetMyGuildMemberIdx(int pos) {
    return AtPos(m_MemberList, pos);
}

stGuildMemberInfo* NGuildInfo::GetMyGuildMemberUID(int uid) {
    for (auto& m : m_MemberList)
        if (m.nUID == uid) return &m;
    return nullptr;
}

// The UID is dropped from the second list even when no record was found, because a UID can also be
// added there on its own.
void NGuildInfo::DeleteMyGuildMember(int uid) {
    auto it =
        std::find_if(m_MemberList.begin(), m_MemberList.end(), [uid](auto& m) { return m.nUID == uid; });
    if (it != m_MemberList.end()) m_MemberList.erase(it);
    DeleteGuildMemberUID(uid);
}

void NGuildInfo::DeleteGuildMemberUID(int uid) {
    auto it = std::find(m_MemberUIDList.begin(), m_MemberUIDList.end(), uid);
    if (it != m_MemberUIDList.end()) m_MemberUIDList.erase(it);
}

// The position counts in the UID list, not in the record list. Null comes back for a position out
// of range and also for a UID that has no record.
stGuildMemberInfo* NGuildInfo::GetGuildMemberUIDInfoIdx(int pos) {
    if (pos < 0 || pos >= static_cast<int>(m_MemberUIDList.size())) return nullptr;
    return GetMyGuildMemberUID(m_MemberUIDList[pos]);
}

void NGuildInfo::SortMyGuildMember() {
    std::sort(m_MemberList.begin(), m_MemberList.end(), NSort::CompGuildMemberSort);
}

// The sort type is remembered even when it has no comparator; the list then keeps its present
// order, and a later re-sort asks for the same type again.
void NGuildInfo::SortGuildMemberUID(int sortType) {
    m_MemberSortType = sortType;
    if (NSort::GuildMemberComp comp = NSort::GetGuildMemberComp(sortType))
        std::sort(m_MemberUIDList.begin(), m_MemberUIDList.end(), comp);
}

// Copies the first character of the selected party into the player's own member record, then
// refreshes the member list if that screen exists. Without an own record or a leader nothing
// changes.
void NGuildInfo::UpdateGuildMyLeaderInfo() {
    stGuildMemberInfo* me = GetMyGuildMemberUID(g_pNMyInfo->GetUID());
    stPlayerInfo* leader = g_pNMyInfo->GetpPartyPlayerInfo(g_pNMyInfo->GetSelectPartyIdx(), 0);
    if (!me || !leader) return;
    me->nLeaderEnLev = leader->nEnhanceLevel;
    me->nLeaderID = leader->nTableID;
    me->nLeaderLev = leader->nLevel;
    if (NUiGameGuild* guild = g_pNLobby->GetUiGameLobbyMgr()->getUiGameGuild())
        if (NUiScrollGuildMember* list = guild->getScrollMember()) list->UpdateList();
}

int NGuildInfo::GetSkillPer(int type) {
    if (!IsInGuild() || type < 0 || type >= eGUILD_SKILL_TYPE_MAX) return 0;
    // The slot holds a table row id, not a level or a percentage; the row supplies the value and
    // must be of the requested type, otherwise the result is 0.
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(m_MyGuild.nSkill[type]);
    if (!row || row->eType != type) return 0;
    return row->nValue;
}

bool NGuildInfo::IsHaveSkill(int rowId) {
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(rowId);
    // A row of a type the guild has no slot for counts as not learnt.
    if (!row || row->eType >= eGUILD_SKILL_TYPE_MAX) return false;
    // Within a type a higher row id includes the lower ones: with 12 in the slot, rows 10 and 12
    // of that type count as learnt and row 13 does not.
    return m_MyGuild.nSkill[row->eType] >= rowId;
}

stGuildRankInfo* NGuildInfo::GetGuildRankIdx(int pos) {
    return AtPos(m_RankList, pos);
}
stGuildRankInfo* NGuildInfo::GetGuildPvPRankIdx(int pos) {
    return AtPos(m_PvPRankList, pos);
}
stGuildRecommandInfo* NGuildInfo::GetGuildRecommandInfoIdx(int pos) {
    return AtPos(m_RecommandList, pos);
}
stGuildApprovalWaitInfo* NGuildInfo::GetApprovalWaintInfoIdx(int pos) {
    return AtPos(m_ApprovalWaitList, pos);
}

stGuildApprovalWaitInfo* NGuildInfo::GetApprovalWaintInfoUID(int uid) {
    for (auto& a : m_ApprovalWaitList)
        if (a.nUID == uid) return &a;
    return nullptr;
}

void NGuildInfo::DeleteApprovalWaitInfo(int uid) {
    auto it = std::find_if(m_ApprovalWaitList.begin(), m_ApprovalWaitList.end(),
                           [uid](auto& a) { return a.nUID == uid; });
    if (it != m_ApprovalWaitList.end()) m_ApprovalWaitList.erase(it);
}

// The size limit is tested first, so a full list turns away the player's own UID too. The own UID
// goes to the front and shifts the rest: adding own UID 10 to {20, 30} gives {10, 20, 30}, and 20
// moves from index 0 to 1.
void NGuildInfo::AddRaidMemberUID(int uid) {
    if (static_cast<int>(m_RaidMemberList.size()) >= kMaxRaidMember) return;
    if (GetRaidMemberIdxFromID(uid) >= 0) return;
    if (uid == g_pNMyInfo->GetUID())
        m_RaidMemberList.insert(m_RaidMemberList.begin(), uid);
    else
        m_RaidMemberList.push_back(uid);
}

void NGuildInfo::DeleteRaidMemberUID(int uid) {
    auto it = std::find(m_RaidMemberList.begin(), m_RaidMemberList.end(), uid);
    if (it != m_RaidMemberList.end()) m_RaidMemberList.erase(it);
}

int NGuildInfo::GetRaidMemberIdxFromID(int uid) const {
    auto it = std::find(m_RaidMemberList.begin(), m_RaidMemberList.end(), uid);
    return it == m_RaidMemberList.end() ? -1 : static_cast<int>(it - m_RaidMemberList.begin());
}

int NGuildInfo::GetRaidMemberUid(int pos) const {
    if (pos < 0 || pos >= static_cast<int>(m_RaidMemberList.size())) return -1;
    return m_RaidMemberList[pos];
}

stGuildRaidMobInfo* NGuildInfo::GetRaidMobInfoIdx(int pos) {
    return AtPos(m_RaidMobList, pos);
}

stGuildRaidMobInfo* NGuildInfo::GetRaidMobInfoSIdx(int bossIndex) {
    for (auto& m : m_RaidMobList)
        if (m.nIdx == bossIndex) return &m;
    return nullptr;
}

// A record without a monster object keeps its last known hit points, and the boss percentage stays
// as it was when no size-2 monster is present. A boss at 250 of 1000 gives 25.0; with several, the
// last in the list decides.
void NGuildInfo::UpdateRaidMobInfoHp() {
    for (auto& rec : m_RaidMobList) {
        NObject_Monster* mob = rec.getpMonster();
        if (!mob) continue;
        rec.nMobHP = mob->GetCurHP();
        if (mob->eSizeType == 2) {
            int maxHp = mob->GetMaxHP();
            // A boss without hit points would divide by zero.
            m_RaidBossHpPer =
                maxHp > 0 ? static_cast<float>(rec.nMobHP) / static_cast<float>(maxHp) * 100.0f : 0.0f;
        }
    }
}

void NGuildInfo::AddGuildPvPEnemyInfo(int uid, int rank, int level, int tableId, int enhanceLevel,
                                      const char* nickname, bool flag) {
    stGuildPvPEnemyInfo enemy;
    enemy.PlayerInfo.nTableID = tableId;
    enemy.PlayerInfo.nLevel = level;
    enemy.PlayerInfo.nEnhanceLevel = enhanceLevel;
    // Table id, level and enhance level must be filled in before this call, since the record is
    // all the helper is given to work from.
    NHelper::UpdateEnhanceStat(&enemy.PlayerInfo);
    enemy.nUID = uid;
    enemy.nRank = rank;
    // A null name becomes an empty one, as a std::string must not be assigned from a null pointer.
    enemy.NickName = nickname ? nickname : "";
    enemy.bMaster = flag;
    m_PvPEnemyList.push_back(enemy);
}

stGuildPvPEnemyInfo* NGuildInfo::GetGuildPvPEnemyInfoAtIndex(int pos) {
    return AtPos(m_PvPEnemyList, pos);
}

void NGuildInfo::SortGuildPvPEnemyInfo(bool keepSeven) {
    std::sort(m_PvPEnemyList.begin(), m_PvPEnemyList.end(), NSort::CompGuildPvPEnemySort);
    // Cutting comes after sorting, so the entries kept are the first seven in comparator order:
    // ten become seven, while five stay five.
    if (keepSeven && m_PvPEnemyList.size() > kGuildPvPKeepCount) m_PvPEnemyList.resize(kGuildPvPKeepCount);
}

void NGuildInfo::ClearGuildPvPGuildInfo() {
    m_DestGuildLev = 0;
    m_DestGuildSkill1 = 0;
    m_DestGuildSkill2 = 0;
    m_DestGuildMark = 0;
    m_DestGuildName.clear();
}

// The raid and guild battle data, including the battle ranking, outlive this call.
void NGuildInfo::Clear() {
    m_MyGuild.Clear();
    m_MemberList.clear();
    m_RankList.clear();
    m_RecommandList.clear();
    m_ApprovalWaitList.clear();
    m_MemberUIDList.clear();
    // The pending request's name stays; only its numbers are reset.
    m_RequestGuildID = 0;
    m_RequestGuildLevel = 0;
    m_RequestGuildMark = 0;
}

// Unlike Clear, this keeps the guild ranking and the numbers of the pending join request.
void NGuildInfo::ClearMyGuild() {
    m_MyGuild.Clear();
    m_MemberList.clear();
    m_RecommandList.clear();
    m_ApprovalWaitList.clear();
    m_MemberUIDList.clear();
}

// The narrowest of the three resets: recommendations and waiting join requests stay as well.
void NGuildInfo::ClearLeaderChangeGuildInfo() {
    m_MyGuild.Clear();
    m_MemberList.clear();
    m_MemberUIDList.clear();
}
