#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "DesktopNative.h"
#include "HostOverlay.h"
#include "app/bridge/NInApp.h"
#include "app/bridge/NNative.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiGameLogin.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Control.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameShop.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/LiveGame.h"
#include "tools/lib/StandInGameServer.h"
#include "ui/NUiScrollShop.h"

namespace {

using engine::Director;
using engine::Rect;
using engine::Vec2;

// Handed in SetUp to both the desktop's store and the server, so that the two sides deal in
// receipts of the same key.
constexpr char kKey[] = "session-receipt-key";

// The desktop host's own stand-ins for the phone's services, played against the stand-in game server the
// way a player plays them: fingers on the game's controls, and the host's boxes answered on their buttons.
class DesktopServicesSession : public testsupport::LiveGame {
protected:
    // A fatal failure in the base SetUp merely returns from that function, so it is asked for here
    // before the server is used. The identity file of an earlier run is deleted so that no test
    // starts with a stored sign-in; a missing file is fine. The native box handler answers false,
    // which leaves the boxes to the overlay, where the tests can tap them.
    void SetUp() override {
        LiveGame::SetUp();
        if (HasFatalFailure()) return;
        std::remove(DesktopNative::IdentityPath().c_str());
        DesktopNative::Services services;
        services.store = services.video = services.login = true;
        services.storeKey = kKey;
        desktop.SetServices(services);
        desktop.SetNativeBox([](const DesktopNative::Box&, int&) { return false; });
        NNative::Install(&desktop);
        overlay = HostOverlay::create(&desktop);
        Director::getInstance()->setNotificationNode(overlay);
        server->withWorld([](testsupport::StandInWorld& w) { w.SetReceiptKey(kKey); });
    }
    // The overlay goes first because it was built on `desktop`. The bridge stays installed while
    // the base class shuts the game down and is cleared last, before the member it points to is
    // destroyed.
    void TearDown() override {
        Director::getInstance()->setNotificationNode(nullptr);
        LiveGame::TearDown();
        NNative::Install(nullptr);
    }

    // A bounding box is in the parent's coordinates, so both corners are converted. The minimum
    // and absolute value keep the size positive under a mirroring parent: corners landing at x =
    // 90 and 70 give a box at 70, 20 wide.
    static Rect WorldBox(engine::Node* node) {
        const Rect box = node->boundingBox();
        engine::Node* parent = node->getParent();
        const Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
        const Vec2 b = parent
                           ? parent->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height))
                           : box.origin + Vec2(box.size.width, box.size.height);
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // A finger down and up on the middle of the control, through the director's touch dispatch.
    void Finger(engine::Node* node, const std::string& what) {
        auto* control = dynamic_cast<engine::Control*>(node);
        ASSERT_NE(control, nullptr) << what;
        // Shared, because the handler stays on the control after this function has returned and
        // may run again on a later tap.
        auto reached = std::make_shared<bool>(false);
        control->addHandlerForControlEvents([reached](engine::Ref*, unsigned) { *reached = true; },
                                            eUI_EVENT_TOUCH_UP_INSIDE);
        const Rect box = WorldBox(control);
        Director* d = Director::getInstance();
        // The box is in world coordinates, but the touch handlers take screen ones, so the point
        // is converted first.
        const Vec2 at = d->convertToUI(Vec2(box.getMidX(), box.getMidY()));
        int id = 1;
        float x = at.x, y = at.y;
        d->handleTouchesBegin(1, &id, &x, &y);
        Step(0.05f);
        d->handleTouchesEnd(1, &id, &x, &y);
        Step(0.05f);
        // The flag is set only by a touch released inside the control, so a tap that something
        // else takes fails here and not at some later wait.
        EXPECT_TRUE(*reached) << what << ": the finger did not reach it" << LastWords();
    }
    // The host's box of that type shows; the player taps its button (0 the first).
    void AnswerBox(int type, int button) {
        ASSERT_TRUE(Step(2, [&] { return overlay->IsBoxShown() && desktop.GetPendingBox() == type; }))
            << "no host box " << type << " (front: " << desktop.GetPendingBox() << ")" << LastWords();
        // `at` throws on a button the box doesn't have. The tap goes straight to the overlay, not
        // through the director as in Finger.
        const Rect r = overlay->GetBoxButtons().at(static_cast<size_t>(button));
        overlay->HandleBoxTouch(Vec2(r.getMidX(), r.getMidY()), false);
        overlay->HandleBoxTouch(Vec2(r.getMidX(), r.getMidY()), true);
    }
    // Null when the list holds no such item. The tests look a row up afresh for every tap instead
    // of keeping the pointer.
    static stUiShopItem* Row(NUiGameShop* shop, int shopId) {
        for (int i = 0; i < shop->getScroll()->GetUiListCount(); ++i)
            if (shop->getScroll()->GetRow(i)->m_nID == shopId) return shop->getScroll()->GetRow(i);
        return nullptr;
    }
    // The server's count, not the game's; comparing it with m_Cash shows whether the two agree.
    int Gems() { return ServerState()["cash"].asInt(); }

    DesktopNative desktop;
    HostOverlay* overlay = nullptr;
};

TEST_F(DesktopServicesSession, BuysGemsOnceAndWatchesAVideoForItsReward) {
    // A returning player: the tutorial seen, the first party made.
    server->withWorld([](testsupport::StandInWorld& w) {
        SeeEveryTutorial(w);
        FillFirstParty(w);
    });
    ASSERT_TRUE(EnterLobby());
    // The lobby's greeting windows (the daily log-in calendar) are put away first.
    for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
    ASSERT_TRUE(Settle());
    NUiGameLobby* lobby = g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby();
    ASSERT_NE(lobby, nullptr);
    Finger(lobby->GetFindTagUi(211), "the lobby's shop button");
    ASSERT_TRUE(Step(3, [] { return g_pNLobby->GetUiGameLobbyMgr()->getUiGameShop() != nullptr; }));
    NUiGameShop* shop = g_pNLobby->GetUiGameLobbyMgr()->getUiGameShop();
    Step(1);
    ASSERT_NE(Row(shop, 1), nullptr) << "the gem pouch is on the shop's first page";

    // The gem pouch: the game's confirmation, then the test store's box with the shop's own name and price.
    const int gems = Gems();
    Finger(Row(shop, 1)->getUiBtn(), "the gem pouch's buy button");
    auto* confirm = dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(42)));
    ASSERT_NE(confirm, nullptr) << LastWords();
    Finger(confirm->getUiBtnRight(), "the purchase confirmation");
    // The host's box may come only after the game's own confirmation has been accepted.
    ASSERT_TRUE(Step(2, [&] { return overlay->IsBoxShown(); })) << LastWords();
    EXPECT_EQ(desktop.GetPendingBoxData().text, "Test store: buy Gem Pouch for $0.99? Nothing is charged.");
    AnswerBox(DesktopNative::kBoxStore, 0);
    // A positive balance alone could be true before the purchase, so the wait also needs the
    // purchase to have ended.
    ASSERT_TRUE(Step(5, [] { return g_pNMyInfo->m_Cash > 0 && !g_pNInApp->IsPurchasing(); }) && Settle());
    EXPECT_EQ(Gems(), gems + 10);
    EXPECT_EQ(g_pNMyInfo->m_Cash, gems + 10);
    // Fatal, because the recorded request is taken with front() further down, which needs one to
    // exist.
    ASSERT_EQ(RequestCount(eHttp_GoogleInapp), 1u);
    EXPECT_EQ(popups.asked.back().contents, "Got 10 gems");
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(NHttpConnector::HeldReceiptsPath()))
        << "settled, the purchase data is held no longer";

    // The same purchase data again, as a copied receipt would come: the server refuses it.
    const NJson::Value sent = Requests(eHttp_GoogleInapp).front();
    std::string again;
    // Put to the server's world directly, past the game, so this tests the server's own refusal:
    // the answer holds "-2" and the balance stays at ten above the start.
    server->withWorld(
        [&](testsupport::StandInWorld& w) { again = testsupport::StandInAnswer(w, 125, sent); });
    EXPECT_NE(again.find("\"-2\""), std::string::npos) << again;
    EXPECT_EQ(Gems(), gems + 10);

    // A cancelled purchase sends nothing.
    for (int i = 0; i < 5 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
    Finger(Row(shop, 1)->getUiBtn(), "the gem pouch's buy button");
    confirm = dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(42)));
    ASSERT_NE(confirm, nullptr) << LastWords();
    Finger(confirm->getUiBtnRight(), "the purchase confirmation");
    AnswerBox(DesktopNative::kBoxStore, 1);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
    // The count runs over the whole session, so 1 is still the first purchase.
    EXPECT_EQ(RequestCount(eHttp_GoogleInapp), 1u);

    // The free-gems video: closed early it gives nothing; watched to its end it gives its reward once.
    ASSERT_NE(Row(shop, 7), nullptr);
    Finger(Row(shop, 7)->getUiBtn(), "the free-gems video");
    ASSERT_TRUE(Step(2, [&] { return desktop.GetPendingBox() == DesktopNative::kBoxVideo; })) << LastWords();
    Step(1);
    AnswerBox(DesktopNative::kBoxVideo, 0);
    // Waits the full eight seconds with no condition to end it early, so a reward sent late would
    // still be counted below.
    ASSERT_TRUE(Step(8) && Settle());
    EXPECT_EQ(RequestCount(eHttp_UnityAdsReward), 0u);
    EXPECT_EQ(Gems(), gems + 10);

    Finger(Row(shop, 7)->getUiBtn(), "the free-gems video");
    ASSERT_TRUE(Step(2, [&] { return desktop.GetPendingBox() == DesktopNative::kBoxVideo; })) << LastWords();
    // No button is pressed this time: the video runs out by itself and the reward request ends the
    // wait.
    ASSERT_TRUE(Step(8, [this] { return RequestCount(eHttp_UnityAdsReward) > 0; }) && Settle())
        << LastWords();
    EXPECT_FALSE(overlay->IsBoxShown());
    EXPECT_EQ(RequestCount(eHttp_UnityAdsReward), 1u);
    // The size of the reward is left open; what matters is that it came and, on the next line,
    // that the game shows the server's balance.
    EXPECT_GT(Gems(), gems + 10);
    EXPECT_EQ(g_pNMyInfo->m_Cash, Gems());
}

// The log-in window's games-service button signs in with the local test identity; the stand-in links it to
// its account and the game logs in with it.
TEST_F(DesktopServicesSession, LogsInWithTheTestIdentity) {
    server->withWorld([](testsupport::StandInWorld& w) { FillFirstParty(w); });
    Director* d = Director::getInstance();
    d->runWithScene(NTitleScene::scene());
    Step(0.05f);
    NTitleScene* title = NTitleScene::GetRunningTitle();
    ASSERT_NE(title, nullptr);
    // Starts the title's loading by hand, then waits for it to reach the choice of log-in by
    // itself.
    title->SetTitleState(NTitleScene::eTITLE_STATE_LOAD);
    ASSERT_TRUE(Step(5, [&] { return title->GetTitleState() == NTitleScene::eTITLE_STATE_LOGIN_SELECT; }))
        << LastWords();
    ASSERT_NE(title->getUiGameLogin(), nullptr);
    Finger(title->getUiGameLogin()->GetFindTagUi(2), "the log-in window's games-service button");
    // Read from the host so that the box's text, the request and the server's account can all be
    // held against one identity.
    const DesktopNative::Identity identity = desktop.LoadIdentity();
    ASSERT_TRUE(Step(2, [&] { return overlay->IsBoxShown(); })) << LastWords();
    EXPECT_NE(desktop.GetPendingBoxData().text.find(identity.name), std::string::npos);
    AnswerBox(DesktopNative::kBoxLogIn, 0);
    ASSERT_TRUE(Step(30, [] { return InLobby(); }) && Settle()) << LastWords();
    ASSERT_EQ(RequestCount(eHttp_LoginGoogleAccount), 1u);
    EXPECT_EQ(Requests(eHttp_LoginGoogleAccount).front()["GAccount"].asString(), identity.id);
    EXPECT_EQ(ServerState()["gaccount"].asString(), identity.id);
    // No guest account was made on the way, so the lobby was reached through the sign-in itself.
    EXPECT_EQ(RequestCount(eHttp_CreateGuestAccount), 0u);
    EXPECT_TRUE(desktop.GP_GetHasToken()) << "the sign-in is kept for the next start";
}

}  // namespace
