#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Placeholder of the battle scene's layer (tag -9003 in its scene): entering sets the stage's scene kind,
// starting to leave shuts the audio engine down, and leaving lets the stage forget the background sheets
// nothing holds before the texture cache drops what nobody holds. The battle's lifecycle comes with the
// battle state machine.
class NGameScene : public engine::Layer {
public:
    static constexpr int kTag = -9003;

    static NGameScene* create();  // autoreleased
    // A new scene holding a new battle layer.
    static engine::Scene* scene();

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
};
