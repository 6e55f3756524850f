/*
 * Keeps the flag that says whether GL may be called, and builds a windowless EGL context that sets
 * it. OffscreenContext::create takes display, config, surface and context in that order, storing
 * each handle it owns as soon as it exists, so that destroy can undo an attempt that stopped
 * halfway. The flag is one for the whole process, not one for each context. Reading pixels and
 * writing a PNG work only between a successful create and destroy.
 */
#include "engine/render/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
bool s_available = false;
}

bool GLContext::isAvailable() {
    return s_available;
}
void GLContext::setAvailable(bool available) {
    s_available = available;
}

OffscreenContext::~OffscreenContext() {
    destroy();
}

bool OffscreenContext::create(int width, int height, std::string* error) {
    // Each failure after the first destroy leaves through here, so the object ends up empty and
    // can be used for another create.
    auto fail = [&](const char* why) {
        if (error) *error = why;
        destroy();
        return false;
    };
    // A second create on the same object replaces the earlier context and its size.
    destroy();
    if (width <= 0 || height <= 0) return fail("bad size");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display (Mesa's EGL driver missing?)");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
    // Stored only once initialised: destroy takes a non-null display as one it may make EGL calls
    // on.
    m_display = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of zero, so both are
    // checked.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail("no EGL pbuffer config with RGBA8 and stencil 8");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI(OpenGL ES) failed");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface failed");
    m_surface = surface;
    // Without this attribute EGL would create an OpenGL ES 1 context.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("eglCreateContext(OpenGL ES 2) failed");
    m_context = context;
    if (!eglMakeCurrent(display, surface, surface, context)) return fail("eglMakeCurrent failed");
    // The size and the flag are set last, when the context is current and GL calls can work.
    m_width = width;
    m_height = height;
    GLContext::setAvailable(true);
    return true;
}

void OffscreenContext::destroy() {
    if (m_display) {
        // An attempt that failed before it had a context never raised the flag, so it leaves it as
        // it was.
        if (m_context) GLContext::setAvailable(false);
        // Unbinding comes first, because EGL puts off destroying a context or surface that is
        // still current.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context) eglDestroyContext(m_display, m_context);
        if (m_surface) eglDestroySurface(m_display, m_surface);
        // The display stays initialised: terminating it unloads the driver, which leaves the driver's own
        // allocations behind as leaks, and the next context reuses it anyway.
    }
    // Null handles make a repeated call do nothing to EGL, as when the destructor follows an
    // explicit destroy.
    m_display = m_surface = m_context = nullptr;
    m_width = m_height = 0;
}

std::vector<uint8_t> OffscreenContext::readPixels() const {
    if (!isValid()) return {};
    return Renderer::readPixels(0, 0, m_width, m_height);
}

bool OffscreenContext::writePNG(const std::string& path) const {
    if (!isValid()) return false;
    // The temporary vector lives until the end of the full expression, so its data outlasts the
    // write.
    return Image::writePNG(path, readPixels().data(), m_width, m_height);
}

}  // namespace engine
