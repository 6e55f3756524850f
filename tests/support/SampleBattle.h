/*
 * Runs battles on the compiled sample data inside a googletest fixture, without real time or real
 * sound. SetUp resets the engine and model singletons, loads every table and starts an empty
 * scene, and TearDown undoes this so that nothing keeps pointing into the fixture. A test usually
 * fills a party, calls StartBattle and then steps the director with Frames or RunUntil. What
 * happened is read from the displays and from the recorders held as members.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "support/ModelFixtures.h"
#include "support/RecordingPopUpMgr.h"
#include "support/RecordingStageAudio.h"
#include "support/TestDirs.h"

namespace testsupport {

// The compiled sample data set (tables, layouts, sheets, animations) with a fresh account, stage and
// director for each test; requests are recorded, sounds too.
class SampleBattleTest : public ::testing::Test {
protected:
    static std::string ResDir() {
        // Without the variable the path is "./Res/", which depends on the working directory of the
        // test program.
        const char* b = std::getenv("QB_BINARY_DIR");
        return std::string(b ? b : ".") + "/Res/";
    }

    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        files.setDataRoot(FreshTestDir("qb_display_"));
        // Must be set before the table loop below, which loads its files by name.
        files.setSearchPaths({ResDir()});
        engine::Director::getInstance()->resetForTests();
        engine::TextureCache::getInstance().resetForTests();
        ResetModelState();
        NSingleton<NStage>::ResetInstance();
        NGameConfig::ResetInstance();
        g_pNStageInfo->Clear();
        NStage::SetAudio(&audio);
        // Each reading moves the clock on by 1000, beginning at 1000, so time depends on the
        // number of readings and not on the machine. The lambda holds this, which is why TearDown
        // has to remove it.
        engine::Clock::setTickSource([this] { return m_Tick += 1000; });
        // A fixed seed makes random choices repeat from run to run. Changing it, or drawing extra
        // numbers, can change the course of a battle.
        engine::Random::seed(3);
        // A table that fails to load ends SetUp at once, with scene still null. googletest then
        // skips the test body but still calls TearDown.
        for (const NTblFile& f : g_NTblFiles) ASSERT_TRUE(f.load(f.name)) << f.name << " in " << ResDir();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        g_pNMyInfo->m_NickName = "Tester";
        g_pNMyInfo->m_Rank = 5;
        g_pNMyInfo->m_CurExp = 80;
    }
    void TearDown() override {
        // The battle and its displays are cleared first, while the stage, the director and the
        // recorder for sounds are all still in place.
        g_pNStage->ClearBattle();
        g_pNStage->GetUiBattleMgr()->Clear();
        engine::Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().resetForTests();
        // The recorder is a member of this fixture, so the stage must let go of it before the
        // fixture is destroyed.
        NStage::SetAudio(nullptr);
        NSingleton<NStage>::ResetInstance();
        engine::Clock::setTickSource(nullptr);
        engine::MainQueue::getInstance().clear();
        ResetModelState();
        engine::FileUtils::getInstance().setSearchPaths({});
    }

    // Party 0 holds these species (server indexes 500, 501 ...), each already in the collection book.
    void Party(std::initializer_list<int> species) {
        // Party({7, 9}) puts species 7 with index 500 in slot 0 and species 9 with index 501 in
        // slot 1. A repeated species still gets an index of its own. Numbering restarts at 500
        // with each call.
        int slot = 0;
        for (int id : species) {
            stPlayerInfo m;
            m.nTableID = id;
            m.nServerIdx = 500 + slot;
            m.nLevel = 3;
            m.nExp = 10;
            g_pNMyInfo->AddPlayerInfo(m);
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, slot, m.nServerIdx);
            g_pNMyInfo->AddBookId(id);
            ++slot;
        }
        g_pNMyInfo->SetSelectPartyIdx(0);
    }

    // A guild raid party of `members` whose leaders are species 1 and up.
    void RaidParty(int members) {
        // RaidParty(2) adds members 900 and 901 with leaders 1 and 2. Each is entered both as a
        // guild member and in the raid list.
        for (int i = 0; i < members; ++i) {
            stGuildMemberInfo m;
            m.nUID = 900 + i;
            m.nLeaderID = 1 + i;
            m.nLeaderLev = 5;
            g_pNGuildInfo->AddMyGuildMember(m);
            g_pNGuildInfo->AddRaidMemberUID(m.nUID);
        }
    }

    // The battle's start (state 1) in a game mode; the quest stage is normal stage 101.
    void StartBattle(eGAME_MODE mode) {
        // The mode and, for a quest, the stage are set before the state change that starts the
        // battle. A failed ASSERT leaves only this helper, so the calling test carries on unless
        // it checks for the failure.
        g_pNStage->SetGameMode(mode);
        if (mode == eGAME_MODE_QUEST) ASSERT_TRUE(g_pNStage->SetStageID(101, true));
        g_pNStage->SetStageState(eSTAGE_STATE_INIT);
        ASSERT_NE(Basic(), nullptr) << "the display did not build";
    }

    static NUiGameBasic* Basic() { return g_pNStage->GetUiBattleMgr()->getUiGameBasic(); }
    static NUiGameResult* Result() { return g_pNStage->GetUiBattleMgr()->getUiGameResult(); }
    static NUiGamePause* Pause() { return g_pNStage->GetUiBattleMgr()->getUiGamePause(); }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
    // Steps frames until the condition holds (at most `limit` frames); whether it held.
    template <typename F>
    bool RunUntil(F done, int limit = 1200) {
        // The condition is tested before each frame, so one that already holds costs no frames.
        // The default limit of 1200 frames is 20 seconds at 1/60 second each.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        // Tests once more, because the last frame may be the one that made the condition true.
        return done();
    }

    RecordingStageAudio audio;
    // Members are built before SetUp and destroyed after TearDown, so popups asked for during
    // either are recorded too.
    RecordingPopUpMgr popups;
    RecordedRequests recorded;
    engine::Scene* scene = nullptr;
    uint32_t m_Tick = 0;
};

}  // namespace testsupport
