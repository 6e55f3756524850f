// Monster, party and draw requests.
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendPartyChangeInfoReq(int party, int sid1, int sid2, int sid3) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "Slot", party);
    SetJsonInt(v, "SID1", sid1);
    SetJsonInt(v, "SID2", sid2);
    SetJsonInt(v, "SID3", sid3);
    Send(eHttp_PartyChangeInfo, v, true);
}

void NHttpConnector::SendPartyInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_PartyInfo, v, true);
}

void NHttpConnector::SendCharListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_CharList, v, true);
}

void NHttpConnector::SendGetEvItemReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GetEvItem, v, true);
}

void NHttpConnector::SendCharBookReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_CharBook, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvCharSelectAck(NJson::Value& root) {}
void NHttpConnector::RecvPartyInfoAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_PartyInfo + 1, root);
}
void NHttpConnector::RecvCharListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_CharList + 1, root);
}
void NHttpConnector::RecvPartyChangeInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvPartySelectAck(NJson::Value& root) {}
void NHttpConnector::RecvFriendGotchaAck(NJson::Value& root) {}
void NHttpConnector::RecvRareGotchaAck(NJson::Value& root) {}
void NHttpConnector::RecvGetEvItemAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_GetEvItem + 1, root);
}
void NHttpConnector::RecvCharBookAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_CharBook + 1, root);
}
void NHttpConnector::RecvEvolutionAck(NJson::Value& root) {}
void NHttpConnector::RecvEnhanceAck(NJson::Value& root) {}
void NHttpConnector::RecvSellCharAck(NJson::Value& root) {}
void NHttpConnector::RecvCheckCharNewAck(NJson::Value& root) {}
void NHttpConnector::RecvBuyCharSlotAck(NJson::Value& root) {}
void NHttpConnector::RecvCharLockAck(NJson::Value& root) {}
void NHttpConnector::RecvCheckAllNewAck(NJson::Value& root) {}
void NHttpConnector::RecvSellManyCharAck(NJson::Value& root) {}
void NHttpConnector::RecvEventGotChaAck(NJson::Value& root) {}
