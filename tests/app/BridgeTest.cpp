/*
 * Exercises the bridge between the game and its native host in both directions. Calls made by the
 * game are checked through the strings they leave in host.calls, while callbacks from the host are
 * fired by calling the exported JNI functions directly. The objects involved are global
 * singletons, so tests reset or drain the ones whose leftovers would matter. Time moves when a
 * test moves it: Step ticks the scheduler for timers, and mainLoop(0) runs one frame so that
 * queued callbacks and scene changes take effect. The closing Settings test stands apart and
 * checks how page addresses are chosen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/bridge/NAdmob.h"
#include "app/bridge/NInApp.h"
#include "app/bridge/NMessageBox.h"
#include "app/bridge/NNative.h"
#include "app/bridge/NSocialBase.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NPatch.h"
#include "app/startup/NSettings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "support/NetTestFixture.h"
#include "support/RecordingScreens.h"

namespace {

class Bridge : public testsupport::NetTestFixture {
protected:
    // The base set-up has to come first, and Init then readies the indicator that tests share. The
    // tests below rely on a count that starts at zero; a lone stop, for instance, is expected to
    // give -1.
    void SetUp() override {
        NetTestFixture::SetUp();
        g_pNIndicator->Init();
    }
    // Ticks in fixed steps of 0.1 s. The 1e-4 margin keeps rounding in the summed float from
    // adding a tick, so Step(1.4f) makes 14 updates. A length that is no multiple of 0.1 is
    // rounded up: 0.25 would make three.
    void Step(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f)
            engine::Director::getInstance()->getScheduler()->update(0.1f);
    }
    // The layer is added under kTag, the tag by which the title scene's own layer is found too.
    // The zero-length frame lets the queued scene start running before the state is set, so the
    // state's entry work happens inside a live scene.
    testsupport::RecordingTitleScene* RunTitle(NTitleScene::eTitle_State state) {
        engine::Scene* scene = engine::Scene::create();
        auto* title = testsupport::RecordingTitleScene::create();
        scene->addChild(title, 0, NTitleScene::kTag);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
        title->SetTitleState(state);
        return title;
    }
};

// Starts nest: after two starts the first stop only lowers the count, so input stays off and the
// host hears nothing. The second stop reaches zero, turns input on and is forwarded. That is why
// the log holds two starts but a single stop.
TEST_F(Bridge, IndicatorCountsStartsAndStops) {
    g_pNIndicator->StartIndicator(true);
    g_pNIndicator->StartIndicator(true);
    g_pNIndicator->StopIndicator();
    EXPECT_FALSE(InputOn());
    EXPECT_EQ(host.Count("StopIndicator"), 0);
    g_pNIndicator->StopIndicator();
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"StartIndicator", "StartIndicator", "StopIndicator"}));
}

// The count is not clamped at zero. A stray stop gives -1 and is still forwarded; the following
// start brings the count to 0 yet turns input off, so a zero count alone does not prove that input
// is on.
TEST_F(Bridge, StopWithoutStartGoesBelowZero) {
    g_pNIndicator->StopIndicator();
    EXPECT_EQ(g_pNIndicator->GetCount(), -1);
    EXPECT_EQ(host.Count("StopIndicator"), 1);
    // With false the start blocks input without telling the host, hence no StartIndicator in its
    // log.
    g_pNIndicator->StartIndicator(false);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_FALSE(InputOn());
    EXPECT_EQ(host.Count("StartIndicator"), 0);
    g_pNIndicator->StopIndicator();
    EXPECT_TRUE(InputOn());
}

// The checks sit on both sides of the 1.5 s limit: 1.4 s is too early, and the next 0.2 s brings
// the total to 1.6 s. Such a start is not sent to the host.
TEST_F(Bridge, TimedStartReleasesItself) {
    g_pNIndicator->StartWaitIndicator(1.5f);
    Step(1.4f);
    EXPECT_FALSE(InputOn());
    Step(0.2f);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_EQ(host.Count("StartIndicator"), 0);
}

// Each timed start keeps its own timer. The first ends at 1.0 s and the second, begun at 0.5 s, at
// 1.5 s, so the count is 1 at 1.1 s and 0 at 1.6 s. If the second start replaced the first timer,
// one hold would never be released.
TEST_F(Bridge, OverlappingTimedStartsEachGetAStop) {
    g_pNIndicator->StartWaitIndicator(1.0f);
    Step(0.5f);
    g_pNIndicator->StartWaitIndicator(1.0f);
    Step(0.6f);
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);
    Step(0.5f);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_TRUE(InputOn());
}

TEST_F(Bridge, MessageBoxActionsByTypeAndButton) {
    // One row per box type and button, followed by the expected effects. The last rows use a
    // button or a type outside the handled range and expect no effect.
    struct Case {
        int type, button;
        int exits, goTitle, patchRetry, downList, sentAgain;
        std::string opened;
    } cases[] = {
        {1, 0, 1, 0, 0, 0, 0, ""},     {1, 1, 0, 0, 0, 0, 0, ""},  //
        {2, 0, 0, 0, 1, 0, 0, ""},     {2, 1, 1, 0, 0, 0, 0, ""},  //
        {3, 1, 1, 0, 0, 0, 0, ""},                                 //
        {4, 0, 1, 0, 0, 0, 0, ""},     {4, 1, 1, 0, 0, 0, 0, ""},  //
        {5, 0, 0, 0, 0, 0, 0, "page"}, {5, 1, 1, 0, 0, 0, 0, ""},  //
        {6, 0, 0, 1, 0, 0, 0, ""},     {6, 1, 0, 1, 0, 0, 0, ""},  //
        {7, 0, 1, 0, 0, 0, 0, ""},     {7, 1, 1, 0, 0, 0, 0, ""},  //
        {8, 0, 1, 0, 0, 0, 0, ""},     {8, 1, 0, 0, 0, 0, 0, ""},  //
        {9, 0, 0, 0, 0, 0, 1, ""},     {9, 1, 0, 0, 0, 0, 0, ""},  //
        {10, 0, 0, 0, 0, 0, 0, ""},                                // no title layer: nothing
        {10, 1, 0, 0, 0, 0, 0, ""},                                //
        {1, 2, 0, 0, 0, 0, 0, ""},     {11, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " button " + std::to_string(c.button));
        // An ended director or a pending scene change would outlast the row that caused it; the
        // exit from type 1, button 0 would then also show up in the next row.
        engine::Director::getInstance()->resetForTests();
        NSingleton<NStage>::ResetInstance();
        // Built anew for each row so that its counters start at zero. It is not passed to the
        // message box, which has to reach it through shared state while it is alive.
        testsupport::RecordingPatch patch;
        host.Clear();
        sent.clear();
        g_Http->m_UpdatePage = "page";
        g_Http->SendNormalStageEventListReq();
        Fail(sent.back().get());  // one request held for a retry
        // Counted after the first send and its failure, so the difference below covers only what
        // the button sends. Type 9 with button 0 sends the held request again and gives 1.
        size_t before = sent.size();
        g_pNMsgBox->NMessageBoxEventCallback(c.type, c.button);
        EXPECT_EQ(engine::Director::getInstance()->isEnded(), c.exits > 0);
        EXPECT_EQ(engine::Director::getInstance()->isNextScenePending(), c.goTitle > 0);
        EXPECT_EQ(patch.retryCount, c.patchRetry);
        EXPECT_EQ(patch.startDownListCount, c.downList);
        EXPECT_EQ(int(sent.size() - before), c.sentAgain);
        EXPECT_EQ(host.Count("openURL"), c.opened.empty() ? 0 : 1);
        if (!c.opened.empty()) {
            EXPECT_EQ(host.calls.back(), "openURL(" + c.opened + ")");
        }
        // The list belongs to the global g_Http, so a request held in this row would still be
        // waiting in the next one.
        g_Http->m_FailList.clear();
    }
}

// Covers types that act on a running title layer; in the table above type 10 does nothing because
// there is none.
TEST_F(Bridge, BoxesThatNeedTheTitleLayer) {
    testsupport::RecordingPatch patch;
    auto* title = RunTitle(NTitleScene::eTITLE_STATE_CDN_START);
    ASSERT_EQ(title->enterCount[NTitleScene::eTITLE_STATE_CDN_START], 1);
    // Retry while already in the information-file step runs it again.
    g_pNMsgBox->NMessageBoxEventCallback(eMESSAGEBOX_TYPE_CDN_FAIL, 0);
    EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_CDN_START);
    // The state value is the same before and after, so only the entry count shows that the step
    // ran again.
    EXPECT_EQ(title->enterCount[NTitleScene::eTITLE_STATE_CDN_START], 2);
    g_pNMsgBox->NMessageBoxEventCallback(eMESSAGEBOX_TYPE_MOBILE_DATA, 0);
    EXPECT_EQ(patch.startDownListCount, 1);
    // The other button must not start the download list, so the count stays at the 1 left by the
    // call before.
    g_pNMsgBox->NMessageBoxEventCallback(eMESSAGEBOX_TYPE_MOBILE_DATA, 1);
    EXPECT_EQ(patch.startDownListCount, 1);
}

TEST_F(Bridge, MessageBoxGoesToTheHost) {
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Exit Game",
                "Do you want to exit the game?", "End", "Cancel");
    // This form takes just a type, a button flag and a format. The title and both button labels
    // are filled in for the caller, and "n=%d" with 5 arrives as "n=5".
    NMessageBoxD(eMESSAGEBOX_TYPE_TABLE_ERROR, eMESSAGEBOX_BTN_FLAG_ONE, "n=%d", 5);
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "CreateMessageBox(8|1|Exit Game|Do you want to exit the game?|End|Cancel)",
                              "CreateMessageBox(7|0|NMessageBoxD|n=5|확인|취소)"}));
}

TEST_F(Bridge, WebViewHoldsTheIndicatorUntilThePageOpens) {
    g_pNWebView->SetOpenedUrl("http://127.0.0.1/a");  // nothing held: the count is untouched
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_EQ(host.Count("StopIndicator"), 0);
    // The address reported above counts as an open page, so the first removal succeeds; the second
    // finds nothing open and returns false.
    EXPECT_TRUE(g_pNWebView->RemoveWebView());
    EXPECT_FALSE(g_pNWebView->RemoveWebView());
    host.Clear();

    // The host receives whole numbers, with the fraction cut off and not rounded: 600.7 becomes
    // 600.
    g_pNWebView->ShowWebView("http://127.0.0.1/notice", 0, 0, 600.7f, 960);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"StartIndicator", "ShowWebView(0|0|600|960)",
                                                    "UpdateURL(http://127.0.0.1/notice)"}));
    EXPECT_FALSE(InputOn());
    g_pNWebView->SetOpenedUrl("http://127.0.0.1/notice");
    // The repeated report must not release the indicator twice, which would leave the count at -1.
    g_pNWebView->SetOpenedUrl("http://127.0.0.1/notice");
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(g_pNWebView->RemoveWebView());
    // Closing a page sets the mark to 1, and the next Update uses it up by setting it to -1. This
    // is how closing one notice leads on to the next.
    EXPECT_EQ(g_pNWebView->m_NoticeMark, 1);
    EXPECT_EQ(g_pNWebView->GetOpenedUrl(), "");
    g_pNWebView->Update();  // no notice lists: nothing more
    EXPECT_EQ(g_pNWebView->m_NoticeMark, -1);
    EXPECT_TRUE(popups.asked.empty());
}

// Both shows share one hold on the indicator. The steps check one second before the limit and half
// a second after it, when the time-out has to give input back by itself.
TEST_F(Bridge, WebViewThatIsNeverReportedReleasesInputAfterATimeout) {
    g_pNWebView->ShowWebView("http://127.0.0.1/a", 0, 0, 600, 960);
    g_pNWebView->ShowWebView("http://127.0.0.1/b", 0, 0, 600, 960);  // a second show holds no more
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);
    Step(NWebViewBase::kOpenTimeout - 1);
    EXPECT_FALSE(InputOn());
    Step(1.5f);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_TRUE(InputOn());
    g_pNWebView->SetOpenedUrl("http://127.0.0.1/b");  // a late report stops nothing more
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);

    // A report in time ends the wait: the time-out later stops nothing.
    g_pNWebView->ShowWebView("http://127.0.0.1/c", 0, 0, 600, 960);
    g_pNWebView->SetOpenedUrl("http://127.0.0.1/c");
    // A timer still running after the report would stop the indicator once more here and take the
    // count to -1.
    Step(NWebViewBase::kOpenTimeout + 1);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
}

TEST_F(Bridge, TitleNoticesThenPopupNotices) {
    g_pNWebView->m_TitleNotices = {"http://127.0.0.1/t1"};
    g_pNWebView->m_PopupNotices = {{"Title", "Body", 0}};
    // Setting the mark by hand stands in for closing a web view, so Update moves on to the next
    // notice.
    g_pNWebView->m_NoticeMark = 1;
    g_pNWebView->Update();
    EXPECT_EQ(host.Count("ShowWebView"), 1);
    // The mark has to be set again because each Update that acts on it consumes it. The
    // ShowWebView count staying at 1 shows that the title notice is not repeated.
    g_pNWebView->m_NoticeMark = 1;
    g_pNWebView->Update();  // title list exhausted: the popup notice
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].type, 1);
    EXPECT_EQ(popups.asked[0].title, "Title");
    EXPECT_EQ(host.Count("ShowWebView"), 1);
}

TEST_F(Bridge, ToastAndClipboard) {
    // Toast text is cut to 255 characters, so 45 of the 300 are dropped.
    ShowToast("%s", std::string(300, 'x').c_str());
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "ShowToast(" + std::string(255, 'x') + ")");
    host.Clear();
    // String 157 is not loaded: its fallback text is not a one-text format, so the copied text shows alone.
    CopyString2ClipBoard("code %d", 42);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CopyString2ClipBoard(code 42)", "ShowToast(code 42)"}));
    OnPellwickXSellPopup("a", "b");
    EXPECT_EQ(host.calls.back(), "OnPellwickXSellPopup(a|b)");
    host.otherAudioPlaying = true;
    EXPECT_TRUE(GetOtherAudioPlaying());
}

// With no host installed, queries answer false and other calls do nothing. The recording host
// still exists but is detached, so its empty log proves that no call reached it.
TEST_F(Bridge, NoHostMeansNoOpsAndFalse) {
    NNative::Install(nullptr);
    EXPECT_FALSE(NNative::GetOtherAudioPlaying());
    EXPECT_FALSE(NNative::FB_GetHasToken());
    EXPECT_FALSE(NNative::GetCanShowUnityAds());
    NNative::CreateMessageBox(1, 0, "t", "x", "a", "b");
    g_pNIndicator->StartIndicator(true);
    g_pNIndicator->StopIndicator();
    EXPECT_TRUE(host.calls.empty());
    // Puts the fixture's host back so that whatever runs after this test finds one installed.
    NNative::Install(&host);
}

TEST_F(Bridge, NativeCallbacksRunOnTheNextFrame) {
    // A fresh instance ensures that the event and account read at the end come from the callback
    // fired below.
    NSingleton<NFacebook>::ResetInstance();
    g_Http->SendNormalStageEventListReq();
    Fail(sent.back().get());
    size_t before = sent.size();
    Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(nullptr, nullptr, eMESSAGEBOX_TYPE_NO_RESPONSE, 0);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 6, nullptr, 1);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 0, "http://127.0.0.1/p", 0);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 4, "push-token", 0);
    // Type 99 matches no known event and must pass through the queue without disturbing the
    // others.
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 99, "x", 0);
    Java_com_Torvelin_vx_NNative_nativeDeviceIDCallback(nullptr, nullptr, "device-1");
    Java_com_Torvelin_vx_NNative_nativeFacebookCallback(nullptr, nullptr, 6, 0, "fb-account");
    // Callbacks only queue their work. Nothing may have changed until the frame below runs, or
    // game state would be altered from inside the host's call.
    EXPECT_EQ(sent.size(), before);
    EXPECT_EQ(g_pNStage->GetCallState(), 0);

    engine::Director::getInstance()->mainLoop(0);
    EXPECT_EQ(sent.size(), before + 1);  // box 9's retry
    EXPECT_EQ(g_pNStage->GetCallState(), 1);
    EXPECT_EQ(g_pNWebView->GetOpenedUrl(), "http://127.0.0.1/p");
    EXPECT_EQ(g_pNGameConfig->GetPushToken(), "push-token");
    EXPECT_EQ(g_pNMyInfo->m_DeviceID, "device-1");
    EXPECT_EQ(g_pNFacebook->m_Event, 6);
    EXPECT_EQ(std::string(g_pNFacebook->GetAccount()), "fb-account");
}

TEST_F(Bridge, GeneralEventsAndTheOtherCallbacks) {
    NSingleton<NInApp>::ResetInstance();
    NSingleton<NGooglePlus>::ResetInstance();
    ASSERT_TRUE(g_pNInApp->RequestPurchase(777, "gems"));  // a store result counts only for a running purchase
    // Marks a page as open, so that the type 1 event has something to close.
    g_pNWebView->SetOpenedUrl("http://127.0.0.1/open");
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 1, "", 0);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, "receipt", 2);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 5, "x", 9);
    Java_com_Torvelin_vx_NNative_nativeGooglePlusCallback(nullptr, nullptr, 1, 3, "");
    Java_com_Torvelin_vx_NNative_nativeUnityAdsCallback(nullptr, nullptr, 202);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(host.Count("RemoveWebView"), 0);

    engine::Director::getInstance()->mainLoop(0);
    // Type 1 closes the open web view and marks it for the notice step.
    EXPECT_EQ(host.Count("RemoveWebView"), 1);
    EXPECT_EQ(g_pNWebView->GetOpenedUrl(), "");
    EXPECT_EQ(g_pNWebView->m_NoticeMark, 1);
    // Type 3 reaches the purchase, whose tick settles it in the same frame (no shop row, so no request).
    EXPECT_EQ(g_pNInApp->m_Receipt, "receipt");
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
    EXPECT_EQ(g_pNGooglePlus->m_Event, 1);
    EXPECT_EQ(g_pNGooglePlus->m_EventValue, 3);
    // The finished video asks for its reward.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->getFlag(), 1);
    // No reply has been given to the reward request, so the indicator is still held.
    EXPECT_NE(g_pNIndicator->GetCount(), 0);
}

TEST_F(Bridge, BannerFlagsGoToTheHostAsIntegers) {
    g_pNAdmob->SetVisibleBanner(true, false);
    g_pNAdmob->SetVisibleBanner(false, true);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetVisivleBanner(1|0)", "SetVisivleBanner(0|1)"}));
}

TEST_F(Bridge, TitleSceneHoldsTheTitleLayerAndSetsTheSceneKind) {
    // Starts from a different kind, so the title kind read below must come from building or
    // running the title scene.
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    engine::Scene* scene = NTitleScene::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<NTitleScene*>(scene->getChildByTag(NTitleScene::kTag)), nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(0);
    EXPECT_EQ(g_pNStage->GetSceneType(), eSCENE_TYPE_TITLE);
    EXPECT_NE(NTitleScene::GetRunningTitle(), nullptr);
}

// Each page follows its own variable: the update page's must not move the review page.
TEST(Settings, PagesFollowTheirOwnEnvironmentVariables) {
    // Passing null removes a value set in code, so the lookup falls through to the environment or
    // the default.
    SetSetting(eSetting::UpdatePage, nullptr);
    SetSetting(eSetting::ReviewPage, nullptr);
    // Copied into a string so that later comparisons use the value found at the start, without
    // spelling out a default here.
    const std::string review = GetReviewPage();
    setenv("QB_UPDATE_PAGE", "http://u.example/update", 1);
    EXPECT_STREQ(GetUpdatePage(), "http://u.example/update");
    EXPECT_EQ(GetReviewPage(), review);
    setenv("QB_REVIEW_PAGE", "http://r.example/review", 1);
    // This page was already read once above, so seeing the new value shows that the variable is
    // looked up on each call and not cached.
    EXPECT_STREQ(GetReviewPage(), "http://r.example/review");
    // A value set in code wins over the environment variable, which is still set at this point.
    SetSetting(eSetting::ReviewPage, "http://set.example/");
    EXPECT_STREQ(GetReviewPage(), "http://set.example/");
    SetSetting(eSetting::ReviewPage, nullptr);
    unsetenv("QB_UPDATE_PAGE");
    unsetenv("QB_REVIEW_PAGE");
    EXPECT_EQ(GetReviewPage(), review);
}

}  // namespace
