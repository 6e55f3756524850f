/*
 * Pins down how scene nodes place, order, draw, colour and run their children. Geometry tests
 * compare transforms and boxes with values worked out by hand; tree tests build small hierarchies
 * and read back order, tags, parents and displayed colours. Tests of running nodes call onEnter
 * themselves and then step the shared Director's main loop with a chosen time, so no scene or
 * clock is needed. Nodes are counted by reference: a created node belongs to the autorelease pool,
 * addChild adds the parent's reference, and a test keeps its own where the node must outlive both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

// The Director is one instance shared by the whole test program. Resetting it on both sides keeps
// a test from seeing what an earlier one left, and from leaving anything behind.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override { Director::getInstance()->resetForTests(); }
};

// Rotations go through floating-point sines and cosines, so a quarter turn gives values only close
// to whole numbers and exact comparison would fail.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    expectNear(actual.origin, expected.origin, what + " origin");
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

// Records the order in which nodes draw.
class DrawNode : public Node {
public:
    // The log is borrowed, not owned, and must outlive the node. The test declares it before the
    // root for that reason.
    DrawNode(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    void draw() override { m_log->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// Counts the updates it receives and keeps the last time step, so that a test can tell a skipped
// frame from one passed on later with a larger step.
class UpdateNode : public Node {
public:
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0;
};

}  // namespace

TEST_F(NodeTest, NodeToParentTransformTable) {
    // One setup with a point in the node's own space (in) and the same point in its parent's space
    // (out). The table has no zero scale, so the transform can also be inverted.
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        bool ignoreAnchor;
        float scaleX, scaleY, rotX, rotY;
        Vec2 in, out;
    };
    // Positive angles turn clockwise with y pointing up: 90 degrees takes (1, 0) to (0, -1). With
    // rotation x alone at 45, the x axis stays (1, 0) and the y axis becomes (0.707, 0.707), so
    // (1, 1) lands on (1.707, 0.707). With the anchor ignored, the origin sits on the position but
    // the pivot is still the anchor (5, 5): the origin is (-5, -5) from it, turns to (-5, 5) and
    // ends at (0, 10).
    const Case cases[] = {
        {"origin at position", {10, 20}, {0, 0}, {100, 50}, false, 1, 1, 0, 0, {100, 50}, {110, 70}},
        {"anchor sits on position", {10, 20}, {0.5f, 0.5f}, {100, 50}, false, 1, 1, 0, 0, {50, 25}, {10, 20}},
        {"anchor corner", {10, 20}, {0.5f, 0.5f}, {100, 50}, false, 1, 1, 0, 0, {0, 0}, {-40, -5}},
        {"ignored anchor puts origin on position",
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         true,
         1,
         1,
         0,
         0,
         {0, 0},
         {10, 20}},
        {"scale about anchor", {100, 100}, {0.5f, 0.5f}, {10, 10}, false, 2, 2, 0, 0, {0, 0}, {90, 90}},
        {"separate scales", {0, 0}, {0, 0}, {10, 10}, false, 2, 3, 0, 0, {1, 1}, {2, 3}},
        {"clockwise x axis", {0, 0}, {0, 0}, {10, 10}, false, 1, 1, 90, 90, {1, 0}, {0, -1}},
        {"clockwise y axis", {0, 0}, {0, 0}, {10, 10}, false, 1, 1, 90, 90, {0, 1}, {1, 0}},
        {"rotation about anchor", {50, 50}, {0.5f, 0.5f}, {10, 10}, false, 1, 1, 90, 90, {10, 5}, {50, 45}},
        {"rotation x turns only the y axis",
         {0, 0},
         {0, 0},
         {10, 10},
         false,
         1,
         1,
         45,
         0,
         {1, 1},
         {1.70711f, 0.70711f}},
        {"rotation y turns only the x axis",
         {0, 0},
         {0, 0},
         {10, 10},
         false,
         1,
         1,
         0,
         45,
         {1, 1},
         {0.70711f, 0.29289f}},
        {"ignored anchor still rotates about it",
         {0, 0},
         {0.5f, 0.5f},
         {10, 10},
         true,
         1,
         1,
         90,
         90,
         {0, 0},
         {0, 10}},
        {"scale and rotation", {5, 5}, {0, 0}, {10, 10}, false, 2, 2, 180, 180, {1, 2}, {3, 1}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> node = Node::create();
        node->setPosition(c.position);
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotationX(c.rotX);
        node->setRotationY(c.rotY);
        expectNear(node->nodeToParentTransform().apply(c.in), c.out, c.name);
        // Mapping the result back catches an inverse that does not match the forward transform,
        // for instance one kept from before a setter ran.
        expectNear(node->parentToNodeTransform().apply(c.out), c.in, std::string(c.name) + " inverse");
    }
}

// The anchor is a fraction of the size, so its point must be worked out anew when the size
// changes: (0.5, 0.25) of 40 x 80 is (20, 20), and of 10 x 8 it is (5, 2).
TEST_F(NodeTest, AnchorInPointsFollowsContentSize) {
    RefPtr<Node> node = Node::create();
    node->setAnchorPoint(Vec2(0.5f, 0.25f));
    node->setContentSize(Size(40, 80));
    EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(20, 20));
    node->setContentSize(Size(10, 8));
    EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(5, 2));
}

TEST_F(NodeTest, WorldConversionsThroughNestedNodes) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // The child's anchor (10, 5) sits at (10, 10) in the parent, which doubles it and moves it by 100.
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(120, 20), "to world");
    // The AR forms measure from the anchor instead of the node's corner, so (0, 0) here is the
    // same place as (10, 5) above.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 20), "to world AR");
    expectNear(child->convertToNodeSpace(Vec2(120, 20)), Vec2(10, 5), "to node");
    // Undoing the parent gives ((140 - 100) / 2, 20 / 2) = (20, 10), which is 10 to the right of
    // the child's anchor at (10, 10).
    expectNear(child->convertToNodeSpaceAR(Vec2(140, 20)), Vec2(10, 0), "to node AR");
    // Half of 20 x 10 lies on each side of (10, 10), so the box starts at (0, 5). The parent then
    // doubles it and shifts it by 100, giving (100, 10) and 40 x 20.
    expectRect(child->boundingBox(), Rect(0, 5, 20, 10), "bounding box in parent");
    expectRect(child->worldBoundingBox(), Rect(100, 10, 40, 20), "world bounding box");
}

// The world box is the upright rectangle around the transformed content. A 30 x 10 node turned 90
// degrees clockwise reaches 10 to the right and 30 down from (105, 205), hence (105, 175) with 10
// x 30. If either side is zero or negative, the size comes back unchanged at origin (0, 0), with
// position and rotation left out.
TEST_F(NodeTest, WorldBoundingBoxRule) {
    struct Case {
        const char* name;
        Size size;
        float rotation;
        Rect expected;
    };
    // The parent moves everything by (100, 200); an empty content rectangle is not mapped at all.
    const Case cases[] = {
        {"plain", {30, 10}, 0, {105, 205, 30, 10}},
        {"rotated a quarter turn", {30, 10}, 90, {105, 175, 10, 30}},
        {"zero width", {0, 10}, 0, {0, 0, 0, 10}},
        {"zero height", {30, 0}, 45, {0, 0, 30, 0}},
        {"negative height", {30, -5}, 0, {0, 0, 30, -5}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> parent = Node::create();
        parent->setPosition(100, 200);
        Node* node = Node::create();
        node->setPosition(5, 5);
        node->setContentSize(c.size);
        node->setRotation(c.rotation);
        parent->addChild(node);
        expectRect(node->worldBoundingBox(), c.expected, c.name);
    }
}

TEST_F(NodeTest, ZOrderKeepsArrivalOrderAndReorderComesLast) {
    RefPtr<Node> parent = Node::create();
    // The children are handed to the parent at once and returned as plain pointers, which stay
    // valid while the parent holds them.
    auto make = [&](int z, int tag) {
        Node* n = Node::create();
        parent->addChild(n, z, tag);
        return n;
    };
    Node* a = make(0, 1);
    make(-1, 2);
    make(0, 3);
    make(1, 4);
    make(0, 5);
    auto tags = [&] {
        std::vector<int> t;
        for (Node* n : parent->getChildren()) t.push_back(n->getTag());
        return t;
    };
    // Sorted by z first, then by arrival among equals: -1 holds tag 2, 0 holds 1, 3 and 5 as they
    // came, and 1 holds 4.
    EXPECT_EQ(tags(), (std::vector<int>{2, 1, 3, 5, 4}));
    // The z does not change, but the call counts as a new arrival, so the node moves behind its
    // equals 3 and 5.
    parent->reorderChild(a, 0);
    EXPECT_EQ(tags(), (std::vector<int>{2, 3, 5, 1, 4}));
    parent->getChildByTag(4)->setZOrder(-5);
    EXPECT_EQ(tags(), (std::vector<int>{4, 2, 3, 5, 1}));
    EXPECT_EQ(parent->getChildIndex(a), 4);
    // A node that is not among the children gives -1, and a parent is not its own child.
    EXPECT_EQ(parent->getChildIndex(parent.get()), -1);

    // An order of arrival set from outside is honoured at the next sort.
    parent->getChildByTag(5)->setOrderOfArrival(0);
    parent->sortAllChildren();
    // Tag 5 now counts as the earliest arrival, which moves it ahead of 3 and 1 but not past the
    // lower z values of 4 and 2.
    EXPECT_EQ(tags(), (std::vector<int>{4, 2, 5, 3, 1}));
}

TEST_F(NodeTest, VisitDrawsNegativeZBeforeTheParentAndSkipsHidden) {
    std::vector<std::string> log;
    RefPtr<DrawNode> root(new DrawNode("root", &log));
    // A new node starts with one reference and the RefPtr adds another. Giving up the first leaves
    // the RefPtr as the only owner; without this the node would never be destroyed.
    root->release();
    // The parent's reference keeps the node alive after the release, so the returned pointer is
    // borrowed from the root.
    auto add = [&](const char* name, int z) {
        auto* n = new DrawNode(name, &log);
        root->addChild(n, z);
        n->release();
        return n;
    };
    add("front", 1);
    add("back", -1);
    DrawNode* hidden = add("hidden", 0);
    hidden->addChild(Node::create());
    hidden->setVisible(false);
    add("middle", 0);
    root->visit();
    // The parent draws between its children with negative z and the rest. "front" was added first
    // but has the highest z, so it comes last, and the hidden node leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "middle", "front"}));
}

// The visit combines transforms on its way down, while nodeToWorldTransform works the same thing
// out from the node upwards; the two must agree. For the leaf's point (2, 3): (3, 3) in the child,
// turned to (3, -3) and moved to (8, 2), then (18, 2) in the world.
TEST_F(NodeTest, DrawTransformIsTheWorldTransformOfTheVisit) {
    RefPtr<Node> root = Node::create();
    root->setPosition(10, 0);
    Node* child = Node::create();
    child->setPosition(5, 5);
    child->setRotation(90);
    root->addChild(child);
    Node* leaf = Node::create();
    leaf->setPosition(1, 0);
    child->addChild(leaf);
    root->visit();
    AffineTransform world = leaf->nodeToWorldTransform();
    expectNear(leaf->getDrawTransform().apply(Vec2(2, 3)), world.apply(Vec2(2, 3)), "draw transform");
    // A point that maps to itself shows the visit has put the shared transform back to the
    // identity. Anything left on it would shift the next visit.
    expectNear(Node::getVisitTransform().apply(Vec2(1, 1)), Vec2(1, 1), "stack restored");
}

// A refused addChild must change nothing: the child keeps its parent and its tag, and the other
// node gains no child. Refused are a node that already has a parent, an ancestor, the node itself
// and null.
TEST_F(NodeTest, AddChildRefusesParentedChildrenAndCycles) {
    RefPtr<Node> a = Node::create(), b = Node::create();
    Node* child = Node::create();
    a->addChild(child, 0, 7);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    child->addChild(a.get());
    EXPECT_EQ(child->getChildrenCount(), 0u);
    a->addChild(a.get());
    EXPECT_EQ(a->getChildrenCount(), 1u);
    a->addChild(nullptr);
    EXPECT_EQ(child->getTag(), 7);

    // Removal gives up the parent's reference, so the test holds its own while the child moves
    // from one parent to the other.
    child->retain();
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), b.get());
    child->release();
}

// Direct children are all checked before the search goes deeper. From the root, tag 2 therefore
// finds second, although deep has the same tag inside the earlier sibling first.
TEST_F(NodeTest, ChildByTagRecursiveLooksAtChildrenBeforeSubtrees) {
    RefPtr<Node> root = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    root->addChild(first, 0, 1);
    root->addChild(second, 0, 2);
    Node* deep = Node::create();
    first->addChild(deep, 0, 2);
    Node* deeper = Node::create();
    deep->addChild(deeper, 0, 9);

    EXPECT_EQ(root->getChildByTag(9), nullptr);
    EXPECT_EQ(root->getChildByTagRecursive(9), deeper);
    EXPECT_EQ(root->getChildByTagRecursive(2), second);
    EXPECT_EQ(first->getChildByTagRecursive(2), deep);
    EXPECT_EQ(root->getChildByTagRecursive(42), nullptr);
    root->removeChildByTag(1);
    // The node with tag 9 sat below the removed child, so it can no longer be reached from the
    // root.
    EXPECT_EQ(root->getChildByTagRecursive(9), nullptr);
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// The cascade flags belong to the parent and decide whether it passes its displayed value on. A
// displayed value is the node's own multiplied by the one passed down, divided by 255 and cut to a
// whole number; the node's own value stays as it was set.
TEST_F(NodeTest, CascadingColorAndOpacity) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    root->setCascadeColorEnabled(true);
    mid->setCascadeOpacityEnabled(true);

    root->setOpacity(128);
    root->setColor(Color3B(255, 128, 0));
    mid->setOpacity(128);
    leaf->setOpacity(255);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);   // 128 * 128 / 255
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);  // passed on by mid
    EXPECT_EQ(mid->getOpacity(), 128);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 128, 0));
    // mid does not cascade colour, so leaf keeps its own.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(255, 255, 255));

    mid->setColor(Color3B(100, 100, 100));
    // Each channel is scaled by the root's (255, 128, 0): 100 stays 100, 100 * 128 / 255 gives 50,
    // and 0 clears the last.
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(100, 50, 0));
    EXPECT_EQ(mid->getColor(), Color3B(100, 100, 100));

    // A child added under a cascading parent takes its displayed values at once, and drops them on removal.
    Node* late = Node::create();
    root->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    late->retain();
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    late->release();

    root->setCascadeOpacityEnabled(false);
    // Without the root's share, mid shows its own 128. It still cascades, so the leaf shows 255 *
    // 128 / 255 = 128.
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
}

// The check looks upwards only, so hiding mid changes the answer for the leaf but not for the
// root. The leaf's own flag stays true, which is why isVisible alone does not tell whether it can
// be seen.
TEST_F(NodeTest, AllParentsVisible) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(leaf->isAllParentsVisible());
    mid->setVisible(false);
    EXPECT_TRUE(root->isAllParentsVisible());
    EXPECT_FALSE(leaf->isAllParentsVisible());
    EXPECT_TRUE(leaf->isVisible());
}

TEST_F(NodeTest, OnEnterByHandRunsTheNodesUpdateAndOnExitPausesIt) {
    Director* d = Director::getInstance();
    RefPtr<UpdateNode> node(new UpdateNode());
    node->release();
    // Scheduling before the node runs is allowed: the update is registered but stays paused until
    // onEnter.
    node->scheduleUpdate();
    d->mainLoop(0.5f);
    EXPECT_EQ(node->updates, 0) << "not running: scheduled paused";

    node->onEnter();
    EXPECT_TRUE(node->isRunning());
    d->mainLoop(0.25f);
    EXPECT_EQ(node->updates, 1);
    // The step is that of this frame alone; the 0.5 that passed while the node was paused is not
    // made up.
    EXPECT_FLOAT_EQ(node->lastDt, 0.25f);

    node->onExit();
    d->mainLoop(0.25f);
    EXPECT_EQ(node->updates, 1);
    node->cleanup();
}

TEST_F(NodeTest, ChildrenOfARunningNodeEnterAndTheirTimersFollow) {
    Director* d = Director::getInstance();
    RefPtr<Node> root = Node::create();
    root->onEnter();
    Node* child = Node::create();
    root->addChild(child);
    // The parent is already running, so adding the child makes it enter at once. The grandchild
    // added below enters in the same way, which is what lets its timer tick.
    EXPECT_TRUE(child->isRunning());
    int ticks = 0;
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    // The timer refers to the local counter, so it must be gone before the test returns. The
    // removal with cleanup further down sees to that.
    grandchild->schedule([&](float) { ++ticks; }, "tick");
    // Ten seconds is far longer than the few frames of 0.1 stepped here, so the action cannot end
    // by itself before it is counted.
    grandchild->runAction(DelayTime::create(10));
    d->mainLoop(0.1f);
    EXPECT_EQ(ticks, 1);

    // Without cleanup the subtree only stops running; with cleanup its timers are gone.
    child->retain();
    child->removeFromParentAndCleanup(false);
    EXPECT_FALSE(grandchild->isRunning());
    d->mainLoop(0.1f);
    EXPECT_EQ(ticks, 1);
    // Adding the child again resumes what was only paused: the same timer ticks on and the action
    // is still there, with nothing scheduled anew.
    root->addChild(child);
    d->mainLoop(0.1f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 1u);
    root->removeChild(child, true);
    EXPECT_FALSE(d->getScheduler()->isScheduled("tick", grandchild));
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    child->release();
    d->mainLoop(0.1f);
    EXPECT_EQ(ticks, 2);
    root->onExit();
}

TEST_F(NodeTest, SelectorTimersAndDestructionReleasesChildren) {
    // The selector form takes a member function of the node, unlike the named callback used above.
    struct Ticker : Node {
        void tick(float) { ++ticks; }
        int ticks = 0;
    };
    Director* d = Director::getInstance();
    RefPtr<Ticker> t(new Ticker());
    t->release();
    t->onEnter();
    // An interval of 0 fires once per frame, so one step of the main loop gives one tick.
    t->schedule(schedule_selector(Ticker::tick), 0.0f);
    EXPECT_TRUE(t->isScheduled(schedule_selector(Ticker::tick)));
    d->mainLoop(0.1f);
    EXPECT_EQ(t->ticks, 1);
    t->unschedule(schedule_selector(Ticker::tick));
    d->mainLoop(0.1f);
    EXPECT_EQ(t->ticks, 1);
    t->onExit();

    // Made with new and not put in the pool, so the release below drops its last reference and
    // destroys it on the spot.
    Node* parent = new Node();
    Node* child = Node::create();
    child->retain();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 3u);  // the pool, the test, the parent
    parent->release();
    // The destroyed parent must clear the child's parent pointer as well as give up its reference;
    // otherwise the surviving child would point to freed memory.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    child->release();
}
