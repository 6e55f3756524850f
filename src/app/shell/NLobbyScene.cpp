#include "app/shell/NLobbyScene.h"

#include "battle/NStage.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"

NLobbyScene* NLobbyScene::create() {
    auto* layer = new NLobbyScene();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::Scene* NLobbyScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create(), 0, kTag);
    return scene;
}

void NLobbyScene::onEnter() {
    engine::Layer::onEnter();
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
}

void NLobbyScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    engine::AudioEngine::getInstance()->end();
}

void NLobbyScene::onExit() {
    engine::Layer::onExit();
    g_pNStage->ClearBackSpriteList();
}
