/*
 * Checks the option screen at two levels. OptionTest builds the screen alone in a scene and taps
 * its controls by tag, while recorders catch popups, host calls, audio and requests. LiveOption
 * runs the whole lobby against a test server and touches it with a simulated finger, which shows
 * whether a control can really be reached. The screen reads configuration, model and tables when
 * it is made, so tests set these before Make. Tests that feed a server answer first register the
 * screen with the lobby manager, since the answer handler receives nothing but the JSON.
 */
#include <filesystem>
#include <functional>
#include <string>

#include "LobbyScreenTest.h"
#include "app/bridge/NWebView.h"
#include "engine/widgets/EditBox.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameOption.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/Finger.h"
#include "support/LiveGame.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"

namespace {

class OptionTest : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        // Requests the answers send (usage records) are held, never transferred.
        NHttpTransportReplace([this](engine::HttpRequest* r) { sent.emplace_back(r); });
    }
    // The replacement captures this and writes to sent, so it must not outlive the fixture. It is
    // taken out before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override {
        NHttpTransportReplace(nullptr);
        LobbyScreenTest::TearDown();
    }
    // The screen is returned without being shown, so tests can look at its state before the first
    // opening. Some tests call this again after changing the configuration, the tables or the
    // banner, to get a screen drawn from the new values.
    NUiGameOption* Make() {
        // Made as the lobby makes it on first use.
        NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
        NUiGameOption* screen = mgr->CreateScreen(9) ? mgr->getUiGameOption() : nullptr;
        if (screen) scene->addChild(screen);
        return screen;
    }
    // A null pane, or one that is not a resize pane, gives an empty list, so a wrong tag shows up
    // as a failed comparison and not as a crash.
    static std::vector<int> Pieces(NUiPane* pane) {
        auto* resize = dynamic_cast<NUiResizePane*>(pane);
        if (!resize) return {};
        return {resize->GetResizeSprIdx(0), resize->GetResizeSprIdx(1), resize->GetResizeSprIdx(2)};
    }
    // Switch k's on and off images.
    static std::pair<std::vector<int>, std::vector<int>> Switch(NUiGameOption* s, int k) {
        // The tags of neighbouring switches lie ten apart. Switch 1 has its on image at 42 and its
        // off image at 46; the tests tap its off button at 45, which is b + 3, and the on button
        // of switch 2 at 51, which is b - 1.
        const int b = 32 + 10 * k;
        return {Pieces(s->GetFindTagUi(b)), Pieces(s->GetFindTagUi(b + 4))};
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // The host calls that begin with one of the names, in order.
    std::vector<std::string> Calls(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        // With start position 0, rfind can match only at the beginning, so "openURL" finds
        // "openURL(...)" but not a later mention of it. A call that begins with two of the given
        // names would be listed twice, so names should not be prefixes of each other.
        for (const std::string& call : host.calls)
            for (const char* name : names)
                if (call.rfind(name, 0) == 0) out.push_back(call);
        return out;
    }
    // The references keep the held requests alive until the fixture is destroyed.
    std::vector<engine::RefPtr<engine::HttpRequest>> sent;
};

// A switch that is on pairs kOnActive with kOffInactive; one that is off pairs kOnInactive with
// kOffActive. Comparing both images catches a switch that redraws just one half.
const std::vector<int> kOnActive{28, 29, 32}, kOnInactive{33, 34, 37};
const std::vector<int> kOffActive{31, 29, 30}, kOffInactive{36, 34, 35};

TEST_F(OptionTest, SwitchesAreDrawnFromTheConfigurationAndReachTheFileWhenTheScreenIsLeft) {
    g_pNGameConfig->SetFXOnOff(false);
    g_pNGameConfig->SaveConfig();
    const std::string file = NGameConfig::GetConfigPath();
    // Removed after the save, so that if the file exists later, something wrote it in between.
    std::filesystem::remove(file);

    NUiGameOption* screen = Make();
    ASSERT_NE(screen, nullptr);
    // Drawing the switches stores nothing.
    EXPECT_FALSE(g_pNGameConfig->IsChanged());
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(Switch(screen, 1), std::make_pair(kOnActive, kOffInactive));
    EXPECT_EQ(Switch(screen, 2), std::make_pair(kOnInactive, kOffActive));
    EXPECT_EQ(Text(screen->GetFindTagUi(39)), "Music");

    screen->SetUiVisible(true);
    Frames(30);
    // Cleared after the screen has opened and run for thirty frames, so that music calls made by
    // the opening do not count and the "stop" can come only from the taps.
    audio.music.clear();
    Tap(screen->GetFindTagUi(45));  // music off
    Tap(screen->GetFindTagUi(65));  // vibration off
    Tap(screen->GetFindTagUi(51));  // sound effects on
    EXPECT_EQ(audio.music, std::vector<std::string>{"stop"});
    EXPECT_EQ(Switch(screen, 1), std::make_pair(kOnInactive, kOffActive));
    EXPECT_FALSE(g_pNGameConfig->GetBGMOnOff());
    EXPECT_FALSE(g_pNGameConfig->GetVibrate());
    EXPECT_TRUE(g_pNGameConfig->GetFXOnOff());
    // The taps have changed the configuration in memory but not on disk; hiding the screen is what
    // writes it.
    EXPECT_FALSE(Exists(file));

    screen->SetUiVisible(false);
    ASSERT_TRUE(Exists(file));
    EXPECT_FALSE(g_pNGameConfig->IsChanged());

    // The next start reads the file, and a new screen shows music off.
    NGameConfig::ResetInstance();
    // The instance was reset just before, so the values checked below can come only from the file.
    ASSERT_TRUE(g_pNGameConfig->LoadConfig());
    EXPECT_FALSE(g_pNGameConfig->GetBGMOnOff());
    EXPECT_FALSE(g_pNGameConfig->GetVibrate());
    NUiGameOption* again = Make();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Switch(again, 1), std::make_pair(kOnInactive, kOffActive));
    EXPECT_EQ(Switch(again, 3), std::make_pair(kOnInactive, kOffActive));
}

TEST_F(OptionTest, TabsSwitchSubScreensAndTheBackKeyReturnsToTheLobby) {
    NUiGameOption* screen = Make();
    ASSERT_NE(screen, nullptr);
    NUiPane* sub0 = screen->GetFindTagUi(27);
    NUiPane* sub1 = screen->GetFindTagUi(74);
    // Neither sub-screen is visible until the screen itself is shown, which then opens the first
    // one.
    EXPECT_FALSE(sub0->isVisible());
    EXPECT_FALSE(sub1->isVisible());
    screen->SetUiVisible(true);
    EXPECT_TRUE(sub0->isVisible());
    // A selected tab's piece numbers are ten below those of the same tab unselected: 5, 6, 9
    // against 15, 16, 19 for the first, and 8, 6, 7 against 18, 16, 17 for the second.
    EXPECT_EQ(Pieces(screen->GetFindTagUi(10)), (std::vector<int>{5, 6, 9}));
    EXPECT_EQ(Pieces(screen->GetFindTagUi(14)), (std::vector<int>{18, 16, 17}));

    Tap(screen->GetFindTagUi(13));
    EXPECT_EQ(screen->m_SubUiType, 1);
    EXPECT_FALSE(sub0->isVisible());
    EXPECT_TRUE(sub1->isVisible());
    EXPECT_EQ(Pieces(screen->GetFindTagUi(10)), (std::vector<int>{15, 16, 19}));
    EXPECT_EQ(Pieces(screen->GetFindTagUi(14)), (std::vector<int>{8, 6, 7}));
    auto* label = dynamic_cast<NUiText*>(screen->GetFindTagUi(15));
    EXPECT_EQ(label->GetFontColor(), (engine::Color3B{0, 0, 0}));

    // Set to the option screen first, so that finding the lobby afterwards proves SetSubUiType
    // changed it. The value -1 names no tab: it asks for the lobby and leaves the current tab at
    // 1.
    g_pNLobby->m_NextUiType = eLOBBY_UI_OPTION;
    screen->SetSubUiType(-1);
    EXPECT_EQ(g_pNLobby->m_NextUiType, eLOBBY_UI_LOBBY);
    EXPECT_EQ(screen->m_SubUiType, 1);
}

TEST_F(OptionTest, LanguageButtonsAskFirstAndTheChosenLanguageShowsAfterTheTablesReload) {
    NUiGameOption* screen = Make();
    ASSERT_NE(screen, nullptr);
    NUiPane* window = screen->GetFindTagUi(101);
    EXPECT_FALSE(window->isVisible());
    Tap(screen->GetFindTagUi(70));
    EXPECT_TRUE(window->isVisible());
    Tap(screen->GetFindTagUi(116));
    ASSERT_EQ(popups.Types(), std::vector<int>{75});
    EXPECT_EQ(popups.asked[0].contentsId, 1728);
    ASSERT_NE(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(75)), nullptr);
    // The popup carries the chosen language as text, so the choice survives until the player
    // confirms. Tapping the language button has only asked at this point.
    EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(75))->GetCustomData(), "2");
    Tap(screen->GetFindTagUi(102));
    EXPECT_FALSE(window->isVisible());
    // Closing the language window asks nothing further, so the count stays at the one popup from
    // the choice.
    EXPECT_EQ(popups.asked.size(), 1u);

    // What the popup's confirm leads to: the tables in the new language, and screens made again.
    ASSERT_TRUE(LoadTables(eLANGUAGE_TYPE_JP));
    NUiGameOption* japanese = Make();
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(Text(japanese->GetFindTagUi(39)), "\xE9\x9F\xB3\xE6\xA5\xBD");
    // Both panes use the language value directly as their sprite index, so the images have to be
    // stored in the order of the language enum.
    EXPECT_EQ(japanese->GetFindTagUi(73)->GetSprIdx(), eLANGUAGE_TYPE_JP);
    EXPECT_EQ(japanese->GetFindTagUi(107)->GetSprIdx(), eLANGUAGE_TYPE_JP);
}

TEST_F(OptionTest, TheBannerOpensTheCouponEntryOrOnlyAWebPage) {
    // One banner setup and what it must lead to: the sprite shown, the popups asked for and the
    // host calls made.
    struct Case {
        bool coupon;
        std::string url;
        int frame;
        std::vector<int> popups;
        std::vector<std::string> calls;
    };
    // The coupon flag wins over the address: the first case has a usable page, yet opens popup 53
    // and calls no browser. Without the flag, http and https addresses are opened, the scheme in
    // either letter case. Other schemes and an empty address do nothing.
    const Case cases[] = {
        {true, "https://example.com/a", 2, {53}, {}},
        {false, "https://example.com/a", 3, {}, {"openURL(https://example.com/a)"}},
        {false, "HTTP://example.com/b", 3, {}, {"openURL(HTTP://example.com/b)"}},
        {false, "javascript:alert(1)", 3, {}, {}},
        {false, "file:///etc/passwd", 3, {}, {}},
        {false, "market://details", 3, {}, {}},
        {false, "", 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        g_pNMyInfo->m_bCoupon = c.coupon;
        g_pNMyInfo->m_BannerIcon = 3;
        g_pNMyInfo->m_BannerURL = c.url;
        // Both recorders add to their lists, so without clearing them each case would also see the
        // results of the earlier ones.
        popups.asked.clear();
        host.Clear();
        NUiGameOption* screen = Make();
        ASSERT_NE(screen, nullptr);
        // Sprite 2 belongs to the coupon; otherwise the sprite is m_BannerIcon, set to 3 above.
        EXPECT_EQ(screen->GetFindTagUi(21)->GetSprIdx(), c.frame);
        Tap(screen->GetFindTagUi(21));
        EXPECT_EQ(popups.Types(), c.popups);
        EXPECT_EQ(Calls({"openURL"}), c.calls);
    }
}

TEST_F(OptionTest, LinkButtonsAskByTokenAndTheLinkAnswerRedrawsTheirTexts) {
    NUiGameOption* screen = Make();
    ASSERT_NE(screen, nullptr);
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameOption(screen);
    EXPECT_EQ(Text(screen->GetFindTagUi(96)), Str(1273));
    EXPECT_EQ(Text(screen->GetFindTagUi(98)), Str(1274));
    Tap(screen->GetFindTagUi(95));
    Tap(screen->GetFindTagUi(97));
    EXPECT_EQ(g_pNGooglePlus->m_CallType, eUSERINFO_CALL_LINK);
    EXPECT_EQ(g_pNFacebook->m_CallType, eUSERINFO_CALL_LINK);

    // The token has to be there before the answer is handled, because the redraw picks its texts
    // by it. Only the Google answer is fed, yet the texts of both buttons change, so one answer
    // redraws both.
    host.hasToken = true;
    NJson::Value ok(NJson::objectValue);
    ok["Result"] = "1";
    g_Http->RecvLinkAccountGoogleAck(ok);
    EXPECT_EQ(Text(screen->GetFindTagUi(96)), Str(1275));
    EXPECT_EQ(Text(screen->GetFindTagUi(98)), Str(1633));
    Tap(screen->GetFindTagUi(95));
    Tap(screen->GetFindTagUi(97));
    // The popup recorder is not emptied between the two rounds, so these four entries cover the
    // taps made before the token as well as those after it.
    ASSERT_EQ(popups.Types(), (std::vector<int>{68, 70, 69, 71}));
    std::vector<int> texts;
    for (const auto& a : popups.asked) texts.push_back(a.contentsId);
    EXPECT_EQ(texts, (std::vector<int>{1710, 1708, 1711, 1709}));
}

TEST_F(OptionTest, InformationButtonsUseTheSettingsAndTheStoredAccount) {
    // Stored before Make, since the account text is expected to be there as soon as the screen is
    // made.
    g_pNGameConfig->SetGameAccount("QB12345", "");
    NUiGameOption* screen = Make();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Text(screen->GetFindTagUi(77)), "QB12345");
    EXPECT_EQ(Text(screen->GetFindTagUi(75)), "<Test>" + Str(1120) + " " + GetGameVer());
    // The five taps lead to four host calls and one popup. Calls keeps the order in which they
    // happened, so the order of these tags matters to the expected lists below.
    for (int tag : {78, 83, 89, 92, 86}) Tap(screen->GetFindTagUi(tag));
    EXPECT_EQ(Calls({"CopyString2ClipBoard"}), std::vector<std::string>{"CopyString2ClipBoard(QB12345)"});
    EXPECT_EQ(Calls({"openURL", "SendEmail"}),
              (std::vector<std::string>{"openURL(" + std::string(GetQAPage()) + ")",
                                        "openURL(" + std::string(GetGuidePage()) + ")",
                                        "SendEmail(" + std::string(GetSupportMail()) + ")"}));
    EXPECT_EQ(popups.Types(), std::vector<int>{48});
}

TEST_F(OptionTest, NoticesStackUpwardAndAreLaidOutAgainWhenTheListChanges) {
    for (const char* title : {"first", "second", "third"}) {
        stNoticeInfo info{title, std::string(title) + " message"};
        g_pNMyInfo->AddNoticeInfo(info);
    }
    NUiGameOption* screen = Make();
    ASSERT_NE(screen, nullptr);
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameOption(screen);
    auto* view = dynamic_cast<NUiScrollView*>(screen->GetFindTagUi(22));
    NUiPane* container = screen->GetFindTagUi(23);
    ASSERT_TRUE(view && container);
    EXPECT_EQ(container->getChildren().size(), 3u);
    NUiPane* rows[3] = {screen->GetFindTagUi(24), nullptr, nullptr};
    int found = 1;
    // The first row is found by its tag and the others by elimination, in child order. The test on
    // found keeps the array in bounds if there are more children than expected.
    for (engine::Node* child : container->getChildren())
        if (child != rows[0] && found < 3) rows[found++] = dynamic_cast<NUiPane*>(child);
    // The first notice lies at 0 and each later one on top of those before it, at the sum of their
    // heights. After the loop y is the total height.
    float y = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(rows[i], nullptr);
        EXPECT_FLOAT_EQ(rows[i]->getPositionY(), y) << i;
        y += rows[i]->getContentSize().height;
    }
    EXPECT_GT(y, 0);
    // Copied rows have their own tags: the title is 25 in the first row and 3025 in the third.
    EXPECT_EQ(Text(NUiGame::GetFindTagUi(rows[2], 3025)), "third");
    EXPECT_FLOAT_EQ(container->getContentSize().height, y);
    // Lines up the top of the content with the top of the view, so the list opens at its upper
    // end. Content 300 high in a view of 200 puts the container at -100.
    EXPECT_FLOAT_EQ(container->getPositionY(), -(y - view->getViewSize().height));

    // The notice answer of a later opening replaces the rows.
    NJson::Value answer(NJson::objectValue);
    NJson::Value item(NJson::objectValue);
    item["title"] = "only";
    item["msg"] = "one left";
    answer["LIST"].append(item);
    g_Http->RecvNoticeAck(answer);
    // The two surplus rows are gone, and the row that is left answers to the first row's tags, 25
    // and 26.
    EXPECT_EQ(container->getChildren().size(), 1u);
    EXPECT_EQ(Text(screen->GetFindTagUi(25)), "only");
    EXPECT_EQ(Text(screen->GetFindTagUi(26)), "one left");
}

}  // namespace

namespace {

// The option screen in the running lobby against the stand-in server, touched by a finger on the frame.
class LiveOption : public testsupport::LiveGame {
protected:
    // Converts two opposite corners to world space, so boxes of nodes under different parents,
    // with their own positions and scales, can be compared.
    static engine::Rect WorldBox(engine::Node* n) {
        const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b =
            n->convertToWorldSpace(engine::Vec2(n->getContentSize().width, n->getContentSize().height));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    // Each step of the finger advances the game by a sixtieth of a second, so the running game
    // handles the touch between its phases.
    testsupport::Finger finger{[this] { Step(1.0f / 60); }};
};

// The banner lies above the lobby's menu bar, which stays over the option screen; a used coupon closes its
// window, so the spent code cannot be confirmed again.
TEST_F(LiveOption, TheCouponBannerTakesAFingerAndAUsedCodeClosesItsWindow) {
    ASSERT_TRUE(EnterLobbyAsReturningPlayer(finger));
    NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
    finger.Tap(mgr->getUiGameLobby()->GetFindTagUi(7));
    // The screen may not have been created when the tap lands, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(Step(3, [&] { return mgr->getUiGameOption() && mgr->getUiGameOption()->isVisible(); }))
        << LastWords();
    ASSERT_TRUE(Settle()) << LastWords();
    // The menu bar stays over this screen: no control of it may lie under the bar.
    NUiPane* bar = mgr->getUiGameLobby()->GetFindTagUi(202);
    ASSERT_TRUE(bar && bar->isVisible());
    const engine::Rect barBox = WorldBox(bar);
    // A std::function, because the lambda has to call itself by name. A hidden node ends the
    // descent, so buttons in a sub-screen that is not shown are not measured.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!n->isVisible()) return;
        if (auto* button = dynamic_cast<NUiButton*>(n))
            EXPECT_FALSE(WorldBox(button).intersectsRect(barBox)) << "button " << button->getTag();
        for (engine::Node* child : n->getChildren()) walk(child);
    };
    walk(mgr->getUiGameOption());
    // Looks the popup up afresh on each use, because the pointer may be gone once the window has
    // closed.
    auto coupon = [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(53)); };
    finger.Tap(mgr->getUiGameOption()->GetFindTagUi(21));
    ASSERT_TRUE(Step(2, [&] { return coupon() != nullptr; })) << "the banner did not take the finger";
    ASSERT_TRUE(Settle());

    // The field has to become the active edit box; the text is typed through that box, and
    // returnKey ends the entry before the confirm button is tapped.
    finger.Tap(coupon()->GetFindTagUi(13));
    engine::EditBox* box = engine::EditBox::getActive();
    ASSERT_NE(box, nullptr) << "the code field opened no keyboard";
    box->insertText("STANDIN");
    box->returnKey();
    finger.Tap(coupon()->GetFindTagUi(4));
    ASSERT_TRUE(Settle()) << LastWords();
    // Asserted first, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().contentsId, 1561);
    // The server's own record shows that the code reached it exactly once.
    EXPECT_EQ(ServerState()["coupons"].size(), 1u);
    ASSERT_TRUE(Step(2, [&] { return coupon() == nullptr || !coupon()->isVisible(); }))
        << "the coupon window stayed open with the spent code";
}

}  // namespace
