#include "app/shell/NLobbyScene.h"

#include <cstdio>

#include "app/bridge/NIndicator.h"
#include "battle/NStage.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "lobby/NLobby.h"
#include "foundation/NHelper.h"
#include "popup/NUiGamePopUpMgr.h"

NLobbyScene* NLobbyScene::create() {
    auto* layer = new NLobbyScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool NLobbyScene::init() {
    if (!engine::Layer::init()) return false;
    // The indicator taken here is given back on every path: by a failed start at once, else on entry.
    g_pNIndicator->StartIndicator(true);
    g_pNLobby->removeFromParent();
    addChild(g_pNLobby);
    // Without its main screen the lobby cannot run; the layer is still made so the scene switch never
    // lands on nothing, and input comes back at once.
    if (!g_pNLobby->Init()) {
        std::fprintf(stderr, "the lobby main screen could not be made\n");
        g_pNLobby->removeFromParent();
        g_pNIndicator->StopIndicator();
        m_bStarted = true;
        return true;
    }
    scheduleUpdate();
    return true;
}

void NLobbyScene::update(float dt) {
    g_pNLobby->Update(dt);
}

void NLobbyScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    g_pNIndicator->StopIndicator();
    g_pNLobby->ProcLobbyStart();
}

engine::Scene* NLobbyScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (NLobbyScene* layer = create()) scene->addChild(layer, 0, kTag);
    return scene;
}

void NLobbyScene::onEnter() {
    engine::Layer::onEnter();
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
    g_pNLobby->GetUiGameLobbyMgr()->SetResetTouch();
    // The popups sit above the screens as the last child; the manager moves here from the scene it was in.
    if (g_pNPopUpMgr->getParent()) g_pNPopUpMgr->removeFromParentAndCleanup(true);
    NHelper::SetNodePosByResloution(g_pNPopUpMgr);
    addChild(g_pNPopUpMgr, 0);
    g_pNPopUpMgr->Init();
}

void NLobbyScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    engine::AudioEngine::getInstance()->end();
    // The next scene may have taken the manager already.
    if (g_pNPopUpMgr->getParent() == this) {
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
    }
}

void NLobbyScene::onExit() {
    engine::Layer::onExit();
    g_pNLobby->Clear();
    g_pNLobby->removeFromParent();
    g_pNStage->ClearBackSpriteList();
}
