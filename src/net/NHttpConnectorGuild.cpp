// Guild management requests.
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendGuildMyInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildMyInfo, v, true);
}

void NHttpConnector::SendGuildOtherInfoReq(int guildId) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "GuildID", guildId);
    Send(eHttp_GuildOtherInfo, v, true);
}

void NHttpConnector::SendGuildMemberPartyReq(int destUid, int type) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "DestUID", destUid);
    SetJsonInt(v, "Type", type);
    Send(eHttp_GuildMemberParty, v, true);
}

void NHttpConnector::SendGuildApprovalReq(bool ok, int destUid) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "DestUID", destUid);
    SetJsonInt(v, "bOK", ok ? 1 : 0);
    Send(eHttp_GuildApproval, v, true);
}

void NHttpConnector::SendGuildRankListReq(int min, int max) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "Min", min);
    SetJsonInt(v, "Max", max);
    Send(eHttp_GuildRankList, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvCreateGuildAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildJoinAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildMyInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildOtherInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildEditAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildDelAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildRankListAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildRecommandAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildSearchAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildMemberPartyAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildOutAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildMyRequestListAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildGuildRequestedListAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildApprovalAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildJoinCancelAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildSkillBuyAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildMasterChangeAck(NJson::Value& root) {}
void NHttpConnector::RecvGuildMemberOutAck(NJson::Value& root) {}
