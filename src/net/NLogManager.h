/*
 * Declares the usage log with a public method for each game event, and small structs that carry
 * the longer argument lists. The event methods take plain values and return nothing; the private
 * ones at the end serve groups of events that send the same fields under different kinds. The
 * class has no data members, so a call depends on no earlier call to it.
 */
#pragma once

#include <vector>

#include "foundation/NSingleton.h"
#include "net/NJsonText.h"

// The usage log: one fire-and-forget POST per record to the log server; nothing waits for an answer.
class NLogManager {
public:
    // One item with its count before and after a change. LogEvolution packs a list of them into
    // one record, while LogResultGetItem sends a record for each.
    struct stLogItem {
        int nItemID;
        int nOldCount;
        int nNewCount;
    };
    // No member has a default value and LogStageEnd sends every one, so fill them all or start
    // from empty braces, which set them to zero.
    struct stLogResult {
        int bClear;
        int nStageID;
        int nGetExp;
        int nOldRank;
        int nNewRank;
        int nOldMoney;
        int nNewMoney;
        int nOldHeart;
        int nNewHeart;
        int nMobID[4];
    };
    // Passed by value to LogPvPEnd, which sends all eight members; none has a default, so the
    // caller must set each of them.
    struct stLogPvP {
        int nUID;
        char bWin;
        int nOldMoney;
        int nNewMoney;
        int nWinsCount;
        int nOldScore;
        int nNewScore;
        int nWinsScore;
    };

    // Writes the record and sends it wrapped with the kind and the user id; an empty text sends nothing.
    void SendLog(int kind, NJson::Value& record);
    static void SetJsonInt(NJson::Value& value, const char* key, int number);
    static void SetJsonString(NJson::Value& value, const char* key, const char* text);
    static void SetJsonFloat(NJson::Value& value, const char* key, float number);

    void LogWebLogin();
    void LogCashBuy(int item, int oldCash, int newCash);
    void LogSlotBuy(int item, int oldSlot, int newSlot, int oldCash, int newCash);
    void LogHeartBuy(int item, int oldHeart, int newHeart, int oldCash, int newCash);
    void LogRevial(int oldCash, int newCash);
    void LogBattleItemBuy(const std::vector<int>& items, int oldMoney, int newMoney);
    void LogNormalStart(int stage, int oldHeart, int newHeart);
    void LogNormalEnd(const stLogResult& result);
    void LogSpecialStart(int stage, int oldHeart, int newHeart);
    void LogSpecialEnd(const stLogResult& result);
    void LogPvPStart(int uid, int oldHeart, int newHeart);
    void LogPvPEnd(stLogPvP pvp);
    // The size of the vector decides how many requests go out, here and in LogGotchaCash: one per
    // monster, none for an empty list.
    void LogGotchaPoint(int oldPoint, int newPoint, const std::vector<int>& monsters);
    void LogGotchaCash(int oldCash, int newCash, const std::vector<int>& monsters);
    void LogMissionDay(int id, int oldCount, int newCount);
    void LogMissionWeek(int id, int oldCount, int newCount);
    void LogMissionSum(int id, int oldCount, int newCount);
    void LogEnhance(int destSid, int srcSid, int success, int oldLevel, int newLevel, int oldMoney,
                    int newMoney, int oldBonus, int newBonus);
    void LogEvolution(int oldSid, int newSid, int oldMob, int newMob, int oldMoney, int newMoney,
                      const std::vector<stLogItem>& items);
    void LogSell(int sid, int oldMoney, int newMoney);
    void LogFriendAdd(int uid);
    void LogFriendDel(int uid);
    void LogFriendInvite() {}
    void LogHelperUse(int uid, int oldPoint, int newPoint);
    void LogMailFriendPoint(int sidx, int oldPoint, int newPoint);
    void LogMailClearReward(int sidx, int type, int id, int oldCount, int newCount);
    void LogMailGift(int sidx, int type, int id, int oldCount, int newCount);
    void LogResultGetItem(const std::vector<stLogItem>& items);
    void LogResultGetMonster(const std::vector<int>& monsters);
    void LogGuildCreate(int guild, int master);
    void LogGuildDestroy(int guild, int master);
    void LogGuildBuySkill(int skill, int oldPoint, int newPoint, int oldCash, int newCash);
    void LogGuildRaidStart(int use, int stage, float hp, int oldMoney, int newMoney);
    void LogGuildRaidEnd(int use, int stage, float hp, int oldMoney, int newMoney);
    void LogGuildRaidReward(int grade);
    void LogGuildPvPStart(int use, const char* enemyGuildName, int enemyMaster, int oldMoney, int newMoney);
    void LogGuildPvPEnd(int use, int oldMoney, int newMoney, int wins, int score, int guildScore);
    void LogGuildPvPReward(int rank, int guild, int oldPoint, int newPoint);
    void LogFBConnect(bool linked);
    void LogGoogleConnect(bool linked);
    void LogCouponUse(const char* code);

private:
    // In each helper the kind comes first and goes unchanged to SendLog. The public wrappers fix
    // it, so callers name an event instead of choosing a number.
    void LogStageStart(int kind, int stage, int oldHeart, int newHeart);
    void LogStageEnd(int kind, const stLogResult& result);
    void LogMission(int kind, int id, int oldCount, int newCount);
    void LogGuildMaster(int kind, int guild, int master);
    void LogGuildRaid(int kind, int use, int stage, float hp, int oldMoney, int newMoney);
    void LogMailItem(int kind, int sidx, int type, int id, int oldCount, int newCount);
    void LogGotcha(int kind, const char* oldKey, const char* newKey, int oldValue, int newValue,
                   const std::vector<int>& monsters);
};

// Defined in NLogManager.cpp from the singleton. The whole program shares this pointer, so do not
// delete the object or point it elsewhere.
extern NLogManager* g_pNLogMgr;
