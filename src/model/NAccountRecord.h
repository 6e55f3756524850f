#pragma once

#include <string>

#include "engine/base/Geometry.h"

class NObject_Monster;

// Sort keys of the monster box, the helper list and the guild member ids.
enum enMobSortType {
    eMOB_SORT_GRADE = 0,
    eMOB_SORT_LEVEL = 1,
    eMOB_SORT_ATT = 2,
    eMOB_SORT_OFFENCE = 3,
    eMOB_SORT_HP = 4,
    eMOB_SORT_MOVE = 5,
};

enum enFriendSortType {
    eFRIEND_SORT_NAME = 0,
    eFRIEND_SORT_LOGIN = 1,
};

enum eLOBBY_MAIL_TYPE {
    eLOBBY_MAIL_TYPE_POINT = 0,
    eLOBBY_MAIL_TYPE_REWARD = 1,
    eLOBBY_MAIL_TYPE_GIFT = 2,
    eLOBBY_MAIL_TYPE_ALL = 3,  // only when counting
};

// Tutorial steps 0 to 36; the steps carry no names of their own.
enum eTUTORIAL_TYPE {
    eTUTORIAL_TYPE_FIRST = 0,
    eTUTORIAL_TYPE_LAST = 36,
    eTUTORIAL_TYPE_MAX = 37,
};

enum enBattleItemType {
    eBATTLE_ITEM_OFFENCE_PER = 0,
    eBATTLE_ITEM_HP_PER = 1,
    eBATTLE_ITEM_MOVE_PER = 2,
};

enum eGUILD_SKILL_TYPE {
    eGUILD_SKILL_TYPE_0 = 0,  // read by the battle as an offence percent
    eGUILD_SKILL_TYPE_1 = 1,  // read by the battle as an hp percent
    eGUILD_SKILL_TYPE_2 = 2,
    eGUILD_SKILL_TYPE_3 = 3,
    eGUILD_SKILL_TYPE_MAX = 4,
};

enum eMISSION_KIND {
    eMISSION_KIND_DAY = 0,
    eMISSION_KIND_WEEK = 1,
    eMISSION_KIND_SUM = 2,
    eMISSION_KIND_ALL = 3,  // only when sorting
};

enum eMISSION_STATE {
    eMISSION_STATE_RUN = 1,
    eMISSION_STATE_REWARD = 2,
    eMISSION_STATE_DONE = 3,
};

// One monster instance: the player's box, a draw result, a friend's or opponent's monster.
struct stPlayerInfo {
    int nTableID = 0;  // TblChar key; 0 or less means no monster
    int nLevel = 1;
    int nServerIdx = -1;
    int nExp = 0;
    // Derived from the species row and the enhance level (NHelper::UpdateEnhanceStat).
    int nHpBonus = 0;
    int nOffenceBonus = 0;
    float fMoveBonus = 0.0f;
    int nGetDay = 0;   // YYYYMMDD
    int nGetTime = 0;  // HHMMSS
    int nEnhanceLevel = 0;
    int nEnhanceBonus = 0;
    bool bLock = false;
    bool bNew = false;

    stPlayerInfo() = default;
    stPlayerInfo(int tableId, int level, int serverIdx, int exp, int enhanceLevel, int enhanceBonus,
                 bool locked, int getDay, int getTime, bool isNew)
        : nTableID(tableId),
          nLevel(level),
          nServerIdx(serverIdx),
          nExp(exp),
          nGetDay(getDay),
          nGetTime(getTime),
          nEnhanceLevel(enhanceLevel),
          nEnhanceBonus(enhanceBonus),
          bLock(locked),
          bNew(isNew) {}
};

// A capsule draw result.
struct stGetMonsterInfo {
    stPlayerInfo PlayerInfo;
    int nCapsuleID = 0;
    stGetMonsterInfo() = default;
    stGetMonsterInfo(const stPlayerInfo& info, int capsuleId) : PlayerInfo(info), nCapsuleID(capsuleId) {}
};

struct stEvItemInfo {
    int nID = 0;
    int nCount = 0;
};

struct stStageClearInfo {
    int nID = 0;
    int nState = -1;  // 2 cleared
};

struct stSpecialStageInfo {
    int nID = 0;
    int nRemainMin = 0;  // "M"
    int nEventType = 0;
    int nEM = 0;
};

struct stHelperInfo {
    stPlayerInfo PlayerInfo;
    int nUID = 0;
    int nRank = 0;
    bool bFriend = false;
    std::string NickName;

    stHelperInfo() = default;
    stHelperInfo(int uid, int rank, bool isFriend, const std::string& nickName, const stPlayerInfo& monster)
        : PlayerInfo(monster), nUID(uid), nRank(rank), bFriend(isFriend), NickName(nickName) {}
};

// A friend request received ("M") or a recommended friend ("PM").
struct stAskInfo {
    stPlayerInfo PlayerInfo;
    int nUID = 0;
    int nRank = 0;
    int nValue = 0;
    std::string NickName;

    stAskInfo() = default;
    stAskInfo(int uid, int rank, int value, const std::string& nickName, const stPlayerInfo& monster)
        : PlayerInfo(monster), nUID(uid), nRank(rank), nValue(value), NickName(nickName) {}
};

struct stGameFriendInfo {
    stPlayerInfo PlayerInfo;
    int nFID = 0;
    int nRank = 0;
    int nPM = 0;  // minutes since the last log-in
    int nUM = 0;
    int nJoinDay = 0;
    int nJoinTime = 0;
    int nSM = 0;  // wait before stamina can be sent again
    int nLastStageID = 0;
    bool bNew = false;
    std::string NickName;

    stGameFriendInfo() = default;
    stGameFriendInfo(int fid, int rank, int pm, const std::string& nickName, int joinDay, int joinTime,
                     int um, int sm, int lastStageId, bool isNew, const stPlayerInfo& monster)
        : PlayerInfo(monster),
          nFID(fid),
          nRank(rank),
          nPM(pm),
          nUM(um),
          nJoinDay(joinDay),
          nJoinTime(joinTime),
          nSM(sm),
          nLastStageID(lastStageId),
          bNew(isNew),
          NickName(nickName) {}
};

// Base of the three mail kinds; the mail list owns them.
struct stMailInfo {
    int nIdx = 0;  // "i"
    int nRM = 0;
    int nKind = 0;  // eLOBBY_MAIL_TYPE
    int nFromID = -1;
    int nRemainMin = 0;  // "EM"
    bool bPeriod = false;

    stMailInfo() = default;
    // A mail expires only when it arrived with minutes left.
    stMailInfo(int idx, int rm, int kind, int fromId, int remainMin, bool period)
        : nIdx(idx),
          nRM(rm),
          nKind(kind),
          nFromID(fromId),
          nRemainMin(remainMin),
          bPeriod(period && remainMin > 0) {}
    virtual ~stMailInfo() = default;
};

struct stMailPointInfo : stMailInfo {
    int nCount = 0;
    int nMsgID = 0;
    std::string FromName;

    stMailPointInfo(int idx, int count, int rm, int msgId, int fromId, const std::string& fromName,
                    int remainMin, bool period)
        : stMailInfo(idx, rm, eLOBBY_MAIL_TYPE_POINT, fromId, remainMin, period),
          nCount(count),
          nMsgID(msgId),
          FromName(fromName) {}
};

struct stMailRewardInfo : stMailInfo {
    int nItemID = 0;
    int nCount = 0;
    int nItemType = 0;
    int nMsgID = 0;
    int nStageID = 0;

    stMailRewardInfo(int idx, int itemId, int count, int itemType, int rm, int stageId, int msgId,
                     int remainMin, bool period)
        : stMailInfo(idx, rm, eLOBBY_MAIL_TYPE_REWARD, -1, remainMin, period),
          nItemID(itemId),
          nCount(count),
          nItemType(itemType),
          nMsgID(msgId),
          nStageID(stageId) {}
};

struct stMailGiftInfo : stMailInfo {
    int nItemID = 0;
    int nCount = 0;
    int nItemType = 0;
    int nMsgID = 0;
    int nInvite = 0;
    std::string FromName;
    std::string Msg;

    stMailGiftInfo(int idx, int itemId, int count, int itemType, int rm, int msgId, int fromId, int invite,
                   const std::string& fromName, const std::string& msg, int remainMin, bool period)
        : stMailInfo(idx, rm, eLOBBY_MAIL_TYPE_GIFT, fromId, remainMin, period),
          nItemID(itemId),
          nCount(count),
          nItemType(itemType),
          nMsgID(msgId),
          nInvite(invite),
          FromName(fromName),
          Msg(msg) {}
};

struct stMissionInfo {
    int nID = 0;
    int nCount = 0;
    int nKind = 0;     // eMISSION_KIND, from the mission row
    int nSubKind = 0;  // the row's eMissionType
    int nState = eMISSION_STATE_RUN;
};

struct stPvPRankInfo {
    int nUID = 0;
    int nScore = 0;
    int nTotWin = 0;
    int nTableID = 0;
    int nRank = 0;
    std::string NickName;
};

struct stNoticeInfo {
    std::string Title;
    std::string Msg;
};

struct stFBFriendInfo {
    int nUID = 0;
    int nCompare = 0;  // 0 none, 1 to add on the server, 2 to remove from it
    int nValue = 0;
    std::string Account;  // "FBAccount", what the two lists are matched by
    std::string Name;
    std::string PhotoUrl;
};

struct stGuildInfo {
    int nGuildID = 0;  // above 0: the player is in a guild
    int nLevel = 0;
    int nExp = 0;
    int nPoint = 0;
    int nMasterUID = 0;
    int nSkill[eGUILD_SKILL_TYPE_MAX] = {0, 0, 0, 0};  // TblGuildSKill row held per skill type
    int nLimitLev = 0;
    int nMark = 0;
    int nStatus = 0;
    int nMaxUser = 0;
    std::string Name;
    std::string Notice;
    int nRank = 0;

    void Clear() { *this = stGuildInfo(); }
};

struct stGuildMemberInfo {
    int nUID = 0;
    int nGuildID = 0;
    int nPos = 0;  // 1 master, 2 member
    int nLeaderID = 0;
    int nLeaderLev = 1;
    int nLeaderEnLev = 0;
    int nUserLev = 0;
    std::string NickName;
};

// A row of the guild ranking ("exp") or of the guild battle ranking ("score").
struct stGuildRankInfo {
    int nGuildID = 0;
    int nRank = 0;
    int nMark = 0;
    int nValue = 0;
    std::string Name;
};

struct stGuildRecommandInfo {
    int nGuildID = 0;
    int nLevel = 0;
    int nMark = 0;
    std::string Name;
};

struct stGuildApprovalWaitInfo {
    int nUID = 0;
    int nUserLev = 0;
    int nLeaderID = 0;
    std::string NickName;
};

// A guild raid boss; holds a reference to the battle object that shows it.
struct stGuildRaidMobInfo {
    int nIdx = 0;
    int nMobID = 0;
    int nMobHP = 0;
    engine::Vec2 Pos;

    stGuildRaidMobInfo() = default;
    stGuildRaidMobInfo(const stGuildRaidMobInfo& other);
    stGuildRaidMobInfo& operator=(const stGuildRaidMobInfo& other);
    ~stGuildRaidMobInfo();

    virtual NObject_Monster* getpMonster() const { return m_pMonster; }
    virtual void setpMonster(NObject_Monster* monster);

private:
    NObject_Monster* m_pMonster = nullptr;  // retained
};

struct stGuildPvPEnemyInfo {
    stPlayerInfo PlayerInfo;  // only table id, level and enhance level, then the derived stats
    int nUID = 0;
    int nRank = 0;
    std::string NickName;
    bool bMaster = false;  // the one opponent given at the top level of the start answer
};
