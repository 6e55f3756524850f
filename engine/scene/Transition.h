#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

// A scene that leads from the running scene to an incoming one. The incoming scene enters (onEnter) when the
// transition starts and the outgoing one gets onExitTransitionDidStart then; when it ends, the director makes
// the incoming scene the running one at the next frame, the outgoing scene exits and is cleaned up, and the
// incoming one gets onEnterTransitionDidFinish.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    // The director calls this when it makes the incoming scene the running one.
    void handOver() { m_handedOver = true; }

protected:
    // Progress from 0 to 1, every frame.
    virtual void updateTransition(float t) {}
    // Asks the director for the incoming scene.
    void finish();

    Scene* m_inScene = nullptr;   // retained
    Scene* m_outScene = nullptr;  // retained
    float m_duration = 0;
    float m_elapsed = 0;
    bool m_finished = false;
    bool m_handedOver = false;
    bool m_showIncoming = false;
};

// The outgoing scene fades to a colour over the first half, then the incoming scene fades in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);  // black
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    // The colour layer over the scenes (its opacity is the fade).
    LayerColor* getFadeLayer() const { return m_fadeLayer; }

protected:
    void updateTransition(float t) override;

    LayerColor* m_fadeLayer = nullptr;  // a child
};

}  // namespace engine
