#pragma once

#include <cstdint>
#include <random>

namespace engine {

// One seedable random source for the whole engine and game, so that tests are repeatable.
class Random {
public:
    static void seed(uint32_t s) { engine().seed(s); }
    // Uniform in [0, 1).
    static float next01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine()); }
    // Uniform in [-1, 1].
    static float nextMinus1To1() { return next01() * 2.0f - 1.0f; }
    // Uniform integer in [lo, hi]; lo when hi < lo.
    static int nextInt(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(engine());
    }
    static std::mt19937& engine() {
        static std::mt19937 gen(5489u);
        return gen;
    }
};

}  // namespace engine
