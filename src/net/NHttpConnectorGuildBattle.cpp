// Guild raid and guild PvP requests.
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendGuildRaidInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildRaidInfo, v, true);
}

// The members of a fought raid (gold, week, bosses) come with the battle.
void NHttpConnector::SendGuildRaidResultReq(bool givenUp) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "GiveUp", givenUp ? 1 : 0);
    SetJsonString(v, "KEY", m_BattleKey.c_str());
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

// Answers: the connector has parsed the result and stopped the busy indicator; what each answer
// applies comes with its family.
void NHttpConnector::RecvGuildRaidInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildRaidStartAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildRaidResultAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildRaidRewardAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildPvPInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildPvPStartAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildPvPResultAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildPvPRewardAck(NJson::Value& root) {}
