#include "engine/render/DrawPrimitives.h"

#include <algorithm>
#include <vector>

#include "engine/render/GLContext.h"
#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

Color4B toBytes(const Color4F& c) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    float k = gl::isBlendEnabled() && gl::getBlendFunc().src == GL_ONE ? a : 1.0f;
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Color4B(b(c.r * k), b(c.g * k), b(c.b * k), b(a));
}

void draw(GLenum mode, const Vec2* points, size_t count, const Color4F& color) {
    if (!GLContext::isAvailable() || !points || count == 0) return;
    const AffineTransform& t = Node::getVisitTransform();
    Color4B c = toBytes(color);
    std::vector<V2F_C4B> v(count);
    for (size_t i = 0; i < count; ++i) {
        Vec2 p = t.apply(points[i]);
        v[i] = V2F_C4B{p.x, p.y, c};
    }
    Renderer::drawColored(mode, v.data(), v.size());
}

}  // namespace

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 p[4] = {origin, Vec2(destination.x, origin.y), Vec2(origin.x, destination.y), destination};
    draw(GL_TRIANGLE_STRIP, p, 4, color);
}

void drawSolidPoly(const Vec2* points, size_t count, const Color4F& color) {
    if (count >= 3) draw(GL_TRIANGLE_FAN, points, count, color);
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
