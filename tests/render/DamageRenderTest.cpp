#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "RenderTestUtil.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ParticleSystemQuad.h"

using namespace engine;
using namespace rendertest;

namespace {

RefPtr<Texture2D> makeTexture(int side, const std::function<Color4B(int, int)>& colorAt) {
    auto* t = new Texture2D();
    auto px = makePixels(side, side, colorAt);
    t->initWithData(px.data(), side, side, true);
    RefPtr<Texture2D> held(t);
    t->release();
    return held;
}

// A ring of premultiplied colour on a clear square: its middle draws nothing.
RefPtr<Texture2D> ringTexture() {
    return makeTexture(64, [](int x, int y) {
        const float d = std::hypot(x - 31.5f, y - 31.5f);
        return d > 24 && d < 31 ? Color4B(200, 120, 40, 255) : Color4B(0, 0, 0, 0);
    });
}

// Frames drawn through the director only where they changed, each compared with the same frame drawn
// whole over it.
class DamageRenderTest : public DirectorFrameTest {
protected:
    void SetUp() override {
        DirectorFrameTest::SetUp();
        if (IsSkipped()) return;
        Director* d = Director::getInstance();
        d->setDrawOnlyDamage(true);
        m_scene = Scene::create();
        d->runWithScene(m_scene);
    }
    void onPresent() override {
        if (!Renderer::getFrameDamage().empty()) ++m_partialFrames;
    }
    // One frame through the director, then the same frame drawn whole: the two pictures must be the same.
    void frameMatchesWholeRedraw(const std::string& what) {
        Director* d = Director::getInstance();
        d->mainLoop(1.0f / 60);
        const Pixels partial = read();
        Renderer::beginFrame();
        Scissor::reset();
        d->getRunningScene()->visit();
        Renderer::endFrame();
        const Pixels whole = read();
        ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
        for (size_t i = 0; i < whole.rgba.size(); i += 4)
            if (std::memcmp(&partial.rgba[i], &whole.rgba[i], 4) != 0) {
                const int x = static_cast<int>(i / 4 % kSize),
                          y = kSize - 1 - static_cast<int>(i / 4 / kSize);
                FAIL() << what << ": at (" << x << ", " << y << ") drawn " << describe(partial.at(x, y))
                       << ", whole " << describe(whole.at(x, y));
            }
    }

    Scene* m_scene = nullptr;
    int m_partialFrames = 0;
};

TEST_F(DamageRenderTest, FramesDrawnWhereTheyChangedEqualWholeRedraws) {
    m_scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
    auto solid = makeTexture(16, [](int, int) { return Color4B(255, 255, 255, 255); });
    auto ring = ringTexture();

    Sprite* mover = Sprite::createWithTexture(solid.get());
    mover->setColor(Color3B(255, 0, 0));
    mover->setPosition(20, 30);
    m_scene->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(150, 20)));

    // A large picture with a clear middle, turning and growing: only its ring is damage.
    Sprite* halo = Sprite::createWithTexture(ring.get());
    halo->setPosition(100, 100);
    halo->setScale(1.6f);
    halo->setOpacity(160);
    m_scene->addChild(halo);
    halo->runAction(RotateBy::create(0.25f, 30));

    ParticleSystemQuad* dust = ParticleSystemQuad::createWithTotalParticles(8);
    dust->setTexture(solid.get());
    dust->setLife(0.6f);
    dust->setEmissionRate(14);
    dust->setStartSize(5);
    dust->setSpeed(40);
    dust->setAngleVar(180);
    dust->setPosVar(Vec2(20, 20));
    dust->setPosition(60, 150);
    m_scene->addChild(dust);

    // Two overlapping sprites whose order swaps, under a clip that shrinks.
    ClipNode* clip = ClipNode::create(Rect(120, 120, 70, 70));
    m_scene->addChild(clip);
    Sprite* below = Sprite::createWithTexture(solid.get());
    below->setColor(Color3B(0, 200, 0));
    below->setPosition(150, 150);
    clip->addChild(below, 1);
    Sprite* above = Sprite::createWithTexture(solid.get());
    above->setColor(Color3B(0, 0, 200));
    above->setPosition(156, 156);
    clip->addChild(above, 2);

    LabelTTF* label = LabelTTF::create("0", "", 16);
    label->setPosition(40, 170);
    m_scene->addChild(label);
    Sprite* doomed = Sprite::createWithTexture(solid.get());
    doomed->setPosition(60, 60);
    m_scene->addChild(doomed);

    // After the large picture stopped turning, so that each lands in a frame drawn in part.
    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {18, [&] { label->setString("12"); }},     {21, [&] { clip->reorderChild(below, 3); }},
        {24, [&] { doomed->removeFromParent(); }}, {27, [&] { clip->setClip(Rect(130, 130, 40, 40)); }},
        {30, [&] { label->setString("7"); }},      {33, [&] { halo->setOpacity(255); }},
    };
    size_t next = 0;
    for (int frame = 0; frame < 40; ++frame) {
        if (next < changes.size() && changes[next].first == frame) changes[next++].second();
        frameMatchesWholeRedraw("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(m_partialFrames, 30);
}

TEST_F(DamageRenderTest, ManySmallPiecesMovingBySubPixelStepsOverTranslucentLayers) {
    m_scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
    auto ring = ringTexture();
    Sprite* halo = Sprite::createWithTexture(ring.get());
    halo->setPosition(kSize / 2.0f, kSize / 2.0f);
    halo->setScale(3.0f);
    halo->setOpacity(90);
    m_scene->addChild(halo);
    auto dot = makeTexture(8, [](int x, int y) {
        return std::hypot(x - 3.5f, y - 3.5f) < 3.5f ? Color4B(220, 230, 255, 255) : Color4B(0, 0, 0, 0);
    });
    // More pieces than damage rectangles, each drifting a fraction of a pixel a frame and fading.
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(dot.get());
        s->setPosition(7.3f + (i * 53) % (kSize - 14), 5.7f + (i * 97) % (kSize - 12));
        s->setScale(0.8f + 0.05f * (i % 7));
        s->setBlendFunc(kBlendAdd);
        m_scene->addChild(s);
        s->runAction(MoveBy::create(1.0f, Vec2(7.0f + i % 3, 11.0f - i % 5)));
        s->runAction(FadeTo::create(1.0f, static_cast<uint8_t>(40 + i * 4)));
    }
    m_scene->addChild(LayerColor::create(Color4B(0, 0, 0, 70)));
    for (int frame = 0; frame < 20; ++frame) {
        frameMatchesWholeRedraw("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(m_partialFrames, 18);
}

TEST_F(DamageRenderTest, AHiddenOrRemovedNodeIsRedrawnOverWhereItWas) {
    m_scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    auto solid = makeTexture(16, [](int, int) { return Color4B(255, 255, 255, 255); });
    Sprite* a = Sprite::createWithTexture(solid.get());
    a->setPosition(50, 50);
    m_scene->addChild(a);
    Sprite* b = Sprite::createWithTexture(solid.get());
    b->setPosition(150, 150);
    m_scene->addChild(b);
    frameMatchesWholeRedraw("first");
    a->setVisible(false);
    frameMatchesWholeRedraw("hidden");
    EXPECT_PIXEL(read(), 50, 50, 0, 0, 0);
    b->removeFromParent();
    frameMatchesWholeRedraw("removed");
    EXPECT_PIXEL(read(), 150, 150, 0, 0, 0);
    EXPECT_EQ(m_partialFrames, 2);
}

TEST_F(DamageRenderTest, WhatMovesWhollyUnderOpaquePagesIsNotDrawnUntilTheyGo) {
    auto solid = makeTexture(16, [](int, int) { return Color4B(255, 255, 255, 255); });
    Sprite* pulse = Sprite::createWithTexture(solid.get());
    pulse->setPosition(100, 100);
    m_scene->addChild(pulse);
    // Growing past the window's edges: what lies beyond them is not drawn either.
    pulse->setScale(14);
    pulse->runAction(ScaleTo::create(1.0f, 20.0f));
    // Two pages that meet in the middle hide it together.
    LayerColor* lower = LayerColor::create(Color4B(20, 30, 40, 255), kSize, kSize / 2);
    m_scene->addChild(lower);
    LayerColor* upper = LayerColor::create(Color4B(40, 30, 20, 255), kSize, kSize / 2);
    upper->setPosition(0, kSize / 2);
    m_scene->addChild(upper);
    int presents = 0;
    Renderer::setPresentCallback([&] { ++presents; });
    Director* d = Director::getInstance();
    for (int i = 0; i < 10; ++i) d->mainLoop(1.0f / 60);
    EXPECT_EQ(presents, 1);
    EXPECT_PIXEL(read(), 100, 50, 20, 30, 40);
    // Without one of them it shows as it is now.
    upper->setVisible(false);
    frameMatchesWholeRedraw("upper page gone");
    EXPECT_EQ(presents, 3);
    EXPECT_PIXEL(read(), 100, 150, 255, 255, 255);
    EXPECT_PIXEL(read(), 100, 50, 20, 30, 40);
}

TEST_F(DamageRenderTest, SmallPiecesOverALargePictureOfTheirSheetKeepTheirOrder) {
    m_scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255)));
    auto solid = makeTexture(16, [](int, int) { return Color4B(255, 255, 255, 255); });
    // One batch: a large translucent picture, small pieces over it and one under it, all of one texture.
    Sprite* under = Sprite::createWithTexture(solid.get());
    under->setColor(Color3B(0, 255, 0));
    under->setPosition(60, 60);
    m_scene->addChild(under);
    under->runAction(MoveBy::create(1.0f, Vec2(9, 5)));
    Sprite* large = Sprite::createWithTexture(solid.get());
    large->setPosition(kSize / 2.0f, kSize / 2.0f);
    large->setScale(10);
    large->setOpacity(120);
    m_scene->addChild(large);
    for (int i = 0; i < 3; ++i) {
        Sprite* piece = Sprite::createWithTexture(solid.get());
        piece->setColor(Color3B(255, 40 * i, 0));
        piece->setPosition(40.0f + 50 * i, 150);
        piece->setScale(0.5f);
        m_scene->addChild(piece);
        piece->runAction(MoveBy::create(1.0f, Vec2(6, -8.0f * i)));
    }
    for (int frame = 0; frame < 12; ++frame) {
        frameMatchesWholeRedraw("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(m_partialFrames, 10);
}

TEST_F(DamageRenderTest, WhatMovesOffAnOpaquePageOntoTheBareFrameIsCleared) {
    // The lower half has an opaque page; the upper only a translucent one over the clear colour.
    m_scene->addChild(LayerColor::create(Color4B(60, 30, 20, 255), kSize, kSize / 2));
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 40, 100), kSize, kSize / 2);
    veil->setPosition(0, kSize / 2);
    m_scene->addChild(veil);
    auto solid = makeTexture(16, [](int, int) { return Color4B(200, 200, 200, 160); });
    Sprite* mover = Sprite::createWithTexture(solid.get());
    mover->setPosition(50, kSize / 2.0f - 30);
    m_scene->addChild(mover);
    mover->runAction(MoveBy::create(0.3f, Vec2(60, 60)));
    Sprite* low = Sprite::createWithTexture(solid.get());
    low->setPosition(150, 40);
    m_scene->addChild(low);
    low->runAction(MoveBy::create(0.3f, Vec2(-20, 10)));
    for (int frame = 0; frame < 24; ++frame) {
        frameMatchesWholeRedraw("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(m_partialFrames, 15);
}

// Still layers under something that moves in every frame: once they have stayed the same a while, partial
// frames take them from a picture of them and draw only what lies over it, with the same pixels. A change
// among the still layers, a change over them and a new surface each give the frame as drawn whole.
TEST_F(DamageRenderTest, StillFirstLayersComeFromAPictureOfThemWithTheSamePixels) {
    m_scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
    auto ring = ringTexture();
    auto solid = makeTexture(16, [](int, int) { return Color4B(255, 255, 255, 255); });
    // Translucent layers that blend with what is under them, as a lobby's backdrop, halo and glow.
    Sprite* halo = Sprite::createWithTexture(ring.get());
    halo->setPosition(100, 100);
    halo->setScale(2.8f);
    halo->setOpacity(150);
    m_scene->addChild(halo);
    Sprite* glow = Sprite::createWithTexture(solid.get());
    glow->setPosition(90, 110);
    glow->setScale(7);
    glow->setColor(Color3B(40, 90, 160));
    glow->setOpacity(120);
    m_scene->addChild(glow);
    // A speck drifting a fraction of a pixel a frame over them, and a label over it.
    Sprite* speck = Sprite::createWithTexture(solid.get());
    speck->setScale(0.5f);
    speck->setPosition(60.3f, 70.6f);
    speck->setBlendFunc(kBlendAdd);
    m_scene->addChild(speck);
    speck->runAction(MoveBy::create(4.0f, Vec2(70, 45)));
    LabelTTF* label = LabelTTF::create("3", "", 14);
    label->setPosition(150, 40);
    m_scene->addChild(label);

    Director* d = Director::getInstance();
    unsigned steadyDraws = 0, earlyDraws = 0;
    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {90, [&] { label->setString("14"); }},
        {100, [&] { halo->setOpacity(200); }},
        {110, [&] { glow->setPosition(95, 110); }},
        {200, [&] { d->onSurfaceCreated(); }},
    };
    size_t next = 0;
    for (int frame = 0; frame < 280; ++frame) {
        if (next < changes.size() && changes[next].first == frame) changes[next++].second();
        d->mainLoop(1.0f / 60);
        const unsigned draws = Renderer::getDrawCalls();
        if (frame == 20) earlyDraws = draws;
        if (frame == 85) steadyDraws = draws;
        const Pixels partial = read();
        Renderer::beginFrame();
        Scissor::reset();
        d->getRunningScene()->visit();
        Renderer::endFrame();
        const Pixels whole = read();
        ASSERT_EQ(partial.rgba, whole.rgba) << "frame " << frame;
    }
    // Fewer draws: the backdrop, the halo and the glow are no longer drawn under the speck.
    EXPECT_LT(steadyDraws, earlyDraws);
    EXPECT_GE(m_partialFrames, 220);
}

}  // namespace
