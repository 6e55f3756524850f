/*
 * Declares one shared store that is filled through its Add methods and public fields and read back
 * by position, by UID or by count. The record getters hand out pointers into the vectors, so a
 * caller edits the stored record itself. A later add, delete, sort or clear of the same list can
 * leave such a pointer dangling or aimed at another record, so it should be fetched again rather
 * than kept. The methods take no lock, so use from several threads needs ordering by the callers.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/NSingleton.h"
#include "model/NAccountRecord.h"

// What the client knows about guilds: my guild and its members, the rankings, recommendations and join
// requests, the guild raid and the guild battle.
class NGuildInfo : public NSingleton<NGuildInfo> {
public:
    // Counts the player too, since the own UID shares the list with the others.
    static constexpr int kMaxRaidMember = 11;
    static constexpr int kGuildPvPKeepCount = 7;

    NGuildInfo();
    virtual ~NGuildInfo();

    // --- my guild
    bool IsInGuild() const { return m_MyGuild.nGuildID > 0; }
    int GetGuildMasterUID() const { return m_MyGuild.nMasterUID; }
    void SetGuildMasterID(int uid);
    bool IsGuildMaster() const;
    void AddMyGuildMember(stGuildMemberInfo& info);
    int GetMyGuildMemberCount() const { return static_cast<int>(m_MemberList.size()); }
    // Positions here follow the record list, which includes the player once added; they do not
    // match those of GetGuildMemberUIDInfoIdx.
    stGuildMemberInfo* GetMyGuildMemberIdx(int pos);
    stGuildMemberInfo* GetMyGuildMemberUID(int uid);
    void DeleteMyGuildMember(int uid);
    // Appends without looking for a duplicate, while DeleteGuildMemberUID removes just the first
    // match. AddMyGuildMember calls this itself for a new member, so adding the same UID by hand
    // would list it twice.
    void AddGuildMemberUID(int uid) { m_MemberUIDList.push_back(uid); }
    void DeleteGuildMemberUID(int uid);
    int GetGuildMemberUIDCount() const { return static_cast<int>(m_MemberUIDList.size()); }
    stGuildMemberInfo* GetGuildMemberUIDInfoIdx(int pos);
    const std::vector<int>& GetGuildMemberUIDList() const { return m_MemberUIDList; }
    void SortMyGuildMember();
    void SortGuildMemberUID(int sortType);
    // Needed after member data changes, because the UID list does not reorder itself when a record
    // is edited or a UID is appended.
    void ReSortGuildMemberUID() { SortGuildMemberUID(m_MemberSortType); }
    void UpdateGuildMyLeaderInfo();
    int GetSkillPer(int type);
    bool IsHaveSkill(int rowId);

    // --- rankings, recommendations, approvals
    void AddGuildRankInfo(stGuildRankInfo& info) { m_RankList.push_back(info); }
    int GetGuildRankCount() const { return static_cast<int>(m_RankList.size()); }
    stGuildRankInfo* GetGuildRankIdx(int pos);
    void ClearGuildRankInfo() { m_RankList.clear(); }
    // Appends in arrival order with no duplicate check, so a fresh ranking needs
    // ClearGuildPvPRankInfo first or it lands behind the old one.
    void AddGuildPvPRankInfo(stGuildRankInfo& info) { m_PvPRankList.push_back(info); }
    int GetGuildPvPRankCount() const { return static_cast<int>(m_PvPRankList.size()); }
    stGuildRankInfo* GetGuildPvPRankIdx(int pos);
    void ClearGuildPvPRankInfo() { m_PvPRankList.clear(); }
    void AddGuildRecommandInfo(stGuildRecommandInfo& info) { m_RecommandList.push_back(info); }
    int GetGuildRecommandCount() const { return static_cast<int>(m_RecommandList.size()); }
    stGuildRecommandInfo* GetGuildRecommandInfoIdx(int pos);
    void ClearGuildRecommnadInfo() { m_RecommandList.clear(); }
    void AddApprovalWaitInfo(stGuildApprovalWaitInfo& info) { m_ApprovalWaitList.push_back(info); }
    int GetApprovalWaitCount() const { return static_cast<int>(m_ApprovalWaitList.size()); }
    stGuildApprovalWaitInfo* GetApprovalWaintInfoIdx(int pos);
    stGuildApprovalWaitInfo* GetApprovalWaintInfoUID(int uid);
    void DeleteApprovalWaitInfo(int uid);

    // --- guild raid
    void AddRaidMemberUID(int uid);
    void DeleteRaidMemberUID(int uid);
    int GetRaidMemberCount() const { return static_cast<int>(m_RaidMemberList.size()); }
    // Returns -1 for a UID that is not in the raid; AddRaidMemberUID relies on this to refuse
    // duplicates.
    int GetRaidMemberIdxFromID(int uid) const;
    int GetRaidMemberUid(int pos) const;
    void ClearRaidMember() { m_RaidMemberList.clear(); }
    void AddRaidMobInfo(stGuildRaidMobInfo& info) { m_RaidMobList.push_back(info); }
    int GetRaidMobCount() const { return static_cast<int>(m_RaidMobList.size()); }
    stGuildRaidMobInfo* GetRaidMobInfoIdx(int pos);
    // Searches by the record's own nIdx, whereas GetRaidMobInfoIdx takes the position in the list.
    stGuildRaidMobInfo* GetRaidMobInfoSIdx(int bossIndex);
    void ClearRaidMobInfo() { m_RaidMobList.clear(); }
    void UpdateRaidMobInfoHp();

    // --- guild battle
    void AddGuildPvPEnemyInfo(int uid, int rank, int level, int tableId, int enhanceLevel,
                              const char* nickname, bool flag);
    int GetGuildPvPEnemyCount() const { return static_cast<int>(m_PvPEnemyList.size()); }
    stGuildPvPEnemyInfo* GetGuildPvPEnemyInfoAtIndex(int pos);
    // Passing true discards the entries beyond the limit for good; they return only by being added
    // again.
    void SortGuildPvPEnemyInfo(bool keepSeven);
    void ClearGuuildPvPEnemyInfo() { m_PvPEnemyList.clear(); }
    // Resets the opposing guild's fields but not the enemy list, which has its own clear call.
    void ClearGuildPvPGuildInfo();

    void Clear();
    void ClearMyGuild();
    void ClearLeaderChangeGuildInfo();

    // --- values the answers write and the screens read
    stGuildInfo m_MyGuild;
    // The guild the player asked to join.
    int m_RequestGuildID = 0;
    int m_RequestGuildLevel = 0;
    int m_RequestGuildMark = 0;
    // Survives Clear, so a name here does not prove that a request is pending.
    std::string m_RequestGuildName;

    int m_RaidMapID = 1;
    int m_RaidRemainMin = 0;
    // On a scale of 0 to 100, and only as fresh as the last UpdateRaidMobInfoHp call.
    float m_RaidBossHpPer = 0.0f;
    // Remembered by SortGuildMemberUID for the next re-sort; the clearing methods leave it alone,
    // so the chosen order carries over to a refilled list.
    int m_MemberSortType = 0;
    int m_RaidCount = 0;
    int m_RaidGrade = 0;
    bool m_bRaidReward = false;

    // The opposing guild of the guild battle.
    int m_DestGuildLev = 0;
    int m_DestGuildSkill1 = 0;
    int m_DestGuildSkill2 = 0;
    int m_DestGuildMark = 0;
    std::string m_DestGuildName;
    int m_PvPRemainMin = 0;
    int m_PvPCount = 0;
    int m_PvPScore = 0;
    int m_PvPMyRank = 0;
    int m_PvPWin = 0;
    bool m_bPvPReward = false;
    bool m_bPvPOpen = false;

private:
    std::vector<stGuildMemberInfo> m_MemberList;
    std::vector<stGuildRankInfo> m_RankList;
    std::vector<stGuildRecommandInfo> m_RecommandList;
    std::vector<stGuildApprovalWaitInfo> m_ApprovalWaitList;
    std::vector<int> m_MemberUIDList;  // members other than me, in member sort order
    // The player's own UID, when added, is inserted at index 0; the others follow in the order
    // they were added.
    std::vector<int> m_RaidMemberList;
    std::vector<stGuildRankInfo> m_PvPRankList;
    std::vector<stGuildPvPEnemyInfo> m_PvPEnemyList;
    std::vector<stGuildRaidMobInfo> m_RaidMobList;
};

extern NGuildInfo* g_pNGuildInfo;
