#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Whether a GL context is current on the rendering thread. The engine makes no GL call while it is false, so
// everything but drawing works without a window (unit tests).
class GLContext {
public:
    static bool isAvailable();
    static void setAvailable(bool available);
};

// An OpenGL ES 2 context without any display: EGL on Mesa's surfaceless platform, drawing into a pbuffer with
// 8-bit RGBA and an 8-bit stencil buffer. For tests and screenshots.
class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current and marks GL available; false (with a reason) when EGL cannot give one.
    bool create(int width, int height, std::string* error = nullptr);
    void destroy();
    bool isValid() const { return m_context != nullptr; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // The colour buffer as RGBA rows, top row first.
    std::vector<uint8_t> readPixels() const;
    bool writePNG(const std::string& path) const;

private:
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    int m_width = 0, m_height = 0;
};

}  // namespace engine
