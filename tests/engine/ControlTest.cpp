/*
 * Checks how a control sends events to its handlers, and how its state flags and touch area work.
 * Handlers are registered under a mask of event bits, and a dispatch goes through the set bits
 * from low to high and, within a bit, in order of registration. Target objects write each call
 * into a log shared with the fixture, so comparing the log checks both which handlers ran and in
 * what order. Hooks on the targets change the registrations, or release the control, in the middle
 * of a dispatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Control.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"

using namespace engine;

namespace {

// A screen-like target that logs "<name>:<event>" for each call.
class Target : public Ref {
public:
    // The log is borrowed, so it must outlive the target. Here the targets are locals of a test
    // and the log belongs to the fixture.
    Target(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    void onEvent(Ref* sender, unsigned event) {
        m_log->push_back(m_name + ":" + std::to_string(event));
        lastSender = sender;
        // Runs after the entry is logged, so the call shows up in the log even when the hook
        // removes handlers or releases the control.
        if (hook) hook(event);
    }
    void other(Ref*, unsigned event) { m_log->push_back(m_name + ".other:" + std::to_string(event)); }
    Ref* lastSender = nullptr;
    std::function<void(unsigned)> hook;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->resetForTests();
        // The fixture owns the reference that comes with new. TearDown gives it back unless a test
        // has already done so and set the pointer to null.
        control = new Control();
        control->init();
    }
    void TearDown() override {
        if (control) control->release();
        Director::getInstance()->resetForTests();
    }
    Control* control = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ControlTest, EachSetBitReachesItsHandlersInBitThenRegistrationOrder) {
    Target a("a", &log), b("b", &log);
    // One call registers the handler under three bits, and the handler later receives the single
    // bit that fired, not the whole mask.
    control->addTargetWithActionForControlEvents(&a, cccontrol_selector(Target::onEvent), 1 | 32 | 16384);
    control->addTargetWithActionForControlEvents(&b, cccontrol_selector(Target::onEvent), 32 | 8192);
    control->addTargetWithActionForControlEvents(&a, cccontrol_selector(Target::other), 32);
    // The same target and selector once per bit only.
    control->addTargetWithActionForControlEvents(&a, cccontrol_selector(Target::onEvent), 32);

    struct Case {
        unsigned mask;
        std::vector<std::string> expected;
    };
    // Expected logs follow the bit order, not the order of registration: 8192 | 32 | 1 gives the
    // handler for 1, then the three for 32, then b for 8192.
    const Case cases[] = {
        {1, {"a:1"}},
        {32, {"a:32", "b:32", "a.other:32"}},
        {16384 | 1, {"a:1", "a:16384"}},
        {8192 | 32 | 1, {"a:1", "a:32", "b:32", "a.other:32", "b:8192"}},
        {2 | 4 | 64, {}},
        // Bits above the fifteenth carry no handlers.
        {1u << 15 | 1u << 20, {}},
        {0xFFFFFFFFu, {"a:1", "a:32", "b:32", "a.other:32", "b:8192", "a:16384"}},
    };
    for (const Case& c : cases) {
        log.clear();
        control->sendActionsForControlEvents(c.mask);
        EXPECT_EQ(log, c.expected) << "mask " << c.mask;
    }
    EXPECT_EQ(a.lastSender, control);

    EXPECT_TRUE(control->hasHandlerForEvent(16384));
    EXPECT_TRUE(control->hasHandlerForEvent(8192));
    EXPECT_FALSE(control->hasHandlerForEvent(8));
    // 3 has two bits set. A mask that is not exactly one bit gets false.
    EXPECT_FALSE(control->hasHandlerForEvent(3));  // not a single bit
    // Two selectors of a and one of b. The repeated a with onEvent was not added a second time.
    EXPECT_EQ(control->handlerCount(32), 3u);
}

TEST_F(ControlTest, RemovalBySelectorTargetOrAll) {
    Target a("a", &log), b("b", &log);
    control->addTargetWithActionForControlEvents(&a, cccontrol_selector(Target::onEvent), 1 | 32);
    control->addTargetWithActionForControlEvents(&a, cccontrol_selector(Target::other), 32);
    control->addTargetWithActionForControlEvents(&b, cccontrol_selector(Target::onEvent), 32);
    int id = control->addHandlerForControlEvents(
        [this](Ref*, unsigned e) { log.push_back("fn:" + std::to_string(e)); }, 1 | 32);

    // Takes onEvent of a off bit 32 only. Its registration on bit 1 stays, which is why a:1 still
    // appears below.
    control->removeTargetWithActionForControlEvents(&a, cccontrol_selector(Target::onEvent), 32);
    control->sendActionsForControlEvents(1 | 32);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "fn:1", "a.other:32", "b:32", "fn:32"}));

    log.clear();
    control->removeTargetWithActionForControlEvents(&a, nullptr,
                                                    kControlEventAllBits);  // every selector of a
    // The id covers the function on both of its bits, so fn:1 and fn:32 disappear together.
    control->removeHandler(id);
    control->sendActionsForControlEvents(1 | 32);
    EXPECT_EQ(log, (std::vector<std::string>{"b:32"}));

    log.clear();
    control->removeTargetWithActionForControlEvents(nullptr, nullptr, 32);  // everything on 32
    control->sendActionsForControlEvents(1 | 32);
    // Bit 1 is silent as well, because a and the function were its only handlers and both went in
    // the previous step.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(control->hasHandlerForEvent(32));

    // A null target with a member selector is refused rather than called.
    control->addTargetWithActionForControlEvents(nullptr, cccontrol_selector(Target::onEvent), 1);
    EXPECT_FALSE(control->hasHandlerForEvent(1));
}

TEST_F(ControlTest, HandlersMayRemoveHandlersAndReleaseTheControlWhileDispatching) {
    Target a("a", &log), b("b", &log), c("c", &log);
    control->addTargetWithActionForControlEvents(&a, cccontrol_selector(Target::onEvent), 1 | 2);
    control->addTargetWithActionForControlEvents(&b, cccontrol_selector(Target::onEvent), 1);
    control->addTargetWithActionForControlEvents(&c, cccontrol_selector(Target::onEvent), 1 | 2);

    // a removes b (not called any more), adds itself a second selector (called from the next dispatch).
    a.hook = [&](unsigned event) {
        // The target is also registered on bit 2, so the hook acts on the first event alone.
        if (event != 1) return;
        control->removeTargetWithActionForControlEvents(&b, nullptr, 1);
        control->addTargetWithActionForControlEvents(&a, cccontrol_selector(Target::other), 1);
    };
    control->sendActionsForControlEvents(1);
    // Handler b was registered when the dispatch began but is skipped, as it was removed before
    // its turn. The selector added meanwhile waits for the next dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1"}));
    log.clear();
    // Without this the next dispatch would run the hook again and change the handlers once more.
    a.hook = nullptr;
    control->sendActionsForControlEvents(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1", "a.other:1"}));

    // The last owner lets the control go inside a handler: the dispatch finishes on a live object.
    log.clear();
    a.hook = [&](unsigned event) {
        if (event == 1 && control) {
            control->release();
            // Tells TearDown that the reference is gone, so it is not released twice.
            control = nullptr;
        }
    };
    // The hook sets the member to null during the call, so the call is made through a copy of the
    // pointer, which is not used again afterwards.
    Control* raw = control;
    raw->sendActionsForControlEvents(1 | 2);
    // The release happens at a:1, yet the rest of bit 1 and the whole of bit 2 still run.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1", "a.other:1", "a:2", "c:2"}));
    EXPECT_EQ(control, nullptr);
}

// The state is the strongest of three independent flags: disabled wins over highlighted, which
// wins over selected. Setting one leaves the others as they were, so all three can be read back at
// the end.
TEST_F(ControlTest, StatesAndTouchInside) {
    EXPECT_EQ(control->getState(), kControlStateNormal);
    control->setSelected(true);
    EXPECT_EQ(control->getState(), kControlStateSelected);
    control->setHighlighted(true);
    EXPECT_EQ(control->getState(), kControlStateHighlighted);
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), kControlStateDisabled);
    EXPECT_TRUE(control->isSelected() && control->isHighlighted() && !control->isEnabled());

    control->ignoreAnchorPointForPosition(false);
    // With the anchor at the lower left corner the control covers x 10..110 and y 20..70. The
    // point (60, 30) is inside and (5, 30) is left of it. In the control's own space the first
    // point becomes (60 - 10, 30 - 20).
    control->setAnchorPoint(Vec2());
    control->setContentSize(Size(100, 50));
    control->setPosition(Vec2(10, 20));
    Touch inside(1, Vec2(60, 30)), outside(2, Vec2(5, 30));
    EXPECT_TRUE(control->isTouchInside(&inside));
    EXPECT_FALSE(control->isTouchInside(&outside));
    EXPECT_TRUE(control->getTouchLocation(&inside).equals(Vec2(50, 10)));
}
