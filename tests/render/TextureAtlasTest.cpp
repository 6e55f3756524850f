#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;
using namespace rendertest;

namespace {

bool Apart(const TextureAtlas::Slot& a, const TextureAtlas::Slot& b) {
    // Each with its border of one pixel.
    return a.page != b.page || a.x + a.w + 1 <= b.x - 1 || b.x + b.w + 1 <= a.x - 1 ||
           a.y + a.h + 1 <= b.y - 1 || b.y + b.h + 1 <= a.y - 1;
}

int largestDifference(const Pixels& a, const Pixels& b) {
    if (a.rgba.size() != b.rgba.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    return most;
}

class TextureAtlasTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        m_dir = tempDir();
        m_savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(m_dir, true);
    }
    void TearDown() override {
        if (!IsSkipped()) FileUtils::getInstance().setSearchPaths(m_savedPaths);
        OffscreenTest::TearDown();
    }
    // A picture file whose every texel differs from its neighbours, with a contrasting edge all round.
    std::string writePicture(const std::string& name, int w, int h, Color4B edge) {
        auto px = makePixels(w, h, [&](int x, int y) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return edge;
            return Color4B(static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 53),
                           static_cast<uint8_t>((x + y) * 11), 255);
        });
        EXPECT_TRUE(Image::writePNG(m_dir + name, px.data(), w, h));
        return name;
    }
    // The same picture in a texture of its own (made from memory, never shared).
    static RefPtr<Texture2D> ownCopy(const std::string& fullPath) {
        Image image;
        EXPECT_TRUE(image.initWithImageFile(fullPath));
        image.premultiplyAlpha();
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        t->initWithData(image.getData().data(), image.getWidth(), image.getHeight(), true);
        return t;
    }
    // Draws the node alone and reads the frame.
    Pixels drawAlone(Node* node) {
        Renderer::beginFrame(Color4F(0.2f, 0.3f, 0.4f, 1));
        node->visit();
        Renderer::flush();
        return read();
    }
    std::string m_dir;
    std::vector<std::string> m_savedPaths;
};

}  // namespace

TEST_F(TextureAtlasTest, PicturesGetPlacesApartAndGiveThemBack) {
    TextureAtlas& atlas = TextureAtlas::getInstance();
    const size_t pagesBefore = atlas.getPageCount();
    const std::vector<uint8_t> pixels(600 * 600 * 4, 255);
    std::vector<TextureAtlas::Slot> slots(40);
    for (size_t i = 0; i < slots.size(); ++i) {
        // Labels and larger pictures mixed, as a screen loads them.
        const int w = i % 9 == 0 ? 300 + static_cast<int>(i) * 7 : 20 + static_cast<int>(i % 7) * 30;
        const int h = i % 9 == 0 ? 200 + static_cast<int>(i) * 5 : 14 + static_cast<int>(i % 3) * 9;
        ASSERT_TRUE(i % 9 == 0 ? atlas.placePicture(slots[i], pixels.data(), w, h)
                               : atlas.placeLabel(slots[i], pixels.data(), w, h))
            << i;
        EXPECT_EQ(slots[i].w, w);
        EXPECT_EQ(slots[i].h, h);
        EXPECT_NE(atlas.getPage(slots[i]), nullptr);
        const Rect uv = atlas.texCoords(slots[i]);
        EXPECT_GT(uv.getMinX(), 0);
        EXPECT_GT(uv.getMinY(), 0);
        EXPECT_LT(uv.getMaxX(), 1);
        EXPECT_LT(uv.getMaxY(), 1);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        for (size_t j = i + 1; j < slots.size(); ++j) EXPECT_TRUE(Apart(slots[i], slots[j])) << i << " " << j;
    EXPECT_EQ(atlas.getPageCount(), pagesBefore + 1);

    // A new picture of the same size stays where it was; a given-back place is handed out again.
    const TextureAtlas::Slot before = slots[5];
    ASSERT_TRUE(atlas.placeLabel(slots[5], pixels.data(), before.w, before.h));
    EXPECT_EQ(slots[5].x, before.x);
    EXPECT_EQ(slots[5].y, before.y);
    const TextureAtlas::Slot freed = slots[3];
    atlas.release(slots[3]);
    EXPECT_FALSE(slots[3].isPlaced());
    EXPECT_EQ(atlas.getPage(slots[3]), nullptr);
    TextureAtlas::Slot again;
    ASSERT_TRUE(atlas.placeLabel(again, pixels.data(), freed.w, freed.h));
    EXPECT_EQ(again.page, freed.page);
    EXPECT_EQ(again.x, freed.x);
    EXPECT_EQ(again.y, freed.y);

    // A page measures what it shows from each upload: white where a picture lies, clear where none does nor
    // a cleared place's old picture.
    Texture2D* page = atlas.getPage(slots[0]);
    const int side = atlas.getPageSide(), cell = Texture2D::kCoverageCell, cols = page->getCoverageColumns();
    ASSERT_EQ(page->getPixelsWide(), side);
    auto covered = [&](int x, int y) {
        return page->getCoverage()[static_cast<size_t>(y / cell) * cols + x / cell] != 0;
    };
    const TextureAtlas::Slot first = slots[0];
    EXPECT_TRUE(covered(first.x + first.w / 2, first.y + first.h / 2));
    EXPECT_FALSE(covered(side - 1, side - 1));
    const std::vector<uint8_t> clear(static_cast<size_t>(first.w) * first.h * 4, 0);
    ASSERT_TRUE(atlas.placePicture(slots[0], clear.data(), first.w, first.h));
    EXPECT_EQ(slots[0].x, first.x);
    EXPECT_FALSE(covered(first.x + first.w / 2, first.y + first.h / 2));

    // Too large for its kind: refused, and the slot it had is given back.
    EXPECT_FALSE(atlas.placeLabel(again, pixels.data(), TextureAtlas::kMaxLabelWidth + 1, 10));
    EXPECT_FALSE(again.isPlaced());
    EXPECT_FALSE(atlas.placePicture(again, pixels.data(), side / 2 + 8, side / 2 + 8));
    EXPECT_FALSE(atlas.placeLabel(again, nullptr, 10, 10));

    // A page that holds nothing any more is freed, and its whole room comes back with it.
    for (auto& s : slots) atlas.release(s);
    EXPECT_EQ(atlas.getPageCount(), pagesBefore);
    const std::vector<uint8_t> wide(static_cast<size_t>(side) * (side / 4) * 4, 255);
    TextureAtlas::Slot big;
    ASSERT_TRUE(atlas.placePicture(big, wide.data(), side - 2, side / 4 - 8));
    atlas.release(big);
}

// Sprites of pictures that share a page draw what they drew from textures of their own, texel for texel:
// stretched, shrunk, turned and flipped, at the picture's edges (where filtering reaches past them) too.
TEST_F(TextureAtlasTest, SharedPicturesDrawAsTheirOwnTexturesDid) {
    // Two neighbours of contrasting edges, so that a bleed of one into the other would show.
    const std::string a = writePicture("a.png", 23, 17, Color4B(255, 0, 255, 255));
    const std::string b = writePicture("b.png", 19, 29, Color4B(0, 255, 0, 255));
    Texture2D* shared = TextureCache::getInstance().addImage(a);
    Texture2D* neighbour = TextureCache::getInstance().addImage(b);
    ASSERT_TRUE(shared && neighbour);
    ASSERT_TRUE(shared->isInAtlas());
    ASSERT_TRUE(neighbour->isInAtlas());
    EXPECT_EQ(shared->getName(), neighbour->getName());
    RefPtr<Texture2D> own = ownCopy(m_dir + a);
    ASSERT_FALSE(own->isInAtlas());

    struct Case {
        const char* what;
        Rect rect;
        bool rotated, flipX, flipY;
        float scaleX, scaleY, turn;
    };
    const Case cases[] = {
        {"whole, one to one", Rect(0, 0, 23, 17), false, false, false, 1, 1, 0},
        {"whole, stretched", Rect(0, 0, 23, 17), false, false, false, 5.5f, 7.25f, 0},
        {"whole, shrunk", Rect(0, 0, 23, 17), false, false, false, 0.4f, 0.6f, 0},
        {"edge frame, stretched and turned", Rect(15, 9, 8, 8), false, false, false, 9, 9, 30},
        {"rotated frame, flipped", Rect(0, 0, 17, 23), true, true, false, 4, 3, 0},
        {"flipped both ways, stretched", Rect(2, 3, 21, 14), false, true, true, 6, 6, 0},
    };
    for (const Case& c : cases) {
        auto draw = [&](Texture2D* texture) {
            Sprite* s = Sprite::createWithTexture(texture, c.rect, c.rotated);
            s->setFlipX(c.flipX);
            s->setFlipY(c.flipY);
            s->setPosition(Vec2(100, 100));
            s->setScaleX(c.scaleX);
            s->setScaleY(c.scaleY);
            s->setRotation(c.turn);
            return drawAlone(s);
        };
        const Pixels ownPixels = draw(own.get());
        const Pixels sharedPixels = draw(shared);
        // Upright, the very same texels; turned, the interpolation of the page's coordinates may round a
        // channel the other way.
        EXPECT_LE(largestDifference(sharedPixels, ownPixels), c.turn == 0 ? 0 : 1) << c.what;
    }

    // A nine-piece frame over the whole picture, stretched.
    auto nine = [&](Texture2D* texture) {
        Scale9Sprite* s = Scale9Sprite::createWithTexture(texture, Rect(0, 0, 23, 17), Rect(5, 4, 13, 9));
        s->setContentSize(Size(150, 90));
        s->setPosition(Vec2(100, 100));
        return drawAlone(s);
    };
    EXPECT_EQ(largestDifference(nine(shared), nine(own.get())), 0);
}

// Sprites of two pictures of one page, in turn, are one draw; a picture that asks for nearest sampling
// leaves the page and draws as before.
TEST_F(TextureAtlasTest, SpritesOfSharedPicturesJoinOneDraw) {
    Texture2D* a =
        TextureCache::getInstance().addImage(writePicture("a.png", 20, 20, Color4B(255, 0, 0, 255)));
    Texture2D* b =
        TextureCache::getInstance().addImage(writePicture("b.png", 20, 20, Color4B(0, 0, 255, 255)));
    ASSERT_TRUE(a && b);
    Node* root = Node::create();
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 2 ? b : a);
        s->setPosition(Vec2(20 + i * 15.0f, 100 + (i % 3) * 10.0f));  // overlapping their neighbours
        root->addChild(s);
    }
    const Pixels joined = drawAlone(root);
    EXPECT_EQ(Renderer::getDrawCalls(), 1u);
    EXPECT_EQ(Renderer::getTextureChanges(), 1u);
    EXPECT_PIXEL(joined, 10, 100, 255, 0, 0);
    EXPECT_PIXEL(joined, 104, 125, 0, 0, 255);

    const std::vector<uint8_t> before = joined.rgba;
    b->setAliasTexParameters();
    EXPECT_FALSE(b->isInAtlas());
    EXPECT_NE(a->getName(), b->getName());
    const Pixels apart = drawAlone(root);
    EXPECT_GT(Renderer::getDrawCalls(), 1u);
    // One to one, nearest and linear sampling give the same texels.
    EXPECT_EQ(apart.rgba, before);
}

// After a new surface the pages are made again: the shared pictures and the labels draw as before.
TEST_F(TextureAtlasTest, SharedPicturesSurviveANewSurface) {
    Texture2D* t =
        TextureCache::getInstance().addImage(writePicture("a.png", 30, 30, Color4B(9, 200, 90, 255)));
    ASSERT_TRUE(t && t->isInAtlas());
    Node* root = Node::create();
    Sprite* sprite = Sprite::createWithTexture(t);
    sprite->setPosition(Vec2(100, 100));
    sprite->setScale(3);
    root->addChild(sprite);
    LabelTTF* label = LabelTTF::create("Ag", "", 30);
    label->setPosition(Vec2(100, 100));
    root->addChild(label);
    const Pixels before = drawAlone(root);
    EXPECT_EQ(Renderer::getTextureChanges(), 1u);
    m_context.destroy();
    std::string error;
    ASSERT_TRUE(m_context.create(kSize, kSize, &error)) << error;
    Renderer::onSurfaceCreated();
    EXPECT_EQ(drawAlone(root).rgba, before.rgba);

    // A picture whose file is gone by the next surface leaves its place clear, whatever the new page held.
    Texture2D* gone =
        TextureCache::getInstance().addImage(writePicture("gone.png", 30, 30, Color4B(250, 250, 0, 255)));
    ASSERT_TRUE(gone && gone->isInAtlas());
    Sprite* lost = Sprite::createWithTexture(gone);
    lost->setPosition(Vec2(40, 40));
    root->addChild(lost);
    EXPECT_FALSE(near(drawAlone(root).at(40, 40), 51, 76, 102));  // not the clear colour
    std::remove((m_dir + "gone.png").c_str());
    m_context.destroy();
    ASSERT_TRUE(m_context.create(kSize, kSize, &error)) << error;
    Renderer::onSurfaceCreated();
    const Pixels after = drawAlone(root);
    EXPECT_PIXEL(after, 40, 40, 51, 76, 102);  // the clear colour
    EXPECT_EQ(after.at(100, 100).r, before.at(100, 100).r);
}
