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
    // A store that gives no result must not hold the busy indicator for ever: after this much game clock
    // the input comes back. The purchase is not given up: the store took the money or may still take it,
    // so a success that comes later is credited all the same.
    static constexpr float kPurchaseTimeout = 120.0f;

    ~NInAppBase() override;

    // Starts waiting for a purchase of the shop item. Ignored while another purchase is running (also one
    // the store reported pending), so that the store runs one purchase at a time.
    virtual bool RequestPurchase(int shopId, const char* productId);
    // The store's result from the host. Code 3 (pending) is not a result: the purchase goes on waiting
    // without the timeout. Only the first result of a purchase counts; a success after the wait released
    // the input still credits the purchase it belongs to.
    void nativeInAppCallback(int code, const char* text);
    void OnInAppTick(float dt);
    void Finish();

    bool IsPurchasing() const { return m_ShopID != -1; }

    std::string m_Receipt;
    int m_ShopID = -1;
    int m_ResultCode = -1;
    float m_WaitTime = 0.0f;    // game clock spent waiting for the store's result
    bool m_bPending = false;    // the store said the payment is on its way
    bool m_bIndicator = false;  // this purchase holds a busy-indicator level
    int m_LateShopID = -1;      // a purchase whose wait ran out without any word from the store
};

class NInApp : public NInAppBase {
public:
    // Hands the store's public key to the host.
    void Init();
    bool RequestPurchase(int shopId, const char* productId) override;
};

extern NInApp* g_pNInApp;
