#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gl/GLState.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/FramePrefixCache.h"
#include "engine/render/GLContext.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NotificationCenter.h"

namespace engine {

const char* const kEventComeToForeground = "event_come_to_foreground";

namespace {

// Quads of one texture, program, alpha reference and blend are gathered and sent in one draw: a run of
// sprites of one sheet costs one call. Anything that changes GL state or reads pixels sends them first.
struct QuadBatch {
    GLuint texture = 0;
    bool textured = false;  // false while it holds fills only: any texture may join
    GLProgram* program = nullptr;
    float alpha = 0;
    gl::BlendFunc blend;
    // The scissor its quads are drawn under; kEverywhere when they need none (no clip, or wholly inside it).
    gl::PixelRect clip = gl::kEverywhere;
    std::vector<V2F_C4B_T2F> vertices;     // four a quad: bl, br, tl, tr
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the bounds of its quads

    bool takes(GLuint tex, GLProgram* prog, float alphaValue, const gl::BlendFunc& f,
               const gl::PixelRect& clipNeeded) const {
        return program == prog && alpha == alphaValue && blend == f && clip == clipNeeded &&
               (!tex || !textured || texture == tex);
    }
    bool overlaps(float l, float b, float r, float t) const { return l < x1 && r > x0 && b < y1 && t > y0; }
    // Whether one of its quads overlaps the rectangle; a long batch is taken to, rather than searched.
    bool anyQuadOverlaps(float l, float b, float r, float t) const {
        constexpr size_t kMaxQuadsSearched = 64;
        if (!overlaps(l, b, r, t)) return false;
        if (vertices.size() > kMaxQuadsSearched * 4) return true;
        for (size_t i = 0; i < vertices.size(); i += 4) {
            const V2F_C4B_T2F* q = &vertices[i];
            const float ql = std::min({q[0].x, q[1].x, q[2].x, q[3].x}),
                        qr = std::max({q[0].x, q[1].x, q[2].x, q[3].x}),
                        qb = std::min({q[0].y, q[1].y, q[2].y, q[3].y}),
                        qt = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
            if (l < qr && r > ql && b < qt && t > qb) return true;
        }
        return false;
    }
};

// Where each quad of a batch lies among the rectangles drawn: wholly inside one (it then needs none of
// their scissors), across several, or outside all.
enum class QuadPlace : uint8_t { kOutside, kInside, kAcross };

// Batches waiting to be drawn, in drawing order. Quads may join an earlier batch of their texture when
// they overlap none of the batches after it: what they cover is then drawn by nothing in between, so the
// order of the two makes no difference to any pixel. Labels between sprites of one sheet then cost no
// extra bind of the sheet.
constexpr size_t kMaxPendingBatches = 64;

// GLES 2 indexes with 16 bits: the quad buffer holds at most this many vertices, so that the attribute
// pointers stay at its start and a draw picks its quads by where it starts in the index buffer.
constexpr size_t kMaxQuadVertices = 65536;
constexpr size_t kMaxQuadsPerDraw = kMaxQuadVertices / 4;

struct RenderState {
    Rect area{0, 0, 600, 960};
    Rect viewport{0, 0, 600, 960};
    float matrix[16] = {};
    std::function<void()> present;
    unsigned drawCalls = 0;
    // Batches drawn with another texture than the batch before them, this frame.
    unsigned textureChanges = 0;
    GLuint lastTexture = 0;
    GLuint vbo = 0;  // untextured draws
    // Quad vertices go into one buffer kept across frames; a frame's batches follow each other in it and
    // the buffer is orphaned only when it is full.
    GLuint quadVbo = 0;
    GLuint quadIbo = 0;
    size_t quadCapacity = 0;  // vertices
    size_t quadUsed = 0;
    // Whether the attribute arrays point at the start of the quad buffer now; the untextured draws move
    // them.
    bool quadLayout = false;
    GLuint boundArrayBuffer = 0;     // what GL_ARRAY_BUFFER is bound to
    std::vector<QuadBatch> batches;  // the first `pending` are in use; the rest keep their storage
    size_t pending = 0;

    bool flushing = false;
    GLuint white = 0;  // a white texel, bound for a batch of fills when no texture is
    // The draws of the probe before the last one, to find what the last one changed.
    gl::ProbedFrame previousFrame;
    // Whether a draw of the last probe met a stencil test (which may read what the frame's clear left).
    bool probeReadsStencil = false;
    std::vector<V2F_C4B_T2F> culled;  // a batch's quads within one rectangle of the drawn area
    std::vector<QuadPlace> places;    // of a batch's quads among the drawn rectangles
    std::vector<gl::PixelRect> quadBounds;

    // The picture of a frame's first draws (see FramePrefixCache) and how this frame uses it: its items
    // are counted as the probe counts them, those before `skipBelow` are not drawn, and the surface is
    // copied into the picture just before item `takeAt`.
    FramePrefixCache prefix;
    GLuint picture = 0;
    GLint pictureWidth = 0, pictureHeight = 0;
    FramePrefixCache::Plan plan = FramePrefixCache::Plan::kDrawAll;
    size_t item = 0;
    size_t skipBelow = 0;
    size_t takeAt = SIZE_MAX;
};

RenderState& rs() {
    // Never destroyed: programs released during static destruction still flush through it.
    static RenderState& s = *new RenderState;
    return s;
}

void updateMatrix() {
    auto& s = rs();
    float l = s.area.getMinX(), r = s.area.getMaxX(), b = s.area.getMinY(), t = s.area.getMaxY();
    float w = r - l, h = t - b;
    for (float& m : s.matrix) m = 0;
    if (w == 0 || h == 0) return;
    s.matrix[0] = 2 / w;
    s.matrix[5] = 2 / h;
    s.matrix[10] = -1.0f / 1024;
    s.matrix[12] = -(r + l) / w;
    s.matrix[13] = -(t + b) / h;
    s.matrix[15] = 1;
}

bool s_matrixInit = (updateMatrix(), true);

void bindArrayBuffer(GLuint buffer) {
    auto& s = rs();
    if (s.boundArrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    s.boundArrayBuffer = buffer;
}

// One streaming buffer for the untextured draws; made on first use in each context.
void bindStreamBuffer(const void* data, size_t bytes) {
    auto& s = rs();
    if (!s.vbo) glGenBuffers(1, &s.vbo);
    bindArrayBuffer(s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    s.quadLayout = false;
}

// The whole pixels that a figure within these design-point bounds may touch (one more on each side, for
// lines and rounding).
gl::PixelRect pixelBounds(float l, float b, float r, float t) {
    const Rect px = Renderer::pointsToPixels(Rect(l, b, r - l, t - b));
    auto lo = [](float v) { return static_cast<GLint>(std::max(std::floor(v), -1.0e8f)) - 1; };
    auto hi = [](float v) { return static_cast<GLint>(std::min(std::ceil(v), 1.0e8f)) + 1; };
    return {lo(px.getMinX()), lo(px.getMinY()), hi(px.getMaxX()), hi(px.getMaxY())};
}

template <typename Vertex>
gl::PixelRect vertexBounds(const Vertex* v, size_t count) {
    float l = v[0].x, r = v[0].x, b = v[0].y, t = v[0].y;
    for (size_t i = 1; i < count; ++i) {
        l = std::min(l, v[i].x), r = std::max(r, v[i].x);
        b = std::min(b, v[i].y), t = std::max(t, v[i].y);
    }
    return pixelBounds(l, b, r, t);
}

void makeQuadBuffers() {
    auto& s = rs();
    if (s.quadIbo) return;
    glGenBuffers(1, &s.quadVbo);
    glGenBuffers(1, &s.quadIbo);
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t i = 0; i < kMaxQuadsPerDraw; ++i) {
        const auto v = static_cast<GLushort>(i * 4);
        GLushort* q = &indices[i * 6];
        q[0] = v, q[1] = v + 1, q[2] = v + 2, q[3] = v + 2, q[4] = v + 1, q[5] = v + 3;
    }
    // The only index buffer: it stays bound (GLES 2 has no vertex array objects to change it).
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    s.quadCapacity = 0;
    s.quadUsed = 0;
}

// Sends `count` vertices of whole quads, in draws of at most kMaxQuadVertices. The vertices go after the
// ones already in the buffer, and the draw starts at their quads' place in the index buffer: the attribute
// pointers are set once per context and buffer layout, not for every draw (each move of them made the driver
// check its vertex state again).
void drawQuadVertices(const V2F_C4B_T2F* v, size_t count) {
    auto& s = rs();
    makeQuadBuffers();
    bindArrayBuffer(s.quadVbo);
    const size_t bytesPerVertex = sizeof(V2F_C4B_T2F);
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(count - done, kMaxQuadVertices);
        if (s.quadUsed + n > s.quadCapacity) {
            // Orphans the old storage: GL may still be reading it for earlier draws.
            s.quadCapacity =
                std::min(kMaxQuadVertices, std::max(s.quadCapacity, std::max<size_t>(n, 4096) * 2));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.quadCapacity * bytesPerVertex), nullptr,
                         GL_DYNAMIC_DRAW);
            s.quadUsed = 0;
        }
        const size_t first = s.quadUsed;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * bytesPerVertex),
                        static_cast<GLsizeiptr>(n * bytesPerVertex), v + done);
        s.quadUsed += n;
        if (!s.quadLayout) {
            glEnableVertexAttribArray(kVertexAttribPosition);
            glEnableVertexAttribArray(kVertexAttribTexCoord);
            glEnableVertexAttribArray(kVertexAttribColor);
            const GLsizei stride = sizeof(V2F_C4B_T2F);
            glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, x)));
            glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, color)));
            glVertexAttribPointer(kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, u)));
            s.quadLayout = true;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n / 4 * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(first / 4 * 6 * sizeof(GLushort)));
        ++s.drawCalls;
        done += n;
    }
}

void flushBatch();

GLuint makeWhiteTexel() {
    GLuint name = 0;
    glGenTextures(1, &name);
    gl::bindTexture2D(name);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return name;
}

// Whether a figure within these frame-pixel bounds lies inside the clip: no pixel it covers has its centre
// outside (a quarter pixel past an edge still covers none there).
bool insideClip(float x0, float y0, float x1, float y1, const gl::PixelRect& clip) {
    constexpr float kSlack = 0.25f;
    return x0 >= static_cast<float>(clip.x0) - kSlack && y0 >= static_cast<float>(clip.y0) - kSlack &&
           x1 <= static_cast<float>(clip.x1) + kSlack && y1 <= static_cast<float>(clip.y1) + kSlack;
}

// Adds whole quads to a pending batch of their texture, program, alpha reference and blend: the last one,
// or an earlier one when the quads overlap none drawn after it; otherwise to a new batch. texture 0: fills,
// which join a batch of any texture of the program.
void addToBatch(const V2F_C4B_T2F_Quad* quads, size_t count, GLuint texture, GLProgram* program,
                const gl::BlendFunc& blend) {
    auto& s = rs();
    static_assert(sizeof(V2F_C4B_T2F_Quad) == 4 * sizeof(V2F_C4B_T2F));
    const auto* v = reinterpret_cast<const V2F_C4B_T2F*>(quads);
    float l = v[0].x, r = v[0].x, b = v[0].y, t = v[0].y;
    for (size_t i = 1; i < count * 4; ++i) {
        l = std::min(l, v[i].x), r = std::max(r, v[i].x);
        b = std::min(b, v[i].y), t = std::max(t, v[i].y);
    }
    const float alpha = program->getAlphaValue();
    // Quads wholly inside the clip draw the same without it (a list's or a carousel's rows): they join
    // the batches around the clip.
    gl::PixelRect clip = gl::kEverywhere;
    if (gl::isScissorTestEnabled()) {
        const Rect px = Renderer::pointsToPixels(Rect(l, b, r - l, t - b));
        const gl::PixelRect scissor = gl::getScissorRect();
        if (!insideClip(px.getMinX(), px.getMinY(), px.getMaxX(), px.getMaxY(), scissor)) clip = scissor;
    }
    QuadBatch* into = nullptr;
    for (size_t i = s.pending; i-- > 0;) {
        QuadBatch& candidate = s.batches[i];
        if (candidate.takes(texture, program, alpha, blend, clip)) {
            into = &candidate;
            break;
        }
        if (candidate.anyQuadOverlaps(l, b, r, t)) break;
    }
    if (!into) {
        if (s.pending == kMaxPendingBatches) flushBatch();
        if (s.batches.size() == s.pending) s.batches.emplace_back();
        into = &s.batches[s.pending++];
        into->textured = false;
        into->program = program;
        into->alpha = alpha;
        into->blend = blend;
        into->clip = clip;
        into->vertices.clear();
        into->x0 = l, into->x1 = r, into->y0 = b, into->y1 = t;
    }
    if (texture && !into->textured) {
        into->texture = texture;
        into->textured = true;
    }
    into->x0 = std::min(into->x0, l), into->x1 = std::max(into->x1, r);
    into->y0 = std::min(into->y0, b), into->y1 = std::max(into->y1, t);
    into->vertices.insert(into->vertices.end(), v, v + count * 4);
}

// Sorts the batch's quads by their place among the drawn rectangles. False when a quad inside one
// rectangle overlaps a quad across some: then the batch keeps its order and is drawn rectangle by
// rectangle.
bool placeQuads(const QuadBatch& batch, std::vector<QuadPlace>& places, std::vector<gl::PixelRect>& bounds) {
    const std::vector<gl::PixelRect>& area = gl::getDrawArea();
    const size_t quads = batch.vertices.size() / 4;
    places.assign(quads, QuadPlace::kOutside);
    bounds.resize(quads);
    gl::PixelRect inside, across;  // the bounds of each kind
    for (size_t q = 0; q < quads; ++q) {
        const gl::PixelRect b = bounds[q] = vertexBounds(&batch.vertices[q * 4], 4);
        for (const gl::PixelRect& r : area) {
            if (!b.meets(r)) continue;
            if (places[q] == QuadPlace::kOutside && b.intersection(r) == b) {
                places[q] = QuadPlace::kInside;
                break;
            }
            places[q] = QuadPlace::kAcross;
        }
        if (places[q] == QuadPlace::kInside) inside = inside.united(b);
        if (places[q] == QuadPlace::kAcross) across = across.united(b);
    }
    if (!inside.meets(across)) return true;
    for (size_t a = 0; a < quads; ++a) {
        if (places[a] != QuadPlace::kInside || !bounds[a].meets(across)) continue;
        for (size_t b = 0; b < quads; ++b)
            if (places[b] == QuadPlace::kAcross && bounds[a].meets(bounds[b])) return false;
    }
    return true;
}

// A batch drawn once, or, while only some rectangles are drawn: its quads that lie wholly inside one of
// them in one draw under the batch's own clip (they cannot touch a pixel outside their rectangle), and
// the others once for each rectangle they meet. Each rectangle's draw is a scissor change, which costs
// the driver a new copy of its state, and its share of the vertex work.
void drawInArea(const QuadBatch& batch) {
    if (gl::getDrawArea().empty()) {
        drawQuadVertices(batch.vertices.data(), batch.vertices.size());
        return;
    }
    auto& s = rs();
    std::vector<V2F_C4B_T2F>& culled = s.culled;
    const bool split = placeQuads(batch, s.places, s.quadBounds);
    if (split) {
        culled.clear();
        for (size_t q = 0; q < s.places.size(); ++q)
            if (s.places[q] == QuadPlace::kInside)
                culled.insert(culled.end(), &batch.vertices[q * 4], &batch.vertices[q * 4] + 4);
        if (!culled.empty()) {
            // GL's scissor may still be a rectangle's from the batch before.
            gl::endDrawAreaClip();
            drawQuadVertices(culled.data(), culled.size());
        }
    }
    const gl::PixelRect bounds = pixelBounds(batch.x0, batch.y0, batch.x1, batch.y1);
    for (size_t i = 0; i < gl::drawAreaCount(); ++i) {
        const gl::PixelRect& area = gl::getDrawArea()[i];
        culled.clear();
        for (size_t q = 0; q < s.places.size(); ++q)
            if ((!split || s.places[q] == QuadPlace::kAcross) && s.quadBounds[q].meets(area))
                culled.insert(culled.end(), &batch.vertices[q * 4], &batch.vertices[q * 4] + 4);
        if (culled.empty() || !gl::clipToDrawArea(i, bounds)) continue;
        drawQuadVertices(culled.data(), culled.size());
    }
}

void forgetPending() {
    auto& s = rs();
    for (size_t i = 0; i < s.pending; ++i) s.batches[i].vertices.clear();
    s.pending = 0;
}

void flushBatch() {
    auto& s = rs();
    if (s.flushing || s.pending == 0) return;
    s.flushing = true;
    if (GLContext::isAvailable()) {
        // The blend and the clip asked for by whoever draws next stay as they were.
        const gl::BlendFunc current = gl::getBlendFunc();
        const bool scissorOn = gl::isScissorTestEnabled();
        GLint box[4];
        std::copy_n(gl::getScissorBox(), 4, box);
        for (size_t i = 0; i < s.pending; ++i) {
            QuadBatch& b = s.batches[i];
            b.program->use(s.matrix);
            if (b.clip == gl::kEverywhere) {
                gl::enableScissorTest(false);
            } else {
                gl::scissor(b.clip.x0, b.clip.y0, b.clip.x1 - b.clip.x0, b.clip.y1 - b.clip.y0);
                gl::enableScissorTest(true);
            }
            // Fills never read their texture: they keep whatever is bound, since every change of texture
            // costs the driver a new copy of its drawing state.
            GLuint texture = b.textured ? b.texture : gl::getBoundTexture2D();
            if (!texture) {
                if (!s.white) s.white = makeWhiteTexel();
                texture = s.white;
            }
            if (texture != s.lastTexture) ++s.textureChanges;
            s.lastTexture = texture;
            gl::bindTexture2D(texture);
            gl::blendFunc(b.blend);
            drawInArea(b);
        }
        gl::endDrawAreaClip();
        gl::blendFunc(current);
        gl::scissor(box[0], box[1], box[2], box[3]);
        gl::enableScissorTest(scissorOn);
    }
    forgetPending();
    s.flushing = false;
}

bool s_hookInit = (gl::setBeforeChange(&flushBatch), true);

// The surface up to the viewport's far corner, copied into the picture of the frame's first draws: they
// are all drawn by now, and nothing after them yet.
void takePicture() {
    auto& s = rs();
    flushBatch();
    s.takeAt = SIZE_MAX;
    const auto w = static_cast<GLint>(std::ceil(s.viewport.getMaxX())),
               h = static_cast<GLint>(std::ceil(s.viewport.getMaxY()));
    if (w <= 0 || h <= 0) return;
    const GLuint bound = gl::getBoundTexture2D();
    if (!s.picture) glGenTextures(1, &s.picture);
    gl::bindTexture2D(s.picture);
    if (w != s.pictureWidth || h != s.pictureHeight) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A surface without alpha can only be copied into a texture without it (GLES).
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        const GLenum format = alphaBits > 0 ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
        s.pictureWidth = w;
        s.pictureHeight = h;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    gl::bindTexture2D(bound);
    s.prefix.built();
}

// Copies texels as they are: with nothing else in it, the rasteriser copies the picture's rows instead of
// running a shader for each pixel.
const char* const kPictureProgram = "ShaderFramePicture";
const char* const kPictureVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";
const char* const kPictureFragment = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

GLProgram* pictureProgram() {
    auto& shaders = ShaderCache::getInstance();
    GLProgram* program = shaders.getProgram(kPictureProgram);
    if (!program) {
        program = GLProgram::createWithSources(kPictureVertex, kPictureFragment);
        shaders.addProgram(program, kPictureProgram);
    }
    return program && program->prepare() ? program : nullptr;
}

// The drawn area filled from the picture, texel for pixel and with no blending: the first draws of the
// frame as they were drawn. One quad for each rectangle, on its pixel edges and within its scissor; no
// draw reaches outside the viewport, where the frame's clear stays.
void fillFromPicture() {
    auto& s = rs();
    GLProgram* program = pictureProgram();
    if (!program) return;
    program->use(s.matrix);
    const GLuint bound = gl::getBoundTexture2D();
    gl::bindTexture2D(s.picture);
    gl::enableBlend(false);
    const Rect& vp = s.viewport;
    const gl::PixelRect viewport{
        static_cast<GLint>(std::floor(vp.getMinX())), static_cast<GLint>(std::floor(vp.getMinY())),
        static_cast<GLint>(std::ceil(vp.getMaxX())), static_cast<GLint>(std::ceil(vp.getMaxY()))};
    const float w = static_cast<float>(s.pictureWidth), h = static_cast<float>(s.pictureHeight);
    const Color4B white(255, 255, 255, 255);
    for (size_t i = 0; i < gl::drawAreaCount(); ++i) {
        const gl::PixelRect r =
            gl::getDrawArea().empty() ? viewport : gl::getDrawArea()[i].intersection(viewport);
        if (r.isEmpty() || !gl::clipToDrawArea(i, r)) continue;
        const Rect p =
            Renderer::pixelsToPoints(Rect(static_cast<float>(r.x0), static_cast<float>(r.y0),
                                          static_cast<float>(r.x1 - r.x0), static_cast<float>(r.y1 - r.y0)));
        const float u0 = static_cast<float>(r.x0) / w, u1 = static_cast<float>(r.x1) / w;
        const float v0 = static_cast<float>(r.y0) / h, v1 = static_cast<float>(r.y1) / h;
        const V2F_C4B_T2F quad[4] = {{p.getMinX(), p.getMinY(), white, u0, v0},
                                     {p.getMaxX(), p.getMinY(), white, u1, v0},
                                     {p.getMinX(), p.getMaxY(), white, u0, v1},
                                     {p.getMaxX(), p.getMaxY(), white, u1, v1}};
        drawQuadVertices(quad, 4);
    }
    gl::endDrawAreaClip();
    gl::enableBlend(true);
    gl::bindTexture2D(bound);
}

// Counts the frame's next clear or draw as the probe counts its items; whether it is drawn (not when the
// picture holds it).
bool countItem() {
    auto& s = rs();
    const size_t index = s.item++;
    if (index == s.takeAt) takePicture();
    return index >= s.skipBelow;
}

// Every clear that reaches GL is an item too (the picture holds none but the frame's first).
bool s_clearHookInit = (gl::setBeforeClear([] { countItem(); }), true);

// Counts quads as items (not those wholly outside the projection, as the probe does); the first to draw.
size_t countQuadItems(const V2F_C4B_T2F_Quad* quads, size_t count) {
    size_t first = count;
    for (size_t i = 0; i < count; ++i)
        if (!Renderer::isOutsideProjection(quads[i]) && countItem() && first == count) first = i;
    return rs().skipBelow == 0 ? 0 : first;
}

// What a draw adds to a frame's probe: the program and blend it asks for, the state it would meet, and
// then its vertices.
void probeDraw(GLProgram* program, const gl::BlendFunc& blend) {
    if (gl::isStencilTestEnabled()) rs().probeReadsStencil = true;
    gl::probeAdd(reinterpret_cast<uintptr_t>(program));
    float alpha = program->getAlphaValue();
    uint32_t alphaBits;
    std::memcpy(&alphaBits, &alpha, sizeof alphaBits);
    gl::probeAdd(uint64_t{alphaBits} | uint64_t{blend.src} << 32);
    gl::probeAdd(blend.dst);
    gl::probeAddState();
}

// Whether a texel with all four bytes 0 leaves the pixel under it as it was, drawn with this program and
// state: the default programs multiply the texel by the vertex colour, and the blend adds nothing to the
// destination for a zero source; a stencil that fragments could write would still change.
bool clearTexelsDrawNothing(GLProgram* program, const gl::BlendFunc& blend) {
    auto& shaders = ShaderCache::getInstance();
    if (program != shaders.getProgram(kShader_PositionTextureColor) &&
        program != shaders.getProgram(kShader_PositionTextureColorAlphaTest))
        return false;
    if (!gl::isBlendEnabled()) return false;
    if (blend.dst != GL_ONE && blend.dst != GL_ONE_MINUS_SRC_ALPHA) return false;
    if (blend.src != GL_ONE && blend.src != GL_SRC_ALPHA && blend.src != GL_ZERO) return false;
    const gl::StencilValues& st = gl::getStencilValues();
    return !st.testEnabled || st.writeMask == 0 ||
           (st.fail == GL_KEEP && st.depthFail == GL_KEEP && st.pass == GL_KEEP);
}

// A quad that shows a picture with clear areas changes pixels only where the picture is not clear: the
// runs of covered cells of each row of the texture's coverage within the quad's texture rectangle, each
// mapped to the screen, are the item's parts. False (the whole quad is the item) when the quad is not a
// parallelogram over an upright texture rectangle.
bool probeCoverageParts(const V2F_C4B_T2F_Quad& q, const Texture2D& texture) {
    const std::vector<uint8_t>& coverage = texture.getCoverage();
    if (coverage.empty()) return false;
    // Shape: tr = br + tl - bl, in place and in texture coordinates, and the texture's sides upright.
    const float eu = q.br.u - q.bl.u, ev = q.br.v - q.bl.v, fu = q.tl.u - q.bl.u, fv = q.tl.v - q.bl.v;
    const float ex = q.br.x - q.bl.x, ey = q.br.y - q.bl.y, fx = q.tl.x - q.bl.x, fy = q.tl.y - q.bl.y;
    if (std::fabs(q.tr.x - (q.bl.x + ex + fx)) > 0.01f || std::fabs(q.tr.y - (q.bl.y + ey + fy)) > 0.01f ||
        std::fabs(q.tr.u - (q.bl.u + eu + fu)) > 1e-5f || std::fabs(q.tr.v - (q.bl.v + ev + fv)) > 1e-5f)
        return false;
    const bool upright = (ev == 0 && fu == 0) || (eu == 0 && fv == 0);
    const float det = eu * fv - ev * fu;
    if (!upright || det == 0) return false;
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh(), cell = Texture2D::kCoverageCell;
    const int cols = texture.getCoverageColumns(), rows = texture.getCoverageRows();
    const float u0 = std::min({q.bl.u, q.br.u, q.tl.u}), u1 = std::max({q.bl.u, q.br.u, q.tl.u});
    const float v0 = std::min({q.bl.v, q.br.v, q.tl.v}), v1 = std::max({q.bl.v, q.br.v, q.tl.v});
    const int cx0 = std::clamp(static_cast<int>(std::floor(u0 * w)) / cell, 0, cols - 1);
    const int cx1 = std::clamp(static_cast<int>(std::ceil(u1 * w) + cell - 1) / cell, 1, cols);
    const int cy0 = std::clamp(static_cast<int>(std::floor(v0 * h)) / cell, 0, rows - 1);
    const int cy1 = std::clamp(static_cast<int>(std::ceil(v1 * h) + cell - 1) / cell, 1, rows);
    // A point of the texture rectangle to the screen: its place (s, t) along the quad's sides.
    auto toScreen = [&](float u, float v, float& x, float& y) {
        const float du = u - q.bl.u, dv = v - q.bl.v;
        const float s = (du * fv - dv * fu) / det, t = (eu * dv - ev * du) / det;
        x = q.bl.x + s * ex + t * fx;
        y = q.bl.y + s * ey + t * fy;
    };
    for (int cy = cy0; cy < cy1; ++cy)
        for (int cx = cx0; cx < cx1;) {
            if (!coverage[static_cast<size_t>(cy) * cols + cx]) {
                ++cx;
                continue;
            }
            int end = cx;
            while (end < cx1 && coverage[static_cast<size_t>(cy) * cols + end]) ++end;
            // The run within the quad's texture rectangle, its corners on the screen.
            const float ru0 = std::max(u0, static_cast<float>(cx * cell) / w),
                        ru1 = std::min(u1, static_cast<float>(end * cell) / w);
            const float rv0 = std::max(v0, static_cast<float>(cy * cell) / h),
                        rv1 = std::min(v1, static_cast<float>((cy + 1) * cell) / h);
            float xs[4], ys[4];
            toScreen(ru0, rv0, xs[0], ys[0]);
            toScreen(ru1, rv0, xs[1], ys[1]);
            toScreen(ru0, rv1, xs[2], ys[2]);
            toScreen(ru1, rv1, xs[3], ys[3]);
            gl::probeAddPart(pixelBounds(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                                         *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)));
            cx = end;
        }
    return true;
}

// Quads wholly outside the projected area change no pixel (particles that drifted off the screen): they
// are left out of the sum, so that they do not keep an unchanged screen drawing. Each quad is an item of
// its own: the program, blend, state and texture it is drawn with, and its vertices; a large one of a
// picture with clear areas covers only its parts.
// An opaque upright fill hides what was drawn wholly under it before (a page over an animated title):
// those draws are no damage.
void probeOpaqueFill(const V2F_C4B_T2F_Quad& q) {
    for (const V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
        if (v->color.a != 255) return;
    if (q.bl.y != q.br.y || q.tl.y != q.tr.y || q.bl.x != q.tl.x || q.br.x != q.tr.x) return;
    const Rect px = Renderer::pointsToPixels(Rect(std::min(q.bl.x, q.br.x), std::min(q.bl.y, q.tl.y),
                                                  std::fabs(q.br.x - q.bl.x), std::fabs(q.tl.y - q.bl.y)));
    // The pixels whose centres lie inside (the same as any rounding of the rasteriser gives); nothing is
    // drawn beyond the viewport, so a fill that reaches its edge hides all that lies past it too.
    const Rect& vp = rs().viewport;
    constexpr float e = 1.0f / 256;
    gl::PixelRect inner{static_cast<GLint>(std::ceil(px.getMinX() - 0.5f + e)),
                        static_cast<GLint>(std::ceil(px.getMinY() - 0.5f + e)),
                        static_cast<GLint>(std::floor(px.getMaxX() - 0.5f - e)) + 1,
                        static_cast<GLint>(std::floor(px.getMaxY() - 0.5f - e)) + 1};
    if (px.getMinX() <= vp.getMinX()) inner.x0 = gl::kEverywhere.x0;
    if (px.getMinY() <= vp.getMinY()) inner.y0 = gl::kEverywhere.y0;
    if (px.getMaxX() >= vp.getMaxX()) inner.x1 = gl::kEverywhere.x1;
    if (px.getMaxY() >= vp.getMaxY()) inner.y1 = gl::kEverywhere.y1;
    gl::probeOccludeUnder(inner.intersection(gl::getScissorRect()));
}

template <typename Describe>
void probeQuads(const V2F_C4B_T2F_Quad* quads, size_t count, const Texture2D* texture, bool opaqueFill,
                const Describe& describe) {
    // Smaller quads are not worth their parts.
    constexpr float kPartsFromArea = 96 * 96;
    const Rect& area = rs().area;
    const float l = area.getMinX(), r = area.getMaxX(), b = area.getMinY(), t = area.getMaxY();
    for (size_t i = 0; i < count; ++i) {
        const V2F_C4B_T2F_Quad& q = quads[i];
        const float x0 = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}),
                    x1 = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
        const float y0 = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}),
                    y1 = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
        if (x1 <= l || x0 >= r || y1 <= b || y0 >= t) continue;
        const gl::PixelRect bounds = pixelBounds(x0, y0, x1, y1);
        gl::probeBeginItem(bounds);
        describe();
        gl::probeAdd(&q, sizeof q);
        if (texture && bounds.area() >= kPartsFromArea && probeCoverageParts(q, *texture) &&
            gl::probedFrame().items.back().partCount == 0)
            // Wholly clear: it draws nothing, wherever it is.
            gl::probeAddPart(gl::PixelRect{bounds.x0, bounds.y0, bounds.x0, bounds.y0});
        if (opaqueFill) probeOpaqueFill(q);
    }
}

// The whole pixels inside the viewport.
gl::PixelRect pixelsInside(const Rect& vp) {
    return {static_cast<GLint>(std::ceil(vp.getMinX())), static_cast<GLint>(std::ceil(vp.getMinY())),
            static_cast<GLint>(std::floor(vp.getMaxX())), static_cast<GLint>(std::floor(vp.getMaxY()))};
}

// Whether the viewport covers every pixel that the frame draws.
bool coversDrawArea(const Rect& vp) {
    const gl::PixelRect inner = pixelsInside(vp);
    const std::vector<gl::PixelRect>& area = gl::getDrawArea();
    if (area.empty()) return false;
    for (const gl::PixelRect& r : area)
        if (r.intersection(inner) != r) return false;
    return true;
}

// The state every frame starts from, and its clear (a probe only adds the clear to its sum). Without
// `clearing` the clear is only counted: the frame's picture covers what it would.
void startFrame(const Color4F& clearColor, bool clearing = true) {
    if (!GLContext::isAvailable()) return;
    gl::forgetBlendFunc();
    gl::blendFunc(gl::kBlendPremultiplied);
    Renderer::setViewport(rs().viewport);
    gl::enableScissorTest(false);
    gl::enableStencilTest(false);
    gl::colorMask(true, true, true, true);
    gl::depthMask(true);
    gl::stencilMask(~0u);
    gl::clearStencil(0);
    gl::clearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    if (clearing)
        gl::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        countItem();
    gl::enableBlend(true);
}

}  // namespace

void Renderer::flush() {
    flushBatch();
}

bool Renderer::isOutsideProjection(const V2F_C4B_T2F_Quad& q) {
    const Rect& area = rs().area;
    const float x0 = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}),
                x1 = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
    const float y0 = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}),
                y1 = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
    return x1 <= area.getMinX() || x0 >= area.getMaxX() || y1 <= area.getMinY() || y0 >= area.getMaxY();
}

void Renderer::setProjection(const Rect& designArea) {
    flushBatch();
    rs().area = designArea;
    updateMatrix();
}
const Rect& Renderer::getProjectionArea() {
    return rs().area;
}
void Renderer::setViewport(const Rect& pixels) {
    rs().viewport = pixels;
    flushBatch();
    if (GLContext::isAvailable())
        glViewport(static_cast<GLint>(pixels.origin.x), static_cast<GLint>(pixels.origin.y),
                   static_cast<GLsizei>(pixels.size.width), static_cast<GLsizei>(pixels.size.height));
}
const Rect& Renderer::getViewport() {
    return rs().viewport;
}
const float* Renderer::getProjectionMatrix() {
    return rs().matrix;
}

Rect Renderer::pointsToPixels(const Rect& points) {
    const auto& s = rs();
    if (s.area.size.width == 0 || s.area.size.height == 0) return Rect();
    float sx = s.viewport.size.width / s.area.size.width, sy = s.viewport.size.height / s.area.size.height;
    return Rect(s.viewport.origin.x + (points.origin.x - s.area.origin.x) * sx,
                s.viewport.origin.y + (points.origin.y - s.area.origin.y) * sy, points.size.width * sx,
                points.size.height * sy);
}

Rect Renderer::pixelsToPoints(const Rect& pixels) {
    const auto& s = rs();
    if (s.viewport.size.width == 0 || s.viewport.size.height == 0) return Rect();
    float sx = s.area.size.width / s.viewport.size.width, sy = s.area.size.height / s.viewport.size.height;
    return Rect(s.area.origin.x + (pixels.origin.x - s.viewport.origin.x) * sx,
                s.area.origin.y + (pixels.origin.y - s.viewport.origin.y) * sy, pixels.size.width * sx,
                pixels.size.height * sy);
}

void Renderer::beginFrame(const Color4F& clearColor, const std::vector<gl::PixelRect>& damage, bool clear) {
    flushBatch();
    auto& s = rs();
    using Plan = FramePrefixCache::Plan;
    s.plan = GLContext::isAvailable() ? s.prefix.plan() : Plan::kDrawAll;
    // Without the program that copies it, the picture's draws are made again.
    if (s.plan == Plan::kUse && !pictureProgram()) s.plan = Plan::kDrawAll;
    // The projection's item is the first.
    s.item = 1;
    s.skipBelow = s.plan == Plan::kUse ? s.prefix.prefix() : 0;
    s.takeAt = s.plan == Plan::kBuild ? s.prefix.prefix() : SIZE_MAX;
    // A picture is taken of a frame drawn whole.
    gl::setDrawArea(s.plan == Plan::kBuild ? std::vector<gl::PixelRect>{} : damage);
    s.drawCalls = 0;
    s.textureChanges = 0;
    s.lastTexture = 0;
    // The caller leaves the clear out where opaque fills cover the damage. Filled from the picture, the
    // frame needs none either where nothing tests the stencil (no draw tests depth) and the viewport covers
    // all that is drawn. A frame drawn whole for its picture is cleared: `clear` was judged on the damage.
    const bool fromPicture = s.plan == Plan::kUse && !s.prefix.testsStencil() && coversDrawArea(s.viewport);
    const bool clearing = s.plan == Plan::kBuild || (clear && !fromPicture);
    startFrame(clearColor, clearing);
    if (s.plan == Plan::kUse) fillFromPicture();
}

void Renderer::endFrame() {
    flushBatch();
    auto& s = rs();
    if (s.item == s.takeAt) takePicture();
    // Counted otherwise than probed: the picture may not hold what the next frame's first items draw.
    if (s.plan != FramePrefixCache::Plan::kDrawAll) s.prefix.drawn(s.item);
    s.plan = FramePrefixCache::Plan::kDrawAll;
    s.skipBelow = 0;
    s.takeAt = SIZE_MAX;
    if (rs().present)
        rs().present();
    else if (GLContext::isAvailable())
        // Off screen nothing presents: without a flush the driver keeps gathering every frame's commands.
        glFlush();
    gl::setDrawArea({});
}

const std::vector<gl::PixelRect>& Renderer::getFrameDamage() {
    return gl::getDrawArea();
}

void Renderer::setPresentCallback(std::function<void()> present) {
    rs().present = std::move(present);
}

void Renderer::drawQuads(const V2F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                         const gl::BlendFunc& blend) {
    if (!GLContext::isAvailable() || !quads || count == 0 || !texture || !texture->getName()) return;
    if (!program) program = ShaderCache::getInstance().getProgram(kShader_PositionTextureColor);
    if (!program || !program->prepare()) return;
    if (gl::isProbing()) {
        const bool parts = clearTexelsDrawNothing(program, blend);
        // The quads' texture coordinates are those of the drawn texture (a shared page), and so is its
        // coverage.
        probeQuads(quads, count, parts ? &texture->getDrawnTexture() : nullptr, false, [&] {
            probeDraw(program, blend);
            gl::probeAdd(texture->getName());
            gl::probeAdd(texture->getContentStamp());
        });
        return;
    }
    const size_t first = countQuadItems(quads, count);
    if (first < count) addToBatch(quads + first, count - first, texture->getName(), program, blend);
}

void Renderer::drawFilledQuads(const V2F_C4B_T2F_Quad* quads, size_t count, const gl::BlendFunc& blend) {
    if (!GLContext::isAvailable() || !quads || count == 0) return;
    GLProgram* program = ShaderCache::getInstance().getProgram(kShader_PositionTextureColor);
    if (!program || !program->prepare()) return;
    if (gl::isProbing()) {
        // The fill's colour replaces the pixel when it is opaque and the blend keeps none of the old.
        const bool opaque = gl::writesWholeColour() &&
                            (!gl::isBlendEnabled() || ((blend.src == GL_ONE || blend.src == GL_SRC_ALPHA) &&
                                                       blend.dst == GL_ONE_MINUS_SRC_ALPHA));
        probeQuads(quads, count, nullptr, opaque, [&] { probeDraw(program, blend); });
        return;
    }
    const size_t first = countQuadItems(quads, count);
    if (first < count) addToBatch(quads + first, count - first, 0, program, blend);
}

void Renderer::drawColored(GLenum mode, const V2F_C4B* vertices, size_t count, GLProgram* program) {
    if (!GLContext::isAvailable() || !vertices || count == 0) return;
    flushBatch();
    if (!program) program = ShaderCache::getInstance().getProgram(kShader_PositionColor);
    if (!program) return;
    const gl::PixelRect bounds = vertexBounds(vertices, count);
    if (gl::isProbing()) {
        gl::probeBeginItem(bounds);
        gl::probeAdd(mode);
        probeDraw(program, gl::getBlendFunc());
        gl::probeAdd(vertices, count * sizeof(V2F_C4B));
        return;
    }
    if (!countItem()) return;
    program->use(getProjectionMatrix());
    if (!program->isLinked()) return;
    bindStreamBuffer(vertices, count * sizeof(V2F_C4B));
    const GLsizei stride = sizeof(V2F_C4B);
    glEnableVertexAttribArray(kVertexAttribPosition);
    glDisableVertexAttribArray(kVertexAttribTexCoord);
    glEnableVertexAttribArray(kVertexAttribColor);
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B, x)));
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B, color)));
    for (size_t i = 0; i < gl::drawAreaCount(); ++i) {
        if (!gl::clipToDrawArea(i, bounds)) continue;
        glDrawArrays(mode, 0, static_cast<GLsizei>(count));
        ++rs().drawCalls;
    }
    gl::endDrawAreaClip();
}

std::vector<uint8_t> Renderer::readPixels(int x, int y, int width, int height) {
    if (!GLContext::isAvailable() || width <= 0 || height <= 0) return {};
    flushBatch();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> out(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r)
        std::copy_n(bottomUp.data() + (height - 1 - r) * row, row, out.data() + r * row);
    return out;
}

void Renderer::onSurfaceCreated() {
    // Names of the old context are gone with it, and so are quads gathered for it.
    auto& s = rs();
    forgetPending();
    s.vbo = s.quadVbo = s.quadIbo = s.white = s.lastTexture = s.boundArrayBuffer = 0;
    s.picture = 0;
    s.pictureWidth = s.pictureHeight = 0;
    s.prefix.forget();
    s.quadCapacity = s.quadUsed = 0;
    s.quadLayout = false;
    gl::resetState();
    setViewport(rs().viewport);
    ShaderCache::getInstance().reloadDefaultShaders();
    TextureCache::getInstance().reloadAllTextures();
    NotificationCenter::getInstance()->postNotification(kEventComeToForeground);
}

void Renderer::beginProbe(const Color4F& clearColor) {
    flushBatch();
    auto& s = rs();
    s.previousFrame = gl::probedFrame();
    gl::beginProbe();
    s.probeReadsStencil = false;
    // The projection and the viewport move every draw: a change of them is damage everywhere.
    gl::probeBeginItem(gl::kEverywhere);
    gl::probeAdd(s.matrix, sizeof s.matrix);
    const float vp[4] = {s.viewport.origin.x, s.viewport.origin.y, s.viewport.size.width,
                         s.viewport.size.height};
    gl::probeAdd(vp, sizeof vp);
    // From the state a drawn frame starts from, whatever the last frame left behind.
    startFrame(clearColor);
}

uint64_t Renderer::endProbe() {
    const uint64_t sum = gl::endProbe();
    rs().prefix.probed(gl::probedFrame(), sum);
    return sum;
}

std::vector<gl::PixelRect> Renderer::getProbeDamage(const gl::PixelRect& surface) {
    return findFrameDamage(rs().previousFrame, gl::probedFrame(), surface);
}

bool Renderer::probeHidesClear(const std::vector<gl::PixelRect>& rects) {
    if (rs().probeReadsStencil || rects.empty()) return false;
    // Outside the viewport only the clear reaches the pixels; the fills' covers reach past its edges.
    const gl::PixelRect inView = pixelsInside(rs().viewport);
    std::vector<gl::PixelRect> covers;
    for (const gl::ProbeItem& item : gl::probedFrame().items)
        if (!item.hides.isEmpty()) covers.push_back(item.hides);
    return std::all_of(rects.begin(), rects.end(), [&](const gl::PixelRect& r) {
        return r.intersection(inView) == r && gl::coveredBy(r, covers);
    });
}

unsigned Renderer::getDrawCalls() {
    flushBatch();
    return rs().drawCalls;
}

unsigned Renderer::getTextureChanges() {
    flushBatch();
    return rs().textureChanges;
}

}  // namespace engine
