/*
 * Opens the sort pickers, the coupon window and the rating window through the popup manager and
 * checks what a choice in them leaves behind. A choice arrives either as a direct call of the
 * window's handler or as a touch on a laid-out option; from there it ends in a sort key in the
 * player or guild model, a recorded HTTP request, a call to the host, or a redraw counted by a
 * recording screen. The models, the manager and the lobby are globals, so the loops seed or clear
 * them between cases. The layouts have to be written before a window is added, because the window
 * is built from them.
 */
#include <string>

#include "PopUpTestUtil.h"
#include "app/bridge/NWebView.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpCoupon.h"
#include "popup/NUiGamePopUpSort.h"
#include "popup/NUiGamePopUpSortFriend.h"
#include "popup/NUiGamePopUpStarPoint.h"
#include "support/RecordingScreens.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace {

using popuptest::PopUpTest;

class PickerTest : public PopUpTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so the base has to be called by hand, and first:
        // the writes below use the layout folder it sets up.
        PopUpTest::SetUp();
        // Six options get the tags 7, 10, 13, 16, 19 and 22; the friend picker below gets just 7
        // and 10, so tag 13 has no option there.
        layouts.Write("gui_qb_popup_sort.ngui", SortLayout(6));
        layouts.Write("gui_qb_popup_sort_friend.ngui", SortLayout(2));
        layouts.Write("gui_popup_coupon.ngui", Layout({{1, 4}, {1, 7}, {1, 13}, {4, 15}}));
        // Tags 4 to 8 are the five stars, worth tag minus 3: tag 4 gives one star and tag 8 gives
        // five.
        layouts.Write("gui_popup_starpoint.ngui", Layout({{1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 10}}));
    }
    // Widgets of (type, tag) side by side.
    static testsupport::NguiLayout Layout(std::initializer_list<std::pair<int, int>> widgets) {
        testsupport::NguiLayout l;
        float x = 0;
        // x grows before it is used, so the first box lands at 60 and the second at 120; with a
        // width of 50 that leaves a gap of 10 and no overlap.
        for (auto [type, tag] : widgets)
            l.widgets.push_back(testsupport::NguiBox(type, tag, x += 60, 100, 50, 50));
        return l;
    }
    // The options and the key label are children of one box with tag 2, so they move together when
    // the picker is placed. Option k has tag 7 + 3k and sits at height 60k: the sixth is tag 22 at
    // 300, below the label at 360.
    static testsupport::NguiLayout SortLayout(int keys) {
        testsupport::NguiLayout l;
        testsupport::NguiWidget box = testsupport::NguiBox(0, 2, 0, 0, 220, 400);
        for (int k = 0; k < keys; ++k)
            box.children.push_back(testsupport::NguiBox(1, 7 + 3 * k, 0, 60 * k, 200, 48));
        box.children.push_back(testsupport::NguiBox(4, 6, 0, 360, 100, 30));
        l.widgets.push_back(box);
        return l;
    }
    // Gives back whatever the lookup finds; callers use the result unchecked, so the tag must be
    // one the layout contains.
    static engine::Node* Tagged(NUiGamePopUpBase* popup, int tag) { return popup->GetFindTagUi(tag); }
};

// Calls the handler directly with a loose button: its tag alone selects the key, as (tag - 7) / 3,
// and the kind given to SetInfo selects the field that remembers it. No opener is needed for this.
TEST_F(PickerTest, SortPickerSortsTheListOfItsKindAndCloses) {
    struct Case {
        int tag;
        NUiGamePopUpSort::eSORT_UI_TYPE kind;
        // Points into the live model, so the table can be built only once the globals exist,
        // inside the test body.
        int* remembered;
        int key;  // -1: the tag picks nothing and the picker stays
    };
    // Tag 22 gives (22 - 7) / 3 = 5, the last key. Tag 25 would give 6, one past the end, and tag
    // 8 falls between two options, so both must be refused.
    const Case cases[] = {
        {7, NUiGamePopUpSort::eSORT_UI_TYPE_BOX, &g_pNMyInfo->m_PlayerSortType, 0},
        {22, NUiGamePopUpSort::eSORT_UI_TYPE_PARTY_CHANGE, &g_pNMyInfo->m_PlayerSortType, 5},
        {13, NUiGamePopUpSort::eSORT_UI_TYPE_HELPER, &g_pNMyInfo->m_HelperSortType, 2},
        {16, NUiGamePopUpSort::eSORT_UI_TYPE_GUILD_MEMBER, &g_pNGuildInfo->m_MemberSortType, 3},
        {25, NUiGamePopUpSort::eSORT_UI_TYPE_BOX, &g_pNMyInfo->m_PlayerSortType, -1},
        {8, NUiGamePopUpSort::eSORT_UI_TYPE_BOX, &g_pNMyInfo->m_PlayerSortType, -1},
    };
    for (const Case& c : cases) {
        // The seed 1 is none of the expected keys 0, 5, 2 and 3, so a missed write cannot look
        // like a correct pick.
        SCOPED_TRACE(c.tag);
        *c.remembered = 1;
        auto* sort = dynamic_cast<NUiGamePopUpSort*>(Add(40, nullptr, nullptr));
        ASSERT_NE(sort, nullptr);
        sort->SetInfo(nullptr, c.kind);
        auto* option = NUiButton::createNUi();
        option->setTag(c.tag);
        sort->OnSortUp(option, 32);
        EXPECT_EQ(*c.remembered, c.key < 0 ? 1 : c.key);
        EXPECT_EQ(sort->IsClosing(), c.key >= 0);
        // A refused tag leaves its picker open; clearing keeps it from standing beside the next
        // case's picker.
        g_pNPopUpMgr->Clear();
    }
}

TEST_F(PickerTest, BoxSortRefreshesTheMonsterScreenAndItsSubScreen) {
    testsupport::RecordingUiGameMonster* monster = testsupport::RecordingUiGameMonster::create();
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameMonster(monster);
    auto* sort = dynamic_cast<NUiGamePopUpSort*>(Add(40, nullptr, nullptr));
    ASSERT_NE(sort, nullptr);
    sort->SetInfo(nullptr, NUiGamePopUpSort::eSORT_UI_TYPE_BOX);
    auto* option = NUiButton::createNUi();
    option->setTag(10);
    sort->OnSortUp(option, 32);
    EXPECT_EQ(monster->updateSortCount, 1);
    // Takes the recorder out again so that nothing reaches it through the lobby once the test is
    // over.
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameMonster(nullptr);
}

// The party change window's sort button sits high on the frame: the picker opened above it put its first
// options past the top of the frame, out of a finger's reach.
TEST_F(PickerTest, APickerOpenedNearAnEdgeKeepsEveryOptionOnTheFrame) {
    // One opener near each edge of the 600 by 960 frame, in the order top, bottom, right, left.
    const engine::Vec2 openers[] = {{300, 900}, {300, 20}, {590, 480}, {10, 480}};
    const engine::Rect frame(0, 0, 600, 960);
    for (const engine::Vec2& at : openers) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        auto* opener = NUiButton::createNUi();
        opener->setContentSize(engine::Size(80, 40));
        opener->setPosition(at);
        // The picker is placed by its opener, so the opener needs a parent and a real place in the
        // scene before SetInfo runs.
        scene->addChild(opener, 0);
        auto* sort = dynamic_cast<NUiGamePopUpSort*>(Add(40, nullptr, nullptr));
        ASSERT_NE(sort, nullptr);
        sort->SetInfo(opener, NUiGamePopUpSort::eSORT_UI_TYPE_HELPER);
        // Measuring waits until the opening has played, since the boxes may still move or scale
        // before that.
        Settle();
        for (int k = 0; k < 6; ++k) {
            const engine::Rect option = Tagged(sort, 7 + 3 * k)->worldBoundingBox();
            // Two opposite corners are enough: the box is upright, so if both lie on the frame the
            // whole option does.
            EXPECT_TRUE(
                frame.containsPoint(option.origin) &&
                frame.containsPoint(option.origin + engine::Vec2(option.size.width, option.size.height)))
                << "option " << k << " at " << option.origin.x << ", " << option.origin.y;
        }
        // The option a finger reaches picks its key.
        g_pNMyInfo->m_HelperSortType = 0;
        // Tag 13 is option 2, counted from 0, and the field was just set to 0, so reading 2
        // afterwards proves that the touch arrived.
        const engine::Rect third = Tagged(sort, 13)->worldBoundingBox();
        Tap(engine::Vec2(third.getMidX(), third.getMidY()));
        EXPECT_EQ(g_pNMyInfo->m_HelperSortType, 2);
        // The opener stays in the scene until the picker has finished closing, and goes before the
        // next position is tried.
        Settle();
        opener->removeFromParentAndCleanup(true);
    }
}

// The helper and guild-member keys redraw the quest screen's list of that kind and its key label.
TEST_F(PickerTest, HelperAndGuildMemberSortsRedrawTheQuestList) {
    testsupport::RecordingUiGameQuest* quest = testsupport::RecordingUiGameQuest::create();
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(quest);
    // Picks by a touch at the middle of the option, so placement and touch routing are covered
    // too, not just the handler. An ASSERT in here leaves the lambda alone; the checks after the
    // call still run.
    auto pick = [this](NUiGamePopUpSort::eSORT_UI_TYPE kind, int tag) {
        auto* sort = dynamic_cast<NUiGamePopUpSort*>(Add(40, nullptr, nullptr));
        ASSERT_NE(sort, nullptr);
        sort->SetInfo(nullptr, kind);
        Settle();
        engine::Node* option = sort->GetFindTagUi(tag);
        ASSERT_NE(option, nullptr);
        const engine::Rect box = option->worldBoundingBox();
        Tap(engine::Vec2(box.getMidX(), box.getMidY()));
        Settle();
        EXPECT_EQ(Get(40), nullptr);
    };
    pick(NUiGamePopUpSort::eSORT_UI_TYPE_HELPER, 13);
    EXPECT_EQ(g_pNMyInfo->m_HelperSortType, 2);
    EXPECT_EQ(quest->updateSortCount, 1);
    EXPECT_EQ(quest->rankList->updateListCount, 1);
    // Tag 16 is key 3. This kind goes to the guild model and to the raid member redraw instead of
    // the helper list.
    pick(NUiGamePopUpSort::eSORT_UI_TYPE_GUILD_MEMBER, 16);
    EXPECT_EQ(g_pNGuildInfo->m_MemberSortType, 3);
    EXPECT_EQ(quest->updateRaidmemberCount, 1);
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameQuest(nullptr);
}

TEST_F(PickerTest, FriendSortTakesOnlyItsTwoOptionsAndShowsTheCurrentKey) {
    ASSERT_TRUE(testsupport::LoadStringTable({{1089, "Name"}, {1090, "Login"}}));
    // Set before SetInfo so that the label has a current key to show: key 1 reads as string 1090,
    // "Login".
    g_pNMyInfo->m_FriendSortType = 1;
    auto* sort = dynamic_cast<NUiGamePopUpSortFriend*>(Add(41, nullptr, nullptr));
    ASSERT_NE(sort, nullptr);
    sort->SetInfo(nullptr, NUiGamePopUpSortFriend::eSORT_FRIEND_UI_TYPE_FRIEND);
    EXPECT_STREQ(dynamic_cast<NUiText*>(Tagged(sort, 6))->GetText(), "Login");
    auto* option = NUiButton::createNUi();
    // Key 2 is valid in the picker with six options but lies past the two offered here, so it must
    // neither store nor close.
    option->setTag(13);
    sort->OnSortUp(option, 32);
    EXPECT_FALSE(sort->IsClosing());
    option->setTag(7);
    sort->OnSortUp(option, 32);
    EXPECT_EQ(g_pNMyInfo->m_FriendSortType, 0);
    EXPECT_TRUE(sort->IsClosing());
}

TEST_F(PickerTest, CouponSendsTheTypedCodeWithinItsRulesToTheRightRequest) {
    auto* coupon = dynamic_cast<NUiGamePopUpCoupon*>(Add(53, nullptr, nullptr));
    ASSERT_NE(coupon, nullptr);
    ASSERT_NE(coupon->getEditCoupon(), nullptr);
    coupon->OnDoneUp(nullptr, 32);  // an empty code goes out too: the server answers for it
    EXPECT_EQ(http.Count(eHttp_Coupon), 1);

    // Dropping the space, semicolon, quotes and angle brackets leaves the ten characters
    // "ab-12xDROP"; the forty letters behind them bring the accepted text to fifty, to test the
    // length limit.
    coupon->getEditCoupon()->setText("ab-12 ;'<x>\"DROP" + std::string(40, 'Z'));
    // The change handler is called by hand with the box's own text, standing in for typing; it
    // fills the label that is read next.
    coupon->editBoxTextChanged(coupon->getEditCoupon(), coupon->getEditCoupon()->getText());
    const std::string shown = coupon->getUiTextInput()->GetText();
    EXPECT_EQ(shown.substr(0, 10), "ab-12xDROP");
    EXPECT_LE(shown.size(), NUiGamePopUpCoupon::kMaxCodeLength);
    coupon->OnDoneUp(nullptr, 32);
    ASSERT_EQ(http.Count(eHttp_Coupon), 2);
    // The request must carry the filtered text the player sees, not the raw text put into the edit
    // box.
    EXPECT_EQ(http.Of(eHttp_Coupon).back().body["CouponNum"].asString(), shown);

    // The flag is read when the code is sent, so the same open window switches to the other
    // request.
    g_pNMyInfo->m_bVorla = true;
    coupon->OnDoneUp(nullptr, 32);
    EXPECT_EQ(http.Count(eHttp_VorlaCoupon), 1);
    EXPECT_FALSE(coupon->IsClosing());  // stays for another try
}

TEST_F(PickerTest, RatingReportsTheStarsAndOpensOnlyAWebStorePageForFourOrMore) {
    struct Case {
        int star;  // tag of the last star tapped, 0 none
        const char* page;
        bool opens;
    };
    // Tag 6 is three stars and stays below the limit, tag 7 is four and reaches it. The last two
    // cases have five stars, so there it is the scheme of the page that keeps it from opening.
    for (Case c : {Case{0, "https://store.example/app", false}, Case{6, "https://store.example/app", false},
                   Case{7, "https://store.example/app", true}, Case{8, "http://store.example/app", true},
                   Case{8, "javascript:alert(1)", false}, Case{8, "file:///etc/passwd", false}}) {
        SCOPED_TRACE(std::to_string(c.star) + " " + c.page);
        http.Clear();
        host.Clear();
        g_Http->m_UpdatePage = c.page;
        auto* rating = dynamic_cast<NUiGamePopUpStarPoint*>(Add(62, nullptr, nullptr));
        ASSERT_NE(rating, nullptr);
        if (c.star) rating->OnStarBtn(Tagged(rating, c.star), 32);
        EXPECT_EQ(rating->GetStarPoint(), c.star ? c.star - 3 : 0);
        rating->OnSubmitBtn(nullptr, 32);
        // The request goes out in all cases, even with no star chosen; the star count decides
        // about the store page, not about the report.
        ASSERT_EQ(http.Count(eHttp_ReviewReward), 1);
        // The sum is taken before the comparison, so a call through any one of the three host
        // functions counts as opening the page.
        EXPECT_EQ(host.Count("openURL") + host.Count("UpdateURL") + host.Count("ShowWebView") > 0, c.opens);
        EXPECT_TRUE(rating->IsClosing());
        g_pNPopUpMgr->Clear();
    }
}

}  // namespace
