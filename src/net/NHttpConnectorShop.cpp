// Shop, purchase, mission, tutorial and notice requests.
#include <cstdio>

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

void NHttpConnector::SendMissionListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_MissionList, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvShopInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvBuyShopItemAck(NJson::Value& root) {}
void NHttpConnector::RecvMissionListAck(NJson::Value& root) {}
void NHttpConnector::RecvMissionCountAck(NJson::Value& root) {}
void NHttpConnector::RecvMissionRewardAck(NJson::Value& root) {}
void NHttpConnector::RecvAlreadyTutorialListAck(NJson::Value& root) {}
void NHttpConnector::RecvAlreadyTutorialAck(NJson::Value& root) {}
void NHttpConnector::RecvAppleInappAck(NJson::Value& root) {}
void NHttpConnector::RecvGoogleInappAck(NJson::Value& root) {}
void NHttpConnector::RecvNoticeAck(NJson::Value& root) {}
void NHttpConnector::RecvBannerAck(NJson::Value& root) {}
void NHttpConnector::RecvEventShopInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvAppleEventShopBuyInAppAck(NJson::Value& root) {}
void NHttpConnector::RecvGoogleEventShopBuyInAppAck(NJson::Value& root) {}
