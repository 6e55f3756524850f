/*
 * Widens a fill that spans the design screen so that it also covers the window's bands, working in
 * world space and then going back to the node's own.
 */
#include "ui/NUiNode.h"

#include <cmath>

namespace NUiNode {

engine::Rect SpreadIntoBands(const engine::Node* node, const engine::Rect& fill) {
    const engine::Size band = FrameBands();
    if (!node || (band.width <= 0 && band.height <= 0)) return fill;
    const engine::Vec2 a = node->convertToWorldSpace(fill.origin);
    const engine::Vec2 b =
        node->convertToWorldSpace(fill.origin + engine::Vec2(fill.size.width, fill.size.height));
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // The design screen in the window, with half a point for rounding.
    constexpr float kSlack = 0.5f;
    // In a 700 x 960 window the side bands are 50 wide, so left is 50.5 and right 649.5; a fill
    // from 50 to 650 then grows to 0 to 700.
    const float left = band.width + kSlack, right = band.width + 600 - kSlack;
    const float bottom = band.height + kSlack, top = band.height + 960 - kSlack;
    const bool left0 = x0 <= left, right0 = x1 >= right, bottom0 = y0 <= bottom, top0 = y1 >= top;
    if (!(left0 && right0) && !(bottom0 && top0)) return fill;
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    if (left0) x0 = std::min(x0, 0.0f);
    if (right0) x1 = std::max(x1, window.width);
    if (bottom0) y0 = std::min(y0, 0.0f);
    if (top0) y1 = std::max(y1, window.height);
    // The corners may swap places under a negative scale, hence the minimum and the absolute size.
    const engine::Vec2 p = node->convertToNodeSpace(engine::Vec2(x0, y0));
    const engine::Vec2 q = node->convertToNodeSpace(engine::Vec2(x1, y1));
    return engine::Rect(std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y));
}

}  // namespace NUiNode
