#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/NStage.h"
#include "battle/NUiGameResult.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/LiveGame.h"
#include "ui/NUiText.h"

// A player's way from the lobby into the first stage and back, against the stand-in game server.
namespace {

using QuestEndToEnd = testsupport::LiveGame;

// Request members travel as text.
int Int(const NJson::Value& v) {
    return v.isString() ? std::atoi(v.asCString()) : v.asInt();
}

TEST_F(QuestEndToEnd, FirstStageFromTheLobbyAndBackWithItsReward) {
    // A returning player: auto play opens only on a cleared stage, tutorial overlays wait for touches, and
    // the helper button asks for a full party.
    server->withWorld([](testsupport::StandInWorld& w) {
        ClearFirstWorld(w);
        SeeEveryTutorial(w);
        FillFirstParty(w);
    });
    ASSERT_TRUE(EnterLobby()) << LastWords();
    NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
    NUiGameLobby* lobby = mgr->getUiGameLobby();
    ASSERT_NE(lobby, nullptr);

    Tap(lobby->GetFindTagUi(170));  // the quest button
    ASSERT_TRUE(Step(5, [&] { return mgr->m_CurUiType == eLOBBY_UI_QUEST && mgr->getUiGameQuest(); }));
    ASSERT_TRUE(Settle()) << LastWords();
    NUiGameQuest* quest = mgr->getUiGameQuest();
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_WORLD);

    ASSERT_FALSE(quest->GetNormalWorlds().empty());
    Tap(quest->GetNormalWorlds()[0].button);
    ASSERT_TRUE(Step(1));
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE) << AskedFor();
    const int first = quest->GetNormalWorlds()[0].id + 1;
    NUiButton* round = nullptr;
    for (const auto& r : quest->GetRounds())
        if (r.id == first) round = r.button;
    ASSERT_NE(round, nullptr);
    Tap(round);
    ASSERT_TRUE(Step(1));
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_READY);
    ASSERT_TRUE(g_pNMyInfo->IsFullParty());
    Tap(quest->GetFindTagUi(309));  // the helper button
    ASSERT_TRUE(Settle()) << LastWords();
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_HELPER) << AskedFor();
    ASSERT_NE(g_pNMyInfo->GetSelectHelperInfo(), nullptr) << "the account has no helpers";

    const int goldBefore = g_pNMyInfo->m_Gold;
    const int staminaBefore = ServerState()["stamina"].asInt();
    g_pNGameConfig->SetAutoPlay(true);
    Tap(quest->GetFindTagUi(159));  // start
    ASSERT_TRUE(Step(10, [] { return g_pNStage->GetSceneType() == eSCENE_TYPE_BATTLE; })) << LastWords();
    ASSERT_EQ(Requests(eHttp_GameStart).size(), 1u);
    EXPECT_EQ(Int(Requests(eHttp_GameStart)[0]["Stage"]), first);
    EXPECT_LT(ServerState()["stamina"].asInt(), staminaBefore);
    EXPECT_EQ(g_pNMyInfo->m_CurStamina, ServerState()["stamina"].asInt());

    // Auto play to the end; a party that falls declines the revive, as a player might.
    bool ended = false;
    for (int i = 0; i < 60 && !ended; ++i)
        ended = Step(15, [this] {
            if (g_pNStage->GetStageState() == eSTAGE_STATE_STAGE_FAIL &&
                g_pNPopUpMgr->GetPopUp(static_cast<eUI_POPUP_TYPE>(12)))
                g_pNStage->NotResurrectionProc();
            NUiGameResult* result = RunningResult();
            return RequestCount(eHttp_GameResult) > 0 && result && result->isVisible();
        });
    ASSERT_TRUE(ended) << "no result screen; state " << g_pNStage->GetStageState() << "; " << LastWords();
    ASSERT_TRUE(Settle(30)) << LastWords();
    ASSERT_EQ(Requests(eHttp_GameResult).size(), 1u);
    const bool cleared = Int(Requests(eHttp_GameResult)[0]["bClear"]) == 1;

    NUiGameResult* result = RunningResult();
    ASSERT_NE(result, nullptr);
    Tap(result->GetFindTagUi(103));  // back to the lobby
    ASSERT_TRUE(Step(30, [] { return InLobby(); })) << LastWords();
    ASSERT_TRUE(Settle()) << LastWords();
    EXPECT_EQ(g_pNLobby->m_ReturnType, eLOBBY_RETURN_LOBBY);
    EXPECT_EQ(mgr->m_CurUiType, eLOBBY_UI_LOBBY);

    // The account bar shows the server's gold, which the stage has raised when it was cleared.
    const int gold = ServerState()["gold"].asInt();
    EXPECT_EQ(g_pNMyInfo->m_Gold, gold);
    if (cleared) EXPECT_GT(gold, goldBefore);
    NUiGameLobby* back = g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby();
    ASSERT_NE(back, nullptr);
    auto* goldText = dynamic_cast<NUiText*>(back->GetFindTagUi(201));
    ASSERT_NE(goldText, nullptr);
    EXPECT_EQ(std::string(goldText->GetText()), NHelper::GetCommaString(gold));
}

// The box-full warning before a stage: its confirm starts the stage all the same.
TEST_F(QuestEndToEnd, ConfirmingTheBoxFullWarningStartsTheStage) {
    server->withWorld([](testsupport::StandInWorld& w) {
        ClearFirstWorld(w);
        SeeEveryTutorial(w);
    });
    ASSERT_TRUE(EnterLobby()) << LastWords();
    NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
    Tap(mgr->getUiGameLobby()->GetFindTagUi(170));  // the quest button
    ASSERT_TRUE(Step(5, [&] { return mgr->m_CurUiType == eLOBBY_UI_QUEST && mgr->getUiGameQuest(); }));
    ASSERT_TRUE(Settle()) << LastWords();
    NUiGameQuest* quest = mgr->getUiGameQuest();
    ASSERT_FALSE(quest->GetNormalWorlds().empty());
    Tap(quest->GetNormalWorlds()[0].button);
    ASSERT_TRUE(Step(1));
    const int first = quest->GetNormalWorlds()[0].id + 1;
    NUiButton* round = nullptr;
    for (const auto& r : quest->GetRounds())
        if (r.id == first) round = r.button;
    ASSERT_NE(round, nullptr);
    Tap(round);
    ASSERT_TRUE(Step(1));
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_HELPER);
    ASSERT_TRUE(Step(1));
    ASSERT_NE(g_pNMyInfo->GetSelectHelperInfo(), nullptr);

    g_pNMyInfo->m_MaxCharSlot = g_pNMyInfo->GetPlayerInfoCount();  // the box is full on this side
    Tap(quest->GetFindTagUi(159));                                 // start
    auto* warning = dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(25)));
    ASSERT_NE(warning, nullptr) << AskedFor();
    EXPECT_TRUE(Requests(eHttp_GameStart).empty());
    ASSERT_TRUE(Settle());
    Tap(warning->getUiBtnRight());
    ASSERT_TRUE(Step(5, [this] { return !Requests(eHttp_GameStart).empty(); })) << LastWords();
    EXPECT_EQ(Int(Requests(eHttp_GameStart)[0]["Stage"]), first);
}

}  // namespace
