/*
 * Computes lengths, unit directions and angles for arena points, guarding the zero-length cases
 * that would otherwise divide by zero.
 */
#include "foundation/NMath.h"

#include <algorithm>
#include <cmath>

float NMath::DistPosToPos(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

engine::Vec2 NMath::DirVector(const engine::Vec2& from, const engine::Vec2& to) {
    double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return {0, 0};
    return {static_cast<float>(dx / len), static_cast<float>(dy / len)};
}

float NMath::DegreeVectorToVector(const engine::Vec2& a, const engine::Vec2& b) {
    float la = a.length(), lb = b.length();
    if (la == 0 || lb == 0) return 0;
    // Rounding can push the dot product of unit vectors just past 1.
    float dot = std::clamp((a.x / la) * (b.x / lb) + (a.y / la) * (b.y / lb), -1.0f, 1.0f);
    float angle = std::acos(dot) * 180.0f / static_cast<float>(M_PI);
    // acos yields only 0 to 180, so the y order picks the other half: from (1, 0) to (0, 1) it
    // gives 90, and 0 - 1 < 0 turns that into 270.
    if (a.y - b.y < 0) angle = 360.0f - angle;
    return angle;
}

float NMath::VectorToDegree(const engine::Vec2& v) {
    return DegreeVectorToVector({1, 0}, v);
}
