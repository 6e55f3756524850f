#include "app/bridge/NInApp.h"

#include "app/bridge/NIndicator.h"
#include "app/bridge/NNative.h"
#include "app/startup/NSettings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "model/NMyInfo.h"

NInApp* g_pNInApp = NSingleton<NInApp>::GetInstance();

namespace {

engine::Scheduler* Scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

// Only a running purchase has a tick to take back. At exit the director may be destroyed first; its
// scheduler dropped every tick then, and reaching it again would touch freed memory.
NInAppBase::~NInAppBase() {
    if (IsPurchasing() && engine::Director::hasInstance())
        Scheduler()->unschedule(schedule_selector(NInAppBase::OnInAppTick), this);
}

bool NInAppBase::RequestPurchase(int shopId, const char* productId) {
    if (IsPurchasing()) return false;
    m_Receipt.clear();
    m_ResultCode = -1;
    m_WaitTime = 0.0f;
    m_bPending = false;
    m_LateShopID = -1;  // the store runs one purchase: a result from now on is this one's
    m_ShopID = shopId;
    m_bIndicator = true;
    g_pNIndicator->StartIndicator(true);
    Scheduler()->schedule(schedule_selector(NInAppBase::OnInAppTick), this, 0.0f, false);
    return true;
}

void NInAppBase::nativeInAppCallback(int code, const char* text) {
    if (!IsPurchasing()) {
        // The wait ran out before the store spoke: its success still belongs to that purchase.
        if (code != kResultSucceeded || m_LateShopID < 0) return;
        m_ShopID = m_LateShopID;
        m_LateShopID = -1;
        m_bPending = false;
        m_ResultCode = -1;
        Scheduler()->schedule(schedule_selector(NInAppBase::OnInAppTick), this, 0.0f, false);
    }
    if (m_ResultCode != -1) return;
    if (code == kResultPending) {
        m_bPending = true;
        return;
    }
    m_ResultCode = code;
    m_Receipt = text ? text : "";
}

void NInAppBase::OnInAppTick(float dt) {
    if (m_ResultCode == -1) {
        if (m_WaitTime >= kPurchaseTimeout) return;
        m_WaitTime += dt;
        if (m_WaitTime < kPurchaseTimeout) return;
        // The input comes back. A pending purchase keeps waiting for the store; one without any word
        // ends, but its late success is still taken.
        if (m_bIndicator) g_pNIndicator->StopIndicator();
        m_bIndicator = false;
        if (!m_bPending) {
            const int shopId = m_ShopID;
            Finish();
            m_LateShopID = shopId;
        }
        return;
    }
    if (m_ResultCode == kResultSucceeded) g_pNMyInfo->SendBuyItemPacket(m_ShopID, m_Receipt.c_str());
    Finish();
}

void NInAppBase::Finish() {
    m_ShopID = -1;
    m_ResultCode = -1;
    m_bPending = false;
    Scheduler()->unschedule(schedule_selector(NInAppBase::OnInAppTick), this);
    if (m_bIndicator) g_pNIndicator->StopIndicator();
    m_bIndicator = false;
}

void NInApp::Init() {
    if (GetMarket() == 3) NNative::InitInApp(GetStorePublicKey());
}

bool NInApp::RequestPurchase(int shopId, const char* productId) {
    if (!NInAppBase::RequestPurchase(shopId, productId)) return false;
    if (GetMarket() == 3) NNative::InAppPurchase(productId ? productId : "");
    return true;
}
