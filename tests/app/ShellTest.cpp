/*
 * Runs the switch scene, the lobby scene and the application delegate against recorders that take
 * the place of the native side, the stage audio and the social services. The fixture points the
 * engine at a fresh data directory, and the tests then drive the director frame by frame or call
 * the delegate's handlers directly. Results are read from the running scene, the global objects or
 * the recorders' call lists. The recorders are shared with global code by pointer, so they are
 * installed after the base set-up and taken out before the base tear-down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bridge/NIndicator.h"
#include "app/shell/NGameApp.h"
#include "app/shell/NLobbyScene.h"
#include "app/shell/NSwitchScene.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "lobby/NLobby.h"
#include "model/NGameConfig.h"
#include "support/NetTestFixture.h"
#include "support/RecordingNative.h"
#include "support/RecordingSocial.h"
#include "support/RecordingStageAudio.h"
#include "support/ScopedGlobal.h"
#include "support/TestDirs.h"

namespace {

class Shell : public testsupport::NetTestFixture {
protected:
    void SetUp() override {
        testsupport::NetTestFixture::SetUp();
        m_Root = testsupport::FreshTestDir("qb_shell_");
        // The data root moves before the singletons are reset, so that files a new instance opens
        // under it belong to this test's directory.
        engine::FileUtils::getInstance().setDataRoot(m_Root);
        NGameConfig::ResetInstance();
        NSingleton<NLobby>::ResetInstance();
        NNative::Install(&native);
        NStage::SetAudio(&audio);
    }
    void TearDown() override {
        // Global code holds plain pointers to two fixture members, so both are withdrawn before
        // those members are destroyed.
        NStage::SetAudio(nullptr);
        NNative::Install(nullptr);
        NGameConfig::ResetInstance();
        testsupport::NetTestFixture::TearDown();
        std::filesystem::remove_all(m_Root);
    }

    testsupport::RecordingNative native;
    testsupport::RecordingStageAudio audio;
    std::string m_Root;
};

TEST_F(Shell, SwitchSceneWaitsThenFadesToTheLobby) {
    engine::Director* director = engine::Director::getInstance();
    // Read before the scene is made, because the check further down is relative: the switch must
    // leave the count as it found it.
    const int busy = g_pNIndicator->GetCount();
    director->runWithScene(NSwitchScene::scene());
    director->mainLoop(0);
    engine::Scene* first = director->getRunningScene();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<NSwitchScene*>(first->getChildByTag(NSwitchScene::kTag)), nullptr);
    // Its busy start is given back once it is on the stage.
    EXPECT_EQ(g_pNIndicator->GetCount(), busy);
    EXPECT_EQ(director->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);

    // 0.1 second of waiting is too short: the scene stays and no replacement is queued.
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_FALSE(director->isNextScenePending());
    // Paused, it waits for the resume.
    director->pause();
    // Five frames add up to 0.5 second, more than the whole wait, so a timer that ran on while
    // paused would show here.
    for (int i = 0; i < 5; ++i) director->mainLoop(0.1f);
    EXPECT_EQ(director->getRunningScene(), first);
    director->resume();
    // Unpaused time is now 0.1 + 0.15 = 0.25 second, which must complete the wait. The zero-length
    // frame after it lets the queued scene take the stage without adding time.
    director->mainLoop(0.15f);
    director->mainLoop(0);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), NSwitchScene::kFadeSeconds);
    for (int i = 0; i < 10; ++i) director->mainLoop(0.1f);
    engine::Scene* lobby = director->getRunningScene();
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(dynamic_cast<NLobbyScene*>(lobby->getChildByTag(NLobbyScene::kTag)), nullptr);
    // One switch only, however long the lobby runs.
    for (int i = 0; i < 10; ++i) director->mainLoop(0.1f);
    // Compares scene pointers, so even a switch to a second, identical lobby would fail.
    EXPECT_EQ(director->getRunningScene(), lobby);
}

TEST_F(Shell, TheDelegatesOtherHandlers) {
    testsupport::RecordingFacebook facebook;
    testsupport::RecordingGooglePlus games;
    // The recorders are declared before the guards that refer to them and therefore outlive them;
    // app, declared last, is destroyed first.
    testsupport::ScopedGlobal<NFacebook> f(g_pNFacebook, &facebook);
    testsupport::ScopedGlobal<NGooglePlus> g(g_pNGooglePlus, &games);
    NGameApp app;

    // A URL goes to the social log-in first, to the games service when the first does not take it.
    facebook.takesUrls = true;
    EXPECT_TRUE(app.openURL("fb123://done", "src", nullptr));
    EXPECT_TRUE(games.calls.empty());
    facebook.takesUrls = false;
    EXPECT_TRUE(app.openURL("games://x", "src", nullptr));
    // The whole list is compared, so it also proves that the earlier URL never reached the games
    // service.
    EXPECT_EQ(games.calls, std::vector<std::string>{"OpenURL games://x"});
    EXPECT_FALSE(app.openURL(nullptr, nullptr, nullptr));
    app.applicationWillTerminate();
    EXPECT_EQ(facebook.calls.back(), "applicationWillTerminate");

    app.applicationWillResignActive();
    EXPECT_FALSE(g_pNStage->GetWindowFocus());
    app.applicationDidBecomeActive();
    EXPECT_TRUE(g_pNStage->GetWindowFocus());

    app.setPushToken("token-1");
    EXPECT_EQ(g_pNGameConfig->GetPushToken(), "token-1");
    app.setPushToken(nullptr);
    // A null token replaces the stored one with an empty string; "token-1" must not survive.
    EXPECT_EQ(g_pNGameConfig->GetPushToken(), "");

    // The page covers the whole visible area.
    engine::Director* d = engine::Director::getInstance();
    NGameApp::ApplyFrameSize(600, 960);
    // Cleared here so that the count of one below covers only the call to openORL.
    native.calls.clear();
    app.openORL("http://127.0.0.1/page");
    const engine::Size size = d->getVisibleSize();
    const engine::Vec2 origin = d->getVisibleOrigin();
    // Coordinates are cut to whole numbers and joined with bars: origin (0, 20) and size 640 by
    // 920 would give "ShowWebView(0|20|640|920)".
    const std::string want = "ShowWebView(" + std::to_string(int(origin.x)) + "|" +
                             std::to_string(int(origin.y)) + "|" + std::to_string(int(size.width)) + "|" +
                             std::to_string(int(size.height)) + ")";
    EXPECT_EQ(native.Count("ShowWebView"), 1);
    EXPECT_NE(std::find(native.calls.begin(), native.calls.end(), want), native.calls.end()) << want;
    app.setDeviceString("d");
    app.setAdid("a");
    app.setVid("v");
}

}  // namespace
