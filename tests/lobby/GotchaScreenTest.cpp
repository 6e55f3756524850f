/*
 * Builds the draw screen on a test scene and checks what it shows and which popups it asks for.
 * Each test gets the screen from Make, which must follow SetUp because it hangs the screen on the
 * same scene as the popup manager. Most tests then write amounts into the shared player model
 * through Wallet, and either refresh the counters or tap a button. Results are read back from the
 * screen's labels and from the inherited record of popups asked for and closed, which has to be
 * emptied between cases.
 */
#include <string>

#include "LobbyScreenTest.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpMgr.h"

namespace {

class GotchaScreenTest : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        scene->addChild(g_pNPopUpMgr, 2);
        g_pNPopUpMgr->Init();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: open popups go first, then the manager leaves the scene, and
        // only then does the base fixture tear down.
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
        LobbyScreenTest::TearDown();
    }
    NUiGameGotcha* Make() {
        auto* screen = new NUiGameGotcha();  // the screen base puts itself into the pool
        // A failed Init gives nullptr, so the tests assert on the result before they use it.
        if (!screen->Init()) return nullptr;
        scene->addChild(screen);
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameGotcha(screen);
        return screen;
    }
    // Writes the model only; labels already on screen keep their old text until UpdateGotchaMain
    // runs. With boxRoom false the slot limit is 0, so the box counts as full even when no monster
    // is owned.
    static void Wallet(int points, int gems, int free, bool boxRoom = true) {
        g_pNMyInfo->m_FriendPoint = points;
        g_pNMyInfo->m_Cash = gems;
        g_pNMyInfo->m_FreeCard = free;
        g_pNMyInfo->m_MaxCharSlot = boxRoom ? 50 : 0;
    }
    static std::string Priced(int format, int price) {
        return NFormat::Str(Str(format).c_str(), NHelper::GetCommaString(price));
    }
    // What the last popup asked for said: its table text or the text it was given.
    std::string LastContents() const {
        // Needs at least one recorded popup, since back() on an empty list is undefined; the
        // caller asserts the size first. A negative contentsId means the popup was given its text
        // directly.
        const auto& a = popups.asked.back();
        return a.contentsId >= 0 ? Str(a.contentsId) : a.contents;
    }
};

TEST_F(GotchaScreenTest, CountersFollowTheWallet) {
    NUiGameGotcha* screen = Make();
    ASSERT_NE(screen, nullptr);
    // Counts are whole draws, rounded down: 100 points, 20 gems or 10 gems for the special one. So
    // 1050 points give 10, and 205 gems give 10 and 20. The first row sits one below both prices,
    // yet its 19 gems still pay for one special draw.
    struct Case {
        int points, gems, free;
        bool pointAble;
        std::string pointCount;
        bool cashAble;
        std::string cashCount, specialCount;
        bool freeShown;
    } cases[] = {
        {99, 19, 0, false, "0", false, "0", "1", false},
        {100, 20, 1, true, "1", true, "1", "2", true},
        {1050, 205, 3, true, "10", true, "10", "20", true},
        {0, 9, 0, false, "0", false, "0", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Wallet(c.points, c.gems, c.free);
        screen->UpdateGotchaMain();
        EXPECT_EQ(screen->getUiPanePointAble()->isVisible(), c.pointAble);
        EXPECT_EQ(Text(screen->getUiTextPointAble()), c.pointCount);
        EXPECT_EQ(screen->getUiPaneCashAble()->isVisible(), c.cashAble);
        EXPECT_EQ(Text(screen->getUiTextCashAble()), c.cashCount);
        EXPECT_EQ(screen->getUiPaneSpecialAble()->isVisible(), c.gems >= 10);
        EXPECT_EQ(Text(screen->getUiTextSpecialAble()), c.specialCount);
        // The free button takes the single gem button's place while free draws are left.
        EXPECT_EQ(screen->getUiBtnFreeDraw()->isVisible(), c.freeShown);
        EXPECT_EQ(screen->getUiBtnOnceCashDraw()->isVisible(), !c.freeShown);
        EXPECT_EQ(Text(screen->getUiTextFreeDrawCount()), std::to_string(c.free));
        EXPECT_EQ(Text(screen->getUiTextHavePoint()), std::to_string(c.points) + Str(1082));
    }
    // These two labels hold the gem prices for one and ten draws, so they are checked once,
    // outside the wallet cases.
    EXPECT_EQ(Text(screen->GetFindTagUi(35)), "20");
    EXPECT_EQ(Text(screen->GetFindTagUi(41)), "200");
    EXPECT_EQ(Text(screen->getUiTextBack()), Str(19));
}

TEST_F(GotchaScreenTest, EachDrawButtonAsksOrRefuses) {
    NUiGameGotcha* screen = Make();
    ASSERT_NE(screen, nullptr);
    // Rows come in pairs, one unit short and exactly enough, such as 999 and 1000 points, to pin
    // the comparison at the price itself. The full-box rows that cost something hold 5000 of each
    // currency, so a refusal there can only come from the box.
    struct Case {
        const char* name;
        int button, points, gems, free;
        bool boxRoom;
        int popup;
        std::string contents;
    } cases[] = {
        {"friend x1 short", 14, 99, 0, 0, true, 1, Str(174)},
        {"friend x1", 14, 100, 0, 0, true, 30, Priced(1150, 100)},
        {"friend x10 short", 20, 999, 0, 0, true, 1, Str(174)},
        {"friend x10", 20, 1000, 0, 0, true, 31, Priced(1151, 1000)},
        {"gem x1 short", 31, 0, 19, 0, true, 15, Str(176)},
        {"gem x1", 31, 0, 20, 0, true, 32, Priced(1152, 20)},
        {"free draw", 43, 0, 0, 1, true, 32, Str(1717)},
        {"gem x10 short", 37, 0, 199, 0, true, 15, Str(176)},
        {"gem x10", 37, 0, 200, 0, true, 33, Priced(1153, 200)},
        {"special short", 63, 0, 9, 0, true, 15, Str(176)},
        {"special", 63, 0, 10, 0, true, 72, Priced(1152, 10)},
        // A full box stops every capsule draw, but not the item draw.
        {"full box friend", 14, 5000, 5000, 0, false, 14, Str(182)},
        {"full box gems x10", 37, 5000, 5000, 0, false, 14, Str(182)},
        {"full box free", 43, 0, 0, 1, false, 14, Str(182)},
        {"full box special", 63, 5000, 5000, 0, false, 72, Priced(1152, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One screen serves all the cases, so the popup left open by the previous one is dropped
        // and the record emptied; otherwise asked[0] would be an older popup.
        g_pNPopUpMgr->Clear();
        popups.asked.clear();
        Wallet(c.points, c.gems, c.free, c.boxRoom);
        // No UpdateGotchaMain call follows Wallet, so the expected popup depends on the wallet as
        // it stands at the tap.
        Tap(screen->GetFindTagUi(c.button));
        ASSERT_EQ(popups.asked.size(), 1u);
        EXPECT_EQ(popups.asked[0].type, c.popup);
        EXPECT_EQ(LastContents(), c.contents);
    }
}

TEST_F(GotchaScreenTest, RepeatClosesTheResultAndAsksTheSameDraw) {
    NUiGameGotcha* screen = Make();
    ASSERT_NE(screen, nullptr);
    // Enough for the dearest draws below, 1000 points or 200 gems, so a repeat is never answered
    // with a refusal.
    Wallet(1000, 1000, 0);
    screen->OnGotchaContinue(0, 10);  // no result popup: nothing
    EXPECT_TRUE(popups.asked.empty());

    struct Case {
        int kind, count, popup;
    } cases[] = {{0, 1, 30}, {0, 10, 31}, {1, 1, 32}, {1, 10, 33}, {2, 0, 72}};
    // Kinds 0, 1 and 2 are the point, gem and special draws; the expected popups are those their
    // own buttons ask for in the test above.
    for (const Case& c : cases) {
        // Gives each case its own trace number: kind 1 with count 10 reads 110, kind 2 with count
        // 0 reads 200.
        SCOPED_TRACE(c.kind * 100 + c.count);
        g_pNPopUpMgr->Clear();
        ASSERT_NE(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(73), nullptr, nullptr), nullptr);
        // Cleared after popup 73 is opened, so the records hold only what OnGotchaContinue does.
        popups.asked.clear();
        popups.closed.clear();
        screen->OnGotchaContinue(c.kind, c.count);
        // Comparing whole vectors fixes the order as well as the set: 8 closes before 73, and
        // nothing else closes.
        EXPECT_EQ(popups.closed, (std::vector<int>{8, 73}));
        EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(73)), nullptr);
        ASSERT_EQ(popups.asked.size(), 1u);
        EXPECT_EQ(popups.asked[0].type, c.popup);
    }
}

TEST_F(GotchaScreenTest, PageStartsAtItsTopAndBackGoesToTheLobby) {
    NUiGameGotcha* screen = Make();
    ASSERT_NE(screen, nullptr);
    NUiPane* page = screen->getUiMainPane();
    const float over = page->getContentSize().height - screen->getUiScrollView()->getContentSize().height;
    // The page sits lower by exactly the height that does not fit, which lines its top up with the
    // view's. A page of 1200 in a view of 900 would stand 300 below m_MainPanePos.y.
    EXPECT_FLOAT_EQ(page->getPositionY(), screen->m_MainPanePos.y - over);
    EXPECT_FALSE(screen->m_UiBgMove.getUiPane()->isVisible());

    screen->SetUiVisible(true);
    EXPECT_EQ(screen->m_SubUiType, 0);
    // Any value other than 0 would do here; it shows that the 0 read after the tap was written by
    // the back button.
    g_pNLobby->m_NextUiType = 4;
    Tap(screen->GetFindTagUi(3));
    EXPECT_EQ(g_pNLobby->m_NextUiType, 0);
}

}  // namespace
