/*
 * Turns sign-in events from the host into game requests, popups and account changes.
 * nativeEventCallback puts an event into a single slot through StoreEvent, which updates the
 * account at once; indicator, popup and server work waits until Update takes the event. A
 * successful log-in leads to GetUserInfo, and its answer is routed by m_CallType, so the call type
 * has to be set before the answer is handled. Both services share this path and differ in their
 * requests, popup texts and in how an empty account is treated.
 */
#include "app/bridge/NSocialBase.h"

#include "app/bridge/NIndicator.h"
#include "app/bridge/NNative.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameOption.h"
#include "model/NGameConfig.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"

// These pointers are filled during static initialisation, so static initialisers in other source
// files can't rely on them being set yet.
NFacebook* g_pNFacebook = NSingleton<NFacebook>::GetInstance();
NGooglePlus* g_pNGooglePlus = NSingleton<NGooglePlus>::GetInstance();

// Without a token there is nothing to compare, so only the linked account is remembered. Example:
// linked "A" with no account known asks the host first; if the answer is "B", the second pass
// finds "B" != "A" and unregisters, while an answer of "A" keeps the sign-in.
void NSocialBase::CheckLinkAccount(const char* linked) {
    m_LinkedAccount = linked ? linked : "";
    if (!GetHasToken()) return;
    if (m_Account.empty()) {
        // The answer (event 6) comes back here with the same linked account.
        m_CallType = eUSERINFO_CALL_CHECK;
        GetUserInfo();
        return;
    }
    if (m_Account != m_LinkedAccount) Unregister();
}

void NSocialBase::StoreEvent(int event, int value, const char* text) {
    // The slot is written before the handling below, because NGooglePlusBase::SetUserInfo can
    // store a different event from inside this call, and that later one must win. An event
    // arriving before the last was taken replaces it.
    m_Event = event;
    m_EventValue = value;
    if (event == eSOCIAL_EVENT_CLEARED) {
        m_Account.clear();
        // The linked account becomes empty too. If a token is still held, this asks for the user
        // information again, and any account that comes back differs from "" and is unregistered.
        CheckLinkAccount("");
    } else if (event == eSOCIAL_EVENT_USER_INFO) {
        SetUserInfo(text);
    }
}

int NSocialBase::TakeEvent() {
    // The slot is emptied before the caller acts, so an event stored while this one is being
    // handled stays for the next Update.
    int event = m_Event;
    m_Event = -1;
    m_EventValue = 0;
    return event;
}

void NSocialBase::OnUserInfo(void (*sendLogin)(), void (*sendLink)()) {
    switch (m_CallType) {
        case eUSERINFO_CALL_LOGIN:
            g_pNIndicator->StopIndicator();
            sendLogin();
            break;
        case eUSERINFO_CALL_LINK:
            g_pNIndicator->StopIndicator();
            sendLink();
            break;
        case eUSERINFO_CALL_CHECK: {
            // A copy, so the argument doesn't point into m_LinkedAccount, which CheckLinkAccount
            // assigns.
            std::string linked = m_LinkedAccount;
            CheckLinkAccount(linked.c_str());
            break;
        }
        default:
            break;
    }
}

// A failed log-in or link was waited for, so it ends the indicator and shows a popup. A failed
// check started no indicator and drops the sign-in without a message.
void NSocialBase::OnUserInfoFailed(int textId) {
    switch (m_CallType) {
        case eUSERINFO_CALL_LOGIN:
        case eUSERINFO_CALL_LINK:
            g_pNIndicator->StopIndicator();
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), textId);
            Unregister();
            break;
        case eUSERINFO_CALL_CHECK:
            Unregister();
            break;
        default:
            break;
    }
}

void NFacebookBase::SetUserInfo(const char* text) {
    m_Account = text ? text : "";
}

void NFacebookBase::nativeEventCallback(int event, int value, const char* text) {
    StoreEvent(event, value, text);
}

void NFacebookBase::Update(float) {
    switch (TakeEvent()) {
        case eSOCIAL_EVENT_LOGIN_OK:
            g_pNIndicator->StartIndicator(true);
            // The indicator started just above stays up until the answer arrives; the log-in and
            // link branches of OnUserInfo and OnUserInfoFailed stop it.
            GetUserInfo();
            if (!g_pNGameConfig->GetNewFacebook()) g_pNGameConfig->SetNewFacebook(true);
            break;
        case eSOCIAL_EVENT_LOGIN_FAIL:
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1280);
            break;
        case eSOCIAL_EVENT_USER_INFO:
            // Lambdas without captures convert to the plain function pointers OnUserInfo takes.
            OnUserInfo([] { g_Http->SendLoginFacebookAccountReq(); },
                       [] { g_Http->SendLinkAccountFacebookReq(); });
            break;
        case eSOCIAL_EVENT_USER_INFO_FAIL:
            OnUserInfoFailed(1283);
            break;
        case eSOCIAL_EVENT_CLEARED:
            NUiGameOption::UpdateShownLinkText();
            // The friend screen may be absent when the event is handled, hence the null test.
            if (NUiGameFriend* friends = g_pNLobby->GetUiGameLobbyMgr()->getUiGameFriend())
                friends->SetFBText();
            break;
        default:
            break;
    }
}

bool NFacebook::Initialize() {
    return NNative::FB_Initialize();
}
void NFacebook::Login() {
    NNative::FB_Login();
}
void NFacebook::Logout() {
    NNative::FB_Logout();
}
void NFacebook::Unregister() {
    NNative::FB_Unregister();
}
bool NFacebook::GetHasToken() {
    return NNative::FB_GetHasToken();
}
void NFacebook::GetUserInfo() {
    NNative::FB_GetUserInfo();
}
void NFacebook::FriendInvite() {
    NNative::FB_Invite_Friend();
}
void NFacebook::GetFriendInfo() {
    NNative::FB_GetFriendInfo();
}

void NGooglePlusBase::SetUserInfo(const char* text) {
    m_Account = text ? text : "";
    // Runs inside StoreEvent for event 6. The nested call overwrites the slot with event 7, so the
    // next Update sees only the failure and never sends a request with an empty account.
    if (m_Account.empty()) nativeEventCallback(eSOCIAL_EVENT_USER_INFO_FAIL, 0, "");
}

void NGooglePlusBase::nativeEventCallback(int event, int value, const char* text) {
    StoreEvent(event, value, text);
}

void NGooglePlusBase::Update(float) {
    switch (TakeEvent()) {
        case eSOCIAL_EVENT_LOGIN_OK:
            g_pNIndicator->StartIndicator(true);
            GetUserInfo();
            break;
        case eSOCIAL_EVENT_LOGIN_FAIL:
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1281);
            break;
        case eSOCIAL_EVENT_USER_INFO:
            OnUserInfo([] { g_Http->SendLoginGoogleAccountReq(); },
                       [] { g_Http->SendLinkAccountGoogleReq(); });
            break;
        case eSOCIAL_EVENT_USER_INFO_FAIL:
            OnUserInfoFailed(1282);
            break;
        case eSOCIAL_EVENT_CLEARED:
            NUiGameOption::UpdateShownLinkText();
            break;
        default:
            break;
    }
}

bool NGooglePlus::Initialize() {
    return NNative::GP_Initialize();
}
void NGooglePlus::Login() {
    NNative::GP_Login();
}
void NGooglePlus::Logout() {
    NNative::GP_Logout();
}
void NGooglePlus::Unregister() {
    NNative::GP_Unregister();
}
bool NGooglePlus::GetHasToken() {
    return NNative::GP_GetHasToken();
}
void NGooglePlus::GetUserInfo() {
    NNative::GP_GetUserInfo();
}
void NGooglePlus::UnlockAchievement(const char* achievementId) {
    // Null and empty ids stop here and never reach the host.
    if (achievementId && *achievementId) NNative::GP_UnlockAchievement(achievementId);
}
void NGooglePlus::IncrementAchievement(const char* achievementId, int steps) {
    if (achievementId && *achievementId) NNative::GP_IncrementAchievement(achievementId, steps);
}
void NGooglePlus::ShowAchievement() {
    NNative::GP_ShowAchievement();
}
