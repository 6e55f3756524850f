#include "app/shell/NTitleScene.h"

#include "battle/NStage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

NTitleScene* NTitleScene::create() {
    auto* layer = new NTitleScene();
    layer->init();
    layer->autorelease();
    return layer;
}

NTitleScene* NTitleScene::GetRunningTitle() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    return dynamic_cast<NTitleScene*>(scene->getChildByTag(kTag));
}

engine::Scene* NTitleScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create(), 0, kTag);
    return scene;
}

void NTitleScene::onEnter() {
    engine::Layer::onEnter();
    g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
}

void NTitleScene::onExit() {
    engine::Layer::onExit();
    g_pNStage->ClearBackSpriteList();
}
