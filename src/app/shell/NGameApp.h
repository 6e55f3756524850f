#pragma once

#include "engine/scene/Director.h"

// The application object: the host starts it once the frame size is known and reports the lifecycle events
// to it.
class NGameApp {
public:
    static constexpr float kDesignWidth = 600;
    static constexpr float kDesignHeight = 960;

    // A frame relatively taller than the design keeps the design width, any other the design height.
    static engine::ResolutionPolicy PolicyForFrame(float width, float height);

    // Brings the services up in their fixed order and runs the title scene; true.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void onWindowFocusChanged(bool focus);
    // A resize of the host's window.
    static void ApplyFrameSize(float width, float height);
};
