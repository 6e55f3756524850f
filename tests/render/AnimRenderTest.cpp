#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tools/lib/NaniWriter.h"
#include "tools/lib/NsprWriter.h"

using namespace engine;
using namespace rendertest;
using namespace testsupport;

namespace {

class AnimRender : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        m_SavedPaths = FileUtils::getInstance().getSearchPaths();
        m_Dir = tempDir();
        Director::getInstance()->resetForTests();  // the action manager that runs the animation
        FileUtils::getInstance().setSearchPaths({m_Dir});
    }
    void TearDown() override {
        if (!IsSkipped()) FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        OffscreenTest::TearDown();
    }
    std::string m_Dir;
    std::vector<std::string> m_SavedPaths;
};

// A sheet of two 16 x 16 frames, red and green, and an animation whose red body carries a green arm; the
// body moves from x 20 to x 40 over ten frames and is scaled by 2.
TEST_F(AnimRender, DrawsAnAnimationFromItsSheet) {
    auto px = makePixels(
        32, 16, [](int x, int) { return x < 16 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255); });
    ASSERT_TRUE(Image::writePNG(m_Dir + "duo.png", px.data(), 32, 16));
    NsprSheet sheet;
    sheet.image = "duo.png";
    NsprSprite red, green;
    red.w = red.h = green.w = green.h = 16;
    green.x = 16;
    sheet.sprites = {red, green};
    ASSERT_TRUE(WriteNsprFile(m_Dir + "duo.nspr", sheet));

    NaniKey body0, body10, arm;
    body0.scaleX = body0.scaleY = body10.scaleX = body10.scaleY = 2;
    body0.x = 20, body0.y = 20, body0.duration = 10;
    body10 = body0;
    body10.frame = 10, body10.x = 40;
    arm.sprite = 1;
    arm.x = 16;
    NaniLayer bodyLayer{"body", -1, {body0, body10}};
    NaniLayer armLayer{"arm", 0, {arm}};
    NaniMotion motion;
    motion.layers = {bodyLayer, armLayer};
    NaniFile file;
    file.sheets = {"duo.nspr"};
    file.motions = {motion};
    ASSERT_TRUE(WriteNaniFile(m_Dir + "duo.nani", file));

    Node* root = Node::create();
    Node* holder = Node::create();
    holder->setPosition(Vec2(50, 50));
    root->addChild(holder);
    NKoAniAction* action = NKoAniAction::create("duo.nani", holder, false);
    ASSERT_NE(action, nullptr);
    action->PlayMotion(0, holder);
    action->SetCurMotionFrame(5);  // the body at x 30, drawn scaled from its bottom-left corner

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels shot = read();
    m_context.writePNG(screenshotPath("render_anim.png"));

    // The body spans (80..112, 70..102), the arm (112..144, 70..102).
    EXPECT_PIXEL(shot, 85, 75, 255, 0, 0);
    EXPECT_PIXEL(shot, 110, 100, 255, 0, 0);
    EXPECT_PIXEL(shot, 115, 75, 0, 255, 0);
    EXPECT_PIXEL(shot, 142, 100, 0, 255, 0);
    EXPECT_PIXEL(shot, 78, 75, 0, 0, 0);
    EXPECT_PIXEL(shot, 146, 75, 0, 0, 0);
    EXPECT_PIXEL(shot, 100, 104, 0, 0, 0);
    action->Clear();
    Director::getInstance()->resetForTests();  // drops the running action and its node
}

}  // namespace
