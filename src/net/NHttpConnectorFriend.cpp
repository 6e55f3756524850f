// Friend, helper and Facebook-friend requests.
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendFBAddFriendReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    NJson::Value& list = v["LIST"] = NJson::Value(NJson::arrayValue);
    for (int i = 0; i < g_pNMyInfo->GetFbFriendInfoCount(); ++i) {
        stFBFriendInfo* info = g_pNMyInfo->GetFbFriendInfoIdx(i);
        if (!info || info->nCompare != 1) continue;
        NJson::Value row(NJson::objectValue);
        SetJsonString(row, "FBAccount", info->Account.c_str());
        list.append(row);
        info->nCompare = 0;
    }
    Send(eHttp_FBAddFriend, v, true);
}

void NHttpConnector::SendFBDelFriendReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    NJson::Value& list = v["LIST"] = NJson::Value(NJson::arrayValue);
    for (int i = 0; i < g_pNMyInfo->GetFbFriendInfoServerCount(); ++i) {
        stFBFriendInfo* info = g_pNMyInfo->GetFbFriendInfoServerIdx(i);
        if (!info || info->nCompare != 2) continue;
        NJson::Value row(NJson::objectValue);
        SetJsonString(row, "FBAccount", info->Account.c_str());
        list.append(row);
        info->nCompare = 0;
    }
    Send(eHttp_FBDelFriend, v, true);
}

void NHttpConnector::SendFriendRecommendReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_FriendRecommend, v, true);
}

void NHttpConnector::SendFriendAskListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_FriendAskList, v, true);
}

void NHttpConnector::SendFriendListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_FriendList, v, true);
}

void NHttpConnector::SendHelperListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_HelperList, v, true);
}

void NHttpConnector::SendFBFriendListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_FBFriendList, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvHelperListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_HelperList + 1, root);
}
void NHttpConnector::RecvFriendAskAck(NJson::Value& root) {}
void NHttpConnector::RecvFriendAskListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_FriendAskList + 1, root);
}
void NHttpConnector::RecvFriendAnswerAck(NJson::Value& root) {}
void NHttpConnector::RecvFriendListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_FriendList + 1, root);
}
void NHttpConnector::RecvFriendDelAck(NJson::Value& root) {}
void NHttpConnector::RecvFriendFindAck(NJson::Value& root) {}
void NHttpConnector::RecvFriendRecommendAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_FriendRecommend + 1, root);
}
void NHttpConnector::RecvFriendGiveStaminaAck(NJson::Value& root) {}
void NHttpConnector::RecvFriendPartyInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvSendManyStaminaAck(NJson::Value& root) {}
void NHttpConnector::RecvFBFriendListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_FBFriendList + 1, root);
}
void NHttpConnector::RecvAddFBFriendAck(NJson::Value& root) {}
void NHttpConnector::RecvDelFBFriendAck(NJson::Value& root) {}
