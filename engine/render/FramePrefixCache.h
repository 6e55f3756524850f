#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gl/GLState.h"

namespace engine {

// Decides when the first draws of a frame come from a picture of them instead of being drawn again. A
// frame drawn only where it changed still draws every layer under each changed pixel: the backdrop, the
// large pictures over it, the panes. When the leading run of a frame's draws has stayed the same for a
// while, one frame is drawn whole and the surface is copied into a texture just before the first draw after
// that run; later frames whose run is still the same fill their drawn area from the texture (one texel a
// pixel, no blending) and draw only what follows the run. The run never holds a clear or a draw that writes
// the stencil, so what follows it meets the same buffers as in a frame drawn in full.
class FramePrefixCache {
public:
    enum class Plan {
        kDrawAll,  // no picture to use, or the frame was not probed just before
        kUse,      // fill from the picture, draw the items from prefix() on
        kBuild,    // draw whole, and take the picture just before item prefix()
    };
    // Frames the run must stay the same before a picture of it is taken.
    static constexpr int kSteadyFrames = 60;
    // Frames a run in a picture must have stayed before a longer one is counted, at first and at most.
    static constexpr int kLongerRunFrames = 600;
    static constexpr int kLongestWait = 60 * 60 * 60;
    // Items of a frame's start (its projection and its clear) that every frame has, and how many draws
    // after them are worth a picture.
    static constexpr size_t kStartItems = 2;
    static constexpr size_t kLeastDraws = 2;

    // The frame that was just probed.
    void probed(const gl::ProbedFrame& frame, uint64_t endSum);
    // For the frame about to be drawn: what to do, once for each probe (kDrawAll without one).
    Plan plan();
    size_t prefix() const { return m_prefix; }
    // The picture was taken of the planned frame's first prefix() items.
    void built();
    // After the planned frame: the items it drew; a picture of a frame that counted otherwise is dropped.
    void drawn(size_t items);
    // The picture is gone (a new surface) or does not match what was drawn.
    void forget();
    bool hasPicture() const { return m_hasPicture; }
    // Whether the last probed frame tests the stencil anywhere.
    bool testsStencil() const { return m_testsStencil; }

private:
    // Sums before each item of the last probed frame, and after its last.
    std::vector<uint64_t> m_sums, m_lastSums;
    size_t m_plainEnd = 0;  // items from the start that may be in a picture
    bool m_fresh = false;
    bool m_testsStencil = true;
    // The longest run that has stayed the same, and for how many frames.
    size_t m_steady = 0;
    int m_steadyFrames = 0;
    int m_longerWait = kLongerRunFrames;
    bool m_grown = false;  // the run held was taken up as longer than one before, and has not lasted yet
    size_t m_prefix = 0;
    bool m_hasPicture = false;
    uint64_t m_pictureSum = 0;  // the sum before item m_prefix of the frame in the picture
};

}  // namespace engine
