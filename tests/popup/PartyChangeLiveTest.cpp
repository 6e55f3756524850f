#include <gtest/gtest.h>

#include "app/bridge/NIndicator.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameQuest.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "support/LiveGame.h"
#include "tools/lib/StandInWorld.h"
#include "ui/NUiButton.h"

namespace {

using LivePartyChange = testsupport::LiveGame;

NUiGamePopUpBase* Open(eUI_POPUP_TYPE type) {
    return g_pNPopUpMgr->GetPopUp(type);
}

// From the quest ready screen a box monster goes into a party slot through the party-change popup and the
// slot flight, and the stand-in's party holds it afterwards.
TEST_F(LivePartyChange, AMonsterPickedForAReadySlotJoinsTheServersParty) {
    ASSERT_TRUE(EnterLobby());
    // A monster outside every party, known to the box.
    const int species = ServerState()["monsters"][0]["nID"].asInt();
    int sid = 0;
    server->withWorld([&](testsupport::StandInWorld& w) { sid = w.AddMonster(species, 3)["SID"].asInt(); });
    ASSERT_GT(sid, 0);
    g_Http->SendCharListReq();
    ASSERT_TRUE(Step(10, [&] { return g_pNMyInfo->GetPlayerInfoServerIdx(sid) != nullptr; })) << LastWords();
    ASSERT_TRUE(Settle()) << LastWords();

    NUiGameLobbyMgr* screens = g_pNLobby->GetUiGameLobbyMgr();
    screens->SetLobbyUiVisible(eLOBBY_UI_QUEST, false);
    ASSERT_TRUE(Step(5, [&] { return screens->getUiGameQuest() != nullptr; })) << LastWords();
    NUiGameQuest* quest = screens->getUiGameQuest();
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    ASSERT_TRUE(Settle()) << LastWords();
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_TUTORIAL);  // the ready screen's first-visit step

    const int party = g_pNMyInfo->GetSelectPartyIdx();
    Tap(quest->GetReadyCharBtn(party, 2));
    auto* change = dynamic_cast<NUiGamePopUpPartyChange*>(Open(eUI_POPUP_TYPE_PARTY_CHANGE));
    ASSERT_NE(change, nullptr) << LastWords();
    EXPECT_EQ(change->GetReadySlot(), 2);

    NUiButton* pick = nullptr;
    for (int r = 0; r < change->GetRowViewCount() && !pick; ++r)
        for (stBoxItemSlot& s : change->GetRowView(r)->m_Slot)
            if (s.m_nServerIdx == sid) pick = s.m_CharSlotUi.getUiBtn();
    ASSERT_NE(pick, nullptr);
    Tap(pick);
    EXPECT_NE(Open(eUI_POPUP_TYPE_SLOT_MOVE), nullptr);  // the monster flies to the slot
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(party, 2), sid);
    ASSERT_TRUE(Step(5, [] { return !Open(eUI_POPUP_TYPE_PARTY_CHANGE) && !Open(eUI_POPUP_TYPE_SLOT_MOVE); }))
        << LastWords();
    ASSERT_TRUE(Settle()) << LastWords();

    ASSERT_FALSE(Requests(eHttp_PartyChangeInfo).empty());
    const NJson::Value state = ServerState();
    EXPECT_EQ(state["parties"][party][2].asInt(), sid);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(party, 2), sid);  // not put back by a refusal
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    const NUiGameQuest::stReadyItem* page = quest->GetReadyItem(party);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->m_Slot[2].getUiPaneImg()->isVisible());  // the ready screen shows it
}

}  // namespace
