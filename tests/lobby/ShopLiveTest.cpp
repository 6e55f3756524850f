#include <gtest/gtest.h>

#include <functional>

#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMission.h"
#include "lobby/NUiGameShop.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUp.h"
#include "support/LiveGame.h"
#include "ui/NUiButton.h"
#include "ui/NUiScrollShop.h"
#include "ui/NUiText.h"

namespace {

// The economy screens against the stand-in game server, driven through their buttons.
class LiveShop : public testsupport::LiveGame {
protected:
    static NUiGameLobbyMgr* Screens() { return g_pNLobby->GetUiGameLobbyMgr(); }
    // Asks the driver for a lobby screen and steps until it shows.
    bool Show(int id) {
        Screens()->SetLobbyUiVisible(static_cast<char>(id), false);
        return Step(3,
                    [id] {
                        engine::Node* screen = Screens()->GetScreen(id);
                        return screen && screen->isVisible() && Screens()->m_CurUiType == id;
                    }) &&
               Settle();
    }
    // Takes the first mail of a tab with the row's button, tapped twice as a quick finger does.
    void TakeFirstMail(int tab) {
        NUiGameMail* mail = Screens()->getUiGameMail();
        ASSERT_NE(mail, nullptr);
        Tap(mail->GetFindTagUi(35 + 6 * tab));
        ASSERT_GT(g_pNMyInfo->GetMailInfoCount(tab), 0);
        NUiButton* get = mail->m_Items[0]->getUiBtnGet();
        Tap(get);
        Tap(get);
        ASSERT_TRUE(Settle()) << LastWords();
    }
    int ServerGold() { return ServerState()["gold"].asInt(); }
    int ServerGems() { return ServerState()["cash"].asInt(); }
};

TEST_F(LiveShop, AMailRewardAndAMissionReward) {
    ASSERT_TRUE(EnterLobby()) << LastWords();

    // A gift mail of gold is taken once.
    const int gold = g_pNMyInfo->m_Gold;
    ASSERT_TRUE(Show(eLOBBY_UI_MAIL)) << LastWords();
    {
        // The gift says what it brings, and its button what it does.
        NUiGameMail* mail = Screens()->getUiGameMail();
        Tap(mail->GetFindTagUi(35 + 6 * 2));
        const std::string shown = mail->m_Items[0]->getUiTextMsg()->GetText();
        EXPECT_EQ(shown, NFormat::Str(g_pNTblString->GetString(1740).c_str(),
                                      NHelper::GetRewardItemNameCount(2, 0, 1000)));
        EXPECT_EQ(std::string(dynamic_cast<NUiText*>(mail->GetFindTagUi(932))->GetText()),
                  g_pNTblString->GetString(1741));
    }
    TakeFirstMail(2);
    EXPECT_EQ(Requests(eHttp_MailGiftRecv).size(), 1u);
    EXPECT_GT(g_pNMyInfo->m_Gold, gold);
    EXPECT_EQ(g_pNMyInfo->m_Gold, ServerGold());

    // Three battles finish the first daily mission; its reward is collected once and arrives as a gift
    // mail (the game words a reward mail by the stage that earned it).
    g_pNMyInfo->AddMissionCountByType(1, 3);
    ASSERT_TRUE(Settle()) << LastWords();
    ASSERT_NE(g_pNMyInfo->GetMissionInfoID(1, 0), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(1, 0)->nState, eMISSION_STATE_REWARD);
    const int gifts = g_pNMyInfo->GetMailInfoCount(2);
    ASSERT_TRUE(Show(eLOBBY_UI_MISSION)) << LastWords();
    NUiGameMission* missions = Screens()->getUiGameMission();
    NUiButton* collect = nullptr;
    for (auto& row : missions->m_Items)
        if (row->m_MissionID == 1) collect = row->getUiBtn();
    ASSERT_NE(collect, nullptr);
    Tap(collect);
    Tap(collect);
    ASSERT_TRUE(Settle()) << LastWords();
    EXPECT_EQ(Requests(eHttp_MissionReward).size(), 1u);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(1, 0)->nState, eMISSION_STATE_DONE);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(2), gifts + 1);
}

// Every message that sends the player to the shop opens the shop on the page it names.
TEST_F(LiveShop, GoToTheShopMessagesOpenTheShopOnTheirPage) {
    ASSERT_TRUE(EnterLobby()) << LastWords();
    // A shop made by the switch opens on its first page; one made before turns to the page asked for.
    ASSERT_TRUE(Show(eLOBBY_UI_SHOP)) << LastWords();
    const struct {
        int type, text, page;
        bool confirm;
    } cases[] = {
        {7, 171, 2, true}, {24, 1129, 2, true}, {14, 182, 1, true}, {15, 176, 0, true}, {25, 1130, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(Show(eLOBBY_UI_LOBBY)) << LastWords();
        g_pNMyInfo->m_ShopReturnUiType = 0;
        auto* message = dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(c.type), c.text));
        ASSERT_NE(message, nullptr);
        ASSERT_TRUE(Settle());
        Tap(c.confirm ? message->getUiBtnRight() : message->getUiBtnLeft());
        ASSERT_TRUE(Step(5, [] {
            engine::Node* shop = Screens()->GetScreen(eLOBBY_UI_SHOP);
            return shop && shop->isVisible() && Screens()->m_CurUiType == eLOBBY_UI_SHOP;
        })) << LastWords();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Screens()->getUiGameShop()->m_SubUiType, c.page);
        EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(c.type)), nullptr);
        if (c.type == 25) EXPECT_EQ(g_pNMyInfo->m_ShopReturnUiType, 1);
    }
}

}  // namespace
