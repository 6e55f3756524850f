/*
 * Supplies the common ground of the animation tests: a fixture and a sprite that tells when it
 * dies. Tests write images, sheets and animations into m_Dir under short names, and the loaders
 * find them through the search path. A derived fixture has to call this SetUp before it writes a
 * file, and this TearDown after its own cleanup.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "battle/NStage.h"
#include "engine/scene/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tools/lib/NaniWriter.h"
#include "tools/lib/NsprWriter.h"
#include "support/TestDirs.h"

namespace animtest {

// A sprite that reports its destruction.
class WatchedSprite : public engine::Sprite {
public:
    // The sprite is autoreleased, so a test that needs it longer must retain it or add it to a
    // parent. The flag must outlive the sprite.
    static WatchedSprite* create(bool* destroyed) {
        auto* s = new WatchedSprite();
        s->init();
        s->m_pDestroyed = destroyed;
        s->autorelease();
        return s;
    }
    ~WatchedSprite() override {
        if (m_pDestroyed) *m_pDestroyed = true;
    }

private:
    bool* m_pDestroyed = nullptr;
};

// Each test gets its own resource folder on the search path, a fresh director, texture cache and stage.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = testsupport::FreshTestDir("qb_anim_");
        auto& files = engine::FileUtils::getInstance();
        // Saved before they are replaced, so that TearDown can put them back.
        m_SavedPaths = files.getSearchPaths();
        files.setSearchPaths({m_Dir});
        engine::Director::getInstance()->resetForTests();
        engine::TextureCache::getInstance().resetForTests();
        NSingleton<NStage>::ResetInstance();
    }
    void TearDown() override {
        engine::Director::getInstance()->resetForTests();
        // Emptying the pool ahead of the cache and the stage lets autoreleased objects die while
        // both are still as the test left them.
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().resetForTests();
        NSingleton<NStage>::ResetInstance();
        engine::MainQueue::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        std::filesystem::remove_all(m_Dir);
    }

    // Joins by plain concatenation, so m_Dir has to end with a separator.
    std::string Path(const std::string& name) const { return m_Dir + name; }
    // A PNG of w x h in one colour.
    void WritePng(const std::string& name, int w, int h,
                  engine::Color4B c = engine::Color4B(255, 0, 0, 255)) {
        // The cast comes first so that the product is computed as size_t; each pixel takes 4
        // bytes.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(engine::Image::writePNG(Path(name), px.data(), w, h));
    }
    void WriteSheet(const std::string& name, const testsupport::NsprSheet& sheet) {
        ASSERT_TRUE(testsupport::WriteNsprFile(Path(name), sheet));
    }
    void WriteAni(const std::string& name, const testsupport::NaniFile& file) {
        ASSERT_TRUE(testsupport::WriteNaniFile(Path(name), file));
    }
    // Runs posted work until the texture cache has no load in flight (the loader thread decodes).
    void FinishLoads() {
        // Waits for 500 rounds of 2 milliseconds, about a second, then the check below fails
        // instead of hanging the run.
        for (int i = 0; i < 500 && engine::TextureCache::getInstance().getPendingLoadCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::MainQueue::getInstance().drain();
        }
        ASSERT_EQ(engine::TextureCache::getInstance().getPendingLoadCount(), 0u);
    }

    std::string m_Dir;
    std::vector<std::string> m_SavedPaths;
};

}  // namespace animtest
