// A thousand sprites of one sheet through a batch node against the engine's own one-call draw of the same
// quads, made up front (what a renderer that knows them already does: one indexed upload and draw). Both run
// in every iteration off screen (Mesa's software renderer), each ending with glFinish so that the drawing
// itself is counted. Reports the draw calls of the batch node's frame; both frames must draw the same
// pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/gl/GL.h"
#include "engine/gl/GLState.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSprites = 1000;
constexpr int kSize = 512;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Scene {
    engine::OffscreenContext context;
    engine::Node* root = nullptr;
    engine::Texture2D* sheet = nullptr;
    std::vector<engine::V2F_C4B_T2F_Quad> quads;
    std::string error;

    bool Make() {
        if (!context.create(kSize, kSize, &error)) return false;
        engine::Renderer::setProjection(engine::Rect(0, 0, kSize, kSize));
        engine::Renderer::setViewport(engine::Rect(0, 0, kSize, kSize));
        engine::Renderer::onSurfaceCreated();
        // A 256 x 256 sheet of sixteen 64 x 64 frames in different colours.
        std::vector<uint8_t> px(256 * 256 * 4);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * 256 + x) * 4];
                int cell = (y / 64) * 4 + x / 64;
                p[0] = static_cast<uint8_t>(cell * 16), p[1] = static_cast<uint8_t>(255 - cell * 16);
                p[2] = static_cast<uint8_t>((x + y) & 255), p[3] = 255;
            }
        std::string path = std::filesystem::temp_directory_path().string() + "/qb_bench_sheet_" +
                           std::to_string(getpid()) + ".png";
        engine::Image::writePNG(path, px.data(), 256, 256);
        sheet = engine::TextureCache::getInstance().addImage(path);
        std::filesystem::remove(path);
        if (!sheet) return false;
        root = engine::Node::create();
        root->retain();
        auto* batch = engine::SpriteBatchNode::createWithTexture(sheet);
        root->addChild(batch);
        for (int i = 0; i < kSprites; ++i) {
            int cell = i % 16;
            auto* s = engine::Sprite::createWithTexture(
                sheet, engine::Rect(64.0f * (cell % 4), 64.0f * (cell / 4), 64, 64));
            s->setPosition(engine::Vec2(16.0f + (i * 37) % (kSize - 32), 16.0f + (i * 53) % (kSize - 32)));
            s->setScale(0.5f);
            s->setRotation(static_cast<float>(i % 7) * 5);
            batch->addChild(s);
        }
        // The same quads, made once, for the one-call draw.
        root->visit();
        for (engine::Node* child : batch->getChildren()) {
            auto* s = static_cast<engine::Sprite*>(child);
            quads.push_back(s->makeQuad(s->getDrawTransform()));
        }
        engine::Renderer::flush();
        return true;
    }
};

void BatchFrame(Scene& scene) {
    engine::Renderer::beginFrame();
    scene.root->visit();
    engine::Renderer::flush();
    glFinish();
}

// The quads known up front, in one call of the renderer.
void OneCallFrame(Scene& scene) {
    engine::Renderer::beginFrame();
    engine::Renderer::drawQuads(scene.quads.data(), scene.quads.size(), scene.sheet, nullptr,
                                engine::gl::kBlendPremultiplied);
    engine::Renderer::flush();
    glFinish();
}

std::vector<uint8_t> Pixels() {
    return engine::Renderer::readPixels(0, 0, kSize, kSize);
}

void BM_BatchNodeVersusOneCallDraw(benchmark::State& state) {
    static Scene scene;
    static bool made = scene.Make();
    if (!made) {
        state.SkipWithError(("no off-screen GL context: " + scene.error).c_str());
        return;
    }
    OneCallFrame(scene);
    const std::vector<uint8_t> expected = Pixels();
    BatchFrame(scene);
    if (Pixels() != expected) {
        state.SkipWithError("the batch node draws other pixels than the one-call draw");
        return;
    }
    double batch = 0, oneCall = 0;
    unsigned calls = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        OneCallFrame(scene);
        auto t1 = Clock::now();
        BatchFrame(scene);
        auto t2 = Clock::now();
        calls = engine::Renderer::getDrawCalls();
        oneCall += Seconds(t0, t1);
        batch += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.counters["sprites"] = kSprites;
    state.counters["draw_calls"] = calls;
    state.counters["x_one_call"] = oneCall > 0 ? batch / oneCall : 0;
    state.counters["one_call_us"] = oneCall / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_BatchNodeVersusOneCallDraw)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace
