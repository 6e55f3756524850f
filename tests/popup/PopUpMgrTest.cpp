/*
 * Checks the life of a popup in the manager and what the buttons of the message popup do. Add
 * makes a popup from its type number and puts it in front; a close first hides it from lookup by
 * type, and later frames play the close and remove it, so the tests run frames between asking and
 * checking. The other half confirms or cancels message popups of many types and reads the result
 * from the recorded requests, the host calls or the lobby's state. Custom data must be set after
 * Add and before the button is pressed, because the confirm action reads it then.
 */
#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "PopUpTestUtil.h"
#include "app/bridge/NInApp.h"
#include "app/shell/NGameApp.h"
#include "engine/scene/Scene.h"
#include "lobby/NLobby.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpBattleInfo.h"
#include "popup/NUiGamePopUpBigBanner.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpCoupon.h"
#include "popup/NUiGamePopUpCredit.h"
#include "popup/NUiGamePopUpDayEvent.h"
#include "popup/NUiGamePopUpEat.h"
#include "popup/NUiGamePopUpEnhanceInfo.h"
#include "popup/NUiGamePopUpEnhanceTarget.h"
#include "popup/NUiGamePopUpEventCash.h"
#include "popup/NUiGamePopUpEventShop.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpGotcha.h"
#include "popup/NUiGamePopUpGuildArena.h"
#include "popup/NUiGamePopUpGuildCreate.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpGuildSkill.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpOpenCapsule.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "popup/NUiGamePopUpShop.h"
#include "popup/NUiGamePopUpSlotMove.h"
#include "popup/NUiGamePopUpSort.h"
#include "popup/NUiGamePopUpSortFriend.h"
#include "popup/NUiGamePopUpSpecialGotItem.h"
#include "popup/NUiGamePopUpStageFriend.h"
#include "popup/NUiGamePopUpStarPoint.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "popup/NUiGamePopUpVip.h"
#include "tools/lib/NaniWriter.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace {

using popuptest::PopUpTest;

// A node's position is relative to its parent, so the parent does the conversion. The node must
// therefore be attached; the result is the point the tests touch.
engine::Vec2 WorldOf(engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

TEST_F(PopUpTest, PopUpsStackInOrderAndLeaveOnlyAfterTheirClose) {
    NUiGamePopUpBase* first = Add(1, "Title", "First");
    NUiGamePopUpBase* second = Add(15, nullptr, "Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getTag(), 1);
    EXPECT_EQ(g_pNPopUpMgr->getChildren().back(), second);  // the newest is in front
    EXPECT_TRUE(first->IsShow());
    EXPECT_EQ(Get(1), first);

    // Closes the older popup beneath the newer one, to show that leaving does not depend on being
    // in front.
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(1));
    EXPECT_EQ(Get(1), nullptr);  // on its way out
    EXPECT_EQ(Count(), 2u);      // but still drawn while its panes animate
    // Five frames are too few for the close to finish, so the popup is still a child although
    // lookup has already dropped it.
    Frames(5);
    EXPECT_EQ(Count(), 2u);
    Settle();
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(g_pNPopUpMgr->getChildren()[0], second);

    // Unlike a close, Clear empties the manager at once, with no frames in between.
    g_pNPopUpMgr->Clear();
    EXPECT_EQ(Count(), 0u);
}

TEST_F(PopUpTest, FindsTheOpenPopUpOfATypeWhileAnOlderOneCloses) {
    NUiGamePopUpBase* old = Add(7);
    NUiGamePopUpBase* newer = Add(7);
    // Both popups have type 7, so a close by type would not say which one is meant; hiding the old
    // one directly starts exactly its close.
    old->SetUiVisible(false);
    // The old one is still a child and comes first in the order, so the lookup has to skip closing
    // popups instead of stopping at the first match.
    EXPECT_EQ(Get(7), newer);
    Frames(25);  // the old one's close has ended but the manager has not run over it yet in some orders
    EXPECT_EQ(Get(7), newer);
    Settle();
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(Get(7), newer);
}

// The tutorial overlay's arrow is on the search path, so the overlay opens also before a step is shown.
class CloseTest : public PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        testsupport::NaniFile arrow;
        arrow.motions.resize(1);
        // The name is appended to the folder with nothing in between, so the folder string has to
        // end in its own separator.
        ASSERT_TRUE(testsupport::WriteNaniFile(layouts.dir + NUiGamePopUpTutorial::kArrowAni, arrow));
    }
};

// Whatever a window waits for, a close asked of the manager ends it: it is gone once its close has played.
TEST_F(CloseTest, EveryWindowClosesThroughTheManager) {
    struct Case {
        int type;
        int step;  // the tutorial step shown first, -1 for none
    };
    // The overlay, type 43, appears twice: once with no step shown and once with step 17, because
    // its close has to work in both states and records something in just one.
    const Case cases[] = {{1, -1}, {12, -1}, {45, -1}, {60, -1}, {200, -1}, {43, -1}, {43, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " step " << c.step);
        http.Clear();
        NUiGamePopUpBase* popup = Add(c.type, nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        // The manager lets go of the popup during the frames below; this reference keeps it alive
        // so that its state can be read after removal.
        engine::RefPtr<NUiGamePopUpBase> keep(popup);
        if (c.step >= 0) dynamic_cast<NUiGamePopUpTutorial*>(popup)->SetTutorialType(eTUTORIAL_TYPE(c.step));
        // Sixty frames let the opening end and also show that none of these windows goes away
        // unasked.
        Frames(60);
        ASSERT_EQ(Get(c.type), popup);
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(c.type));
        EXPECT_EQ(Get(c.type), nullptr);
        // The longest close is 0.35 s; a window must not outlast it.
        Frames(24);
        // The frames above are a tight limit: at sixty frames a second 0.35 s is 21 frames, so 24
        // leave a margin of three. A longer close animation has to raise that number too.
        EXPECT_FALSE(popup->IsShow());
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(Count(), 0u);
        // Only a step that was shown is recorded done.
        if (c.type == 43) EXPECT_EQ(http.Count(101), c.step >= 0 ? 1 : 0);
        g_pNPopUpMgr->Clear();
    }
    // Closing the overlay before a step was shown must not mark step 0 as done; the one step shown
    // in the loop is 17.
    EXPECT_FALSE(g_pNMyInfo->AlreadyTutorial(0));
}

TEST_F(PopUpTest, TheGemShortageScalesBackWhileItsBoxIsStillSeen) {
    NUiGamePopUpBase* shortage = Add(45);
    // The opening has to be over first, or a scale below 1 could come from the window still
    // growing.
    Frames(60);
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(45));
    // Stops part of the way through the close: the box must still be visible while it shrinks,
    // otherwise the player would see it vanish and never see it scale back.
    Frames(15);
    EXPECT_LT(shortage->getScale(), 1.0f);
    EXPECT_TRUE(shortage->GetFindTagUi(2)->isVisible());
}

TEST_F(CloseTest, AnOverlayLeftOpenDoesNotHoldBackTheCloseOfWindowsBeneath) {
    for (int step : {-1, 17}) {
        SCOPED_TRACE(step);
        // The overlay is added last and stays in front while the two windows behind it are closed,
        // so their closes have to progress without being the front popup.
        NUiGamePopUpBase* notice = Add(1);
        NUiGamePopUpBase* shortage = Add(45);
        auto* overlay = dynamic_cast<NUiGamePopUpTutorial*>(Add(43, nullptr, nullptr));
        ASSERT_TRUE(notice && shortage && overlay);
        if (step >= 0) overlay->SetTutorialType(eTUTORIAL_TYPE(step));
        Frames(60);
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(1));
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(45));
        // The same limit as for a window closed alone: an open overlay may not add even a few
        // frames of waiting.
        Frames(24);
        ASSERT_EQ(Count(), 1u);
        EXPECT_EQ(Get(43), overlay);
        g_pNPopUpMgr->Clear();
    }
}

// Compares exact classes, since a cast would also accept a derived class and hide a wrong entry.
// Types 10 and 11 share one class on purpose of the table, so the number is what tells them apart.
// The map holds pointers because type_info objects cannot be copied.
TEST_F(PopUpTest, EveryTypeIsMadeThroughTheCatalogue) {
    // The windows with a class of their own; every other type is a message popup.
    const std::map<int, const std::type_info*> classes = {
        {3, &typeid(NUiGamePopUpPartyChange)},  {4, &typeid(NUiGamePopUpEnhanceTarget)},
        {5, &typeid(NUiGamePopUpEnhanceInfo)},  {6, &typeid(NUiGamePopUpInfo)},
        {8, &typeid(NUiGamePopUpGotcha)},       {9, &typeid(NUiGamePopUpOpenCapsule)},
        {10, &typeid(NUiGamePopUpEat)},         {11, &typeid(NUiGamePopUpEat)},
        {13, &typeid(NUiGamePopUpCharSelect)},  {21, &typeid(NUiGamePopUpBattleInfo)},
        {22, &typeid(NUiGamePopUpStageFriend)}, {23, &typeid(NUiGamePopUpFriendInfo)},
        {39, &typeid(NUiGamePopUpDayEvent)},    {40, &typeid(NUiGamePopUpSort)},
        {41, &typeid(NUiGamePopUpSortFriend)},  {43, &typeid(NUiGamePopUpTutorial)},
        {44, &typeid(NUiGamePopUpSlotMove)},    {46, &typeid(NUiGamePopUpShop)},
        {48, &typeid(NUiGamePopUpCredit)},      {50, &typeid(NUiGamePopUpGuildInfo)},
        {51, &typeid(NUiGamePopUpGuildCreate)}, {52, &typeid(NUiGamePopUpGuildSkill)},
        {53, &typeid(NUiGamePopUpCoupon)},      {59, &typeid(NUiGamePopUpGuildArena)},
        {62, &typeid(NUiGamePopUpStarPoint)},   {63, &typeid(NUiGamePopUpVip)},
        {64, &typeid(NUiGamePopUpEventCash)},   {65, &typeid(NUiGamePopUpBigBanner)},
        {66, &typeid(NUiGamePopUpEventShop)},   {73, &typeid(NUiGamePopUpSpecialGotItem)},
    };
    // Past both ends of the numbering as well: an unknown type still opens a message, never nothing.
    for (int type = -1; type <= eUI_POPUP_TYPE_MAX + 1; ++type) {
        SCOPED_TRACE(type);
        // Makes the popup without adding it to the manager, so no layout is opened and the numbers
        // outside the range can be tried as well.
        NUiGamePopUpBase* made = NUiGamePopUpMgr::CreateByType(eUI_POPUP_TYPE(type));
        ASSERT_NE(made, nullptr);
        auto it = classes.find(type);
        // Dereferencing gives the dynamic type of the object; typeid on the pointer itself would
        // give the base pointer type for all of them.
        EXPECT_EQ(typeid(*made), it == classes.end() ? typeid(NUiGamePopUp) : *it->second);
    }
}

TEST_F(PopUpTest, APopUpWhoseLayoutIsMissingIsRemovedUnseen) {
    // The file has to go before Add, which is when the layout is read.
    std::filesystem::remove(layouts.dir + "gui_popup_msg.ngui");
    NUiGamePopUpBase* popup = Add(1);
    // Add still returns the object, so callers get no null for a failed layout; they have to ask
    // IsShow.
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_EQ(Get(1), nullptr);
    // One frame is enough, as there is no close to play for a window that was never seen. The
    // pointer is not used after this.
    Frames(1);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(PopUpTest, BackKeyClosesTheFrontPopUpOnlyWhenItsTypeAllows) {
    // With no popup open the result is false, which hands the key back to the caller.
    EXPECT_FALSE(g_pNPopUpMgr->CloseFrontPopUp());  // the scene handles the key itself

    Add(1);
    auto* tutorial = dynamic_cast<NUiGamePopUpTutorial*>(Add(43, nullptr, nullptr));
    ASSERT_NE(tutorial, nullptr);
    tutorial->SetTutorialType(eTUTORIAL_TYPE(17));  // as the account model shows a step
    EXPECT_TRUE(g_pNPopUpMgr->CloseFrontPopUp());   // consumed ...
    EXPECT_FALSE(tutorial->IsClosing());            // ... but the overlay stays
    // A refused key stops at the front popup and does not fall through to the notice beneath.
    EXPECT_NE(Get(1), nullptr);

    g_pNPopUpMgr->Clear();
    NUiGamePopUpBase* notice = Add(1);
    Add(12);
    // Type 12 refuses the back key, so it must be gone completely before the notice counts as the
    // front popup.
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(12));
    Settle();
    EXPECT_TRUE(g_pNPopUpMgr->CloseFrontPopUp());
    EXPECT_TRUE(notice->IsClosing());

    // These types keep their window on the back key; the list below holds types that give way to
    // it. A new type belongs in one of the two.
    for (int type : {8, 12, 13, 16, 20, 43, 44, 45, 49, 60, 61, 62})
        EXPECT_FALSE(NUiGamePopUpBase::IsBackKeyCloseType(type)) << type;
    for (int type : {1, 2, 7, 14, 15, 42, 48, 53, 63, 78, 100})
        EXPECT_TRUE(NUiGamePopUpBase::IsBackKeyCloseType(type)) << type;
}

TEST_F(PopUpTest, MessagePopUpButtonsAndBoxesFollowTheType) {
    struct Case {
        int type;
        bool cancel;
        const char* confirmLabel;
    };
    // Types 1, 16, 60 and 78 have a single button, the others have two; 60 and 61 also rename the
    // confirm button.
    for (Case c : {Case{1, false, "Confirm"}, Case{16, false, "Confirm"}, Case{60, false, "Retry"},
                   Case{78, false, "Confirm"}, Case{2, true, "Confirm"}, Case{61, true, "Rate"},
                   Case{200, true, "Confirm"}}) {
        SCOPED_TRACE(c.type);
        auto* popup = dynamic_cast<NUiGamePopUp*>(Add(c.type, nullptr, "Short"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getUiBtnLeft()->isVisible(), c.cancel);
        EXPECT_STREQ(popup->getUiTextRight()->GetText(), c.confirmLabel);
        // One short line: the smallest boxes.
        EXPECT_EQ(popup->getUiPaneSubBg()->getContentSize(), engine::Size(480, 220));
        EXPECT_EQ(popup->getUiPaneMainBg()->getContentSize(), engine::Size(550, 360));
        const float right = popup->getUiBtnRight()->getPositionX();
        if (c.cancel) {
            // The frame's middle is x = 300 and half the inner box is 240, so the box starts at
            // 60; 16 and 100 further in gives 176. The right button mirrors it at 424, and a
            // single button takes the middle.
            EXPECT_FLOAT_EQ(popup->getUiBtnLeft()->getPositionX(), 300 - 240 + 16 + 100);
            EXPECT_FLOAT_EQ(right, 300 + 240 - 16 - 100);
        } else {
            EXPECT_FLOAT_EQ(right, 300);
        }
        // From the middle of the frame at 480, down half the box (110), then 12 and 25 more: the
        // buttons sit at 333, below the inner box.
        EXPECT_FLOAT_EQ(popup->getUiBtnRight()->getPositionY(), 480 - 110 - 12 - 25);
        // The title was passed as null, which hides its text.
        EXPECT_FALSE(popup->getUiTextTitle()->isVisible());
    }
    // In type 25 it is the left button that carries a label of its own.
    EXPECT_STREQ(dynamic_cast<NUiGamePopUp*>(Add(25))->getUiTextLeft()->GetText(), "Shop");
    auto* titled = dynamic_cast<NUiGamePopUp*>(Add(1, "Notice", "Text"));
    EXPECT_TRUE(titled->getUiTextTitle()->isVisible());
    EXPECT_STREQ(titled->getUiTextTitle()->GetText(), "Notice");
    // Tag 12 is the plate behind the title and has to follow the title text, shown and hidden with
    // it.
    EXPECT_TRUE(titled->GetFindTagUi(12)->isVisible());
    // An empty title, as the battle's exit question has, is no title: no empty plate over the window.
    auto* untitled = dynamic_cast<NUiGamePopUp*>(Add(2, "", "Do you want to exit the game?"));
    EXPECT_FALSE(untitled->getUiTextTitle()->isVisible());
    EXPECT_FALSE(untitled->GetFindTagUi(12)->isVisible());
}

// The shop's buy question is one long line: the window grew past both sides of the frame and its cancel
// button could not be touched.
TEST_F(PopUpTest, AMessageTooLongForOneLineWrapsAndItsWindowStaysOnTheFrame) {
    // The design frame, a narrower and taller one, and a wider one, since the visible area depends
    // on the shape of the frame.
    const engine::Size frames[] = {{600, 960}, {540, 1080}, {768, 1024}};
    for (const engine::Size& frame : frames) {
        SCOPED_TRACE(frame.width);
        NGameApp::ApplyFrameSize(frame.width, frame.height);
        engine::Director* d = engine::Director::getInstance();
        // Read after the frame size is applied, because the visible area may start away from zero
        // and differs for each frame.
        const engine::Rect visible(d->getVisibleOrigin(), d->getVisibleSize());
        auto* popup = dynamic_cast<NUiGamePopUp*>(
            Add(42, nullptr,
                "Buy Stamina Refill for Quirbo Gem 10? Your stamina fills up at once, and the rest carries "
                "over."));
        ASSERT_NE(popup, nullptr);
        Settle();
        for (engine::Node* node : {static_cast<engine::Node*>(popup->getUiPaneMainBg()),
                                   static_cast<engine::Node*>(popup->getUiBtnLeft()),
                                   static_cast<engine::Node*>(popup->getUiBtnRight())}) {
            // This box is in the parent's coordinates, so its corner is converted before it is
            // compared with the visible area. The width is added as it is, which holds once the
            // opening has ended and no parent is scaled any more.
            const engine::Rect box = node->boundingBox();
            const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
            EXPECT_GE(low.x, visible.getMinX()) << node->getTag();
            EXPECT_LE(low.x + box.size.width, visible.getMaxX()) << node->getTag();
        }
        // The text wraps inside its box.
        EXPECT_LE(popup->getUiTextContents()->GetTextBoundingBox().size.width,
                  popup->getUiPaneSubBg()->getContentSize().width);
        // A real touch is the proof here: a button can lie inside the frame and still not receive
        // it.
        Tap(WorldOf(popup->getUiBtnLeft()));
        EXPECT_TRUE(popup->IsClosing()) << "the cancel button is out of reach";
        Settle();
    }
}

TEST_F(PopUpTest, TheFrontPopUpTakesTouchesFromTheScreenBeneath) {
    // A screen button right where the popup's confirm button sits.
    auto* screen = NUiButton::createNUi();
    screen->setContentSize(engine::Size(600, 960));
    // The handler below captures this counter by reference, so it has to live as long as the
    // button can be tapped.
    int screenTaps = 0;
    screen->addHandlerForControlEvents([&](engine::Ref*, unsigned) { ++screenTaps; },
                                       eUI_EVENT_TOUCH_UP_INSIDE);
    scene->addChild(screen, 0);
    Frames(1);

    auto* popup = dynamic_cast<NUiGamePopUp*>(Add(1));
    Settle();
    Tap(engine::Vec2(50, 50));  // outside the box: the veil takes it
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(popup->IsShow());
    // The confirm button lies over the screen button, so one touch must close the popup and still
    // not count on the screen.
    Tap(WorldOf(popup->getUiBtnRight()));
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(popup->IsClosing());
    Settle();
    EXPECT_EQ(Count(), 0u);
    // The same point as in the first tap, now with no popup: it proves that the earlier zero came
    // from the popup and not from a touch that missed.
    Tap(engine::Vec2(50, 50));
    EXPECT_EQ(screenTaps, 1);
}

// The message popup's buttons, released inside as a touch leaves them.
class MessageActionTest : public PopUpTest {
protected:
    // Sends the release event straight to the button, so no layout position matters and no frames
    // have to run first. The ASSERT ends this helper alone, not the test that called it.
    static void Press(NUiButton* button) {
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    }
    // Right is confirm and left is cancel. The cast is not checked, so the popup must be a message
    // popup and not a window with a class of its own.
    void Confirm(NUiGamePopUpBase* popup) { Press(dynamic_cast<NUiGamePopUp*>(popup)->getUiBtnRight()); }
    void Cancel(NUiGamePopUpBase* popup) { Press(dynamic_cast<NUiGamePopUp*>(popup)->getUiBtnLeft()); }
};

TEST_F(MessageActionTest, ConfirmSendsTheRequestOfItsType) {
    struct Case {
        int type;
        const char* custom;
        int protocol;
        const char* key;  // the member that carries the custom number, or null
        // True where the confirm leaves the window on screen after sending.
        bool staysOpen;
    };
    // Where a key is named, the text in custom has to arrive as a number under it: type 20 with
    // "55" must send TO_UID = 55.
    const Case cases[] = {
        {17, "", eHttp_FriendAnswer, nullptr, true},
        {18, "7", eHttp_MailDelete, "index", false},
        {20, "55", eHttp_FriendAsk, "TO_UID", false},
        {27, "56", eHttp_FriendGiveStamina, "FID", true},
        {28, "", eHttp_Enhance, nullptr, false},
        {29, "", eHttp_SellChar, nullptr, false},
        {30, "", eHttp_FriendGotcha, nullptr, false},
        {33, "", eHttp_RareGotcha, nullptr, false},
        {47, "57", eHttp_FriendDel, "FID", false},
        {54, "9", eHttp_GuildJoin, "GuildID", false},
        {55, "", eHttp_GuildOut, nullptr, false},
        {58, "12", eHttp_GuildMemberOut, "DestUID", false},
        {69, "", eHttp_UnlinkAccountGoogle, nullptr, false},
        {72, "", eHttp_EventGotCha, nullptr, false},
    };
    // Types 28 and 29 take no custom data; they read these lobby fields when confirmed, so the
    // fields are filled before the loop.
    g_pNLobby->m_EnhanceBaseIdx = 1;
    g_pNLobby->m_EnhanceSrcIdx = 2;
    g_pNLobby->m_SellIdx = 3;
    // The feed is sent only for monsters the account holds.
    for (int sid : {1, 2}) {
        stPlayerInfo m(1, 1, sid, 0, 0, 0, false, 0, 0, false);
        g_pNMyInfo->AddPlayerInfo(m);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        http.Clear();
        NUiGamePopUpBase* popup = Add(c.type);
        ASSERT_NE(popup, nullptr);
        popup->SetCustomData(c.custom);
        Confirm(popup);
        // Counts requests of all kinds, so a second, unexpected one fails as well. It has to stop
        // the test on failure, since the next lines read the first request.
        ASSERT_EQ(http.requests.size(), 1u);
        EXPECT_EQ(http.requests[0].protocol, c.protocol);
        if (c.key) {
            EXPECT_EQ(http.requests[0].Int(c.key), std::atoi(c.custom)) << c.key;
        }
        EXPECT_EQ(popup->IsClosing(), !c.staysOpen);
        // Two of the types stay open after their confirm, so the manager is emptied before the
        // next case.
        g_pNPopUpMgr->Clear();
    }
}

TEST_F(MessageActionTest, CrossSellConfirmHandsBothTextsToTheHost) {
    auto* popup = dynamic_cast<NUiGamePopUp*>(Add(49));
    ASSERT_NE(popup, nullptr);
    popup->SetCustomData("offer");
    popup->SetCustomData2("page");
    // This test uses a real touch, so the button has to be at its final place first.
    Settle();
    // Cleared after the opening, so that the counts below cover the touch and nothing the host was
    // told earlier.
    host.Clear();
    Tap(WorldOf(popup->getUiBtnRight()));
    EXPECT_EQ(host.Count("OnPellwickXSellPopup"), 1);
    ASSERT_FALSE(host.calls.empty());
    // The custom text comes first and the second text after it; swapping the two setters' data
    // would show here.
    EXPECT_EQ(host.calls.back(), "OnPellwickXSellPopup(offer|page)");
    EXPECT_TRUE(popup->IsClosing());
}

TEST_F(MessageActionTest, ResurrectionOfferChecksTheGems) {
    // Ten gems are just enough and nine are one too few, so the two halves test both sides of the
    // price.
    g_pNMyInfo->m_Cash = 10;
    NUiGamePopUpBase* offer = Add(12);
    Confirm(offer);
    EXPECT_EQ(http.Count(eHttp_Resurrection), 1);
    EXPECT_FALSE(offer->IsClosing());  // the answer closes it

    http.Clear();
    g_pNMyInfo->m_Cash = 9;
    // The offer is still open from the first confirm, so the same window is pressed again with
    // fewer gems: no request may go out and the shortage window, type 45, opens instead.
    Confirm(offer);
    EXPECT_EQ(http.requests.size(), 0u);
    NUiGamePopUpBase* shortage = Get(45);
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(Get(12), offer);  // left open beneath
    // The shortage window has to reach the offer beneath it, otherwise declining would leave the
    // player in front of an offer already turned down.
    Cancel(shortage);           // declining closes both
    EXPECT_TRUE(shortage->IsClosing());
    EXPECT_TRUE(offer->IsClosing());
}

TEST_F(MessageActionTest, LeavingABattleSetsTheReturnAndClosesSoTheResultGoesOnce) {
    struct Case {
        int type;
        eGAME_MODE mode;
        int ret;
    };
    // Type 36 depends on the game mode: 7 for a guild raid and 2 for a quest. Types 37 and 38 give
    // 0 and 1 in quest mode.
    for (Case c : {Case{36, eGAME_MODE_GUILD_RAID, 7}, Case{36, eGAME_MODE_QUEST, 2},
                   Case{37, eGAME_MODE_QUEST, 0}, Case{38, eGAME_MODE_QUEST, 1}}) {
        SCOPED_TRACE(c.type);
        http.Clear();
        // The mode is set before the confirm, which is when the return type is chosen.
        g_pNStage->SetGameMode(c.mode);
        NUiGamePopUpBase* popup = Add(c.type);
        Confirm(popup);
        EXPECT_EQ(g_pNLobby->m_ReturnType, c.ret);
        EXPECT_TRUE(popup->IsClosing());
        EXPECT_EQ(Get(c.type), nullptr);  // nothing left to confirm a second time
        g_pNPopUpMgr->Clear();
    }
}

TEST_F(MessageActionTest, ShopConfirmationPaysInGameOnlyForGemsAndGold) {
    // Builds one shop row and moves it into the table, which owns it from then on.
    auto row = [](int id, int priceType) {
        auto r = std::make_unique<TblShop>();
        r->nID = id;
        r->ePriceType = static_cast<uint8_t>(priceType);
        r->nPriceAND = 0;
        r->szProductIDAND.Set("store.item");
        g_pNTblShop->AddTable(std::move(r));
    };
    // The ids and price types differ on purpose of the check: row 3 has price type 0 and row 4 has
    // type 3, and these two go to the store. Types 1 and 2 are paid in the game.
    row(1, 1);
    row(2, 2);
    row(3, 0);
    row(4, 3);
    // Marked complete once all rows are in, before any popup looks one up.
    g_pNTblShop->SetLoadComplete(true);
    struct Case {
        int id;
        bool inGame;
    };
    for (Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.id);
        http.Clear();
        host.Clear();
        // Row 3 starts a store purchase; ending it here lets row 4 start its own instead of
        // finding one in progress.
        g_pNInApp->Finish();
        NUiGamePopUpBase* popup = Add(42);
        popup->SetCustomData(std::to_string(c.id));
        Confirm(popup);
        // The two counts are opposites: a confirm must take one way of paying and leave the other
        // alone.
        EXPECT_EQ(http.Count(eHttp_BuyShopItem), c.inGame ? 1 : 0);
        EXPECT_EQ(host.Count("InAppPurchase"), c.inGame ? 0 : 1);
        g_pNPopUpMgr->Clear();
    }
}

TEST_F(MessageActionTest, RetryResendsTheHeldRequest) {
    NUiGamePopUpBase* retry = Add(60);
    auto* held = new engine::HttpRequest();
    // The list takes its own reference, so the release below drops just the one from new and
    // leaves the list as the owner. Releasing before the insert would destroy the request.
    g_Http->m_FailList.emplace_back(held);
    held->release();
    int sent = 0;
    // Replaces the sending step by a counter, so the retry is seen without any network. The
    // counter is a local captured by reference, so the replacement has to be undone before the
    // test ends, as is done right after the confirm.
    NHttpTransportReplace([&](engine::HttpRequest*) { ++sent; });
    Confirm(retry);
    NHttpTransportReplace(nullptr);
    EXPECT_EQ(sent, 1);
    // The held request has to leave the list when it is sent, or another retry would send it
    // again.
    EXPECT_TRUE(g_Http->m_FailList.empty());
    EXPECT_TRUE(retry->IsClosing());
}

}  // namespace
