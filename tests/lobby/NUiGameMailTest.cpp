#include <string>

#include "LobbyScreenTest.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameMail.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "support/ModelFixtures.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"

namespace {

class MailScreenTest : public lobbytest::LobbyScreenTest {
protected:
    NUiGameMail* Make() {
        // Made as the lobby makes it on first use.
        NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
        NUiGameMail* screen = mgr->CreateScreen(6) ? mgr->getUiGameMail() : nullptr;
        if (!screen) return nullptr;
        scene->addChild(screen);
        return screen;
    }
    static void Point(int idx, int fromId, int minutes = 0) {
        g_pNMyInfo->AddMailInfo(new stMailPointInfo(idx, 20, 0, 1113, fromId, "Ann", minutes, minutes > 0));
    }
    static void Reward(int idx, int stageId) {
        g_pNMyInfo->AddMailInfo(new stMailRewardInfo(idx, 0, 500, 1, 0, stageId, 1113, 0, false));
    }
    static NUiGameMail::stUiMailItem& Row(NUiGameMail* s, int i) { return *s->m_Items[i]; }

    testsupport::RecordedRequests http;
};

TEST_F(MailScreenTest, BuildsAFourteenRowRingAndDrawsTheShownKind) {
    for (int i = 0; i < 3; ++i) Point(31 + i, 4);
    Reward(21, 999999);
    NUiGameMail* screen = Make();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_Items.size(), 14u);
    screen->SetUiVisible(true);
    EXPECT_EQ(screen->m_SubUiType, 0);
    EXPECT_EQ(Text(screen->getUiTextBack()), Str(1110));
    EXPECT_EQ(screen->m_FirstIdx, 0);
    EXPECT_EQ(screen->m_LastIdx, 13);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(Row(screen, i).getUiPane()->isVisible(), i < 3) << i;
    // Row copies find their own widgets.
    EXPECT_NE(Row(screen, 13).getUiBtnGet(), Row(screen, 0).getUiBtnGet());
    EXPECT_EQ(Row(screen, 13).getUiBtnGet()->getTag(), 29 + 13000);
    EXPECT_EQ(Row(screen, 1).m_MailIdx, 32);
    EXPECT_EQ(Text(Row(screen, 0).getUiTextCount()), "20");
    EXPECT_TRUE(Row(screen, 0).m_CharUi.getUiBtn()->isVisible());
    EXPECT_FALSE(Row(screen, 0).getUiPanePhoto()->isVisible());
    // Marks follow the model; the tab look follows the kind.
    EXPECT_TRUE(screen->m_Menu[0].getUiPaneNew()->isVisible());
    EXPECT_TRUE(screen->m_Menu[1].getUiPaneNew()->isVisible());
    EXPECT_FALSE(screen->m_Menu[2].getUiPaneNew()->isVisible());
    EXPECT_EQ(screen->m_Menu[0].getUiResizeBg()->GetResizeSprIdx(0), 5);
    EXPECT_EQ(screen->m_Menu[1].getUiResizeBg()->GetResizeSprIdx(0), 18);

    Tap(screen->GetFindTagUi(41));
    EXPECT_EQ(screen->m_SubUiType, 1);
    EXPECT_EQ(screen->m_Menu[1].getUiResizeBg()->GetResizeSprIdx(0), 8);
    EXPECT_EQ(screen->m_Menu[1].getUiText()->GetFontColor(), engine::Color3B(0, 0, 0));
    // A reward mail whose stage is in neither stage table shows no message; a mail without sender shows the
    // photo pane.
    EXPECT_EQ(Text(Row(screen, 0).getUiTextMsg()), "");
    EXPECT_EQ(Text(Row(screen, 0).getUiTextCount()), "500");
    EXPECT_FALSE(Row(screen, 0).m_CharUi.getUiBtn()->isVisible());
    EXPECT_TRUE(Row(screen, 0).getUiPanePhoto()->isVisible());
}

TEST_F(MailScreenTest, MessagesByKindAndExpiry) {
    const TblStage* stage = g_pNTblNormalStage->GetRecordOrder(1);
    ASSERT_NE(stage, nullptr);
    Point(31, 0);
    Point(32, 4, 90);
    Reward(21, stage->nID);
    g_pNMyInfo->AddMailInfo(new stMailGiftInfo(11, 0, 5, 1, 0, 0, 0, 0, "Ann", "free text", 0, false));
    NUiGameMail* screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->SetUiVisible(true);
    const std::string plain = NFormat::Str(Str(1113).c_str(), std::string("Ann"), 20);
    EXPECT_EQ(Text(Row(screen, 0).getUiTextMsg()), plain);
    EXPECT_EQ(Text(Row(screen, 1).getUiTextMsg()),
              plain + "  `color;160;20;19;" + NHelper::GetConvertMinToPassString(90, true) + "`");
    // A mail with sender 0 shows neither portrait nor photo.
    EXPECT_FALSE(Row(screen, 0).m_CharUi.getUiBtn()->isVisible());
    EXPECT_FALSE(Row(screen, 0).getUiPanePhoto()->isVisible());

    Tap(screen->GetFindTagUi(41));
    EXPECT_EQ(Text(Row(screen, 0).getUiTextMsg()),
              NFormat::Str(Str(1113).c_str(), NHelper::GetRewardItemName(1, 0), int(stage->nWorld)));
    Tap(screen->GetFindTagUi(47));
    EXPECT_EQ(Text(Row(screen, 0).getUiTextMsg()), "free text");
}

TEST_F(MailScreenTest, ReceivingSendsOnceForTheShownKindAndRefusesExpiredMail) {
    Point(31, 4);
    Point(32, 4, 1);
    Reward(21, 1);
    NUiGameMail* screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->SetUiVisible(true);
    // A double tap sends one request: the first is still waiting for its answer.
    Tap(Row(screen, 0).getUiBtnGet());
    Tap(Row(screen, 0).getUiBtnGet());
    ASSERT_EQ(http.Count(85), 1);
    EXPECT_EQ(http.Of(85)[0].Int("index"), 31);

    // The answer arrives unreadable: the take is over, and the mail can be asked for again.
    http.CompleteLast(85, {'?', '?'});
    http.Clear();
    Tap(Row(screen, 0).getUiBtnGet());
    EXPECT_EQ(http.Count(85), 1);
    // A failed transfer ends it too.
    http.CompleteLast(85, {}, false);
    http.Clear();
    Tap(Row(screen, 0).getUiBtnGet());
    EXPECT_EQ(http.Count(85), 1);
    http.AnswerLast(85, NJson::Value(NJson::objectValue));

    // The time of mail 32 ran out: its row sends nothing.
    http.Clear();
    g_pNMyInfo->GetMailInfoServerIdx(32, 0)->nRemainMin = 0;
    Tap(Row(screen, 1).getUiBtnGet());
    EXPECT_EQ(http.requests.size(), 0u);
    // ... and leaves the list at once.
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(32, 0), nullptr);
    EXPECT_FALSE(Row(screen, 1).getUiPane()->isVisible());

    // Receive-all asks for every mail of the shown kind only.
    Tap(screen->GetFindTagUi(41));
    Tap(screen->GetFindTagUi(13));
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].protocol, 83);
    EXPECT_EQ(http.requests[0].Int("index"), -1);
}

TEST_F(MailScreenTest, SwitchingTabsDropsMailWhoseTimeRanOutAndReopeningKeepsTheList) {
    Point(31, 4, 5);
    Point(32, 4);
    NUiGameMail* screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->SetUiVisible(true);
    EXPECT_TRUE(Row(screen, 1).getUiPane()->isVisible());

    // Reopening on the same tab redraws nothing; the answers and the expiry do.
    Point(33, 4);
    screen->SetUiVisible(false);
    screen->SetUiVisible(true);
    EXPECT_FALSE(Row(screen, 2).getUiPane()->isVisible());

    g_pNMyInfo->GetMailInfoServerIdx(31, 0)->nRemainMin = -1;
    Tap(screen->GetFindTagUi(35));
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(0), 2);
    EXPECT_EQ(Row(screen, 0).m_MailIdx, 32);
    EXPECT_TRUE(Row(screen, 1).getUiPane()->isVisible());
    EXPECT_FALSE(Row(screen, 2).getUiPane()->isVisible());
}

TEST_F(MailScreenTest, ScrollingRecyclesRowsAndARefillKeepsThePosition) {
    for (int i = 0; i < 40; ++i) Point(100 + i, 4);
    NUiGameMail* screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->SetUiVisible(true);
    NUiScrollView* view = screen->getUiScrollList();
    NUiPane* container = screen->getUiPaneListItem();
    const float h = Row(screen, 0).getUiPane()->getContentSize().height;
    EXPECT_FLOAT_EQ(container->getContentSize().height, 40 * h + 20);
    // Ten rows down: the rows that left the top are moved below and show later mails.
    const float top = container->getPositionY();
    view->setContentOffset(engine::Vec2(0, top + 10 * h));
    EXPECT_GT(screen->m_FirstIdx, 0);
    EXPECT_EQ(screen->m_LastIdx - screen->m_FirstIdx, 13);
    const int last = screen->m_LastIdx;
    const int bottom = screen->m_BottomSlot;
    ASSERT_GE(bottom, 0);
    EXPECT_EQ(Row(screen, bottom).m_MailIdx, 100 + last);
    EXPECT_FLOAT_EQ(Row(screen, bottom).getUiPane()->getPositionY(), 40 * h + 20 - (last + 1) * h - 10);

    const float y = container->getPositionY();
    screen->ReUpdateItemList();
    EXPECT_FLOAT_EQ(container->getPositionY(), y);
    EXPECT_EQ(screen->m_LastIdx, last);

    // Back to the top: the first mail is shown again.
    view->setContentOffset(engine::Vec2(0, top));
    EXPECT_EQ(screen->m_FirstIdx, 0);
    EXPECT_EQ(Row(screen, screen->m_TopSlot < 0 ? 0 : screen->m_TopSlot).m_MailIdx, 100);
}

// Every shown row holds the mail its place in the container belongs to.
void ExpectRowsMatchPlaces(NUiGameMail* screen, int n) {
    const float h = screen->m_Items[0]->getUiPane()->getContentSize().height;
    const float total = n * h + 20;
    for (const auto& row : screen->m_Items) {
        if (!row->getUiPane()->isVisible()) continue;
        const int entry = static_cast<int>((total - 10 - row->getUiPane()->getPositionY()) / h + 0.5f) - 1;
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, n);
        EXPECT_EQ(row->m_MailIdx, 100 + entry);
    }
}

TEST_F(MailScreenTest, AFingerDragsTheListThroughItsMailsAndBack) {
    for (int i = 0; i < 40; ++i) Point(100 + i, 4);
    NUiGameMail* screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->SetUiVisible(true);
    Frames(30);
    NUiScrollView* view = screen->getUiScrollList();
    for (int k = 0; k < 6; ++k) {
        Drag(view, 250);
        ExpectRowsMatchPlaces(screen, 40);
    }
    EXPECT_GT(screen->m_FirstIdx, 0);
    const int shown = screen->m_FirstIdx;
    for (int k = 0; k < 10 && screen->m_FirstIdx > 0; ++k) {
        Drag(view, -250);
        ExpectRowsMatchPlaces(screen, 40);
    }
    EXPECT_LT(screen->m_FirstIdx, shown);
    EXPECT_EQ(screen->m_FirstIdx, 0);
}

}  // namespace
