/*
 * Runs the director frame by frame with a fixed time step and checks what happens inside a frame
 * and what waits for the next one. A frame first runs posted work, then timers unless paused,
 * makes a pending scene switch, draws, and drains the autorelease pool. Around that, the tests
 * cover the mapping between frame and design coordinates, the routing of keys and touches to
 * layers, and the teardown after end(). The director is a singleton, so its state is reset before
 * and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SceneProbe.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/base/MainQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override { Director::getInstance()->resetForTests(); }
    // The same object in all tests; the resets put it back in its starting state without replacing
    // the pointer kept here.
    Director* d = Director::getInstance();
    std::vector<std::string> log;  // outlives the scenes, which the reset tears down
};

using enginetest::LogScene;

class KeyLayer : public Layer {
public:
    // Returns an autoreleased layer. It must be added to a parent before the next frame drains the
    // pool, or it is freed.
    static KeyLayer* create() {
        auto* l = new KeyLayer();
        l->init();
        l->autorelease();
        return l;
    }
    void keyBackClicked() override { ++backs; }
    void keyMenuClicked() override { ++menus; }
    // Only records positions and leaves the set as it is, so a touch is not claimed here.
    void touchesBegan(TouchSet& touches) override {
        for (Touch* t : touches) began.push_back(t->getLocation());
    }
    int backs = 0, menus = 0;
    std::vector<Vec2> began;
};

}  // namespace

TEST_F(DirectorTest, DesignResolutionPolicies) {
    // Frame points count y downwards from the top of the window, design points upwards from the
    // bottom. That is why a frame y of 0 maps to the top of the visible area.
    struct Case {
        const char* name;
        Size frame, design;
        ResolutionPolicy policy;
        Size win, visible;
        Vec2 origin;
        float scaleX, scaleY;
        Vec2 framePoint, designPoint;
    };
    // Fixed width scales by 720 / 600 = 1.2, so the height becomes 1280 / 1.2 = 1066.667. Show all
    // takes the smaller of 2 and 1, which leaves bars of (1200 - 600) / 2 = 300 at the sides. No
    // border takes the larger, 2: only 960 / 2 = 480 of the height is visible, starting at (960 -
    // 480) / 2 = 240, so the top edge is at 720.
    const Case cases[] = {
        {"fixed width on a tall frame",
         {720, 1280},
         {600, 960},
         ResolutionPolicy::FIXED_WIDTH,
         {600, 1066.667f},
         {600, 1066.667f},
         {0, 0},
         1.2f,
         1.2f,
         {720, 0},
         {600, 1066.667f}},
        {"fixed height on a wide frame",
         {640, 960},
         {600, 960},
         ResolutionPolicy::FIXED_HEIGHT,
         {640, 960},
         {640, 960},
         {0, 0},
         1,
         1,
         {0, 960},
         {0, 0}},
        {"show all letterboxes",
         {1200, 960},
         {600, 960},
         ResolutionPolicy::SHOW_ALL,
         {600, 960},
         {600, 960},
         {0, 0},
         1,
         1,
         {300, 0},
         {0, 960}},
        {"no border crops",
         {1200, 960},
         {600, 960},
         ResolutionPolicy::NO_BORDER,
         {600, 960},
         {600, 480},
         {0, 240},
         2,
         2,
         {0, 0},
         {0, 720}},
        {"exact fit stretches",
         {1200, 960},
         {600, 960},
         ResolutionPolicy::EXACT_FIT,
         {600, 960},
         {600, 960},
         {0, 0},
         2,
         1,
         {1200, 480},
         {600, 480}},
    };
    // The director is not reset between cases. A case depends only on its own values because it
    // sets both the frame and the design size.
    for (const Case& c : cases) {
        d->setFrameSize(c.frame.width, c.frame.height);
        d->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(d->getWinSize().width, c.win.width, 1e-2f) << c.name;
        EXPECT_NEAR(d->getWinSize().height, c.win.height, 1e-2f) << c.name;
        EXPECT_NEAR(d->getVisibleSize().width, c.visible.width, 1e-2f) << c.name;
        EXPECT_NEAR(d->getVisibleSize().height, c.visible.height, 1e-2f) << c.name;
        EXPECT_NEAR(d->getVisibleOrigin().x, c.origin.x, 1e-2f) << c.name;
        EXPECT_NEAR(d->getVisibleOrigin().y, c.origin.y, 1e-2f) << c.name;
        EXPECT_FLOAT_EQ(d->getScaleX(), c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(d->getScaleY(), c.scaleY) << c.name;
        Vec2 p = d->convertToGL(c.framePoint);
        EXPECT_NEAR(p.x, c.designPoint.x, 1e-2f) << c.name;
        EXPECT_NEAR(p.y, c.designPoint.y, 1e-2f) << c.name;
        // Converting back must give the frame point again, also where the origin is not zero or
        // the two scales differ.
        Vec2 back = d->convertToUI(p);
        EXPECT_NEAR(back.x, c.framePoint.x, 1e-2f) << c.name;
        EXPECT_NEAR(back.y, c.framePoint.y, 1e-2f) << c.name;
    }
    // A later frame size keeps the policy.
    d->setDesignResolutionSize(600, 960, ResolutionPolicy::FIXED_WIDTH);
    d->setFrameSize(300, 600);
    // The width scale is now 300 / 600 = 0.5, so the design height becomes 600 / 0.5 = 1200
    // without a new call to set the policy.
    EXPECT_FLOAT_EQ(d->getWinSize().height, 1200);
    EXPECT_EQ(d->getFrameSize(), Size(300, 600));
}

TEST_F(DirectorTest, SceneSwitchOrderAndPendingState) {
    LogScene* first = LogScene::create("a", &log);
    d->runWithScene(first);
    // Starting a scene only queues it. It becomes the running scene, and gets its enter calls, in
    // the next frame.
    EXPECT_TRUE(d->isNextScenePending());
    EXPECT_EQ(d->getRunningScene(), nullptr);
    d->mainLoop(0.016f);
    EXPECT_EQ(d->getRunningScene(), first);
    EXPECT_FALSE(d->isNextScenePending());
    EXPECT_EQ(log, (std::vector<std::string>{"a.onEnter", "a.onEnterTransitionDidFinish"}));
    EXPECT_EQ(first->getContentSize(), d->getWinSize());

    log.clear();
    // Held by a reference of its own, so the checks after the frame do not depend on the director
    // to keep the scene alive.
    RefPtr<LogScene> second = LogScene::create("b", &log);
    d->replaceScene(second.get());
    EXPECT_TRUE(d->isSendCleanupToScene());
    EXPECT_TRUE(d->isNextScenePending());
    d->mainLoop(0.016f);
    // The old scene leaves completely, cleanup included, before the new one enters. The two are
    // never running at the same time.
    EXPECT_EQ(log, (std::vector<std::string>{"a.onExitTransitionDidStart", "a.onExit", "a.cleanup",
                                             "b.onEnter", "b.onEnterTransitionDidFinish"}));
    EXPECT_EQ(d->getRunningScene(), second.get());
    EXPECT_TRUE(second->isRunning());
}

TEST_F(DirectorTest, PostedWorkFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    std::vector<std::string> order;
    RefPtr<Node> node = Node::create();
    // The node is in no scene, so the test makes the enter call that starts its timers, and the
    // matching exit call at the end.
    node->onEnter();
    node->schedule([&](float) { order.push_back("update"); }, "u");
    std::thread worker([&] { MainQueue::getInstance().post([&] { order.push_back("posted"); }); });
    // Joining first ensures that the work is queued before the frame starts. The empty list then
    // shows that posting does not run it on the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    d->mainLoop(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update"}));
    d->mainLoop(0.016f);
    // Three entries after two frames: the posted function ran once and the timer twice.
    EXPECT_EQ(order.size(), 3u);
    node->onExit();
}

TEST_F(DirectorTest, AutoreleasePoolIsDrainedEachFrame) {
    Node* node = Node::create();
    // The pool holds the reference from create and this adds a second. The frame drops the pool's
    // one, and the test must release the other itself.
    node->retain();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(node));
    EXPECT_EQ(node->getReferenceCount(), 2u);
    d->mainLoop(0.016f);
    EXPECT_FALSE(AutoreleasePool::getInstance().contains(node));
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

TEST_F(DirectorTest, PauseStopsTimersButNotPostedWorkAndStopAnimationStopsFrames) {
    int ticks = 0, posted = 0;
    RefPtr<Node> node = Node::create();
    node->onEnter();
    node->schedule([&](float) { ++ticks; }, "t");
    d->pause();
    EXPECT_TRUE(d->isPaused());
    // Posted work has to run in a paused frame too, while the timer stays at 0 until resume.
    MainQueue::getInstance().post([&] { ++posted; });
    d->mainLoop(0.016f);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(posted, 1);
    d->resume();
    d->mainLoop(0.016f);
    EXPECT_EQ(ticks, 1);

    d->stopAnimation();
    EXPECT_FALSE(d->isAnimating());
    d->mainLoop(0.016f);
    // With animation stopped a call to mainLoop does not advance the timer, and the count goes on
    // from 1 once it is started again.
    EXPECT_EQ(ticks, 1);
    d->startAnimation();
    d->mainLoop(0.016f);
    EXPECT_EQ(ticks, 2);
    node->onExit();
}

TEST_F(DirectorTest, EndFromInsideAnUpdateTearsTheSceneDownAtTheFrameEnd) {
    LogScene* scene = LogScene::create("a", &log);
    d->runWithScene(scene);
    d->mainLoop(0.016f);
    log.clear();
    // end() is called while the scheduler is updating this very scene. The teardown therefore
    // waits until the update has returned, but still happens within the same frame.
    scene->schedule([&](float) { d->end(); }, "quit");
    d->mainLoop(0.016f);
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.onExitTransitionDidStart", "a.onExit", "a.cleanup"}));
    d->mainLoop(0.016f);  // the host would stop; a further frame does nothing
}

TEST_F(DirectorTest, EndBetweenFramesWaitsForTheNextCall) {
    LogScene* scene = LogScene::create("a", &log);
    d->runWithScene(scene);
    d->mainLoop(0.016f);
    log.clear();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    d->end();  // as from a button's touch handler
    EXPECT_TRUE(d->isEnded());
    // Between frames end() only marks the director as ended. The caller may be code of the scene
    // itself, so the scene stays until the next mainLoop.
    EXPECT_EQ(d->getRunningScene(), scene);
    d->mainLoop(0.016f);
    // That call goes straight to the teardown: the timer gets no last tick.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.onExitTransitionDidStart", "a.onExit", "a.cleanup"}));
}

TEST_F(DirectorTest, KeysGoToTheFrontKeypadLayerWhileEnabled) {
    Scene* scene = Scene::create();
    KeyLayer* back = KeyLayer::create();
    KeyLayer* front = KeyLayer::create();
    // The layer is not running yet, so it starts to receive keys only when the scene enters.
    back->setKeypadEnabled(true);
    scene->addChild(back);
    scene->addChild(front);
    d->runWithScene(scene);
    d->mainLoop(0.016f);

    d->handleKeyBack();
    EXPECT_EQ(back->backs, 1);
    front->setKeypadEnabled(true);  // registers at once: it runs
    d->handleKeyBack();
    d->handleKeyMenu();
    EXPECT_EQ(front->backs, 1);
    EXPECT_EQ(front->menus, 1);
    // The front layer takes the key alone. The one behind keeps its old count.
    EXPECT_EQ(back->backs, 1);

    d->setKeyDispatchEnabled(false);
    EXPECT_FALSE(d->isKeyDispatchEnabled());
    d->handleKeyBack();
    EXPECT_EQ(front->backs, 1);
    d->setKeyDispatchEnabled(true);

    front->setKeypadEnabled(false);
    // With the front layer's keypad off, keys fall back to the layer behind it, which stayed
    // registered all along.
    d->handleKeyBack();
    EXPECT_EQ(back->backs, 2);
    back->removeFromParent();  // unregisters on exit
    // Must find no layer to call. The test does not touch the removed layer from here on, as its
    // parent was what kept it alive.
    d->handleKeyBack();
    EXPECT_EQ(d->getKeyDispatcher()->delegateCount(), 0u);
}

TEST_F(DirectorTest, HostTouchesArriveInDesignPointsAndTheSwitchStopsThem) {
    d->setFrameSize(720, 1280);
    d->setDesignResolutionSize(600, 960, ResolutionPolicy::FIXED_WIDTH);
    Scene* scene = Scene::create();
    KeyLayer* layer = KeyLayer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    EXPECT_FALSE(d->getTouchDispatcher()->isRegistered(layer)) << "registers only while running";
    d->runWithScene(scene);
    d->mainLoop(0.016f);
    EXPECT_TRUE(d->getTouchDispatcher()->isRegistered(layer));

    int id = 3;
    // The scale is 720 / 600 = 1.2, so x is 360 / 1.2 = 300. A y of 1280 is the bottom edge of the
    // frame and becomes 0.
    float x = 360, y = 1280;
    d->handleTouchesBegin(1, &id, &x, &y);
    ASSERT_EQ(layer->began.size(), 1u);
    EXPECT_NEAR(layer->began[0].x, 300, 1e-3f);
    EXPECT_NEAR(layer->began[0].y, 0, 1e-3f);
    // Ends the touch with id 3, so that the later begin calls with this id count as new touches.
    d->handleTouchesEnd(1, &id, &x, &y);

    d->setTouchDispatchEnabled(false);
    EXPECT_FALSE(d->isTouchDispatchEnabled());
    d->handleTouchesBegin(1, &id, &x, &y);
    EXPECT_EQ(layer->began.size(), 1u);
    d->setTouchDispatchEnabled(true);
    // Dispatch is on again here, so it is the count of zero, and then the null id array, that keep
    // the touches from arriving.
    d->handleTouchesBegin(0, &id, &x, &y);
    d->handleTouchesBegin(1, nullptr, &x, &y);
    EXPECT_EQ(layer->began.size(), 1u);

    layer->setTouchEnabled(false);
    EXPECT_FALSE(d->getTouchDispatcher()->isRegistered(layer));
}

TEST_F(DirectorTest, LayerColorHoldsItsFill) {
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    // The fourth component of the colour ends up as the node's opacity, apart from the RGB colour.
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(layer->getContentSize(), Size(100, 50));
    layer->changeWidthAndHeight(5, 6);
    EXPECT_EQ(layer->getContentSize(), Size(5, 6));
    // A plain layer is created with the size of the design window.
    EXPECT_EQ(Layer::create()->getContentSize(), d->getWinSize());
}

TEST_F(DirectorTest, NotificationNodeIsDrawnOverTheSceneAndRuns) {
    LogScene* scene = LogScene::create("scene", &log);
    LogScene* overlay = LogScene::create("overlay", &log);
    int updates = 0;
    // Scheduled before the overlay runs. The timer can tick only once the director has entered the
    // node, although it is no part of the scene.
    overlay->schedule([&](float) { ++updates; }, "tick");
    d->runWithScene(scene);
    d->setNotificationNode(overlay);
    d->mainLoop(1.0f / 60);
    d->mainLoop(1.0f / 60);
    EXPECT_EQ(overlay->draws, 2);
    EXPECT_EQ(scene->draws, 2);
    EXPECT_GT(updates, 0);
    // Setting the node to null drops the director's reference, and the checks after it still read
    // the overlay. The release at the end balances this retain.
    overlay->retain();
    d->setNotificationNode(nullptr);
    EXPECT_FALSE(overlay->isRunning());
    EXPECT_EQ(log.back(), "overlay.onExit");
    overlay->release();
}
