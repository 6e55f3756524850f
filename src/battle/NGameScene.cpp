#include "battle/NGameScene.h"

#include "battle/NStage.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/render/TextureCache.h"

NGameScene* NGameScene::create() {
    auto* layer = new NGameScene();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::Scene* NGameScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create(), 0, kTag);
    return scene;
}

void NGameScene::onEnter() {
    engine::Layer::onEnter();
    g_pNStage->SetSceneType(eSCENE_TYPE_BATTLE);
}

void NGameScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    engine::AudioEngine::getInstance()->end();
}

void NGameScene::onExit() {
    engine::Layer::onExit();
    g_pNStage->ClearBackSpriteList();
    engine::TextureCache::getInstance().removeUnusedTextures();
}
