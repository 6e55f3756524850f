// Shop, purchase, mission, tutorial and notice requests.
#include <cstdio>

#include "app/startup/NSettings.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendAlreadyTutorialReq(int type) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "nID", type);
    Send(eHttp_AlreadyTutorial, v, false);
}

void NHttpConnector::SendMissionCountReq(int* ids, int* counts) {
    if (!ids || !counts) return;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    for (int i = 0; i < 3; ++i) {
        char id[8], count[8];
        std::snprintf(id, sizeof(id), "ID%d", i + 1);
        std::snprintf(count, sizeof(count), "Count%d", i + 1);
        SetJsonInt(v, id, ids[i]);
        SetJsonInt(v, count, counts[i]);
    }
    Send(eHttp_MissionCount, v, false);
}

void NHttpConnector::SendGoogleInappReq(int shopId, const char* data) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "nID", shopId);
    SetJsonString(v, "data", data);
    Send(eHttp_GoogleInapp, v, true);
}

void NHttpConnector::SendGoogleEventShopBuyInAppReq(int shopId, const char* data) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "nID", shopId);
    SetJsonString(v, "data", data);
    Send(eHttp_GoogleEventShopBuyInApp, v, true);
}

void NHttpConnector::SendAlreadyTutorialListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_AlreadyTutorialList, v, true);
}

void NHttpConnector::SendShopInfoReq() {
    NJson::Value v(NJson::objectValue);
    Send(eHttp_ShopInfo, v, true);
}

void NHttpConnector::SendMissionListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_MissionList, v, true);
}

void NHttpConnector::SendEventShopInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_EventShopInfo, v, true);
}

void NHttpConnector::SendBannerReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "os", 2);
    SetJsonInt(v, "mid", GetMarket());
    Send(eHttp_Banner, v, true);
}

void NHttpConnector::SendNoticeReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "OS", 2);
    SetJsonInt(v, "mid", GetMarket());
    Send(eHttp_Notice, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvShopInfoAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_ShopInfo + 1, root);
}
void NHttpConnector::RecvBuyShopItemAck(NJson::Value& root) {}
void NHttpConnector::RecvMissionListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_MissionList + 1, root);
}
void NHttpConnector::RecvMissionCountAck(NJson::Value& root) {}
void NHttpConnector::RecvMissionRewardAck(NJson::Value& root) {}
void NHttpConnector::RecvAlreadyTutorialListAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_AlreadyTutorialList + 1, root);
}
void NHttpConnector::RecvAlreadyTutorialAck(NJson::Value& root) {}
void NHttpConnector::RecvAppleInappAck(NJson::Value& root) {}
void NHttpConnector::RecvGoogleInappAck(NJson::Value& root) {}
void NHttpConnector::RecvNoticeAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_Notice + 1, root);
}
void NHttpConnector::RecvBannerAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_Banner + 1, root);
}
void NHttpConnector::RecvEventShopInfoAck(NJson::Value& root) {
    SendTitleChainNext(eHttp_EventShopInfo + 1, root);
}
void NHttpConnector::RecvAppleEventShopBuyInAppAck(NJson::Value& root) {}
void NHttpConnector::RecvGoogleEventShopBuyInAppAck(NJson::Value& root) {}
