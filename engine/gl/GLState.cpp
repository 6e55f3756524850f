/*
 * Keeps a copy of the GL state the engine sets, so getters answer without asking GL and some
 * unchanged settings are not sent again. Most setters that affect drawing first run the
 * before-change hook, which lets gathered draws go out under the old state, then update the copy,
 * then call GL if a context is available. Between beginProbe and endProbe the same state feeds a
 * running checksum and a list of items with their bounds, which describes a frame without clearing
 * anything. A separate draw area can limit drawing to a set of rectangles, applied through the GL
 * scissor one rectangle at a time. All of it is unguarded static state, so calls must not overlap
 * between threads.
 */
#include "engine/gl/GLState.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GLContext.h"

namespace engine::gl {

namespace {

struct State {
    bool blend = true;
    BlendFunc blendFunc = kBlendPremultiplied;
    GLuint program = 0;
    GLuint texture = 0;
    StencilValues stencil;
    bool colorMask[4] = {true, true, true, true};
    bool depthMask = true;
    bool scissor = false;
    GLint scissorBox[4] = {0, 0, 0, 0};
    float clearColor[4] = {0, 0, 0, 1};
};

State& state() {
    static State s;
    return s;
}

// Without a context the setters still update the copy, so the getters and the probe keep working.
bool live() {
    return GLContext::isAvailable();
}

void (*s_beforeChange)() = nullptr;
void (*s_beforeClear)() = nullptr;
bool s_probing = false;
uint64_t s_probeSum = 0;
constexpr uint64_t kProbeSeed = 0x243f6a8885a308d3ull;
ProbedFrame s_frame;
std::vector<PixelRect> s_drawArea;
bool s_blendKnown = false;    // whether GL holds state().blendFunc
bool s_blendOnKnown = false;  // whether GL holds state().blend

// Draws gathered under the old state go out before it changes.
void before() {
    // The hook runs while state() still holds the old values. If it calls a setter of this file,
    // it may be entered again and has to cope with that.
    if (s_beforeChange) s_beforeChange();
}

}  // namespace

void enableBlend(bool on) {
    // Unchanged, it leaves the gathered quads gathered.
    if (s_blendOnKnown && state().blend == on) return;
    before();
    state().blend = on;
    s_blendOnKnown = live();
    if (live()) on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}
bool isBlendEnabled() {
    return state().blend;
}

void blendFunc(GLenum src, GLenum dst) {
    const BlendFunc f{src, dst};
    // A matching copy is not enough: a value set without a context never reached GL, so
    // s_blendKnown must hold as well.
    if (s_blendKnown && state().blendFunc == f) return;
    before();
    state().blendFunc = f;
    if (live()) {
        glBlendFunc(src, dst);
        s_blendKnown = true;
    } else {
        s_blendKnown = false;
    }
}

// The stored values stay and only the belief that GL holds them goes, so the next enableBlend and
// blendFunc are sent even if unchanged.
void forgetBlendFunc() {
    s_blendKnown = false;
    s_blendOnKnown = false;
}

void setBeforeChange(void (*hook)()) {
    s_beforeChange = hook;
}
void setBeforeClear(void (*hook)()) {
    s_beforeClear = hook;
}
BlendFunc getBlendFunc() {
    return state().blendFunc;
}

void useProgram(GLuint program) {
    before();
    if (state().program == program) return;
    state().program = program;
    if (live()) glUseProgram(program);
}

void bindTexture2D(GLuint texture) {
    before();
    if (state().texture == texture) return;
    state().texture = texture;
    // Unit 0 is the only one used, made active once by resetState.
    if (live()) glBindTexture(GL_TEXTURE_2D, texture);
}

GLuint getBoundTexture2D() {
    return state().texture;
}

void deleteTexture(GLuint texture) {
    before();
    if (!texture) return;
    // GL itself falls back to texture 0 when the bound one is deleted. The copy has to follow, or
    // a later texture given the same name would look already bound and its bind would be skipped.
    if (state().texture == texture) state().texture = 0;
    if (live()) glDeleteTextures(1, &texture);
}

void enableStencilTest(bool on) {
    before();
    state().stencil.testEnabled = on;
    if (live()) on ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
}
bool isStencilTestEnabled() {
    return state().stencil.testEnabled;
}

void stencilFunc(GLenum func, GLint ref, GLuint mask) {
    before();
    auto& s = state().stencil;
    s.func = func;
    s.ref = ref;
    s.valueMask = mask;
    if (live()) glStencilFunc(func, ref, mask);
}

void stencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    before();
    auto& s = state().stencil;
    s.fail = fail;
    s.depthFail = depthFail;
    s.pass = pass;
    if (live()) glStencilOp(fail, depthFail, pass);
}

void stencilMask(GLuint mask) {
    before();
    state().stencil.writeMask = mask;
    if (live()) glStencilMask(mask);
}

// No before() here: the value is used by clears, not by gathered draws.
void clearStencil(GLint value) {
    state().stencil.clearValue = value;
    if (live()) glClearStencil(value);
}

void clear(GLbitfield buffers) {
    before();
    // While probing, a clear becomes an item of its own that carries the state it depends on. It
    // returns before the clear hook and GL are reached.
    if (isProbing()) {
        probeBeginItem(kEverywhere);
        s_frame.items.back().hideable = false;
        probeAdd(buffers);
        probeAddState();
        return;
    }
    if (!live()) return;
    if (s_beforeClear) s_beforeClear();
    // Two draw-area rectangles give up to two clipped clears; with no draw area the loop runs once
    // under the ordinary scissor.
    for (size_t i = 0, n = drawAreaCount(); i < n; ++i)
        if (clipToDrawArea(i, kEverywhere)) glClear(buffers);
    endDrawAreaClip();
}

void clearColor(float r, float g, float b, float a) {
    auto& c = state().clearColor;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
    if (live()) glClearColor(r, g, b, a);
}

void colorMask(bool r, bool g, bool b, bool a) {
    before();
    auto& m = state().colorMask;
    m[0] = r, m[1] = g, m[2] = b, m[3] = a;
    if (live()) glColorMask(r, g, b, a);
}

void depthMask(bool on) {
    before();
    state().depthMask = on;
    if (live()) glDepthMask(on);
}
bool getDepthMask() {
    return state().depthMask;
}

int getStencilBits() {
    if (!live()) return 0;
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}

// Unchanged clips are not sent: each change makes the driver take in its whole drawing state again.
void enableScissorTest(bool on) {
    if (state().scissor == on) return;
    state().scissor = on;
    if (live()) on ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
}
bool isScissorTestEnabled() {
    return state().scissor;
}
const GLint* getScissorBox() {
    return state().scissorBox;
}

// A negative size is kept as given in the copy, so getScissorBox returns it, but GL gets 0 because
// it rejects negative sizes.
void scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    auto& b = state().scissorBox;
    if (b[0] == x && b[1] == y && b[2] == width && b[3] == height) return;
    b[0] = x, b[1] = y, b[2] = width, b[3] = height;
    if (live()) glScissor(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

const StencilValues& getStencilValues() {
    return state().stencil;
}

// Sends each setting without comparing it first, since GL may hold something other than the copy
// says. With a context the clear colour is carried over from the old state; the rest goes to the
// defaults of State.
void resetState() {
    before();
    State old = state();
    state() = State();
    State& s = state();
    s_blendKnown = s_blendOnKnown = false;
    if (!live()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    s.blend = true;
    s_blendOnKnown = true;
    glBlendFunc(s.blendFunc.src, s.blendFunc.dst);
    s_blendKnown = true;
    glDisable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glClearStencil(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(old.clearColor[0], old.clearColor[1], old.clearColor[2], old.clearColor[3]);
    for (int i = 0; i < 4; ++i) s.clearColor[i] = old.clearColor[i];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Rectangles that do not overlap give crossed edges, not a zero rectangle: x ranges 0..10 and
// 20..30 give x0 = 20 and x1 = 10. Check isEmpty() before using the result as a size.
PixelRect PixelRect::intersection(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::united(const PixelRect& o) const {
    // An empty side is left out, otherwise its coordinates would stretch the result.
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {
// clipToDrawArea changes the GL scissor behind the copy's back. This puts GL in line with the copy
// again, which enableScissorTest and scissor need because they skip values the copy already has.
void restoreScissor() {
    if (!live()) return;
    const State& s = state();
    s.scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    glScissor(s.scissorBox[0], s.scissorBox[1], std::max(s.scissorBox[2], 0), std::max(s.scissorBox[3], 0));
}

// Turns position and size into edges: the box 10, 20, 30, 40 becomes {10, 20, 40, 60}.
PixelRect scissorRect() {
    const GLint* b = state().scissorBox;
    return {b[0], b[1], b[0] + std::max(b[2], 0), b[1] + std::max(b[3], 0)};
}
}  // namespace

void beginProbe() {
    s_probing = true;
    // The same start value each time makes the sums of two frames comparable.
    s_probeSum = kProbeSeed;
    s_frame.items.clear();
    s_frame.parts.clear();
    s_frame.sumsBefore.clear();
    s_frame.firstNotPlain = 0;
    s_frame.testsStencil = false;
}

namespace {
void dropHiddenItems();
}

// The returned sum still covers the items dropped here, since it was built up while they were
// recorded.
uint64_t endProbe() {
    s_probing = false;
    dropHiddenItems();
    return s_probeSum;
}

bool isProbing() {
    return s_probing;
}

namespace {
// A multiply-and-fold mix: order matters, so a quad drawn in another place or turn changes the sum.
uint64_t mix(uint64_t sum, uint64_t value) {
    // Multiplying carries changes only towards the higher bits; the shift and xor bring them back
    // down to the low ones.
    const uint64_t h = (sum ^ value) * 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 29);
}
}  // namespace

void probeAdd(uint64_t value) {
    s_probeSum = mix(s_probeSum, value);
    // Each value goes into the whole frame's sum and that of the newest item. Values added before
    // the first item count for the frame alone.
    if (!s_frame.items.empty()) s_frame.items.back().sum = mix(s_frame.items.back().sum, value);
}

// Opens a new item; later probeAdd, probeAddPart and probeOccludeUnder calls apply to it until the
// next one begins. An item that may write the stencil is not hideable, because later draws can
// depend on those writes even where its pixels are covered.
void probeBeginItem(const PixelRect& bounds) {
    ProbeItem item;
    item.rect = state().scissor ? bounds.intersection(scissorRect()) : bounds;
    item.sum = kProbeSeed;
    item.firstPart = static_cast<uint32_t>(s_frame.parts.size());
    const StencilValues& st = state().stencil;
    // Unbounded (the projection's own item): never hidden.
    item.hideable =
        !(bounds == kEverywhere) && (!st.testEnabled || st.writeMask == 0 ||
                                     (st.fail == GL_KEEP && st.depthFail == GL_KEEP && st.pass == GL_KEEP));
    // sumsBefore keeps the frame's sum as it stood before each item. firstNotPlain grows only
    // while the leading run is unbroken: the first two items pass regardless, later ones must be
    // hideable. With the third hideable and the fourth not, it stops at 3, whatever follows.
    const size_t index = s_frame.sumsBefore.size();
    s_frame.sumsBefore.push_back(s_probeSum);
    if (s_frame.firstNotPlain == index && (index < 2 || item.hideable)) s_frame.firstNotPlain = index + 1;
    s_frame.testsStencil = s_frame.testsStencil || st.testEnabled;
    s_frame.items.push_back(item);
}

// The stencil test counts as well, since it can reject pixels inside the drawn area.
bool writesWholeColour() {
    const State& s = state();
    return s.colorMask[0] && s.colorMask[1] && s.colorMask[2] && s.colorMask[3] && !s.stencil.testEnabled;
}

PixelRect getScissorRect() {
    return state().scissor ? scissorRect() : kEverywhere;
}

// `inner` is taken on trust as the area the newest item paints opaquely; a second call for that
// item replaces the first.
void probeOccludeUnder(const PixelRect& inner) {
    if (!s_frame.items.empty()) s_frame.items.back().hides = inner;
}

// What is left of `r` after taking each away, until nothing is.
bool coveredBy(const PixelRect& r, const std::vector<PixelRect>& covers) {
    // Covers may do the job together: {0, 0, 10, 6} leaves {0, 6, 10, 10} of {0, 0, 10, 10}, and
    // {0, 5, 10, 10} takes the rest, so the answer is true though neither covers it alone.
    std::vector<PixelRect> left{r}, next;
    for (const PixelRect& c : covers) {
        next.clear();
        for (const PixelRect& p : left) {
            if (!p.meets(c)) {
                next.push_back(p);
                continue;
            }
            // The parts of p above, below, left and right of c.
            if (p.y1 > c.y1) next.push_back({p.x0, c.y1, p.x1, p.y1});
            if (p.y0 < c.y0) next.push_back({p.x0, p.y0, p.x1, c.y0});
            // The side strips span only the rows p shares with c; the strips above and below
            // already hold the corners, so no pieces overlap.
            const GLint y0 = std::max(p.y0, c.y0), y1 = std::min(p.y1, c.y1);
            if (p.x0 < c.x0) next.push_back({p.x0, y0, c.x0, y1});
            if (p.x1 > c.x1) next.push_back({c.x1, y0, p.x1, y1});
        }
        left.swap(next);
        if (left.empty()) return true;
    }
    return false;
}

namespace {
// Drops the items that opaque draws after them hide wholly, together or alone.
void dropHiddenItems() {
    auto& items = s_frame.items;
    std::vector<PixelRect> covers;
    std::vector<char> hidden(items.size(), 0);
    // Goes from last drawn to first, so `covers` holds only areas painted later. An item's own
    // area is added after its test, or it could hide itself.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].hideable && !covers.empty() && coveredBy(items[i].rect, covers)) hidden[i] = 1;
        if (!items[i].hides.isEmpty()) covers.push_back(items[i].hides);
    }
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (!hidden[i]) items[kept++] = items[i];
    // Only items are compacted. parts stays whole, so each firstPart still points at the right
    // place, while sumsBefore and firstNotPlain keep counting in recorded order, hidden items
    // included.
    items.resize(kept);
}
}  // namespace

// An item's parts lie in one run from firstPart, partCount long, which holds because parts are
// added only to the newest item.
void probeAddPart(const PixelRect& part) {
    if (s_frame.items.empty()) return;
    ProbeItem& item = s_frame.items.back();
    // Kept when empty too: an item whose parts are all empty changes nothing.
    s_frame.parts.push_back(part.intersection(item.rect));
    ++item.partCount;
}

const ProbedFrame& probedFrame() {
    return s_frame;
}

// An empty list lifts the limit. Gathered draws go out first, while the old area still applies.
void setDrawArea(const std::vector<PixelRect>& rects) {
    before();
    s_drawArea = rects;
    restoreScissor();
}

const std::vector<PixelRect>& getDrawArea() {
    return s_drawArea;
}

size_t drawAreaCount() {
    // No draw area counts as one pass, so callers can use the same loop either way.
    return s_drawArea.empty() ? 1 : s_drawArea.size();
}

// `index` must be below drawAreaCount(). False means nothing of `bounds` is visible in that
// rectangle and the draw can be skipped.
bool clipToDrawArea(size_t index, const PixelRect& bounds) {
    if (s_drawArea.empty()) return true;
    PixelRect clip = s_drawArea[index].intersection(bounds);
    if (state().scissor) clip = clip.intersection(scissorRect());
    if (clip.isEmpty()) return false;
    if (live()) {
        // Set in GL only, not in the copy, so a loop over the area has to finish with
        // endDrawAreaClip().
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    }
    return true;
}

void endDrawAreaClip() {
    if (!s_drawArea.empty()) restoreScissor();
}

void probeAdd(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; p += 8, bytes -= 8) {
        uint64_t w;
        // Copied because `p` need not be aligned for a 64-bit read.
        std::memcpy(&w, p, 8);
        probeAdd(w);
    }
    // Starting from the number of bytes left keeps trailing zeros from vanishing: a tail of one
    // zero byte gives 0x100, of two 0x20000. Eleven bytes make one full word and a tail of three.
    uint64_t tail = bytes;
    for (size_t i = 0; i < bytes; ++i) tail = tail << 8 | p[i];
    probeAdd(tail);
}

// Packs the state into words with each field in bits of its own, so two settings cannot cancel
// out. The bound program and texture are not included.
void probeAddState() {
    const State& s = state();
    const StencilValues& st = s.stencil;
    probeAdd(static_cast<uint64_t>(s.blend) | uint64_t{s.blendFunc.src} << 8 |
             uint64_t{s.blendFunc.dst} << 32);
    probeAdd(static_cast<uint64_t>(st.testEnabled) | uint64_t{st.writeMask} << 8);
    probeAdd(uint64_t{st.func} | uint64_t{static_cast<uint32_t>(st.ref)} << 32);
    probeAdd(uint64_t{st.valueMask} | uint64_t{static_cast<uint32_t>(st.clearValue)} << 32);
    probeAdd(uint64_t{st.fail} | uint64_t{st.depthFail} << 20 | uint64_t{st.pass} << 40);
    probeAdd(uint64_t{s.colorMask[0]} | uint64_t{s.colorMask[1]} << 1 | uint64_t{s.colorMask[2]} << 2 |
             uint64_t{s.colorMask[3]} << 3 | uint64_t{s.depthMask} << 4 | uint64_t{s.scissor} << 5);
    // A box that is not in force does not affect drawing, so it must not change the sum.
    if (s.scissor) probeAdd(s.scissorBox, sizeof s.scissorBox);
    probeAdd(s.clearColor, sizeof s.clearColor);
}

}  // namespace engine::gl
