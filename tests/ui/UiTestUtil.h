/*
 * Lets widget tests drive the engine by hand. A test writes sheets into its own folder or builds a
 * screen from a layout, sends touches through the director's dispatcher and advances time with
 * Frames. The event bits that widgets send collect in events and the sounds in audio, where the
 * test compares them with what it expects. Director, texture cache, stage and clock are shared by
 * the whole process, so SetUp resets or replaces them and TearDown undoes that.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/NStage.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "support/RecordingStageAudio.h"
#include "support/TestDirs.h"
#include "tools/lib/NguiWriter.h"
#include "tools/lib/NsprWriter.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"

namespace uitest {

constexpr float kDt = 1.0f / 60.0f;

// Each test gets its own resource folder, a running scene, a fresh texture cache and a recording sound
// service.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = testsupport::FreshTestDir("qb_ui_");
        auto& files = engine::FileUtils::getInstance();
        m_SavedPaths = files.getSearchPaths();
        files.setSearchPaths({m_Dir});
        engine::Director::getInstance()->resetForTests();
        engine::TextureCache::getInstance().resetForTests();
        NSingleton<NStage>::ResetInstance();
        NStage::SetAudio(&audio);
        // Each sound starts long after the last, so none is held back as a repeat.
        engine::Clock::setTickSource([this] { return m_Tick += 1000; });
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        Frames(1);
    }
    // The stage holds a pointer to audio and the clock a lambda on this fixture. Both are cleared
    // here, while the members still live; otherwise a later test could reach a destroyed object.
    void TearDown() override {
        engine::Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().resetForTests();
        NStage::SetAudio(nullptr);
        NSingleton<NStage>::ResetInstance();
        engine::Clock::setTickSource(nullptr);
        engine::MainQueue::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        std::filesystem::remove_all(m_Dir);
    }

    // Each step is 1/60 second whatever the machine's speed, so Frames(30) is half a second of
    // scene time. The tick source is separate: it moves by 1000 per reading, not per frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
    }

    // A sheet "<name>.nspr" over a PNG of one colour whose frames are the given sizes, side by side.
    void WriteSheet(const std::string& name, const std::vector<std::pair<int, int>>& frames,
                    engine::Color4B color = engine::Color4B(255, 0, 0, 255)) {
        testsupport::NsprSheet sheet;
        sheet.image = name + ".png";
        // Widths add up and the tallest frame sets the height: sizes {10, 20} and {11, 15} start
        // at x 0 and 10 in a 21 x 20 image. With no frames the image is still 1 x 1.
        int x = 0, h = 1;
        for (auto [fw, fh] : frames) {
            testsupport::NsprSprite s;
            s.x = static_cast<uint16_t>(x);
            s.w = static_cast<uint16_t>(fw);
            s.h = static_cast<uint16_t>(fh);
            sheet.sprites.push_back(s);
            x += fw;
            h = std::max(h, fh);
        }
        std::vector<uint8_t> px(static_cast<size_t>(std::max(x, 1)) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = color.r, px[i + 1] = color.g, px[i + 2] = color.b, px[i + 3] = color.a;
        // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(engine::Image::writePNG(m_Dir + sheet.image, px.data(), std::max(x, 1), h));
        ASSERT_TRUE(testsupport::WriteNsprFile(m_Dir + name + ".nspr", sheet));
    }

    // A screen root on the running scene holding the layout; null when the layout does not load.
    NUiGame* Show(const testsupport::NguiLayout& layout) {
        auto* game = new NUiGame();
        game->Init();
        std::vector<uint8_t> bytes = testsupport::WriteNgui(layout);
        if (!game->LoadFromData(bytes.data(), bytes.size())) return nullptr;
        scene->addChild(game);
        return game;
    }

    void Touch(engine::TouchDispatcher::Phase phase, int id, engine::Vec2 at) {
        engine::Director::getInstance()->getTouchDispatcher()->handleTouches(phase, 1, &id, &at);
    }
    void Down(int id, engine::Vec2 at) { Touch(engine::TouchDispatcher::Phase::Began, id, at); }
    void Move(int id, engine::Vec2 at) { Touch(engine::TouchDispatcher::Phase::Moved, id, at); }
    void Up(int id, engine::Vec2 at) { Touch(engine::TouchDispatcher::Phase::Ended, id, at); }

    // Records every event bit a control sends.
    void Record(engine::Control* control, unsigned mask = engine::kControlEventAllBits) {
        // Only the bits are kept, not the sender, so several recorded controls mix in one list in
        // order of arrival.
        control->addHandlerForControlEvents([this](engine::Ref*, unsigned e) { events.push_back(e); }, mask);
    }

    std::string m_Dir;
    std::vector<std::string> m_SavedPaths;
    uint32_t m_Tick = 0;
    engine::Scene* scene = nullptr;
    testsupport::RecordingStageAudio audio;
    std::vector<unsigned> events;
};

}  // namespace uitest
