/*
 * Bridges a scene change with an empty layer that then fades to the lobby. The busy indicator is
 * held from init until the entering transition ends; after that a timer calls GoLobby every 0.2
 * seconds until the director can take a new scene.
 */
#include "app/shell/NSwitchScene.h"

#include <cstdlib>
#include <ctime>

#include "app/bridge/NIndicator.h"
#include "app/shell/NGameApp.h"
#include "app/shell/NLobbyScene.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

NSwitchScene* NSwitchScene::create() {
    auto* layer = new NSwitchScene();
    if (!layer->init()) {
        // If init failed, the busy flag was never set, so the destructor leaves the indicator
        // alone.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* NSwitchScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (NSwitchScene* layer = create()) scene->addChild(layer, 0, kTag);
    return scene;
}

// Dropped before its entering transition ended, it still gives its busy count back.
NSwitchScene::~NSwitchScene() {
    StopBusyOnce();
}

bool NSwitchScene::init() {
    if (!engine::Layer::init()) return false;
    g_pNIndicator->StartIndicator(true);
    m_bBusy = true;
    srand48(static_cast<long>(std::time(nullptr)));
    return true;
}

void NSwitchScene::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void NSwitchScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    StopBusyOnce();
    // Replaces the policy chosen from the frame shape, so the whole 600 by 960 area fits on
    // screen. The lobby scene is built later, in GoLobby, and lays itself out under this setting.
    engine::Director::getInstance()->setDesignResolutionSize(NGameApp::kDesignWidth, NGameApp::kDesignHeight,
                                                             engine::ResolutionPolicy::SHOW_ALL);
    // Repeats only while the director is paused: a paused director would otherwise leave the game on this
    // empty scene for good.
    schedule([this](float dt) { GoLobby(dt); }, "NSwitchScene::GoLobby", kWaitSeconds, engine::kRepeatForever,
             kWaitSeconds);
}

void NSwitchScene::GoLobby(float dt) {
    engine::Director* director = engine::Director::getInstance();
    // Returning early leaves the timer running, so a blocked attempt is repeated 0.2 seconds
    // later. A pending scene also blocks, since this switch would otherwise compete with it.
    if (m_bSwitched || director->isPaused() || director->isNextScenePending()) return;
    m_bSwitched = true;
    unschedule("NSwitchScene::GoLobby");
    // The lobby scene is made only once the switch is certain, because its init already starts the
    // busy indicator and moves the shared lobby driver into the new layer.
    director->replaceScene(engine::TransitionFade::create(kFadeSeconds, NLobbyScene::scene()));
}

void NSwitchScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    setTouchEnabled(false);
    setKeypadEnabled(false);
}

void NSwitchScene::onExit() {
    engine::Layer::onExit();
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void NSwitchScene::StopBusyOnce() {
    // The transition's end and the destructor both call this; one start gets one stop.
    if (!m_bBusy) return;
    m_bBusy = false;
    g_pNIndicator->StopIndicator();
}
