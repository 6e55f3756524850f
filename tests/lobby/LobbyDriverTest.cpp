/*
 * Asks the lobby manager for screens, runs frames and checks which screen is current and that the
 * busy indicator's count is back at 0. The fixture only hangs the lobby on the scene; each test
 * calls Init itself, because the file search paths or the return type must be in place before it.
 * The lobby, the indicator and the player, guild and stage models are globals, so they are reset
 * between tests, and in the last test between cases too.
 */
#include <filesystem>
#include <fstream>

#include "LobbyScreenTest.h"
#include "app/bridge/NIndicator.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "support/ModelFixtures.h"

// The lobby driver on the sample data set: the deferred screen switch and where the player lands after a
// battle.
namespace {

class LobbyDriver : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        // A fresh indicator starts the busy count anew, so the exact counts checked below belong
        // to this test.
        NSingleton<NIndicator>::ResetInstance();
        scene->addChild(g_pNLobby);
    }
    void TearDown() override {
        // The lobby is a global that was hung on this test's scene, so it is cleared and detached
        // before the base fixture tears down.
        g_pNLobby->Clear();
        g_pNLobby->removeFromParent();
        NSingleton<NIndicator>::ResetInstance();
        LobbyScreenTest::TearDown();
    }
    NUiGameLobbyMgr* Mgr() { return g_pNLobby->GetUiGameLobbyMgr(); }
    // Null until the quest screen is first made, which the tests use to tell whether a switch has
    // really run. Call it again after running frames instead of keeping an early result.
    NUiGameQuest* Quest() { return Mgr()->getUiGameQuest(); }

    testsupport::RecordedRequests http;
};

TEST_F(LobbyDriver, SwitchRunsOneFrameLaterAndGivesTheIndicatorBack) {
    ASSERT_TRUE(g_pNLobby->Init());
    ASSERT_NE(Mgr()->getUiGameLobby(), nullptr);
    EXPECT_EQ(Quest(), nullptr);

    // Two asks before the frame: the last wins and only one busy level is held.
    Mgr()->SetLobbyUiVisible(eLOBBY_UI_FRIEND, false);
    Mgr()->SetLobbyUiVisible(eLOBBY_UI_QUEST, false);
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);
    EXPECT_EQ(Quest(), nullptr);
    Frames(1);
    ASSERT_NE(Quest(), nullptr);
    EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_QUEST);
    EXPECT_TRUE(Quest()->isVisible());
    EXPECT_EQ(Quest()->m_SubUiType, NUiGameQuest::eQUEST_SUB_WORLD);
    // The friend screen was never built, so the replaced request was dropped, not run and then
    // covered.
    EXPECT_EQ(Mgr()->getUiGameFriend(), nullptr);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);

    // The back button of the world map hands the lobby back to its main screen.
    Quest()->OnBackUp(nullptr, 0);
    Frames(30);
    EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
    // The quest screen is left but not destroyed: it can still be reached, with -1 as its
    // sub-screen.
    EXPECT_EQ(Quest()->m_SubUiType, -1);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
}

TEST_F(LobbyDriver, AScreenThatCannotLoadLeavesTheLobbyUsable) {
    // A damaged layout ahead of the good one on the search path.
    const std::string bad = testsupport::FreshTestDir("qb_lobby_bad_");
    // The temporary stream closes at the end of this statement, so the bad file is complete on
    // disk before anything tries to load it.
    std::ofstream(bad + "/gui_qb_quest.ngui", std::ios::binary) << "not a layout";
    // Only the quest layout exists in the first folder; other files are still found in m_Res,
    // which lets Init and the main screen load normally.
    engine::FileUtils::getInstance().setSearchPaths({bad + "/", m_Res});
    ASSERT_TRUE(g_pNLobby->Init());
    Mgr()->SetLobbyUiVisible(eLOBBY_UI_QUEST, false);
    Frames(2);
    EXPECT_EQ(Quest(), nullptr);
    EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
    // The failed switch must give back its busy level too, or the indicator would stay up over a
    // lobby that is otherwise usable.
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    // The next switch still runs.
    engine::FileUtils::getInstance().setSearchPaths({m_Res});
    Mgr()->SetLobbyUiVisible(eLOBBY_UI_QUEST, false);
    Frames(1);
    EXPECT_NE(Quest(), nullptr);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
}

TEST_F(LobbyDriver, ReturnAfterABattleOpensTheScreenItsEndAskedFor) {
    // Stage 0 sets no stage, sub -100 means no quest screen is expected, round 0 is not checked
    // and unlock -1 means no world opens. Going on from 102 selects round 103, while going on from
    // 108 lands on the world map, sub-screen 0, with 109 to unlock.
    struct Case {
        int ret, stage;
        bool normal;
        int sub, mode, round, unlock;
    } cases[] = {
        {eLOBBY_RETURN_LOBBY, 101, true, -100, 0, 0, -1},
        {eLOBBY_RETURN_WORLD, 101, true, 0, 0, 0, -1},
        {eLOBBY_RETURN_STAGE_LIST, 102, true, 1, 0, 0, -1},
        {eLOBBY_RETURN_NEXT_STAGE, 102, true, 3, 0, 103, -1},
        {eLOBBY_RETURN_NEXT_STAGE, 108, true, 0, 0, 0, 109},  // the world after opens
        {eLOBBY_RETURN_RETRY, 104, true, 3, 0, 104, -1},
        {eLOBBY_RETURN_PVP, 0, true, 5, eGAME_MODE_PVP, 0, -1},
        {eLOBBY_RETURN_PVP_AGAIN, 0, true, 3, eGAME_MODE_PVP, 0, -1},
        {eLOBBY_RETURN_RAID, 0, true, 7, eGAME_MODE_GUILD_RAID, 0, -1},
        {eLOBBY_RETURN_RAID_AGAIN, 0, true, 3, eGAME_MODE_GUILD_RAID, 0, -1},
        {eLOBBY_RETURN_GUILD_PVP, 0, true, 10, eGAME_MODE_GUILD_PVP, 0, -1},
        {eLOBBY_RETURN_GUILD_PVP_AGAIN, 0, true, 3, eGAME_MODE_GUILD_PVP, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "return " << c.ret << " stage " << c.stage);
        // Each case starts from nothing: the old lobby comes off the scene, the model is reset,
        // and the tables are loaded again before stages are looked up.
        g_pNLobby->Clear();
        g_pNLobby->removeFromParent();
        testsupport::ResetModelState();
        ASSERT_TRUE(LoadTables(eLANGUAGE_TYPE_EN));
        NSingleton<NIndicator>::ResetInstance();
        scene->addChild(g_pNLobby);
        // Taken inside the loop, after the reset, so no pointer is carried over from the case
        // before.
        NMyInfo* me = g_pNMyInfo;
        // Clears 101 to 108, which puts 103 within reach after 102 and makes 109 the first stage
        // not yet cleared.
        for (int id = 101; id <= 108; ++id) {
            stStageClearInfo clear{id, 2};
            me->AddStageClearInfo(clear);
        }
        g_pNGuildInfo->m_RaidMapID = 1;
        g_pNGuildInfo->m_RaidBossHpPer = 50.0f;
        g_pNGuildInfo->m_bPvPOpen = true;
        // Starts every case in quest mode, so the PvP, raid and guild battle modes expected below
        // must have been set by the lobby's return handling.
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        if (c.stage) ASSERT_TRUE(g_pNStage->SetStageID(c.stage, c.normal));
        // Must be set before Init, which picks the screen to open from it; the frame after Init
        // then runs the switch.
        g_pNLobby->m_ReturnType = c.ret;

        ASSERT_TRUE(g_pNLobby->Init());
        Frames(1);
        EXPECT_EQ(g_pNIndicator->GetCount(), 0);
        if (c.sub == -100) {
            EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
            EXPECT_EQ(Quest(), nullptr);
            continue;
        }
        ASSERT_NE(Quest(), nullptr);
        EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_QUEST);
        EXPECT_EQ(Quest()->m_SubUiType, c.sub);
        EXPECT_EQ(g_pNStage->GetGameMode(), c.mode);
        if (c.round) EXPECT_EQ(Quest()->m_SelectRoundID, c.round);
        // Checked for every row that opens the quest screen, so the rows with -1 also prove that
        // no world is unlocked by mistake.
        EXPECT_EQ(Quest()->m_UnlockWorldID, c.unlock);
    }
}

}  // namespace
