/*
 * Keeps one shared clip rectangle and a stack of earlier ones, and passes each change on to the GL
 * scissor test. Changes go through apply(), which turns points into whole pixels. Calls to push()
 * and pop() must be paired, since pop() brings back the state, on or off, that the matching push()
 * saved.
 */
#include "engine/render/Scissor.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/gl/GLState.h"

namespace engine {

namespace {

struct Clip {
    bool enabled = false;
    Rect rect;
};

struct ScissorState {
    Clip current;
    std::vector<Clip> stack;
};

ScissorState& ss() {
    static ScissorState s;
    return s;
}

void apply(const Clip& c) {
    if (!c.enabled) {
        gl::enableScissorTest(false);
        return;
    }
    Rect px = Renderer::pointsToPixels(c.rect);
    // Whole pixels that the rectangle covers at least half of.
    GLint x0 = static_cast<GLint>(std::lround(px.getMinX())),
          y0 = static_cast<GLint>(std::lround(px.getMinY()));
    GLint x1 = static_cast<GLint>(std::lround(px.getMaxX())),
          y1 = static_cast<GLint>(std::lround(px.getMaxY()));
    gl::enableScissorTest(true);
    // The edges are rounded, not the size, so clips that share an edge leave no gap: 10.4 to 20.6
    // gives x 10 and width 11. GL rejects a negative width or height, hence the floor of 0.
    gl::scissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

}  // namespace

bool Scissor::isEnabled() {
    return ss().current.enabled;
}
Rect Scissor::getRect() {
    return ss().current.rect;
}

void Scissor::setRect(const Rect& points) {
    ss().current = Clip{true, points};
    apply(ss().current);
}

void Scissor::disable() {
    ss().current = Clip{};
    apply(ss().current);
}

bool Scissor::push(const Rect& points) {
    auto& s = ss();
    s.stack.push_back(s.current);
    Rect r = s.current.enabled ? s.current.rect.intersection(points) : points;
    bool visible = r.size.width > 0 && r.size.height > 0;
    // An empty result keeps the test on with a zero size, so drawing is cut off entirely instead
    // of going unclipped.
    s.current = Clip{true, visible ? r : Rect(points.origin, Size())};
    apply(s.current);
    return visible;
}

void Scissor::pop() {
    auto& s = ss();
    if (s.stack.empty()) {
        disable();
        return;
    }
    s.current = s.stack.back();
    s.stack.pop_back();
    apply(s.current);
}

size_t Scissor::depth() {
    return ss().stack.size();
}

void Scissor::reset() {
    ss().stack.clear();
    disable();
}

}  // namespace engine
