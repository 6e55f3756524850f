#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/scene/Touch.h"
#include "ui/NUiButton.h"
#include "ui/NUiScrollView.h"

using engine::Vec2;
using testsupport::NguiBox;
using testsupport::NguiLayout;
using testsupport::NguiWidget;

namespace {

// Claims every touch offered, behind all widgets (registered first).
class Backstop : public engine::TouchDelegate {
public:
    void touchesBegan(engine::TouchSet& touches) override { seen += static_cast<int>(touches.count()); }
    int seen = 0;
};

class TouchTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Director::getInstance()->getTouchDispatcher()->addDelegate(&backstop);
    }
    void TearDown() override {
        engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(&backstop);
        UiTest::TearDown();
    }
    // A screen with one button of 100 x 50 at (100, 100), tag 1.
    NUiButton* OneButton() {
        NguiLayout l;
        l.widgets.push_back(NguiBox(1, 1, 100, 100, 100, 50));
        game = Show(l);
        return game ? dynamic_cast<NUiButton*>(game->GetFindTagUi(1)) : nullptr;
    }
    Backstop backstop;
    NUiGame* game = nullptr;
};

}  // namespace

TEST_F(TouchTest, LaterWidgetsAndChildrenClaimFirstAndEatTouchClaimsEverywhere) {
    NguiLayout l;
    NguiWidget under = NguiBox(0, 1, 0, 0, 200, 200);
    under.children.push_back(NguiBox(0, 2, 0, 0, 50, 50));
    l.widgets.push_back(under);
    l.widgets.push_back(NguiBox(0, 3, 100, 100, 200, 200));
    game = Show(l);
    ASSERT_TRUE(game);
    NUiPane* child = game->GetFindTagUi(2);
    NUiPane* over = game->GetFindTagUi(3);

    // Where the later pane lies over the first, the later one claims: nothing is left for the backstop.
    Down(1, Vec2(150, 150));
    Up(1, Vec2(150, 150));
    EXPECT_EQ(backstop.seen, 0);
    Down(2, Vec2(400, 400));
    Up(2, Vec2(400, 400));
    EXPECT_EQ(backstop.seen, 1);

    // A hidden pane claims nothing, unless it eats touches.
    over->setVisible(false);
    game->GetFindTagUi(1)->setVisible(false);
    Down(3, Vec2(150, 150));
    Up(3, Vec2(150, 150));
    EXPECT_EQ(backstop.seen, 2);
    game->SetEatTouch(true);
    EXPECT_TRUE(child->GetEatTouch());
    Down(4, Vec2(500, 500));
    Up(4, Vec2(500, 500));
    EXPECT_EQ(backstop.seen, 2);
    game->SetEatTouch(false);
    Down(5, Vec2(500, 500));
    EXPECT_EQ(backstop.seen, 3);
}

TEST_F(TouchTest, ScreenOpeningEatsTouchesUntilItEnds) {
    NguiLayout l;
    l.widgets.push_back(NguiBox(0, 1, 0, 0, 10, 10));
    game = Show(l);
    ASSERT_TRUE(game);
    game->m_OpenType = NUiGame::eUI_OPEN_FADE;
    game->setVisible(false);
    game->SetUiVisible(true);
    Down(1, Vec2(500, 500));
    Up(1, Vec2(500, 500));
    EXPECT_EQ(backstop.seen, 0);
    Frames(30);
    EXPECT_EQ(game->getActionByTag(NUiGame::kOpenActionTag), nullptr);
    Down(2, Vec2(500, 500));
    EXPECT_EQ(backstop.seen, 1);
    Up(2, Vec2(500, 500));

    // Closing a fading screen leaves it hidden at full opacity for the next open.
    game->SetUiVisible(false);
    Frames(30);
    EXPECT_FALSE(game->isVisible());
    EXPECT_EQ(game->getOpacity(), 255);
}

TEST_F(TouchTest, ButtonClickSequencesAndSound) {
    NUiButton* b = OneButton();
    ASSERT_TRUE(b);
    Record(b);
    Down(1, Vec2(120, 120));
    EXPECT_TRUE(b->isHighlighted());
    Frames(3);
    EXPECT_FLOAT_EQ(b->getScale(), 0.98f);
    Up(1, Vec2(120, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 32}));
    EXPECT_EQ(audio.effects, (std::vector<std::string>{"FX_Button_01.ogg"}));
    EXPECT_FALSE(b->isHighlighted());
    Frames(3);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);

    // Released outside: 64, and the press is over, so a later touch ending inside is no click.
    events.clear();
    Down(2, Vec2(120, 120));
    Up(2, Vec2(400, 400));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 64}));
    EXPECT_FALSE(b->IsPressed());
    EXPECT_FALSE(b->isHighlighted());
    Down(3, Vec2(400, 400));
    Up(3, Vec2(120, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 64}));

    // A second finger neither presses again nor ends the first finger's press.
    events.clear();
    Down(4, Vec2(120, 120));
    Down(5, Vec2(130, 120));
    Up(5, Vec2(130, 120));
    EXPECT_TRUE(b->IsPressed());
    Up(4, Vec2(120, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 32}));

    // The pressing finger leaving drops the press.
    events.clear();
    Down(6, Vec2(120, 120));
    Move(6, Vec2(300, 300));
    Up(6, Vec2(300, 300));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 16}));
}

TEST_F(TouchTest, ButtonSoundTypes) {
    struct Case {
        int type;
        std::vector<std::string> played;
    } cases[] = {{0, {"FX_Button_01.ogg"}}, {2, {"FX_monsterslot_01.ogg"}}, {1, {}}, {-1, {}}};
    NUiButton* b = OneButton();
    ASSERT_TRUE(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        audio.effects.clear();
        b->m_SoundType = c.type;
        Down(1, Vec2(120, 120));
        Up(1, Vec2(120, 120));
        EXPECT_EQ(audio.effects, c.played);
    }
}

TEST_F(TouchTest, LongPressWithAndWithoutKeepPress) {
    NUiButton* b = OneButton();
    ASSERT_TRUE(b);
    Record(b, eUI_EVENT_TOUCH_DOWN | eUI_EVENT_TOUCH_UP_INSIDE | eUI_EVENT_LONG_PRESS);
    Down(1, Vec2(120, 120));
    Frames(40);
    Up(1, Vec2(120, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 16384}));

    events.clear();
    b->m_bKeepPress = true;
    Down(2, Vec2(120, 120));
    Frames(40);
    EXPECT_TRUE(b->isHighlighted());
    Up(2, Vec2(120, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 16384, 32}));
}

TEST_F(TouchTest, PressScalingLeavesAPaneOpeningRunning) {
    NUiButton* b = OneButton();
    ASSERT_TRUE(b);
    b->setVisible(false);
    game->PlayUiOpen(NUiGame::eUI_OPEN_FADE, b->getPosition(), b);
    ASSERT_TRUE(b->getActionByTag(NUiGame::kOpenActionTag));
    // The layer eats touches while the pane opens; the button then accepts without pressing.
    Down(1, Vec2(120, 120));
    Up(1, Vec2(120, 120));
    b->setHighlighted(true);
    b->setHighlighted(false);
    EXPECT_TRUE(b->getActionByTag(NUiGame::kOpenActionTag));
    Frames(30);
    EXPECT_FALSE(b->GetEatTouch());
    EXPECT_EQ(b->getOpacity(), 255);
    Record(b);
    Down(2, Vec2(120, 120));
    Up(2, Vec2(120, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 32}));
}

TEST_F(TouchTest, ButtonInAScrollViewLeavesTheTouchToTheView) {
    NguiLayout l;
    NguiWidget view = NguiBox(5, 1, 0, 0, 300, 300);
    view.direction = 1;
    NguiWidget container = NguiBox(0, 2, 0, 0, 300, 900);
    container.touch = false;  // a plain pane with touches on would keep them from the view
    view.children.push_back(container);
    view.children.push_back(NguiBox(1, 3, 0, 0, 300, 100));    // inside the window
    view.children.push_back(NguiBox(1, 4, 0, 400, 300, 100));  // below the window's top, out of it
    l.widgets.push_back(view);
    game = Show(l);
    ASSERT_TRUE(game);
    auto* scroll = dynamic_cast<NUiScrollView*>(game->GetFindTagUi(1));
    auto* inside = dynamic_cast<NUiButton*>(game->GetFindTagUi(3));
    auto* outside = dynamic_cast<NUiButton*>(game->GetFindTagUi(4));
    ASSERT_TRUE(scroll && inside && outside);
    const unsigned noDragEnter = engine::kControlEventAllBits & ~eUI_EVENT_DRAG_ENTER;
    Record(inside, noDragEnter);

    Down(1, Vec2(50, 50));
    EXPECT_EQ(scroll->getTrackedTouchCount(), 1u);  // the view got the same touch
    Move(1, Vec2(50, 54));
    Move(1, Vec2(50, 62));  // a step of 8 points: longer than the square root of 30
    Up(1, Vec2(50, 62));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 2, 2, 16}));
    EXPECT_EQ(audio.effects, (std::vector<std::string>{"FX_Button_01.ogg"}));

    // A button scrolled out of the window does not press.
    Record(outside, noDragEnter);
    events.clear();
    scroll->getContainer()->setPosition(0, -200);  // the outside button now shows at y 200..300
    outside->setPosition(0, 500);                  // ... and is moved away again, to 300..400
    Down(2, Vec2(50, 350));
    Up(2, Vec2(50, 350));
    EXPECT_TRUE(events.empty());
}
