#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RenderTestUtil.h"
#include "engine/base/MainQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using namespace rendertest;

namespace {

// A texture that tells when it goes away (the game's sheets derive from Texture2D the same way).
class TrackedTexture : public Texture2D {
public:
    explicit TrackedTexture(bool* gone) : m_gone(gone) {}
    ~TrackedTexture() override { *m_gone = true; }

private:
    bool* m_gone;
};

std::string writeImage(const std::string& dir, const std::string& name, int w, int h) {
    auto px = makePixels(w, h, [](int x, int y) { return Color4B(static_cast<uint8_t>(x * 10), 0, 0, 128); });
    std::string path = dir + name;
    EXPECT_TRUE(Image::writePNG(path, px.data(), w, h));
    return path;
}

// Runs posted work until `done` or a time limit.
template <typename F>
bool drainUntil(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MainQueue::getInstance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(GLContext::isAvailable());
        m_dir = tempDir();
        m_savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(m_dir, true);
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(m_savedPaths);
        TextureCache::getInstance().resetForTests();
        MainQueue::getInstance().clear();
        AutoreleasePool::getInstance().clear();
    }
    TextureCache& cache() { return TextureCache::getInstance(); }
    std::string m_dir;
    std::vector<std::string> m_savedPaths;
};

}  // namespace

TEST_F(TextureCacheTest, AddImageKeepsSizesHeadlessAndSharesByFullPath) {
    std::string full = writeImage(m_dir, "pic.png", 12, 7);
    Texture2D* t = cache().addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 12);
    EXPECT_EQ(t->getPixelsHigh(), 7);
    EXPECT_EQ(t->getContentSize(), Size(12, 7));
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getName(), 0u);  // no context
    EXPECT_EQ(cache().addImage(full), t);
    EXPECT_EQ(cache().textureForKey("pic.png"), t);
    EXPECT_EQ(cache().getKeyForTexture(t), full);

    EXPECT_EQ(cache().addImage("missing.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, CorruptImagesAreRefused) {
    std::string full = writeImage(m_dir, "good.png", 16, 16);
    auto bytes = FileUtils::getInstance().getFileData(full);
    ASSERT_GT(bytes.size(), 60u);
    for (size_t keep : {size_t(0), size_t(7), size_t(8), size_t(30), bytes.size() / 2, bytes.size() - 13}) {
        SCOPED_TRACE(keep);
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), keep));
    }
    std::vector<uint8_t> flipped = bytes;
    flipped[20] ^= 0xFF;  // the header's width: its checksum no longer matches
    Image image;
    EXPECT_FALSE(image.initWithImageData(flipped.data(), flipped.size()));
    std::string notPng = m_dir + "text.png";
    ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(notPng, "hello", 5));
    EXPECT_EQ(cache().addImage(notPng), nullptr);
}

TEST_F(TextureCacheTest, LoadIntoTakesOverTheReferenceUnderTheCallersKey) {
    std::string full = writeImage(m_dir, "sheet.png", 8, 4);
    std::string key = full.substr(0, full.size() - 4) + ".nspr";
    bool gone = false;
    auto* t = new TrackedTexture(&gone);
    EXPECT_TRUE(cache().addImageInto(t, "sheet.png", key));
    EXPECT_EQ(t->getReferenceCount(), 1u);  // the cache's, formerly the caller's
    EXPECT_EQ(cache().textureForKey(key), t);
    EXPECT_EQ(t->getPixelsWide(), 8);
    EXPECT_EQ(cache().textureForKey(full), nullptr);  // filed only under the given key

    // Still in use: not dropped as unused.
    t->retain();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().textureForKey(key), t);
    t->release();
    cache().removeUnusedTextures();
    EXPECT_TRUE(gone);
    EXPECT_EQ(cache().getTextureCount(), 0u);

    // A missing image: the texture is still filed, empty, and false is returned.
    bool gone2 = false;
    auto* empty = new TrackedTexture(&gone2);
    EXPECT_FALSE(cache().addImageInto(empty, "nothing.png", "nothing.nspr"));
    EXPECT_EQ(cache().textureForKey("nothing.nspr"), empty);
    EXPECT_FALSE(empty->isLoaded());
    cache().removeTextureForKey("nothing.nspr");
    EXPECT_TRUE(gone2);
}

TEST_F(TextureCacheTest, AsyncLoadsReportOnTheRenderingThread) {
    writeImage(m_dir, "async.png", 5, 3);
    std::string key = m_dir + "async.nspr";
    bool gone = false;
    auto* t = new TrackedTexture(&gone);
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    bool loaded = false;
    cache().addImageIntoAsync(t, "async.png", key, [&](Texture2D* texture, bool ok) {
        ++calls;
        loaded = ok;
        EXPECT_EQ(texture, t);
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_EQ(cache().textureForKey(key), t);  // filed before the report
    });
    EXPECT_EQ(cache().getPendingLoadCount(), 1u);
    EXPECT_EQ(cache().textureForKey(key), nullptr);
    ASSERT_TRUE(drainUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(t->getPixelsWide(), 5);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_EQ(cache().getPendingLoadCount(), 0u);

    // A failed load reports false instead of leaving the caller waiting.
    int failedCalls = 0;
    bool failedOk = true;
    cache().addImageIntoAsync(new Texture2D(), "absent.png", "absent.nspr", [&](Texture2D*, bool ok) {
        ++failedCalls;
        failedOk = ok;
    });
    ASSERT_TRUE(drainUntil([&] { return failedCalls > 0; }));
    EXPECT_FALSE(failedOk);

    // No texture to load into: reported as failed, later, and nothing is filed under the key.
    int nullCalls = 0;
    size_t filed = cache().getTextureCount();
    cache().addImageIntoAsync(nullptr, "async.png", "null.nspr", [&](Texture2D* texture, bool ok) {
        ++nullCalls;
        EXPECT_EQ(texture, nullptr);
        EXPECT_FALSE(ok);
    });
    EXPECT_EQ(nullCalls, 0);
    ASSERT_TRUE(drainUntil([&] { return nullCalls > 0; }));
    EXPECT_EQ(cache().textureForKey("null.nspr"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), filed);

    // A plain asynchronous load, and one of a file already cached.
    Texture2D* plainResult = nullptr;
    int plainCalls = 0;
    cache().addImageAsync("async.png", [&](Texture2D* texture) {
        plainResult = texture;
        ++plainCalls;
    });
    cache().addImageAsync("async.png", [&](Texture2D* texture) {
        EXPECT_EQ(texture, plainResult);
        ++plainCalls;
    });
    ASSERT_TRUE(drainUntil([&] { return plainCalls == 2; }));
    ASSERT_NE(plainResult, nullptr);
    EXPECT_EQ(plainResult->getPixelsHigh(), 3);
    int cachedCalls = 0;
    cache().addImageAsync("async.png", [&](Texture2D* texture) {
        EXPECT_EQ(texture, plainResult);
        ++cachedCalls;
    });
    EXPECT_EQ(cachedCalls, 0);  // never from inside the call
    ASSERT_TRUE(drainUntil([&] { return cachedCalls == 1; }));
}

TEST_F(TextureCacheTest, ResetDropsLoadsInFlight) {
    writeImage(m_dir, "late.png", 4, 4);
    bool gone = false;
    int calls = 0;
    cache().addImageIntoAsync(new TrackedTexture(&gone), "late.png", "late.nspr",
                              [&](Texture2D*, bool) { ++calls; });
    cache().resetForTests();
    EXPECT_TRUE(gone);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MainQueue::getInstance().drain();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cache().textureForKey("late.nspr"), nullptr);
}

// A sprite waiting for a photo: it is held until the load ends, shows the whole photo, keeps its picture when
// the load fails, and only the latest of several requests counts.
TEST_F(TextureCacheTest, SpriteTakesThePhotoWhenItsLoadEnds) {
    writeImage(m_dir, "photo_a.png", 9, 5);
    writeImage(m_dir, "photo_b.png", 3, 7);

    Sprite* s = Sprite::create();
    s->retain();
    AutoreleasePool::getInstance().clear();
    s->setTextureAsync("photo_a.png");
    EXPECT_TRUE(s->isTextureLoading());
    unsigned held = s->getReferenceCount();
    EXPECT_GT(held, 1u);  // the load keeps it alive
    ASSERT_TRUE(drainUntil([&] { return !s->isTextureLoading(); }));
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture(), cache().textureForKey("photo_a.png"));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 9, 5));
    EXPECT_EQ(s->getContentSize(), Size(9, 5));
    EXPECT_EQ(s->getReferenceCount(), 1u);

    Texture2D* before = s->getTexture();
    s->setTextureAsync("no_such_photo.png");
    ASSERT_TRUE(drainUntil([&] { return !s->isTextureLoading(); }));
    EXPECT_EQ(s->getTexture(), before);
    EXPECT_EQ(s->getContentSize(), Size(9, 5));

    // Two requests in a row: the first one's end is ignored whichever arrives first.
    s->setTextureAsync("no_such_photo.png");
    s->setTextureAsync("photo_b.png");
    ASSERT_TRUE(drainUntil([&] { return !s->isTextureLoading() && cache().getPendingLoadCount() == 0; }));
    EXPECT_EQ(s->getTexture(), cache().textureForKey("photo_b.png"));
    EXPECT_EQ(s->getContentSize(), Size(3, 7));

    s->onPhotoLoadEnd(nullptr);
    EXPECT_EQ(s->getContentSize(), Size(3, 7));

    // A sprite whose only owner lets go while it waits lives until the load ends, and then goes.
    bool gone = false;
    struct Tracked : Sprite {
        bool* gone = nullptr;
        ~Tracked() override { *gone = true; }
    };
    auto* t = new Tracked();
    t->gone = &gone;
    t->init();
    t->setTextureAsync("photo_a.png");
    t->release();
    EXPECT_FALSE(gone);
    ASSERT_TRUE(drainUntil([&] { return gone; }));
    s->release();
}

TEST(SpriteHeadless, TextureRectIsSkippedWhenUnchangedUnlessForced) {
    auto* texture = new Texture2D();
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    ASSERT_TRUE(texture->initWithData(px.data(), 32, 32, true));
    Sprite* s = Sprite::createWithTexture(texture, Rect(0, 0, 16, 8));
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    s->setContentSize(Size(1, 1));
    s->setTextureRect(Rect(0, 0, 16, 8));
    EXPECT_EQ(s->getContentSize(), Size(1, 1));  // unchanged rectangle: skipped
    s->setTextureRect(Rect(0, 0, 16, 8), false, Size(16, 8), true);
    EXPECT_EQ(s->getContentSize(), Size(16, 8));  // forced
    s->setTextureRect(Rect(16, 0, 10, 12));
    EXPECT_EQ(s->getContentSize(), Size(10, 12));

    // Texture coordinates follow the rectangle (y from the top of the image) and the flips.
    V2F_C4B_T2F_Quad q = s->makeQuad(AffineTransform::identity());
    EXPECT_FLOAT_EQ(q.bl.u, 16.0f / 32);
    EXPECT_FLOAT_EQ(q.tr.u, 26.0f / 32);
    EXPECT_FLOAT_EQ(q.tl.v, 0);
    EXPECT_FLOAT_EQ(q.bl.v, 12.0f / 32);
    s->setFlipX(true);
    q = s->makeQuad(AffineTransform::identity());
    EXPECT_FLOAT_EQ(q.bl.u, 26.0f / 32);
    EXPECT_FLOAT_EQ(q.tr.u, 16.0f / 32);
    texture->release();
    AutoreleasePool::getInstance().clear();
}
