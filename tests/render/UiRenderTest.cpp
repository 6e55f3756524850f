#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/scene/Director.h"
#include "support/ReadableUi.h"
#include "tools/lib/ByteWriter.h"
#include "tools/lib/NguiWriter.h"
#include "tools/lib/NsprWriter.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"
#include "ui/NUiText.h"

using namespace engine;
using namespace rendertest;
using namespace testsupport;

namespace {

class UiRender : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        m_SavedPaths = FileUtils::getInstance().getSearchPaths();
        m_Dir = tempDir();
        Director::getInstance()->resetForTests();
        FileUtils::getInstance().setSearchPaths({m_Dir});
    }
    void TearDown() override {
        if (!IsSkipped()) FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        Director::getInstance()->resetForTests();
        OffscreenTest::TearDown();
    }
    std::string m_Dir;
    std::vector<std::string> m_SavedPaths;
};

// Frames of the sheet, left to right in one 220 x 40 image: 0 a red 60 x 30 button, 1 a green 10 x 10 corner,
// 2 a 40 x 40 mask opaque on its left half only, 3 a white 20 x 10 label, 4 a grey 10 x 10 centre, 5 an
// orange 80 x 20 bar.
void WriteUiSheet(const std::string& dir) {
    auto px = makePixels(220, 40, [](int x, int y) {
        if (x < 60) return y < 30 ? Color4B(220, 30, 30, 255) : Color4B(0, 0, 0, 0);
        if (x < 70) return y < 10 ? Color4B(30, 200, 30, 255) : Color4B(0, 0, 0, 0);
        if (x < 110) return x < 90 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
        if (x < 130) return y < 10 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
        if (x < 140) return y < 10 ? Color4B(128, 128, 128, 255) : Color4B(0, 0, 0, 0);
        return y < 20 ? Color4B(255, 140, 0, 255) : Color4B(0, 0, 0, 0);
    });
    ASSERT_TRUE(Image::writePNG(dir + "ui.png", px.data(), 220, 40));
    NsprSheet sheet;
    sheet.image = "ui.png";
    auto frame = [](int x, int w, int h) {
        NsprSprite s;
        s.x = static_cast<uint16_t>(x);
        s.w = static_cast<uint16_t>(w);
        s.h = static_cast<uint16_t>(h);
        return s;
    };
    sheet.sprites = {frame(0, 60, 30),   frame(60, 10, 10),  frame(70, 40, 40),
                     frame(110, 20, 10), frame(130, 10, 10), frame(140, 80, 20)};
    ASSERT_TRUE(WriteNsprFile(dir + "ui.nspr", sheet));
}

NguiWidget Fill(int32_t tag, float x, float y, float w, float h, std::array<float, 4> color) {
    NguiWidget pane = NguiBox(0, tag, x, y, w, h);
    pane.touch = false;
    pane.fill = true;
    pane.fillRect = {x, y, w, h};
    pane.fillColor = color;
    return pane;
}

}  // namespace

// A small screen from a written layout: a filled background, a button with its label, a nine-piece pane, a
// text, a bar at half, a clipping pane masking a yellow fill and a scissor pane clipping a magenta one.
TEST_F(UiRender, DrawsAScreenFromALayout) {
    WriteUiSheet(m_Dir);
    NguiLayout layout;
    layout.version = 10;
    NguiWidget bg = Fill(1, 0, 0, 200, 200, {0.1f, 0.1f, 0.4f, 1});

    NguiWidget button = NguiBox(1, 2, 20, 150, 0, 0);
    button.sheet = "ui.nspr";
    button.button.labelFrame = 3;

    NguiWidget nine = NguiBox(6, 3, 100, 130, 80, 50);
    nine.resizePane.sheet = "ui.nspr";
    nine.resizePane.layout = 2;
    nine.resizePane.frames = {1, 1, 1, 1, 4, 1, 1, 1, 1};

    NguiWidget text = NguiBox(4, 4, 20, 95, 70, 40);
    text.text.fontSize = 28;
    text.text.align = 4;

    NguiWidget bar = NguiBox(2, 5, 100, 20, 0, 0);
    bar.sheet = "ui.nspr";
    bar.frame = 5;
    bar.bar.rate = 0.5f;

    NguiWidget clip = NguiBox(7, 6, 20, 10, 0, 0);
    clip.sheet = "ui.nspr";
    clip.frame = 2;
    clip.alphaThreshold = 0.5f;
    clip.children.push_back(Fill(7, 0, 0, 40, 40, {1, 1, 0, 1}));
    clip.children.back().fillRect = {20, 10, 40, 40};

    NguiWidget scissor = NguiBox(0, 8, 110, 70, 40, 40);
    scissor.touch = false;
    scissor.scissor = true;
    scissor.children.push_back(Fill(9, 0, 0, 80, 80, {1, 0, 1, 1}));
    scissor.children.back().fillRect = {90, 50, 80, 80};

    bg.children = {button, nine, text, bar, clip, scissor};
    layout.widgets.push_back(bg);
    std::vector<uint8_t> bytes = WriteNgui(layout);
    ASSERT_TRUE(WriteBytesFile(m_Dir + "gui_test.ngui", bytes));

    auto* game = new NUiGame();
    RefPtr<NUiGame> keep(game);
    game->Init();
    ASSERT_TRUE(game->Load("gui_test.ngui"));
    auto* label = dynamic_cast<NUiText*>(game->GetFindTagUi(4));
    ASSERT_TRUE(label);
    label->SetText("UI");

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    game->visit();
    Pixels shot = read();
    m_context.writePNG(screenshotPath("render_ui.png"));

    EXPECT_PIXEL(shot, 5, 195, 25, 25, 102);      // background
    EXPECT_PIXEL(shot, 25, 155, 220, 30, 30);     // button
    EXPECT_PIXEL(shot, 50, 165, 255, 255, 255);   // its label, centred
    EXPECT_PIXEL(shot, 103, 133, 30, 200, 30);    // nine-piece corner
    EXPECT_PIXEL(shot, 140, 155, 128, 128, 128);  // stretched centre
    EXPECT_PIXEL(shot, 177, 177, 30, 200, 30);    // far corner
    EXPECT_PIXEL(shot, 120, 30, 255, 140, 0);     // bar, filled half
    EXPECT_PIXEL(shot, 170, 30, 25, 25, 102);     // bar, empty half
    EXPECT_PIXEL(shot, 30, 30, 255, 255, 0);      // masked fill, left half of the mask
    EXPECT_PIXEL(shot, 50, 30, 25, 25, 102);      // right half: masked out
    EXPECT_PIXEL(shot, 130, 90, 255, 0, 255);     // scissor pane's inside
    EXPECT_PIXEL(shot, 100, 60, 25, 25, 102);     // outside its rectangle
    // The text is drawn somewhere in its pane.
    bool lit = false;
    for (int x = 20; x < 90 && !lit; ++x)
        for (int y = 95; y < 135 && !lit; ++y) lit = shot.at(x, y).r > 200 && shot.at(x, y).b > 200;
    EXPECT_TRUE(lit);
}

// With a GL context a label's picture lies in the shared atlas among other labels: the readable-text check
// draws it alone to read its glyphs, so a covered line and a line past its plate are found here too.
TEST_F(UiRender, TheTextCheckReadsLabelsOfTheSharedAtlas) {
    Director* d = Director::getInstance();
    d->setFrameSize(kSize, kSize);
    d->setDesignResolutionSize(kSize, kSize, ResolutionPolicy::EXACT_FIT);
    auto plate = [](int tag, float y, std::vector<NguiWidget> over) {
        NguiWidget p = Fill(tag, 10, y, 180, 50, {0.2f, 0.2f, 0.2f, 1});
        NguiWidget text = NguiBox(4, tag + 1, 10, 5, 160, 40);
        text.touch = false;
        text.text.fontSize = 24;
        text.text.align = 4;
        p.children.push_back(text);
        for (NguiWidget& w : over) p.children.push_back(w);
        return p;
    };
    NguiLayout layout;
    layout.version = 10;
    // A word in its plate; a word under a fill drawn after it; a line far past its plate.
    layout.widgets = {plate(10, 140, {}), plate(20, 80, {Fill(29, 20, 5, 140, 40, {0.9f, 0.9f, 0.9f, 1})}),
                      plate(30, 20, {})};
    layout.widgets[1].children.back().fillRect = {30, 85, 140, 40};
    ASSERT_TRUE(WriteBytesFile(m_Dir + "gui_test.ngui", WriteNgui(layout)));
    auto* game = new NUiGame();
    RefPtr<NUiGame> keep(game);
    game->Init();
    ASSERT_TRUE(game->Load("gui_test.ngui"));
    const char* words[] = {"OK", "Material", "A line far longer than its plate"};
    for (int i = 0; i < 3; ++i) {
        auto* text = dynamic_cast<NUiText*>(game->GetFindTagUi(11 + 10 * i));
        ASSERT_TRUE(text);
        text->m_bFitToPane = false;
        text->SetText(words[i]);
    }
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    game->visit();
    auto* first = dynamic_cast<NUiText*>(game->GetFindTagUi(11));
    ASSERT_EQ(first->getTextLabel()->getTexture()->getPixelsWide(),
              TextureAtlas::getInstance().getPageSide());

    std::string all;
    for (const std::string& fault : UnreadableUi(game)) all += fault + "\n";
    EXPECT_EQ(all.find("\"OK\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"Material\" tag -1/20/21 at (20, 85, 160 x 40) is covered by"), std::string::npos)
        << all;
    EXPECT_NE(all.find("longer than its plate\" tag -1/30/31 at (20, 25, 160 x 40) draws"), std::string::npos)
        << all;
}
