#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/gl/GLState.h"

// Shows a window's drawn frame. Where the GL context is GLX with GLX_MESA_copy_sub_buffer (Mesa's
// software renderer on X), the drawn rectangles of the back buffer are copied to the window and the back
// buffer is never swapped, so it keeps its picture and the next frame needs to draw only what changed.
// Anywhere else it swaps the buffers, whose back buffer is undefined afterwards.
class WindowPresenter {
public:
    explicit WindowPresenter(SDL_Window* window);
    // Whether the back buffer keeps its pixels from one frame to the next.
    bool keepsPicture() const { return m_copySubBuffer != nullptr; }
    // Shows these rectangles of the frame (frame pixels, y up), or all of it when there are none.
    void present(const std::vector<engine::gl::PixelRect>& drawn);

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    SDL_Window* m_window;
    CopySubBuffer m_copySubBuffer = nullptr;
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
};
