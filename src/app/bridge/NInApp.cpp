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
    m_ShopID = shopId;
    g_pNIndicator->StartIndicator(true);
    Scheduler()->schedule(schedule_selector(NInAppBase::OnInAppTick), this, 0.0f, false);
    return true;
}

void NInAppBase::nativeInAppCallback(int code, const char* text) {
    if (code == kResultPending || !IsPurchasing() || m_ResultCode != -1) return;
    m_ResultCode = code;
    m_Receipt = text ? text : "";
}

void NInAppBase::OnInAppTick(float dt) {
    if (m_ResultCode == -1) {
        m_WaitTime += dt;
        if (m_WaitTime >= kPurchaseTimeout) Finish();
        return;
    }
    if (m_ResultCode == kResultSucceeded) g_pNMyInfo->SendBuyItemPacket(m_ShopID, m_Receipt.c_str());
    Finish();
}

void NInAppBase::Finish() {
    bool running = IsPurchasing();
    m_ShopID = -1;
    m_ResultCode = -1;
    Scheduler()->unschedule(schedule_selector(NInAppBase::OnInAppTick), this);
    if (running) g_pNIndicator->StopIndicator();
}

void NInApp::Init() {
    if (GetMarket() == 3) NNative::InitInApp(GetStorePublicKey());
}

bool NInApp::RequestPurchase(int shopId, const char* productId) {
    if (!NInAppBase::RequestPurchase(shopId, productId)) return false;
    if (GetMarket() == 3) NNative::InAppPurchase(productId ? productId : "");
    return true;
}
