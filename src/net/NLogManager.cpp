/*
 * Builds JSON records of game events and posts them to the log server. An event method fills a
 * flat object and passes it to SendLog with a number for the kind of event; events with the same
 * fields share a private helper that takes the number. SendLog writes the record as text, puts
 * that text as a string into an envelope with the kind and the player's id, and hands the POST to
 * the transport. Nothing is kept between calls, and no result comes back to the caller.
 */
#include "net/NLogManager.h"

#include <cstdio>
#include <string>

#include "app/bridge/NSocialBase.h"
#include "app/startup/NSettings.h"
#include "engine/platform/HttpClient.h"
#include "foundation/NHelper.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"

// Set during static initialization, whose order across source files the language leaves open, so
// another file's static initializer may still find this pointer null.
NLogManager* g_pNLogMgr = NSingleton<NLogManager>::GetInstance();

namespace {

// Puts a number into a member name: "MobID%d" with 2 gives "MobID2". The longest name used here,
// GetEvItemOldCount with an int of eleven characters, takes 28, so it fits with its terminator;
// snprintf would cut off a text longer than 47.
std::string Key(const char* format, int index) {
    char key[48];
    std::snprintf(key, sizeof(key), format, index);
    return key;
}

}  // namespace

// The log writes its members exactly as the connector writes a request's.
void NLogManager::SetJsonInt(NJson::Value& value, const char* key, int number) {
    NHttpConnector::SetJsonInt(value, key, number);
}

void NLogManager::SetJsonString(NJson::Value& value, const char* key, const char* text) {
    NHttpConnector::SetJsonString(value, key, text);
}

void NLogManager::SetJsonFloat(NJson::Value& value, const char* key, float number) {
    NHttpConnector::SetJsonFloat(value, key, number);
}

void NLogManager::SendLog(int kind, NJson::Value& record) {
    std::string recordText = NJsonWriteStyled(record);
    // A successful write ends in a newline, so empty here means that the writer threw, and the
    // event is dropped.
    if (recordText.empty()) return;
    NJson::Value envelope(NJson::objectValue);
    SetJsonInt(envelope, "protocol", kind);
    // Read at each send, so the record is attributed to whatever id GetUID gives at that moment.
    SetJsonInt(envelope, "UID", g_pNMyInfo->GetUID());
    // The record goes in as a string, not as a nested object, so the second write escapes it
    // again: its quotes become \" and its newlines \n. A reader has to parse Log as JSON of its
    // own. This also keeps a record's UID apart from the envelope's.
    envelope["Log"] = recordText;
    std::string text = NJsonWriteStyled(envelope);
    if (text.empty()) return;

    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(std::string("http://") + GetLogServerUrl() + "/vxklog.aspx");
    std::string body = "param=" + text;
    request->setRequestData(body.data(), body.size());
    request->setTag("POST LogMsg");
    // Nothing of the log server's answer is read: a few bytes are all it may send.
    request->setMaxResponseSize(64 * 1024);
    NHttpTransportSend(request);
    request->release();
}

// The record has no player data of its own: the id is in the envelope, and OS is a fixed 2.
void NLogManager::LogWebLogin() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "OS", 2);
    SendLog(0, v);
}

// The caller passes the balance from before and after the purchase; nothing here computes or
// checks the difference. The same holds for the other old and new pairs in this class.
void NLogManager::LogCashBuy(int item, int oldCash, int newCash) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "ItemID", item);
    SetJsonInt(v, "OldCash", oldCash);
    SetJsonInt(v, "NewCash", newCash);
    SendLog(1, v);
}

void NLogManager::LogSlotBuy(int item, int oldSlot, int newSlot, int oldCash, int newCash) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "ItemID", item);
    SetJsonInt(v, "OldSlot", oldSlot);
    SetJsonInt(v, "NewSlot", newSlot);
    SetJsonInt(v, "OldCash", oldCash);
    SetJsonInt(v, "NewCash", newCash);
    SendLog(2, v);
}

void NLogManager::LogHeartBuy(int item, int oldHeart, int newHeart, int oldCash, int newCash) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "ItemID", item);
    SetJsonInt(v, "OldHeart", oldHeart);
    SetJsonInt(v, "NewHeart", newHeart);
    SetJsonInt(v, "OldCash", oldCash);
    SetJsonInt(v, "NewCash", newCash);
    SendLog(3, v);
}

void NLogManager::LogRevial(int oldCash, int newCash) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "OldCash", oldCash);
    SetJsonInt(v, "NewCash", newCash);
    SendLog(4, v);
}

void NLogManager::LogBattleItemBuy(const std::vector<int>& items, int oldMoney, int newMoney) {
    NJson::Value v(NJson::objectValue);
    // The whole list goes into one record: items 7 and 9 become ItemID0 = 7 and ItemID1 = 9. With
    // an empty list the record still goes out with the two money values.
    for (size_t i = 0; i < items.size(); ++i) SetJsonInt(v, Key("ItemID%d", int(i)).c_str(), items[i]);
    SetJsonInt(v, "OldMoney", oldMoney);
    SetJsonInt(v, "NewMoney", newMoney);
    SendLog(5, v);
}

void NLogManager::LogStageStart(int kind, int stage, int oldHeart, int newHeart) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "StageID", stage);
    SetJsonInt(v, "OldHeart", oldHeart);
    SetJsonInt(v, "NewHeart", newHeart);
    SendLog(kind, v);
}

void NLogManager::LogStageEnd(int kind, const stLogResult& r) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "StageID", r.nStageID);
    SetJsonInt(v, "Clear", r.bClear);
    SetJsonInt(v, "GetExp", r.nGetExp);
    SetJsonInt(v, "OldRank", r.nOldRank);
    SetJsonInt(v, "newRank", r.nNewRank);
    SetJsonInt(v, "OldMoney", r.nOldMoney);
    SetJsonInt(v, "NewMoney", r.nNewMoney);
    SetJsonInt(v, "OldHeart", r.nOldHeart);
    SetJsonInt(v, "NewHeart", r.nNewHeart);
    // Writes four keys, MobID0 to MobID3, whatever the slots contain, so the caller must have set
    // them all.
    for (int i = 0; i < 4; ++i) SetJsonInt(v, Key("MobID%d", i).c_str(), r.nMobID[i]);
    SendLog(kind, v);
}

// Start and end are separate records, 6 and 7 here and 8 and 9 for the special stage, and carry no
// number that links the two records of one run.
void NLogManager::LogNormalStart(int stage, int oldHeart, int newHeart) {
    LogStageStart(6, stage, oldHeart, newHeart);
}
void NLogManager::LogNormalEnd(const stLogResult& result) {
    LogStageEnd(7, result);
}
void NLogManager::LogSpecialStart(int stage, int oldHeart, int newHeart) {
    LogStageStart(8, stage, oldHeart, newHeart);
}
void NLogManager::LogSpecialEnd(const stLogResult& result) {
    LogStageEnd(9, result);
}

// The UID in this record is the argument; the id from g_pNMyInfo travels in the envelope.
void NLogManager::LogPvPStart(int uid, int oldHeart, int newHeart) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", uid);
    SetJsonInt(v, "OldHeart", oldHeart);
    SetJsonInt(v, "NewHeart", newHeart);
    SendLog(10, v);
}

void NLogManager::LogPvPEnd(stLogPvP p) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", p.nUID);
    // bWin is a char and converts to int, so the log gets its numeric value and not a letter.
    SetJsonInt(v, "Win", p.bWin);
    SetJsonInt(v, "OldMoney", p.nOldMoney);
    SetJsonInt(v, "NewMoney", p.nNewMoney);
    SetJsonInt(v, "WinsCount", p.nWinsCount);
    SetJsonInt(v, "OldScore", p.nOldScore);
    SetJsonInt(v, "NewScore", p.nNewScore);
    SetJsonInt(v, "WinsScore", p.nWinsScore);
    SendLog(11, v);
}

// One record per monster drawn.
void NLogManager::LogGotcha(int kind, const char* oldKey, const char* newKey, int oldValue, int newValue,
                            const std::vector<int>& monsters) {
    // Three monsters give three records with Count 3, holding MobID0, MobID1 and MobID2 in turn.
    // The old and new values are the same in all three, so summing them over the records would
    // count them three times. An empty list sends nothing, not even the balance.
    for (size_t i = 0; i < monsters.size(); ++i) {
        NJson::Value v(NJson::objectValue);
        SetJsonInt(v, oldKey, oldValue);
        SetJsonInt(v, newKey, newValue);
        SetJsonInt(v, "Count", int(monsters.size()));
        SetJsonInt(v, Key("MobID%d", int(i)).c_str(), monsters[i]);
        SendLog(kind, v);
    }
}

void NLogManager::LogGotchaPoint(int oldPoint, int newPoint, const std::vector<int>& monsters) {
    LogGotcha(12, "OldPoint", "NewPoint", oldPoint, newPoint, monsters);
}

void NLogManager::LogGotchaCash(int oldCash, int newCash, const std::vector<int>& monsters) {
    LogGotcha(13, "OldCash", "NewCash", oldCash, newCash, monsters);
}

// The record has no field for the type of mission; only the kind, 14 to 16, shows which wrapper
// sent it.
void NLogManager::LogMission(int kind, int id, int oldCount, int newCount) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "ID", id);
    SetJsonInt(v, "OldCount", oldCount);
    SetJsonInt(v, "NewCount", newCount);
    SendLog(kind, v);
}

void NLogManager::LogMissionDay(int id, int oldCount, int newCount) {
    LogMission(14, id, oldCount, newCount);
}
void NLogManager::LogMissionWeek(int id, int oldCount, int newCount) {
    LogMission(15, id, oldCount, newCount);
}
void NLogManager::LogMissionSum(int id, int oldCount, int newCount) {
    LogMission(16, id, oldCount, newCount);
}

// Nine ints in a row: the compiler will not notice swapped arguments, and money comes before bonus
// here. The keys are set in another order, which does not show in the text because JsonCpp sorts
// members by name.
void NLogManager::LogEnhance(int destSid, int srcSid, int success, int oldLevel, int newLevel, int oldMoney,
                             int newMoney, int oldBonus, int newBonus) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "DestSID", destSid);
    SetJsonInt(v, "SrcSID", srcSid);
    SetJsonInt(v, "bSuccess", success);
    SetJsonInt(v, "OldLevel", oldLevel);
    SetJsonInt(v, "NewLevel", newLevel);
    SetJsonInt(v, "OldBonus", oldBonus);
    SetJsonInt(v, "NewBonus", newBonus);
    SetJsonInt(v, "OldMoney", oldMoney);
    SetJsonInt(v, "NewMoney", newMoney);
    SendLog(17, v);
}

void NLogManager::LogEvolution(int oldSid, int newSid, int oldMob, int newMob, int oldMoney, int newMoney,
                               const std::vector<stLogItem>& items) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "OldSID", oldSid);
    SetJsonInt(v, "NewSID", newSid);
    SetJsonInt(v, "OldMobID", oldMob);
    SetJsonInt(v, "NewMobID", newMob);
    SetJsonInt(v, "OldMoney", oldMoney);
    SetJsonInt(v, "NewMoney", newMoney);
    // Each item adds three keys with the same number, so EvItemID1, EvItemOldCount1 and
    // EvItemNewCount1 belong together. All items share one record, unlike in LogResultGetItem.
    for (size_t i = 0; i < items.size(); ++i) {
        SetJsonInt(v, Key("EvItemID%d", int(i)).c_str(), items[i].nItemID);
        SetJsonInt(v, Key("EvItemOldCount%d", int(i)).c_str(), items[i].nOldCount);
        SetJsonInt(v, Key("EvItemNewCount%d", int(i)).c_str(), items[i].nNewCount);
    }
    SendLog(18, v);
}

void NLogManager::LogSell(int sid, int oldMoney, int newMoney) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "SID", sid);
    SetJsonInt(v, "OldMoney", oldMoney);
    SetJsonInt(v, "NewMoney", newMoney);
    SendLog(19, v);
}

// Kinds go from 19 to 21 here and later from 26 to 28; no method of this class passes 20 or 27
// itself. The numbers are part of what the server receives, so a new event must not shift them.
void NLogManager::LogFriendAdd(int uid) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", uid);
    SendLog(21, v);
}

void NLogManager::LogFriendDel(int uid) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", uid);
    SendLog(22, v);
}

void NLogManager::LogHelperUse(int uid, int oldPoint, int newPoint) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", uid);
    SetJsonInt(v, "OldPoint", oldPoint);
    SetJsonInt(v, "NewPoint", newPoint);
    SendLog(23, v);
}

void NLogManager::LogMailFriendPoint(int sidx, int oldPoint, int newPoint) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "SIdx", sidx);
    SetJsonInt(v, "OldPoint", oldPoint);
    SetJsonInt(v, "NewPoint", newPoint);
    SendLog(24, v);
}

void NLogManager::LogMailItem(int kind, int sidx, int type, int id, int oldCount, int newCount) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "SIdx", sidx);
    // The record names the item by text; type and id serve to look up the name and are not sent
    // themselves. The temporary string lives to the end of this statement, so its c_str() stays
    // valid during the call.
    SetJsonString(v, "Name", NHelper::GetRewardItemName(type, id).c_str());
    SetJsonInt(v, "OldCount", oldCount);
    SetJsonInt(v, "NewCount", newCount);
    SendLog(kind, v);
}

void NLogManager::LogMailClearReward(int sidx, int type, int id, int oldCount, int newCount) {
    LogMailItem(25, sidx, type, id, oldCount, newCount);
}

void NLogManager::LogMailGift(int sidx, int type, int id, int oldCount, int newCount) {
    LogMailItem(26, sidx, type, id, oldCount, newCount);
}

void NLogManager::LogResultGetItem(const std::vector<stLogItem>& items) {
    // One record per item, yet the key number still follows the list: the second record has
    // GetEvItemID1 and no GetEvItemID0. An empty list sends nothing.
    for (size_t i = 0; i < items.size(); ++i) {
        NJson::Value v(NJson::objectValue);
        SetJsonInt(v, Key("GetEvItemID%d", int(i)).c_str(), items[i].nItemID);
        SetJsonInt(v, Key("GetEvItemOldCount%d", int(i)).c_str(), items[i].nOldCount);
        SetJsonInt(v, Key("GetEvItemNewCount%d", int(i)).c_str(), items[i].nNewCount);
        SendLog(28, v);
    }
}

// One request per monster, as in LogGotcha, but without a Count, so a record does not tell how
// many others came with it.
void NLogManager::LogResultGetMonster(const std::vector<int>& monsters) {
    for (size_t i = 0; i < monsters.size(); ++i) {
        NJson::Value v(NJson::objectValue);
        SetJsonInt(v, Key("GetMobID%d", int(i)).c_str(), monsters[i]);
        SendLog(29, v);
    }
}

void NLogManager::LogGuildMaster(int kind, int guild, int master) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "GuildID", guild);
    SetJsonInt(v, "MasterID", master);
    SendLog(kind, v);
}

void NLogManager::LogGuildCreate(int guild, int master) {
    LogGuildMaster(30, guild, master);
}

void NLogManager::LogGuildDestroy(int guild, int master) {
    LogGuildMaster(31, guild, master);
}

void NLogManager::LogGuildBuySkill(int skill, int oldPoint, int newPoint, int oldCash, int newCash) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "SkillID", skill);
    SetJsonInt(v, "OldPoint", oldPoint);
    SetJsonInt(v, "NewPoint", newPoint);
    SetJsonInt(v, "OldCash", oldCash);
    SetJsonInt(v, "NewCash", newCash);
    SendLog(32, v);
}

void NLogManager::LogGuildRaid(int kind, int use, int stage, float hp, int oldMoney, int newMoney) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UseCnt", use);
    SetJsonInt(v, "StageID", stage);
    // The one member in this file that goes through the float setter; the value is passed on
    // without scaling or a range check.
    SetJsonFloat(v, "HpPer", hp);
    SetJsonInt(v, "OldMoney", oldMoney);
    SetJsonInt(v, "NewMoney", newMoney);
    SendLog(kind, v);
}

void NLogManager::LogGuildRaidStart(int use, int stage, float hp, int oldMoney, int newMoney) {
    LogGuildRaid(33, use, stage, hp, oldMoney, newMoney);
}

void NLogManager::LogGuildRaidEnd(int use, int stage, float hp, int oldMoney, int newMoney) {
    LogGuildRaid(34, use, stage, hp, oldMoney, newMoney);
}

void NLogManager::LogGuildRaidReward(int grade) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "Grade", grade);
    SendLog(35, v);
}

void NLogManager::LogGuildPvPStart(int use, const char* enemyGuildName, int enemyMaster, int oldMoney,
                                   int newMoney) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UseCnt", use);
    SetJsonString(v, "EnemyGuildName", enemyGuildName);
    SetJsonInt(v, "EnemyMasterID", enemyMaster);
    SetJsonInt(v, "OldMoney", oldMoney);
    SetJsonInt(v, "NewMoney", newMoney);
    SendLog(36, v);
}

void NLogManager::LogGuildPvPEnd(int use, int oldMoney, int newMoney, int wins, int score, int guildScore) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UseCnt", use);
    SetJsonInt(v, "OldMoney", oldMoney);
    SetJsonInt(v, "NewMoney", newMoney);
    SetJsonInt(v, "WinsCount", wins);
    SetJsonInt(v, "GetScore", score);
    SetJsonInt(v, "GuildScore", guildScore);
    SendLog(37, v);
}

void NLogManager::LogGuildPvPReward(int rank, int guild, int oldPoint, int newPoint) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "Rank", rank);
    SetJsonInt(v, "GuildID", guild);
    SetJsonInt(v, "OldPoint", oldPoint);
    SetJsonInt(v, "NewPoint", newPoint);
    SendLog(38, v);
}

// The flag picks the kind: 39 when linked, 40 when not. The account is read during this call, so
// an unlink has to be logged while GetAccount still gives the old one if the record is to name it.
void NLogManager::LogFBConnect(bool linked) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "FBID", g_pNFacebook->GetAccount());
    SendLog(linked ? 39 : 40, v);
}

void NLogManager::LogGoogleConnect(bool linked) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    // The Google account travels under the same key as the Facebook one; kind 41 or 42 tells which
    // service it belongs to.
    SetJsonString(v, "FBID", g_pNGooglePlus->GetAccount());
    SendLog(linked ? 41 : 42, v);
}

void NLogManager::LogCouponUse(const char* code) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "Code", code);
    SendLog(43, v);
}
