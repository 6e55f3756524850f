/*
 * Drives the game's shop screen through its own widgets and checks what the player sees and what
 * leaves the client. The fixture loads the shop table into the global g_pNTblShop, makes the
 * screen and registers it with the lobby manager; tests then tap tabs, rows and the back button by
 * tag. Results are read from visible texts, from fields such as m_NextUiType, and from the
 * recorders for popups, host calls and HTTP requests. A store purchase runs from the row through a
 * confirm popup to the host, comes back through nativeQuirbosCallback, and is acted on only once
 * frames have run.
 */
#include <string>
#include <vector>

#include "LobbyScreenTest.h"
#include "ShopTestUtil.h"
#include "app/bridge/NInApp.h"
#include "app/bridge/NIndicator.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameShop.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpShop.h"
#include "support/RecordingScreens.h"
#include "tools/lib/AnswerWriter.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollShop.h"

namespace {

// Tests share global singletons, so SetUp puts the shop table and the scene type into a known
// state after the base has set up, and TearDown undoes its own part before the base goes down.
class ShopScreenTest : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        g_pNTblShop->Clear();
        standIn.LoadShopTable();
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    }
    void TearDown() override {
        // Ends a purchase that a test left waiting for its store, so that the global purchase
        // state does not reach the next test.
        g_pNInApp->Finish();
        g_pNTblShop->Clear();
        LobbyScreenTest::TearDown();
    }
    // Adds the screen to the scene and hands it to the lobby manager, so code that looks it up
    // there finds this one. The screen is still hidden on return, and null means creation failed;
    // callers assert on that before using it.
    NUiGameShop* Make() {
        NUiGameShop* screen = NUiGameShop::create();
        if (!screen) return nullptr;
        scene->addChild(screen);
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameShop(screen);
        return screen;
    }
    // The shown rows: name and the price text that is visible.
    struct Shown {
        std::string name, price;
    };
    // Reads the rows through the same widgets the player sees. Hidden rows are skipped, so an
    // index into the result need not be an index into the scroll list.
    static std::vector<Shown> Rows(NUiGameShop* shop) {
        std::vector<Shown> rows;
        for (int i = 0; i < shop->getScroll()->GetUiListCount(); ++i) {
            stUiShopItem* row = shop->getScroll()->GetRow(i);
            if (!row->getUiPane()->isVisible()) continue;
            // A row has two price texts, and the visible background tells which one counts: the
            // cash text when the cash background shows, the real-price text otherwise.
            const bool cash = row->getUiResizeBtnBgCash()->isVisible();
            rows.push_back({Text(row->getUiTextName()),
                            Text(cash ? row->getUiTextPriceCash() : row->getUiTextPriceReal())});
        }
        return rows;
    }
    // Finds a row by its shop id, not by its place, and does not look at visibility. Returns null
    // when no row holds the id, for example when the article is on another page.
    static stUiShopItem* RowOf(NUiGameShop* shop, int shopId) {
        for (int i = 0; i < shop->getScroll()->GetUiListCount(); ++i)
            if (shop->getScroll()->GetRow(i)->m_nID == shopId) return shop->getScroll()->GetRow(i);
        return nullptr;
    }

    shoptest::StandInShop standIn;
    testsupport::RecordedRequests http;
};

TEST_F(ShopScreenTest, EachPageShowsItsRowsAndPrices) {
    // Zero seconds left makes the gem video read FREE, while 125 seconds on the gold video gives a
    // cool-down text, so one page covers both forms.
    g_pNMyInfo->m_CMCashSec = 0;
    g_pNMyInfo->m_CMGoldSec = 125;
    NUiGameShop* shop = Make();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->isVisible());
    shop->SetUiVisible(true);
    EXPECT_EQ(shop->m_SubUiType, 0);
    EXPECT_EQ(Text(shop->getUiTextBack()), Str(18));
    EXPECT_EQ(Text(shop->m_Menu[1].getUiText()), Str(116));
    EXPECT_FALSE(shop->GetFindTagUi(6)->isVisible());  // restore purchases stays hidden

    // Store rows in dollars, game-currency rows in gems, the videos by their cool-down.
    const std::vector<std::pair<std::string, std::string>> page0 = {
        {"Buy Gem Pouch", "$0.99"},
        {"Buy Gem Sack", "$4.99"},
        {"Buy Gem Chest", "$19.99"},
        {"Buy Free Gems", "FREE"},
        {"Buy Free Gold", NHelper::GetConvertSecToTime(125, false)},
    };
    std::vector<Shown> rows = Rows(shop);
    // The sizes are asserted first because the loop below uses the same index for both lists.
    ASSERT_EQ(rows.size(), page0.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, page0[i].first) << i;
        EXPECT_EQ(rows[i].price, page0[i].second) << i;
    }
    // The cool-down counts down while page 0 is shown.
    g_pNMyInfo->Update(65.0f);
    // 125 seconds less the 65 just passed leaves 60. The row's text follows without the list being
    // rebuilt by the test.
    EXPECT_EQ(Text(RowOf(shop, 8)->getUiTextPriceReal()), NHelper::GetConvertSecToTime(60, false));
    // 61 seconds is one more than what is left, so this also covers running past zero: the text
    // turns to FREE and shows no negative time.
    g_pNMyInfo->Update(61.0f);
    EXPECT_EQ(Text(RowOf(shop, 8)->getUiTextPriceReal()), "FREE");

    Tap(shop->GetFindTagUi(35));
    EXPECT_EQ(shop->m_SubUiType, 1);
    rows = Rows(shop);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Buy 5 Monster Box Slot");
    EXPECT_EQ(rows[0].price, "10");
    // Selected tab: first frame 8; the others take their idle frames (+10).
    EXPECT_EQ(shop->m_Menu[1].getUiResizeBg()->GetResizeSprIdx(0), 8);
    EXPECT_EQ(shop->m_Menu[0].getUiResizeBg()->GetResizeSprIdx(0), 15);
    EXPECT_EQ(shop->m_Menu[2].getUiResizeBg()->GetResizeSprIdx(2), 17);
    EXPECT_EQ(shop->m_Menu[1].getUiText()->GetFontColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(shop->m_Menu[0].getUiText()->GetFontColor(), engine::Color3B(163, 178, 33));

    Tap(shop->GetFindTagUi(39));
    rows = Rows(shop);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Buy Stamina Refill");
    // The tab of the page shown does nothing: the list is not rebuilt.
    shop->getScroll()->GetRow(0)->getUiTextName()->SetText("kept");
    Tap(shop->GetFindTagUi(39));
    EXPECT_EQ(Text(shop->getScroll()->GetRow(0)->getUiTextName()), "kept");
}

// A player reads the articles in the language chosen: the rows take the name of that language.
TEST_F(ShopScreenTest, RowsNameTheArticlesInThePlayersLanguage) {
    // The language lives in the global configuration, so the value found here is put back at the
    // end for the tests that follow.
    const int before = g_pNGameConfig->GetLanguage();
    const struct {
        int language;
        const char* pouch;
    } cases[] = {{eLANGUAGE_TYPE_EN, "Gem Pouch"},
                 {eLANGUAGE_TYPE_KR, "보석 주머니"},
                 {eLANGUAGE_TYPE_JP, "宝石ポーチ"},
                 {eLANGUAGE_TYPE_CHNTRD, "寶石小袋"},
                 {eLANGUAGE_TYPE_CHNSIM, "宝石小袋"}};
    NUiGameShop* shop = Make();
    ASSERT_NE(shop, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_pNGameConfig->SetLanguage(c.language, true);
        // The order matters: the language is set first, then the table is read again, and only
        // then is the list drawn from it.
        g_pNTblShop->Clear();
        standIn.LoadShopTable();
        shop->SetUiVisible(true);
        // From the second case on the screen is already visible, so the list is redrawn explicitly
        // instead of relying on the opening to do it.
        shop->getScroll()->UpdateList();
        stUiShopItem* pouch = RowOf(shop, 1);
        ASSERT_NE(pouch, nullptr);
        EXPECT_EQ(Text(pouch->getUiTextInfo()), c.pouch);
    }
    g_pNGameConfig->SetLanguage(before, true);
}

TEST_F(ShopScreenTest, OpensOnPageZeroUnlessAPageWasPickedBeforeItShows) {
    NUiGameShop* shop = Make();
    ASSERT_NE(shop, nullptr);
    shop->SetUiVisible(true);
    Tap(shop->GetFindTagUi(39));
    shop->SetUiVisible(false);
    shop->SetUiVisible(true);
    // Page 2 was picked while the screen was showing, and that choice does not survive hiding and
    // showing it again.
    EXPECT_EQ(shop->m_SubUiType, 0);

    // The box-full detour asks for the shop and then picks page 1 before the driver shows it.
    shop->SetUiVisible(false);
    shop->SetSubUiType(1);
    shop->SetUiVisible(true);
    EXPECT_EQ(shop->m_SubUiType, 1);
    EXPECT_EQ(Rows(shop).size(), 1u);

    // A page beyond the last goes back to the lobby screen.
    g_pNLobby->m_NextUiType = 3;
    // The pages are 0 to 2, so 3 is the first one out of range. m_NextUiType was set to 3
    // beforehand so that the 0 checked below must have been written by this call; the current page
    // stays 1.
    shop->SetSubUiType(3);
    EXPECT_EQ(g_pNLobby->m_NextUiType, 0);
    EXPECT_EQ(shop->m_SubUiType, 1);
}

TEST_F(ShopScreenTest, BackFollowsTheReturnMarker) {
    NUiGameShop* shop = Make();
    ASSERT_NE(shop, nullptr);
    // Each case gives the marker before the tap, whether a quest screen is registered, the screen
    // the tap must ask for, and the marker left behind. Marker 1 appears twice because it is kept
    // when a quest screen exists and reset to -1 when none does.
    struct Case {
        int marker;
        bool questExists;
        int next, markerAfter;
    } cases[] = {
        {-1, false, 0, -1},
        {1, true, 1, 1},  // the quest screen clears it when it shows
        {1, false, 1, -1},
        {2, false, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(
            c.questExists ? testsupport::RecordingUiGameQuest::create() : nullptr);
        g_pNMyInfo->m_ShopReturnUiType = c.marker;
        // A value that no case expects, so a tap that writes nothing cannot pass by leaving an
        // earlier result in place.
        g_pNLobby->m_NextUiType = -5;
        Tap(shop->GetFindTagUi(2));
        EXPECT_EQ(g_pNLobby->m_NextUiType, c.next);
        EXPECT_EQ(g_pNMyInfo->m_ShopReturnUiType, c.markerAfter);
    }
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(nullptr);
}

TEST_F(ShopScreenTest, InABattleTheShopWindowHostsTheScreenAndItsBackClosesIt) {
    g_pNStage->SetSceneType(eSCENE_TYPE_BATTLE);
    auto* window =
        dynamic_cast<NUiGamePopUpShop*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SHOP, nullptr, nullptr));
    ASSERT_NE(window, nullptr);
    NUiGameShop* shop = window->getUiGameShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), window);
    EXPECT_TRUE(window->IsShow());
    EXPECT_EQ(window->m_OpenType, NUiGame::eUI_OPEN_NONE);
    EXPECT_EQ(Text(shop->getUiTextBack()), Str(1078));
    // The list reads the page of the hosted screen.
    EXPECT_EQ(Rows(shop).size(), 5u);
    shop->SetSubUiType(2);
    EXPECT_EQ(Rows(shop)[0].name, "Buy Stamina Refill");
    Tap(shop->GetFindTagUi(2));
    EXPECT_EQ(popups.closed, std::vector<int>{46});
    EXPECT_FALSE(window->IsShow());
}

// A host whose store answers at once with a failure, as the desktop host does.
class FailingStore : public testsupport::RecordingNative {
public:
    void InAppPurchase(const char* product) override {
        RecordingNative::InAppPurchase(product);
        // The answer arrives inside the purchase call itself, before that call has returned to the
        // client. The last argument is 0 here, where the succeeding tests pass 2.
        Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, "", 0);
    }
};

class ShopPurchaseTest : public ShopScreenTest {
protected:
    // Presses the row's buy button and confirms the purchase popup it opens.
    void BuyThroughTheList(NUiGameShop* shop, int shopId) {
        stUiShopItem* row = RowOf(shop, shopId);
        // A fatal assertion leaves only this helper, not the test that called it. The calling test
        // goes on, so its own checks must still hold the outcome.
        ASSERT_NE(row, nullptr);
        Tap(row->getUiBtn());
        ASSERT_FALSE(popups.asked.empty());
        ASSERT_EQ(popups.asked.back().type, 42);
        auto* confirm = dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(42)));
        ASSERT_NE(confirm, nullptr);
        Tap(confirm->getUiBtnRight());
    }
};

TEST_F(ShopPurchaseTest, AFailingStoreLeavesNothingWaitingAndSendsNothing) {
    FailingStore failing;  // installed as the host for this test
    NUiGameShop* shop = Make();
    ASSERT_NE(shop, nullptr);
    shop->SetUiVisible(true);
    // The busy indicator is compared with its count before the purchase, not with zero, since
    // other users of the counter may already hold it.
    const int busy = g_pNIndicator->GetCount();
    BuyThroughTheList(shop, 1);
    EXPECT_EQ(failing.Count("InAppPurchase"), 1);
    // The failure has already been delivered, yet the purchase still counts as running: the answer
    // is taken up in a later frame, not inside the callback.
    EXPECT_TRUE(g_pNInApp->IsPurchasing());
    Frames(2);
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
    EXPECT_EQ(http.Count(eHttp_GoogleInapp), 0);
    EXPECT_EQ(g_pNIndicator->GetCount(), busy);
    // The next purchase can start.
    BuyThroughTheList(shop, 2);
    EXPECT_EQ(failing.Count("InAppPurchase"), 2);
    Frames(2);
    // The failing host is a local that is destroyed when this test returns, so the fixture's host
    // is installed again before that.
    NNative::Install(&host);
}

TEST_F(ShopPurchaseTest, ASucceedingStoreConfirmsThePurchaseOnce) {
    NUiGameShop* shop = Make();
    ASSERT_NE(shop, nullptr);
    shop->SetUiVisible(true);
    BuyThroughTheList(shop, 2);
    ASSERT_EQ(host.Count("InAppPurchase"), 1);
    EXPECT_EQ(host.calls.back(), "InAppPurchase(qb.gems.50)");
    Frames(3);
    EXPECT_TRUE(g_pNInApp->IsPurchasing());  // still waiting on the store
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, "receipt-9", 2);
    Frames(2);
    ASSERT_EQ(http.Count(eHttp_GoogleInapp), 1);
    EXPECT_EQ(http.Of(eHttp_GoogleInapp)[0].Int("nID"), 2);
    // A repeated store answer after the purchase ended is not sent again.
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, "receipt-9", 2);
    Frames(2);
    EXPECT_EQ(http.Count(eHttp_GoogleInapp), 1);
}

// In a battle the shop window's list is drawn again once the store purchase is confirmed.
TEST_F(ShopPurchaseTest, AStorePurchaseInBattleRedrawsTheShopWindowsList) {
    g_pNStage->SetSceneType(eSCENE_TYPE_BATTLE);
    auto* window =
        dynamic_cast<NUiGamePopUpShop*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SHOP, nullptr, nullptr));
    ASSERT_NE(window, nullptr);
    NUiGameShop* shop = window->getUiGameShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(RowOf(shop, 7), nullptr);
    const std::string before = Text(RowOf(shop, 7)->getUiTextPriceReal());
    EXPECT_EQ(before, "FREE");
    g_pNMyInfo->m_CMCashSec = 125;  // shows only when the list is drawn again
    BuyThroughTheList(shop, 2);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, "receipt-b", 2);
    Frames(2);
    ASSERT_EQ(http.Count(eHttp_GoogleInapp), 1);
    // The request is out but not answered. The row still reads FREE, which shows that neither the
    // store's answer nor the sending redraws the list.
    EXPECT_EQ(Text(RowOf(shop, 7)->getUiTextPriceReal()), before);
    http.AnswerLast(eHttp_GoogleInapp,
                    testsupport::AnswerWriter::Result({"Result", "1", "nID", "2", "Cash", "80"}));
    EXPECT_EQ(g_pNMyInfo->m_Cash, 80);
    // The server's answer for article 2 redrew the whole list, so row 7 now reflects the 125
    // seconds set earlier, although it is not the row that was bought.
    EXPECT_NE(Text(RowOf(shop, 7)->getUiTextPriceReal()), before);
}

TEST_F(ShopPurchaseTest, AGemRowIsBoughtFromTheServerWhenTheGemsSuffice) {
    NUiGameShop* shop = Make();
    ASSERT_NE(shop, nullptr);
    shop->SetUiVisible(true);
    shop->SetSubUiType(1);  // the box slots, 10 gems
    // One gem short of the price of 10: confirming sends no request and opens popup 15 instead.
    // With exactly 10 gems below, the purchase goes through, so the price itself is enough.
    g_pNMyInfo->m_Cash = 9;
    BuyThroughTheList(shop, 5);
    EXPECT_EQ(http.Count(eHttp_BuyShopItem), 0);
    EXPECT_EQ(popups.asked.back().type, 15);
    g_pNMyInfo->m_Cash = 10;
    BuyThroughTheList(shop, 5);
    ASSERT_EQ(http.Count(eHttp_BuyShopItem), 1);
    EXPECT_EQ(http.Of(eHttp_BuyShopItem)[0].Int("nID"), 5);
    // An article priced in gems is settled with the game server alone and does not reach the
    // host's store.
    EXPECT_EQ(host.Count("InAppPurchase"), 0);
}

}  // namespace
