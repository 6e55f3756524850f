#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The battle scene's layer (tag -9003 in its scene): it holds the stage node, drives the stage every frame
// and hands it the touches and keys.
class NGameScene : public engine::Layer {
public:
    static constexpr int kTag = -9003;

    // Autoreleased; null when the layer cannot be set up.
    static NGameScene* create();
    // A new scene holding a new battle layer; null when the layer cannot be set up.
    static engine::Scene* scene();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void update(float dt);

    void touchesBegan(engine::TouchSet& touches) override;
    void touchesMoved(engine::TouchSet& touches) override;
    void touchesEnded(engine::TouchSet& touches) override;
    void touchesCancelled(engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

    static void PreloadSound();

private:
    bool m_bIndicatorOn = false;
};
