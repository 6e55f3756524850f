/*
 * Drives scene replacement one frame at a time by calling Director::mainLoop with chosen time
 * steps and checks what the scenes and the fade layer show after each step. The LogScenes write
 * their callbacks into one shared log, so its contents prove the order across scenes. The fixture
 * leaves scene a running with an empty log, and the Director singleton is reset before and after a
 * test so that no scene carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneProbe.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

using namespace engine;

namespace {

using enginetest::LogScene;

class BackLayer : public Layer {
public:
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        d->resetForTests();
        a = LogScene::create("a", &log);
        b = LogScene::create("b", &log);
        d->runWithScene(a.get());
        d->mainLoop(0.25f);
        // Drops what a logged while it entered, so the expected logs below start with the
        // replacement itself.
        log.clear();
    }
    void TearDown() override { d->resetForTests(); }
    Director* d = Director::getInstance();
    std::vector<std::string> log;
    RefPtr<LogScene> a, b;
};

}  // namespace

TEST_F(TransitionTest, FadeCallbackOrderAndHalfwaySwitch) {
    int ticks = 0;
    b->schedule([&](float) { ++ticks; }, "tick");
    TransitionFade* fade = TransitionFade::create(1.0f, b.get(), Color3B(10, 20, 30));
    ASSERT_NE(fade, nullptr);
    // Keeps the fade alive after the Director has let it go, because isRunning() is still read
    // from it at the end.
    RefPtr<TransitionFade> hold(fade);
    EXPECT_EQ(fade->getFadeLayer()->getColor(), Color3B(10, 20, 30));
    d->replaceScene(fade);
    d->mainLoop(0.25f);
    // The incoming scene enters as the transition starts.
    EXPECT_EQ(log, (std::vector<std::string>{"a.onExitTransitionDidStart", "b.onEnter"}));
    EXPECT_EQ(d->getRunningScene(), fade);
    EXPECT_TRUE(d->isNextScenePending());
    EXPECT_EQ(fade->getFadeLayer()->getOpacity(), 0);

    struct Frame {
        int opacity, aDraws, bDraws;
    };
    // Elapsed 0.25, 0.5, 0.75: to the colour over the outgoing scene, then from it over the incoming one.
    const Frame frames[] = {{128, 3, 0}, {255, 3, 1}, {128, 3, 2}};
    for (const Frame& f : frames) {
        d->mainLoop(0.25f);
        EXPECT_EQ(fade->getFadeLayer()->getOpacity(), f.opacity);
        EXPECT_EQ(a->draws, f.aDraws);
        EXPECT_EQ(b->draws, f.bDraws);
    }
    EXPECT_GT(ticks, 0) << "the incoming scene runs during the transition";
    EXPECT_EQ(log.size(), 2u);

    d->mainLoop(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.onExitTransitionDidStart", "b.onEnter", "a.onExit",
                                             "a.cleanup", "b.onEnterTransitionDidFinish"}));
    EXPECT_EQ(d->getRunningScene(), b.get());
    EXPECT_FALSE(d->isNextScenePending());
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(fade->isRunning());
}

TEST_F(TransitionTest, InputIsHeldBackWhileItRuns) {
    auto* layer = new BackLayer();
    layer->init();
    layer->setKeypadEnabled(true);
    b->addChild(layer);
    // Gives up the reference from new; b holds the layer from here on, and the raw pointer stays
    // usable while b does.
    layer->release();
    d->replaceScene(TransitionFade::create(0.5f, b.get()));
    d->mainLoop(0.1f);
    d->handleKeyBack();
    EXPECT_EQ(layer->backs, 0);
    // Six more frames of 0.1 s outlast the 0.5 s fade, so the same key must now reach the layer.
    for (int i = 0; i < 6; ++i) d->mainLoop(0.1f);
    EXPECT_EQ(d->getRunningScene(), b.get());
    d->handleKeyBack();
    EXPECT_EQ(layer->backs, 1);
}

// Both scenes of the unfinished fade must exit and be cleaned up before c enters, and b gets no
// onEnterTransitionDidFinish.
TEST_F(TransitionTest, ReplacedBeforeItEndsLeavesNothingRunning) {
    RefPtr<LogScene> c = LogScene::create("c", &log);
    d->replaceScene(TransitionFade::create(1.0f, b.get()));
    d->mainLoop(0.25f);
    d->replaceScene(c.get());
    d->mainLoop(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.onExitTransitionDidStart", "b.onEnter", "a.onExit",
                                             "a.cleanup", "b.onExit", "b.cleanup", "c.onEnter",
                                             "c.onEnterTransitionDidFinish"}));
    EXPECT_EQ(d->getRunningScene(), c.get());
    EXPECT_FALSE(b->isRunning());
}

TEST_F(TransitionTest, RefusesTheRunningSceneOrNone) {
    EXPECT_EQ(TransitionFade::create(1.0f, a.get()), nullptr);
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr), nullptr);
    // A zero duration still goes through the whole order.
    d->replaceScene(TransitionFade::create(0.0f, b.get()));
    d->mainLoop(0.016f);
    d->mainLoop(0.016f);
    EXPECT_EQ(d->getRunningScene(), b.get());
    EXPECT_EQ(log.back(), "b.onEnterTransitionDidFinish");
}
