#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class KeyDispatcher;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy {
    // Both axes scaled to fill the frame; the aspect may change.
    EXACT_FIT,
    // One scale that fills the frame; the design area is cropped on one axis.
    NO_BORDER,
    // One scale that shows the whole design area; bars on one axis.
    SHOW_ALL,
    // The design height is kept and the width follows the frame's aspect.
    FIXED_HEIGHT,
    // The design width is kept and the height follows the frame's aspect.
    FIXED_WIDTH,
    UNKNOWN,
};

// Runs the scenes, one frame per mainLoop call from the host, and owns the scheduler, the action manager and
// the input dispatchers. Everything runs on the rendering thread; other threads post through MainQueue.
class Director {
public:
    static Director* getInstance();
    // False once the process has started to tear it down.
    static bool hasInstance();
    ~Director();

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeyDispatcher* getKeyDispatcher() const { return m_keyDispatcher.get(); }

    // One frame: posted work, timers and actions (unless paused), the pending scene switch, the visit of the
    // running scene, and the autorelease pool.
    void mainLoop(float dt);
    // One frame of drawing: projection from the design resolution, viewport, clear, the visit of the running
    // scene, and the host's present. Without a GL context only the visit runs.
    void drawScene();
    // The host's drawing surface was (re-)created: GL state, shaders and textures are made again, and the
    // come-to-foreground notification is posted.
    void onSurfaceCreated();
    // A window keeps showing its last frame: with this on, a frame that would draw exactly what the last
    // drawn one did (checked by a probe of the scene, Renderer::beginProbe) is neither drawn nor presented.
    // Off by default, so that tests, benchmarks and pictures draw every frame.
    void setSkipUnchangedFrames(bool on);
    // The host's surface keeps its pixels from one frame to the next and the host presents only the part
    // that was drawn (Renderer::getFrameDamage): with this on too, a frame is drawn only where it differs
    // from the last one, and whole when most of it does.
    void setDrawOnlyDamage(bool on);
    // The next frame is drawn whatever it shows (the window was exposed, resized or made again).
    void setNeedsRedraw() { m_redrawNeeded = true; }
    // Whether the last frame was drawn and presented.
    bool wasLastFrameDrawn() const { return m_lastFrameDrawn; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(double interval);

    // --- scenes (a switch happens at the next frame)
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    // A node drawn over every scene (the host's busy spinner and toasts); retained, null for none.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return m_notificationNode; }
    // A switch is waiting for the next frame, or a transition is running.
    bool isNextScenePending() const;
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Marks the director ended, so the host stops its frames. The running scene is torn down at the end of
    // the current frame, or by the next mainLoop call when called between frames (a touch handler may be
    // running on the scene's own nodes).
    void end();
    bool isEnded() const { return m_ended; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    // --- design resolution
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    const Size& getDesignResolutionSize() const { return m_designSize; }
    // The design size after the policy.
    Size getWinSize() const { return m_designSize; }
    // The part of the design area that the frame shows, and its origin.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Textures are at design scale.
    float getContentScaleFactor() const { return 1.0f; }
    // Frame pixels per design point.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the design area lies in the frame, in pixels with y up.
    Rect getViewportRect() const;
    // Frame pixels (y down) to design points (y up), and back.
    Vec2 convertToGL(const Vec2& framePoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    // --- input from the host (frame pixels)
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    void handleKeyBack();
    void handleKeyMenu();
    // Global switches (the busy indicator turns them off while a request runs).
    void setTouchDispatchEnabled(bool on);
    bool isTouchDispatchEnabled() const;
    void setKeyDispatchEnabled(bool on);
    bool isKeyDispatchEnabled() const;

    // Drops the scenes, timers, actions, receivers, posted work and the pool, and restores the defaults.
    void resetForTests();

private:
    Director();
    void setNextScene();
    void purgeScenes();
    void updateDesignResolution();
    void scheduleActionManager();
    void handleTouches(int phase, int count, const int ids[], const float xs[], const float ys[]);
    bool inputBlocked() const;

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeyDispatcher> m_keyDispatcher;

    Scene* m_runningScene = nullptr;     // retained
    Scene* m_nextScene = nullptr;        // retained
    Node* m_notificationNode = nullptr;  // retained
    bool m_sendCleanupToScene = false;
    bool m_paused = false;
    bool m_ended = false;
    bool m_animating = true;
    bool m_purgePending = false;
    double m_animationInterval = 1.0 / 60.0;
    bool m_skipUnchanged = false;
    bool m_drawOnlyDamage = false;
    bool m_redrawNeeded = true;
    bool m_lastFrameDrawn = false;
    uint64_t m_lastFrameSum = 0;

    Size m_frameSize{600, 960};
    Size m_requestedDesignSize{600, 960};
    Size m_designSize{600, 960};
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    float m_scaleX = 1, m_scaleY = 1;
};

}  // namespace engine
