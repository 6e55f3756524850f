/*
 * Starts the game's services and first scene, then passes the host's lifecycle events on.
 * Background, foreground and focus changes go to the stage, and becoming or ceasing to be active
 * is treated as a focus change. The design area is 600 by 960, fitted to the frame by a policy
 * that is chosen at launch and again on a resize.
 */
#include "app/shell/NGameApp.h"

#include "app/bridge/NInApp.h"
#include "app/bridge/NIndicator.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NWebView.h"
#include "app/shell/NTitleScene.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "foundation/NHelper.h"
#include "model/NGameConfig.h"
#include "net/CMyUDP.h"

namespace {

// The datagram socket is one of the singletons built before launch (its mutex with it), though no flow
// opens it: naming it here links it into the program.
[[maybe_unused]] CMyUDP* const* const kStartUpUdp = &g_Udp;

}  // namespace

// Compares how far the frame stretches the design each way. A 1080 by 1920 frame gives 2.0 for
// height against 1.8 for width, so the width is fixed; 1536 by 2048 gives about 2.13 against 2.56,
// so the height is. Equal ratios fix the height.
engine::ResolutionPolicy NGameApp::PolicyForFrame(float width, float height) {
    return height / kDesignHeight > width / kDesignWidth ? engine::ResolutionPolicy::FIXED_WIDTH
                                                         : engine::ResolutionPolicy::FIXED_HEIGHT;
}

void NGameApp::ApplyFrameSize(float width, float height) {
    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(width, height);
    // The policy is worked out anew because a resize can flip it: 1920 by 1080 gives 1.125 against
    // 3.2 and fixes the height.
    d->setDesignResolutionSize(kDesignWidth, kDesignHeight, PolicyForFrame(width, height));
}

bool NGameApp::applicationDidFinishLaunching() {
    engine::Director* d = engine::Director::getInstance();
    const engine::Size frame = d->getFrameSize();
    // Set before the title scene is built, so layout that reads the visible size gets the fitted
    // one.
    d->setDesignResolutionSize(kDesignWidth, kDesignHeight, PolicyForFrame(frame.width, frame.height));
    d->setAnimationInterval(1.0 / 60.0);
    g_pNFacebook->Initialize();
    g_pNGooglePlus->Initialize();
    g_pNGameConfig->Init();
    g_pNIndicator->Init();
    g_pNInApp->Init();
    // Patched files are found before the packaged ones.
    engine::FileUtils::getInstance().addSearchPath(NHelper::GetResFilePath(), true);
    d->runWithScene(NTitleScene::scene());
    return true;
}

void NGameApp::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    g_pNStage->OnDidEnterBackGround();
}

void NGameApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    g_pNStage->OnWillEnterForeGround();
}

void NGameApp::onWindowFocusChanged(bool focus) {
    g_pNStage->OnWindowFocusChanged(focus);
}

bool NGameApp::openURL(const char* url, const char* source, const char* annotation) {
    if (!url) return false;
    // Facebook is asked first, and a URL it accepts is not offered to the second service.
    if (g_pNFacebook->OpenURL(url, source, annotation)) return true;
    return g_pNGooglePlus->OpenURL(url, source, annotation);
}

void NGameApp::applicationWillTerminate() {
    g_pNFacebook->applicationWillTerminate();
}

void NGameApp::applicationDidBecomeActive() {
    g_pNStage->OnWindowFocusChanged(true);
}

void NGameApp::applicationWillResignActive() {
    g_pNStage->OnWindowFocusChanged(false);
}

void NGameApp::setPushToken(const char* token) {
    g_pNGameConfig->SetPushToken(token ? token : "");
}

void NGameApp::openORL(const char* page) {
    if (!page) return;
    engine::Director* d = engine::Director::getInstance();
    // Read on each call, so the page follows the fit left by the last resize.
    const engine::Vec2 origin = d->getVisibleOrigin();
    const engine::Size size = d->getVisibleSize();
    g_pNWebView->ShowWebView(page, origin.x, origin.y, size.width, size.height);
}
