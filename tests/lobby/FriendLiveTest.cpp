#include <gtest/gtest.h>

#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameQuest.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpStageFriend.h"
#include "support/LiveGame.h"
#include "ui/NUiScrollHelperList.h"

namespace {

using LiveFriends = testsupport::LiveGame;

constexpr int kAsker = 1003;  // the stand-in account's waiting friend request
constexpr int kRound = 101;   // the first round of the first stage

// A new player accepts the waiting friend request on the friend screen, sees the new friend among the
// helpers, picks them and starts the first round with them.
TEST_F(LiveFriends, AcceptedFriendHelpsInTheNextStage) {
    ASSERT_TRUE(EnterLobby()) << LastWords();
    NUiGameLobbyMgr* screens = g_pNLobby->GetUiGameLobbyMgr();
    screens->SetLobbyUiVisible(eLOBBY_UI_FRIEND, false);
    ASSERT_TRUE(Step(5, [&] {
        return screens->getUiGameFriend() && screens->getUiGameFriend()->isVisible();
    })) << LastWords();
    NUiGameFriend* friends = screens->getUiGameFriend();
    Tap(friends->GetFindTagUi(18));
    ASSERT_EQ(friends->m_SubUiType, 1);

    NUiButton* accept = nullptr;
    for (const auto& row : friends->GetAgreeFrItems())
        if (row->m_nUID == kAsker && row->getUiPane()->isVisible()) accept = row->getUiBtnLeft();
    ASSERT_NE(accept, nullptr) << "the request list does not show the waiting request";
    Tap(accept);
    ASSERT_TRUE(Step(5, [] { return g_pNMyInfo->GetIsGameFriend(kAsker); })) << LastWords();
    EXPECT_EQ(g_pNMyInfo->GetAskInfoID(kAsker), nullptr);
    bool listed = false;
    const NJson::Value afterAccept = ServerState();
    for (const NJson::Value& f : afterAccept["friends"]) listed |= f["uid"].asInt() == kAsker;
    EXPECT_TRUE(listed);

    // Back to the lobby: the helpers are fetched again and the new friend is among them.
    const size_t helperLists = Requests(eHttp_HelperList).size();
    Tap(friends->GetFindTagUi(2));
    auto helper = [] {
        const stHelperInfo* h = g_pNMyInfo->GetHelperInfoID(kAsker);
        return h && h->bFriend;
    };
    ASSERT_TRUE(Step(5, helper)) << LastWords();
    EXPECT_EQ(Requests(eHttp_HelperList).size(), helperLists + 1);
    ASSERT_TRUE(Settle()) << LastWords();

    // The quest's ready screen, then the helper choice.
    screens->SetLobbyUiVisible(eLOBBY_UI_QUEST, false);
    ASSERT_TRUE(Step(5, [&] { return screens->getUiGameQuest() && screens->getUiGameQuest()->isVisible(); }))
        << LastWords();
    NUiGameQuest* quest = screens->getUiGameQuest();
    quest->SetSelectNormalWorld(1);
    quest->OnRoundUp(kRound);
    ASSERT_EQ(quest->m_SelectRoundID, kRound);
    // A new account's party is not full, so the ready screen's helper button would refuse: the helper
    // choice is opened as that button opens it.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_HELPER);
    NUiScrollHelperList* list = quest->getUiScrollFriend();
    ASSERT_NE(list, nullptr);
    NUiButton* pick = nullptr;
    for (int i = 0; i < list->GetUiListCount(); ++i)
        if (list->GetRow(i)->m_nHelperUID == kAsker) pick = list->GetRow(i)->getUiBtn();
    ASSERT_NE(pick, nullptr) << "the helper list does not show the new friend";
    Tap(pick);
    ASSERT_EQ(g_pNMyInfo->m_SelectHelperUID, kAsker);

    const int friendPoints = ServerState()["friendPoint"].asInt();
    quest->OnGoGameUp(nullptr, 32);
    ASSERT_TRUE(Step(5, [&] { return !Requests(eHttp_GameStart).empty(); })) << LastWords();
    const NJson::Value start = Requests(eHttp_GameStart).back();
    EXPECT_EQ(start["FID"].asString(), std::to_string(kAsker));
    EXPECT_EQ(start["bFriend"].asString(), "1");
    ASSERT_TRUE(Step(5, [&] { return ServerState()["battle"].isObject(); })) << LastWords();
    const NJson::Value state = ServerState();
    EXPECT_EQ(state["battle"]["stage"].asInt(), kRound);
    EXPECT_EQ(state["friendPoint"].asInt(), friendPoints + 10);  // a friend's help is worth more
}

// The friends of a round, from the stand-in's friend list, and the party of the one tapped.
TEST_F(LiveFriends, StageFriendsOpenTheTappedFriendsParty) {
    ASSERT_TRUE(EnterLobby()) << LastWords();
    ASSERT_GT(g_pNMyInfo->GetFriendInfoCount(), 0);
    const stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoIdx(0);
    const int uid = f->nFID, stage = f->nLastStageID;
    auto* w = dynamic_cast<NUiGamePopUpStageFriend*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_STAGE_FRIEND, 0));
    ASSERT_NE(w, nullptr);
    w->SetStageTableID(stage, false);
    NUiButton* button = nullptr;
    for (const auto& item : w->GetFriendItems())
        if (item->m_FriendUID == uid) button = item->getUiBtn();
    ASSERT_NE(button, nullptr) << "stage " << stage;
    Tap(button);
    ASSERT_TRUE(Step(5, [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_FRIEND_INFO) != nullptr; }))
        << LastWords();
    auto* party = dynamic_cast<NUiGamePopUpFriendInfo*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_FRIEND_INFO));
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->GetUID(), uid);
    EXPECT_GT(party->GetPartyInfo(0).nTableID, 0);
}

}  // namespace
