// Monster, party and draw requests.
#include <vector>

#include "battle/NStage.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMonster.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NAnswerRead.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpEat.h"
#include "popup/NUiGamePopUpGotcha.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpSpecialGotItem.h"

using namespace NAnswerRead;

namespace {

// Builds the requests for the monster box, the party, the draws, evolution, enhancement, sales and
// box slots, and applies their answers to g_pNMyInfo. Each request starts as an object with the
// account's UID, gains its own members and goes out through Send. The matching Recv method reads
// the result, changes the model and refreshes the windows that happen to exist. Party changes wait
// in m_PartyChangeList and are settled in the order they were sent. The party, monster list,
// evolution item and book answers also move the title chain on.
NJson::Value UidOnly() {
    NJson::Value v(NJson::objectValue);
    NHttpConnector::SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    return v;
}

// The pop-up type comes first and the string second. Recv methods write "return Message(...)" to
// report a refusal and leave in one statement.
void Message(int type, int stringId) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), stringId);
}

NUiGameLobbyMgr* Screens() {
    return g_pNLobby->GetUiGameLobbyMgr();
}

// Callers pass whether the monster that changed stands in slot 0 of the current party; a player
// outside a guild has no leader entry to update.
void RefreshGuildLeaderIf(bool wasLeader) {
    if (wasLeader && g_pNGuildInfo->IsInGuild()) g_pNGuildInfo->UpdateGuildMyLeaderInfo();
}

}  // namespace

// --- requests

void NHttpConnector::SendCharSelectReq(int tableId) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "nID", tableId);
    Send(eHttp_CharSelect, v, true);
}

void NHttpConnector::SendPartyInfoReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_PartyInfo, v, true);
}

void NHttpConnector::SendCharListReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_CharList, v, true);
}

// The answer is matched to its change by order, not by content, so every call that sends must also
// queue one entry. With {11, 12, 13} sent first and {11, 14, 13} second, the first answer settles
// the first set.
void NHttpConnector::SendPartyChangeInfoReq(int party, int sid1, int sid2, int sid3) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "Slot", party);
    SetJsonInt(v, "SID1", sid1);
    SetJsonInt(v, "SID2", sid2);
    SetJsonInt(v, "SID3", sid3);
    // Queued before Send, so the entry is there whenever the answer comes.
    m_PartyChangeList.push_back({party, {sid1, sid2, sid3}});
    Send(eHttp_PartyChangeInfo, v, true);
}

void NHttpConnector::SendSelectParty(int party) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "Slot", party);
    Send(eHttp_SelectParty, v, true);
}

void NHttpConnector::SendFriendGotchaReq(int count) {
    // Emptied at the request, so that the list the draw window shows holds this draw's monsters
    // and none from the draw before.
    g_pNMyInfo->ClearGetPlayerList();
    NJson::Value v = UidOnly();
    SetJsonInt(v, "Count", count);
    Send(eHttp_FriendGotcha, v, true);
}

void NHttpConnector::SendRareGotchaReq(int count) {
    g_pNMyInfo->ClearGetPlayerList();
    NJson::Value v = UidOnly();
    SetJsonInt(v, "Count", count);
    Send(eHttp_RareGotcha, v, true);
}

void NHttpConnector::SendGetEvItemReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_GetEvItem, v, true);
}

void NHttpConnector::SendCharBookReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_CharBook, v, true);
}

void NHttpConnector::SendEvolutionReq(int serverIdx) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "SID", serverIdx);
    Send(eHttp_Evolution, v, true);
}

// Returns without a message when the pair no longer qualifies. The base goes out as SID and the
// material as SID1, while the answer names the material DSID.
void NHttpConnector::SendEnhanceReq(int baseIdx, int materialIdx) {
    // The material was checked when it was chosen; the model may have changed under the confirmation since.
    const stPlayerInfo* material = g_pNMyInfo->GetPlayerInfoServerIdx(materialIdx);
    // The null test on material has to stand before the read of material->bLock.
    if (!g_pNMyInfo->GetPlayerInfoServerIdx(baseIdx) || !material || material->bLock ||
        baseIdx == materialIdx || g_pNMyInfo->IsPartyPlayerByServerIdx(materialIdx))
        return;
    NJson::Value v = UidOnly();
    SetJsonInt(v, "SID", baseIdx);
    SetJsonInt(v, "SID1", materialIdx);
    Send(eHttp_Enhance, v, true);
}

void NHttpConnector::SendSellCharReq(int serverIdx) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "SID", serverIdx);
    Send(eHttp_SellChar, v, true);
}

void NHttpConnector::SendCheckCharNewReq(int serverIdx) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "SID", serverIdx);
    Send(eHttp_CheckCharNew, v, true);
}

void NHttpConnector::SendBuyCharSlotReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_BuyCharSlot, v, true);
}

// The model is left alone here; RecvCharLockAck sets bLock from the server's answer, so a request
// that fails changes nothing on screen.
void NHttpConnector::SendCharLockReq(int serverIdx, bool lock) {
    if (!g_pNMyInfo->GetPlayerInfoServerIdx(serverIdx)) return;
    NJson::Value v = UidOnly();
    SetJsonInt(v, "SID", serverIdx);
    SetJsonInt(v, "bLock", lock ? 1 : 0);
    Send(eHttp_CharLock, v, true);
}

void NHttpConnector::SendCheckAllNewReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_CheckAllNew, v, true);
}

void NHttpConnector::SendSellManyCharReq() {
    // A pick that has since joined a party, been locked or left the box is not sold.
    const std::vector<int> picked = g_pNMyInfo->GetSellSIDList();
    // Walks a copy, because DelSellSID takes entries out of the list the picks came from. With 5,
    // 8 and 9 picked and 8 locked, 8 is dropped and the request carries 5 and 9.
    for (int sid : picked) {
        const stPlayerInfo* m = g_pNMyInfo->GetPlayerInfoServerIdx(sid);
        if (!m || m->bLock || g_pNMyInfo->IsPartyPlayerByServerIdx(sid)) g_pNMyInfo->DelSellSID(sid);
    }
    const std::vector<int>& sell = g_pNMyInfo->GetSellSIDList();
    // When every pick has been dropped, no request goes out.
    if (sell.empty()) return;
    NJson::Value v = UidOnly();
    // A reference into v, so the rows appended below land in the request itself.
    NJson::Value& list = v["LIST"] = NJson::Value(NJson::arrayValue);
    for (int sid : sell) {
        NJson::Value row(NJson::objectValue);
        SetJsonInt(row, "SID", sid);
        list.append(row);
    }
    Send(eHttp_SellManyChar, v, true);
}

void NHttpConnector::SendEventGotChaReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_EventGotCha, v, true);
}

// --- answers: the connector has parsed the result and stopped the busy indicator before these run

void NHttpConnector::RecvCharSelectAck(NJson::Value& root) {
    GetJsonInt(root, "Result", "0");
    // The cast gives null when the window is gone or is of another class, and the answer then has
    // no further effect.
    if (auto* popup = dynamic_cast<NUiGamePopUpCharSelect*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(13))))
        popup->OnGoWelcome();
}

void NHttpConnector::RecvPartyInfoAck(NJson::Value& root) {
    if (const NJson::Value* parties = Array(root, "PARTY"))
        for (const NJson::Value& p : *parties) {
            int party = GetJsonInt(p, "SlotNum", "0");
            // SID1 goes to position 0, the one the evolution and enhancement answers treat as the
            // party leader.
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(party, 0, GetJsonInt(p, "SID1", "0"));
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(party, 1, GetJsonInt(p, "SID2", "0"));
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(party, 2, GetJsonInt(p, "SID3", "0"));
        }
    SendTitleChainNext(eHttp_PartyInfo + 1, root);  // without the parties it offers the retry
}

void NHttpConnector::RecvCharListAck(NJson::Value& root) {
    if (const NJson::Value* monsters = Array(root, "MONSTER"))
        for (const NJson::Value& m : *monsters) {
            stPlayerInfo info = MonsterFull(m);
            g_pNMyInfo->AddPlayerInfo(info);
        }
    // Sorted once after the whole list is in, not after each monster.
    g_pNMyInfo->ReSortPlayer();
    SendTitleChainNext(eHttp_CharList + 1, root);
}

// The party was changed locally before the request; a refusal puts back what the server holds.
void NHttpConnector::RecvPartyChangeInfoAck(NJson::Value& root) {
    // An answer with no queued change has nothing to settle.
    if (m_PartyChangeList.empty()) return;
    stPartyChange change = m_PartyChangeList.front();
    m_PartyChangeList.pop_front();
    // Any result from 0 up counts as accepted; a negative one is a refusal.
    bool accepted = GetJsonInt(root, "Result", "0") >= 0;
    // Called for both outcomes, with the change as it was sent, so that the model can close it
    // either way.
    g_pNMyInfo->OnPartyChangeAnswer(change.party, change.sid, accepted);
    // An accepted change is already in the model, so the box is redrawn only after a refusal.
    if (!accepted)
        if (NUiGameMonster* monster = Screens()->getUiGameMonster()) monster->ReUpdateBox();
}

void NHttpConnector::RecvPartySelectAck(NJson::Value& root) {}

// Draws: the monsters join the box as soon as the server has given them, so that a capsule machine that
// never opens or closes loses none; the machine only shows them.
void NHttpConnector::RecvFriendGotchaAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == -1) return Message(1, 174);
    if (result == -9) return Message(14, 182);
    if (result != 1) return;
    // Without the list the answer is left unused: no points are changed and no window opens.
    const NJson::Value* monsters = Array(root, "MONSTER");
    if (!monsters) return;
    // Kept before FriendPoint is overwritten below, since the log needs both values.
    int pointsBefore = g_pNMyInfo->m_FriendPoint;
    std::vector<int> drawn;
    for (const NJson::Value& m : *monsters) {
        stPlayerInfo info = MonsterShort(m);
        // Each monster goes into two lists: the one the draw window shows, emptied when the
        // request was sent, and the box itself.
        g_pNMyInfo->AddGetPlayerInfo(info);
        g_pNMyInfo->AddPlayerInfo(info);
        drawn.push_back(info.nTableID);
    }
    g_pNMyInfo->ReSortPlayer();
    // ReadInt leaves its target as it was when the member is missing, so an answer without
    // FriendPoint keeps the old points.
    ReadInt(root, "FriendPoint", g_pNMyInfo->m_FriendPoint);
    int n = static_cast<int>(drawn.size());
    // Opened after the box has been filled and sorted. A failed cast skips the window, while the
    // mission counts and the log still follow.
    if (auto* popup =
            dynamic_cast<NUiGamePopUpGotcha*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(8), nullptr, nullptr)))
        popup->SetGotchaType(0, n);
    // Type 6 advances for both kinds of draw, type 9 for this one and type 10 for the rare one.
    // Ten monsters drawn add 10 to types 6 and 9.
    g_pNMyInfo->AddMissionCountByType(6, n);
    g_pNMyInfo->AddMissionCountByType(9, n);
    g_pNLogMgr->LogGotchaPoint(pointsBefore, g_pNMyInfo->m_FriendPoint, drawn);
}

void NHttpConnector::RecvRareGotchaAck(NJson::Value& root) {
    // The codes are those of the friend draw, but -1 opens a different window with a different
    // text here.
    int result = GetJsonInt(root, "Result", "0");
    if (result == -1) return Message(15, 176);
    if (result == -9) return Message(14, 182);
    if (result != 1) return;
    const NJson::Value* monsters = Array(root, "MONSTER");
    if (!monsters) return;
    int gemsBefore = g_pNMyInfo->m_Cash;
    std::vector<int> drawn;
    for (const NJson::Value& m : *monsters) {
        // Rows of this answer are read with MonsterFull, those of the friend draw with
        // MonsterShort.
        stPlayerInfo info = MonsterFull(m);
        g_pNMyInfo->AddGetPlayerInfo(info);
        g_pNMyInfo->AddPlayerInfo(info);
        drawn.push_back(info.nTableID);
    }
    g_pNMyInfo->ReSortPlayer();
    int value = 0;
    // The balances change only when the answer carries them; value is shared by both reads and
    // used at once.
    if (ReadInt(root, "Cash", value)) g_pNMyInfo->SetCash(value);
    if (ReadInt(root, "FreeCard", value)) g_pNMyInfo->SetFreeDraw(value);
    // Comes after the balances, so the screen is refreshed with the new ones.
    if (NUiGameGotcha* gotcha = Screens()->getUiGameGotcha()) gotcha->UpdateGotchaMain();
    int n = static_cast<int>(drawn.size());
    if (auto* popup =
            dynamic_cast<NUiGamePopUpGotcha*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(8), nullptr, nullptr)))
        popup->SetGotchaType(1, n);
    g_pNMyInfo->AddMissionCountByType(6, n);
    g_pNMyInfo->AddMissionCountByType(10, n);
    g_pNLogMgr->LogGotchaCash(gemsBefore, g_pNMyInfo->m_Cash, drawn);
}

void NHttpConnector::RecvGetEvItemAck(NJson::Value& root) {
    if (const NJson::Value* items = Array(root, "ITEM"))
        for (const NJson::Value& i : *items) {
            stEvItemInfo item{GetJsonInt(i, "nID", "0"), GetJsonInt(i, "nCount", "0")};
            // The count is the total held, not an addition; RecvEventGotChaAck relies on the same
            // meaning when it adds a won item.
            g_pNMyInfo->AddEvItemInfo(item);
        }
    SendTitleChainNext(eHttp_GetEvItem + 1, root);
}

void NHttpConnector::RecvCharBookAck(NJson::Value& root) {
    if (const NJson::Value* monsters = Array(root, "MONSTER"))
        for (const NJson::Value& m : *monsters) g_pNMyInfo->AddBookId(GetJsonInt(m, "nID", "0"));
    SendTitleChainNext(eHttp_CharBook + 1, root);
}

void NHttpConnector::RecvEvolutionAck(NJson::Value& root) {
    // Result 1 goes on, -1 to -4 each show their own text, and anything else ends here without
    // one.
    int result = GetJsonInt(root, "Result", "0");
    switch (result) {
        case 1:
            break;
        case -1:
            return Message(1, 166);
        case -2:
            return Message(1, 164);
        case -3:
            return Message(1, 162);
        case -4:
            return Message(1, 170);
        default:
            return;
    }
    // The monster is taken from the lobby's record of the choice, not from the answer, so
    // m_EvolutionIdx must still hold it when the answer comes.
    const int evolveSid = g_pNLobby->m_EvolutionIdx;
    const stPlayerInfo* before = g_pNMyInfo->GetPlayerInfoServerIdx(evolveSid);
    if (!before) return Drop("RecvEvolutionAck", "monster", evolveSid);
    // Copied out of the record because monsters are added and the box is sorted before the log is
    // written; the pointer is not used after this.
    const int sidBefore = before->nServerIdx;
    const int tableBefore = before->nTableID;
    // Decided before the model changes, while slot 0 still refers to the monster as it was.
    const bool wasLeader = g_pNMyInfo->GetCurPartyPlayerServerIdx(0) == sidBefore;

    const int goldBefore = g_pNMyInfo->m_Gold;
    int gold = 0;
    if (ReadInt(root, "Gold", gold)) g_pNMyInfo->SetMoney(gold);

    auto* popup =
        dynamic_cast<NUiGamePopUpEat*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(11), nullptr, nullptr));
    if (!popup) return;
    popup->AddDeleteID(tableBefore);

    std::vector<NLogManager::stLogItem> logItems;
    if (const NJson::Value* items = Array(root, "ITEM"))
        for (const NJson::Value& i : *items) {
            int id = GetJsonInt(i, "nID", "0");
            int held = g_pNMyInfo->GetEvItemCountID(id);
            // Starts at the held count, so a row without nCount records no use. With 12 held and
            // nCount 7, the log gets 12 and 7 and the model is set to 7.
            int left = held;
            ReadInt(i, "nCount", left);  // the count left after the evolution
            logItems.push_back({id, held, left});
            stEvItemInfo item{id, left};
            g_pNMyInfo->AddEvItemInfo(item);
        }
    // With several rows the last one becomes the result; with none both stay 0.
    int lastSid = 0, lastTable = 0;
    if (const NJson::Value* monsters = Array(root, "MONSTER"))
        for (const NJson::Value& m : *monsters) {
            stPlayerInfo info = MonsterFull(m);
            g_pNMyInfo->AddPlayerInfo(info);
            lastSid = info.nServerIdx;
            lastTable = info.nTableID;
        }
    // Set before UpdateInfo, so the window is refreshed with the result already named.
    popup->m_ResultIdx = lastSid;
    popup->UpdateInfo();
    g_pNMyInfo->ReSortPlayer();
    g_pNMyInfo->AddMissionCountByType(8, 1);
    g_pNLogMgr->LogEvolution(sidBefore, lastSid, tableBefore, lastTable, goldBefore, g_pNMyInfo->m_Gold,
                             logItems);
    RefreshGuildLeaderIf(wasLeader);
}

void NHttpConnector::RecvEnhanceAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    // Refusals end here with nothing spent. A result of 0 is not a refusal: the attempt failed,
    // but the material and the gold are still gone.
    if (result < 0) {
        if (result == -1) Message(1, 162);
        if (result == -2) Message(1, 168);
        return;
    }
    const int baseSid = GetJsonInt(root, "SID", "0");
    const int materialSid = GetJsonInt(root, "DSID", "0");
    // Both monsters are checked before gold or box is touched, so a dropped answer leaves the
    // model whole.
    if (!g_pNMyInfo->GetPlayerInfoServerIdx(baseSid)) return Drop("RecvEnhanceAck", "base monster", baseSid);
    // The base cannot be its own material: removing the material would take the base with it.
    if (!g_pNMyInfo->GetPlayerInfoServerIdx(materialSid) || materialSid == baseSid)
        return Drop("RecvEnhanceAck", "material monster", materialSid);

    const bool success = result == 1;
    const int goldBefore = g_pNMyInfo->m_Gold;
    int gold = 0;
    if (ReadInt(root, "Gold", gold)) g_pNMyInfo->SetMoney(gold);
    g_pNMyInfo->DeletePlayerServerIdx(materialSid);

    // Looked up again: removing the material moves the records of the box.
    stPlayerInfo* base = g_pNMyInfo->GetPlayerInfoServerIdx(baseSid);
    if (!base) return Drop("RecvEnhanceAck", "base monster", baseSid);
    // Level and bonus are copied before ReadInt writes over them, since the log and the
    // enhancement window need the old values.
    const int levelBefore = base->nEnhanceLevel;
    const int bonusBefore = base->nEnhanceBonus;
    ReadInt(root, "EnLev", base->nEnhanceLevel);
    ReadInt(root, "EnBonus", base->nEnhanceBonus);
    // Runs after both level and bonus are in, as the stats are worked out from the record it is
    // given.
    NHelper::UpdateEnhanceStat(base);
    // Copied now because ReSortPlayer below may move the records; base is not used after that
    // call.
    const int levelAfter = base->nEnhanceLevel;
    const int bonusAfter = base->nEnhanceBonus;

    // The old bonus is passed along because the record already holds the new one.
    if (NUiGameMonster* monster = Screens()->getUiGameMonster())
        monster->SetEnhanceSueccess(success, bonusBefore);
    g_pNMyInfo->ReSortPlayer();
    // Counts the attempt, whether it succeeded or not.
    g_pNMyInfo->AddMissionCountByType(7, 1);
    g_pNLogMgr->LogEnhance(baseSid, materialSid, success ? 1 : 0, levelBefore, levelAfter, goldBefore,
                           g_pNMyInfo->m_Gold, bonusBefore, bonusAfter);
    // A failed attempt does not update the guild's leader entry, even when the base leads the
    // party.
    RefreshGuildLeaderIf(success && g_pNMyInfo->GetCurPartyPlayerServerIdx(0) == baseSid);
}

namespace {

// What both sale answers do: the gold and the sold monsters; the last server index sold, 0 when none.
int ApplySale(const NJson::Value& root, int& goldBefore) {
    // Handed back through the reference before SetMoney runs, so that the callers can log gold
    // before and after.
    goldBefore = g_pNMyInfo->m_Gold;
    int gold = 0;
    if (ReadInt(root, "Gold", gold)) g_pNMyInfo->SetMoney(gold);
    int lastSid = 0;
    if (const NJson::Value* sold = Array(root, "DEL"))
        for (const NJson::Value& d : *sold) {
            int sid = NHttpConnector::GetJsonInt(d, "SID", "0");
            // A negative return means the box has no such monster. The row is reported and the
            // rest still go: for 5, 8 and 9 with 8 unknown, 5 and 9 are removed and 9 is returned.
            if (g_pNMyInfo->DeletePlayerServerIdx(sid) < 0) {
                Drop("sale", "monster", sid);
                continue;
            }
            // A sold monster also leaves the picks of the sell mode, which would otherwise still
            // name it.
            g_pNMyInfo->DelSellSID(sid);
            lastSid = sid;
        }
    return lastSid;
}

}  // namespace

void NHttpConnector::RecvSellCharAck(NJson::Value& root) {
    int goldBefore = 0;
    int lastSid = ApplySale(root, goldBefore);
    // Type 6 is the monster's info window, the same one RecvCharLockAck updates; its monster has
    // just been sold.
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(6));
    g_pNLobby->m_SellIdx = -1;
    if (NUiGameMonster* monster = Screens()->getUiGameMonster()) monster->ReUpdateBox();
    g_pNLogMgr->LogSell(lastSid, goldBefore, g_pNMyInfo->m_Gold);
    g_pNStage->PlayEffectSound("FX_sell_01");
}

void NHttpConnector::RecvSellManyCharAck(NJson::Value& root) {
    int goldBefore = 0;
    int lastSid = ApplySale(root, goldBefore);
    // Cleared before the count is refreshed, so the sell mode starts again with no picks.
    g_pNMyInfo->ClearSellSID();
    if (NUiGameMonster* monster = Screens()->getUiGameMonster()) {
        monster->UpdateSellModeCount();
        monster->ReUpdateBox();
    }
    // One log entry covers the whole sale, with the last monster sold and the gold before and
    // after.
    g_pNLogMgr->LogSell(lastSid, goldBefore, g_pNMyInfo->m_Gold);
    g_pNStage->PlayEffectSound("FX_sell_01");
}

void NHttpConnector::RecvCheckCharNewAck(NJson::Value& root) {}

void NHttpConnector::RecvBuyCharSlotAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == -1) return Message(15, 176);
    if (result == -2) return Message(1, 180);
    if (result != 1) return;
    int value = 0;
    if (ReadInt(root, "Cash", value)) g_pNMyInfo->SetCash(value);
    // Written straight into the model, and left as it was when the answer has no such member.
    ReadInt(root, "MaxCharSlot", g_pNMyInfo->m_MaxCharSlot);
    if (NUiGameMonster* monster = Screens()->getUiGameMonster()) monster->ReUpdateBox();
}

void NHttpConnector::RecvCharLockAck(NJson::Value& root) {
    int sid = GetJsonInt(root, "SID", "0");
    stPlayerInfo* monster = g_pNMyInfo->GetPlayerInfoServerIdx(sid);
    if (!monster) return Drop("RecvCharLockAck", "monster", sid);
    // A missing member would otherwise read as 0 and unlock the monster.
    if (!Has(root, "bLock")) return;
    monster->bLock = GetJsonInt(root, "bLock", "0") == 1;
    // The info window may have been closed since the request; the lock is kept in the model either
    // way.
    if (auto* card = dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(6))))
        card->SetLock(monster->bLock);
}

void NHttpConnector::RecvCheckAllNewAck(NJson::Value& root) {
    // The model is cleared first, as the lobby's marker is refreshed right after it.
    g_pNMyInfo->ClearNewPlayer();
    if (NUiGameLobby* lobby = Screens()->getUiGameLobby()) lobby->UpdateMonsterNew();
}

void NHttpConnector::RecvEventGotChaAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == -1) return Message(15, 176);
    if (result != 1) return;
    int value = 0;
    // The price is settled before the prize is looked at, so the balance is right even for a prize
    // type that is not handled below.
    if (ReadInt(root, "Cash", value)) g_pNMyInfo->SetCash(value);
    if (NUiGameGotcha* gotcha = Screens()->getUiGameGotcha()) gotcha->UpdateGotchaMain();

    const int type = GetJsonInt(root, "ItemType", "0");
    if (type != 2 && type != 3) return;
    const int id = GetJsonInt(root, "ItemID", "0");
    const int count = GetJsonInt(root, "ItemCount", "0");
    // Gold comes as the new total, not as the amount won; count is used for the text.
    if (type == 2 && ReadInt(root, "Gold", value)) g_pNMyInfo->SetMoney(value);
    std::string text = NHelper::GetRewardItemNameCount(type, id, count);
    auto* popup = dynamic_cast<NUiGamePopUpSpecialGotItem*>(
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(73), nullptr, nullptr));
    // The window may be null in both branches; an evolution item is credited all the same.
    if (type == 2) {
        if (popup) popup->SetItemImage("ui_nqb_party.nspr", 26);
    } else if (g_pNTblEvItem->GetRecord(id)) {
        // Any evolution item the table knows, not only the ids of the first sheet.
        if (popup) popup->SetItemImage("item_evolution.nspr", id - 1);
        // The model takes the total, so the prize is added to the count held: 3 held and 2 won
        // store 5.
        stEvItemInfo item{id, g_pNMyInfo->GetEvItemCountID(id) + count};
        g_pNMyInfo->AddEvItemInfo(item);
    }
    if (popup) popup->SetTopText(text.c_str());
}
