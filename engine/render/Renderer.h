#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/gl/GLState.h"

namespace engine {

class GLProgram;
class Texture2D;

// One corner of a textured, coloured quad, in design points (world space).
struct V2F_C4B_T2F {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};
struct V2F_C4B {
    float x = 0, y = 0;
    Color4B color;
};

// Frame set-up and the primitive draws the nodes use. Nothing reaches GL without a context.
class Renderer {
public:
    // The design area that the viewport shows (points, y up) and the viewport in frame pixels.
    static void setProjection(const Rect& designArea);
    static const Rect& getProjectionArea();
    static void setViewport(const Rect& pixels);
    static const Rect& getViewport();
    // Column-major orthographic matrix of the projection.
    static const float* getProjectionMatrix();
    // Design points to frame pixels (y up), through the projection and the viewport.
    static Rect pointsToPixels(const Rect& points);
    static Rect pixelsToPoints(const Rect& pixels);

    // Viewport, default state, and a clear of colour, depth and stencil (left out when `clear` is false).
    // With `damage` (frame pixels) the frame is drawn only inside those rectangles, which must not overlap:
    // the surface keeps its other pixels from the frame before.
    static void beginFrame(const Color4F& clearColor = Color4F(0, 0, 0, 1),
                           const std::vector<gl::PixelRect>& damage = {}, bool clear = true);
    // Called by the director after the scene is drawn: the host's presenter (a buffer swap) when set, a
    // flush of the frame's commands otherwise (off screen).
    static void endFrame();
    static void setPresentCallback(std::function<void()> present);
    // While the presenter runs: the rectangles this frame was drawn in (frame pixels, y up), none when it
    // was drawn whole.
    static const std::vector<gl::PixelRect>& getFrameDamage();

    // Quads of one texture with one program and blend function; the program defaults to the
    // position-texture-colour one. Texture coordinates are those of the texture drawn (Texture2D::texU and
    // texV: a picture may share a page of the atlas). Consecutive quads of the same texture, program and
    // blend are gathered and drawn together when something else comes (another texture, a state change, the
    // frame's end, flush).
    static void drawQuads(const V2F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                          const gl::BlendFunc& blend);
    // Untextured quads of the default program (pane and layer fills), gathered with the sprites: their
    // texture coordinates are kFillTexCoord, which the default program reads as a white texel, so a pane
    // between two sprites of one sheet costs no draw of its own. Colours are used as given (premultiplied
    // for the premultiplied blend).
    static void drawFilledQuads(const V2F_C4B_T2F_Quad* quads, size_t count, const gl::BlendFunc& blend);
    static constexpr float kFillTexCoord = -4096.0f;
    // Whether a quad lies wholly outside the projected area, where it changes no pixel.
    static bool isOutsideProjection(const V2F_C4B_T2F_Quad& quad);
    // Draws the quads gathered so far.
    static void flush();
    // Untextured triangles (GL_TRIANGLES, GL_TRIANGLE_STRIP ...) with the current blend state.
    static void drawColored(GLenum mode, const V2F_C4B* vertices, size_t count, GLProgram* program = nullptr);

    // RGBA rows of the given frame-pixel rectangle, top row first; empty without a context.
    static std::vector<uint8_t> readPixels(int x, int y, int width, int height);

    // A new drawing surface (first creation or after the old context was lost): GL state, shaders and every
    // texture are made again, and the come-to-foreground notification is posted.
    static void onSurfaceCreated();

    // A visit between these draws nothing: it sums up what it would draw (vertices, textures and their
    // content, programs, blending, clipping, clears, the projection). Equal sums, equal pixels.
    static void beginProbe(const Color4F& clearColor = Color4F(0, 0, 0, 1));
    static uint64_t endProbe();
    // After endProbe: where the probed frame differs from the one probed before it, within `surface` (see
    // findFrameDamage): nothing when they are the same, the whole surface when most of it changed.
    static std::vector<gl::PixelRect> getProbeDamage(const gl::PixelRect& surface);
    // Whether, in the frame probed last, opaque fills cover every pixel of these rectangles (inside the
    // viewport) and no draw meets a stencil test: the frame's clear then changes none of their pixels.
    static bool probeHidesClear(const std::vector<gl::PixelRect>& rects);

    // Draw calls since the last beginFrame (for tests and statistics); gathered quads are drawn first.
    static unsigned getDrawCalls();
    // Quad batches since the last beginFrame that bound another texture than the batch before them.
    static unsigned getTextureChanges();
};

// Posted through the notification centre after the surface was re-created.
extern const char* const kEventComeToForeground;

}  // namespace engine
