#include "WindowPresenter.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstring>

#include "engine/render/FrameDamage.h"

namespace {

// Copies to the window a frame at most (bench/README.md, "Copies to the window").
constexpr size_t kCopiesAFrame = 2;

// Whether a space-separated extension list names this one.
bool hasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window) : m_window(window) {
    // SDL loads libGL for a GLX context (libEGL for an EGL one): without it there is no GLX to ask.
    void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!gl) return;
    using GetCurrent = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryExtensions = const char* (*)(void*, int);
    using GetProc = void* (*)(const unsigned char*);
    auto context = reinterpret_cast<GetCurrent>(dlsym(gl, "glXGetCurrentContext"));
    auto display = reinterpret_cast<GetCurrent>(dlsym(gl, "glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<GetDrawable>(dlsym(gl, "glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<QueryExtensions>(dlsym(gl, "glXQueryExtensionsString"));
    auto getProc = reinterpret_cast<GetProc>(dlsym(gl, "glXGetProcAddressARB"));
    if (context && display && drawable && extensions && getProc && context() && display() && drawable()) {
        m_display = display();
        m_drawable = drawable();
        if (hasExtension(extensions(m_display, DefaultScreen(static_cast<Display*>(m_display))),
                         "GLX_MESA_copy_sub_buffer"))
            m_copySubBuffer = reinterpret_cast<CopySubBuffer>(
                getProc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    }
    dlclose(gl);
}

void WindowPresenter::present(const std::vector<engine::gl::PixelRect>& drawn) {
    if (!m_copySubBuffer) {
        SDL_GL_SwapWindow(m_window);
        return;
    }
    if (drawn.empty()) {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        m_copySubBuffer(m_display, m_drawable, 0, 0, width, height);
        return;
    }
    // Each copy waits for the X server's answer, which costs more than copying the pixels between the
    // drawn places again: the outside of the drawn rectangles holds what the window already shows.
    std::vector<engine::gl::PixelRect> copies = drawn;
    engine::joinRects(copies, kCopiesAFrame);
    for (const engine::gl::PixelRect& r : copies)
        m_copySubBuffer(m_display, m_drawable, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}
