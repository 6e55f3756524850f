#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Scissor clipping in design points (world space, y up), converted to frame pixels through the renderer's
// projection. The state is kept without a context too, so clipping logic behaves the same in tests.
class Scissor {
public:
    static bool isEnabled();
    // The clip rectangle in design points (meaningful while enabled).
    static Rect getRect();
    // Switches the test on with this rectangle (replacing any other).
    static void setRect(const Rect& points);
    static void disable();

    // Nested clipping: the new clip is the intersection with the current one; pop restores the previous
    // state. Returns false when the intersection is empty (the caller may skip its drawing; pop is still
    // due).
    static bool push(const Rect& points);
    static void pop();
    static size_t depth();

    // Forgets the stack and switches the test off (start of a frame, tests).
    static void reset();
};

}  // namespace engine
