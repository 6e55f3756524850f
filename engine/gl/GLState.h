#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gl/GL.h"

// GL state the engine and the game change while drawing. Each setter remembers the value, so that the state
// can be read back and saved without a round trip to GL (and without a context: then nothing reaches GL, but
// the values are still kept, so the game's logic behaves the same in tests).
namespace engine::gl {

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};
constexpr BlendFunc kBlendPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kBlendStraight{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kBlendAdditive{GL_SRC_ALPHA, GL_ONE};

void enableBlend(bool on);
bool isBlendEnabled();
// Sent to GL only when it differs from what GL is known to hold.
void blendFunc(GLenum src, GLenum dst);
inline void blendFunc(const BlendFunc& f) {
    blendFunc(f.src, f.dst);
}
BlendFunc getBlendFunc();
// The next blendFunc is sent whatever it is (once a frame, in case GL was changed behind our back).
void forgetBlendFunc();

// Called before any of these setters changes GL state (and before a texture is bound for an upload), so
// that draws gathered under the old state are sent first. The scissor is the exception: the renderer's
// batches keep the clip they were gathered under.
void setBeforeChange(void (*hook)());

void useProgram(GLuint program);
void bindTexture2D(GLuint texture);
// The texture bound now (0: none).
GLuint getBoundTexture2D();
// Forgets the bound texture when it is deleted.
void deleteTexture(GLuint texture);

void enableStencilTest(bool on);
bool isStencilTestEnabled();
void stencilFunc(GLenum func, GLint ref, GLuint mask);
void stencilOp(GLenum fail, GLenum depthFail, GLenum pass);
void stencilMask(GLuint mask);
void clearStencil(GLint value);
// glClear of the given buffers (colour, depth, stencil).
void clear(GLbitfield buffers);
void clearColor(float r, float g, float b, float a);
void colorMask(bool r, bool g, bool b, bool a);
void depthMask(bool on);
bool getDepthMask();
// Bits of the drawing surface's stencil buffer, 0 without a context.
int getStencilBits();

// Raw scissor in frame pixels; engine::Scissor works in design points on top of these.
void enableScissorTest(bool on);
bool isScissorTestEnabled();
// The box as last set (x, y, width, height), also while the test is off.
const GLint* getScissorBox();
void scissor(GLint x, GLint y, GLsizei width, GLsizei height);

struct StencilValues {
    bool testEnabled = false;
    GLuint writeMask = ~0u;
    GLenum func = GL_ALWAYS;
    GLint ref = 0;
    GLuint valueMask = ~0u;
    GLenum fail = GL_KEEP, depthFail = GL_KEEP, pass = GL_KEEP;
    GLint clearValue = 0;
};
const StencilValues& getStencilValues();

// After a new surface: forget what GL held and set the engine's defaults again.
void resetState();

// Frame pixels, y up, x0 and y0 inside, x1 and y1 just outside.
struct PixelRect {
    GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return isEmpty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    bool meets(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect intersection(const PixelRect& o) const;
    PixelRect united(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const = default;
};
// Larger than any surface: what a clear without scissor covers.
constexpr PixelRect kEverywhere{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};

// One clear or draw of a probed frame: the pixels it may change and a sum of what it writes there. Those
// pixels are `rect`, or, when it has parts, only the parts (within `rect`): the places where a picture
// with clear areas (a ring) is not clear.
struct ProbeItem {
    PixelRect rect;
    uint64_t sum = 0;
    uint32_t firstPart = 0, partCount = 0;
    // Whether a later opaque draw over it makes it change nothing: not a clear (it reaches beyond the
    // viewport) nor a draw that writes the stencil (later draws may depend on it).
    bool hideable = true;
    // Pixels it covers with an opaque colour: earlier items wholly under these (of it and of others)
    // change nothing.
    PixelRect hides;
};
struct ProbedFrame {
    std::vector<ProbeItem> items;  // in drawing order
    std::vector<PixelRect> parts;
    // Before each item, in drawing order and hidden ones too: the sum of all probed before it. Equal sums
    // before the n-th item of two frames: equal pixels after their first n items.
    std::vector<uint64_t> sumsBefore;
    // The first item after the projection's and the frame's clear that is not an ordinary draw (a clear,
    // or a draw that writes the stencil, which later draws may read); the item count when there is none.
    size_t firstNotPlain = 0;
    // Whether any item was drawn or cleared with the stencil test on.
    bool testsStencil = false;
};

// A probe of a frame: while it runs, clears reach no buffer and the renderer's draws reach no GL either;
// each only adds to one sum what it would change, with the state it would do it under. Two frames with
// equal sums give equal pixels. Each clear and draw is also an item of its own (probeBeginItem), so that two
// frames can be compared place by place.
void beginProbe();
uint64_t endProbe();
bool isProbing();
void probeAdd(const void* data, size_t bytes);
void probeAdd(uint64_t value);
// The state that decides what a draw or a clear writes: blending, stencil, masks, scissor, clear values.
void probeAddState();
// What is added from here on describes one draw that changes no pixel outside `bounds` (clipped here to
// the scissor when it is on).
void probeBeginItem(const PixelRect& bounds);
// Narrows the current item to its parts: this one is added to them (clipped to the item's rectangle; an
// item of empty parts only changes nothing).
void probeAddPart(const PixelRect& part);
// What the last probe drew.
const ProbedFrame& probedFrame();
// Whether a draw now writes every colour channel of every pixel it covers (no colour mask, no stencil
// test), and the scissor rectangle it is clipped to (kEverywhere without one).
bool writesWholeColour();
PixelRect getScissorRect();
// The current item covers every pixel of `inner` with an opaque colour: earlier items wholly under it, or
// under it and other such items together, change no pixel of the frame and are dropped at the probe's end
// (not those that write the stencil, nor clears).
void probeOccludeUnder(const PixelRect& inner);

// Whether the rectangles together cover all of `r`.
bool coveredBy(const PixelRect& r, const std::vector<PixelRect>& covers);

// Called before each clear that reaches GL, so that the renderer counts it among the frame's items.
void setBeforeClear(void (*hook)());

// Drawing only inside some rectangles of the surface (the rest keeps its pixels): every clear and draw is
// then made once for each rectangle it may touch, with GL's scissor set to the rectangle within the
// engine's own scissor. No rectangles: the whole surface, drawn once, as usual. The rectangles must not
// overlap.
void setDrawArea(const std::vector<PixelRect>& rects);
const std::vector<PixelRect>& getDrawArea();
// For draws within `bounds`: sets GL's scissor for the area's rectangle `index` and tells whether the draw
// can touch it. Without rectangles only index 0 exists and GL's scissor is left as the engine set it.
size_t drawAreaCount();
bool clipToDrawArea(size_t index, const PixelRect& bounds);
// GL's scissor as the engine set it, after a run of clipped draws.
void endDrawAreaClip();

}  // namespace engine::gl
