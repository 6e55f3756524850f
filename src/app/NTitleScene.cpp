/*
 * Builds the title layer and finds it again by kTag in the running scene, answering null when
 * there is no scene or no such layer.
 */
#include "app/NTitleScene.h"

#include "engine/Director.h"
#include "engine/Scene.h"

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
