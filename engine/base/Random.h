#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace engine {

// One seedable random source for the whole engine and game, so that tests are repeatable.
class Random {
public:
    static void seed(uint32_t s) { engine().seed(s); }
    // A test or a scripted run pins the source: from then on a fresh start (a battle) that would take the
    // clock's seed takes the pinned one, so the same inputs play the same battle.
    static void pin(uint32_t s) {
        pinned() = s;
        pinnedSet() = true;
        seed(s);
    }
    static void unpin() { pinnedSet() = false; }
    static void seedFresh(uint32_t clockSeed) { seed(pinnedSet() ? pinned() : clockSeed); }
    // Uniform in [0, 1): the very values of the standard float distribution over this engine, worked out
    // without the logarithm it takes on every call (a particle system draws millions).
    static float next01() {
        const float r = float(engine()() - std::mt19937::min()) / 4294967296.0f;
        return r >= 1.0f ? std::nextafter(1.0f, 0.0f) : r;
    }
    // Uniform in [-1, 1].
    static float nextMinus1To1() { return next01() * 2.0f - 1.0f; }
    // Uniform integer in [lo, hi]; lo when hi < lo.
    static int nextInt(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(engine());
    }
    static uint32_t& pinned() {
        static uint32_t s = 0;
        return s;
    }
    static bool& pinnedSet() {
        static bool set = false;
        return set;
    }
    static std::mt19937& engine() {
        static std::mt19937 gen(5489u);
        return gen;
    }
};

}  // namespace engine
