// Guild raid and guild PvP requests.
#include "battle/NObject_Monster.h"
#include "battle/NStage.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendGuildRaidInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildRaidInfo, v, true);
}

void NHttpConnector::SendGuildRaidResultReq(bool givenUp) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "GiveUp", givenUp ? 1 : 0);
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    const TblGuildRaid* raid = g_pNTblGuildRaid->GetRecord(g_pNStage->GetStageID());
    if (!givenUp && raid) {
        SetJsonInt(v, "Money", g_pNStage->GetGold());
        SetJsonInt(v, "Week", raid->nWeek);
        NJson::Value bosses(NJson::arrayValue);
        for (int i = 0; i < g_pNGuildInfo->GetRaidMobCount(); ++i) {
            stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(i);
            if (!rec || !rec->getpMonster()) continue;
            NJson::Value o(NJson::objectValue);
            SetJsonInt(o, "idx", rec->nIdx);
            SetJsonInt(o, "nMobHP", rec->getpMonster()->GetCurHP());
            bosses.append(o);
        }
        v["MONSTER"] = bosses;
    }
    Send(eHttp_GuildRaidResult, v, true);
}

void NHttpConnector::SendGuildPvPInfoReq(int min, int max) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "Min", min);
    SetJsonInt(v, "Max", max);
    Send(eHttp_GuildPvPInfo, v, true);
}

void NHttpConnector::SendGuildPvPResultReq(bool won) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    SetJsonInt(v, "bWin", won ? 1 : 0);
    Send(eHttp_GuildPvPResult, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvGuildRaidInfoAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_GuildRaidInfo + 1, root);
}
void NHttpConnector::RecvGuildRaidStartAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildRaidResultAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildRaidRewardAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildPvPInfoAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_GuildPvPInfo + 1, root);
}
void NHttpConnector::RecvGuildPvPStartAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildPvPResultAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildPvPRewardAck(NJson::Value& root) {}
