#pragma once

#include <string>

#include "foundation/NSingleton.h"

// Why the user information was asked for.
enum enUserInfoCallType {
    eUSERINFO_CALL_NONE = 0,
    eUSERINFO_CALL_LOGIN = 1,
    eUSERINFO_CALL_LINK = 2,
    eUSERINFO_CALL_CHECK = 3,
};

// Events the host reports for a social object.
enum eSOCIAL_EVENT {
    eSOCIAL_EVENT_LOGIN_OK = 0,
    eSOCIAL_EVENT_LOGIN_FAIL = 1,
    eSOCIAL_EVENT_CLEARED = 4,
    eSOCIAL_EVENT_USER_INFO = 6,
    eSOCIAL_EVENT_USER_INFO_FAIL = 7,
};

// Base of the social objects: the host's event is stored when it arrives and acted on in the per-frame
// update. The base itself talks to no host.
class NSocialBase {
public:
    virtual ~NSocialBase() = default;
    virtual bool Initialize() { return false; }
    virtual void Login() {}
    virtual void Logout() {}
    virtual void Unregister() {}
    virtual bool GetHasToken() { return false; }
    virtual void GetUserInfo() {}
    virtual void SetUserInfo(const char* text) {}
    virtual void SetUserInfoCallType(int type) { m_CallType = type; }
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
    virtual bool HandleOpenUrl(const char* url) { return false; }
    virtual bool OpenURL(const char* url, const char* source, const char* annotation) { return false; }
    virtual void nativeEventCallback(int event, int value, const char* text) {}
    virtual void Update(float dt) {}
    virtual void SetAccount(const char* text) { m_Account = text ? text : ""; }
    virtual const char* GetAccount() { return m_Account.c_str(); }
    // The account the game server linked to this player: a different account signed in on the device is
    // dropped, an unknown one is asked for first.
    virtual void CheckLinkAccount(const char* linked);

    int m_Event = -1;
    int m_EventValue = 0;
    int m_CallType = eUSERINFO_CALL_NONE;
    std::string m_Account;
    std::string m_LinkedAccount;

protected:
    // What the two social objects share of the event protocol.
    void StoreEvent(int event, int value, const char* text);
    // The stored event, taken; -1 when none waits.
    int TakeEvent();
    // Event 6 by call type; the two request senders differ by service.
    void OnUserInfo(void (*sendLogin)(), void (*sendLink)());
    // Event 7 by call type, with the service's popup text.
    void OnUserInfoFailed(int textId);
};

class NFacebookBase : public NSocialBase {
public:
    void SetUserInfo(const char* text) override;
    void nativeEventCallback(int event, int value, const char* text) override;
    void Update(float dt) override;
};

class NFacebook : public NFacebookBase {
public:
    bool Initialize() override;
    void Login() override;
    void Logout() override;
    void Unregister() override;
    bool GetHasToken() override;
    void GetUserInfo() override;
    // The friend screen's invitation.
    void FriendInvite();
    void GetFriendInfo();
};

class NGooglePlusBase : public NSocialBase {
public:
    // An empty account is a failed user-information request.
    void SetUserInfo(const char* text) override;
    void nativeEventCallback(int event, int value, const char* text) override;
    void Update(float dt) override;
    virtual void UnlockAchievement(const char* achievementId) {}
    virtual void IncrementAchievement(const char* achievementId, int steps) {}
    virtual void ShowAchievement() {}
};

class NGooglePlus : public NGooglePlusBase {
public:
    bool Initialize() override;
    void Login() override;
    void Logout() override;
    void Unregister() override;
    bool GetHasToken() override;
    void GetUserInfo() override;
    void UnlockAchievement(const char* achievementId) override;
    void IncrementAchievement(const char* achievementId, int steps) override;
    void ShowAchievement() override;
};

extern NFacebook* g_pNFacebook;
extern NGooglePlus* g_pNGooglePlus;
