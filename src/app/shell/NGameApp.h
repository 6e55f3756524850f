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

    // Handlers the desktop host has no event for.
    // A URL handed to the application: the social log-in's, else the games service's.
    bool openURL(const char* url, const char* source, const char* annotation);
    void applicationWillTerminate();
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void setPushToken(const char* token);
    // The page in the web view over the whole visible area.
    void openORL(const char* page);
    void setDeviceString(const char* text) {}
    void setAdid(const char* text) {}
    void setVid(const char* text) {}
    // A resize of the host's window.
    static void ApplyFrameSize(float width, float height);
};
