#pragma once

#include "engine/base/Geometry.h"

// Distances, directions and angles between points of the battle arena.
class NMath {
public:
    static float DistPosToPos(const engine::Vec2& a, const engine::Vec2& b);
    // The unit vector from a to b; (0, 0) when the points are the same.
    static engine::Vec2 DirVector(const engine::Vec2& from, const engine::Vec2& to);
    // The angle in degrees from one vector to the other, 0 to 360; 0 when either is the zero vector.
    static float DegreeVectorToVector(const engine::Vec2& a, const engine::Vec2& b);
    // 0 along +x, 90 for (0, -1), 270 for (0, 1).
    static float VectorToDegree(const engine::Vec2& v);
};
