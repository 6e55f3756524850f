#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"

using namespace engine;

namespace {

// Logs "<name>:<ids seen>" for every event; may claim the first touch it sees or run a hook.
class Receiver : public TouchDelegate {
public:
    Receiver(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    void touchesBegan(TouchSet& touches) override {
        record(touches);
        if (claims && !touches.empty()) touches.removeObject(touches.anyObject());
        if (hook) hook();
    }
    void touchesMoved(TouchSet& touches) override { record(touches); }
    void touchesEnded(TouchSet& touches) override { record(touches); }
    bool claims = false;
    std::function<void()> hook;

private:
    void record(TouchSet& touches) {
        std::string ids;
        for (Touch* t : touches) ids += std::to_string(t->getId());
        m_log->push_back(m_name + ":" + ids);
    }
    std::string m_name;
    std::vector<std::string>* m_log;
};

class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override { Director::getInstance()->resetForTests(); }
    void began(std::vector<int> ids) { send(TouchDispatcher::Phase::Began, ids); }
    void send(TouchDispatcher::Phase phase, const std::vector<int>& ids, Vec2 at = Vec2(1, 1)) {
        std::vector<Vec2> points(ids.size(), at);
        dispatcher.handleTouches(phase, static_cast<int>(ids.size()), ids.data(), points.data());
    }
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TouchDispatchTest, LatestFirstAndAClaimedTouchIsHiddenFromLaterReceivers) {
    Receiver a("a", &log), b("b", &log), c("c", &log);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&b);
    dispatcher.addDelegate(&c);
    b.claims = true;
    began({1, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"c:12", "b:12", "a:2"}));

    // Once the set is empty nobody after is offered it.
    log.clear();
    a.claims = true;
    dispatcher.addDelegate(&a);  // again: moves to the front
    began({3});
    EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));

    // Moves and ends see every touch that is down.
    log.clear();
    send(TouchDispatcher::Phase::Moved, {1, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"a:13", "c:13", "b:13"}));
}

TEST_F(TouchDispatchTest, LowerPriorityValuesComeFirst) {
    Receiver low("low", &log), zero("zero", &log), high("high", &log);
    dispatcher.addDelegate(&high, 5);
    dispatcher.addDelegate(&zero, 0);
    dispatcher.addDelegate(&low, -10);
    began({1});
    EXPECT_EQ(log, (std::vector<std::string>{"low:1", "zero:1", "high:1"}));
}

TEST_F(TouchDispatchTest, RemovingAndAddingDuringAnEvent) {
    Receiver a("a", &log), c("c", &log);
    auto* doomed = new Receiver("doomed", &log);
    Receiver b("b", &log);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(doomed);
    dispatcher.addDelegate(&b);
    // b runs first: it drops a, destroys another receiver outright and adds c.
    b.hook = [&] {
        dispatcher.removeDelegate(&a);
        dispatcher.removeDelegate(doomed);
        delete doomed;
        doomed = nullptr;
        dispatcher.addDelegate(&c);
        b.hook = nullptr;
    };
    began({1});
    EXPECT_EQ(log, (std::vector<std::string>{"b:1"}));
    log.clear();
    send(TouchDispatcher::Phase::Ended, {1});
    EXPECT_EQ(log, (std::vector<std::string>{"c:1", "b:1"}));
}

TEST_F(TouchDispatchTest, DestroyedDelegateUnregistersItself) {
    auto* r = new Receiver("r", &log);
    TouchDispatcher* shared = Director::getInstance()->getTouchDispatcher();
    shared->addDelegate(r);
    EXPECT_TRUE(shared->isRegistered(r));
    delete r;
    EXPECT_EQ(shared->delegateCount(), 0u);
}

TEST_F(TouchDispatchTest, TouchLocationsAcrossItsLife) {
    struct Keeper : TouchDelegate {
        void touchesBegan(TouchSet& t) override { touch = t.anyObject(); }
        RefPtr<Touch> touch;
    } keeper;
    dispatcher.addDelegate(&keeper);
    send(TouchDispatcher::Phase::Began, {4}, Vec2(10, 10));
    send(TouchDispatcher::Phase::Moved, {4}, Vec2(15, 12));
    send(TouchDispatcher::Phase::Moved, {4}, Vec2(20, 20));
    ASSERT_TRUE(keeper.touch);
    EXPECT_EQ(keeper.touch->getStartLocation(), Vec2(10, 10));
    EXPECT_EQ(keeper.touch->getPreviousLocation(), Vec2(15, 12));
    EXPECT_EQ(keeper.touch->getLocation(), Vec2(20, 20));
    EXPECT_EQ(keeper.touch->getDelta(), Vec2(5, 8));

    // An unknown id, or one that has ended, is ignored.
    Receiver r("r", &log);
    dispatcher.addDelegate(&r, 1);
    send(TouchDispatcher::Phase::Ended, {4, 9}, Vec2(21, 21));
    send(TouchDispatcher::Phase::Moved, {4});
    EXPECT_EQ(log, (std::vector<std::string>{"r:4"}));
    EXPECT_EQ(keeper.touch->getLocation(), Vec2(21, 21));
}

TEST_F(TouchDispatchTest, DispatchOffDropsEventsButKeepsTracking) {
    Receiver r("r", &log);
    dispatcher.addDelegate(&r);
    dispatcher.setDispatchEvents(false);
    began({1});
    send(TouchDispatcher::Phase::Moved, {1});
    EXPECT_TRUE(log.empty());
    dispatcher.setDispatchEvents(true);
    send(TouchDispatcher::Phase::Ended, {1});
    EXPECT_EQ(log, (std::vector<std::string>{"r:1"}));
}

namespace {

// A layer that logs its name for each touch-down it is offered and claims the touch.
struct ClaimLayer : Layer {
    std::string name;
    std::vector<std::string>* log = nullptr;
    void touchesBegan(TouchSet& touches) override {
        log->push_back(name);
        touches.removeObject(touches.anyObject());
    }
    static ClaimLayer* make(const char* name, std::vector<std::string>* log) {
        auto* l = new ClaimLayer();
        l->init();
        l->autorelease();
        l->name = name;
        l->log = log;
        l->setTouchEnabled(true);
        return l;
    }
};

// Runs a scene of a parent layer with a child layer; a touch-down is offered to both in turn.
struct ParentAndChild {
    ClaimLayer* parent;
    ClaimLayer* child;
    explicit ParentAndChild(std::vector<std::string>* log)
        : parent(ClaimLayer::make("parent", log)), child(ClaimLayer::make("child", log)) {
        parent->addChild(child);
        Scene* scene = Scene::create();
        scene->addChild(parent);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0.016f);
    }
    // Two fingers down at once: each layer claims one.
    static void TwoFingers() {
        int ids[2] = {1, 2};
        float xs[2] = {5, 6}, ys[2] = {5, 6};
        Director::getInstance()->handleTouchesBegin(2, ids, xs, ys);
        Director::getInstance()->handleTouchesEnd(2, ids, xs, ys);
    }
};

}  // namespace

TEST_F(TouchDispatchTest, ChildLayersAreOfferedTouchesBeforeTheirParents) {
    ParentAndChild layers(&log);
    ParentAndChild::TwoFingers();
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}

// A view switched off and on again (the monster screen's party pages while a slot is chosen) must not come
// in front of the widgets inside it, nor of what opened after it.
TEST_F(TouchDispatchTest, ALayerSwitchedOffAndOnKeepsItsPlaceBehindItsChildren) {
    ParentAndChild layers(&log);
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    layers.parent->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher->isRegistered(layers.parent));
    ParentAndChild::TwoFingers();
    EXPECT_EQ(log, (std::vector<std::string>{"child"})) << "a switched-off layer is offered nothing";

    log.clear();
    layers.parent->setTouchEnabled(true);
    EXPECT_TRUE(dispatcher->isRegistered(layers.parent));
    ParentAndChild::TwoFingers();
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));

    // Leaving the scene while switched off leaves nothing registered behind.
    layers.parent->setTouchEnabled(false);
    layers.parent->removeFromParent();
    EXPECT_FALSE(dispatcher->isHeld(layers.parent));
    EXPECT_FALSE(dispatcher->isRegistered(layers.child));
}
