/*
 * Opens popup windows by their numeric type through the real popup manager and checks what they
 * show, what a tap does and when they close. Time comes from two places: frames stepped by the
 * test run animations and timers, while the clock behind the countdown reads a tick that moves
 * only when a test changes it. Popup manager, indicator, tables and player info are globals, so
 * the fixture starts the manager on the scene before each test and clears it and the shop tables
 * afterwards. A second fixture adds three event offers on top of the first.
 */
#include <string>
#include <vector>

#include "LobbyScreenTest.h"
#include "ShopTestUtil.h"
#include "app/bridge/NIndicator.h"
#include "battle/NParticle.h"
#include "engine/base/Clock.h"
#include "lobby/NLobby.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpBigBanner.h"
#include "popup/NUiGamePopUpDayEvent.h"
#include "popup/NUiGamePopUpEventCash.h"
#include "popup/NUiGamePopUpEventShop.h"
#include "popup/NUiGamePopUpVip.h"

namespace {

// The windows over the compiled sample layouts, with the popup manager running on the scene.
class ShopWindowsTest : public lobbytest::LobbyScreenTest {
protected:
    // The base fixture has to run first, because it supplies the scene that the popup manager is
    // added to.
    void SetUp() override {
        LobbyScreenTest::SetUp();
        engine::Clock::setTickSource([this] { return m_Tick; });
        scene->addChild(g_pNPopUpMgr, 2);
        g_pNPopUpMgr->Init();
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    }
    // Popups go before the manager leaves the scene and before the tables are emptied, so no open
    // window outlives the rows it was built from. The tick source captures this fixture, so it
    // must be unset before the fixture is destroyed, or the clock would read a dead object.
    void TearDown() override {
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
        g_pNTblShop->Clear();
        g_pNTblEventShop->Clear();
        engine::Clock::setTickSource(nullptr);
        LobbyScreenTest::TearDown();
    }
    // The cast gives null both when no popup was made and when the type number produced another
    // class, so callers assert on the result before using it.
    template <typename T>
    static T* Open(int type) {
        return dynamic_cast<T*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), nullptr, nullptr));
    }

    testsupport::RecordedRequests http;
    // Milliseconds, unsigned and 32 bits wide, so adding to it wraps past zero just as the
    // countdown test needs.
    uint32_t m_Tick = 1000;
};

TEST_F(ShopWindowsTest, CalendarLaysOutTheLoginTableSevenDaysARow) {
    auto* calendar = Open<NUiGamePopUpDayEvent>(39);
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->m_DayItem.size(), size_t(g_pNTblLogin->GetCount()));
    // The checks below index up to cells[8], so a shorter login table must stop the test here.
    ASSERT_GE(calendar->m_DayItem.size(), 9u);
    EXPECT_EQ(Text(calendar->GetFindTagUi(7)), Str(1221));
    auto& cells = calendar->m_DayItem;
    const engine::Vec2 origin = cells[0]->getUiPane()->getPosition();
    const engine::Size size = cells[0]->getUiPane()->getContentSize();
    EXPECT_EQ(cells[1]->getUiPane()->getPosition(), engine::Vec2(origin.x + size.width + 1, origin.y));
    // Index 7 is the eighth day: it returns to the first column and drops one cell height plus a
    // one-unit gap, as y grows upwards.
    EXPECT_EQ(cells[7]->getUiPane()->getPosition(), engine::Vec2(origin.x, origin.y - size.height - 1));
    // Each cell shifts its layout tags by 1000 times its index, so index 8 turns tag 10 into 8010
    // and tag 11 into 8011.
    EXPECT_EQ(cells[8]->getUiPane()->getTag(), 10 + 8000);
    EXPECT_EQ(cells[8]->getUiTextDay()->getTag(), 11 + 8000);
    EXPECT_EQ(Text(cells[1]->getUiTextDay()), "Day 2");
    EXPECT_EQ(Text(cells[1]->getUiTextCount()), "1,000");
    for (auto& cell : cells) EXPECT_FALSE(cell->getUiPaneEdge()->isVisible());
}

// Login days count from 1 and cells from 0. For day 8, cells 0 to 6 are stamped at once and
// cells[7] starts hidden at 1.5 times its size, then lands at normal size. The indicator count is
// compared with its value before SetInfo, since only the one extra hold belongs to the animation.
TEST_F(ShopWindowsTest, TodayIsStampedWithFireworksAfterTheDaysBefore) {
    auto* calendar = Open<NUiGamePopUpDayEvent>(39);
    ASSERT_NE(calendar, nullptr);
    const int busy = g_pNIndicator->GetCount();
    calendar->SetInfo(8);
    auto& cells = calendar->m_DayItem;
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(cells[k]->getUiPaneEdge()->isVisible()) << k;
    NUiPane* stamp = cells[7]->getUiPaneEdge();
    EXPECT_FALSE(stamp->isVisible());
    EXPECT_FLOAT_EQ(stamp->getScale(), 1.5f);
    EXPECT_EQ(g_pNIndicator->GetCount(), busy + 1);
    NUiPane* holder = calendar->GetFindTagUi(15);
    Frames(40);
    EXPECT_TRUE(stamp->isVisible());
    // After the first 40 frames the stamp shows but has not set off the particles; they are
    // expected only once it has landed, within the next 40.
    EXPECT_TRUE(holder->getChildren().empty());
    Frames(40);
    EXPECT_FLOAT_EQ(stamp->getScale(), 1.0f);
    ASSERT_EQ(holder->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<NParticle*>(holder->getChildren()[0]), nullptr);
    EXPECT_FALSE(cells[8]->getUiPaneEdge()->isVisible());
    EXPECT_EQ(g_pNIndicator->GetCount(), busy);  // input came back after half a second
}

TEST_F(ShopWindowsTest, ACalendarClosedWhileTodayLandsGivesInputBack) {
    auto* calendar = Open<NUiGamePopUpDayEvent>(39);
    ASSERT_NE(calendar, nullptr);
    const int busy = g_pNIndicator->GetCount();
    calendar->SetInfo(2);
    EXPECT_EQ(g_pNIndicator->GetCount(), busy + 1);
    // No frame is stepped between SetInfo and this call, so the hold on input cannot have been
    // released by the timer; the window has to give it back as it goes.
    g_pNPopUpMgr->Clear();  // the window goes at once, its timer with it
    EXPECT_EQ(g_pNIndicator->GetCount(), busy);
}

TEST_F(ShopWindowsTest, ACalendarShorterThanTheLoginDayIsAllStampedWithoutAnimation) {
    auto* calendar = Open<NUiGamePopUpDayEvent>(39);
    ASSERT_NE(calendar, nullptr);
    const int busy = g_pNIndicator->GetCount();
    // A day five past the last cell has no cell to animate, so every cell counts as an earlier day
    // and input is never held.
    calendar->SetInfo(static_cast<int>(calendar->m_DayItem.size()) + 5);
    for (auto& cell : calendar->m_DayItem) EXPECT_TRUE(cell->getUiPaneEdge()->isVisible());
    EXPECT_EQ(g_pNIndicator->GetCount(), busy);
    // Closing starts the lobby's first tutorial.
    Tap(calendar->GetFindTagUi(4));
    Frames(40);
    EXPECT_EQ(popups.Types().back(), 43);
}

// Day 3 leaves cells[1] stamped and cells[2] still waiting for its animation. Opening uses up both
// triggers: the day goes back to -1 and the banner flag to false.
TEST_F(ShopWindowsTest, TheLobbyStartOpensTheCalendarOnTheLoginDayAndTheBanner) {
    g_pNLobby->m_ReturnType = eLOBBY_RETURN_LOBBY;
    g_pNLobby->m_DayEventDay = 3;
    g_pNMyInfo->m_bBannerOpen = true;
    g_pNLobby->ProcLobbyStart();
    auto* calendar = dynamic_cast<NUiGamePopUpDayEvent*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(39)));
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->m_DayItem[1]->getUiPaneEdge()->isVisible());
    EXPECT_FALSE(calendar->m_DayItem[2]->getUiPaneEdge()->isVisible());
    EXPECT_EQ(g_pNLobby->m_DayEventDay, -1);
    EXPECT_NE(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(65)), nullptr);
    EXPECT_FALSE(g_pNMyInfo->m_bBannerOpen);
}

// Time left is deadline minus now in wrapping 32-bit arithmetic: 0x200 - 0xFFFFFF00 gives 0x300,
// or 768 ms. That still counts as time left although its text is 00:00. A deadline already passed
// would give a huge unsigned number, so it must come out as 0. Minutes are not folded into hours:
// 3723000 ms is 3723 s, shown as 62:03, and part seconds are dropped.
TEST_F(ShopWindowsTest, TheCountdownSurvivesTheTickWrappingAndClosesAtTheDeadline) {
    struct Case {
        uint32_t deadline, now, left;
        std::string text;
    } cases[] = {
        {1000 + 3723000, 1000, 3723000, "62:03"},
        {1000 + 59999, 1000, 59999, "00:59"},
        {0x00000200u, 0xFFFFFF00u, 0x300u, "00:00"},       // the tick wrapped before the deadline
        {0xFFFFF000u + 61000, 0xFFFFF000u, 61000, "01:01"},  // the deadline lies past the wrap
        {5000, 5000, 0, ""},
        {5000, 5001, 0, ""},
        {0xFFFFFF00u, 0x00000100u, 0, ""},  // passed, across the wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NUiGamePopUpEventCash::TimeLeft(c.deadline, c.now), c.left);
        if (c.left) EXPECT_EQ(NUiGamePopUpEventCash::CountdownText(c.left), c.text);
    }

    m_Tick = 0xFFFFFF00u;
    g_pNMyInfo->m_EventShopTime = 0xFFFFFF00u + 2500;  // 2.5 s away, past the wrap
    auto* offer = Open<NUiGamePopUpEventCash>(64);
    ASSERT_NE(offer, nullptr);
    Frames(1);
    EXPECT_EQ(Text(offer->GetFindTagUi(14)), "00:02");
    EXPECT_FALSE(offer->IsClosing());
    // The tick wraps to 2244, exactly the deadline, so nothing is left and the next frame closes
    // the window.
    m_Tick += 2500;
    Frames(1);
    EXPECT_TRUE(offer->IsClosing());
}

TEST_F(ShopWindowsTest, OfferWindowsShowTheirTextsAndBuyTheirRow) {
    shoptest::StandInShop standIn;
    standIn.LoadShopTable();
    auto* row = new TblShop();
    row->nID = 300;
    row->eType = 1;
    row->nCount = 100;
    row->szName.Set("Limited Gems");
    g_pNTblShop->AddTable(row);
    // The deadline is set a minute ahead because window 64 closes itself once no time is left.
    g_pNMyInfo->m_EventShopTime = m_Tick + 60000;
    struct Case {
        int type;
        int texts[3];
        std::string shopId;
    } cases[] = {{63, {1678, 1679, 1677}, "1"}, {64, {1686, 1685, 1677}, "300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both window types must derive from the same offer class, or the cast returns null.
        NUiGamePopUpBase* offer = Open<NUiGamePopUpOffer>(c.type);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->m_OpenType, NUiGame::eUI_OPEN_TOP);
        EXPECT_EQ(Text(offer->GetFindTagUi(10)), Str(1078));
        const int tags[3] = {12, 4, 7};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Text(offer->GetFindTagUi(tags[k])), Str(c.texts[k]));
        Tap(offer->GetFindTagUi(5));
        ASSERT_EQ(popups.Types().back(), 42);
        auto* confirm = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(42));
        ASSERT_NE(confirm, nullptr);
        // The confirm window carries the shop row's id as text, which ties the purchase to the
        // row: 64 must pick the row with id 300 added above.
        EXPECT_EQ(confirm->GetCustomData(), c.shopId);
        confirm->SetUiVisible(false);
        Tap(offer->GetFindTagUi(8));
        EXPECT_TRUE(offer->IsClosing());
    }
}

// Only http and https addresses may reach the host, whatever the case of the scheme; other schemes
// and the plain "0" open nothing. A tap leaves the banner open either way, which lets one window
// serve all the cases.
TEST_F(ShopWindowsTest, TheBannerShowsItsPictureAndOpensOnlyWebPages) {
    g_pNMyInfo->m_BannerIcon = 3;
    auto* banner = Open<NUiGamePopUpBigBanner>(65);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetFindTagUi(7)->GetSprIdx(), 3);
    EXPECT_EQ(Text(banner->GetFindTagUi(6)), Str(1078));
    const struct {
        const char* page;
        bool opens;
    } cases[] = {
        {"https://example.org/news", true}, {"HTTP://example.org/", true}, {"0", false},
        {"file:///etc/passwd", false},      {"javascript:alert(1)", false}, {"market://details?id=x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Calls recorded for the previous page are dropped, so the count below belongs to this tap
        // alone.
        host.Clear();
        g_pNMyInfo->m_BannerURL = c.page;
        Tap(banner->GetFindTagUi(7));
        EXPECT_EQ(host.Count("openURL"), c.opens ? 1 : 0);
        EXPECT_TRUE(banner->IsShow());
        EXPECT_FALSE(banner->IsClosing());
    }
    Tap(banner->GetFindTagUi(4));
    EXPECT_TRUE(banner->IsClosing());
}

class EventShopWindowTest : public ShopWindowsTest {
protected:
    // Offers 1, 2 and 3: a monster and gems, gold only (its goods in a later entry), three goods.
    void SetUp() override {
        ShopWindowsTest::SetUp();
        AddOffer(1, "Starter", 299, {{6, 1, 1}, {1, 0, 100}});
        AddOffer(2, "Gold", 499, {{0, 0, 0}, {2, 0, 5000}});
        AddOffer(3, "Big", 1999, {{1, 0, 500}, {2, 0, 9000}, {3, 1, 2}});
        g_pNTblEventShop->SetLoadComplete(true);
        g_pNMyInfo->m_EventShopStartTime = "%s%n";  // server text is never a format
        g_pNMyInfo->m_EventShopEndTime = "2027-01-05";
    }
    // Goods keep their positions, so an all-zero entry stays as an empty slot ahead of later ones.
    // The list must fit the row's stItem array. The price is in hundredths: 1999 is shown as
    // $19.99.
    static void AddOffer(int id, const char* name, int cents, std::vector<stEventShopItem> goods) {
        auto* row = new TblEventShop();
        row->nID = id;
        row->szName.Set(name);
        row->nPriceAND = cents;
        for (size_t i = 0; i < goods.size(); ++i) {
            row->stItem[i].eItemType = goods[i].eItemType;
            row->stItem[i].nItemID = goods[i].nItemID;
            row->stItem[i].nItemCount = goods[i].nItemCount;
        }
        g_pNTblEventShop->AddTable(row);
    }
    // Besides collecting which buy buttons are enabled, this checks that each row's tint agrees:
    // white when it can be bought, grey when not.
    static std::vector<bool> Buyable(NUiGamePopUpEventShop* shop) {
        std::vector<bool> out;
        for (auto& row : shop->m_ShopItem) {
            const bool on = row->getUiBtnBuy()->isEnabled();
            EXPECT_EQ(row->getUiPane()->getColor(), on ? engine::Color3B(255, 255, 255) : engine::Color3B(127, 127, 127));
            out.push_back(on);
        }
        return out;
    }
};

TEST_F(EventShopWindowTest, RowsShowTheirOffersAndGoods) {
    auto* shop = Open<NUiGamePopUpEventShop>(66);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Text(shop->GetFindTagUi(13)), "%s%n ~ 2027-01-05");
    ASSERT_EQ(shop->m_ShopItem.size(), 3u);
    EXPECT_EQ(Text(shop->m_ShopItem[0]->getUiTextTitle()), "Starter");
    EXPECT_EQ(Text(shop->m_ShopItem[2]->getUiTextPrice()), "$19.99");
    EXPECT_EQ(shop->m_ShopItem[2]->getUiBtnBuy()->getTag(), 37 + 2000);
    // Offer 2 has two entries but one good, because the empty entry is skipped rather than drawn
    // as a gap.
    const size_t goods[3] = {2, 1, 3};
    std::vector<int> tags;
    for (int k = 0; k < 3; ++k) {
        stUiEventShopItem& row = *shop->m_ShopItem[k];
        ASSERT_EQ(row.m_GoodItems.size(), goods[k]) << k;
        NUiPane* strip = static_cast<NUiPane*>(row.getUiPaneItemBase()->getParent());
        const float w = row.getUiPaneItemBase()->getContentSize().width;
        EXPECT_EQ(strip->getChildrenCount(), goods[k]) << k;
        EXPECT_FLOAT_EQ(strip->getContentSize().width, goods[k] * w);
        // The strip is as wide as its goods and centred in the row: three goods of width w start
        // at half the row width minus 1.5 w.
        EXPECT_FLOAT_EQ(strip->getPositionX(), row.getUiPane()->getContentSize().width * 0.5f - goods[k] * w * 0.5f);
        for (size_t i = 0; i < row.m_GoodItems.size(); ++i) {
            EXPECT_FLOAT_EQ(row.m_GoodItems[i]->getUiPaneItem()->getPositionX(), i * w);
            tags.push_back(row.m_GoodItems[i]->getUiPaneItem()->getTag());
        }
    }
    std::sort(tags.begin(), tags.end());
    // Sorting puts equal tags side by side, so finding no equal neighbours proves that none
    // repeats across the rows.
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end());  // icon tags stay unique
    // The gold offer's only good is its second entry.
    EXPECT_EQ(Text(shop->m_ShopItem[1]->m_GoodItems[0]->getUiTextOtherCn()), "5,000");
    // A monster good shows its slot and opens the view-only card.
    stUiEventShopGoodItem& monster = *shop->m_ShopItem[0]->m_GoodItems[0];
    EXPECT_TRUE(monster.m_CharSlotUi.getUiPane()->isVisible());
    EXPECT_FALSE(monster.getUiPaneOther()->isVisible());
    Tap(monster.m_CharSlotUi.getUiBtn());
    EXPECT_EQ(popups.Types().back(), 6);
}

// Only the offer after the last one bought is open: with 1 as the last id, offer 1 is closed
// again, 2 opens and 3 still waits.
TEST_F(EventShopWindowTest, OffersAreBoughtStrictlyInOrder) {
    auto* shop = Open<NUiGamePopUpEventShop>(66);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Buyable(shop), (std::vector<bool>{true, false, false}));
    shop->SetUiVisible(false);
    // Gives the first window time to finish closing before the same type is opened again.
    Frames(40);
    g_pNMyInfo->m_LastEventShopID = 1;
    shop = Open<NUiGamePopUpEventShop>(66);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Buyable(shop), (std::vector<bool>{false, true, false}));
    // The buy button hands its offer's id to the buy step.
    auto* row = new TblShop();
    // The shop table gets a row with the same id as the offer, since the confirm window works from
    // a shop row and is expected to carry "2".
    row->nID = 2;
    row->eType = 100;
    g_pNTblShop->AddTable(row);
    g_pNTblShop->SetLoadComplete(true);
    Tap(shop->m_ShopItem[1]->getUiBtnBuy());
    EXPECT_EQ(popups.Types().back(), 42);
    EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(42))->GetCustomData(), "2");
}

}  // namespace
