/*
 * Checks delivery through the shared NotificationCenter: callbacks append short marks to one log,
 * so an expectation on the log covers both who was called and in what order. Three nodes serve as
 * observers, told apart by node and name together. The center is a singleton, so registrations
 * would leak from one test into the next without the resets around each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/NotificationCenter.h"

using namespace engine;

namespace {
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override { nc->resetForTests(); }
    void TearDown() override {
        nc->resetForTests();
        AutoreleasePool::getInstance().clear();
    }
    NotificationCenter* nc = NotificationCenter::getInstance();
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create();
    std::vector<std::string> log;
};
}  // namespace

TEST_F(NotificationTest, ObserversGetTheirNamesWithTheObject) {
    Ref* seen = nullptr;
    nc->addObserver(
        a.get(),
        [&](Ref* o) {
            log.push_back("a");
            seen = o;
        },
        "ping");
    nc->addObserver(
        b.get(), [&](Ref*) { log.push_back("b"); }, "ping");
    nc->addObserver(
        b.get(), [&](Ref*) { log.push_back("b2"); }, "ping");  // replaces
    nc->addObserver(
        a.get(), [&](Ref*) { log.push_back("other"); }, "pong");
    nc->postNotification("ping", c.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b2"}));
    EXPECT_EQ(seen, c.get());

    log.clear();
    nc->removeObserver(a.get(), "ping");
    nc->postNotification("ping");
    nc->postNotification("pong");
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "other"}));
    nc->removeAllObservers(a.get());
    nc->removeAllObservers(b.get());
    EXPECT_EQ(nc->observerCount(), 0u);
}

TEST_F(NotificationTest, ChangesDuringAPost) {
    nc->addObserver(
        a.get(),
        [&](Ref*) {
            log.push_back("a");
            nc->removeObserver(a.get(), "ev");  // itself
            nc->removeAllObservers(b.get());    // one still to come
            nc->addObserver(
                c.get(), [&](Ref*) { log.push_back("c"); }, "ev");
        },
        "ev");
    nc->addObserver(
        b.get(), [&](Ref*) { log.push_back("b"); }, "ev");
    nc->postNotification("ev");
    // b was taken out before its turn and c came in while the post was under way, so neither is
    // called this time.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The log is not cleared, so the second post adds just c: a took itself out and b is gone.
    nc->postNotification("ev");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}
