// Stage battle, stamina and PvP requests.
#include <vector>

#include "app/bridge/NAdmob.h"
#include "battle/NStage.h"
#include "battle/NUiGameBattleMgr.h"
#include "foundation/CMyTime.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NAnswerRead.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiPane.h"
#include "ui/NUiScrollHelperList.h"

using namespace NAnswerRead;

namespace {

// Sends the requests that start, settle and support stage and PvP battles, and applies the answers
// to the shared player, stage, log and popup objects. A start answer stores the battle key,
// updates stamina and gold and then enters the battle scene; the matching result request sends
// that key back, and an accepted result clears it. Refused starts lead to a stamina request, and
// refused results to the normal event list request. That request's answer hands on to the next
// step of the title chain, as do the stage, special stage and PvP rank answers. Handlers save old
// values before applying the server's, because the logs need both.
NJson::Value UidOnly() {
    NJson::Value v(NJson::objectValue);
    NHttpConnector::SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    return v;
}

void Message(int type, int stringId) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), stringId);
}

NUiGameLobbyMgr* Screens() {
    return g_pNLobby->GetUiGameLobbyMgr();
}

eSCENE_TYPE Scene() {
    return g_pNStage->GetSceneType();
}

// Both start requests carry these three values, numbered from 1, while the list below is read by
// index from 0. The choice of items must therefore be complete before a start is sent.
void SetBattleItems(NJson::Value& v) {
    NHttpConnector::SetJsonInt(v, "Item1", g_pNMyInfo->GetIsBattleItem(1));
    NHttpConnector::SetJsonInt(v, "Item2", g_pNMyInfo->GetIsBattleItem(2));
    NHttpConnector::SetJsonInt(v, "Item3", g_pNMyInfo->GetIsBattleItem(3));
}

// Gives the start handlers one list for two uses: its size feeds the mission count, and its ids go
// to the purchase log. With nothing chosen it is empty, which adds 0 to the mission and skips the
// log.
std::vector<int> ChosenBattleItems() {
    std::vector<int> ids;
    for (int i = 0; i < g_pNMyInfo->GetBattleItemCount(); ++i)
        ids.push_back(g_pNMyInfo->GetBattleItemIDFromIdx(i));
    return ids;
}

// The stamina, its countdown and the gold the server holds after a start.
void ApplyStartCurrencies(const NJson::Value& root) {
    // The countdown starts from the values already held, so an answer with only one half keeps the
    // other. With 4 min 30 s held and only M = 3 received, the time set is 3 min 30 s.
    int value = 0, minutes = g_pNMyInfo->m_RemainStaminaMin, seconds = g_pNMyInfo->m_RemainStaminaSec;
    if (ReadInt(root, "CurStamina", value)) g_pNMyInfo->SetCurStamina(value);
    // Both halves are read before the test. Calling ReadInt inside the || would skip the seconds
    // whenever the minutes were found.
    bool m = ReadInt(root, "M", minutes), s = ReadInt(root, "S", seconds);
    if (m || s) g_pNMyInfo->SetRemainStaminaTime(minutes, seconds);
    // Battle items are paid on the server: the gold shown is the gold it kept.
    if (ReadInt(root, "Gold", value)) g_pNMyInfo->SetMoney(value);
}

// A refused start may have been refused for stamina the screen shows wrongly: ask for the server's.
void AfterRefusedStart() {
    g_Http->SendGetStaminaReq();
}

// A battle whose result the server refused still ends: the way back to the lobby is the refresh chain.
void AfterRefusedResult(int result) {
    // Only -1 gets a message. Other refusals are silent but still take the request below, so the
    // player is not left in the finished battle.
    if (result == -1) Message(1, 1067);
    g_Http->SendNormalStageEventListReq();
}

// Accepts either a row's own id or the world number of some row. The id lookup comes first, and
// the table is walked by position only when it fails; a world number therefore passes even if no
// row has it as id.
bool IsSpecialStageKnown(int id) {
    if (g_pNTblSpecialStage->GetRecord(id)) return true;
    for (int pos = 0; pos < g_pNTblSpecialStage->GetCount(); ++pos) {
        const TblStage* row = g_pNTblSpecialStage->GetRecordOrder(pos);
        if (row && row->nWorld == id) return true;
    }
    return false;
}

// Takes stage ids only, unlike the check above: clear states are kept per stage, so a world number
// alone does not count as known.
bool IsStageKnown(int id) {
    return g_pNTblNormalStage->GetRecord(id) || g_pNTblSpecialStage->GetRecord(id);
}

}  // namespace

// --- requests

void NHttpConnector::SendGetStaminaReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_GetStamina, v, false);
}

void NHttpConnector::SendPvPRankRewardTiemReq() {
    // An explicit object rather than a default value, which would be JSON null. This request
    // carries no UID.
    NJson::Value v(NJson::objectValue);
    Send(eHttp_PvPRankRewardTiem, v, false);
}

// Only the helper and the stage kind come in as arguments. The stage id, party slot 0, the helper
// slot and the battle items are read from shared state, so the stage and party must be set up
// before this is called.
void NHttpConnector::SendGameStartReq(bool normalStage, int helperUID, bool helperIsFriend) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "FID", helperUID);
    SetJsonInt(v, "bFriend", helperIsFriend ? 1 : 0);
    SetJsonInt(v, "Stage", g_pNStage->GetStageID());
    SetJsonInt(v, "StageType", normalStage ? 0 : 1);
    SetJsonInt(v, "SID", g_pNMyInfo->GetCurPartyPlayerServerIdx(0));
    SetJsonInt(v, "CID", g_pNMyInfo->GetCurPartyPlayerTbID(NMyInfo::kHelperSlot));
    SetBattleItems(v);
    Send(eHttp_GameStart, v, true);
}

// A lost battle reports just the UID, bClear = 0 and the key. Gold, stage, party and pickups are
// added only for a clear, and they are read from the live stage, so it must still hold the
// battle's counts.
void NHttpConnector::SendGameResultReq(bool cleared) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "bClear", cleared ? 1 : 0);
    // The key came with the start answer and ties this result to that start. It stays in place
    // after a refusal and is cleared only when a result is accepted.
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    if (cleared) {
        SetJsonInt(v, "DROPMONEY", g_pNStage->GetGold());
        SetJsonInt(v, "Stage", g_pNStage->GetStageID());
        SetJsonInt(v, "StageType", g_pNStage->GetStageType());
        // Indexed by party slot, so it needs at least kPartySlotCount names; raising that constant
        // means adding keys here.
        static const char* const kSlotKeys[] = {"SID1", "SID2", "SID3"};
        for (int slot = 0; slot < NMyInfo::kPartySlotCount; ++slot) {
            int sid = g_pNMyInfo->GetCurPartyPlayerServerIdx(slot);
            // An empty slot is left out and the others are not moved up. With slots 0 and 2
            // filled, SID1 and SID3 are sent and SID2 is absent.
            if (sid != -1) SetJsonInt(v, kSlotKeys[slot], sid);
        }
        // Each list goes only when the battle picked something up.
        NJson::Value items(NJson::arrayValue);
        for (int i = 0; i < g_pNStage->GetEvoItemCount(); ++i) {
            const stItemGetInfo* e = g_pNStage->GetEvoItemAtIndex(i);
            if (!e) continue;
            NJson::Value o(NJson::objectValue);
            SetJsonInt(o, "NID", e->nID);
            SetJsonInt(o, "COUNT", e->nCount);
            items.append(o);
        }
        if (!items.empty()) v["ITEM"] = items;
        NJson::Value capsules(NJson::arrayValue);
        for (int i = 0; i < g_pNStage->GetCapItemCount(); ++i) {
            const stItemGetInfo* c = g_pNStage->GetCapItemAtIndex(i);
            if (!c) continue;
            NJson::Value o(NJson::objectValue);
            // Capsules have no COUNT, unlike the items above: two capsules of the same id go as
            // two entries.
            SetJsonInt(o, "NID", c->nID);
            capsules.append(o);
        }
        if (!capsules.empty()) v["MONSTER"] = capsules;
    }
    Send(eHttp_GameResult, v, true);
}

void NHttpConnector::SendPvPStartReq() {
    NJson::Value v = UidOnly();
    SetBattleItems(v);
    Send(eHttp_PvPStart, v, true);
}

// Sends the same m_BattleKey member as the stage result, filled here by the PvP start answer. One
// member serves both modes, so only one battle can be open at a time.
void NHttpConnector::SendPvPResultReq(bool won) {
    NJson::Value v = UidOnly();
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    SetJsonInt(v, "bWin", won ? 1 : 0);
    Send(eHttp_PvPResult, v, true);
}

void NHttpConnector::SendPvPRankReq(int min, int max) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "Min", min);
    SetJsonInt(v, "Max", max);
    Send(eHttp_PvPRank, v, true);
}

void NHttpConnector::SendPvPRewardReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_PvPReward, v, true);
}

void NHttpConnector::SendResurrectionReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_Resurrection, v, true);
}

void NHttpConnector::SendGetStageInfoReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_GetStageInfo, v, true);
}

void NHttpConnector::SendSpecialStageListReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_SpecialStageList, v, true);
}

void NHttpConnector::SendNormalStageEventListReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_NormalStageEventList, v, true);
}

void NHttpConnector::SendBuyStaminaReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_BuyStamina, v, true);
}

// --- answers: the connector has parsed the result and stopped the busy indicator

void NHttpConnector::RecvGameStartAck(NJson::Value& root) {
    // A missing Result reads as 0 and is handled as a refusal. Any positive value passes here,
    // while the other handlers that check Result accept only 1.
    int result = GetJsonInt(root, "Result", "0");
    if (result <= 0) {
        switch (result) {
            case -1:
                Message(7, 171);
                break;
            case -2:
                Message(1, 162);
                break;
            case -9:
                Message(25, 1130);
                break;
            case -3:
                Message(1, 1637);
                // For this refusal the special stage list is requested again as well, and the
                // quest screen's sub type is reset to -1 if that screen exists.
                SendSpecialStageListReq();
                if (NUiGameQuest* quest = Screens()->getUiGameQuest()) quest->SetSubUiType(-1);
                break;
            default:
                break;
        }
        // Reached for codes without a message too, so every refused start asks for the stamina.
        // Nothing of the player's state has been changed at this point.
        return AfterRefusedStart();
    }
    // These three must be read before ApplyStartCurrencies and the FP read overwrite them; the
    // logs at the end compare them with the new values.
    const int staminaBefore = g_pNMyInfo->m_CurStamina;
    const int goldBefore = g_pNMyInfo->m_Gold;
    const int pointsBefore = g_pNMyInfo->m_FriendPoint;
    m_BattleKey = GetJsonString(root, "GameKey", "");
    ApplyStartCurrencies(root);
    ReadInt(root, "FP", g_pNMyInfo->m_FriendPoint);

    // Key, currencies and game mode are all in place before the scene changes. The PvP start keeps
    // the same order.
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    g_pNStage->GoGameScene();

    const std::vector<int> items = ChosenBattleItems();
    g_pNMyInfo->AddMissionCountByType(1, 1);
    g_pNMyInfo->AddMissionCountByType(5, 1);
    // Type 11 counts items, not battles: a start with two items adds 2, and one without items adds
    // 0.
    g_pNMyInfo->AddMissionCountByType(11, static_cast<int>(items.size()));
    if (g_pNStage->GetStageType() != 0)
        g_pNLogMgr->LogSpecialStart(g_pNStage->GetStageID(), staminaBefore, g_pNMyInfo->m_CurStamina);
    else
        g_pNLogMgr->LogNormalStart(g_pNStage->GetStageID(), staminaBefore, g_pNMyInfo->m_CurStamina);
    // The gold after the start already has the items taken off. With 500 before and 300 kept by
    // the server, the log receives 500 and 300.
    if (!items.empty()) g_pNLogMgr->LogBattleItemBuy(items, goldBefore, g_pNMyInfo->m_Gold);
    if (const stHelperInfo* helper = g_pNMyInfo->GetSelectHelperInfo())
        g_pNLogMgr->LogHelperUse(helper->nUID, pointsBefore, g_pNMyInfo->m_FriendPoint);
}

void NHttpConnector::RecvGameResultAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result != 1) return AfterRefusedResult(result);
    NMyInfo* me = g_pNMyInfo;
    // Old values for the result log, taken before anything from the answer is applied.
    const int rankBefore = me->m_Rank;
    const int staminaBefore = me->m_CurStamina;
    const int goldBefore = me->m_Gold;
    m_BattleKey.clear();  // settled: the key is never sent again

    std::vector<NLogManager::stLogItem> logItems;
    if (const NJson::Value* items = Array(root, "ITEM"))
        for (const NJson::Value& i : *items) {
            int id = GetJsonInt(i, "ItemID", "0");
            int count = GetJsonInt(i, "ItemCount", "0");
            int held = me->GetEvItemCountID(id);
            logItems.push_back({id, held, count});
            // The record carries the new total, not the gain. With 3 held and 2 received, the log
            // gets 3 and 2 while the inventory entry gets 5.
            stEvItemInfo item{id, held + count};
            me->AddEvItemInfo(item);
        }
    std::vector<int> logMonsters;
    if (const NJson::Value* monsters = Array(root, "MONSTER")) {
        for (const NJson::Value& m : *monsters) {
            stPlayerInfo info = MonsterShort(m);
            me->AddPlayerInfo(info);
            logMonsters.push_back(info.nTableID);
        }
        me->AddMissionCountByType(6, static_cast<int>(monsters->size()));
    }
    // Handled after the new monsters are added, so the lookup by server index can find those as
    // well. An index the player does not hold is reported and skipped, and the rest are still
    // updated.
    if (const NJson::Value* grown = Array(root, "CHARINFO"))
        for (const NJson::Value& c : *grown) {
            int sid = GetJsonInt(c, "SID", "0");
            stPlayerInfo* monster = me->GetPlayerInfoServerIdx(sid);
            if (!monster) {
                Drop("RecvGameResultAck", "monster", sid);
                continue;
            }
            ReadInt(c, "Lev", monster->nLevel);
            ReadInt(c, "CurExp", monster->nExp);
        }
    // Sorting waits until both the additions and the level changes are done, since either can
    // alter the order.
    me->ReSortPlayer();

    int value = 0, max = me->m_MaxStamina;
    ReadInt(root, "Rank", me->m_Rank);
    ReadInt(root, "CurExp", me->m_CurExp);
    if (ReadInt(root, "Gold", value)) me->SetMoney(value);
    if (ReadInt(root, "Cash", value)) me->SetCash(value);
    ReadInt(root, "MaxFriendSlot", me->m_MaxFriendSlot);
    ReadInt(root, "FriendPoint", me->m_FriendPoint);
    // Stamina and its maximum are set together, so each starts from the value held now. An answer
    // with only MaxStamina keeps the current stamina, and one with only CurStamina keeps the
    // maximum.
    value = me->m_CurStamina;
    bool cur = ReadInt(root, "CurStamina", value);
    // CurStamina was read on the line before, so the short circuit of || cannot lose it here.
    if (ReadInt(root, "MaxStamina", max) || cur) me->SetStamina(value, max);
    int minutes = me->m_RemainStaminaMin, seconds = me->m_RemainStaminaSec;
    bool m = ReadInt(root, "M", minutes), s = ReadInt(root, "S", seconds);
    if (m || s) me->SetRemainStaminaTime(minutes, seconds);

    // The server's count replaces what the battle counted.
    if (ReadInt(root, "GetEXP", value)) g_pNStage->SetExp(value);
    if (ReadInt(root, "GetGold", value)) g_pNStage->SetGold(value);

    // The outcome is taken from the answer, not from what the client reported. A missing State
    // becomes -1, which cannot match the 2 tested below.
    const bool cleared = GetJsonInt(root, "bClear", "0") == 1;
    const int stage = GetJsonInt(root, "Stage", "0");
    const int state = GetJsonInt(root, "State", "-1");
    const bool special = g_pNStage->GetStageType() != 0;

    NLogManager::stLogResult log{};
    log.bClear = cleared ? 1 : 0;
    log.nStageID = stage;
    log.nGetExp = GetJsonInt(root, "GetEXP", "0");
    log.nOldRank = rankBefore;
    // The new values are read from the player after the updates above, so building this log
    // earlier would record the old ones twice.
    log.nNewRank = me->m_Rank;
    log.nOldMoney = goldBefore;
    log.nNewMoney = me->m_Gold;
    log.nOldHeart = staminaBefore;
    log.nNewHeart = me->m_CurStamina;
    for (int slot = 0; slot < 4; ++slot) log.nMobID[slot] = me->GetCurPartyPlayerTbID(slot);

    const int eventShopTime = GetJsonInt(root, "EventShopTime", "0");
    if (eventShopTime > 0 && GetJsonInt(root, "bEventShop", "0") == 1) {
        // Turns a duration in seconds into a tick count to compare with later: 90 becomes now +
        // 90000 ms. The cast comes before the multiplication so that it is done unsigned and
        // cannot overflow a signed int.
        me->m_EventShopTime = GetTickCount() + static_cast<uint32_t>(eventShopTime) * 1000u;
        me->CheckEventCashPopup();
    }

    if (IsStageKnown(stage)) {
        // The rating question reads the clear list before this clear is added.
        if (!me->m_bReview && !special &&
            (stage == 7 || stage == 13 || stage == 19 || stage == 25 || stage == 31)) {
            const stStageClearInfo* known = me->GetStageClearInfo(stage);
            // Asks when the stage has no entry yet, or when its state rises to 2. Stage 13 held at
            // state 1 with State = 2 asks; held at 2 already, it does not.
            if (!known || (known->nState != 2 && state == 2)) Message(61, 1668);
        }
        stStageClearInfo clear{stage, state};
        me->AddStageClearInfo(clear);
    } else {
        // Only the clear list ignores an unknown stage. The rewards above are already applied, and
        // the logs and the way out below still run.
        Drop("RecvGameResultAck", "stage", stage);
    }

    if (special)
        g_pNLogMgr->LogSpecialEnd(log);
    else
        g_pNLogMgr->LogNormalEnd(log);
    if (!logItems.empty()) g_pNLogMgr->LogResultGetItem(logItems);
    if (!logMonsters.empty()) g_pNLogMgr->LogResultGetMonster(logMonsters);

    // A clear stays in the battle scene and shows the result there. A loss shows none and goes
    // straight to the refresh chain.
    if (cleared) {
        g_pNStage->GetUiBattleMgr()->SetVisibleNormalResult();
        g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
        g_pNAdmob->SetVisibleBanner(true, false);
    } else {
        SendNormalStageEventListReq();
    }
}

// The opponent is checked in full before the player's state is touched. A refusal or an unusable
// party therefore leaves the key, currencies and battle data as they were.
void NHttpConnector::RecvPvPStartAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result != 1) {
        if (result == -1) Message(7, 171);
        if (result == -2) Message(1, 1066);
        if (result == -3) Message(1, 162);
        return AfterRefusedStart();
    }
    // The opponent's party: a species the tables do not know is never handed to the battle.
    std::vector<stPlayerInfo> party;
    if (const NJson::Value* monsters = Array(root, "MONSTER"))
        for (const NJson::Value& m : *monsters) {
            stPlayerInfo info(GetJsonInt(m, "nID", "0"), GetJsonInt(m, "Lev", "1"), -1, 0,
                              GetJsonInt(m, "EnLev", "0"), 0, false, 0, 0, false);
            if (!g_pNTblChar->GetRecord(info.nTableID)) {
                Drop("RecvPvPStartAck", "opponent monster", info.nTableID);
                continue;
            }
            party.push_back(info);
        }
    // Also covers a missing MONSTER list and one whose entries were all dropped. A battle without
    // opponents is handled like a refused start.
    if (party.empty()) {
        Drop("RecvPvPStartAck", "opponent", GetJsonInt(root, "FID", "0"));
        return AfterRefusedStart();
    }

    NMyInfo* me = g_pNMyInfo;
    const int staminaBefore = me->m_CurStamina;
    const int goldBefore = me->m_Gold;
    m_BattleKey = GetJsonString(root, "GameKey", "");
    // Must follow the two saved values above and come before the logs below, which read the new
    // stamina and gold.
    ApplyStartCurrencies(root);

    me->m_BattleUID = GetJsonInt(root, "FID", "0");
    me->m_BattleNickName = GetJsonString(root, "NickName", "");
    me->m_BattleFRank = GetJsonInt(root, "FRank", "0");
    me->m_BattleRank = GetJsonInt(root, "Rank", "0");
    me->m_BattleScore = GetJsonInt(root, "Score", "0");

    // The answer brings only the two skills, so level, mark and name are reset to keep an earlier
    // opponent's guild from showing through.
    g_pNGuildInfo->m_DestGuildLev = 0;
    g_pNGuildInfo->m_DestGuildSkill1 = GetJsonInt(root, "skill1", "0");
    g_pNGuildInfo->m_DestGuildSkill2 = GetJsonInt(root, "skill2", "0");
    g_pNGuildInfo->m_DestGuildMark = 0;
    g_pNGuildInfo->m_DestGuildName.clear();

    // The list is emptied first, or this party would be added to the one from the previous PvP
    // battle.
    me->ClearBattlePlayerInfo();
    for (stPlayerInfo& info : party) me->AddBattlePlayerInfo(info);

    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    g_pNStage->GoGameScene();

    const std::vector<int> items = ChosenBattleItems();
    me->AddMissionCountByType(0, 1);
    me->AddMissionCountByType(11, static_cast<int>(items.size()));
    g_pNLogMgr->LogPvPStart(me->m_BattleUID, staminaBefore, me->m_CurStamina);
    if (!items.empty()) g_pNLogMgr->LogBattleItemBuy(items, goldBefore, me->m_Gold);
}

void NHttpConnector::RecvPvPResultAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result != 1) return AfterRefusedResult(result);
    NMyInfo* me = g_pNMyInfo;
    m_BattleKey.clear();
    const bool won = GetJsonInt(root, "bWin", "0") == 1;
    const int addGold = GetJsonInt(root, "AddGold", "0");
    const int totalScore = GetJsonInt(root, "TotalScore", "0");
    const int addScore = GetJsonInt(root, "AddScore", "0");
    const int winScore = GetJsonInt(root, "WinScore", "0");

    // Filled before SetMoney below, while the player still holds the old gold.
    NLogManager::stLogPvP log{};
    log.nUID = me->m_BattleUID;
    log.bWin = won ? 1 : 0;
    log.nOldMoney = me->m_Gold;
    // Starts from the gold held, so without TotalGold the log shows no change and SetMoney
    // receives the same amount.
    int gold = me->m_Gold;
    ReadInt(root, "TotalGold", gold);
    log.nNewMoney = gold;
    log.nWinsCount = winScore;
    log.nOldScore = me->m_PvPScore;
    log.nNewScore = totalScore;
    log.nWinsScore = winScore;

    me->SetMoney(gold);
    int value = 0, minutes = me->m_RemainStaminaMin, seconds = me->m_RemainStaminaSec;
    if (ReadInt(root, "CurStamina", value)) me->SetCurStamina(value);
    bool m = ReadInt(root, "M", minutes), s = ReadInt(root, "S", seconds);
    if (m || s) me->SetRemainStaminaTime(minutes, seconds);
    g_pNLogMgr->LogPvPEnd(log);

    // The screen gets the server's figures directly. The totals for the player's own record are
    // set by the rank answer, not here.
    g_pNStage->GetUiBattleMgr()->SetVisibleBattleResult(won, addGold, addScore, winScore, totalScore);
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
}

// There is no Result check: the old ranking is dropped at once, and an answer without RANK leaves
// it empty.
void NHttpConnector::RecvPvPRankAck(NJson::Value& root) {
    NMyInfo* me = g_pNMyInfo;
    me->ClearPvPRankInfo();
    me->m_bPvPReward = GetJsonInt(root, "bReward", "0") == 1;
    // SetMyBattleInfo takes all five figures together, so fields missing from the answer must fall
    // back to the ones held now, not to 0.
    int rank = me->m_PvPRank, score = me->m_PvPScore, win = me->m_PvPWin, count = me->m_PvPCount,
        total = me->m_PvPTotWin, minutes = me->m_RemainBattleEnd;
    ReadInt(root, "Score", score);
    ReadInt(root, "win", win);
    ReadInt(root, "Rank", rank);
    ReadInt(root, "ToTWin", total);
    ReadInt(root, "nCount", count);
    ReadInt(root, "UpdateDate", minutes);
    me->SetMyBattleInfo(rank, score, win, count, total);
    me->SetRemainBattleEnd(minutes);
    if (const NJson::Value* ranks = Array(root, "RANK"))
        for (const NJson::Value& r : *ranks) {
            stPvPRankInfo info;
            info.nUID = GetJsonInt(r, "UID", "0");
            info.nScore = GetJsonInt(r, "Score", "0");
            info.nTotWin = GetJsonInt(r, "ToTWin", "0");
            info.nTableID = GetJsonInt(r, "nID", "0");
            info.nRank = GetJsonInt(r, "Rank", "0");
            info.NickName = GetJsonString(r, "NickName", "");
            me->AddPvPRankInfo(info);
        }
    // The answer can also arrive outside the lobby, as part of the title chain. The stored ranking
    // is complete by then, and only the visible list needs the lobby screens.
    if (Scene() == eSCENE_TYPE_LOBBY)
        if (NUiGameQuest* quest = Screens()->getUiGameQuest())
            if (NUiScrollHelperList* list = quest->getUiScrollFriend()) list->UpdateList();
    // Passing this request's number plus one moves the chain on. It runs whatever the answer held,
    // so a return added above would stop the chain.
    SendTitleChainNext(eHttp_PvPRank + 1, root);
}

void NHttpConnector::RecvPvPRewardAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == -1) return Message(1, 1234);
    if (result == -2) return Message(1, 1237);
    // Other refusals give no message and leave the button and the reward flag unchanged.
    if (result != 1) return;
    Message(1, 1235);
    SendMailListReq();
    if (NUiGameQuest* quest = Screens()->getUiGameQuest())
        if (engine::Node* button = quest->getUiBtnTopPvPReward()) button->setVisible(false);
    // Cleared together with hiding the button, so the flag does not keep offering a claimed reward
    // until the next rank answer sets it again.
    g_pNMyInfo->m_bPvPReward = false;
}

void NHttpConnector::RecvResurrectionAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    // Popup 12 is closed only on success, so a refusal leaves it open and adds a message.
    if (result == -1) return Message(45, 1268);
    if (result != 1) return;
    // Read before SetCash, so the log at the end has the gems on both sides of the payment.
    const int gemsBefore = g_pNMyInfo->m_Cash;
    int value = 0;
    if (ReadInt(root, "Cash", value)) g_pNMyInfo->SetCash(value);
    g_pNStage->SetStageState(eSTAGE_STATE_RESURRECTION);
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(12));
    g_pNLogMgr->LogRevial(gemsBefore, g_pNMyInfo->m_Cash);
}

// Also answers the request sent after a refused start. Fields that are missing leave the held
// values alone, so an empty answer changes nothing.
void NHttpConnector::RecvGetStaminaAck(NJson::Value& root) {
    NMyInfo* me = g_pNMyInfo;
    int value = 0, minutes = me->m_RemainStaminaMin, seconds = me->m_RemainStaminaSec;
    bool m = ReadInt(root, "M", minutes), s = ReadInt(root, "S", seconds);
    if (m || s) me->SetRemainStaminaTime(minutes, seconds);
    if (ReadInt(root, "CurStamina", value)) me->SetCurStamina(value);
}

void NHttpConnector::RecvPvPRankRewardTiemAck(NJson::Value& root) {
    int minutes = 0;
    if (ReadInt(root, "UpdateDate", minutes)) g_pNMyInfo->SetRemainBattleEnd(minutes);
}

void NHttpConnector::RecvGetStageInfoAck(NJson::Value& root) {
    if (const NJson::Value* stages = Array(root, "STAGE"))
        for (const NJson::Value& st : *stages) {
            // An entry without State is stored as -1, and one without nID becomes 0 and must pass
            // the table check like any other id.
            stStageClearInfo clear{GetJsonInt(st, "nID", "0"), GetJsonInt(st, "State", "-1")};
            if (!IsStageKnown(clear.nID)) {
                Drop("RecvGetStageInfoAck", "stage", clear.nID);
                continue;
            }
            g_pNMyInfo->AddStageClearInfo(clear);
        }
    SendTitleChainNext(eHttp_GetStageInfo + 1, root);
}

void NHttpConnector::RecvBuyStaminaAck(NJson::Value& root) {
    // Closed before the result is looked at, so it goes away on success and refusal alike, and a
    // message for -1 or -2 opens after it is gone.
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(7));
    int result = GetJsonInt(root, "Result", "0");
    if (result == -1) return Message(15, 176);
    if (result == -2) return Message(1, 178);
    if (result != 1) return;
    NMyInfo* me = g_pNMyInfo;
    int value = 0, minutes = me->m_RemainStaminaMin, seconds = me->m_RemainStaminaSec;
    if (ReadInt(root, "Cash", value)) me->SetCash(value);
    if (ReadInt(root, "CurStamina", value)) me->SetCurStamina(value);
    bool m = ReadInt(root, "M", minutes), s = ReadInt(root, "S", seconds);
    if (m || s) me->SetRemainStaminaTime(minutes, seconds);
}

void NHttpConnector::RecvSpecialStageListAck(NJson::Value& root) {
    // The answer is the whole list, so clearing first removes stages it no longer names. Without a
    // STAGE array the list ends up empty.
    g_pNMyInfo->ClearSpecialStageInfo();
    if (const NJson::Value* stages = Array(root, "STAGE"))
        for (const NJson::Value& st : *stages) {
            stSpecialStageInfo info{GetJsonInt(st, "nID", "0"), GetJsonInt(st, "M", "0"),
                                    GetJsonInt(st, "EventType", "0"), GetJsonInt(st, "EM", "0")};
            // Uses the wider check, since an entry here may name a world instead of a single
            // stage.
            if (!IsSpecialStageKnown(info.nID)) {
                Drop("RecvSpecialStageListAck", "special stage", info.nID);
                continue;
            }
            g_pNMyInfo->AddSpecialStageInfo(info);
        }
    if (Scene() == eSCENE_TYPE_LOBBY) {
        // The new list is stored by now, so the pending refresh is marked done before the lobby is
        // updated. Outside the lobby the flag keeps its value.
        g_pNLobby->m_bRefreshSpecialStage = false;
        if (NUiGameLobby* lobby = Screens()->getUiGameLobby()) lobby->OnAdvUp(nullptr);
    }
    SendTitleChainNext(eHttp_SpecialStageList + 1, root);
}

// The event stages of the normal map are read and not kept; the answer only leads on to the special ones.
void NHttpConnector::RecvNormalStageEventListAck(NJson::Value& root) {
    // With no Result check, this step passes on even a refused answer, which keeps the way back
    // from a lost or refused battle open.
    SendTitleChainNext(eHttp_NormalStageEventList + 1, root);
}
