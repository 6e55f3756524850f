#pragma once

#include "engine/gl/GLState.h"

namespace engine {

class Node;
class GLProgram;

// What a stencil-masked drawing changes and must give back.
struct StencilState {
    gl::StencilValues stencil;
    bool depthMask = true;
};

class Stencil {
public:
    // Test on or off, write mask, function, reference, value mask, the three operations, and depth writes.
    static StencilState save();
    static void restore(const StencilState& state);
    // Bits of the drawing surface's stencil buffer; 0 without a context (masks are then skipped).
    static int getBits();
    // A rectangle over the whole frame, through the current stencil state (to reset or set a mask layer).
    static void drawFullScreenQuad();
    // Gives a node and all its descendants a program (the alpha-test program for a mask with a threshold).
    static void setProgramRecursive(Node* node, GLProgram* program);
    // The reference a node's own stencil operation adds to the reference it is given: a pass that replaces
    // the value then marks what it covers, also when the caller asks for reference 0 on a buffer cleared to
    // 0.
    static constexpr int kNodeRefBase = 1;
};

}  // namespace engine
