#pragma once

#include <cstddef>
#include <vector>

#include "engine/gl/GLState.h"

namespace engine {

// Where two probed frames differ. Each frame is its clears and draws in drawing order (gl::ProbeItem: the
// pixels one may change and a sum of what it writes); a pixel that no item of either frame changed
// differently, or in another order, keeps its value. The damage is the places of the items that appeared,
// went away, changed or were drawn in another order among the others, gathered into at most `maxRects`
// rectangles that do not overlap, within `surface`. Nothing when the frames are the same; the whole surface
// when the rectangles would cover more than `wholeShare` of it.
std::vector<gl::PixelRect> findFrameDamage(const gl::ProbedFrame& before, const gl::ProbedFrame& after,
                                           const gl::PixelRect& surface, size_t maxRects = 24,
                                           double wholeShare = 0.5);

// Gathers rectangles into at most `maxRects` that do not overlap and cover all of them: the cells of a
// grid they touch, as runs of cells (cells of 4 pixels, or larger while that gives too many runs), then
// joined pairwise (the pair that adds the least area first) until `maxRects` remain and each further
// join would add more than a small area.
std::vector<gl::PixelRect> gatherRects(std::vector<gl::PixelRect> rects, size_t maxRects);

// Joins pairs, the pair whose joint rectangle adds the least area first, until at most `maxRects` remain and
// each further join would add more than a small area; a pair that overlaps is joined first, so that none
// overlap at the end.
void joinRects(std::vector<gl::PixelRect>& rects, size_t maxRects);

}  // namespace engine
