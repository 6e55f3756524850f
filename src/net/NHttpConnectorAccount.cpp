// Account, log-in and title chain requests.
#include <cstdio>
#include <cstdlib>

#include "app/bridge/NSocialBase.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "foundation/CMyTime.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameOption.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NAnswerRead.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpMgr.h"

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

void NHttpConnector::SendJoinAccountReq(const char* account, const char* password, int market, int os) {
    NJson::Value v(NJson::objectValue);
    SetJsonString(v, "Account", account);
    SetJsonString(v, "Pass", password);
    SetJsonInt(v, "MID", market);
    SetJsonInt(v, "OS", os);
    Send(eHttp_JoinAccount, v, true);
}

void NHttpConnector::SendLoginWithPassReq(const char* account, const char* password) {
    NJson::Value v(NJson::objectValue);
    SetJsonString(v, "Account", account);
    SetJsonString(v, "Pass", password);
    Send(eHttp_LoginWithPass, v, true);
}

void NHttpConnector::SendSetNickNameReq(const char* nick, const char* fid) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "Nick", nick);
    SetJsonString(v, "FID", fid);
    Send(eHttp_SetNickName, v, true);
}

void NHttpConnector::SendGetUserInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GetUserInfo, v, true);
}

void NHttpConnector::SendCreateGuestAccountReq() {
    NJson::Value v(NJson::objectValue);
    Send(eHttp_CreateGuestAccount, v, true);
}

void NHttpConnector::SendLoginGameAccountReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonString(v, "Account", g_pNGameConfig->GetGameAccount());
    SetJsonString(v, "Pass", g_pNGameConfig->GetPassword());
    SetJsonInt(v, "OS", 2);
    SetJsonInt(v, "MID", GetMarket());
    Send(eHttp_LoginGameAccount, v, true);
}

void NHttpConnector::SendUnlinkAccountGoogleReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_UnlinkAccountGoogle, v, true);
}

void NHttpConnector::SendUnlinkAccountFacebookReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_UnlinkAccountFacebook, v, true);
}

void NHttpConnector::SendGetServerListReq() {
    NJson::Value v(NJson::objectValue);
    Send(eHttp_GetServerList, v, true);
}

namespace {

void SetTitleUserInfo() {
    if (NTitleScene* title = NTitleScene::GetRunningTitle())
        title->SetTitleState(NTitleScene::eTITLE_STATE_USER_INFO);
}

// The block notice is filled into a bounded text, cut at a character boundary.
std::string BlockNotice(const std::string& why, const std::string& until) {
    constexpr size_t kMax = 2047;
    std::string text = NFormat::Str(g_pNTblString->GetString(1687).c_str(), why.c_str(), until.c_str());
    text.resize(NHelper::Utf8CutLength(text.data(), text.size(), kMax));
    return text;
}

}  // namespace

// Answers: the connector has parsed the result and stopped the busy indicator.
void NHttpConnector::RecvJoinAccountAck(NJson::Value& root) {
    const int result = GetJsonInt(root, "Result", "0");
    if (result == -1) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 154);
    if (result != 1) return;
    g_pNMyInfo->m_UID = GetJsonInt(root, "UID", "0");
    m_OTP = GetJsonString(root, "OTP", "");
    SetTitleUserInfo();
}

void NHttpConnector::RecvLoginWithPassAck(NJson::Value& root) {
    const int result = GetJsonInt(root, "Result", "0");
    if (result == -1) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 155);
    if (result == -2) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 156);
    if (result != 1) return;
    const bool first = GetJsonInt(root, "bFirst", "0") != 0;
    if (first) g_pNLobby->m_DayEventDay = GetJsonInt(root, "count", "0");
    m_OTP = GetJsonString(root, "OTP", "");
    g_pNMyInfo->m_UID = GetJsonInt(root, "UID", "0");
    if (NTitleScene::GetRunningTitle()) {
        SetTitleUserInfo();
        if (first) g_pNLogMgr->LogWebLogin();
    }
}

void NHttpConnector::RecvSetNickNameAck(NJson::Value& root) {
    const int result = GetJsonInt(root, "Result", "0");
    if (result == -1) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 154);
    if (result == -2) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1632);
    if (result != 1) return;
    if (g_pNStage->GetSceneType() == eSCENE_TYPE_LOBBY) {
        g_pNMyInfo->m_NickName = GetJsonString(root, "Nick", "");
        if (NUiGameLobby* lobby = g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby())
            lobby->SetPlayerNameRank();
    }
    if (auto* popup = dynamic_cast<NUiGamePopUpCharSelect*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(13))))
        popup->GoCharSelect();
}

void NHttpConnector::RecvGetUserInfoAck(NJson::Value& root) {
    NMyInfo* me = g_pNMyInfo;
    const std::string nick = GetJsonString(root, "NickName", "");
    if (nick.empty()) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(13), nullptr, nullptr);
        return;
    }
    if (GetJsonInt(root, "bSelect", "0") == 0) {
        if (auto* popup = dynamic_cast<NUiGamePopUpCharSelect*>(
                g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(13), nullptr, nullptr)))
            popup->GoCharSelect();
        return;
    }
    me->m_NickName = nick;
    me->m_Rank = GetJsonInt(root, "Rank", "0");
    me->m_CurExp = GetJsonInt(root, "CurExp", "0");
    me->SetMoney(GetJsonInt(root, "Gold", "0"));
    me->SetCash(GetJsonInt(root, "Cash", "0"));
    me->m_MaxCharSlot = GetJsonInt(root, "MaxCharSlot", "0");
    me->m_MaxFriendSlot = GetJsonInt(root, "MaxFriendSlot", "0");
    me->m_FriendPoint = GetJsonInt(root, "FriendPoint", "0");
    me->SetStamina(GetJsonInt(root, "CurStamina", "0"), GetJsonInt(root, "MaxStamina", "0"));
    me->SetRemainStaminaTime(GetJsonInt(root, "M", "0"), GetJsonInt(root, "S", "0"));
    me->SetSelectPartyIdx(GetJsonInt(root, "Party", "0"));
    me->m_bBuyCash = GetJsonInt(root, "BuyCash", "0") == 1;
    me->m_bVIP = GetJsonInt(root, "bVIP", "0") == 1;
    me->m_VIPDay = GetJsonInt(root, "VIPDay", "0");
    me->m_bReview = GetJsonInt(root, "bReview", "0") == 1;
    const int eventShop = GetJsonInt(root, "EventShopTime", "0");
    if (eventShop >= 1) me->m_EventShopTime = GetTickCount() + unsigned(eventShop) * 1000u;
    me->SetFreeDraw(GetJsonInt(root, "FreeCard", "0"));
    me->m_bVorla = GetJsonInt(root, "bVorla", "0") == 1;
    me->m_bVIPCash = GetJsonInt(root, "bVIPCash", "0") == 1;
    me->m_CMCashSec = GetJsonFloat(root, "nCMCashSec", "0");
    me->m_CMGoldSec = GetJsonFloat(root, "nCMGoldSec", "0");
    if (GetJsonInt(root, "bReLoginFaceBook", "0") == 1 && !g_pNGameConfig->GetNewFacebook()) {
        g_pNFacebook->SetUserInfoCallType(1);
        g_pNFacebook->Login();
    }
    SendAlreadyTutorialListReq();
}

void NHttpConnector::RecvCreateGuestAccountAck(NJson::Value& root) {
    const std::string gid = GetJsonString(root, "gid", "");
    if (gid.empty()) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1279);
        return;
    }
    g_pNGameConfig->SetGameAccount(gid.c_str(), "");
    SendLoginGameAccountReq();
}

// Answers 110, 112 and 114.
void NHttpConnector::RecvLoginAccountAck(NJson::Value& root) {
    const int result = GetJsonInt(root, "Result", "0");
    if (result == -9) {
        const std::string text =
            BlockNotice(GetJsonString(root, "why", ""), GetJsonString(root, "BlockTime", ""));
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), nullptr, text.c_str());
        return;
    }
    if (result != 1) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1284);
        // A refused stored account left the title with no way in: the log-in window comes back, so the
        // player can try again or choose another way (the stored account is kept).
        if (NTitleScene* title = NTitleScene::GetRunningTitle())
            title->SetTitleState(NTitleScene::eTITLE_STATE_LOGIN_SELECT);
        return;
    }
    NMyInfo* me = g_pNMyInfo;
    const bool first = GetJsonInt(root, "bFirst", "0") != 0;
    me->m_bCoupon = GetJsonInt(root, "bCoupon", "0") != 0;
    me->m_UID = GetJsonInt(root, "UID", "0");
    me->m_bCredit = GetJsonInt(root, "bCredit", "0") == 1;
    if (first) g_pNLobby->m_DayEventDay = GetJsonInt(root, "cnt", "0");
    m_OTP = GetJsonString(root, "OTP", "");
    // The password goes to the credential store through the configuration, never into its file.
    g_pNGameConfig->SetGameAccount(GetJsonString(root, "Account", "").c_str(),
                                   GetJsonString(root, "Pass", "").c_str());
    g_pNGameConfig->SaveConfig();
    g_pNGooglePlus->CheckLinkAccount(GetJsonString(root, "GAccount", "").c_str());
    g_pNFacebook->CheckLinkAccount(GetJsonString(root, "FAccount", "").c_str());
    if (NTitleScene::GetRunningTitle()) {
        SetTitleUserInfo();
        if (first) g_pNLogMgr->LogWebLogin();
    }
}

void NHttpConnector::RecvLinkAccountGoogleAck(NJson::Value& root) {
    const int result = GetJsonInt(root, "Result", "0");
    if (result == 1) {
        NUiGameOption::UpdateShownLinkText();
        g_pNLogMgr->LogGoogleConnect(true);
        return;
    }
    g_pNGooglePlus->Unregister();
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), result == -1 ? 1285 : 1286);
}

void NHttpConnector::RecvLinkAccountFacebookAck(NJson::Value& root) {
    const int result = GetJsonInt(root, "Result", "0");
    if (result == 1) {
        NUiGameOption::UpdateShownLinkText();
        if (NUiGameFriend* friends = g_pNLobby->GetUiGameLobbyMgr()->getUiGameFriend()) friends->SetFBText();
        g_pNLogMgr->LogFBConnect(true);
        return;
    }
    g_pNFacebook->Unregister();
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), result == -1 ? 1285 : 1286);
    if (g_pNFacebook->GetHasToken()) g_pNFacebook->Logout();
}

void NHttpConnector::RecvUnlinkAccountGoogleAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") != 1) return;
    g_pNLogMgr->LogGoogleConnect(false);
    g_pNGooglePlus->Unregister();
}

void NHttpConnector::RecvUnlinkAccountFacebookAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") != 1) return;
    g_pNLogMgr->LogFBConnect(false);
    g_pNFacebook->Unregister();
}

void NHttpConnector::RecvVerAck(NJson::Value& root) {
    g_pNGameConfig->SetServerVersion(GetJsonFloat(root, "game", "0"), GetJsonInt(root, "res", "0"));
}

// Each answer of the chain sends the next request; the scene decides some links. A chain answer that lacks
// the member it needs asks the player to retry instead of stopping the title for good.
void NHttpConnector::SendTitleChainNext(int answer, const NJson::Value& root) {
    const eSCENE_TYPE scene = g_pNStage->GetSceneType();
    const bool title = scene == eSCENE_TYPE_TITLE;
    const bool lobby = scene == eSCENE_TYPE_LOBBY;
    switch (answer) {
        case eHttp_AlreadyTutorialList + 1:
            SendShopInfoReq();
            break;
        case eHttp_ShopInfo + 1:
            SendFriendRecommendReq();
            break;
        case eHttp_FriendRecommend + 1:
            if (title) SendPartyInfoReq();
            break;
        case eHttp_PartyInfo + 1:
            if (NAnswerRead::Array(root, "PARTY"))
                SendCharListReq();
            else if (!lobby)
                HoldAnswerForRetry(eHttp_PartyInfo);
            break;
        case eHttp_CharList + 1:
            SendGetEvItemReq();
            break;
        case eHttp_GetEvItem + 1:
            SendCharBookReq();
            break;
        case eHttp_CharBook + 1:
            SendGetStageInfoReq();
            break;
        case eHttp_GetStageInfo + 1:
            SendMissionListReq();
            break;
        case eHttp_MissionList + 1:
            if (title) SendEventShopInfoReq();
            break;
        case eHttp_EventShopInfo + 1:
            if (title) SendBannerReq();
            break;
        case eHttp_Banner + 1:
            SendNormalStageEventListReq();
            break;
        case eHttp_NormalStageEventList + 1:
            if (!lobby || g_pNLobby->m_bRefreshSpecialStage) SendSpecialStageListReq();
            break;
        case eHttp_SpecialStageList + 1:
            if (!lobby) SendMailListReq();
            break;
        case eHttp_MailList + 1:
            if (!lobby) SendFriendAskListReq();
            break;
        case eHttp_FriendAskList + 1:
            SendFriendListReq();
            break;
        case eHttp_FriendList + 1:
            SendHelperListReq();
            break;
        case eHttp_HelperList + 1:
            SendPvPRankReq(1, 200);
            break;
        case eHttp_PvPRank + 1:
            if (!lobby) SendGuildMyInfoReq();
            break;
        case eHttp_GuildMyInfo + 1:
            if (!lobby) SendGuildRankListReq(1, 200);
            break;
        case eHttp_GuildRankList + 1:
            if (lobby)
                SendReservPacket();
            else
                SendGuildRecommandReq();
            break;
        case eHttp_GuildRecommand + 1:
            if (lobby)
                SendReservPacket();
            else
                SendGuildMyRequestListReq();
            break;
        case eHttp_GuildMyRequestList + 1:
            SendGuildGuildRequestedListReq();
            break;
        case eHttp_GuildGuildRequestedList + 1:
            // In the lobby the list was asked for by the guild screen, not by a chain.
            if (!lobby) SendNoticeReq();
            break;
        case eHttp_Notice + 1:
            if (!lobby) SendGuildRaidInfoReq();
            break;
        case eHttp_GuildRaidInfo + 1:
            if (lobby)
                SendReservPacket();
            else
                SendGuildPvPInfoReq(1, 200);
            break;
        case eHttp_GuildPvPInfo + 1:
            if (lobby) break;
            if (g_pNFacebook->GetHasToken())
                SendFBFriendListReq();
            else
                ProcTitlePackeEnd();
            break;
        case eHttp_FBFriendList + 1:
            // Nothing else asks for the list again, so its retry is offered in every scene.
            if (NAnswerRead::Array(root, "LIST"))
                ProcTitlePackeEnd();
            else
                HoldAnswerForRetry(eHttp_FBFriendList);
            break;
        default:
            break;
    }
}

void NHttpConnector::ProcTitlePackeEnd() {
    switch (g_pNStage->GetSceneType()) {
        case eSCENE_TYPE_TITLE:
            g_pNStage->GoLobbyScene();
            SendGetServerListReq();
            break;
        case eSCENE_TYPE_BATTLE:
            g_pNStage->GoLobbyScene();
            break;
        default:
            break;
    }
}

// The chat server comes only from this answer of the game server.
void NHttpConnector::RecvGetServerListAck(NJson::Value& root) {
    std::string ip = GetJsonString(root, "ip", "0");
    if (ip.size() < 2) return;
    int port = GetJsonInt(root, "port", "0");
    if (port <= 0 || port > 65535) return;
    g_Tcp->AddServerInfo(ip.c_str(), static_cast<uint16_t>(port));
    g_Tcp->Init();
}
