/*
 * Draws simple shapes by two paths, both applying the current visit transform to the points on the
 * CPU. Outlines go through draw, which flushes the gathered quads and draws at once; fills go
 * through fillQuads, which hands quads to the renderer together with their blend function. Both
 * premultiply the colour when the source factor calls for it, so callers pass straight-alpha
 * colours.
 */
#include "engine/render/DrawPrimitives.h"

#include <algorithm>
#include <vector>

#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Clamps, then rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color4B toBytes(const Color4F& c, bool premultiply) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    float k = premultiply ? a : 1.0f;
    return Color4B(toByte(c.r * k), toByte(c.g * k), toByte(c.b * k), toByte(a));
}

void draw(GLenum mode, const Vec2* points, size_t count, const Color4F& color) {
    if (!GLContext::isAvailable() || !points || count == 0) return;
    // Gathered quads go first: they may leave another blend behind than the one asked for.
    Renderer::flush();
    const AffineTransform& t = Node::getVisitTransform();
    // Must be read after the flush, which can change the blend state. With GL_ONE as source, white
    // at alpha 0.5 becomes 128, 128, 128, 128; otherwise its colour bytes stay 255.
    Color4B c = toBytes(color, gl::isBlendEnabled() && gl::getBlendFunc().src == GL_ONE);
    std::vector<V2F_C4B> v(count);
    for (size_t i = 0; i < count; ++i) {
        Vec2 p = t.apply(points[i]);
        v[i] = V2F_C4B{p.x, p.y, c};
    }
    Renderer::drawColored(mode, v.data(), v.size());
}

// Filled triangles go into the quad batch: a straight-alpha blend becomes the premultiplied one with the
// colour premultiplied, which draws the same, so fills and sprites share draws.
void fillQuads(const Vec2* corners, size_t quads, const Color4F& color, gl::BlendFunc blend, bool blended) {
    if (!GLContext::isAvailable()) return;
    bool premultiply = false;
    // Other source factors, such as GL_DST_COLOR, keep the colour as given, since there the source
    // alpha is not what scales it.
    if (blended && (blend.src == GL_SRC_ALPHA || blend.src == GL_ONE)) {
        premultiply = true;
        blend.src = GL_ONE;
    }
    const Color4B c = toBytes(color, premultiply);
    const AffineTransform& t = Node::getVisitTransform();
    constexpr float m = Renderer::kFillTexCoord;
    // A single quad, the usual rectangle, stays on the stack; only larger fills allocate.
    V2F_C4B_T2F_Quad one;
    std::vector<V2F_C4B_T2F_Quad> many;
    V2F_C4B_T2F_Quad* out = &one;
    if (quads > 1) {
        many.resize(quads);
        out = many.data();
    }
    for (size_t i = 0; i < quads; ++i) {
        // Indexing from bl relies on the quad's four vertices lying one after another, in the
        // order the corners are passed.
        V2F_C4B_T2F* q = &out[i].bl;
        for (int k = 0; k < 4; ++k) {
            Vec2 p = t.apply(corners[i * 4 + k]);
            q[k] = V2F_C4B_T2F{p.x, p.y, c, m, m};
        }
    }
    Renderer::drawFilledQuads(out, quads, blend);
}

}  // namespace

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Corners go row by row, not around the outline: the last two are swapped compared with
    // drawRect, whose line loop joins neighbours.
    Vec2 p[4] = {origin, Vec2(destination.x, origin.y), Vec2(origin.x, destination.y), destination};
    fillQuads(p, 1, color, gl::getBlendFunc(), gl::isBlendEnabled());
}

void fillRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Blending stays on after this call, while the blend function is passed along with the quad
    // and not set here.
    gl::enableBlend(true);
    Vec2 p[4] = {origin, Vec2(destination.x, origin.y), Vec2(origin.x, destination.y), destination};
    fillQuads(p, 1, color, gl::kBlendStraight, true);
}

void drawSolidPoly(const Vec2* points, size_t count, const Color4F& color) {
    // Fewer than three points enclose nothing, and count - 2 would wrap around below two.
    if (!points || count < 3) return;
    // A fan as quads whose last corner repeats the third: each is one triangle.
    std::vector<Vec2> corners;
    // Five points make three triangles, so 12 corners. As all of them share points[0], the shape
    // has to be convex, or at least wholly visible from that point.
    corners.reserve((count - 2) * 4);
    for (size_t i = 1; i + 1 < count; ++i) {
        corners.push_back(points[0]);
        corners.push_back(points[i]);
        corners.push_back(points[i + 1]);
        corners.push_back(points[i + 1]);
    }
    fillQuads(corners.data(), count - 2, color, gl::getBlendFunc(), gl::isBlendEnabled());
}

void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 p[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    draw(GL_LINE_LOOP, p, 4, color);
}

void drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Vec2 p[2] = {from, to};
    draw(GL_LINES, p, 2, color);
}

}  // namespace engine
