// The frame shapes the layout tests run at: the 600 x 960 design, and frames taller, wider and larger than
// it, which centre the design screen between bands.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct Shape {
    int width, height;
};

inline auto FrameShapes() {
    return ::testing::Values(Shape{600, 960}, Shape{540, 1080}, Shape{640, 960}, Shape{768, 1024});
}

// "600x960": the name of a test at that shape.
inline std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace testsupport
