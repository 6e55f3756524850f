/*
 * Draws small scenes offscreen and reads pixels back to check masking and overlap through the
 * stencil buffer. MaskPane marks the shape of one node in the stencil and lets its children
 * through only there; Unit marks its sprites' pixels in a first pass and colours them in a second.
 * Both work inside the ordinary visit() walk, so they must hand the stencil state back before
 * later nodes draw, and two of the tests check that the stencil test is off afterwards. The last
 * test covers the blending and bounds of a plain colour layer.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Stencil.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using namespace engine;
using namespace rendertest;

namespace {

// 32 x 16: left cell white; right cell an opaque white 8 x 8 square in a clear 16 x 16 cell.
Texture2D* makeTexture() {
    auto px = makePixels(32, 16, [](int x, int y) {
        if (x < 16) return Color4B(255, 255, 255, 255);
        int lx = x - 16;
        return lx >= 4 && lx < 12 && y >= 4 && y < 12 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
    });
    auto* t = new Texture2D();
    t->initWithData(px.data(), 32, 16, false);
    // Nearest sampling keeps the scaled cells sharp; linear filtering would mix the white cell
    // with its clear neighbour at their shared edge.
    t->setAliasTexParameters();
    t->autorelease();
    return t;
}

Sprite* square(Texture2D* t, const Vec2& at, float size, const Color3B& color) {
    Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, 16, 16));
    s->setPosition(at);
    // The frame is a 16-texel cell, so a size of 120 gives a scale of 7.5.
    s->setScale(size / 16);
    s->setColor(color);
    return s;
}

// Masks its children with the shape of a stencil node through the engine's layer masks, one stencil bit per
// nesting level, the way the game's clipping pane does.
class MaskPane : public Node {
public:
    static MaskPane* create(Node* stencil, float alphaThreshold) {
        auto* p = new MaskPane();
        p->m_stencil = stencil;
        p->m_threshold = alphaThreshold;
        p->autorelease();
        return p;
    }
    void visit() override {
        if (!isVisible()) return;
        int bits = Stencil::getBits();
        // Layers count from 0, so with 8 bits the deepest is 7. A pane below that, or on a surface
        // without stencil bits, draws its children without a mask of its own.
        if (bits <= 0 || s_layer == bits - 1) {
            Node::visit();
            return;
        }
        // A missing or hidden mask hides the children as well. This return comes before s_layer is
        // raised, so the count stays balanced.
        if (!m_stencil.get() || !m_stencil->isVisible()) return;
        ++s_layer;
        StencilState saved = Stencil::save();
        Stencil::beginLayerMask(s_layer);
        // A threshold of 1 keeps the mask's own program, and then its whole quad masks, clear
        // texels included.
        if (m_threshold < 1) {
            GLProgram* p = ShaderCache::getInstance().getProgram(kShader_PositionTextureColorAlphaTest);
            p->setAlphaValue(m_threshold);
            Stencil::setProgramRecursive(m_stencil.get(), p);
        }
        // The mask is visited here outside Node::visit(), so the pane's own transform has to be
        // pushed by hand; otherwise the mask would land at the parent's origin.
        Node::pushVisitTransform(getVisitTransform().concat(nodeToParentTransform()));
        m_stencil->visit();
        Node::popVisitTransform();
        Stencil::drawThroughLayerMask(s_layer, saved);
        Node::visit();
        Stencil::restore(saved);
        --s_layer;
    }

private:
    RefPtr<Node> m_stencil;
    float m_threshold = 1;
    // Nesting depth shared by all panes, -1 outside any; each visit that raises it must lower it
    // again, or later panes would use the wrong bit.
    static int s_layer;
};
int MaskPane::s_layer = -1;

// A translucent unit drawn in two passes, so that its overlapping sprites show as one silhouette.
class Unit : public Node {
public:
    static Unit* create() {
        auto* u = new Unit();
        u->setCascadeOpacityEnabled(true);
        u->autorelease();
        return u;
    }
    void visit() override {
        if (getOpacity() == 255) {
            if (isStencilInUse()) updateStencilRef(false, GL_NEVER, 0, 0);
            Node::visit();
            return;
        }
        // With the flag already set, the sprites are drawn plainly and overlaps blend twice.
        if (isStencilInUse()) {
            Node::visit();
            return;
        }
        gl::clearStencil(0);
        gl::clear(GL_STENCIL_BUFFER_BIT);
        gl::enableStencilTest(true);
        GLProgram* p = ShaderCache::getInstance().getProgram(kShader_PositionTextureColorAlphaTest);
        p->setAlphaValue(0.4f);
        gl::colorMask(false, false, false, true);
        // In the marking pass the stencil comparison is meant to fail, and GL_REPLACE on failure
        // writes the reference value. Fragments under the alpha threshold are discarded earlier
        // and leave no mark.
        gl::stencilOp(GL_REPLACE, GL_ZERO, GL_ZERO);
        updateStencilRef(true, GL_GREATER, 0, 0);
        Node::visit();
        gl::colorMask(true, true, true, true);
        // A pixel that passes is coloured and its mark zeroed, so a later sprite no longer matches
        // there. GL_KEEP leaves a mark that did not match for the sprite it belongs to.
        gl::stencilOp(GL_KEEP, GL_ZERO, GL_ZERO);
        updateStencilRef(true, GL_EQUAL, 0, ~0u);
        Node::visit();
        gl::enableStencilTest(false);
        setStencilInUse(false);
        // The program comes from the shared cache, so the threshold would otherwise carry over to
        // its next user.
        p->setAlphaValue(0);
    }
};

}  // namespace

class StencilRender : public OffscreenTest {};

TEST_F(StencilRender, ClippingPaneMasksWithTheAlphaThreshold) {
    Texture2D* t = makeTexture();
    struct Case {
        float threshold;
        bool cornerRed;  // the clear corners of the mask frame also mask without an alpha test
    };
    for (Case c : {Case{0.5f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.threshold);
        Node* root = Node::create();
        Sprite* mask = Sprite::createWithTexture(t, Rect(16, 0, 16, 16));
        mask->setScale(4);  // a 64 x 64 cell with an opaque 32 x 32 square in its middle
        MaskPane* pane = MaskPane::create(mask, c.threshold);
        pane->setPosition(Vec2(100, 100));
        // The mask is also an ordinary child, so it is drawn twice: into the stencil, then as
        // visible content under the red square.
        pane->addChild(mask);
        pane->addChild(square(t, Vec2(0, 0), 120, Color3B(255, 0, 0)));
        root->addChild(pane);

        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        root->visit();
        Pixels px = read();
        EXPECT_PIXEL(px, 100, 100, 255, 0, 0);
        EXPECT_PIXEL(px, 110, 110, 255, 0, 0);
        if (c.cornerRed)
            EXPECT_PIXEL(px, 72, 72, 255, 0, 0);
        else
            EXPECT_PIXEL(px, 72, 72, 0, 0, 0);
        EXPECT_PIXEL(px, 60, 100, 0, 0, 0);  // outside the mask's quad
        EXPECT_FALSE(gl::isStencilTestEnabled());
    }
}

TEST_F(StencilRender, NestedClippingPanesIntersect) {
    Texture2D* t = makeTexture();
    Node* root = Node::create();
    Sprite* outerMask = Sprite::createWithTexture(t, Rect(0, 0, 16, 16));
    outerMask->setScale(2);  // x 84..116
    MaskPane* outer = MaskPane::create(outerMask, 1);
    outer->setPosition(Vec2(100, 100));
    outer->addChild(outerMask);
    root->addChild(outer);

    Sprite* innerMask = Sprite::createWithTexture(t, Rect(0, 0, 16, 16));
    innerMask->setScale(2);
    MaskPane* inner = MaskPane::create(innerMask, 1);
    inner->setPosition(Vec2(16, 0));  // x 100..132
    inner->addChild(innerMask);
    // Centred at 100 + 16 - 16 = 100 and 150 wide, the red square spans 25..175 and covers every
    // probe below; only the masks can keep it out.
    inner->addChild(square(t, Vec2(-16, 0), 150, Color3B(255, 0, 0)));
    outer->addChild(inner);

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels px = read();
    m_context.writePNG(screenshotPath("render_nested_masks.png"));
    EXPECT_PIXEL(px, 92, 100, 255, 255, 255);  // the outer mask frame itself, not the red child
    EXPECT_PIXEL(px, 108, 100, 255, 0, 0);
    EXPECT_PIXEL(px, 124, 100, 0, 0, 0);  // inner mask only
    EXPECT_PIXEL(px, 60, 100, 0, 0, 0);
}

TEST_F(StencilRender, TranslucentUnitShowsOneSilhouette) {
    Texture2D* t = makeTexture();
    Node* root = Node::create();
    GLProgram* alphaTest = ShaderCache::getInstance().getProgram(kShader_PositionTextureColorAlphaTest);
    Unit* units[2];
    for (int i = 0; i < 2; ++i) {
        Unit* u = Unit::create();
        u->setPosition(Vec2(50.0f + 100 * i, 100));
        u->addChild(square(t, Vec2(-10, 0), 40, Color3B(255, 255, 255)));
        u->addChild(square(t, Vec2(10, 0), 40, Color3B(255, 255, 255)));
        // Unit::visit() sets only the program's threshold, so the sprites must already use that
        // program. This has to follow the addChild calls to reach them.
        Stencil::setProgramRecursive(u, alphaTest);
        root->addChild(u);
        units[i] = u;
    }
    units[0]->setOpacity(128);  // the second stays opaque

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels px = read();
    m_context.writePNG(screenshotPath("render_silhouette.png"));
    // The sprites of the first unit span 20..60 and 40..80, so 25 and 75 each meet one and 50
    // meets both.
    EXPECT_PIXEL(px, 25, 100, 128, 128, 128);  // one sprite only
    EXPECT_PIXEL(px, 50, 100, 128, 128, 128);  // both overlap: still drawn once
    EXPECT_PIXEL(px, 75, 100, 128, 128, 128);
    EXPECT_PIXEL(px, 150, 100, 255, 255, 255);
    EXPECT_FALSE(units[0]->isStencilInUse());
    EXPECT_FALSE(gl::isStencilTestEnabled());

    // Drawn plainly, the overlap would be brighter: the two-pass drawing is what keeps it even.
    units[0]->setStencilInUse(true);
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    root->visit();
    Pixels plainDraw = read();
    // Blending white at 128/255 twice over black gives 128 + 128 * 127/255, about 192, against 128
    // for a single draw.
    EXPECT_GT(plainDraw.at(50, 100).r, 170);
}

TEST_F(StencilRender, LayerColorFillsItsRectangle) {
    Node* root = Node::create();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 128), 50, 40);
    layer->setPosition(Vec2(20, 30));
    root->addChild(layer);
    Renderer::beginFrame(Color4F(1, 1, 1, 1));
    root->visit();
    Pixels px = read();
    // Blue at 128/255 over white leaves red and green at 255 - 128 = 127, while blue stays 255.
    // The layer spans x 20..70 from its position, so 75 below is background.
    EXPECT_PIXEL(px, 40, 50, 127, 127, 255);
    EXPECT_PIXEL(px, 75, 50, 255, 255, 255);
}
