#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "foundation/NSingleton.h"

// The purchase object: a purchase runs from RequestPurchase to Finish, with the busy indicator up and a
// tick every frame that waits for the store's result.
class NInAppBase : public engine::Ref {
public:
    static constexpr int kResultSucceeded = 2;
    static constexpr int kResultPending = 3;
    // A store that never answers must not hold the busy indicator for ever: after this much game clock
    // the purchase ends as failed.
    static constexpr float kPurchaseTimeout = 120.0f;

    ~NInAppBase() override;

    // Starts waiting for a purchase of the shop item. Ignored while another purchase is running, so that
    // the busy indicator is raised once per purchase.
    virtual bool RequestPurchase(int shopId, const char* productId);
    // The store's result from the host; code 3 is not a result and leaves the purchase waiting (the
    // timeout still runs). Only the first result of a running purchase counts: a repeated answer, or one
    // arriving after the purchase ended, is dropped, so it cannot credit anything.
    void nativeInAppCallback(int code, const char* text);
    void OnInAppTick(float dt);
    void Finish();

    bool IsPurchasing() const { return m_ShopID != -1; }

    std::string m_Receipt;
    int m_ShopID = -1;
    int m_ResultCode = -1;
    float m_WaitTime = 0.0f;  // game clock spent waiting for the store's result
};

class NInApp : public NInAppBase {
public:
    // Hands the store's public key to the host.
    void Init();
    bool RequestPurchase(int shopId, const char* productId) override;
};

extern NInApp* g_pNInApp;
