#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FrameDamage.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using gl::PixelRect;
using gl::ProbedFrame;

namespace {

constexpr PixelRect kSurface{0, 0, 400, 400};

ProbedFrame frameOf(std::initializer_list<std::pair<PixelRect, uint64_t>> items) {
    ProbedFrame f;
    for (const auto& [rect, sum] : items) f.items.push_back({rect, sum});
    return f;
}

int64_t areaOf(const std::vector<PixelRect>& rects) {
    int64_t a = 0;
    for (const PixelRect& r : rects) a += r.area();
    return a;
}

bool covers(const std::vector<PixelRect>& rects, const PixelRect& r) {
    // Every cell of r lies in one of the rectangles.
    for (GLint y = r.y0; y < r.y1; ++y)
        for (GLint x = r.x0; x < r.x1; ++x) {
            const PixelRect px{x, y, x + 1, y + 1};
            bool in = false;
            for (const PixelRect& c : rects) in = in || c.meets(px);
            if (!in) return false;
        }
    return true;
}

const PixelRect kA{10, 10, 30, 30}, kB{20, 20, 40, 40}, kFar{300, 300, 320, 320};

TEST(FrameDamage, DamageIsWhereDrawsAppearedWentAwayChangedOrChangedOrder) {
    struct Case {
        const char* what;
        ProbedFrame before, after;
        std::vector<PixelRect> mustCover;
        std::vector<PixelRect> mustMiss;
    };
    const Case cases[] = {
        {"the same", frameOf({{kA, 1}, {kB, 2}}), frameOf({{kA, 1}, {kB, 2}}), {}, {kA, kB}},
        {"moved", frameOf({{kA, 1}, {kFar, 2}}), frameOf({{kB, 1}, {kFar, 2}}), {kA, kB}, {kFar}},
        {"changed in place", frameOf({{kA, 1}, {kFar, 2}}), frameOf({{kA, 3}, {kFar, 2}}), {kA}, {kFar}},
        {"went away", frameOf({{kA, 1}, {kFar, 2}}), frameOf({{kFar, 2}}), {kA}, {kFar}},
        {"appeared", frameOf({{kFar, 2}}), frameOf({{kA, 1}, {kFar, 2}}), {kA}, {kFar}},
        {"order swapped",
         frameOf({{kA, 1}, {kB, 2}, {kFar, 3}}),
         frameOf({{kB, 2}, {kA, 1}, {kFar, 3}}),
         {kA},
         {kFar}},
        {"one of two equal draws went away",
         frameOf({{kA, 1}, {kA, 1}, {kFar, 2}}),
         frameOf({{kA, 1}, {kFar, 2}}),
         {kA},
         {kFar}},
    };
    for (const Case& c : cases) {
        const auto damage = findFrameDamage(c.before, c.after, kSurface);
        for (const PixelRect& r : c.mustCover) EXPECT_TRUE(covers(damage, r)) << c.what;
        for (const PixelRect& r : c.mustMiss)
            for (const PixelRect& d : damage) EXPECT_FALSE(d.meets(r)) << c.what;
        if (c.mustCover.empty()) EXPECT_TRUE(damage.empty()) << c.what;
    }
}

TEST(FrameDamage, AnItemWithPartsIsDamageOnlyThere) {
    ProbedFrame before, after;
    before.items.push_back({PixelRect{0, 0, 200, 200}, 1, 0, 2});
    before.parts = {PixelRect{0, 0, 200, 20}, PixelRect{0, 180, 200, 200}};
    after.items.push_back({PixelRect{0, 0, 200, 200}, 2, 0, 1});
    after.parts = {PixelRect{0, 0, 0, 0}};  // draws nothing now
    const auto damage = findFrameDamage(before, after, kSurface);
    EXPECT_TRUE(covers(damage, PixelRect{0, 0, 200, 20}));
    EXPECT_TRUE(covers(damage, PixelRect{0, 180, 200, 200}));
    for (const PixelRect& d : damage) EXPECT_FALSE(d.meets(PixelRect{0, 40, 200, 160}));
}

TEST(FrameDamage, DamageOverMostOfTheSurfaceIsTheWholeSurfaceAndStaysWithinIt) {
    const auto most = findFrameDamage(frameOf({}), frameOf({{PixelRect{-50, -50, 380, 300}, 1}}), kSurface);
    ASSERT_EQ(most.size(), 1u);
    EXPECT_EQ(most[0], kSurface);
    const auto outside =
        findFrameDamage(frameOf({}), frameOf({{PixelRect{500, 500, 600, 600}, 1}}), kSurface);
    EXPECT_TRUE(outside.empty());
}

TEST(FrameDamage, GatheredRectanglesCoverAllDoNotOverlapAndAreFewEnough) {
    std::vector<PixelRect> scattered;
    for (int i = 0; i < 60; ++i) {
        const GLint x = (i * 37) % 380, y = (i * 61) % 380;
        scattered.push_back({x, y, x + 6 + i % 5, y + 5});
    }
    for (size_t maxRects : {1u, 4u, 12u, 24u}) {
        const auto out = gatherRects(scattered, maxRects);
        EXPECT_LE(out.size(), maxRects);
        for (const PixelRect& r : scattered) EXPECT_TRUE(covers(out, r)) << maxRects;
        for (size_t a = 0; a < out.size(); ++a)
            for (size_t b = a + 1; b < out.size(); ++b) EXPECT_FALSE(out[a].meets(out[b])) << maxRects;
    }
    // Small scattered pieces are joined to their neighbours, not gathered on a coarser grid: two large
    // boxes over the 400 x 400 surface would cover 143,360 pixels.
    EXPECT_LE(areaOf(gatherRects(scattered, 24)), 64000);
    // Near neighbours share cells instead of growing into a large box.
    const auto two = gatherRects({{0, 0, 4, 4}, {390, 390, 394, 394}}, 12);
    EXPECT_EQ(two.size(), 2u);
    EXPECT_LE(areaOf(two), 2 * 16 * 16);
}

TEST(FrameDamage, CloseNeighboursAreJoinedBelowTheMostRectanglesByAQuarterOfTheAreaAtMost) {
    // Each rectangle is a draw of every batch it meets: close pieces are not worth one each.
    std::vector<PixelRect> row;
    for (GLint i = 0; i < 6; ++i) row.push_back({i * 40, 0, i * 40 + 32, 32});
    const auto joined = gatherRects(row, 24);
    EXPECT_LT(joined.size(), row.size());
    EXPECT_LE(areaOf(joined), areaOf(row) * 5 / 4);
    for (const PixelRect& r : row) EXPECT_TRUE(covers(joined, r));
    // Small pieces far apart are not: a join would draw far more than they cover.
    const std::vector<PixelRect> far = {{0, 0, 8, 8}, {200, 0, 208, 8}, {0, 200, 8, 208}};
    EXPECT_EQ(gatherRects(far, 24).size(), 3u);
}

TEST(FrameDamage, JoinedRectanglesKeepTheNearestTogetherAndCoverAll) {
    // Two pulsing rings side by side and a speck of dust far below, as the window copies them.
    const std::vector<PixelRect> drawn = {{100, 600, 220, 720}, {360, 600, 480, 720}, {50, 100, 54, 104}};
    std::vector<PixelRect> two = drawn;
    joinRects(two, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FALSE(two[0].meets(two[1]));
    for (const PixelRect& r : drawn) EXPECT_TRUE(covers(two, r));
    // The rings share one copy; the speck keeps its own instead of stretching one over the screen.
    EXPECT_EQ(areaOf(two), 380 * 120 + 16);
    // Overlapping ones are joined whatever the count.
    std::vector<PixelRect> overlapping = {{0, 0, 10, 10}, {5, 5, 15, 15}};
    joinRects(overlapping, 2);
    EXPECT_EQ(overlapping, (std::vector<PixelRect>{{0, 0, 15, 15}}));
}

TEST(TextureCoverage, ClearCellsAreThoseFarFromAnyTexelThatIsNotClear) {
    // 32 x 32 texels, clear but for one texel at (12, 3) and, after an update, one at (31, 31).
    std::vector<uint8_t> px(32 * 32 * 4, 0);
    px[(3 * 32 + 12) * 4 + 3] = 1;
    Texture2D t;
    t.initWithData(px.data(), 32, 32, true);
    const int cell = Texture2D::kCoverageCell, cols = t.getCoverageColumns();
    ASSERT_EQ(cols, 32 / cell);
    auto covered = [&](int x, int y) {
        return t.getCoverage()[static_cast<size_t>(y / cell) * cols + x / cell] != 0;
    };
    EXPECT_TRUE(covered(12, 3));
    EXPECT_FALSE(covered(0, 0));
    EXPECT_FALSE(covered(20, 20));
    // Filtering reaches one texel across: a texel on a cell's edge covers the neighbour there.
    std::vector<uint8_t> edge(32 * 32 * 4, 0);
    edge[(3 * 32 + 7) * 4] = 9;
    t.initWithData(edge.data(), 32, 32, true);
    EXPECT_TRUE(covered(7, 3));
    EXPECT_TRUE(covered(8, 3));
    EXPECT_FALSE(covered(16, 3));
    const uint8_t one[4] = {0, 0, 0, 7};
    ASSERT_TRUE(t.updateRegion(31, 31, 1, 1, one));
    EXPECT_TRUE(covered(31, 31));
    EXPECT_TRUE(covered(7, 3));
}

}  // namespace
