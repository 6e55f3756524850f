/*
 * Drives the desktop host's test store, rewarded video, sign-in and web pages from the game's side
 * of the bridge. A test sets the service switches, makes the call the game would make, and answers
 * the box that the overlay draws. The host's results travel through the main queue, so a test
 * drains the queue before it looks at the purchase or social object, or counts the waiting entries
 * when only the callback matters. Host, overlay and bridge are set up anew for each test, while
 * the queue, director and social objects are shared and have to be reset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DesktopNative.h"
#include "HostOverlay.h"
#include "app/bridge/NInApp.h"
#include "app/bridge/NIndicator.h"
#include "app/bridge/NNative.h"
#include "app/bridge/NSocialBase.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "tools/lib/StoreReceipt.h"

namespace {

using engine::Director;

// The desktop host's stand-ins for the phone's services, answered through its overlay as a player answers
// them, and seen where the game receives their callbacks.
class DesktopServices : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->resetForTests();
        engine::MainQueue::getInstance().clear();
        // Removes the stored identity so that a sign-in left by an earlier run does not count as a
        // token here.
        std::remove(DesktopNative::IdentityPath().c_str());
        NNative::Install(&host);
        overlay = HostOverlay::create(&host);
        // The fixture's own reference keeps the overlay alive when the autorelease pool lets go of
        // it.
        keep = overlay;
        for (NSocialBase* social :
             {static_cast<NSocialBase*>(g_pNGooglePlus), static_cast<NSocialBase*>(g_pNFacebook)}) {
            // -1 marks that no event has arrived, as the social events used below start at 0.
            social->m_Event = -1;
            social->m_Account.clear();
        }
    }
    void TearDown() override {
        // A test that stopped early can leave a purchase open on the shared object; it is closed
        // here so that it does not carry over into the next test.
        if (g_pNInApp->IsPurchasing()) g_pNInApp->Finish();
        // The bridge was given a pointer to the fixture's host, so it is detached before that host
        // is destroyed.
        NNative::Install(nullptr);
        engine::MainQueue::getInstance().clear();
        Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
    }
    // The starting point with the services switched on; tests change single switches from here.
    // The three seconds keep the video countdown short.
    static DesktopNative::Services On() {
        DesktopNative::Services s;
        s.store = s.video = s.login = true;
        s.storeKey = "store-key";
        s.videoSeconds = 3;
        return s;
    }
    // The front box's type once the overlay drew it (-1 for none).
    int Shown() {
        // A step of zero seconds lets the overlay pick up a waiting box without moving a countdown
        // forward.
        overlay->update(0);
        return overlay->IsBoxShown() ? host.GetPendingBox() : -1;
    }
    // Updates first, because a key is only taken once the box is drawn.
    void Press(HostOverlay::BoxKey key) {
        overlay->update(0);
        ASSERT_TRUE(overlay->HandleBoxKey(key));
    }
    static void Drain() { engine::MainQueue::getInstance().drain(); }

    DesktopNative host;
    HostOverlay* overlay = nullptr;
    engine::RefPtr<HostOverlay> keep;
};

// A purchase as the shop starts it: the game's purchase object waits for the store's result.
TEST_F(DesktopServices, TheTestStoreAnswersPurchasedCancelledPendingOrFailed) {
    using Key = HostOverlay::BoxKey;
    struct Case {
        const char* what;
        bool store, pending;
        std::string key;
        std::vector<Key> presses;  // the player's answers to the boxes, in turn
        int code;                  // the result the purchase object got
    };
    // The number of presses is also the number of boxes expected. The last two cases expect no
    // box, as the store fails without asking when it is switched off or has no key to sign with.
    const Case cases[] = {
        {"bought", true, false, "store-key", {Key::Enter}, DesktopNative::kStorePurchased},
        {"cancelled", true, false, "store-key", {Key::Escape}, DesktopNative::kStoreCancelled},
        {"pending, then paid",
         true,
         true,
         "store-key",
         {Key::Enter, Key::Enter},
         DesktopNative::kStorePurchased},
        {"pending, then declined",
         true,
         true,
         "store-key",
         {Key::Enter, Key::Escape},
         DesktopNative::kStoreFailed},
        {"switched off", false, false, "store-key", {}, DesktopNative::kStoreFailed},
        {"no signing key", true, false, "", {}, DesktopNative::kStoreFailed},
    };
    std::vector<std::string> orders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopNative::Services s = On();
        s.store = c.store;
        s.storePending = c.pending;
        s.storeKey = c.key;
        host.SetServices(s);
        ASSERT_TRUE(g_pNInApp->RequestPurchase(1, "qb.gems.10"));
        for (size_t i = 0; i < c.presses.size(); ++i) {
            // The first box asks about the purchase, and a second one appears only while a payment
            // is pending.
            EXPECT_EQ(Shown(), i == 0 ? DesktopNative::kBoxStore : DesktopNative::kBoxStorePending);
            if (i == 0)
                EXPECT_EQ(host.GetPendingBoxData().text,
                          "Test store: buy qb.gems.10 for ?? Nothing is charged.");
            Press(c.presses[i]);
            Drain();
            // With an answer still to come, the purchase must be marked pending and have no result
            // yet, shown by -1.
            if (i + 1 < c.presses.size()) {
                EXPECT_TRUE(g_pNInApp->m_bPending) << "the store said the payment is on its way";
                EXPECT_EQ(g_pNInApp->m_ResultCode, -1);
            }
        }
        // Cases without a press have not drained the queue so far, and their failure is still
        // waiting in it.
        Drain();
        EXPECT_EQ(Shown(), -1);
        EXPECT_EQ(g_pNInApp->m_ResultCode, c.code);
        testsupport::StoreReceipt receipt;
        // Each receipt is read with the real key, whatever key the case used, so only a completed
        // purchase may give a valid one.
        const bool signed_ = testsupport::ReadStoreReceipt("store-key", g_pNInApp->m_Receipt, receipt);
        EXPECT_EQ(signed_, c.code == DesktopNative::kStorePurchased) << g_pNInApp->m_Receipt;
        if (signed_) {
            EXPECT_EQ(receipt.productId, "qb.gems.10");
            orders.push_back(receipt.orderId);
        }
        // Ends this purchase so that the next case can request its own.
        g_pNInApp->Finish();
    }
    // Two cases end in a purchase: the direct one and the pending one that was paid.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_NE(orders[0], orders[1]) << "each purchase is an order of its own";
}

TEST_F(DesktopServices, TheRewardedVideoCountsDownAndRewardsOnlyAWholeViewing) {
    host.SetServices(On());
    ASSERT_TRUE(host.GetCanShowUnityAds());
    NNative::ShowUnityAds("rewardedVideoZone", 201);
    EXPECT_EQ(Shown(), DesktopNative::kBoxVideo);
    EXPECT_FALSE(host.GetCanShowUnityAds()) << "one video at a time";
    // After 1.2 of 3 seconds, 1.8 remain, which the box shows as 2.
    overlay->update(1.2f);
    EXPECT_NE(overlay->GetBoxTexts()[1].find("2 s left"), std::string::npos) << overlay->GetBoxTexts()[1];
    // Closed early, either way a player closes it: no reward.
    for (HostOverlay::BoxKey key : {HostOverlay::BoxKey::Enter, HostOverlay::BoxKey::Escape}) {
        // The first pass closes the video that is already running; the second has to start a new
        // one.
        if (Shown() != DesktopNative::kBoxVideo) NNative::ShowUnityAds("rewardedVideoZone", 201);
        Press(key);
        EXPECT_EQ(Shown(), -1);
        // An empty queue means that no reward callback was sent.
        EXPECT_EQ(engine::MainQueue::getInstance().pending(), 0u);
    }
    // Watched to its end: one reward callback, and the box is gone.
    NNative::ShowUnityAds("rewardedVideoZone", 202);
    // Four seconds run past the end of the three-second video, and still only one callback may be
    // waiting.
    for (int i = 0; i < 4; ++i) overlay->update(1.0f);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(engine::MainQueue::getInstance().pending(), 1u);
    // Dropped rather than drained, so the reward does not reach the game.
    engine::MainQueue::getInstance().clear();

    // Switched off: no video can be shown, and one asked for anyway never finishes.
    DesktopNative::Services off = On();
    off.video = false;
    host.SetServices(off);
    EXPECT_FALSE(host.GetCanShowUnityAds());
    NNative::ShowUnityAds("rewardedVideoZone", 201);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(engine::MainQueue::getInstance().pending(), 0u);
}

// Both networks sign in with the same local identity; the sign-in is kept in the data folder, as a phone
// keeps its token.
TEST_F(DesktopServices, TheTestIdentitySignsInKeepsItsTokenAndSignsOut) {
    // Holds the bridge functions of one network, so the same steps run for both.
    struct Network {
        const char* name;
        NSocialBase* social;
        void (*login)();
        bool (*token)();
        void (*userInfo)();
        void (*unregister)();
    };
    const Network networks[] = {
        {"games service", g_pNGooglePlus, NNative::GP_Login, NNative::GP_GetHasToken, NNative::GP_GetUserInfo,
         NNative::GP_Unregister},
        {"social", g_pNFacebook, NNative::FB_Login, NNative::FB_GetHasToken, NNative::FB_GetUserInfo,
         NNative::FB_Unregister},
    };
    host.SetServices(On());
    const DesktopNative::Identity identity = host.LoadIdentity();
    ASSERT_FALSE(identity.id.empty());
    EXPECT_EQ(host.LoadIdentity().id, identity.id) << "the identity is kept";
    // Delivers the waiting callbacks, then takes the event and resets it to -1. Without the reset,
    // a callback that never came could pass as the previous one.
    auto event = [](NSocialBase* social) {
        Drain();
        const int e = social->m_Event;
        social->m_Event = -1;
        return e;
    };
    for (const Network& n : networks) {
        SCOPED_TRACE(n.name);
        EXPECT_FALSE(n.token());
        n.login();
        ASSERT_EQ(Shown(), DesktopNative::kBoxLogIn);
        EXPECT_NE(host.GetPendingBoxData().text.find(identity.name), std::string::npos);
        Press(HostOverlay::BoxKey::Escape);
        EXPECT_EQ(event(n.social), 1) << "cancelled: the log-in failed";
        EXPECT_FALSE(n.token());

        n.login();
        Press(HostOverlay::BoxKey::Enter);
        EXPECT_EQ(event(n.social), 0);
        {
            // A second host that is not installed in the bridge is asked directly; it can know of
            // the token only from what the first one stored.
            DesktopNative later;  // the next run of the game
            later.SetServices(On());
            EXPECT_TRUE(n.social == g_pNGooglePlus ? later.GP_GetHasToken() : later.FB_GetHasToken());
        }
        n.userInfo();
        EXPECT_EQ(event(n.social), 6);
        EXPECT_EQ(n.social->m_Account, identity.id);

        // Signing out must remove the token as well, so the following request for user information
        // reports 7 instead of 6.
        n.unregister();
        EXPECT_EQ(event(n.social), 4);
        EXPECT_FALSE(n.token());
        n.userInfo();
        EXPECT_EQ(event(n.social), 7);
    }

    // Switched off: no box, the log-in fails at once.
    DesktopNative::Services off = On();
    off.login = false;
    host.SetServices(off);
    EXPECT_FALSE(NNative::GP_Initialize());
    NNative::GP_Login();
    EXPECT_EQ(Shown(), -1);
    // The failure arrives through the queue like any other event, although no box was shown.
    EXPECT_EQ(event(g_pNGooglePlus), 1);
}

TEST_F(DesktopServices, APageWithoutAnOpenerShowsItsAddress) {
    struct Case {
        const char* url;
        bool pages, opens;
        bool box;  // the address box shows
        int handed;
    };
    const std::string url = "https://example.org/terms?lang=en";
    // In turn: the opener takes the page; the opener refuses, so the box appears; pages are
    // switched off, so the opener is not asked and the box appears. A javascript address and one
    // with a space in its host reach neither the opener nor the box.
    for (const Case& c :
         {Case{url.c_str(), true, true, false, 1}, Case{url.c_str(), true, false, true, 1},
          Case{url.c_str(), false, true, true, 0}, Case{"javascript:alert(1)", true, true, false, 0},
          Case{"https://a b", true, false, false, 0}}) {
        SCOPED_TRACE(c.url);
        DesktopNative::Services s = On();
        s.pages = c.pages;
        host.SetServices(s);
        int handed = 0;
        // The opener refers to this pass's counter and case, so each pass installs its own before
        // it opens a page.
        host.SetPageOpener([&](const std::string&) {
            ++handed;
            return c.opens;
        });
        NNative::openURL(c.url);
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(Shown(), c.box ? DesktopNative::kBoxPage : -1);
        if (!c.box) continue;
        EXPECT_NE(overlay->GetBoxTexts()[1].find(c.url), std::string::npos);
        EXPECT_EQ(overlay->GetBoxButtons().size(), 2u) << "copy and close";
        // Closes the box so that it does not show up in the next case.
        Press(HostOverlay::BoxKey::Escape);
        EXPECT_EQ(Shown(), -1);
    }
}

}  // namespace
