// Mail, coupon and reward requests.
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendUnityAdsRewardReq(int type) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "nType", type);
    Send(eHttp_UnityAdsReward, v, true);
}

void NHttpConnector::SendMailListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_MailList, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvMailListAck(NJson::Value& root) {}
void NHttpConnector::RecvMailGiftRecvAck(NJson::Value& root) {}
void NHttpConnector::RecvMailDeleteAck(NJson::Value& root) {}
void NHttpConnector::RecvMailRewardRecvReq(NJson::Value& root) {}
void NHttpConnector::RecvMailPointRecvPreq(NJson::Value& root) {}
void NHttpConnector::RecvCreditGiftAck(NJson::Value& root) {}
void NHttpConnector::RecvCouponAck(NJson::Value& root) {}
void NHttpConnector::RecvReviewRewardAck(NJson::Value& root) {}
void NHttpConnector::RecvVorlaCouponAck(NJson::Value& root) {}
void NHttpConnector::RecvFyberRewardAck(NJson::Value& root) {}
void NHttpConnector::RecvUnityAdsRewardAck(NJson::Value& root) {}
