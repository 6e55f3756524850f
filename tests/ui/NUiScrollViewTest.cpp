#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/platform/Device.h"
#include "ui/NUiScrollView.h"

using engine::Vec2;
using testsupport::NguiBox;
using testsupport::NguiLayout;
using testsupport::NguiWidget;

namespace {

// Collects the offset steps the view reports.
class StepLog : public engine::Ref {
public:
    void OnScroll(engine::Node*, void* data) { steps.push_back(*static_cast<Vec2*>(data)); }
    std::vector<Vec2> steps;
};

class ScrollTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Device::setDPI(160);
    }
    void TearDown() override {
        engine::Device::setDPI(160);
        UiTest::TearDown();
    }
    // A view of `view` at the origin over a container of `content` (touches off on the container).
    NUiScrollView* Make(int direction, engine::Size view, engine::Size content) {
        NguiLayout l;
        NguiWidget w = NguiBox(5, 1, 0, 0, view.width, view.height);
        w.direction = direction;
        NguiWidget c = NguiBox(0, 2, 0, 0, content.width, content.height);
        c.touch = false;
        w.children.push_back(c);
        l.widgets.push_back(w);
        NUiGame* game = Show(l);
        return game ? dynamic_cast<NUiScrollView*>(game->GetFindTagUi(1)) : nullptr;
    }
};

}  // namespace

TEST_F(ScrollTest, DragThresholdFollowsTheScreensDensity) {
    NUiScrollView* view = Make(NUiScrollView::eSCROLL_VIEW_VERTICAL, {300, 300}, {300, 900});
    ASSERT_TRUE(view);
    view->getContainer()->setPosition(0, -300);
    Down(1, Vec2(100, 100));
    Move(1, Vec2(140, 106));  // 6 points down the axis, and sideways: below the threshold
    EXPECT_FALSE(view->isTouchMoved());
    Move(1, Vec2(140, 108));  // 8 from the start: starts the drag without moving
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    Move(1, Vec2(100, 118));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -290));  // a vertical view never moves sideways
    Up(1, Vec2(100, 118));

    // Twice the density: twice the points.
    engine::Device::setDPI(320);
    EXPECT_FLOAT_EQ(NUiScrollView::DragThresholdPoints(), 14);
    Frames(100);
    Down(2, Vec2(100, 100));
    Move(2, Vec2(100, 112));
    EXPECT_FALSE(view->isTouchMoved());
    Up(2, Vec2(100, 112));
    // A touch that ends while the view is hidden is still let go.
    Down(3, Vec2(100, 100));
    EXPECT_TRUE(view->isDragging());
    view->setVisible(false);
    Up(3, Vec2(100, 100));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getTrackedTouchCount(), 0u);
}

TEST_F(ScrollTest, InertiaStopsOnTheFrameItsStepFallsToOnePoint) {
    NUiScrollView* view = Make(NUiScrollView::eSCROLL_VIEW_VERTICAL, {300, 300}, {300, 100000});
    ASSERT_TRUE(view);
    view->getContainer()->setPosition(0, -50000);
    StepLog log;
    view->setScrollCallback(&log, kocallfunc_selector(StepLog::OnScroll));
    Down(1, Vec2(100, 100));
    Move(1, Vec2(100, 110));
    Move(1, Vec2(100, 130));  // last step 20
    Up(1, Vec2(100, 130));
    log.steps.clear();
    int frames = 0;
    while (view->isDecelerating() && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 74);
    ASSERT_FALSE(log.steps.empty());
    EXPECT_FLOAT_EQ(log.steps[0].y, 20);
    EXPECT_NEAR(log.steps[1].y, 20 * 0.96, 1e-2);  // offsets far from 0 round in single precision
}

TEST_F(ScrollTest, BounceLimitsAndSpringBack) {
    NUiScrollView* view = Make(NUiScrollView::eSCROLL_VIEW_VERTICAL, {300, 500}, {300, 1500});
    ASSERT_TRUE(view);
    // Pushed up past the highest offset: at most a fifth of the view beyond it.
    Down(1, Vec2(100, 100));
    Move(1, Vec2(100, 110));
    Move(1, Vec2(100, 250));
    Move(1, Vec2(100, 400));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 100);
    Up(1, Vec2(100, 400));
    Frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->m_bBounce = false;
    view->setContentOffset(Vec2(0, 200));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollTest, PagingTargets) {
    struct Case {
        float page, left;  // the offset the drag leaves
        float dragX;
        float snapped;
    } cases[] = {
        {600, -150, -100, -600},
        {600, -50, -100, 0},
        {600, -500, 100, -600},
        // A page width below 1 still finds its page.
        {0.5f, -150.75f, -100, -151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.left);
        audio.effects.clear();
        NUiScrollView* view = Make(NUiScrollView::eSCROLL_VIEW_HORIZONTAL, {600, 300}, {1800, 300});
        ASSERT_TRUE(view);
        view->m_fPageWidth = c.page;
        view->getContainer()->setPosition(c.left, 0);
        Record(view, eUI_EVENT_SCROLL_END);
        events.clear();
        Down(1, Vec2(300, 100));
        Up(1, Vec2(300 + c.dragX, 100));
        Frames(30);
        EXPECT_FLOAT_EQ(view->getContentOffset().x, c.snapped);
        EXPECT_EQ(audio.effects, (std::vector<std::string>{"FX_charactermove_01.ogg"}));
        EXPECT_FALSE(view->IsPageMoving());
        // The snap's end is told once.
        EXPECT_EQ(events, (std::vector<unsigned>{eUI_EVENT_SCROLL_END}));
    }
}

// The first widget child becomes the container through the view's own setup, which clips the content:
// a record that says no scissor does not leave a list drawing over the screen.
TEST_F(ScrollTest, AViewClipsItsContentWhateverItsRecordSays) {
    NguiLayout l;
    NguiWidget w = NguiBox(5, 1, 0, 0, 300, 300);
    w.scissor = false;
    w.children.push_back(NguiBox(0, 2, 0, 0, 300, 900));
    l.widgets.push_back(w);
    NUiGame* game = Show(l);
    ASSERT_NE(game, nullptr);
    auto* view = dynamic_cast<NUiScrollView*>(game->GetFindTagUi(1));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_TRUE(view->GetScissor());
}

TEST_F(ScrollTest, PinchOfNoLengthDoesNothing) {
    NUiScrollView* view = Make(NUiScrollView::eSCROLL_VIEW_BOTH, {300, 300}, {600, 600});
    ASSERT_TRUE(view);
    view->setMinScale(0.5f);
    view->setMaxScale(3.0f);
    Down(1, Vec2(100, 100));
    Down(2, Vec2(100, 100));
    ASSERT_EQ(view->getTrackedTouchCount(), 2u);
    Move(2, Vec2(200, 200));
    EXPECT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_TRUE(std::isfinite(view->getContentOffset().x));
    Up(1, Vec2(100, 100));
    Up(2, Vec2(200, 200));

    // A real pinch zooms within the limits.
    Down(3, Vec2(100, 100));
    Down(4, Vec2(200, 100));
    Move(4, Vec2(300, 100));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
}

// A list rebuilt while it springs back from past its end is placed at once where its screen puts it: the
// spring must not carry it on to its old target afterwards (outside the new range). The cut spring's end
// is told once.
TEST_F(ScrollTest, AnOffsetSetWhileTheListSpringsBackWins) {
    NUiScrollView* view = Make(NUiScrollView::eSCROLL_VIEW_VERTICAL, {300, 300}, {300, 1200});
    ASSERT_TRUE(view);
    view->getContainer()->setPosition(0, -900);
    Record(view, eUI_EVENT_SCROLL_END);
    Down(1, Vec2(100, 250));
    Move(1, Vec2(100, 240));
    Move(1, Vec2(100, 150));
    Up(1, Vec2(100, 150));
    Frames(1);
    ASSERT_TRUE(view->isAnimatingOffset()) << "no spring back from " << view->getContentOffset().y;
    view->setContainerSize({300, 600}, false);
    view->setContentOffset(Vec2(0, -300));
    Frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_FALSE(view->isAnimatingOffset());
    EXPECT_EQ(events, (std::vector<unsigned>{eUI_EVENT_SCROLL_END}));
}

// A list must never be left at rest past its end: there a further drag that way cannot move it and the
// rows beyond the gap stay out of reach. Each case leaves the list past its end (held there by the finger,
// coasting, or resting at the end of a range that then changes) and takes the finger or the range away as
// the game does.
TEST_F(ScrollTest, AListLetGoOrResizedPastItsEndComesBackIntoItsRange) {
    enum Start { HeldPastTheTop, HeldPastTheEnd, AtTheTop, CoastingPastTheTop };
    struct Case {
        const char* what;
        Start start;
        std::function<void(NUiScrollView*)> then;
    };
    const Case cases[] = {
        {"a popup opened over it forgets its finger", HeldPastTheTop,
         [](NUiScrollView* v) { v->ClearTouchObject(); }},
        {"its touches are switched off", HeldPastTheEnd,
         [](NUiScrollView* v) {
             v->setTouchEnabled(false);
             v->setTouchEnabled(true);
         }},
        {"the finger's touch is cancelled", HeldPastTheTop,
         [this](NUiScrollView*) { Touch(engine::TouchDispatcher::Phase::Cancelled, 1, Vec2(100, 200)); }},
        {"the finger is lifted while the view is disabled", HeldPastTheEnd,
         [this](NUiScrollView* v) {
             v->setEnabled(false);
             Up(1, Vec2(100, 200));
             v->setEnabled(true);
         }},
        {"its content shrinks", AtTheTop,
         [](NUiScrollView* v) {
             v->setContainerSize({300, 600}, false);
         }},
        {"its view grows", AtTheTop,
         [](NUiScrollView* v) {
             v->setContentSize({300, 500});
         }},
        {"its content changes while it coasts", CoastingPastTheTop,
         [](NUiScrollView* v) {
             v->setContainerSize({300, 1100}, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NUiScrollView* view = Make(NUiScrollView::eSCROLL_VIEW_VERTICAL, {300, 300}, {300, 1200});
        ASSERT_TRUE(view);
        StepLog log;
        view->setScrollCallback(&log, kocallfunc_selector(StepLog::OnScroll));
        // Offsets: -900 shows the top, 0 the end.
        view->getContainer()->setPosition(0, -900);
        switch (c.start) {
            case HeldPastTheTop:  // pulled down past the top, the finger still on it
                Down(1, Vec2(100, 250));
                Move(1, Vec2(100, 240));
                Move(1, Vec2(100, 200));
                EXPECT_FLOAT_EQ(view->getContentOffset().y, -940);
                break;
            case HeldPastTheEnd:  // at the end, pushed up past it
                view->getContainer()->setPosition(0, 0);
                Down(1, Vec2(100, 100));
                Move(1, Vec2(100, 110));
                Move(1, Vec2(100, 160));
                EXPECT_FLOAT_EQ(view->getContentOffset().y, 50);
                break;
            case AtTheTop:
                break;
            case CoastingPastTheTop:  // let go while moving past the top
                Down(1, Vec2(100, 250));
                Move(1, Vec2(100, 240));
                Move(1, Vec2(100, 236));
                Up(1, Vec2(100, 236));
                Frames(1);
                EXPECT_TRUE(view->isDecelerating());
                break;
        }
        log.steps.clear();
        c.then(view);
        Frames(30);
        const Vec2 at = view->getContentOffset();
        EXPECT_EQ(view->clampedOffset(at), at) << "rests at " << at.y;
        EXPECT_FALSE(log.steps.empty()) << "the rows were not told of the move";
        // Both ways a drag moves it again as far as its range goes.
        for (float pull : {-120.0f, 120.0f}) {
            const Vec2 before = view->getContentOffset();
            if (pull < 0 ? before.y <= view->minContainerOffset().y : before.y >= 0) continue;
            Down(2, Vec2(100, 150));
            Move(2, Vec2(100, 150 + pull / 10));
            Move(2, Vec2(100, 150 + pull));
            EXPECT_NE(view->getContentOffset().y, before.y) << "a drag of " << pull << " did not move it";
            Up(2, Vec2(100, 150 + pull));
            Frames(30);
        }
        view->getParent()->removeFromParent();
    }
}
