#include <gtest/gtest.h>

#include <functional>

#include "RenderTestUtil.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Scissor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

std::vector<uint8_t> solid(const Color4B& c) {
    return makePixels(16, 16, [c](int, int) { return c; });
}

// A scene drawn through the director with a present that only counts, as a window's swap would.
class FrameSkipTest : public DirectorFrameTest {
protected:
    void SetUp() override {
        DirectorFrameTest::SetUp();
        if (IsSkipped()) return;
        m_texture = new Texture2D();
        auto red = solid(Color4B(255, 0, 0, 255));
        m_texture->initWithData(red.data(), 16, 16, true);
        Scene* scene = Scene::create();
        m_clip = ClipNode::create(Rect(0, 0, kSize, kSize));
        scene->addChild(m_clip);
        m_sprite = Sprite::createWithTexture(m_texture);
        m_sprite->setPosition(50, 50);
        m_clip->addChild(m_sprite);
        m_label = LabelTTF::create("AB", "", 20);
        m_label->setPosition(100, 150);
        scene->addChild(m_label);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The sprite holds the texture until the scene goes.
        if (!IsSkipped()) m_texture->release();
        DirectorFrameTest::TearDown();
    }
    void onPresent() override { ++m_presents; }
    // Presents of one frame: 1 drawn, 0 skipped.
    int frame() {
        const int before = m_presents;
        Director::getInstance()->mainLoop(1.0f / 60);
        return m_presents - before;
    }

    int m_presents = 0;
    Texture2D* m_texture = nullptr;
    ClipNode* m_clip = nullptr;
    Sprite* m_sprite = nullptr;
    LabelTTF* m_label = nullptr;
};

TEST_F(FrameSkipTest, AnUnchangedFrameIsNeitherDrawnNorPresentedAndThePictureStays) {
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(Director::getInstance()->wasLastFrameDrawn());
    EXPECT_PIXEL(read(), 50, 50, 255, 0, 0);
}

TEST_F(FrameSkipTest, EveryVisibleChangeIsDrawnOnceAndThenSkippedAgain) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved one point", [&] { m_sprite->setPosition(51, 50); }},
        {"opacity", [&] { m_sprite->setOpacity(128); }},
        {"opaque again", [&] { m_sprite->setOpacity(255); }},
        {"hidden", [&] { m_sprite->setVisible(false); }},
        {"shown again", [&] { m_sprite->setVisible(true); }},
        {"label text of the same length", [&] { m_label->setString("BA"); }},
        {"new pixels in the same texture object",
         [&] {
             auto green = solid(Color4B(0, 255, 0, 255));
             m_texture->initWithData(green.data(), 16, 16, true);
         }},
        {"texture filter", [&] { m_texture->setAliasTexParameters(); }},
        {"clip rectangle", [&] { m_clip->setClip(Rect(0, 0, 52, 52)); }},
        {"a node added", [&] { m_clip->addChild(Sprite::createWithTexture(m_texture)); }},
        {"asked for by the host", [&] { Director::getInstance()->setNeedsRedraw(); }},
    };
    EXPECT_EQ(frame(), 1);
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(frame(), 1) << what;
        EXPECT_EQ(frame(), 0) << what;
    }
    EXPECT_PIXEL(read(), 50, 50, 0, 255, 0);
}

TEST_F(FrameSkipTest, ARunningActionIsDrawnEveryFrameUntilItEnds) {
    EXPECT_EQ(frame(), 1);
    m_sprite->runAction(MoveBy::create(0.1f, Vec2(30, 0)));
    int drawn = 0;
    for (int i = 0; i < 6; ++i) drawn += frame();
    // The first step may leave it where it was.
    EXPECT_GE(drawn, 5);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(frame(), 0);
    EXPECT_PIXEL(read(), 80, 50, 255, 0, 0);
}

TEST_F(FrameSkipTest, OffByDefaultSoEveryFrameIsDrawn) {
    Director::getInstance()->setSkipUnchangedFrames(false);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 1);
}

}  // namespace
