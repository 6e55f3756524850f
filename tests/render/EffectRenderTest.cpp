/*
 * Draws an effect node offscreen and reads pixels back to check when it darkens the scene behind
 * it. The fixture points the file search paths at a temporary directory, where the test writes a
 * red PNG and a sprite sheet naming it. One node is then drawn twice over white with only nObjID
 * changed, so that id alone decides the difference.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "anim/NSpriteTexture.h"
#include "battle/NObject_Effect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tools/lib/NsprWriter.h"

using namespace engine;
using namespace rendertest;

namespace {

class EffectRender : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        m_SavedPaths = FileUtils::getInstance().getSearchPaths();
        m_Dir = tempDir();
        FileUtils::getInstance().setSearchPaths({m_Dir});
    }
    void TearDown() override {
        // A skipped SetUp leaves m_SavedPaths empty, and restoring it would wipe the search paths.
        if (!IsSkipped()) FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        OffscreenTest::TearDown();
    }
    std::string m_Dir;
    std::vector<std::string> m_SavedPaths;
};

// The cut-in darkens everything behind it to a fifth and draws its portrait over the backdrop.
TEST_F(EffectRender, CutInDrawsItsBackdropBehindItsPortrait) {
    auto px = makePixels(16, 16, [](int, int) { return Color4B(255, 0, 0, 255); });
    ASSERT_TRUE(Image::writePNG(m_Dir + "face.png", px.data(), 16, 16));
    testsupport::NsprSheet sheet;
    sheet.image = "face.png";
    sheet.sprites.resize(1);
    sheet.sprites[0].w = sheet.sprites[0].h = 16;
    ASSERT_TRUE(testsupport::WriteNsprFile(m_Dir + "face.nspr", sheet));

    Node* root = Node::create();
    auto* cut = NObject::createObject<NObject_Effect>();
    cut->InitObject();
    cut->nObjID = 22;
    cut->setPosition(100, 100);
    Sprite* face = NSpriteTexture::createWithSamsFile("face.nspr", false)->CreateFrameSprite(0);
    ASSERT_NE(face, nullptr);
    cut->addChild(face, 0, 0);
    root->addChild(cut);

    Renderer::beginFrame(Color4F(1, 1, 1, 1));
    root->visit();
    Pixels shot = read();
    m_context.writePNG(screenshotPath("render_cutin.png"));
    // White at a fifth is 255 / 5 = 51, read near opposite corners, well clear of the 16-pixel
    // portrait.
    EXPECT_PIXEL(shot, 10, 10, 51, 51, 51);
    EXPECT_PIXEL(shot, 190, 190, 51, 51, 51);
    // Full red means the backdrop lies underneath; drawn over the portrait, it would leave 51, 0,
    // 0.
    EXPECT_PIXEL(shot, 100, 100, 255, 0, 0);

    cut->nObjID = 25;  // a banner has no backdrop
    Renderer::beginFrame(Color4F(1, 1, 1, 1));
    root->visit();
    shot = read();
    EXPECT_PIXEL(shot, 10, 10, 255, 255, 255);
    cut->Clear();
}

}  // namespace
