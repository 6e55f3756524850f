#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Scissor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Stencil.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NotificationCenter.h"

using namespace engine;
using namespace rendertest;

namespace {

// A 64 x 16 sheet: frame 0 red; frame 1 white on its left half, green on its right; frame 2 a 12 x 12 pane,
// blue with a 4-pixel border around a white centre; frame 3 an opaque 8 x 8 square in a clear 16 x 16 cell.
std::vector<uint8_t> sheetPixels() {
    return makePixels(64, 16, [](int x, int y) {
        if (x < 16) return Color4B(255, 0, 0, 255);
        if (x < 32) return x < 24 ? Color4B(255, 255, 255, 255) : Color4B(0, 255, 0, 255);
        if (x < 48) {
            int lx = x - 32;
            if (lx >= 12 || y >= 12) return Color4B(0, 0, 0, 0);
            bool centre = lx >= 4 && lx < 8 && y >= 4 && y < 8;
            return centre ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 255, 255);
        }
        int lx = x - 48;
        return lx >= 4 && lx < 12 && y >= 4 && y < 12 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
    });
}

Texture2D* loadSheet(const std::string& dir) {
    std::string path = dir + "sheet.png";
    auto px = sheetPixels();
    EXPECT_TRUE(Image::writePNG(path, px.data(), 64, 16));
    Texture2D* sheet = TextureCache::getInstance().addImage(path);
    if (sheet) sheet->setAliasTexParameters();
    return sheet;
}

// An opaque magenta 8 x 8 picture of its own.
Texture2D* loadMagenta(const std::string& dir) {
    auto px = makePixels(8, 8, [](int, int) { return Color4B(255, 0, 255, 255); });
    EXPECT_TRUE(Image::writePNG(dir + "magenta.png", px.data(), 8, 8));
    return TextureCache::getInstance().addImage(dir + "magenta.png");
}

// The veil with a hole, drawn the way the tutorial overlay draws it.
class VeilNode : public Node {
public:
    static VeilNode* create(const Rect& hole, const Rect& veil) {
        auto* n = new VeilNode();
        n->m_hole = hole;
        n->m_veil = veil;
        n->autorelease();
        return n;
    }
    void draw() override {
        gl::clearStencil(0);
        gl::enableStencilTest(true);
        gl::enableBlend(true);
        gl::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::colorMask(true, true, true, true);
        gl::stencilFunc(GL_ALWAYS, 4861, ~0u);
        gl::stencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        drawSolidRect(m_hole.origin, Vec2(m_hole.getMaxX(), m_hole.getMaxY()),
                      Color4F(0.1f, 0.1f, 0.1f, 0.1f));
        gl::stencilFunc(GL_NOTEQUAL, 4861, ~0u);
        gl::stencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        drawSolidRect(m_veil.origin, Vec2(m_veil.getMaxX(), m_veil.getMaxY()), Color4F(0, 0, 0, 0.7f));
        gl::enableStencilTest(false);
    }

private:
    Rect m_hole, m_veil;
};

Sprite* frame(Texture2D* sheet, int index, const Vec2& position, float scale) {
    Sprite* s = Sprite::createWithTexture(sheet, Rect(16.0f * index, 0, 16, 16));
    s->setPosition(position);
    s->setScale(scale);
    return s;
}

}  // namespace

class SceneRender : public OffscreenTest {};

TEST_F(SceneRender, DrawsTheTestScene) {
    std::string dir = tempDir();
    Texture2D* sheet = loadSheet(dir);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->getName(), 0u);

    Node* root = Node::create();

    // A sprite from a sheet rectangle, through a batch node.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
    root->addChild(batch);
    batch->addChild(frame(sheet, 0, Vec2(20, 180), 2));

    // Flipped and tinted: the green half comes to the left, and both take the tint.
    Sprite* flipped = frame(sheet, 1, Vec2(60, 180), 2);
    flipped->setFlipX(true);
    flipped->setColor(Color3B(255, 128, 0));
    root->addChild(flipped);

    // A nine-slice pane of 60 x 40 whose border stays 4 points wide.
    Scale9Sprite* pane = Scale9Sprite::createWithTexture(sheet, Rect(32, 0, 12, 12), Rect(4, 4, 4, 4));
    pane->setPreferredSize(Size(60, 40));
    pane->setPosition(Vec2(120, 180));
    root->addChild(pane);

    // A label, white with a red run, its left edge at x = 10.
    LabelTTF* label = LabelTTF::create("AB`color;255;0;0;CD`", "", 28);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(10, 110));
    root->addChild(label);

    // Scissor clipping, nested: green is clipped to x 110..150, the blue child to 130..150 (both clips).
    ClipNode* outer = ClipNode::create(Rect(110, 100, 40, 40));
    root->addChild(outer);
    Sprite* green = frame(sheet, 1, Vec2(130, 120), 5);  // its right half is green: x 130..170
    green->setFlipX(true);                               // green on the left: x 90..130
    outer->addChild(green);
    Sprite* wide = Sprite::createWithTexture(sheet, Rect(16, 0, 8, 16));  // white, tinted blue
    wide->setScale(10, 5);
    wide->setPosition(Vec2(130, 120));
    wide->setColor(Color3B(0, 0, 255));
    ClipNode* inner = ClipNode::create(Rect(130, 100, 40, 40));
    outer->addChild(inner);
    inner->addChild(wide);

    // A stencil hole in a veil over a white field.
    Sprite* field = Sprite::createWithTexture(sheet, Rect(16, 0, 8, 16));
    field->setAnchorPoint(Vec2(0, 0));
    field->setScale(100.0f / 8, 60.0f / 16);
    root->addChild(field);
    root->addChild(VeilNode::create(Rect(10, 10, 40, 40), Rect(0, 0, 100, 60)));

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels px = read();
    m_context.writePNG(screenshotPath("render_scene.png"));

    EXPECT_PIXEL(px, 20, 180, 255, 0, 0);
    EXPECT_PIXEL(px, 2, 180, 0, 0, 0);  // outside the scaled sprite

    EXPECT_PIXEL(px, 52, 180, 0, 128, 0);
    EXPECT_PIXEL(px, 68, 180, 255, 128, 0);

    EXPECT_PIXEL(px, 120, 180, 255, 255, 255);  // centre
    EXPECT_PIXEL(px, 92, 162, 0, 0, 255);       // corner
    EXPECT_PIXEL(px, 92, 180, 0, 0, 255);       // left edge
    EXPECT_PIXEL(px, 96, 180, 255, 255, 255);   // past the 4-point border: not stretched
    EXPECT_PIXEL(px, 120, 198, 0, 0, 255);      // top edge
    EXPECT_PIXEL(px, 88, 180, 0, 0, 0);         // outside the pane

    EXPECT_PIXEL(px, 100, 120, 0, 0, 0);  // outside the outer clip
    EXPECT_PIXEL(px, 120, 120, 0, 255, 0);
    EXPECT_PIXEL(px, 140, 120, 0, 0, 255);
    EXPECT_PIXEL(px, 160, 120, 0, 0, 0);  // inside the inner clip, outside the outer one
    EXPECT_PIXEL(px, 120, 145, 0, 0, 0);  // above both

    EXPECT_PIXEL(px, 30, 30, 232, 232, 232);  // the hole: the field under the faint hole fill
    EXPECT_PIXEL(px, 70, 30, 77, 77, 77);     // the veil
    EXPECT_PIXEL(px, 5, 5, 77, 77, 77);

    // The label: white pixels over "AB", red ones over "CD", nothing else.
    float abWidth = LabelTTF::create("AB", "", 28)->getContentSize().width;
    const Size ls = label->getContentSize();
    int white = 0, red = 0, other = 0;
    for (float y = 110; y < 110 + ls.height; ++y)
        for (float x = 10; x < 10 + ls.width; ++x) {
            Color4B c = px.at(x, y);
            if (c.r < 40 && c.g < 40 && c.b < 40) continue;
            bool inAB = x<10 + abWidth - 1, inCD = x> 10 + abWidth + 1;
            if (c.r > 200 && c.g > 200 && c.b > 200 && inAB)
                ++white;
            else if (c.r > 200 && c.g < 60 && c.b < 60 && inCD)
                ++red;
            else if (std::abs(c.r - c.g) > 60 && inAB)
                ++other;  // colour where there should be none
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(red, 40);
    EXPECT_EQ(other, 0);
}

TEST_F(SceneRender, OpacityAndBlendFunctions) {
    Texture2D* sheet = loadSheet(tempDir());
    ASSERT_NE(sheet, nullptr);
    Node* root = Node::create();
    Sprite* white = frame(sheet, 1, Vec2(50, 50), 4);
    white->setTextureRect(Rect(16, 0, 8, 16));
    white->setOpacity(128);
    root->addChild(white);
    Sprite* additive = frame(sheet, 0, Vec2(150, 50), 4);
    additive->setBlendFunc(GL_ONE, GL_ONE);
    root->addChild(additive);
    Sprite* under = frame(sheet, 1, Vec2(150, 50), 4);
    under->setTextureRect(Rect(24, 0, 8, 16));  // green
    root->addChild(under, -1);

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels px = read();
    EXPECT_PIXEL(px, 50, 50, 128, 128, 128);
    EXPECT_PIXEL(px, 150, 50, 255, 255, 0);  // red added onto green drawn first (z below 0)
}

TEST_F(SceneRender, EdgeCorrectionKeepsNeighbourFramesOut) {
    // Stretched 20 times with linear filtering, the last texel column of frame 0 reads half of frame 1
    // without the correction; with it the edge stays the frame's own colour.
    Texture2D* sheet = loadSheet(tempDir());
    ASSERT_NE(sheet, nullptr);
    sheet->setAntiAliasTexParameters();
    Node* root = Node::create();
    Sprite* plainSprite = frame(sheet, 0, Vec2(0, 40), 1);
    plainSprite->setAnchorPoint(Vec2(0, 0.5f));
    plainSprite->setScaleX(10);
    plainSprite->setScaleY(2);
    Sprite* corrected = frame(sheet, 0, Vec2(0, 120), 1);
    corrected->setAnchorPoint(Vec2(0, 0.5f));
    corrected->setScaleX(10);
    corrected->setScaleY(2);
    corrected->setEdgeCorrection(true);
    root->addChild(plainSprite);
    root->addChild(corrected);

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels px = read();
    Color4B bleeding = px.at(159, 40), clean = px.at(159, 120);
    EXPECT_GT(bleeding.g, 40) << describe(bleeding);
    EXPECT_PIXEL(px, 159, 120, 255, 0, 0);
    EXPECT_LT(clean.g, 10);
}

TEST_F(SceneRender, NewSurfaceReloadsTexturesAndTellsTheGame) {
    Texture2D* sheet = loadSheet(tempDir());  // from a file
    ASSERT_NE(sheet, nullptr);
    auto px = makePixels(4, 4, [](int, int) { return Color4B(0, 0, 255, 255); });
    auto* fromMemory = new Texture2D();  // from memory, as labels are
    ASSERT_TRUE(fromMemory->initWithData(px.data(), 4, 4, true));

    Node* observer = Node::create();
    int told = 0;
    NotificationCenter::getInstance()->addObserver(
        observer, [&](Ref*) { ++told; }, kEventComeToForeground);

    // The old context goes away with every GL name in it.
    m_context.destroy();
    std::string error;
    ASSERT_TRUE(m_context.create(kSize, kSize, &error)) << error;
    Renderer::onSurfaceCreated();
    EXPECT_EQ(told, 1);
    NotificationCenter::getInstance()->removeAllObservers(observer);

    Node* root = Node::create();
    Sprite* red = frame(sheet, 0, Vec2(50, 50), 2);
    Sprite* blue = Sprite::createWithTexture(fromMemory);
    blue->setPosition(Vec2(150, 50));
    blue->setScale(8);
    root->addChild(red);
    root->addChild(blue);
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels shot = read();
    EXPECT_PIXEL(shot, 50, 50, 255, 0, 0);
    EXPECT_PIXEL(shot, 150, 50, 0, 0, 255);
    fromMemory->release();
}

// Fills (layers, panes) between sprites of one sheet go into the sprites' draw, in their order, and blend as
// a straight-alpha colour over what is below.
TEST_F(SceneRender, FillsShareTheSpritesDrawInOrder) {
    std::string dir = tempDir();
    Texture2D* sheet = loadSheet(dir);
    ASSERT_NE(sheet, nullptr);
    auto fill = [](const Color4B& c, float x, float y) {
        LayerColor* layer = LayerColor::create(c, 20, 20);
        layer->setPosition(Vec2(x, y));
        return layer;
    };
    Node* root = Node::create();
    root->addChild(frame(sheet, 0, Vec2(50, 50), 4));
    root->addChild(fill(Color4B(0, 0, 255, 128), 40, 40));
    root->addChild(fill(Color4B(255, 255, 255, 255), 120, 120));
    root->addChild(frame(sheet, 0, Vec2(130, 130), 1));
    root->addChild(fill(Color4B(0, 0, 255, 128), 150, 20));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 1u);
    Pixels px = read();
    EXPECT_PIXEL(px, 30, 30, 255, 0, 0);
    EXPECT_TRUE(near(px.at(45, 45), 127, 0, 128, 1)) << describe(px.at(45, 45));  // half blue over red
    EXPECT_TRUE(near(px.at(155, 25), 0, 0, 128, 1)) << describe(px.at(155, 25));  // half blue over black
    EXPECT_PIXEL(px, 121, 121, 255, 255, 255);
    EXPECT_PIXEL(px, 130, 130, 255, 0, 0);  // the sprite drawn after the white fill is on top
    EXPECT_PIXEL(px, 100, 100, 0, 0, 0);
}

TEST_F(SceneRender, RunsOfOneSheetShareADrawAndKeepTheirOrder) {
    std::string dir = tempDir();
    Texture2D* sheet = loadSheet(dir);
    ASSERT_NE(sheet, nullptr);
    Texture2D* magenta = loadMagenta(dir);
    ASSERT_NE(magenta, nullptr);

    // A hundred sprites of one sheet in a batch node: one draw.
    Node* root = Node::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
    root->addChild(batch);
    for (int i = 0; i < 100; ++i)
        batch->addChild(frame(sheet, i % 2, Vec2(8.0f + (i % 10) * 16, 8.0f + (i / 10) * 16), 1));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 1u);
    Pixels px = read();
    EXPECT_PIXEL(px, 8, 8, 255, 0, 0);
    EXPECT_PIXEL(px, 28, 8, 0, 255, 0);

    // Sheet, other texture, sheet, all overlapping: three draws, the last one on top; a clip between two
    // sprites of the sheet splits their run and clips only the one inside it.
    root = Node::create();
    root->addChild(frame(sheet, 0, Vec2(50, 50), 4));
    Sprite* middle = Sprite::createWithTexture(magenta);
    middle->setPosition(Vec2(66, 50));
    middle->setScale(4);
    root->addChild(middle);
    Sprite* top = frame(sheet, 1, Vec2(82, 50), 4);
    top->setTextureRect(Rect(24, 0, 8, 16));  // green
    root->addChild(top);
    ClipNode* clip = ClipNode::create(Rect(140, 0, 20, 200));
    clip->addChild(frame(sheet, 0, Vec2(150, 150), 4));
    root->addChild(clip);
    root->addChild(frame(sheet, 0, Vec2(150, 100), 4));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 5u);
    px = read();
    EXPECT_PIXEL(px, 40, 50, 255, 0, 0);
    EXPECT_PIXEL(px, 60, 50, 255, 0, 255);  // magenta over red
    EXPECT_PIXEL(px, 76, 50, 0, 255, 0);    // green over magenta
    EXPECT_PIXEL(px, 150, 150, 255, 0, 0);
    EXPECT_PIXEL(px, 135, 150, 0, 0, 0);  // outside the clip
    EXPECT_PIXEL(px, 135, 100, 255, 0, 0);

    // The same scene drawn again gives the same picture from the buffer kept across frames.
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels again = read();
    EXPECT_EQ(again.rgba, px.rgba);
}

// Runs of more quads than one buffer holds, and untextured draws between them, still draw every quad in
// its place; fills that cannot join a sprite's run keep the texture bound rather than change it.
TEST_F(SceneRender, LongRunsAndFillsBetweenSpritesDrawEveryQuadInOrder) {
    std::string dir = tempDir();
    Texture2D* sheet = loadSheet(dir);
    ASSERT_NE(sheet, nullptr);
    Texture2D* magenta = loadMagenta(dir);
    ASSERT_NE(magenta, nullptr);
    // u0 and u1 are fractions of the picture's width, mapped into the texture it is drawn from.
    auto square = [](Texture2D* t, float x, float y, float size, float u0, float u1) {
        V2F_C4B_T2F_Quad q;
        const Color4B white(255, 255, 255, 255);
        const float w = static_cast<float>(t->getPixelsWide()), h = static_cast<float>(t->getPixelsHigh());
        const float l = t->texU(u0 * w), r = t->texU(u1 * w), top = t->texV(0), bottom = t->texV(h);
        q.bl = {x, y, white, l, bottom};
        q.br = {x + size, y, white, r, bottom};
        q.tl = {x, y + size, white, l, top};
        q.tr = {x + size, y + size, white, r, top};
        return q;
    };
    // 20,000 red quads (80,000 vertices) in one run, one magenta quad, and 20,000 red quads over it.
    std::vector<V2F_C4B_T2F_Quad> first(20000, square(sheet, 10, 10, 20, 0, 0.25f));
    first.back() = square(sheet, 160, 10, 20, 0, 0.25f);  // the run's last quad, in the second draw
    std::vector<V2F_C4B_T2F_Quad> over(20000, square(sheet, 60, 60, 10, 0, 0.25f));
    const auto magentaQuad = square(magenta, 50, 50, 40, 0, 1);
    // An untextured draw between the runs moves the attribute arrays away from the quads' buffer.
    const Color4B blue(0, 0, 255, 255);
    const V2F_C4B strip[4] = {{100, 100, blue}, {120, 100, blue}, {100, 120, blue}, {120, 120, blue}};
    for (int frameNo = 0; frameNo < 2; ++frameNo) {
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        Renderer::drawQuads(first.data(), first.size(), sheet, nullptr, gl::kBlendPremultiplied);
        Renderer::drawColored(GL_TRIANGLE_STRIP, strip, 4);
        Renderer::drawQuads(&magentaQuad, 1, magenta, nullptr, gl::kBlendPremultiplied);
        Renderer::drawQuads(over.data(), over.size(), sheet, nullptr, gl::kBlendPremultiplied);
        EXPECT_EQ(Renderer::getDrawCalls(), 6u);  // 2 + the rectangle + 1 + 2
        Pixels px = read();
        EXPECT_PIXEL(px, 20, 20, 255, 0, 0);
        EXPECT_PIXEL(px, 170, 20, 255, 0, 0);
        EXPECT_PIXEL(px, 110, 110, 0, 0, 255);
        EXPECT_PIXEL(px, 55, 55, 255, 0, 255);
        EXPECT_PIXEL(px, 65, 65, 255, 0, 0);
    }

    // A sprite, an additive sprite over it, and a fill over both: the fill's run binds no texture.
    Node* root = Node::create();
    root->addChild(frame(sheet, 0, Vec2(50, 50), 2));
    Sprite* glow = frame(sheet, 1, Vec2(50, 50), 2);
    glow->setBlendFunc(gl::kBlendAdditive);
    root->addChild(glow);
    LayerColor* fill = LayerColor::create(Color4B(0, 0, 255, 255), 8, 8);
    fill->setPosition(Vec2(46, 46));
    root->addChild(fill);
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 3u);
    EXPECT_EQ(Renderer::getTextureChanges(), 1u);
    Pixels px = read();
    EXPECT_PIXEL(px, 50, 50, 0, 0, 255);
    EXPECT_PIXEL(px, 40, 50, 255, 255, 255);  // red with white added
}

// A quad joins an earlier run of its texture when nothing drawn in between overlaps it; labels draw from
// one shared atlas, so that labels over the panes of one sheet cost one draw together.
TEST_F(SceneRender, QuadsJoinAnEarlierRunOfTheirTextureWhenNothingBetweenOverlapsThem) {
    std::string dir = tempDir();
    Texture2D* sheet = loadSheet(dir);
    ASSERT_NE(sheet, nullptr);
    Texture2D* magenta = loadMagenta(dir);
    ASSERT_NE(magenta, nullptr);
    auto magentaAt = [&](float x, float y) {
        Sprite* s = Sprite::createWithTexture(magenta);
        s->setPosition(Vec2(x, y));
        s->setScale(4);
        return s;
    };

    // Red, magenta over red, then a red elsewhere: the second red joins the first draw, under the magenta
    // only where nothing overlaps.
    Node* root = Node::create();
    root->addChild(frame(sheet, 0, Vec2(50, 50), 4));
    root->addChild(magentaAt(66, 50));
    root->addChild(frame(sheet, 0, Vec2(150, 150), 4));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 2u);
    EXPECT_EQ(Renderer::getTextureChanges(), 2u);
    Pixels px = read();
    EXPECT_PIXEL(px, 40, 50, 255, 0, 0);
    EXPECT_PIXEL(px, 70, 50, 255, 0, 255);  // the magenta stays over the red it covers
    EXPECT_PIXEL(px, 150, 150, 255, 0, 0);

    // A third red over the magenta keeps its place above it.
    root->addChild(frame(sheet, 0, Vec2(80, 50), 1));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 3u);
    EXPECT_PIXEL(read(), 80, 50, 255, 0, 0);

    // Two labels, each over its own pane of the sheet: the panes in one draw, the labels in another, and
    // each label looks as it does alone.
    auto labelAt = [](const char* text, float x, float y) {
        LabelTTF* label = LabelTTF::create(text, "", 28);
        label->setColor(Color3B(0, 0, 0));
        label->setPosition(Vec2(x, y));
        return label;
    };
    root = Node::create();
    root->addChild(frame(sheet, 1, Vec2(60, 60), 6));
    root->addChild(labelAt("AB", 48, 60));
    root->addChild(frame(sheet, 1, Vec2(160, 160), 6));
    root->addChild(labelAt("CD", 148, 160));
    // The first frame puts the labels' pictures into the atlas, which sends what was gathered before.
    for (unsigned draws : {4u, 2u}) {
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        root->visit();
        EXPECT_EQ(Renderer::getDrawCalls(), draws);
    }
    Pixels both = read();
    for (auto [text, x, y] : {std::tuple{"AB", 48.0f, 60.0f}, std::tuple{"CD", 148.0f, 160.0f}}) {
        Node* alone = Node::create();
        alone->addChild(frame(sheet, 1, Vec2(x + 12, y), 6));
        alone->addChild(labelAt(text, x, y));
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        alone->visit();
        Pixels one = read();
        for (int py = static_cast<int>(y) - 20; py < static_cast<int>(y) + 20; ++py)
            for (int pxX = static_cast<int>(x) - 24; pxX < static_cast<int>(x) + 24; ++pxX)
                ASSERT_EQ(describe(both.at(pxX, py)), describe(one.at(pxX, py)))
                    << text << " " << pxX << "," << py;
    }
}

// Quads wholly inside a clip draw the same without it: the clip around them ends no draw. A quad that reaches
// past the clip is still cut at its edge.
TEST_F(SceneRender, AClipAroundQuadsWhollyInsideItEndsNoDraw) {
    std::string dir = tempDir();
    Texture2D* magenta = loadMagenta(dir);
    ASSERT_NE(magenta, nullptr);
    auto magentaAt = [&](float x, float y, float scale) {
        Sprite* s = Sprite::createWithTexture(magenta);
        s->setPosition(Vec2(x, y));
        s->setScale(scale);
        return s;
    };
    Node* root = Node::create();
    root->addChild(magentaAt(30, 30, 2));
    auto* clip = ClipNode::create(Rect(60, 60, 80, 80));
    Sprite* inside = magentaAt(100, 100, 4);
    clip->addChild(inside);
    root->addChild(clip);
    root->addChild(magentaAt(170, 170, 2));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 1u);
    Pixels px = read();
    EXPECT_PIXEL(px, 30, 30, 255, 0, 255);
    EXPECT_PIXEL(px, 100, 100, 255, 0, 255);
    EXPECT_PIXEL(px, 170, 170, 255, 0, 255);

    // Across the clip's right edge: drawn under the clip, while the quads around it still share a draw.
    inside->setPosition(Vec2(140, 100));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    EXPECT_EQ(Renderer::getDrawCalls(), 2u);
    px = read();
    EXPECT_PIXEL(px, 30, 30, 255, 0, 255);
    EXPECT_PIXEL(px, 138, 100, 255, 0, 255);
    EXPECT_PIXEL(px, 142, 100, 0, 0, 0);
    EXPECT_PIXEL(px, 170, 170, 255, 0, 255);
}
