/*
 * Runs the lobby as a layer around two long-lived global nodes, the lobby driver and the popup
 * manager, which are attached on the way in and detached on the way out instead of being created
 * here. init holds the busy indicator and prepares the driver, onEnter starts the frame updates
 * and takes over the popups, and the end of the entering transition releases the indicator and
 * starts the lobby. m_bLobbyRuns guards the per-frame and key calls into the driver, so a failed
 * or cleared lobby is left alone.
 */
#include "app/shell/NLobbyScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/bridge/NAdmob.h"
#include "app/bridge/NIndicator.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NWebView.h"
#include "battle/NStage.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"

namespace {

const char* const kLobbySounds[] = {
    "FX_Button_01",        "FX_monsterslot_01",      "FX_charactermove_01", "FX_holein_01",
    "FX_capsulesmog_01",   "FX_capsuledrop_01",      "FX_capsuleopen_01",   "FX_capsuleopen_02",
    "FX_capsulequirbo_01", "FX_capsulequirbogem_01", "FX_enhance_01",       "FX_reward_01",
    "FX_sell_01",          "FX_enhancefail_01",      "FX_evolution_01",
};

// The letterbox picture covers the whole visible area, centred.
void CoverVisibleArea(engine::Sprite* sprite) {
    engine::Director* d = engine::Director::getInstance();
    const engine::Size visible = d->getVisibleSize();
    const engine::Vec2 origin = d->getVisibleOrigin();
    const engine::Size size = sprite->getContentSize();
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    // The larger ratio leaves no gap. A 600 by 960 picture in a 600 by 1200 area gets max(1.0,
    // 1.25) = 1.25 and overhangs to 750 wide. An empty picture keeps its scale, which avoids
    // dividing by zero.
    if (size.width > 0 && size.height > 0)
        sprite->setScale(std::max(visible.width / size.width, visible.height / size.height));
}

}  // namespace

NLobbyScene* NLobbyScene::create() {
    auto* layer = new NLobbyScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The layer now belongs to the autorelease pool, so a caller has to add it to a parent or
    // retain it to keep it.
    layer->autorelease();
    return layer;
}

engine::Scene* NLobbyScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (NLobbyScene* layer = create()) scene->addChild(layer, 0, kTag);
    return scene;
}

// A scene dropped before its entering transition ended still gives its busy count back.
NLobbyScene::~NLobbyScene() {
    StopBusyOnce();
}

bool NLobbyScene::init() {
    if (!engine::Layer::init()) return false;
    g_pNIndicator->StartIndicator(true);
    // Records the start made above, so that StopBusyOnce knows there is one to give back.
    m_bBusy = true;
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    // The seed has one-second steps, so two layers made within the same second start the same
    // random sequence.
    srand48(static_cast<long>(std::time(nullptr)));
    if (engine::Sprite* box = engine::Sprite::create("letterbox.png")) {
        CoverVisibleArea(box);
        addChild(box);
    }
    // A node can have only one parent, and the driver may still hang in an earlier scene.
    g_pNLobby->removeFromParent();
    NHelper::SetNodePosByResloution(g_pNLobby);
    addChild(g_pNLobby);
    // Without its main screen the lobby cannot run; the layer is still made so the scene switch never
    // lands on nothing, and input comes back at once.
    if (!g_pNLobby->Init()) {
        std::fprintf(stderr, "the lobby main screen could not be made\n");
        g_pNLobby->removeFromParent();
        StopBusyOnce();
        // Marks the start as already done, which keeps onEnterTransitionDidFinish from calling
        // ProcLobbyStart on a driver that failed. m_bLobbyRuns stays false, while the services are
        // still stepped.
        m_bStarted = true;
        return true;
    }
    m_bLobbyRuns = true;
    return true;
}

void NLobbyScene::onEnter() {
    engine::Layer::onEnter();
    PreloadSound();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    schedule([this](float dt) { Update(dt); }, "NLobbyScene::Update");
    // The popups sit above the screens as the last child; the manager moves here from the scene it was in.
    if (g_pNPopUpMgr->getParent()) g_pNPopUpMgr->removeFromParentAndCleanup(true);
    NHelper::SetNodePosByResloution(g_pNPopUpMgr);
    addChild(g_pNPopUpMgr, 0);
    g_pNPopUpMgr->Init();
    if (m_bLobbyRuns) g_pNLobby->GetUiGameLobbyMgr()->SetResetTouch();
}

void NLobbyScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
    StopBusyOnce();
    // The lobby start runs at most once in a layer's life, even if the layer is entered again.
    if (!m_bStarted) {
        m_bStarted = true;
        g_pNLobby->ProcLobbyStart();
    }
    g_pNAdmob->SetVisibleBanner(false, false);
}

void NLobbyScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    engine::AudioEngine::getInstance()->end();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    // The next scene may have taken the manager already.
    if (g_pNPopUpMgr->getParent() == this) {
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
    }
}

void NLobbyScene::onExit() {
    engine::Layer::onExit();
    // Cleared before the driver is, so no later update or key press reaches it through this layer.
    m_bLobbyRuns = false;
    g_pNLobby->Clear();
    g_pNLobby->removeFromParent();
    g_pNStage->ClearBackSpriteList();
    // Comes last: textures still held by the lobby or the back sprites would count as used and
    // stay in the cache.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void NLobbyScene::Update(float dt) {
    // The connections step before the lobby, so whatever they deliver in this frame is there for
    // its step. The two social updates further down are what act on stored host events; without
    // them, sign-in answers would stay in their slots.
    g_Tcp->Update(dt);
    g_Http->Update(dt);
    g_pNWebView->Update();
    if (m_bLobbyRuns) g_pNLobby->Update(dt);
    g_pNFacebook->Update(dt);
    g_pNGooglePlus->Update(dt);
    g_pNMyInfo->Update(dt);
}

void NLobbyScene::keyBackClicked() {
    if (m_bLobbyRuns) g_pNLobby->keyBackClicked();
}

void NLobbyScene::keyMenuClicked() {
    if (m_bLobbyRuns) g_pNLobby->keyMenuClicked();
}

void NLobbyScene::PreloadSound() {
    g_pNStage->PreLoadBackGroundMusic("BGM_01.mp3");
    for (const char* name : kLobbySounds) g_pNStage->PreLoadEffectSound(name);
}

// Reached from the failed init, the end of the transition and the destructor. The flag makes the
// first call stop the indicator and the others do nothing, so another user's hold isn't released
// by mistake.
void NLobbyScene::StopBusyOnce() {
    if (!m_bBusy) return;
    m_bBusy = false;
    g_pNIndicator->StopIndicator();
}
