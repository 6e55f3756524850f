#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

namespace engine {

// Shapes in the space of the node being visited (the current visit transform), blended with the current
// blend state. When the blend source factor is GL_ONE (premultiplied, as sprites leave it) the colour is
// premultiplied first, so that a translucent colour looks the same under either blend function.
void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
// A straight-alpha colour drawn over what is there, whatever blend function is current (pane and layer
// fills); it joins the sprites' draws.
void fillRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
void drawSolidPoly(const Vec2* points, size_t count, const Color4F& color);
void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);

}  // namespace engine
