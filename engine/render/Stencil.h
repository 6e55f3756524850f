#pragma once

#include <functional>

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
    // Draws a translucent node once per pixel: visit is called twice, first with colour writes off to mark
    // what the node covers (texels below alphaThreshold left out), then to draw each marked pixel once and
    // clear its mark. The node's subtree gets the alpha-test program for the two passes and its own
    // programs back afterwards; the stencil state is restored.
    static void visitOverlapOnce(Node* node, float alphaThreshold, const std::function<void()>& visit);
    // Nested clipping masks, one stencil bit per layer (layer 0 the outermost). beginLayerMask clears the
    // layer's bit, turns depth writes off and leaves the state so that what is drawn next (the mask) sets
    // the bit where it covers; drawThroughLayerMask then lets drawing pass only where this layer's bit and
    // every outer layer's are set, with depth writes as they were. Stencil::restore ends the layer.
    static void beginLayerMask(int layer);
    static void drawThroughLayerMask(int layer, const StencilState& saved);
    // Turns a node's own stencil reference off.
    static void clearNodeRef(Node* node);
    // The reference a node's own stencil operation adds to the reference it is given: a pass that replaces
    // the value then marks what it covers, also when the caller asks for reference 0 on a buffer cleared to
    // 0.
    static constexpr int kNodeRefBase = 1;
};

}  // namespace engine
