// The desktop host: a window with a GL ES 2 context, mouse, touch and keys as the engine's input, one frame
// per animation interval. With --screenshot it renders off screen instead (no display needed) and writes a
// PNG.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DesktopNative.h"
#include "HostOverlay.h"
#include "StartScript.h"
#include "WindowPresenter.h"
#include "app/shell/NGameApp.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/EditBox.h"

using namespace engine;

namespace {

struct Options {
    int width = 600, height = 960;
    std::string screenshot;
    int frames = 3;
    std::string script, shotDir;
    // The compiled sample data of this build unless told otherwise.
    std::string res = QB_DEFAULT_RES_DIR;
    // The desktop's stand-ins for the phone's services answer as succeeding ones unless told to fail.
    DesktopNative::Services services = [] {
        DesktopNative::Services s;
        s.store = s.video = s.login = s.pages = true;
        return s;
    }();
};

void usage() {
    std::printf(
        "usage: quirbos [--size WxH] [--res DIR] [--screenshot out.png [--frames N]]\n"
        "               [--script FILE [--shot-dir DIR]] [--store-key KEY] [--store-pending]\n"
        "               [--fail SERVICE[,SERVICE...]]\n"
        "  --size WxH        window (or off-screen) size in pixels, 600x960 by default\n"
        "  --screenshot PNG  render N frames off screen and write the last one to PNG\n"
        "  --frames N        frames to render for a screenshot (3 by default)\n"
        "  --res DIR         resource folder (the build's compiled sample data by default)\n"
        "  --script FILE     off screen, play a scripted start (see host/StartScript.h)\n"
        "  --shot-dir DIR    folder of the script's screenshots (the current one by default)\n"
        "  --store-key KEY   the key the test store signs its purchase data with (the stand-in game\n"
        "                    server's --receipt-key); without one every purchase fails\n"
        "  --store-pending   every test-store payment is pending until settled in its box\n"
        "  --fail LIST       these stand-in services answer through their failure paths: store, video,\n"
        "                    login (games service and social), pages (no opener: the address is shown)\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quirbos: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            o.frames = std::atoi(v);
            if (o.frames < 1 || o.frames > 100000) {
                std::fprintf(stderr, "quirbos: --frames wants 1 to 100000\n");
                return false;
            }
        } else if (a == "--script" || a == "--shot-dir") {
            const char* v = value(a.c_str());
            if (!v || !*v) return false;
            (a == "--script" ? o.script : o.shotDir) = v;
        } else if (a == "--store-key") {
            const char* v = value("--store-key");
            if (!v || !*v) return false;
            o.services.storeKey = v;
        } else if (a == "--store-pending") {
            o.services.storePending = true;
        } else if (a == "--fail") {
            const char* v = value("--fail");
            if (!v) return false;
            std::string list = std::string(v) + ",";
            for (size_t at = 0, comma; (comma = list.find(',', at)) != std::string::npos; at = comma + 1) {
                const std::string name = list.substr(at, comma - at);
                if (name == "store")
                    o.services.store = false;
                else if (name == "video")
                    o.services.video = false;
                else if (name == "login")
                    o.services.login = false;
                else if (name == "pages")
                    o.services.pages = false;
                else if (!name.empty()) {
                    std::fprintf(stderr, "quirbos: --fail knows store, video, login and pages, not %s\n",
                                 name.c_str());
                    return false;
                }
            }
        } else if (a == "--res") {
            const char* v = value("--res");
            if (!v || !*v) return false;
            o.res = v;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
                o.width > 8192 || o.height > 8192) {
                std::fprintf(stderr, "quirbos: --size wants WxH, e.g. 600x960\n");
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "quirbos: unknown option %s\n", a.c_str());
            usage();
            return false;
        }
    }
    return true;
}

void applyFrameSize(int width, int height) {
    NGameApp::ApplyFrameSize(static_cast<float>(width), static_cast<float>(height));
}

int runScreenshot(const Options& o) {
    OffscreenContext context;
    std::string error;
    if (!context.create(o.width, o.height, &error)) {
        std::fprintf(stderr, "quirbos: cannot render off screen: %s\n", error.c_str());
        return 1;
    }
    applyFrameSize(o.width, o.height);
    DesktopNative& host = installDesktopNative();
    host.SetServices(o.services);
    Director* d = Director::getInstance();
    d->onSurfaceCreated();
    d->setNotificationNode(HostOverlay::create(&host));
    StartScript script;
    std::string scriptError;
    if (!o.script.empty() && !script.Load(o.script, scriptError)) {
        std::fprintf(stderr, "quirbos: %s\n", scriptError.c_str());
        return 2;
    }
    // The device's reports reach the game before it reads its configuration.
    host.ReportDevice();
    engine::MainQueue::getInstance().drain();
    NGameApp app;
    app.applicationDidFinishLaunching();
    float dt = static_cast<float>(d->getAnimationInterval());
    if (!o.script.empty()) {
        const bool ok = script.Play(host, context, o.shotDir);
        d->end();
        d->mainLoop(dt);
        d->setNotificationNode(nullptr);
        return ok ? 0 : 3;
    }
    for (int i = 0; i < o.frames; ++i) d->mainLoop(dt);
    if (!context.writePNG(o.screenshot)) {
        std::fprintf(stderr, "quirbos: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }
    std::printf("quirbos: wrote %s (%dx%d, %d frames)\n", o.screenshot.c_str(), o.width, o.height, o.frames);
    d->end();
    d->mainLoop(dt);
    d->setNotificationNode(nullptr);
    return 0;
}

// Seconds between frames of a hidden and of an unfocused window.
constexpr double kHiddenInterval = 0.25;
constexpr double kUnfocusedInterval = 1.0 / 15;

// Mouse button 1 is touch 0; fingers keep their own ids above it.
int fingerId(SDL_FingerID id) {
    return 1 + static_cast<int>(id & 0x3fffffff);
}

// Rasteriser threads asked of Mesa's software renderer (llvmpipe) unless the user set LP_NUM_THREADS. Its
// default, one per core, wakes every thread at each flush for a frame of 600 x 960 pixels at most; two
// keep a battle at 60 frames a second with room for its effects and spend about what one does in an
// idle window (bench/README.md).
constexpr const char* kSoftwareRasterThreads = "2";

int runWindow(const Options& o) {
    // Read when the driver makes its screen, so before the window's GL library is loaded.
    setenv("LP_NUM_THREADS", kSoftwareRasterThreads, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "quirbos: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("Quirbos", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "quirbos: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Scroll views measure their drag threshold in inches.
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Device::setDPI(static_cast<int>(dpi));
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        // Some desktop drivers offer no ES profile: a GL 2.1 context runs the same shaders.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        gl = SDL_GL_CreateContext(window);
    }
    if (!gl) {
        std::fprintf(stderr, "quirbos: no OpenGL ES 2 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    GLContext::setAvailable(true);
    WindowPresenter presenter(window);
    Renderer::setPresentCallback([&presenter] { presenter.present(Renderer::getFrameDamage()); });

    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    applyFrameSize(dw, dh);
    DesktopNative& host = installDesktopNative(window);
    host.SetServices(o.services);
    // Typed text goes to the edit box that holds the keyboard; SDL only sends it while text input is on.
    SDL_StopTextInput();
    EditBox::setKeyboardListener([](EditBox*, bool open) {
        if (open)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
    Director* d = Director::getInstance();
    d->onSurfaceCreated();
    // The window keeps its last picture: an idle screen costs no software rendering, and where the back
    // buffer keeps it too, a frame is drawn and shown only where it changed.
    d->setSkipUnchangedFrames(true);
    d->setDrawOnlyDamage(presenter.keepsPicture());
    HostOverlay* overlay = HostOverlay::create(&host);
    d->setNotificationNode(overlay);

    // The device's reports reach the game before it reads its configuration.
    host.ReportDevice();
    engine::MainQueue::getInstance().drain();
    NGameApp app;
    app.applicationDidFinishLaunching();

    // A touch that began on the host's own message box belongs to it to its end.
    bool mouseDown = false, boxTouch = false;
    // A window nobody looks at steps less often (below): frames there are software-rendered for nothing.
    bool focused = true, hidden = false;
    auto last = std::chrono::steady_clock::now();
    while (!d->isEnded()) {
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // Events come in window coordinates; the director wants drawable pixels.
        float kx = ww > 0 ? static_cast<float>(dw) / ww : 1, ky = wh > 0 ? static_cast<float>(dh) / wh : 1;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    d->end();
                    break;
                case SDL_WINDOWEVENT:
                    // Whatever happened to the window, its picture is drawn again.
                    d->setNeedsRedraw();
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GL_GetDrawableSize(window, &dw, &dh);
                        applyFrameSize(dw, dh);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                               e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        app.onWindowFocusChanged(focused);
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        hidden = true;
                        app.applicationDidEnterBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        hidden = false;
                        app.applicationWillEnterForeground();
                    } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        hidden = true;
                    } else if (e.window.event == SDL_WINDOWEVENT_SHOWN ||
                               e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        hidden = false;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                case SDL_MOUSEMOTION: {
                    int id = 0;
                    float x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x) * kx;
                    float y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y) * ky;
                    const bool left = e.type != SDL_MOUSEMOTION && e.button.button == SDL_BUTTON_LEFT;
                    if (boxTouch || (e.type == SDL_MOUSEBUTTONDOWN && left && !mouseDown &&
                                     overlay->HandleBoxTouch(d->convertToGL(Vec2(x, y)), false))) {
                        boxTouch = true;
                        if (e.type == SDL_MOUSEBUTTONUP && left) {
                            boxTouch = false;
                            overlay->HandleBoxTouch(d->convertToGL(Vec2(x, y)), true);
                        }
                        break;
                    }
                    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                        mouseDown = true;
                        d->handleTouchesBegin(1, &id, &x, &y);
                    } else if (e.type == SDL_MOUSEMOTION && mouseDown) {
                        d->handleTouchesMove(1, &id, &x, &y);
                    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT &&
                               mouseDown) {
                        mouseDown = false;
                        d->handleTouchesEnd(1, &id, &x, &y);
                    }
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int id = fingerId(e.tfinger.fingerId);
                    float x = e.tfinger.x * static_cast<float>(dw), y = e.tfinger.y * static_cast<float>(dh);
                    // A finger that comes down on the box is the box's; its up is handed on too, so that a
                    // touch the game had before the box came ends there.
                    if (e.type != SDL_FINGERMOTION &&
                        overlay->HandleBoxTouch(d->convertToGL(Vec2(x, y)), e.type == SDL_FINGERUP) &&
                        e.type == SDL_FINGERDOWN)
                        break;
                    if (e.type == SDL_FINGERDOWN)
                        d->handleTouchesBegin(1, &id, &x, &y);
                    else if (e.type == SDL_FINGERMOTION)
                        d->handleTouchesMove(1, &id, &x, &y);
                    else
                        d->handleTouchesEnd(1, &id, &x, &y);
                    break;
                }
                case SDL_TEXTINPUT:
                    if (EditBox* box = EditBox::getActive()) box->insertText(e.text.text);
                    break;
                case SDL_KEYDOWN: {
                    const SDL_Keycode sym = e.key.keysym.sym;
                    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_ESCAPE ||
                        sym == SDLK_AC_BACK) {
                        if (!e.key.repeat && overlay->HandleBoxKey(sym == SDLK_ESCAPE || sym == SDLK_AC_BACK
                                                                       ? HostOverlay::BoxKey::Escape
                                                                       : HostOverlay::BoxKey::Enter))
                            break;
                    }
                    if (overlay->IsBoxShown()) break;
                    if (EditBox* box = EditBox::getActive()) {
                        SDL_Keycode key = e.key.keysym.sym;
                        if (key == SDLK_BACKSPACE)
                            box->deleteBackward();
                        else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                            box->returnKey();
                        else if (key == SDLK_ESCAPE)
                            box->closeKeyboard();
                        break;
                    }
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                        d->handleKeyBack();
                    else if (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_m ||
                             e.key.keysym.sym == SDLK_MENU)
                        d->handleKeyMenu();
                    break;
                }
                default:
                    break;
            }
        }
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A long stall (a dragged window) is not replayed as one huge step.
        if (dt > 0.25f) dt = 0.25f;
        d->mainLoop(dt);
        const double interval = d->getAnimationInterval();
        const double idle = hidden ? kHiddenInterval : !focused ? kUnfocusedInterval : 0;
        if (idle > interval) {
            // Any input wakes the loop at once, so a click on a background window is not kept waiting.
            auto next = now + std::chrono::duration<double>(idle);
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                next - std::chrono::steady_clock::now());
            if (wait.count() > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait.count()));
        } else {
            std::this_thread::sleep_until(now + std::chrono::duration<double>(interval));
        }
    }
    d->mainLoop(0);
    d->setNotificationNode(nullptr);
    EditBox::setKeyboardListener(nullptr);
    GLContext::setAvailable(false);
    Renderer::setPresentCallback(nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    engine::AudioEngine::destroyInstance();
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    if (!o.res.empty() && o.res.back() != '/') o.res += '/';
    engine::FileUtils::getInstance().addSearchPath(o.res);
    if (!o.screenshot.empty() || !o.script.empty()) return runScreenshot(o);
    return runWindow(o);
}
