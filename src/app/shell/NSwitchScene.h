#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// A short stop between scenes: it waits a moment and fades to the lobby scene. Nothing in the game
// switches to it.
class NSwitchScene : public engine::Layer {
public:
    static constexpr int kTag = -9002;
    static constexpr float kWaitSeconds = 0.2f;
    static constexpr float kFadeSeconds = 0.5f;

    static NSwitchScene* create();  // autoreleased
    static engine::Scene* scene();

    ~NSwitchScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

private:
    void GoLobby(float dt);
    void StopBusyOnce();

    bool m_bBusy = false;
    bool m_bSwitched = false;
};
