/*
 * Tests a text box whose keyboard is simulated: the test types by calling insertText,
 * deleteBackward and returnKey. At most one box has the keyboard, and opening another closes the
 * first. Keyboard changes arrive through a static listener and editing events through a delegate;
 * both write into one log, which fixes their order relative to each other. Further tests cover the
 * character limit, the input filters, the displayed text, the lifetime of a box during callbacks,
 * and taps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/widgets/EditBox.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

using namespace engine;

namespace {

// Writes the delegate calls into the fixture's log. onReturn lets a test act from inside the
// return call.
class Recorder : public EditBoxDelegate {
public:
    explicit Recorder(std::vector<std::string>* log) : m_log(log) {}
    void editBoxEditingDidBegin(EditBox*) override { m_log->push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { m_log->push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        m_log->push_back("changed:" + text);
    }
    void editBoxReturn(EditBox* box) override {
        m_log->push_back("return");
        // Comes last because the handler may release the box; the pointer is not used after it.
        if (onReturn) onReturn(box);
    }
    std::function<void(EditBox*)> onReturn;

private:
    std::vector<std::string>* m_log;
};

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->resetForTests();
        // The listener is static and shared by the boxes, and the lambda captures this fixture. It
        // must be taken out in TearDown, or it would point to a destroyed object.
        EditBox::setKeyboardListener(
            [this](EditBox*, bool open) { log.push_back(open ? "kb-open" : "kb-close"); });
    }
    void TearDown() override {
        EditBox::setKeyboardListener(nullptr);
        Director::getInstance()->resetForTests();
    }
    // Like the game's boxes: 10 by 10, held by their owner and never in the node tree.
    RefPtr<EditBox> makeBox() {
        RefPtr<EditBox> box(EditBox::create(Size(10, 10), Node::create()));
        box->setDelegate(&recorder);
        return box;
    }
    // Declared before the recorder, which keeps its address, and so destroyed after it.
    std::vector<std::string> log;
    Recorder recorder{&log};
};

}  // namespace

TEST_F(EditBoxTest, DelegateOrderFromOpenThroughTypingToReturnOrClose) {
    auto box = makeBox();
    EXPECT_EQ(EditBox::getActive(), nullptr);
    box->openKeyboard();
    box->openKeyboard();  // already open: nothing
    EXPECT_EQ(EditBox::getActive(), box.get());
    EXPECT_TRUE(box->insertText("ab"));
    EXPECT_TRUE(box->deleteBackward());
    box->returnKey();
    EXPECT_EQ(EditBox::getActive(), nullptr);
    // The change events carry the whole text after the edit, not the typed part. On the return key
    // the delegate hears of the return first, then the keyboard closes, then editing ends.
    EXPECT_EQ(log, (std::vector<std::string>{"kb-open", "began", "changed:ab", "changed:a", "return",
                                             "kb-close", "ended"}));
    EXPECT_EQ(box->getText(), "a");

    // Closing without the return key ends without a return; typing into a closed box does nothing.
    log.clear();
    // Opens the keyboard just as openKeyboard does.
    box->attachWithIME();
    box->closeKeyboard();
    EXPECT_FALSE(box->insertText("x"));
    EXPECT_FALSE(box->deleteBackward());
    // The box is closed by now, so this must add no entry to the log.
    box->returnKey();
    EXPECT_EQ(log, (std::vector<std::string>{"kb-open", "began", "kb-close", "ended"}));

    // Opening a second box takes the keyboard from the first.
    log.clear();
    auto other = makeBox();
    box->openKeyboard();
    other->openKeyboard();
    EXPECT_EQ(EditBox::getActive(), other.get());
    EXPECT_FALSE(box->hasKeyboard());
    // The first box closes and ends completely before the second one opens, so their events do not
    // mix.
    EXPECT_EQ(log, (std::vector<std::string>{"kb-open", "began", "kb-close", "ended", "kb-open", "began"}));
    other->closeKeyboard();
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    struct Case {
        int max;
        std::vector<std::string> typed;
        std::string expected;
    };
    // The limit applies to the total over several inserts, and an insert that does not fit is cut,
    // not refused. With a limit of 2, "a" leaves room for one of the two emoji, although that one
    // takes four bytes. A limit of 0 means none.
    const Case cases[] = {
        {5, {"héllo wörld"}, "héllo"},
        {3, {"日本", "語です"}, "日本語"},
        {2, {"a", "😀😀"}, "a😀"},
        {4, {"ab\xff\xfe", "c"}, "abc"},  // bytes that are not UTF-8 are dropped, not counted
        {4, {"\xe6\x97", "d"}, "d"},      // a cut-off sequence too
        {0, {"no limit at all"}, "no limit at all"},
    };
    for (const Case& c : cases) {
        auto box = makeBox();
        box->setMaxLength(c.max);
        box->openKeyboard();
        for (const auto& t : c.typed) box->insertText(t);
        EXPECT_EQ(box->getText(), c.expected) << c.max;
        // Without a limit there is nothing to compare with, so 100 stands in as a bound that the
        // short text cannot reach.
        EXPECT_LE(EditBox::utf8Length(box->getText()), c.max > 0 ? size_t(c.max) : size_t(100));
        box->closeKeyboard();
    }

    // A full box reports no change; deleting removes one whole character.
    auto box = makeBox();
    box->setMaxLength(2);
    box->openKeyboard();
    // Two characters but five bytes, so the box is full by characters. Another insert returns
    // false and sends no change event.
    box->insertText("é日");
    log.clear();
    EXPECT_FALSE(box->insertText("z"));
    EXPECT_TRUE(log.empty());
    // Removes all three bytes of the last character. Cutting a single byte would leave invalid
    // UTF-8 behind.
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "é");
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(box->deleteBackward());
    box->closeKeyboard();

    // setText and a shorter limit cut as well.
    box->setMaxLength(0);
    box->setText("ünïcödé");
    // A lower limit cuts the text already in the box, here from seven characters to three, and
    // goes on to apply to later setText calls.
    box->setMaxLength(3);
    EXPECT_EQ(box->getText(), "ünï");
    box->setText("abcdef");
    EXPECT_EQ(box->getText(), "abc");
}

TEST_F(EditBoxTest, InputModesFilterWhatIsTyped) {
    struct Case {
        int mode;
        std::string typed;
        std::string expected;
    };
    // Line breaks survive only in the first mode, which still drops the carriage return. Numeric
    // keeps digits and the minus sign, and the URL mode removes spaces. Unwanted characters are
    // left out one by one; the rest of the insert goes in.
    const Case cases[] = {
        {kEditBoxInputModeAny, "two\nlines\r", "two\nlines"},
        {kEditBoxInputModeSingleLine, "one\nline\t", "oneline"},
        {kEditBoxInputModeNumeric, "12a3-é", "123-"},
        {kEditBoxInputModeUrl, "www. example .com", "www.example.com"},
    };
    for (const Case& c : cases) {
        auto box = makeBox();
        box->setInputMode(c.mode);
        box->openKeyboard();
        box->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.expected) << c.mode;
        box->closeKeyboard();
    }
}

TEST_F(EditBoxTest, DisplayMasksPasswordsAndShowsThePlaceholder) {
    auto box = makeBox();
    box->setPlaceHolder("name");
    EXPECT_EQ(box->getDisplayText(), "name");
    box->setText("päss");
    box->setInputFlag(kEditBoxInputFlagPassword);
    // One star per character: "päss" has five bytes but shows four stars. The stored text is
    // unchanged.
    EXPECT_EQ(box->getDisplayText(), "****");
    EXPECT_EQ(box->getText(), "päss");
    // Sensitive data only turns prediction off: the game copies the text into its own labels.
    box->setInputFlag(kEditBoxInputFlagSensitive);
    EXPECT_EQ(box->getDisplayText(), "päss");

    // A box on screen shows what getDisplayText gives; its label is made then.
    EXPECT_EQ(box->getLabel(), nullptr);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The frame makes the scene the running one, so that adding the box below enters it at once
    // and creates the label.
    Director::getInstance()->mainLoop(1.0f / 60);
    scene->addChild(box.get());
    ASSERT_NE(box->getLabel(), nullptr);
    EXPECT_EQ(box->getLabel()->getString(), "päss");
    box->setInputFlag(kEditBoxInputFlagPassword);
    // A change of the flag updates the existing label at once, without another frame.
    EXPECT_EQ(box->getLabel()->getString(), "****");

    // The background is stretched to the box.
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(10, 10));
    box->setContentSize(Size(200, 40));
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(200, 40));
}

TEST_F(EditBoxTest, OwnerMayLetTheBoxGoFromADelegateCallOrWhileItHasTheKeyboard) {
    // Released by the return handler: the ended call still reaches a live box.
    auto* box = EditBox::create(Size(10, 10), nullptr);
    box->retain();
    // Drops the pool's reference, which leaves the test's own as the only one. The release in the
    // handler is then truly the last.
    AutoreleasePool::getInstance().clear();
    box->setDelegate(&recorder);
    // Runs in the middle of returnKey, which must still close the keyboard and report the end.
    // After that call the box may not be used.
    recorder.onReturn = [](EditBox* b) { b->release(); };
    box->openKeyboard();
    box->returnKey();
    EXPECT_EQ(log, (std::vector<std::string>{"kb-open", "began", "return", "kb-close", "ended"}));
    EXPECT_EQ(EditBox::getActive(), nullptr);
    recorder.onReturn = nullptr;

    // Destroyed while it has the keyboard: the keyboard goes, the delegate hears nothing.
    log.clear();
    auto* doomed = EditBox::create(Size(10, 10), nullptr);
    doomed->retain();
    AutoreleasePool::getInstance().clear();
    doomed->setDelegate(&recorder);
    doomed->openKeyboard();
    doomed->release();
    EXPECT_EQ(EditBox::getActive(), nullptr);
    // There is no ended entry: a box that is being destroyed closes the keyboard through the
    // listener but does not call its delegate.
    EXPECT_EQ(log, (std::vector<std::string>{"kb-open", "began", "kb-close"}));
}

TEST_F(EditBoxTest, ATapOnTheBoxOpensTheKeyboard) {
    auto box = makeBox();
    // The vertical range is 475..485, so (301, 482) lies on the box and (100, 100) does not.
    box->setPosition(Vec2(300, 480));  // centred there: covers 295..305
    Touch inside(1, Vec2(301, 482)), outside(2, Vec2(100, 100));

    TouchSet miss;
    miss.addObject(&outside);
    box->touchesBegan(miss);
    box->touchesEnded(miss);
    // A touch that misses stays in the set for others to handle.
    EXPECT_EQ(miss.count(), 1u);
    EXPECT_FALSE(box->hasKeyboard());

    TouchSet hit;
    hit.addObject(&inside);
    box->touchesBegan(hit);
    EXPECT_TRUE(hit.empty());  // claimed
    // The set from the begin call was emptied when the box claimed the touch, so the end call
    // needs a new set with the same touch. The keyboard opens when the touch ends.
    TouchSet up;
    up.addObject(&inside);
    box->touchesEnded(up);
    EXPECT_TRUE(box->hasKeyboard());
    box->closeKeyboard();
}
