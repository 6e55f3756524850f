/*
 * Builds a demonstration scene that needs no image files: a pixel buffer is painted in code, made
 * into one texture, and cut up by rectangle for the sprites and the pane. The rectangles used in
 * the scene therefore have to match the places painted in the sheet. Two small node types add a
 * filled background and a clipped area, and two scheduled callbacks keep sprites turning.
 */
#include "TestScene.h"

#include <cmath>
#include <vector>

#include "engine/render/DrawPrimitives.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/render/Scissor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// 128 x 32: four 32 x 32 frames (a disc, a diamond, a striped square, a 24 x 24 pane with a 6-pixel rim).
Texture2D* makeSheet() {
    const int W = 128, H = 32;
    std::vector<uint8_t> px(W * H * 4, 0);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = &px[(y * W + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 32; ++x) {
            // The centre lies between pixels 15 and 16, which makes the shapes symmetric. In the
            // middle rows the disc starts at x = 1 (14.5 squared plus 0.5 squared is 210.5, under
            // 225), leaving column 0 transparent.
            float dx = x - 15.5f, dy = y - 15.5f;
            if (dx * dx + dy * dy < 15 * 15) put(x, y, 250, 200, 40, 255);
            if (std::fabs(dx) + std::fabs(dy) < 15) put(32 + x, y, 60, 200, 250, 255);
            put(64 + x, y, (x / 4) % 2 ? 230 : 120, 60, (x / 4) % 2 ? 90 : 200, 255);
            if (x < 24 && y < 24) {
                // Columns and rows 0 to 5 and 18 to 23 are rim, leaving the 12 x 12 middle that
                // the nine-slice pane is given as its centre.
                bool rim = x < 6 || x >= 18 || y < 6 || y >= 18;
                put(96 + x, y, rim ? 90 : 30, rim ? 70 : 30, rim ? 160 : 60, 255);
            }
        }
    auto* t = new Texture2D();
    t->initWithData(px.data(), W, H, false);
    TextureCache::getInstance().addTexture(t, "host/test_sheet");
    // Drops this function's own reference: the caller gets a borrowed pointer and must not release
    // it.
    t->release();
    return t;
}

// A solid background (the colour layer draws nothing of its own yet in every build).
class Backdrop : public Node {
public:
    static Backdrop* create() {
        auto* n = new Backdrop();
        n->autorelease();
        return n;
    }
    void draw() override {
        gl::enableBlend(true);
        gl::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawSolidRect(Vec2(0, 0), Vec2(m_contentSize.width, m_contentSize.height),
                      Color4F(0.12f, 0.14f, 0.2f, 1));
    }
};

// Clips its children to its own rectangle.
class ClipBox : public Node {
public:
    static ClipBox* create(const Size& size) {
        auto* n = new ClipBox();
        n->setContentSize(size);
        n->autorelease();
        return n;
    }
    void visit() override {
        if (!isVisible()) return;
        Rect box = worldBoundingBox();
        // The pop below stands outside this test, so each push has its pop even when the children
        // are not visited. A hidden node returns before either.
        if (Scissor::push(box)) {
            Node::visit();
        }
        Scissor::pop();
    }
    void draw() override {
        // Half a point inside, so that the clip keeps the whole outline.
        drawRect(Vec2(0.5f, 0.5f), Vec2(m_contentSize.width - 0.5f, m_contentSize.height - 0.5f),
                 Color4F(1, 1, 1, 0.6f));
    }
};

}  // namespace

Scene* createTestScene() {
    Scene* scene = Scene::create();
    Size win = scene->getContentSize();
    Texture2D* sheet = makeSheet();

    Backdrop* back = Backdrop::create();
    back->setContentSize(win);
    scene->addChild(back, -10);

    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
    scene->addChild(batch);
    for (int i = 0; i < 3; ++i) {
        // Frame i starts at 32 * i: disc, diamond and striped square, placed at x = 150, 300 and
        // 450. Scaled to 96 wide, they keep gaps of 54.
        Sprite* s = Sprite::createWithTexture(sheet, Rect(32.0f * i, 0, 32, 32));
        s->setPosition(Vec2(150.0f + 150.0f * i, win.height - 150));
        s->setScale(3);
        s->setEdgeCorrection(true);  // the frames touch each other in this sheet
        batch->addChild(s);
    }
    Sprite* spinner = Sprite::createWithTexture(sheet, Rect(32, 0, 32, 32));
    spinner->setPosition(Vec2(win.width / 2, win.height - 330));
    spinner->setScale(2.5f);
    spinner->setFlipX(true);
    spinner->setEdgeCorrection(true);
    spinner->setColor(Color3B(255, 120, 200));
    // Multiplying by dt makes the speed independent of the frame rate: a step of 0.1 s adds 9.
    spinner->schedule([spinner](float dt) { spinner->setRotation(spinner->getRotation() + 90 * dt); },
                      "spin");
    scene->addChild(spinner);

    LabelTTF* title = LabelTTF::create("Quirbos `color;255;90;90;engine` test", "", 40);
    title->setPosition(Vec2(win.width / 2, win.height - 460));
    title->enableStroke(Color3B(0, 0, 0), 2);
    scene->addChild(title);

    Scale9Sprite* pane = Scale9Sprite::createWithTexture(sheet, Rect(96, 0, 24, 24), Rect(6, 6, 12, 12));
    // The 6-pixel rim keeps its size at the corners, so the middle stretches from 12 x 12 to 468 x
    // 168.
    pane->setPreferredSize(Size(480, 180));
    pane->setPosition(Vec2(win.width / 2, win.height - 640));
    scene->addChild(pane);
    LabelTTF* text = LabelTTF::create(
        "A nine-slice pane with a wrapped label. `color;120;230;120;Green words` sit in the middle of white "
        "ones.",
        "", 24, Size(440, 0), TextHAlignment::CENTER);
    text->setPosition(Vec2(240, 90));
    pane->addChild(text);

    ClipBox* clip = ClipBox::create(Size(300, 120));
    clip->setPosition(Vec2((win.width - 300) / 2, 60));
    scene->addChild(clip);
    Sprite* big = Sprite::createWithTexture(sheet, Rect(64, 0, 32, 32));
    big->setPosition(Vec2(150, 60));
    // The square becomes 256 on a side, more than the box's height of 120, so the clip cuts it at
    // every angle.
    big->setScale(8);
    big->setEdgeCorrection(true);
    big->schedule([big](float dt) { big->setRotation(big->getRotation() - 30 * dt); }, "spin");
    clip->addChild(big);
    return scene;
}
