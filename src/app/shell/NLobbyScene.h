#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The lobby layer (tag -9002 in its scene): it hosts the lobby driver, runs the services every frame and
// plays the lobby music; leaving it shuts the audio down and lets go of what the lobby loaded.
class NLobbyScene : public engine::Layer {
public:
    static constexpr int kTag = -9002;

    static NLobbyScene* create();  // autoreleased
    // A new scene holding a new lobby layer.
    static engine::Scene* scene();

    ~NLobbyScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void Update(float dt);
    // The back and menu keys belong to the lobby driver.
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void PreloadSound();

private:
    void StopBusyOnce();

    bool m_bBusy = false;       // the busy indicator started at creation and not yet stopped
    bool m_bStarted = false;    // the lobby's start has run (or the lobby could not be made)
    bool m_bLobbyRuns = false;  // the lobby driver is made and stepped every frame
};
