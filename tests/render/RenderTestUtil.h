#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scissor.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "support/ModelFixtures.h"
#include "support/TestDirs.h"

namespace rendertest {

// A folder of its own for each test (tests run in parallel processes).
inline std::string tempDir() {
    return testsupport::FreshTestDir("qb_render_");
}

// The build's compiled data set as the game's files: a fresh data folder, the build's Res on the search path,
// the account model and the configuration reset, and every table loaded. Empty, or the table that did not
// load.
inline std::string UseDataSet() {
    const char* build = std::getenv("QB_BINARY_DIR");
    auto& files = engine::FileUtils::getInstance();
    files.setDataRoot(tempDir());
    files.setSearchPaths({std::string(build ? build : ".") + "/Res/"});
    testsupport::ResetModelState();
    NGameConfig::ResetInstance();
    for (const NTblFile& f : g_NTblFiles)
        if (!f.load(f.name)) return f.name;
    return "";
}

// Undoes UseDataSet and what drawing the game left behind: the model, the search path, the clip, the
// pending autoreleases and the cached textures (which belong to the context about to go).
inline void LeaveDataSet() {
    testsupport::ResetModelState();
    engine::FileUtils::getInstance().setSearchPaths({});
    engine::Scissor::reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::TextureCache::getInstance().resetForTests();
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // The pixel under a design point (one point per pixel, y up).
    engine::Color4B at(float x, float y) const {
        int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return engine::Color4B(0, 0, 0, 0);
        const uint8_t* p = &rgba[(static_cast<size_t>(py) * width + px) * 4];
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
};

inline bool near(const engine::Color4B& c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

inline std::string describe(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

#define EXPECT_PIXEL(px, x, y, r, g, b)                                                                   \
    EXPECT_TRUE(::rendertest::near((px).at(x, y), r, g, b))                                               \
        << "at (" << (x) << ", " << (y) << ") got " << ::rendertest::describe((px).at(x, y)) << " want (" \
        << (r) << ", " << (g) << ", " << (b) << ")"

// Clips its subtree to a rectangle in world space; the rectangle may change between frames.
class ClipNode : public engine::Node {
public:
    static ClipNode* create(const engine::Rect& clip) {
        auto* n = new ClipNode();
        n->m_clip = clip;
        n->autorelease();
        return n;
    }
    void setClip(const engine::Rect& clip) { m_clip = clip; }
    void visit() override {
        if (!isVisible()) return;
        if (engine::Scissor::push(m_clip)) engine::Node::visit();
        engine::Scissor::pop();
    }

private:
    engine::Rect m_clip;
};

// An off-screen GL surface of size x size pixels showing the design area (0, 0, size, size).
class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kSize = 200;
    void SetUp() override {
        std::string error;
        if (!m_context.create(kSize, kSize, &error))
            GTEST_SKIP() << "no off-screen GL context (EGL surfaceless, Mesa): " << error;
        engine::Renderer::setProjection(engine::Rect(0, 0, kSize, kSize));
        engine::Renderer::setViewport(engine::Rect(0, 0, kSize, kSize));
        engine::Renderer::onSurfaceCreated();
    }
    void TearDown() override {
        engine::Scissor::reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().resetForTests();
        m_context.destroy();
    }
    Pixels read() const {
        return Pixels{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    }
    // Into the build folder when known, so that a person can look at it.
    std::string screenshotPath(const std::string& name) const {
        const char* dir = std::getenv("QB_BINARY_DIR");
        return (dir ? std::string(dir) + "/" : std::string("/tmp/")) + name;
    }
    engine::OffscreenContext m_context;
};

// The design screen of 600 x 960 points, one point per pixel, drawn off screen over the build's data set.
class DataSetScreenTest : public ::testing::Test {
public:
    static constexpr int kScreenW = 600, kScreenH = 960;

protected:
    void SetUp() override {
        std::string error;
        if (!m_context.create(kScreenW, kScreenH, &error))
            GTEST_SKIP() << "no off-screen GL context (EGL surfaceless, Mesa): " << error;
        engine::Renderer::setProjection(engine::Rect(0, 0, kScreenW, kScreenH));
        engine::Renderer::setViewport(engine::Rect(0, 0, kScreenW, kScreenH));
        engine::Renderer::onSurfaceCreated();
        const std::string failed = UseDataSet();
        ASSERT_TRUE(failed.empty()) << failed;
    }
    void TearDown() override {
        LeaveDataSet();
        m_context.destroy();
    }
    engine::OffscreenContext m_context;
};

// Frames through the director on the off-screen context with the unchanged-frame skip on; each present (a
// window's swap) goes to onPresent.
class DirectorFrameTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        engine::Director* d = engine::Director::getInstance();
        d->resetForTests();
        d->setFrameSize(kSize, kSize);
        d->setDesignResolutionSize(kSize, kSize, engine::ResolutionPolicy::SHOW_ALL);
        engine::Renderer::setPresentCallback([this] { onPresent(); });
        d->setSkipUnchangedFrames(true);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            engine::Renderer::setPresentCallback(nullptr);
            engine::Director::getInstance()->resetForTests();
        }
        OffscreenTest::TearDown();
    }
    virtual void onPresent() {}
};

// width x height RGBA filled by a function of (x, y), rows top first.
template <typename F>
std::vector<uint8_t> makePixels(int width, int height, F colorAt) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = colorAt(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return px;
}

}  // namespace rendertest
