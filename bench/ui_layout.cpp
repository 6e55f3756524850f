// A large screen (a lobby-sized layout of about 200 widgets, most with a sheet frame) read from its layout
// file and built into a widget tree, and one frame of drawing it, each against the same sprites made and
// placed by hand. The ratios of the two pairs are the toolkit's overhead.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/NSpriteTexture.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/gl/GL.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tools/lib/NguiWriter.h"
#include "tools/lib/NsprWriter.h"
#include "ui/NUiGame.h"

namespace {

using testsupport::NguiBox;
using testsupport::NguiWidget;

constexpr int kRows = 12, kSlots = 5;

struct Fixture {
    std::string dir;
    testsupport::NguiLayout layout;
    std::vector<engine::Rect> frames;                  // the sheet's frames
    std::vector<std::pair<engine::Vec2, int>> placed;  // every sheet sprite of the layout: place, frame

    Fixture() {
        dir = (std::filesystem::temp_directory_path() / "qb_bench_ui/").string();
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> px(256 * 64 * 4, 255);
        engine::Image::writePNG(dir + "bench_ui.png", px.data(), 256, 64);
        testsupport::NsprSheet sheet;
        sheet.image = "bench_ui.png";
        for (int i = 0; i < 8; ++i) {
            testsupport::NsprSprite s;
            s.x = static_cast<uint16_t>(32 * i);
            s.w = 32;
            s.h = 32;
            sheet.sprites.push_back(s);
            frames.emplace_back(32.0f * i, 0, 32, 32);
        }
        testsupport::WriteNsprFile(dir + "bench_ui.nspr", sheet);
        engine::FileUtils::getInstance().setSearchPaths({dir});

        // Rows of five slots, each a button with a portrait, an edge, a level text and five stars.
        NguiWidget root = NguiBox(0, 1, 0, 0, 600, 960);
        root.touch = false;
        int tag = 100;
        for (int r = 0; r < kRows; ++r) {
            NguiWidget row = NguiBox(0, tag++, 0, 900.0f - 70 * r, 600, 70);
            row.touch = false;
            for (int s = 0; s < kSlots; ++s) {
                const float x = 10.0f + 115 * s;
                NguiWidget slot = NguiBox(1, tag++, x, 0, 0, 0);
                slot.sheet = "bench_ui.nspr";
                slot.frame = 0;
                placed.push_back({engine::Vec2(x, row.y), 0});
                for (int k = 1; k <= 2; ++k) {
                    NguiWidget img = NguiBox(0, tag++, 0, 0, 0, 0);
                    img.sheet = "bench_ui.nspr";
                    img.frame = static_cast<int16_t>(k);
                    slot.children.push_back(img);
                    placed.push_back({engine::Vec2(x, row.y), k});
                }
                NguiWidget stars = NguiBox(0, tag++, 0, 0, 60, 12);
                for (int k = 0; k < 5; ++k) {
                    NguiWidget star = NguiBox(0, tag++, 12.0f * k, 0, 0, 0);
                    star.sheet = "bench_ui.nspr";
                    star.frame = 3;
                    stars.children.push_back(star);
                    placed.push_back({engine::Vec2(x + 12.0f * k, row.y), 3});
                }
                slot.children.push_back(stars);
                row.children.push_back(slot);
            }
            root.children.push_back(row);
        }
        layout.widgets.push_back(root);
        testsupport::WriteNguiFile(dir + "gui_bench.ngui", layout);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// The same sprites as the layout's, each made from the sheet and placed by hand.
engine::Node* BuildByHand() {
    Fixture& f = Data();
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("bench_ui.nspr", false);
    engine::Node* root = engine::Node::create();
    for (const auto& [at, frame] : f.placed) {
        engine::Sprite* s = engine::Sprite::createWithTexture(sheet, f.frames[static_cast<size_t>(frame)]);
        s->setAnchorPoint(engine::Vec2(0, 0));
        s->setPosition(at);
        root->addChild(s);
    }
    return root;
}

NUiGame* BuildFromLayout() {
    auto* game = new NUiGame();
    game->Init();
    game->Load("gui_bench.ngui");
    return game;
}

void BM_LayoutLoadAndBuild(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        NUiGame* game = BuildFromLayout();
        benchmark::DoNotOptimize(game);
        engine::AutoreleasePool::getInstance().clear();
    }
    state.counters["sprites"] = static_cast<double>(Data().placed.size());
}
BENCHMARK(BM_LayoutLoadAndBuild);

void BM_SpritesByHand(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        engine::Node* root = BuildByHand();
        benchmark::DoNotOptimize(root);
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_SpritesByHand);

// Drawing needs an off-screen GL context (Mesa's software renderer); without one these are skipped.
struct Gl {
    engine::OffscreenContext context;
    bool ok = false;
    Gl() {
        ok = context.create(600, 960);
        if (!ok) return;
        engine::Renderer::setProjection(engine::Rect(0, 0, 600, 960));
        engine::Renderer::setViewport(engine::Rect(0, 0, 600, 960));
        engine::Renderer::onSurfaceCreated();
    }
};

Gl& Context() {
    static Gl gl;
    return gl;
}

void DrawFrames(benchmark::State& state, engine::Node* root) {
    engine::RefPtr<engine::Node> keep(root);
    engine::AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        engine::Renderer::beginFrame(engine::Color4F(0, 0, 0, 1));
        root->visit();
        engine::Renderer::endFrame();
        glFinish();  // the software renderer draws when asked to finish
    }
}

void BM_LayoutDrawFrame(benchmark::State& state) {
    if (!Context().ok) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    DrawFrames(state, BuildFromLayout());
}
BENCHMARK(BM_LayoutDrawFrame);

void BM_SpritesByHandDrawFrame(benchmark::State& state) {
    if (!Context().ok) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    DrawFrames(state, BuildByHand());
}
BENCHMARK(BM_SpritesByHandDrawFrame);

}  // namespace
