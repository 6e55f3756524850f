/*
 * Loads the terms, language, registration and patch windows from compiled layouts and drives them
 * by calling their handlers directly, as a tap or an edit would. SetUp provides a running scene,
 * Add attaches a window to it, and the tests then read back visibility, text and the pop-ups
 * collected by the recording manager. Handlers are called with a null sender where the sender does
 * not matter. The final test needs no scene, because it checks a plain function from frame size to
 * resolution policy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/NGameApp.h"
#include "app/shell/NUiGameLang.h"
#include "app/shell/NUiGamePatch.h"
#include "app/shell/NUiGameReg.h"
#include "app/shell/NUiGameTerm.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "popup/NUiGamePopUpBase.h"
#include "support/RecordingPopUpMgr.h"

namespace {

// The windows on the compiled sample layouts, in a running scene.
class FrontDoor : public ::testing::Test {
protected:
    // The search paths belong to a process-wide object, so they are saved before being replaced.
    // Without QB_BINARY_DIR the layouts are looked for in Res under the current directory. The
    // closing frame makes the scene current before a window is added.
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        m_SavedPaths = files.getSearchPaths();
        const char* bin = std::getenv("QB_BINARY_DIR");
        files.setSearchPaths({std::string(bin ? bin : ".") + "/Res/"});
        engine::Director::getInstance()->resetForTests();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
    }
    // The director lets go of the scene before the pool is cleared, so objects still waiting there
    // are released now and not during a later test. The search paths go back last.
    void TearDown() override {
        engine::Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(m_SavedPaths);
    }
    template <typename T>
    T* Add(T* window) {
        scene->addChild(window);
        return window;
    }

    engine::Scene* scene = nullptr;
    // Not handed to the windows: their requests reach it through shared state, so it has to live
    // as long as the test.
    testsupport::RecordingPopUpMgr popups;
    std::vector<std::string> m_SavedPaths;
};

TEST_F(FrontDoor, TermsConfirmShowsOnlyWhileAgreedAndEachOpeningAsksAgain) {
    NUiGameTerm* term = Add(NUiGameTerm::create());
    // Fatal checks, because the lines below dereference these controls; a layout without them ends
    // the test here instead of crashing it.
    ASSERT_NE(term->getpBtnConfirm(), nullptr);
    ASSERT_NE(term->getpPaneServiceCheck(), nullptr);
    EXPECT_FALSE(term->isVisible());

    term->SetUiVisible(true);
    EXPECT_FALSE(term->getpBtnConfirm()->isVisible());
    // Each call flips the agreement, and the confirm button and check mark follow it: on after the
    // first call, off after the second.
    term->OnServiceCheck(nullptr, 0);
    EXPECT_TRUE(term->GetAgree());
    EXPECT_TRUE(term->getpBtnConfirm()->isVisible());
    EXPECT_TRUE(term->getpPaneServiceCheck()->isVisible());
    term->OnServiceCheck(nullptr, 0);
    EXPECT_FALSE(term->getpBtnConfirm()->isVisible());
    EXPECT_FALSE(term->getpPaneServiceCheck()->isVisible());

    // Agrees once more before closing, so that the reopened window has a state to forget. Without
    // this call the checks below would pass even if nothing were reset.
    term->OnServiceCheck(nullptr, 0);
    term->SetUiVisible(false);
    term->SetUiVisible(true);
    EXPECT_FALSE(term->GetAgree());
    EXPECT_FALSE(term->getpBtnConfirm()->isVisible());
    EXPECT_FALSE(term->getpPaneServiceCheck()->isVisible());
}

TEST_F(FrontDoor, LanguageButtonsAskWithTheirIndex) {
    NUiGameLang* lang = Add(NUiGameLang::create());
    ASSERT_NE(lang->getBtnSelect(), nullptr);
    ASSERT_NE(lang->getPane(), nullptr);
    lang->SetUiVisible(true);
    EXPECT_FALSE(lang->getPane()->isVisible());
    lang->onSelectUp(nullptr, 0);
    EXPECT_FALSE(lang->getBtnSelect()->isVisible());
    EXPECT_TRUE(lang->getPane()->isVisible());

    // The index travels to the pop-up as text. These pairs fit (tag - 8) / 3: tag 17 gives 3 and
    // tag 20 gives 4.
    for (auto [tag, index] : std::vector<std::pair<int, const char*>>{{8, "0"}, {17, "3"}, {20, "4"}}) {
        popups.asked.clear();
        // Drops the pop-up of the previous tag, so the lookup below cannot return an old one with
        // a stale index.
        popups.Clear();
        lang->onLangUp(lang->GetFindTagUi(tag), 0);
        ASSERT_EQ(popups.asked.size(), 1u) << tag;
        EXPECT_EQ(popups.asked[0].type, NUiGameLang::kConfirmPopUp);
        EXPECT_EQ(popups.asked[0].contentsId, 1728);
        ASSERT_NE(popups.GetPopUp(eUI_POPUP_TYPE(NUiGameLang::kConfirmPopUp)), nullptr);
        EXPECT_EQ(popups.GetPopUp(eUI_POPUP_TYPE(NUiGameLang::kConfirmPopUp))->GetCustomData(), index) << tag;
    }
    // A tag between the language buttons asks nothing.
    popups.asked.clear();
    lang->onLangUp(lang->GetFindTagUi(7), 0);
    EXPECT_TRUE(popups.asked.empty());
}

TEST_F(FrontDoor, RegistrationRulesStopAtTheFirstFailure) {
    NUiGameReg* reg = Add(NUiGameReg::create());
    ASSERT_NE(reg->getpTextID(), nullptr);
    ASSERT_NE(reg->getpEditPW(), nullptr);
    // The rows fix the order of the rules as well as the limits. For the ID, 1 and 13 characters
    // are refused with 37 while 2 pass. "abc12" against "abc13" is both too short and mismatched,
    // and 41 shows that the mismatch is tested before the length (42). Wrong characters (43) come
    // next, then the need for both letters and digits (44).
    struct Case {
        const char* id;
        const char* pw;
        const char* again;
        int refused;  // 0: both checks pass
    } cases[] = {
        {"ab", "abc123", "abc123", 0},    {"", "abc123", "abc123", 36},
        {"a", "abc123", "abc123", 37},    {"abcdefghijklm", "abc123", "abc123", 37},
        {"ab_c", "abc123", "abc123", 38}, {"ab", "", "", 40},
        {"ab", "abc123", "abc124", 41},   {"ab", "abc12", "abc13", 41},
        {"ab", "abc12", "abc12", 42},     {"ab", "abcdefghij12345", "abcdefghij12345", 42},
        {"ab", "abc12!", "abc12!", 43},   {"ab", "abcdef", "abcdef", 44},
        {"ab", "123456", "123456", 44},
    };
    for (const Case& c : cases) {
        popups.asked.clear();
        // The ID check reads the displayed text, but the passwords go into the edit boxes, since
        // their displayed text holds only stars.
        reg->getpTextID()->SetText(c.id);
        reg->getpEditPW()->setText(c.pw);
        reg->getpEditPWRE()->setText(c.again);
        // The && skips the password check once the ID is refused, so a bad row raises exactly one
        // pop-up.
        const bool passed = reg->CheckID() && reg->CheckPW();
        EXPECT_EQ(passed, c.refused == 0) << c.id << " " << c.pw;
        if (c.refused) {
            ASSERT_EQ(popups.asked.size(), 1u) << c.id << " " << c.pw;
            EXPECT_EQ(popups.asked[0].type, 1);
            EXPECT_EQ(popups.asked[0].contentsId, c.refused) << c.id << " " << c.pw;
        } else {
            EXPECT_TRUE(popups.asked.empty());
        }
    }
}

TEST_F(FrontDoor, PasswordsShowAsStarsAndOpeningEmptiesEverything) {
    NUiGameReg* reg = Add(NUiGameReg::create());
    reg->getpEditPW()->setText("secret1");
    // The handler is called by hand to deliver the edit. Seven characters give seven stars, while
    // the edit box keeps the real text.
    reg->editBoxTextChanged(reg->getpEditPW(), "secret1");
    EXPECT_STREQ(reg->getpTextPW()->GetText(), "*******");
    reg->getpEditID()->setText("player");
    reg->editBoxReturn(reg->getpEditID());
    EXPECT_STREQ(reg->getpTextID()->GetText(), "player");
    // Opening clears the edit box as well as the shown text; otherwise the old password could
    // still be submitted behind an empty field.
    reg->SetUiVisible(true);
    EXPECT_STREQ(reg->getpTextID()->GetText(), "");
    EXPECT_STREQ(reg->getpTextPW()->GetText(), "");
    EXPECT_EQ(reg->getpEditPW()->getText(), "");
}

TEST_F(FrontDoor, PatchProgressShowsTheWindowAndGuardsAnEmptyVersion) {
    NUiGamePatch* patch = Add(NUiGamePatch::create());
    ASSERT_NE(patch->getpBarPrg(), nullptr);
    ASSERT_NE(patch->getpTextPrg(), nullptr);
    EXPECT_FALSE(patch->isVisible());
    // The first pair is shown as it is, and the second gives the share: 1 of 4 is 25%, or 0.25 on
    // the bar. The call also shows the window, which starts hidden.
    patch->SetPatchProgress(2, 3, 1, 4);
    EXPECT_TRUE(patch->isVisible());
    EXPECT_STREQ(patch->getpTextPrg()->GetText(), "2 / 3 (25%)");
    EXPECT_FLOAT_EQ(patch->getpBarPrg()->GetRate(), 0.25f);
    // A total of zero must give 0% and an empty bar, not a division by zero.
    patch->SetPatchProgress(3, 3, 0, 0);
    EXPECT_STREQ(patch->getpTextPrg()->GetText(), "3 / 3 (0%)");
    EXPECT_FLOAT_EQ(patch->getpBarPrg()->GetRate(), 0.0f);
}

TEST(GameApp, FrameShapeChoosesTheResolutionPolicy) {
    using engine::ResolutionPolicy;
    // Width over height decides: 1080x1920 is 0.5625 and fixes the width, while 1200x1920 (0.625)
    // and 1536x2048 (0.75) fix the height. The switch therefore lies between 0.5625 and 0.625; the
    // rows do not pin it down further.
    struct Case {
        float w, h;
        ResolutionPolicy policy;
    } cases[] = {
        {1200, 1920, ResolutionPolicy::FIXED_HEIGHT},
        {1080, 1920, ResolutionPolicy::FIXED_WIDTH},
        {1536, 2048, ResolutionPolicy::FIXED_HEIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(NGameApp::PolicyForFrame(c.w, c.h), c.policy) << c.w << "x" << c.h;
}

}  // namespace
