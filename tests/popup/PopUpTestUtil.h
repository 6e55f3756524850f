/*
 * Gives popup tests a common fixture: it resets the shared singletons, puts the global popup
 * manager on a running scene and lets a test drive frames and touches by hand. Animations advance
 * when a test calls Frames, which steps the director at a fixed rate, so results depend on frame
 * counts and not on real time. TearDown undoes what SetUp installed, so that popups, textures and
 * model state do not leak into the next test. A derived fixture has to call the base SetUp first
 * and the base TearDown last.
 */
#pragma once

#include <gtest/gtest.h>

#include "battle/NStage.h"
#include "engine/base/Clock.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "foundation/NTbl.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"
#include "support/PopUpLayouts.h"
#include "support/RecordingNative.h"
#include "support/RecordingStageAudio.h"

namespace popuptest {

constexpr float kDt = 1.0f / 60.0f;

// A running scene with the popup manager on it, the message popup's layout on the search path, a fresh
// account and the requests recorded.
class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        engine::TextureCache::getInstance().resetForTests();
        testsupport::ResetModelState();
        NSingleton<NStage>::ResetInstance();
        NStage::SetAudio(&audio);
        // Each read moves the clock on by 1000, so the first gives 1000 and the second 2000. The
        // lambda captures this, so TearDown has to unset it before the fixture is destroyed.
        engine::Clock::setTickSource([this] { return m_Tick += 1000; });
        ASSERT_TRUE(testsupport::LoadStringTable({{22, "Confirm"},
                                                  {89, "Cancel"},
                                                  {1078, "Close"},
                                                  {1648, "Retry"},
                                                  {1669, "Later"},
                                                  {1681, "Rate"},
                                                  {75, "Shop"},
                                                  {1268, "No gems"},
                                                  {144, "Revive?"}}));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        Frames(1);
        scene->addChild(g_pNPopUpMgr, 2);
        g_pNPopUpMgr->Init();
    }
    void TearDown() override {
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
        engine::Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().resetForTests();
        testsupport::ResetModelState();
        // The recorder is a member of the fixture, so the stage must drop its address before the
        // fixture goes.
        NStage::SetAudio(nullptr);
        NSingleton<NStage>::ResetInstance();
        engine::Clock::setTickSource(nullptr);
        engine::MainQueue::getInstance().clear();
    }

    // One frame is 1/60 s: Frames(6) is 0.1 s and the 40 frames of Settle are about 0.67 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
    }
    // Long enough for any open or close animation to end and the manager to remove what closed.
    void Settle() { Frames(40); }

    static NUiGamePopUpBase* Add(int type, const char* title = nullptr, const char* text = "Hello") {
        return g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), title, text);
    }
    static NUiGamePopUpBase* Get(int type) { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(type)); }
    // A popup that is closing still counts until the manager removes it, so tests call Settle
    // before they expect 0.
    static size_t Count() { return g_pNPopUpMgr->getChildrenCount(); }

    // Presses and releases at one point with no frame between. Each tap takes a new id, so it
    // cannot be read as part of an earlier touch.
    void Tap(engine::Vec2 at) {
        int id = ++m_TouchId;
        auto* d = engine::Director::getInstance()->getTouchDispatcher();
        d->handleTouches(engine::TouchDispatcher::Phase::Began, 1, &id, &at);
        d->handleTouches(engine::TouchDispatcher::Phase::Ended, 1, &id, &at);
    }

    // As members, these exist before SetUp runs and last until after TearDown.
    testsupport::ScopedPopUpLayouts layouts;
    testsupport::RecordedRequests http;
    testsupport::RecordingNative host;
    testsupport::RecordingStageAudio audio;
    engine::Scene* scene = nullptr;
    uint32_t m_Tick = 0;
    int m_TouchId = 0;
};

}  // namespace popuptest
