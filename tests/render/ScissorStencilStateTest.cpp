#include <gtest/gtest.h>

#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scissor.h"
#include "engine/render/Stencil.h"

using namespace engine;

// Without a context the clip and stencil state is still kept, so the game's clipping logic runs the same.
TEST(ScissorState, NestedClipsIntersectAndPopRestores) {
    ASSERT_FALSE(GLContext::isAvailable());
    Scissor::reset();
    EXPECT_FALSE(Scissor::isEnabled());
    EXPECT_TRUE(Scissor::push(Rect(0, 0, 100, 100)));
    EXPECT_TRUE(Scissor::push(Rect(50, 40, 100, 100)));
    EXPECT_EQ(Scissor::getRect(), Rect(50, 40, 50, 60));
    EXPECT_FALSE(Scissor::push(Rect(200, 200, 10, 10)));  // no overlap: nothing may be drawn
    EXPECT_TRUE(Scissor::isEnabled());
    EXPECT_EQ(Scissor::getRect().size, Size());
    Scissor::pop();
    EXPECT_EQ(Scissor::getRect(), Rect(50, 40, 50, 60));
    Scissor::pop();
    EXPECT_EQ(Scissor::getRect(), Rect(0, 0, 100, 100));
    Scissor::pop();
    EXPECT_FALSE(Scissor::isEnabled());
    Scissor::pop();  // one pop too many leaves the test off
    EXPECT_FALSE(Scissor::isEnabled());
    EXPECT_EQ(Scissor::depth(), 0u);
}

TEST(ScissorState, PointsToPixelsFollowTheProjection) {
    // A 600 x 960 design area shown in a 300 x 480 viewport placed at (10, 20).
    Renderer::setProjection(Rect(0, 0, 600, 960));
    Renderer::setViewport(Rect(10, 20, 300, 480));
    EXPECT_EQ(Renderer::pointsToPixels(Rect(100, 200, 60, 40)), Rect(60, 120, 30, 20));
    EXPECT_EQ(Renderer::pixelsToPoints(Rect(60, 120, 30, 20)), Rect(100, 200, 60, 40));
    Renderer::setViewport(Rect(0, 0, 600, 960));
}

TEST(StencilState, SaveAndRestoreEveryField) {
    ASSERT_FALSE(GLContext::isAvailable());
    EXPECT_EQ(Stencil::getBits(), 0);  // no surface, no mask: clipping panes then draw unclipped
    StencilState before = Stencil::save();
    gl::enableStencilTest(true);
    gl::stencilMask(0x4);
    gl::stencilFunc(GL_EQUAL, 7, 0x7);
    gl::stencilOp(GL_ZERO, GL_REPLACE, GL_INCR);
    gl::depthMask(false);
    StencilState changed = Stencil::save();
    EXPECT_TRUE(changed.stencil.testEnabled);
    EXPECT_EQ(changed.stencil.writeMask, 0x4u);
    EXPECT_EQ(changed.stencil.func, static_cast<GLenum>(GL_EQUAL));
    EXPECT_EQ(changed.stencil.ref, 7);
    EXPECT_EQ(changed.stencil.pass, static_cast<GLenum>(GL_INCR));
    EXPECT_FALSE(changed.depthMask);
    Stencil::restore(before);
    StencilState after = Stencil::save();
    EXPECT_EQ(after.stencil.testEnabled, before.stencil.testEnabled);
    EXPECT_EQ(after.stencil.writeMask, before.stencil.writeMask);
    EXPECT_EQ(after.stencil.func, before.stencil.func);
    EXPECT_EQ(after.stencil.ref, before.stencil.ref);
    EXPECT_EQ(after.stencil.valueMask, before.stencil.valueMask);
    EXPECT_EQ(after.stencil.fail, before.stencil.fail);
    EXPECT_EQ(after.stencil.depthFail, before.stencil.depthFail);
    EXPECT_EQ(after.stencil.pass, before.stencil.pass);
    EXPECT_EQ(after.depthMask, before.depthMask);
}
