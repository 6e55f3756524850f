// Stage battle, stamina and PvP requests.
#include "battle/NStage.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendGetStaminaReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GetStamina, v, false);
}

void NHttpConnector::SendPvPRankRewardTiemReq() {
    NJson::Value v(NJson::objectValue);
    Send(eHttp_PvPRankRewardTiem, v, false);
}

// The cleared-battle members (gold, stage, party, items, capsules) come with the battle.
void NHttpConnector::SendGameResultReq(bool cleared) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "bClear", cleared ? 1 : 0);
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    if (cleared) {
        SetJsonInt(v, "DROPMONEY", g_pNStage->GetGold());
        SetJsonInt(v, "Stage", g_pNStage->GetStageID());
        SetJsonInt(v, "StageType", g_pNStage->GetStageType());
        static const char* const kSlots[] = {"SID1", "SID2", "SID3"};
        for (int slot = 0; slot < 3; ++slot) {
            int sid = g_pNMyInfo->GetCurPartyPlayerServerIdx(slot);
            if (sid >= 0) SetJsonInt(v, kSlots[slot], sid);
        }
        NJson::Value items(NJson::arrayValue);
        for (int i = 0; i < g_pNStage->GetEvoItemCount(); ++i) {
            const stItemGetInfo* e = g_pNStage->GetEvoItemAtIndex(i);
            NJson::Value o(NJson::objectValue);
            SetJsonInt(o, "NID", e->nID);
            SetJsonInt(o, "COUNT", e->nCount);
            items.append(o);
        }
        v["ITEM"] = items;
        NJson::Value capsules(NJson::arrayValue);
        for (int i = 0; i < g_pNStage->GetCapItemCount(); ++i) {
            NJson::Value o(NJson::objectValue);
            SetJsonInt(o, "NID", g_pNStage->GetCapItemAtIndex(i)->nID);
            capsules.append(o);
        }
        v["MONSTER"] = capsules;
    }
    Send(eHttp_GameResult, v, true);
}

void NHttpConnector::SendPvPResultReq(bool won) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    SetJsonInt(v, "bWin", won ? 1 : 0);
    Send(eHttp_PvPResult, v, true);
}

void NHttpConnector::SendNormalStageEventListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_NormalStageEventList, v, true);
}

void NHttpConnector::SendGetStageInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GetStageInfo, v, true);
}

void NHttpConnector::SendSpecialStageListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_SpecialStageList, v, true);
}

void NHttpConnector::SendPvPRankReq(int min, int max) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "Min", min);
    SetJsonInt(v, "Max", max);
    Send(eHttp_PvPRank, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvGameStartAck(NJson::Value& root) {}
void NHttpConnector::RecvGameResultAck(NJson::Value& root) {}
void NHttpConnector::RecvGetStaminaAck(NJson::Value& root) {}
void NHttpConnector::RecvGetStageInfoAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_GetStageInfo + 1, root);
}
void NHttpConnector::RecvBuyStaminaAck(NJson::Value& root) {}
void NHttpConnector::RecvSpecialStageListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_SpecialStageList + 1, root);
}
void NHttpConnector::RecvNormalStageEventListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_NormalStageEventList + 1, root);
}
void NHttpConnector::RecvPvPStartAck(NJson::Value& root) {}
void NHttpConnector::RecvPvPResultAck(NJson::Value& root) {}
void NHttpConnector::RecvPvPRankAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_PvPRank + 1, root);
}
void NHttpConnector::RecvPvPRewardAck(NJson::Value& root) {}
void NHttpConnector::RecvResurrectionAck(NJson::Value& root) {}
void NHttpConnector::RecvPvPRankRewardTiemAck(NJson::Value& root) {}
