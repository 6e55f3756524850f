/*
 * Drives the friend screen and the party window through a test lobby, then checks what they show
 * and which requests or popups they cause. Tests fill the shared player model first, build the
 * screen or window, act on it by tapping, dragging, moving the container or calling its methods,
 * and read back rows, labels, recorded requests and the popups asked for. The model, the lobby and
 * the popup manager are globals, so cases that loop inside one test have to reset what the
 * previous pass left. Widgets are found by number with GetFindTagUi, which ties the checks to the
 * layout's tags.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "LobbyScreenTest.h"
#include "app/bridge/NSocialBase.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpSortFriend.h"
#include "tools/lib/AnswerWriter.h"
#include "ui/NUiScrollView.h"

namespace {

// Request numbers under which the recorder counts what the screen sends; tests compare counts per
// number, so unrelated requests do not disturb them.
constexpr int kHelperList = 51, kAnswer = 57, kFind = 63, kGiveStamina = 87, kManyStamina = 215;

class FriendScreenTest : public lobbytest::LobbyScreenTest {
protected:
    // Returns null when the lobby manager cannot create the screen, so callers assert the result
    // before using it. The model is read while the screen is built: tests that expect rows
    // straight away fill it before this call.
    NUiGameFriend* Make() {
        // Made as the lobby makes it on first use.
        NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
        NUiGameFriend* screen = mgr->CreateScreen(5) ? mgr->getUiGameFriend() : nullptr;
        if (screen) {
            scene->addChild(screen);
        }
        return screen;
    }
    // The zero padding matters because the friend list starts out sorted by nickname: f02 comes
    // before f10, while f2 would come after it. Text order and number order therefore agree for i
    // from 0 to 99, and entry i is the friend named Name(i).
    static std::string Name(int i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "f%02d", i);
        return buf;
    }
    // Friend i gets the id 100 + i, which the row and delete checks rely on. The value sm is the
    // gift wait: 1 blocks the gift, 0 or less allows it.
    static void Friends(int n, int sm = 0) {
        for (int i = 0; i < n; ++i) {
            stPlayerInfo leader;
            leader.nTableID = 1;
            leader.nLevel = 1;
            stGameFriendInfo f(100 + i, 1, 5, Name(i), 0, 0, 0, sm, 0, false, leader);
            g_pNMyInfo->AddFriendInfo(f);
        }
    }
    // Ids run from 200 and the names are not padded. That is fine here because this list keeps the
    // order of adding, so ask2 stays ahead of ask10.
    static void Asks(int n) {
        for (int i = 0; i < n; ++i) {
            stAskInfo a(200 + i, 1, 5, "ask" + std::to_string(i), stPlayerInfo());
            g_pNMyInfo->AddAskInfo(a);
        }
    }
    // Every shown row must show the entry its place in the container belongs to.
    static void ExpectRowsMatchPlaces(NUiGameFriend* s, int n, std::vector<bool>& seen) {
        // Works back from a row's height in the container to its entry. Entry e sits at total - 10
        // - (e + 1) * h, half of the 20 margin lying above the first row. With 30 rows of 100 the
        // total is 3020, so a row at 2910 gives 100 / 100 + 0.5, cut to 1, less 1: entry 0. A row
        // at 10 gives entry 29. The added half absorbs small float errors before the cast
        // truncates.
        const float h = s->GetGameFrItems()[0]->getUiPane()->getContentSize().height;
        const float total = n * h + 20;
        for (const auto& row : s->GetGameFrItems()) {
            const int entry =
                static_cast<int>((total - 10 - row->getUiPane()->getPositionY()) / h + 0.5f) - 1;
            // These two guard the index into seen, which needs at least n elements. A failed
            // ASSERT returns from this helper only; the calling test carries on with its next
            // step.
            ASSERT_GE(entry, 0);
            ASSERT_LT(entry, n);
            EXPECT_EQ(Text(row->getUiTextNick()), Name(entry));
            seen[entry] = true;
        }
    }
    void TearDown() override {
        // The manager is reached through a global and would still hold this test's screen
        // afterwards, so it lets go before the base class tears down the rest.
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameFriend(nullptr);
        LobbyScreenTest::TearDown();
    }
    // Each test runs on a new fixture object and so starts with no recorded requests; a test that
    // loops over cases has to call Clear itself.
    testsupport::RecordedRequests http;
};

TEST_F(FriendScreenTest, ThirtyFriendsScrollThroughTwelveRecycledRows) {
    Friends(30);
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetGameFrItems().size(), 12u);
    NUiScrollView* view = s->getUiScrollGameFr();
    NUiPane* container = s->getUiPaneGameFrItem();
    EXPECT_FLOAT_EQ(container->getContentSize().height, 30 * 100 + 20);
    const float top = container->getPositionY();
    std::vector<bool> seen(30, false);
    ExpectRowsMatchPlaces(s, 30, seen);
    // Raising y towards 0 moves to later entries. A step of 50 is half a row, so the rows are
    // checked between recycling points as well as at them. If top is no multiple of 50 the loop
    // ends less than one step short of 0, and the way back starts from exactly 0.
    for (float y = top; y <= 0; y += 50) {
        view->setLocateContainer(engine::Vec2(0, y), false);
        ExpectRowsMatchPlaces(s, 30, seen);
    }
    EXPECT_EQ(s->GetGameFrRing().Last, 29);
    // Checking places alone would pass if some entry were skipped; the count proves that each of
    // the 30 was on a row at some point.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 30);
    for (float y = 0; y >= top; y -= 50) {
        view->setLocateContainer(engine::Vec2(0, y), false);
        ExpectRowsMatchPlaces(s, 30, seen);
    }
    EXPECT_EQ(s->GetGameFrRing().First, 0);
    // After recycling, entry 0 need not be in the first element of the row vector. Top tells which
    // element holds the uppermost entry, and a negative Top is read as element 0.
    EXPECT_EQ(
        Text(s->GetGameFrItems()[s->GetGameFrRing().Top < 0 ? 0 : s->GetGameFrRing().Top]->getUiTextNick()),
        "f00");
}

// Each tab's list follows a finger through its thirty entries and back: every shown row holds the entry its
// place in the container belongs to.
TEST_F(FriendScreenTest, AFingerDragsEachTabsListThroughItsEntriesAndBack) {
    // The four lists use separate id ranges, from 100, 200, 300 and 400, so no Facebook friend or
    // applicant is also a game friend.
    Friends(30);
    Asks(30);
    for (int i = 0; i < 30; ++i) {
        stAskInfo a(300 + i, 1, 5, "rec" + std::to_string(i), stPlayerInfo());
        g_pNMyInfo->AddRecommendInfo(a);
        stFBFriendInfo fb;
        fb.nUID = 400 + i;
        fb.Name = "fb" + std::to_string(i);
        g_pNMyInfo->AddFbFriendInfo(fb);
    }
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    s->SetUiVisible(true);
    Frames(30);
    // The lists have different row types; reducing a row to its pane and nickname lets one table
    // and one check serve them all.
    const auto nicks = [](const auto& rows) {
        std::vector<std::pair<NUiPane*, NUiText*>> out;
        for (const auto& row : rows) out.emplace_back(row->getUiPane(), row->getUiTextNick());
        return out;
    };
    const struct {
        int tab;
        NUiScrollView* view;
        // A function and not a stored vector, so that each check reads the rows afresh after a
        // drag.
        std::function<std::vector<std::pair<NUiPane*, NUiText*>>()> rows;
        std::function<std::string(int)> name;
        // Space that the container adds to its rows, half of it above the first. The
        // recommendation list has none, which is why its empty container is 0 high and not 20.
        float margin;
    } lists[] = {
        {0, s->getUiScrollGameFr(), [&] { return nicks(s->GetGameFrItems()); }, [](int i) { return Name(i); },
         20},
        {0, s->getUiScrollFBFriend(), [&] { return nicks(s->GetFBFriendItems()); },
         [](int i) { return "fb" + std::to_string(i); }, 20},
        {1, s->getUiScrollAgreeFr(), [&] { return nicks(s->GetAgreeFrItems()); },
         [](int i) { return "ask" + std::to_string(i); }, 20},
        {1, s->getUiScrollSearchFr(), [&] { return nicks(s->GetSearchFrItems()); },
         [](int i) { return "rec" + std::to_string(i); }, 0},
    };
    for (const auto& list : lists) {
        // The subtraction gives the list's index, which works only because the loop variable is a
        // reference into the array and not a copy.
        SCOPED_TRACE(testing::Message() << "tab " << list.tab << " list " << (&list - lists));
        s->SetSubUiType(static_cast<char>(list.tab));
        ASSERT_NE(list.view, nullptr);
        const auto check = [&](int& firstShown) {
            const auto rows = list.rows();
            const float h = rows[0].first->getContentSize().height;
            const float total = 30 * h + list.margin;
            // Starts one past the last entry, so any visible row lowers it. If no row were visible
            // it would stay 30 and the final check for entry 0 would fail.
            firstShown = 30;
            for (const auto& [pane, nick] : rows) {
                // Hidden rows hold no entry of the list, and their position must not be turned
                // into an index.
                if (!pane->isVisible()) continue;
                const int entry =
                    static_cast<int>((total - list.margin / 2 - pane->getPositionY()) / h + 0.5f) - 1;
                ASSERT_GE(entry, 0);
                ASSERT_LT(entry, 30);
                EXPECT_EQ(Text(nick), list.name(entry));
                firstShown = std::min(firstShown, entry);
            }
        };
        int first = 0;
        // Positive drags lead to later entries. Eight of 250 go 2000 forward and twelve go 3000
        // back, so the way back has 1000 to spare and the list must stop at its first entry by
        // itself.
        for (int k = 0; k < 8; ++k) {
            Drag(list.view, 250);
            check(first);
        }
        EXPECT_GT(first, 0);
        for (int k = 0; k < 12; ++k) {
            Drag(list.view, -250);
            check(first);
        }
        EXPECT_EQ(first, 0);
    }
}

TEST_F(FriendScreenTest, EmptyAndShortListsHideTheRestAndDoNotRecycle) {
    Friends(3);
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getUiPaneGameFrItem()->getContentSize().height, 3 * 100 + 20);
    // All twelve row objects exist even for three friends; the unused nine are only hidden.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s->GetGameFrItems()[i]->getUiPane()->isVisible(), i < 3) << i;
    EXPECT_EQ(Text(s->GetFindTagUi(33)), "3");
    s->getUiScrollGameFr()->setLocateContainer(engine::Vec2(0, 0), false);
    // Last counts row slots here, 0 to 11, and not the three entries. Moving to the end must leave
    // it at 11, since a list shorter than its rows has nothing to recycle.
    EXPECT_EQ(s->GetGameFrRing().Last, 11);
    EXPECT_FLOAT_EQ(s->getUiPaneAgreeFrItem()->getContentSize().height, 20);
    EXPECT_FLOAT_EQ(s->getUiPaneSearchFrItem()->getContentSize().height, 0);
    for (const auto& row : s->GetSearchFrItems()) EXPECT_FALSE(row->getUiPane()->isVisible());
}

TEST_F(FriendScreenTest, GiftButtonFollowsTheCoolDown) {
    // The edge is at 0: a wait of 1 blocks the gift, while 0 and an overrun such as -4 both allow
    // it.
    const struct {
        int sm;
        bool enabled;
    } cases[] = {{1, false}, {0, true}, {-4, true}};
    for (const auto& c : cases) {
        // Each pass adds a friend with id 100 again and counts requests from zero, so the model
        // and the recorder are both emptied first.
        testsupport::ResetModelState();
        http.Clear();
        Friends(1, c.sm);
        NUiGameFriend* s = Make();
        ASSERT_NE(s, nullptr);
        NUiButton* heart = s->GetGameFrItems()[0]->getUiBtnLeft();
        EXPECT_EQ(heart->isEnabled(), c.enabled) << c.sm;
        EXPECT_EQ(heart->getColor(),
                  c.enabled ? (engine::Color3B{255, 255, 255}) : (engine::Color3B{128, 128, 128}));
        Tap(heart);
        if (c.enabled) EXPECT_EQ(http.Count(kGiveStamina), 1);
        // The button for all friends has its own request. No answer to the single gift has been
        // given, and the test expects this request to go out as well when the friend's wait is
        // over.
        Tap(s->GetFindTagUi(47));
        EXPECT_EQ(http.Count(kManyStamina), c.enabled ? 1 : 0) << c.sm;
        // Takes this pass's screen out of the scene, so the next one is not stacked on top of it.
        s->removeFromParent();
    }
}

TEST_F(FriendScreenTest, RowButtonsActOnTheEntryTheyShow) {
    Friends(2);
    Asks(2);
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    s->SetSubUiType(1);
    // The second row is tapped first, so a handler that took the first applicant whatever the row
    // would send 200 and not 201. Left accepts with bOK 1, right refuses with 0.
    Tap(s->GetAgreeFrItems()[1]->getUiBtnLeft());
    ASSERT_EQ(http.Count(kAnswer), 1);
    EXPECT_EQ(http.requests.back().Int("FROM_UID"), 201);
    EXPECT_EQ(http.requests.back().Int("bOK"), 1);
    Tap(s->GetAgreeFrItems()[0]->getUiBtnRight());
    EXPECT_EQ(http.requests.back().Int("FROM_UID"), 200);
    EXPECT_EQ(http.requests.back().Int("bOK"), 0);

    // The request tab is still selected here; Tap reaches the friend row's button all the same.
    // The delete window keeps the friend's id as text, 100 + 1 for entry 1.
    Tap(s->GetGameFrItems()[1]->getUiBtnRight());
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().type, eUI_POPUP_TYPE_FRIEND_DELETE);
    EXPECT_EQ(popups.asked.back().contentsId, 1012);
    NUiGamePopUpBase* del = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_FRIEND_DELETE);
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->GetCustomData(), "101");

    // A row whose friend left the model does nothing.
    g_pNMyInfo->DeleteFriendInfo(100);
    // The row is not redrawn after the deletion, so it still stands for id 100. Earlier taps have
    // already recorded requests, hence a comparison with the count before the tap and not with
    // zero.
    const size_t before = http.requests.size();
    Tap(s->GetGameFrItems()[0]->getUiBtnLeft());
    EXPECT_EQ(http.requests.size(), before);
}

TEST_F(FriendScreenTest, LeavingTheFriendTabRefetchesHelpersOnceAfterAChange) {
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    s->SetUiVisible(true);
    EXPECT_EQ(s->m_SubUiType, 0);
    // Set by hand in place of a change to the friends. Leaving the tab must send one request and
    // clear the flag, so that the second round trip, through 14 and 18 again, sends nothing more.
    s->m_bHelperListDirty = true;
    Tap(s->GetFindTagUi(18));
    EXPECT_EQ(s->m_SubUiType, 1);
    EXPECT_TRUE(s->GetFindTagUi(54)->isVisible());
    EXPECT_FALSE(s->GetFindTagUi(29)->isVisible());
    EXPECT_EQ(http.Count(kHelperList), 1);
    EXPECT_FALSE(s->m_bHelperListDirty);
    Tap(s->GetFindTagUi(14));
    Tap(s->GetFindTagUi(18));
    EXPECT_EQ(http.Count(kHelperList), 1);

    http.Clear();
    // Given another value first, so that finding eLOBBY_UI_LOBBY afterwards can only come from the
    // tap. The flag is already clear, so leaving the screen sends no request.
    g_pNLobby->m_NextUiType = eLOBBY_UI_FRIEND;
    Tap(s->GetFindTagUi(2));
    EXPECT_EQ(g_pNLobby->m_NextUiType, eLOBBY_UI_LOBBY);
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(FriendScreenTest, AcceptingOnTheRequestTabRefetchesHelpersOnLeaving) {
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    s->SetUiVisible(true);
    Tap(s->GetFindTagUi(18));
    s->m_bHelperListDirty = true;  // as the accepted request leaves it
    // Hiding has to do the same as changing tabs: the flag was raised on tab 1, so no later tab
    // change would send the request. The second hide finds the flag cleared and adds nothing.
    s->SetUiVisible(false);        // the lobby hides the screen it leaves
    EXPECT_EQ(http.Count(kHelperList), 1);
    s->SetUiVisible(true);
    Tap(s->GetFindTagUi(18));
    s->SetUiVisible(false);
    EXPECT_EQ(http.Count(kHelperList), 1);
}

TEST_F(FriendScreenTest, SearchSendsOnlyWhatWasTyped) {
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(s->getUiTextSearchID()), Str(187));
    // The hint is not a nickname: searching before typing asks for one.
    Tap(s->GetFindTagUi(79));
    EXPECT_EQ(http.Count(kFind), 0);
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().contentsId, 1036);

    // The test fills the box and then calls the text callback itself. The label is checked before
    // the search is tapped, and the request must carry the same text.
    s->getEditID()->setText("Bobby");
    s->editBoxTextChanged(s->getEditID(), "Bobby");
    EXPECT_EQ(Text(s->getUiTextSearchID()), "Bobby");
    Tap(s->GetFindTagUi(79));
    ASSERT_EQ(http.Count(kFind), 1);
    EXPECT_EQ(http.requests.back().body["Nick"].asString(), "Bobby");
}

// The Facebook link text follows a link that the server confirms and an account the host clears.
TEST_F(FriendScreenTest, FacebookLinkTextFollowsTheLinkAndItsClearing) {
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(s->GetFindTagUi(8)), Str(1274));
    // The host's token is changed before the answer, and again before the event below, so that
    // code reacting to either already finds the new state. Update runs before the label is read
    // the second time.
    host.hasToken = true;
    g_Http->parsing(118, NJsonWriteStyled(testsupport::AnswerWriter::Result({"Result", "1"})), false);
    EXPECT_EQ(Text(s->GetFindTagUi(8)), Str(1094));
    host.hasToken = false;
    g_pNFacebook->nativeEventCallback(eSOCIAL_EVENT_CLEARED, 0, "");
    g_pNFacebook->Update(0);
    EXPECT_EQ(Text(s->GetFindTagUi(8)), Str(1274));
}

TEST_F(FriendScreenTest, FacebookRowsAndRewards) {
    Friends(1);
    stFBFriendInfo known, other;
    // Same id as the one game friend from Friends(1), so this row offers no add button; id 555 is
    // not yet a friend and gets one.
    known.nUID = 100;
    known.Name = "Known";
    other.nUID = 555;
    other.Name = "Other";
    g_pNMyInfo->AddFbFriendInfo(known);
    g_pNMyInfo->AddFbFriendInfo(other);
    g_pNMyInfo->m_FBRewardLevel = 3;
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    const auto& rows = s->GetFBFriendItems();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_FALSE(rows[0]->getUiBtn()->isVisible());
    EXPECT_TRUE(rows[1]->getUiBtn()->isVisible());
    Tap(rows[1]->getUiBtn());
    EXPECT_EQ(s->m_AskFrom, NUiGameFriend::eASK_FROM_FACEBOOK);
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().type, eUI_POPUP_TYPE_FRIEND_ASK);
    EXPECT_EQ(popups.asked.back().contents, "Add Other as a friend?");

    // The seven reward rows repeat one layout with tags 1000 apart: row 2 has its pane at 2095 and
    // its text at 2104. The targets are 5, 10, 20 and so on to 60. Reward level 3 greys rows 0 to
    // 2, those below the level.
    for (int i = 0; i < 7; ++i) {
        NUiPane* row = s->GetFindTagUi(95 + 1000 * i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->getColor() == (engine::Color3B{120, 120, 120}), i < 3) << i;
        EXPECT_EQ(Text(s->GetFindTagUi(103 + 1000 * i)), std::to_string(i == 0 ? 5 : 10 * i));
    }
    EXPECT_EQ(Text(s->GetFindTagUi(104 + 1000 * 2)), "Invite 20 friends");
}

TEST_F(FriendScreenTest, FacebookListAndRewardsFollowLaterChanges) {
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    const engine::Color3B grey{120, 120, 120};
    stFBFriendInfo late;
    late.nUID = 300;
    late.Name = "Late";
    // Added after the screen was built, so showing it has to fill the Facebook list again; the
    // rows made from an empty model would stay hidden.
    g_pNMyInfo->AddFbFriendInfo(late);
    g_pNMyInfo->m_FBRewardLevel = 2;
    s->SetUiVisible(true);
    const auto& rows = s->GetFBFriendItems();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Text(rows[0]->getUiTextNick()), "Late");
    EXPECT_TRUE(rows[0]->getUiPane()->isVisible());
    EXPECT_TRUE(rows[0]->getUiBtn()->isVisible());
    EXPECT_EQ(Text(s->GetFindTagUi(113)), "1");
    EXPECT_EQ(s->GetFindTagUi(95 + 1000)->getColor(), grey);

    // The same id now becomes a game friend. Refreshing the friend list must also update the
    // Facebook rows, or the add button would stay for someone already added.
    stGameFriendInfo now(300, 1, 0, "Late", 0, 0, 0, 0, 0, false, stPlayerInfo());
    g_pNMyInfo->AddFriendInfo(now);
    s->ReUpdateGameFriend();
    EXPECT_FALSE(rows[0]->getUiBtn()->isVisible());

    // The level goes down here, so a redraw must set the normal colour back as well as set the
    // grey one; otherwise row 1 would stay grey.
    g_pNMyInfo->m_FBRewardLevel = 0;
    s->SetUiVisible(false);
    s->SetUiVisible(true);
    EXPECT_NE(s->GetFindTagUi(95 + 1000)->getColor(), grey);
}

}  // namespace

namespace {

class PartyWindowTest : public lobbytest::LobbyScreenTest {
protected:
    // Returns null if the popup is not created or has another type. Only the first of three party
    // places is filled. The array is local and dies on return, yet tests read GetPartyInfo and tap
    // a monster later, so the window must hold its own copy.
    NUiGamePopUpFriendInfo* Open(int kind, int uid) {
        auto* w =
            dynamic_cast<NUiGamePopUpFriendInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_FRIEND_INFO, 0));
        if (!w) return nullptr;
        stPlayerInfo party[3];
        party[0].nTableID = 1;
        party[0].nLevel = 3;
        w->SetPartyInfo(party, uid, kind, 12, 3456, 78901);
        return w;
    }
    // A missing pane counts as not shown, so an expected false holds both for a hidden pane and
    // for one that was never made.
    static bool Shown(NUiPane* pane) { return pane && pane->isVisible(); }
    testsupport::RecordedRequests http;
};

TEST_F(PartyWindowTest, PanesFollowTheKind) {
    // The kind picks one button pane: normal for 0, 3 and 8, master for 2, join for 5. Only kind 0
    // has the friend buttons, and the PvP pane takes their place for the other kinds listed.
    const struct {
        int kind;
        bool normal, master, join, friendBtns;
    } cases[] = {{0, true, false, false, true},
                 {2, false, true, false, false},
                 {3, true, false, false, false},
                 {5, false, false, true, false},
                 {8, true, false, false, false}};
    for (const auto& c : cases) {
        NUiGamePopUpFriendInfo* w = Open(c.kind, 7);
        ASSERT_NE(w, nullptr) << c.kind;
        EXPECT_EQ(Shown(w->getUiPaneNormalBtn()), c.normal) << c.kind;
        EXPECT_EQ(Shown(w->getUiPaneMasterBtn()), c.master) << c.kind;
        EXPECT_EQ(Shown(w->getUiPaneJoinBtn()), c.join) << c.kind;
        EXPECT_EQ(Shown(w->getUiPaneFriendBtns()), c.friendBtns) << c.kind;
        EXPECT_EQ(Shown(w->getUiPanePvPInfo()), !c.friendBtns) << c.kind;
        g_pNPopUpMgr->Clear();
    }
}

TEST_F(PartyWindowTest, ValuesAndNamesOfOtherPlayers) {
    stAskInfo rec(31, 1, 0, "recommended", stPlayerInfo());
    g_pNMyInfo->AddRecommendInfo(rec);
    NUiGamePopUpFriendInfo* w = Open(8, 31);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->getUiTextName()), "recommended");
    EXPECT_EQ(Text(w->getUiTextPvPLevelValue()), "12");
    // The number is grouped in thousands, so 3456 reads 3,456; the level of 12 is too short to
    // show this.
    EXPECT_EQ(Text(w->getUiTextPvPRankValue()), "3,456");
    EXPECT_EQ(Text(w->getUiTextPvPScoreValue()), "78,901");
    EXPECT_EQ(w->GetPartyInfo(0).nLevel, 3);
    EXPECT_EQ(w->GetUID(), 31);
}

TEST_F(PartyWindowTest, GiftOnlyWhenTheWaitIsOver) {
    for (int sm : {0, 1}) {
        testsupport::ResetModelState();
        http.Clear();
        popups.asked.clear();
        stGameFriendInfo f(9, 1, 0, "nine", 0, 0, 0, sm, 0, false, stPlayerInfo());
        g_pNMyInfo->AddFriendInfo(f);
        NUiGamePopUpFriendInfo* w = Open(0, 9);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Text(w->getUiTextName()), "nine");
        auto* gift = dynamic_cast<NUiButton*>(w->GetFindTagUi(68));
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->isEnabled(), sm == 0);
        Tap(gift);
        // The empty check must come first, because back() on an empty vector is undefined; with a
        // wait of 1 the tap opens no gift window.
        const bool asked = !popups.asked.empty() && popups.asked.back().type == eUI_POPUP_TYPE_GIVE_STAMINA;
        EXPECT_EQ(asked, sm == 0) << sm;
        if (asked) EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_GIVE_STAMINA)->GetCustomData(), "9");
        g_pNPopUpMgr->Clear();
    }
}

// Another guild's member is named from the open guild window; a tap on a monster opens the card of
// that monster, the front one, without a text of its own.
TEST_F(PartyWindowTest, AnotherGuildsMemberIsNamedAndAMonsterOpensItsOwnCard) {
    // Opened once with no guild window present, to record what the name label holds when nobody
    // can supply the name; the later check shows that the name really came from that window.
    NUiGamePopUpFriendInfo* nameless = Open(4, 61);
    ASSERT_NE(nameless, nullptr);
    const std::string before = Text(nameless->getUiTextName());
    g_pNPopUpMgr->Clear();

    auto* guild = dynamic_cast<NUiGamePopUpGuildInfo*>(
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_INFO, nullptr, nullptr));
    ASSERT_NE(guild, nullptr);
    stGuildMemberInfo member;
    member.nUID = 61;
    member.NickName = "outsider";
    // The member goes in before the party window opens, since the name is read right after Open
    // returns.
    guild->AddGuildMember(member);
    NUiGamePopUpFriendInfo* w = Open(4, 61);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->getUiTextName()), "outsider");
    EXPECT_NE(before, "outsider");

    // An older card still on screen does not take the monster.
    auto* older =
        dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_INFO, nullptr, nullptr));
    ASSERT_NE(older, nullptr);
    popups.asked.clear();
    Tap(w->GetFindTagUi(9));  // the first monster's button
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked.back().type, eUI_POPUP_TYPE_INFO);
    EXPECT_EQ(popups.asked.back().contentsId, -1);
    EXPECT_EQ(popups.asked.back().contents, "");
    // Two windows of the same type are open now, so asking the manager by type could not tell them
    // apart; the last child is the one just added. It must hold table id 1 and level 3 from the
    // first party place, while the older card keeps 0.
    auto* card = dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->getChildren().back());
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card, older);
    EXPECT_EQ(card->GetInfo().nTableID, 1);
    EXPECT_EQ(card->GetInfo().nLevel, 3);
    EXPECT_EQ(older->GetInfo().nTableID, 0);
}

TEST_F(PartyWindowTest, GuildActionsNeedTheMaster) {
    // One more than the player's own id, so the player is certainly not the master.
    g_pNGuildInfo->m_MyGuild.nMasterUID = g_pNMyInfo->GetUID() + 1;
    NUiGamePopUpFriendInfo* w = Open(2, 44);
    ASSERT_NE(w, nullptr);
    Tap(w->GetFindTagUi(99));
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().contentsId, 1588);
    Tap(w->GetFindTagUi(102));
    EXPECT_EQ(popups.asked.back().contentsId, 1586);
    EXPECT_FALSE(Shown(w->getUiPaneGuildManage()));
    // Unlike the two taps before it, this one is not refused to an ordinary member: the manage
    // pane opens.
    Tap(w->GetFindTagUi(95));
    EXPECT_TRUE(Shown(w->getUiPaneGuildManage()));
}

}  // namespace

namespace {

TEST_F(FriendScreenTest, ChosenSortKeyReordersAndRelabels) {
    // Bob is added first and has 900 against 5, so neither list order can come from the order of
    // adding alone: by name amy leads, and the second key puts bob in front.
    stGameFriendInfo b(1, 1, 900, "bob", 0, 0, 0, 0, 0, false, stPlayerInfo());
    stGameFriendInfo a(2, 1, 5, "amy", 0, 0, 0, 0, 0, false, stPlayerInfo());
    g_pNMyInfo->AddFriendInfo(b);
    g_pNMyInfo->AddFriendInfo(a);
    NUiGameFriend* s = Make();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(s->GetGameFrItems()[0]->getUiTextNick()), "amy");
    EXPECT_EQ(Text(s->GetGameFrItems()[1]->getUiTextNick()), "bob");
    EXPECT_EQ(Text(s->GetFindTagUi(53)), Str(1089));
    // The sort button opens the picker; its second key reorders the rows on screen and relabels the button.
    Tap(s->GetFindTagUi(51));
    auto* picker = dynamic_cast<NUiGamePopUpSortFriend*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_SORT_FRIEND));
    ASSERT_NE(picker, nullptr);
    Tap(picker->GetFindTagUi(10));
    EXPECT_EQ(Text(s->GetGameFrItems()[0]->getUiTextNick()), "bob");
    EXPECT_EQ(Text(s->GetGameFrItems()[1]->getUiTextNick()), "amy");
    EXPECT_EQ(Text(s->GetFindTagUi(53)), Str(1090));
    // The picker closes itself after a choice but still exists while it is closing, so the pointer
    // may be read here.
    EXPECT_TRUE(picker->IsClosing());
}

}  // namespace
