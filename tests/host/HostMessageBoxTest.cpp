#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopNative.h"
#include "HostOverlay.h"
#include "app/bridge/NMessageBox.h"
#include "app/bridge/NNative.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"

namespace {

using engine::Director;

// The desktop host where the native box cannot be shown (no message system, as on a desktop without X
// core fonts or a dialog helper): the host's overlay draws the box and answers through the game's
// callback. The exit box (type 8) shows which button came back: its first button ends the game.
class HostMessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->resetForTests();
        engine::MainQueue::getInstance().clear();
        host.SetNativeBox([this](const DesktopNative::Box& box, int&) {
            native.push_back(box.title);
            return false;
        });
        NNative::Install(&host);
        overlay = HostOverlay::create(&host);
        keep = overlay;
    }
    void TearDown() override {
        NNative::Install(nullptr);
        engine::MainQueue::getInstance().clear();
        Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
    }
    // The callback reaches the game at the start of a frame.
    bool AnsweredFirst() {
        engine::MainQueue::getInstance().drain();
        const bool ended = Director::getInstance()->isEnded();
        Director::getInstance()->resetForTests();
        return ended;
    }
    static engine::Vec2 Centre(const engine::Rect& r) {
        return engine::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }

    DesktopNative host;
    HostOverlay* overlay = nullptr;
    engine::RefPtr<HostOverlay> keep;
    std::vector<std::string> native;
};

TEST_F(HostMessageBox, ABoxTheDesktopCannotShowIsDrawnAndAnsweredByItsKeysAndButtons) {
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Exit", "Leave the game?", "Yes", "No");
    EXPECT_EQ(native, std::vector<std::string>{"Exit"}) << "the native box is tried first";
    overlay->update(0);
    ASSERT_TRUE(overlay->IsBoxShown());
    EXPECT_EQ(overlay->GetBoxTexts(), (std::vector<std::string>{"Exit", "Leave the game?", "Yes", "No"}));
    const engine::Size win = Director::getInstance()->getWinSize();
    ASSERT_EQ(overlay->GetBoxButtons().size(), 2u);
    for (const engine::Rect& r : overlay->GetBoxButtons())
        EXPECT_TRUE(r.origin.x >= 0 && r.origin.y >= 0 && r.getMaxX() <= win.width &&
                    r.getMaxY() <= win.height);

    // Escape is the second button, and the box is gone.
    EXPECT_TRUE(overlay->HandleBoxKey(HostOverlay::BoxKey::Escape));
    EXPECT_FALSE(overlay->IsBoxShown());
    EXPECT_FALSE(AnsweredFirst());
    EXPECT_FALSE(overlay->HandleBoxKey(HostOverlay::BoxKey::Enter)) << "no box, the key is the game's";

    // Enter is the first.
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Exit", "Leave the game?", "Yes", "No");
    overlay->update(0);
    EXPECT_TRUE(overlay->HandleBoxKey(HostOverlay::BoxKey::Enter));
    EXPECT_TRUE(AnsweredFirst());

    // A touch beside the buttons is taken and answers nothing; one released on a button answers it.
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Exit", "Leave the game?", "Yes", "No");
    overlay->update(0);
    EXPECT_TRUE(overlay->HandleBoxTouch(engine::Vec2(1, 1), false));
    EXPECT_TRUE(overlay->HandleBoxTouch(engine::Vec2(1, 1), true));
    EXPECT_TRUE(overlay->IsBoxShown());
    const engine::Rect second = overlay->GetBoxButtons()[1];
    EXPECT_TRUE(overlay->HandleBoxTouch(Centre(second), false));
    EXPECT_TRUE(overlay->HandleBoxTouch(Centre(second), true));
    EXPECT_FALSE(overlay->IsBoxShown());
    EXPECT_FALSE(AnsweredFirst());
    EXPECT_FALSE(overlay->HandleBoxTouch(Centre(second), false));
}

TEST_F(HostMessageBox, OneButtonBoxesAnswerTheirButtonByEitherKeyAndWaitInTurn) {
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_ONE, "First", "One", "OK", "");
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_ONE, "Second", "Two", "OK", "");
    overlay->update(0);
    ASSERT_EQ(overlay->GetBoxButtons().size(), 1u);
    EXPECT_EQ(overlay->GetBoxTexts().front(), "First");
    EXPECT_TRUE(overlay->HandleBoxKey(HostOverlay::BoxKey::Escape));
    EXPECT_TRUE(AnsweredFirst()) << "Escape answers the only button";
    ASSERT_TRUE(overlay->IsBoxShown()) << "the second box waited behind the first";
    EXPECT_EQ(overlay->GetBoxTexts().front(), "Second");
    EXPECT_TRUE(overlay->HandleBoxTouch(Centre(overlay->GetBoxButtons()[0]), true));
    EXPECT_TRUE(AnsweredFirst());
    EXPECT_FALSE(overlay->IsBoxShown());
}

// A notice far taller than the window (the information file may carry 64 KiB): its text is cut with "..."
// so that the whole panel, title and buttons stay on the frame, and the button still answers a touch.
TEST_F(HostMessageBox, ALongNoticeIsCutSoTheBoxAndItsButtonsStayOnTheFrame) {
    std::string notice;
    for (int i = 0; notice.size() < 65000; ++i)
        notice += "Line " + std::to_string(i) + " of the notice, in words.\n";
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Notice", notice.c_str(), "OK",
                "Later");
    overlay->update(0);
    ASSERT_TRUE(overlay->IsBoxShown());
    const engine::Size win = Director::getInstance()->getWinSize();
    ASSERT_EQ(overlay->GetBoxButtons().size(), 2u);
    for (const engine::Rect& r : overlay->GetBoxButtons()) {
        EXPECT_GE(r.origin.y, 0);
        EXPECT_LE(r.origin.y + r.size.height, win.height);
    }
    const std::string shown = overlay->GetBoxTexts()[1];
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(notice.compare(0, 7, shown, 0, 7), 0);
    EXPECT_LT(shown.size(), notice.size());
    EXPECT_TRUE(overlay->HandleBoxTouch(Centre(overlay->GetBoxButtons()[0]), true));
    EXPECT_TRUE(AnsweredFirst());
}

// A native box that shows answers by itself; closing it without a button reports nothing.
TEST_F(HostMessageBox, ANativeBoxAnswersDirectly) {
    int press = 0;
    host.SetNativeBox([&](const DesktopNative::Box&, int& pressed) {
        pressed = press;
        return true;
    });
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Exit", "Leave?", "Yes", "No");
    overlay->update(0);
    EXPECT_FALSE(overlay->IsBoxShown());
    EXPECT_TRUE(AnsweredFirst());
    press = -1;
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Exit", "Leave?", "Yes", "No");
    EXPECT_EQ(engine::MainQueue::getInstance().pending(), 0u);
}

}  // namespace
