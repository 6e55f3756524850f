#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/bridge/NSocialBase.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "support/ModelFixtures.h"
#include "support/RecordingNative.h"
#include "support/RecordingPopUpMgr.h"
#include "support/RecordingStageAudio.h"
#include "support/TestDirs.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace lobbytest {

// The lobby screens over the compiled sample data set (layouts, sheets, texts), on a running scene, with a
// recording host, popups and sound.
class LobbyScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("QB_BINARY_DIR");
        m_Res = std::string(build ? build : ".") + "/Res/";
        auto& files = engine::FileUtils::getInstance();
        files.setDataRoot(testsupport::FreshTestDir("qb_lobby_"));
        files.setSearchPaths({m_Res});
        engine::Director::getInstance()->resetForTests();
        engine::TextureCache::getInstance().resetForTests();
        testsupport::ResetModelState();
        NSingleton<NStage>::ResetInstance();
        NStage::SetAudio(&audio);
        NGameConfig::ResetInstance();
        ASSERT_TRUE(LoadTables(eLANGUAGE_TYPE_EN));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        Frames(1);
    }
    void TearDown() override {
        testsupport::ResetModelState();
        engine::Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().resetForTests();
        NStage::SetAudio(nullptr);
        NSingleton<NStage>::ResetInstance();
        NGameConfig::ResetInstance();
        engine::MainQueue::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths({});
    }

    // The tables in a language, as the title's table step loads them.
    static bool LoadTables(int language) {
        NTblClearAll();
        g_pNGameConfig->SetLanguage(language, true);
        for (const NTblFile& f : g_NTblFiles)
            if (!f.load(f.name)) return false;
        return true;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // A released-inside touch on the button, as the widget sends it.
    static void Tap(NUiPane* button) {
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    }
    // A finger that goes down in the middle of the pane, moves by (dx, dy) on the frame (y downward) in
    // small steps through the director's touch dispatch, a frame each, and lifts.
    static void Slide(NUiPane* pane, float dx, float dy, int steps) {
        ASSERT_NE(pane, nullptr);
        engine::Director* d = engine::Director::getInstance();
        const engine::Size size = pane->getContentSize();
        const engine::Vec2 at =
            d->convertToUI(pane->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        int id = 1;
        float x = at.x, y = at.y;
        d->handleTouchesBegin(1, &id, &x, &y);
        Frames(1);
        for (int step = 1; step <= steps; ++step) {
            x = at.x + dx * step / steps;
            y = at.y + dy * step / steps;
            d->handleTouchesMove(1, &id, &x, &y);
            Frames(1);
        }
        d->handleTouchesEnd(1, &id, &x, &y);
    }
    // A drag up by dy (down for a negative dy); then the list coasts to a stop.
    static void Drag(NUiPane* pane, float dy, int steps = 8) {
        Slide(pane, 0, -dy, steps);
        Frames(120);
    }
    static std::string Text(NUiPane* pane) {
        auto* text = dynamic_cast<NUiText*>(pane);
        return text && text->GetText() ? text->GetText() : "<none>";
    }
    static std::string Str(int id) { return g_pNTblString->GetString(id); }

    std::string m_Res;
    testsupport::RecordingStageAudio audio;
    testsupport::RecordingNative host;
    testsupport::RecordingPopUpMgr popups;
    engine::Scene* scene = nullptr;
};

}  // namespace lobbytest
