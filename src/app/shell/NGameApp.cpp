#include "app/shell/NGameApp.h"

#include "app/bridge/NInApp.h"
#include "app/bridge/NIndicator.h"
#include "app/bridge/NSocialBase.h"
#include "app/shell/NTitleScene.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "foundation/NHelper.h"
#include "model/NGameConfig.h"

engine::ResolutionPolicy NGameApp::PolicyForFrame(float width, float height) {
    return height / kDesignHeight > width / kDesignWidth ? engine::ResolutionPolicy::FIXED_WIDTH
                                                         : engine::ResolutionPolicy::FIXED_HEIGHT;
}

void NGameApp::ApplyFrameSize(float width, float height) {
    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(width, height);
    d->setDesignResolutionSize(kDesignWidth, kDesignHeight, PolicyForFrame(width, height));
}

bool NGameApp::applicationDidFinishLaunching() {
    engine::Director* d = engine::Director::getInstance();
    const engine::Size frame = d->getFrameSize();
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
