#pragma once

#include <string>

#include "foundation/NSingleton.h"

// Placeholder of the social objects: the host's events are stored as they arrive; acting on them in the
// per-frame update comes with the social log-in.
class NSocialBase {
public:
    virtual ~NSocialBase() = default;
    virtual void SetUserInfo(const char* text) { m_Account = text ? text : ""; }
    virtual void nativeEventCallback(int event, int value, const char* text) {
        m_Event = event;
        m_EventValue = value;
        if (event == 4) m_Account.clear();
        if (event == 6) SetUserInfo(text);
    }
    // The per-frame step that acts on the stored event; the scenes call it every frame.
    virtual void Update(float dt) {}
    virtual void SetAccount(const char* text) { m_Account = text ? text : ""; }
    virtual const char* GetAccount() { return m_Account.c_str(); }

    int m_Event = -1;
    int m_EventValue = 0;
    int m_CallType = 0;
    std::string m_Account;
    std::string m_LinkedAccount;
};

class NFacebookBase : public NSocialBase {};
class NFacebook : public NFacebookBase {};
class NGooglePlusBase : public NSocialBase {
public:
    // Hands an achievement id to the games service; the base does nothing.
    virtual void UnlockAchievement(const char* achievementId) {}
};
class NGooglePlus : public NGooglePlusBase {
public:
    void UnlockAchievement(const char* achievementId) override;
};

extern NFacebook* g_pNFacebook;
extern NGooglePlus* g_pNGooglePlus;
