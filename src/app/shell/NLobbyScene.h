#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The lobby layer (tag -9002 in its scene): entering sets the stage's scene kind and starts
// the lobby music, starting to leave shuts the audio engine down, and leaving lets the stage forget the
// background sheets nothing holds.
class NLobbyScene : public engine::Layer {
public:
    static constexpr int kTag = -9002;

    static NLobbyScene* create();  // autoreleased
    // A new scene holding a new lobby layer.
    static engine::Scene* scene();

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

private:
    bool m_bStarted = false;
};
