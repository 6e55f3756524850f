// Account, log-in and title chain requests.
#include <cstdlib>

#include "app/bridge/NSocialBase.h"
#include "app/startup/NSettings.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NHttpConnector.h"

void NHttpConnector::SendVerReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonFloat(v, "client", float(std::atof(GetGameVer())));
    SetJsonInt(v, "os", 2);
    Send(eHttp_Ver, v, true);
}

void NHttpConnector::SendLoginGoogleAccountReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonString(v, "GAccount", g_pNGooglePlus->GetAccount());
    SetJsonInt(v, "OS", 2);
    SetJsonInt(v, "MID", GetMarket());
    Send(eHttp_LoginGoogleAccount, v, true);
}

void NHttpConnector::SendLoginFacebookAccountReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonString(v, "FAccount", g_pNFacebook->GetAccount());
    SetJsonInt(v, "OS", 2);
    SetJsonInt(v, "MID", GetMarket());
    SetJsonString(v, "Ver", GetGameVer());
    Send(eHttp_LoginFacebookAccount, v, true);
}

void NHttpConnector::SendLinkAccountGoogleReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "GAccount", g_pNGooglePlus->GetAccount());
    Send(eHttp_LinkAccountGoogle, v, true);
}

void NHttpConnector::SendLinkAccountFacebookReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "FAccount", g_pNFacebook->GetAccount());
    Send(eHttp_LinkAccountFacebook, v, true);
}

// Answers: the connector has parsed the result and stopped the busy indicator before these run; an
// empty handler takes nothing from its answer.
void NHttpConnector::RecvJoinAccountAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") == 1) m_OTP = GetJsonString(root, "OTP", "");
}
void NHttpConnector::RecvLoginWithPassAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") == 1) m_OTP = GetJsonString(root, "OTP", "");
}
void NHttpConnector::RecvSetNickNameAck(NJson::Value& root) {}
void NHttpConnector::RecvGetUserInfoAck(NJson::Value& root) {}
void NHttpConnector::RecvCreateGuestAccountAck(NJson::Value& root) {}
// Answers 110, 112 and 114.
void NHttpConnector::RecvLoginAccountAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") == 1) m_OTP = GetJsonString(root, "OTP", "");
}
void NHttpConnector::RecvLinkAccountGoogleAck(NJson::Value& root) {}
void NHttpConnector::RecvLinkAccountFacebookAck(NJson::Value& root) {}
void NHttpConnector::RecvUnlinkAccountGoogleAck(NJson::Value& root) {}
void NHttpConnector::RecvUnlinkAccountFacebookAck(NJson::Value& root) {}
void NHttpConnector::RecvVerAck(NJson::Value& root) {}
// The chat server comes only from this answer of the game server.
void NHttpConnector::RecvGetServerListAck(NJson::Value& root) {
    std::string ip = GetJsonString(root, "ip", "0");
    if (ip.size() < 2) return;
    int port = GetJsonInt(root, "port", "0");
    if (port <= 0 || port > 65535) return;
    g_Tcp->AddServerInfo(ip.c_str(), static_cast<uint16_t>(port));
    g_Tcp->Init();
}
