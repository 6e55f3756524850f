// The translucent drawing of a battle object on an off-screen GL surface.
#include "battle/NObject.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/gl/GLState.h"
#include "render/RenderTestUtil.h"

namespace {

class NObjectRender : public rendertest::OffscreenTest {};

engine::Sprite* Square(engine::Texture2D* t, float x, int tag) {
    engine::Sprite* s = engine::Sprite::createWithTexture(t, engine::Rect(0, 0, 16, 16));
    s->setPosition(x, 0);
    s->setScale(40.0f / 16);
    s->setTag(tag);
    return s;
}

TEST_F(NObjectRender, TranslucentObjectShowsOneSilhouette) {
    auto px = rendertest::makePixels(16, 16, [](int, int) { return engine::Color4B(255, 255, 255, 255); });
    auto* t = new engine::Texture2D();
    t->initWithData(px.data(), 16, 16, false);
    t->autorelease();
    engine::Node* root = engine::Node::create();
    NObject* objects[2];
    for (int i = 0; i < 2; ++i) {
        auto* o = NObject::createObject<NObject>();
        o->InitObject();
        o->setPosition(50.0f + 100 * i, 100);
        o->addChild(Square(t, -10, 1));
        o->addChild(Square(t, 10, 2));
        root->addChild(o);
        objects[i] = o;
    }
    objects[0]->nTargetOpacity = 128;
    objects[0]->Update(1.0f / 60);  // one step of 255: the node and its body sprites are at 128

    engine::Renderer::beginFrame(engine::Color4F(0, 0, 0, 1));
    root->visit();
    rendertest::Pixels shot = read();
    EXPECT_PIXEL(shot, 25, 100, 128, 128, 128);  // one sprite
    EXPECT_PIXEL(shot, 50, 100, 128, 128, 128);  // the overlap, drawn once
    EXPECT_PIXEL(shot, 150, 100, 255, 255, 255);
    EXPECT_FALSE(engine::gl::isStencilTestEnabled());
    EXPECT_EQ(objects[0]->getChildren()[0]->getShaderProgram(), nullptr);

    // Drawn plainly (the stencil is in use elsewhere) the overlap is brighter.
    objects[0]->setStencilInUse(true);
    engine::Renderer::beginFrame(engine::Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_GT(read().at(50, 100).r, 170);
}

}  // namespace
