#pragma once

#include <cstddef>
#include <cstdint>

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
// that draws gathered under the old state are sent first.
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

// A probe of a frame: while it runs, clears reach no buffer and the renderer's draws reach no GL either;
// each only adds to one sum what it would change, with the state it would do it under. Two frames with
// equal sums give equal pixels.
void beginProbe();
uint64_t endProbe();
bool isProbing();
void probeAdd(const void* data, size_t bytes);
void probeAdd(uint64_t value);
// The state that decides what a draw or a clear writes: blending, stencil, masks, scissor, clear values.
void probeAddState();

}  // namespace engine::gl
