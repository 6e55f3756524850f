/*
 * Builds a small pane layout in memory, loads it through NUiGame and reads pixels back to see
 * where the coloured fills land. Each case of the first test loads the same bytes into a new game,
 * changes the tree, draws it and compares chosen spots. The second test skips the loader and sets
 * fills directly on panes. Both clear to black first, so a black spot means that no fill reached
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "render/RenderTestUtil.h"
#include "tools/lib/NguiWriter.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"

using namespace engine;
using namespace rendertest;
using namespace testsupport;

namespace {

// Position and fill rectangle use different origins and are not derived from each other here: x
// and y count from the parent, rect from the layout's screen. The green pane at (10, 10) inside
// the red one at (20, 20) therefore needs a rect starting at (30, 30).
NguiWidget Filled(int32_t tag, float x, float y, float w, float h, std::array<float, 4> rect,
                  std::array<float, 4> color) {
    NguiWidget pane = NguiBox(0, tag, x, y, w, h);
    pane.touch = false;
    pane.fill = true;
    pane.fillRect = rect;
    pane.fillColor = color;
    return pane;
}

// A root of tag 1 without a fill; under it a red 40 x 40 pane (tag 2) at (20, 20) holding a green 20 x 20
// pane (tag 3) at (10, 10). The file gives fills on the layout's screen, as the data compiler writes them.
NguiLayout FillLayout() {
    NguiLayout layout;
    layout.version = 10;
    NguiWidget root = NguiBox(0, 1, 0, 0, 200, 200);
    root.touch = false;
    NguiWidget red = Filled(2, 20, 20, 40, 40, {20, 20, 40, 40}, {1, 0, 0, 1});
    // The child goes in before red is pushed into the root, because push_back stores a copy and
    // later changes to red would not reach it.
    red.children.push_back(Filled(3, 10, 10, 20, 20, {30, 30, 20, 20}, {0, 1, 0, 1}));
    root.children.push_back(red);
    layout.widgets.push_back(root);
    return layout;
}

class NUiFillRender : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here.
        if (IsSkipped()) return;
        Director::getInstance()->resetForTests();
    }
    void TearDown() override {
        Director::getInstance()->resetForTests();
        OffscreenTest::TearDown();
    }
};

struct Spot {
    float x, y;
    int r, g, b;
};

// The change runs after loading and before drawing; the spots then hold exact colours at frame
// positions.
struct FillCase {
    const char* name;
    std::function<void(NUiGame&)> change;
    std::vector<Spot> spots;
};

}  // namespace

// A fill belongs to its pane: it follows the pane (and its parent) when moved, scaled, hidden or copied.
TEST_F(NUiFillRender, FillsFollowTheirPane) {
    // Scaling by 2 keeps the pane's corner at (20, 20): red then spans 20 to 100 and green 40 to
    // 80, so (95, 95) is red, (45, 45) green and (105, 105) black.
    const FillCase cases[] = {
        {"as loaded", [](NUiGame&) {}, {{25, 25, 255, 0, 0}, {35, 35, 0, 255, 0}, {100, 100, 0, 0, 0}}},
        {"pane moved",
         [](NUiGame& g) { g.GetFindTagUi(2)->setPosition(120, 120); },
         {{25, 25, 0, 0, 0}, {35, 35, 0, 0, 0}, {125, 125, 255, 0, 0}, {135, 135, 0, 255, 0}}},
        {"screen moved",
         [](NUiGame& g) { g.GetFindTagUi(1)->setPosition(100, 0); },
         {{25, 25, 0, 0, 0}, {125, 25, 255, 0, 0}, {135, 35, 0, 255, 0}}},
        {"pane scaled",
         [](NUiGame& g) { g.GetFindTagUi(2)->setScale(2); },
         {{95, 95, 255, 0, 0}, {45, 45, 0, 255, 0}, {105, 105, 0, 0, 0}}},
        {"child hidden",
         [](NUiGame& g) { g.GetFindTagUi(3)->setVisible(false); },
         {{25, 25, 255, 0, 0}, {35, 35, 255, 0, 0}}},
        {"copy placed aside",
         [](NUiGame& g) {
             NUiPane* copy = NUiPane::createCopyNUi(g.GetFindTagUi(2), 1000);
             // A failure here leaves only the lambda; the case is still drawn and its spots are
             // compared.
             ASSERT_TRUE(copy);
             // The copy's red spans 120 to 160 across, and green at (135, 35) shows that the child
             // was copied too.
             copy->setPosition(120, 20);
             g.GetFindTagUi(1)->addChild(copy);
         },
         {{25, 25, 255, 0, 0}, {35, 35, 0, 255, 0}, {125, 25, 255, 0, 0}, {135, 35, 0, 255, 0}}},
    };
    const std::vector<uint8_t> bytes = WriteNgui(FillLayout());
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* game = new NUiGame();
        RefPtr<NUiGame> keep(game);
        game->Init();
        ASSERT_TRUE(game->LoadFromData(bytes.data(), bytes.size()));
        c.change(*game);
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        game->visit();
        Pixels shot = read();
        for (const Spot& s : c.spots) EXPECT_PIXEL(shot, s.x, s.y, s.r, s.g, s.b);
    }
}

// A fill set by hand lies in the pane's own space; the full design screen still covers a taller one.
TEST_F(NUiFillRender, HandSetFillsAreInThePanesSpace) {
    RefPtr<NUiPane> pane(NUiPane::createNUi());
    pane->setContentSize(Size(50, 50));
    pane->setPosition(100, 100);
    // With the pane at (100, 100) the blue spans 110 to 130, so (105, 105) lies in the pane but
    // outside its fill.
    pane->SetFill(true, Rect(10, 10, 20, 20), Color4F(0, 0, 1, 1));
    RefPtr<NUiPane> screen(NUiPane::createNUi());
    screen->setPosition(-10, -10);
    screen->SetFill(true, Rect(0, 0, 600, 960), Color4F(1, 1, 1, 0.5f));
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    // The half-transparent white goes first, turning black into 128 grey; drawn after the pane, it
    // would lighten the blue as well.
    screen->visit();
    pane->visit();
    Pixels shot = read();
    EXPECT_PIXEL(shot, 115, 115, 0, 0, 255);
    EXPECT_PIXEL(shot, 105, 105, 128, 128, 128);
    EXPECT_PIXEL(shot, 195, 195, 128, 128, 128);
}
