#include <gtest/gtest.h>

#include "engine/render/FramePrefixCache.h"

using namespace engine;
using Plan = FramePrefixCache::Plan;

namespace {

// A probed frame of `items` items whose sums before them are equal to another frame's up to item `sameUpTo`
// (the projection's and the clear's items first, then draws); `version` tells frames apart beyond it.
gl::ProbedFrame frame(size_t items, size_t sameUpTo, uint64_t version, size_t firstNotPlain = SIZE_MAX) {
    gl::ProbedFrame f;
    for (size_t i = 0; i < items; ++i) f.sumsBefore.push_back(i <= sameUpTo ? i + 1 : (version << 32) + i);
    f.firstNotPlain = std::min(firstNotPlain, items);
    return f;
}

struct Plays {
    std::vector<Plan> plans;
    size_t builds = 0;
    Plan at(size_t frameIndex) const { return plans[frameIndex]; }
};

// Frames from `makeFrame(i)`, each probed then planned and drawn as the renderer does.
template <typename MakeFrame>
Plays play(FramePrefixCache& cache, int frames, MakeFrame makeFrame) {
    Plays run;
    for (int i = 0; i < frames; ++i) {
        const gl::ProbedFrame f = makeFrame(i);
        cache.probed(f, 0x5eed + static_cast<uint64_t>(i));
        const Plan plan = cache.plan();
        if (plan == Plan::kBuild) {
            cache.built();
            ++run.builds;
        }
        if (plan != Plan::kDrawAll) cache.drawn(f.sumsBefore.size());
        run.plans.push_back(plan);
    }
    return run;
}

TEST(FramePrefixCache, AStillRunIsTakenOnceAfterItStayedAndUsedWhileItStays) {
    FramePrefixCache cache;
    // Ten items, the first eight the same in every frame.
    const Plays run = play(cache, 200, [](int i) { return frame(10, 8, i); });
    EXPECT_EQ(run.builds, 1u);
    EXPECT_EQ(run.at(30), Plan::kDrawAll);
    EXPECT_EQ(cache.prefix(), 8u);
    EXPECT_EQ(run.at(199), Plan::kUse);
}

TEST(FramePrefixCache, AChangeWithinTheRunDropsThePictureUntilTheShorterRunHasStayed) {
    FramePrefixCache cache;
    play(cache, 100, [](int i) { return frame(10, 8, i); });
    ASSERT_TRUE(cache.hasPicture());
    // From here item 5 changes once, then the first five stay.
    const Plays run =
        play(cache, 100, [](int i) { return frame(10, i == 0 ? 4 : 5, 1000 + (i == 0 ? 0 : 1)); });
    EXPECT_EQ(run.at(0), Plan::kDrawAll);
    EXPECT_EQ(run.builds, 1u);
    EXPECT_EQ(cache.prefix(), 4u);
    EXPECT_EQ(run.plans.back(), Plan::kUse);
}

TEST(FramePrefixCache, ARunWhoseEndComesAndGoesIsTriedLessAndLessOften) {
    FramePrefixCache cache;
    // A speck of dust just past the still items comes and goes every two seconds: the run is 6 or 7. The
    // longer run is tried now and then, less and less often.
    const Plays run = play(cache, 60 * 60 * 10, [](int i) { return frame(12, (i / 120) % 2 ? 7 : 6, i); });
    EXPECT_LE(run.builds, 12u);
    EXPECT_EQ(run.plans.back(), Plan::kUse);
}

TEST(FramePrefixCache, NoPictureOfAClearOrStencilDrawNorOfTooShortARun) {
    struct Case {
        const char* what;
        size_t sameUpTo, firstNotPlain;
        size_t prefix;  // 0: none taken
    } cases[] = {
        {"a stencil draw at item 5 ends the run", 8, 5, 5},
        {"only the frame's start and one draw", 3, SIZE_MAX, 0},
        {"a clear at item 3 leaves too short a run", 8, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePrefixCache cache;
        const Plays run = play(cache, 150, [&](int i) { return frame(10, c.sameUpTo, i, c.firstNotPlain); });
        EXPECT_EQ(run.builds, c.prefix ? 1u : 0u);
        if (c.prefix) EXPECT_EQ(cache.prefix(), c.prefix);
    }
}

TEST(FramePrefixCache, AFrameDrawnWithOtherItemsThanProbedOrANewSurfaceDropsThePicture) {
    FramePrefixCache cache;
    play(cache, 100, [](int i) { return frame(10, 8, i); });
    ASSERT_TRUE(cache.hasPicture());
    cache.probed(frame(10, 8, 500), 1);
    ASSERT_EQ(cache.plan(), Plan::kUse);
    cache.drawn(9);
    EXPECT_FALSE(cache.hasPicture());
    play(cache, 100, [](int i) { return frame(10, 8, 600 + i); });
    ASSERT_TRUE(cache.hasPicture());
    cache.forget();
    cache.probed(frame(10, 8, 700), 1);
    EXPECT_EQ(cache.plan(), Plan::kDrawAll);
    // Without a probe since the last plan (a frame drawn by someone else): nothing of the picture.
    EXPECT_EQ(cache.plan(), Plan::kDrawAll);
}

}  // namespace
