#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/render/Scissor.h"
#include "engine/widgets/ScrollView.h"
#include "engine/scene/Touch.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 64.0f;

// Records the clip in force when it is drawn.
class ClipProbe : public Node {
public:
    void draw() override {
        ++draws;
        clipped = Scissor::isEnabled();
        clip = Scissor::getRect();
    }
    int draws = 0;
    bool clipped = false;
    Rect clip;
};

class Listener : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollViewCore*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollViewCore*) override { ++zooms; }
    int scrolls = 0, zooms = 0;
};

// A 500 x 500 view at the origin of a running scene over a 500 x 1500 container.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->resetForTests();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames(1);
        Node* container = Node::create();
        container->setContentSize(Size(500, 1500));
        view = ScrollView::create(Size(500, 500), container);
        view->setDirection(kScrollViewDirectionVertical);
        view->setDelegate(&listener);
        scene->addChild(view);
        view->addHandlerForControlEvents([this](Ref*, unsigned e) { events.push_back(e); },
                                         kControlEventScrollAnimationEnded);
    }
    void TearDown() override { Director::getInstance()->resetForTests(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kDt);
    }
    float offsetY() const { return view->getContentOffset().y; }

    // Touches go to the view's whole-set handlers as the dispatcher would send them.
    bool press(Touch* t) {
        TouchSet set;
        set.addObject(t);
        view->touchesBegan(set);
        return set.empty();
    }
    void moveBy(Touch* t, Vec2 d) {
        t->moveTo(t->getLocation() + d);
        TouchSet set;
        set.addObject(t);
        view->touchesMoved(set);
    }
    void lift(Touch* t) {
        TouchSet set;
        set.addObject(t);
        view->touchesEnded(set);
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Listener listener;
    std::vector<unsigned> events;
};

}  // namespace

TEST_F(ScrollViewTest, OffsetRangeClampingAndRelocation) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -1000));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getContainerSize(), Size(500, 1500));
    EXPECT_EQ(view->getViewSize(), Size(500, 500));
    EXPECT_EQ(view->getContentSize(), Size(500, 500));

    struct Case {
        bool bounce;
        float set;
        float expected;
    };
    const Case cases[] = {
        {true, -300, -300},  {true, 150, 150}, {true, -1200, -1200},
        {false, -300, -300}, {false, 150, 0},  {false, -1200, -1000},
    };
    for (const Case& c : cases) {
        view->setBounceable(c.bounce);
        view->setContentOffset(Vec2(0, c.set));
        EXPECT_FLOAT_EQ(offsetY(), c.expected) << c.bounce << " " << c.set;
    }
    EXPECT_EQ(listener.scrolls, 6);

    view->setBounceable(true);
    view->setContentOffset(Vec2(40, 150));
    view->relocateContainer(false);
    // Only the scrolled axis is pulled back.
    EXPECT_EQ(view->getContentOffset(), Vec2(40, 0));

    // The container is in the view; other children go into it; removing it leaves no container.
    Node* row = Node::create();
    view->addChild(row);
    EXPECT_EQ(row->getParent(), view->getContainer());
    Node* container = view->getContainer();
    view->removeChild(container);
    EXPECT_EQ(view->getContainer(), nullptr);
    view->setContentOffset(Vec2(0, -10));  // nothing to move
    EXPECT_EQ(view->getContentOffset(), Vec2());
}

TEST_F(ScrollViewTest, AnimatedMoveStepsWithFramesAndEndsWithItsEvent) {
    int before = listener.scrolls;
    view->setContentOffset(Vec2(0, -400), true);
    EXPECT_TRUE(view->isAnimatingOffset());
    frames(5);
    EXPECT_LT(offsetY(), 0);
    EXPECT_GT(offsetY(), -400);
    EXPECT_TRUE(events.empty());
    frames(6);  // 0.15 s have passed
    EXPECT_FLOAT_EQ(offsetY(), -400);
    EXPECT_FALSE(view->isAnimatingOffset());
    EXPECT_EQ(events, (std::vector<unsigned>{kControlEventScrollAnimationEnded}));
    EXPECT_GE(listener.scrolls - before, 10);  // every frame of the move

    // A longer move, half-way after half the time; a new move replaces a running one.
    events.clear();
    view->setContentOffsetInDuration(Vec2(0, -800), 0.5f);
    frames(17);  // the first frame only starts it
    EXPECT_NEAR(offsetY(), -600, 1.0f);
    view->setContentOffsetInDuration(Vec2(0, -100), 0.25f);
    frames(20);
    EXPECT_FLOAT_EQ(offsetY(), -100);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAfterTheThresholdOnTheScrolledAxisOnly) {
    view->setContentOffset(Vec2(0, -500));
    Touch t(1, Vec2(250, 250));
    EXPECT_TRUE(press(&t));
    EXPECT_TRUE(view->isDragging());
    moveBy(&t, Vec2(30, 5));  // under 7 points along y
    EXPECT_FALSE(view->isTouchMoved());
    moveBy(&t, Vec2(0, 5));  // 10 from the press: the drag starts, nothing moves yet
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_FLOAT_EQ(offsetY(), -500);
    moveBy(&t, Vec2(40, 20));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -480));

    // A second finger while dragging does not scroll; a finger outside the view is refused.
    Touch far(2, Vec2(700, 250));
    EXPECT_FALSE(press(&far));

    // Let go: the last step (20 points) coasts on, shrinking by 0.96 a frame, until it is at most a point.
    lift(&t);
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->isDecelerating());
    frames(73);
    EXPECT_TRUE(view->isDecelerating());
    frames(1);
    EXPECT_FALSE(view->isDecelerating());
    // -480 plus 20 x (1 - 0.96^74) / 0.04.
    EXPECT_NEAR(offsetY(), -480 + 500 * (1 - std::pow(0.96f, 74.0f)), 0.05f);
}

TEST_F(ScrollViewTest, BouncePullsPastTheEndByAFifthAndSpringsBack) {
    struct Case {
        bool bounce;
        float furthest;
    };
    for (Case c : {Case{true, 100}, Case{false, 0}}) {
        view->setBounceable(c.bounce);
        view->setContentOffset(Vec2(0, 0));
        events.clear();
        Touch t(1, Vec2(250, 100));
        ASSERT_TRUE(press(&t));
        moveBy(&t, Vec2(0, 10));
        for (int i = 0; i < 8; ++i) moveBy(&t, Vec2(0, 30));  // 240 points up
        EXPECT_FLOAT_EQ(offsetY(), c.furthest) << c.bounce;
        lift(&t);
        frames(20);
        EXPECT_FLOAT_EQ(offsetY(), 0) << c.bounce;
        EXPECT_FALSE(view->isDecelerating());
        // Springing back is an animated move.
        EXPECT_EQ(events.size(), c.bounce ? 1u : 0u);
    }
}

TEST_F(ScrollViewTest, TouchesAreRefusedWithoutAContainerOrWhenHiddenOrOff) {
    Touch t(1, Vec2(250, 250));
    view->setVisible(false);
    EXPECT_FALSE(press(&t));
    view->setVisible(true);
    view->setEnabled(false);
    EXPECT_FALSE(press(&t));
    view->setEnabled(true);
    EXPECT_TRUE(press(&t));
    view->setTouchEnabled(false);  // forgets the tracked touch
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getTrackedTouchCount(), 0u);
    view->setTouchEnabled(true);

    view->removeChild(view->getContainer());
    EXPECT_FALSE(press(&t));

    // The rectangle follows the view's place and scale.
    Node* container = Node::create();
    container->setContentSize(Size(500, 1500));
    view->setContainer(container);
    view->setAnchorPoint(Vec2());  // scale about the corner
    view->setPosition(Vec2(100, 100));
    view->setScale(0.5f);
    EXPECT_EQ(view->getViewRect(), Rect(100, 100, 250, 250));
    // The view keeps the touch it tracks, so it must live on the heap like the dispatcher's touches.
    auto* in = new Touch(2, Vec2(340, 340));
    auto* out = new Touch(3, Vec2(360, 200));
    in->autorelease();
    out->autorelease();
    EXPECT_FALSE(press(out));
    EXPECT_TRUE(press(in));
}

TEST_F(ScrollViewTest, ZoomKeepsTheCentreInPlaceWithinItsLimits) {
    view->setDirection(kScrollViewDirectionBoth);
    view->setZoomScale(2.0f);  // limits 1..1
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_EQ(listener.zooms, 0);

    view->setMaxScale(2.0f);
    view->setContentOffset(Vec2(0, -500));
    Vec2 centre(250, 250);
    Vec2 under = view->getContainer()->convertToNodeSpace(view->convertToWorldSpace(centre));
    view->setZoomScale(3.0f);  // clamped to 2
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    EXPECT_EQ(listener.zooms, 1);
    Vec2 now = view->convertToNodeSpace(view->getContainer()->convertToWorldSpace(under));
    EXPECT_TRUE(now.equals(centre, 1e-3f));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-500, -2500));

    // Animated back to 1 over 0.15 s.
    view->setZoomScale(1.0f, true);
    frames(12);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);

    // A pinch: two fingers twice as far apart zoom by two.
    Touch a(1, Vec2(200, 250)), b(2, Vec2(300, 250));
    ASSERT_TRUE(press(&a));
    ASSERT_TRUE(press(&b));
    EXPECT_FALSE(view->isDragging());
    a.moveTo(Vec2(150, 250));
    b.moveTo(Vec2(350, 250));
    TouchSet set;
    set.addObject(&a);
    set.addObject(&b);
    view->touchesMoved(set);
    EXPECT_NEAR(view->getZoomScale(), 2.0f, 1e-3f);
    view->touchesEnded(set);
    EXPECT_EQ(view->getTrackedTouchCount(), 0u);
}

TEST_F(ScrollViewTest, ContentIsDrawnClippedToTheViewUnlessClippingIsOff) {
    auto* probe = new ClipProbe();
    probe->autorelease();
    view->addChild(probe);
    view->setPosition(Vec2(50, 60));
    Scissor::reset();
    scene->visit();
    EXPECT_EQ(probe->draws, 1);
    EXPECT_TRUE(probe->clipped);
    EXPECT_EQ(probe->clip, Rect(50, 60, 500, 500));
    EXPECT_FALSE(Scissor::isEnabled());  // restored after the view

    view->setClippingToBounds(false);
    scene->visit();
    EXPECT_EQ(probe->draws, 2);
    EXPECT_FALSE(probe->clipped);
}

TEST_F(ScrollViewTest, LeavingTheSceneWithCleanupStopsCoastingAndAnimation) {
    view->retain();
    view->setContentOffset(Vec2(0, -500));
    Touch t(1, Vec2(250, 250));
    ASSERT_TRUE(press(&t));
    moveBy(&t, Vec2(0, 10));
    moveBy(&t, Vec2(0, 20));
    lift(&t);
    frames(3);
    view->setContentOffsetInDuration(Vec2(0, -900), 1.0f);
    view->removeFromParent();
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_FALSE(view->isAnimatingOffset());
    float at = offsetY();
    scene->addChild(view);
    frames(10);
    EXPECT_FLOAT_EQ(offsetY(), at);
    view->release();
}
