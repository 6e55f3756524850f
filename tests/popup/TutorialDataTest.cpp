/*
 * Checks the tutorial overlay against the compiled data set instead of tables made up by the test.
 * SetUp adds the data directory to the search path, and LoadStrings swaps the fixture's small
 * string table for the real one in a chosen language. The tests then cover the step texts, the
 * arrow's animation and the lock that one step puts on the monster screen. A test that reads step
 * texts has to call LoadStrings first.
 */
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "PopUpTestUtil.h"
#include "engine/base/FileUtils.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/TutorialArrow.h"

namespace {

// The overlay over the compiled sample data set: its arrow animation, its sheets and the step texts.
class TutorialData : public popuptest::PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        // Without the variable, the data is looked for in Res under the working directory.
        const char* bin = std::getenv("QB_BINARY_DIR");
        engine::FileUtils::getInstance().addSearchPath(std::string(bin ? bin : ".") + "/Res/", false);
        NGameConfig::ResetInstance();
    }
    void TearDown() override {
        // LoadStrings changes the language in the global configuration, so it is reset here as
        // well as in SetUp.
        NGameConfig::ResetInstance();
        PopUpTest::TearDown();
    }
    // Clears the loaded tables, sets the language and only then loads the string table, so that
    // its texts come in that language. Returns false if the table is not listed or does not load.
    static bool LoadStrings(int language) {
        NTblClearAll();
        g_pNGameConfig->SetLanguage(language, true);
        for (const NTblFile& f : g_NTblFiles)
            if (std::string(f.name) == "tb_String.tbl") return f.load(f.name);
        return false;
    }
};

TEST_F(TutorialData, EveryStepHasItsOwnTextInEveryLanguage) {
    std::string english[NUiGamePopUpTutorial::kStepCount];
    // English has to come first: its pass fills the array that the other languages are compared
    // with.
    for (int language : {eLANGUAGE_TYPE_EN, eLANGUAGE_TYPE_KR, eLANGUAGE_TYPE_JP, eLANGUAGE_TYPE_CHNTRD,
                         eLANGUAGE_TYPE_CHNSIM}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LoadStrings(language));
        std::set<std::string> distinct;
        for (int step = 0; step < NUiGamePopUpTutorial::kStepCount; ++step) {
            // The text is copied, since the next LoadStrings clears the table it came from.
            const std::string text = g_pNTblString->GetString(NUiGamePopUpTutorial::GetInfoString(step));
            EXPECT_FALSE(text.empty()) << step;
            EXPECT_EQ(text.find('%'), std::string::npos) << step;  // shown as it stands, never a format
            distinct.insert(text);
            if (language == eLANGUAGE_TYPE_EN)
                english[step] = text;
            else
                EXPECT_NE(text, english[step]) << step;  // translated, not the English fallback
        }
        // The set drops duplicates, so its size equals the step count only if no two steps share a
        // text.
        EXPECT_EQ(distinct.size(), size_t(NUiGamePopUpTutorial::kStepCount));
    }
}

TEST_F(TutorialData, TheOverlayLoadsItsArrowAndShowsAStepText) {
    ASSERT_TRUE(LoadStrings(eLANGUAGE_TYPE_EN));
    auto* overlay = dynamic_cast<NUiGamePopUpTutorial*>(Add(43, nullptr, nullptr));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsShow());  // a missing arrow animation fails the overlay's own build
    overlay->SetTutorialType(eTUTORIAL_TYPE(17));
    ASSERT_NE(overlay->getpInfoText(), nullptr);
    // Step 17 lies in the first range of texts: 1238 + 17 = 1255.
    EXPECT_EQ(std::string(overlay->getpInfoText()->GetText()), g_pNTblString->GetString(1255));
    EXPECT_TRUE(overlay->getpInfoBg()->isVisible());
}

// The step tables name the point the arrow points at: the arrow's animation puts its tip there and bobs just
// above it, so it never covers what lies above the target.
TEST_F(TutorialData, TheArrowsTipStaysOnItsPointThroughItsWholeMotion) {
    auto* overlay = dynamic_cast<NUiGamePopUpTutorial*>(Add(43, nullptr, nullptr));
    ASSERT_NE(overlay, nullptr);
    NUiPane* arrow = overlay->getpArrowAni();
    ASSERT_NE(arrow, nullptr);
    const engine::Vec2 point(300, 200);
    // No step is set here, so the test places and shows the arrow itself.
    arrow->setPosition(point);
    arrow->setVisible(true);
    // Both start far out of range, so the first frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        engine::Vec2 tip;
        ASSERT_TRUE(testsupport::TutorialArrowTip(overlay, &tip)) << frame;
        // The tip is brought into the overlay's space, the one in which the arrow's position was
        // set.
        const engine::Vec2 at = overlay->convertToNodeSpace(tip);
        EXPECT_NEAR(at.x, point.x, 1) << frame;
        lowest = std::min(lowest, at.y), highest = std::max(highest, at.y);
    }
    // With the point at y 200, the tip's lowest position must be within 1 of 200 and its highest
    // at most 216.
    EXPECT_NEAR(lowest, point.y, 1);
    EXPECT_LE(highest, point.y + 16);
    EXPECT_GT(highest, lowest);  // it moves
}

TEST_F(TutorialData, TheLeaderStepLocksThePartySlotsUntilItGoesHoweverItGoes) {
    ASSERT_TRUE(LoadStrings(eLANGUAGE_TYPE_EN));
    for (int step = 0; step < NUiGamePopUpTutorial::kStepCount; ++step)
        g_pNMyInfo->SetAlreadyTutorial(step, false);
    engine::RefPtr<NUiGameMonster> monster(new NUiGameMonster());
    ASSERT_TRUE(monster->Init());
    scene->addChild(monster.get(), 1);
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameMonster(monster.get());
    monster->SetUiVisible(true);
    Settle();  // the screen slides in
    NUiButton* leader = monster->GetSelectPartyCharBtn(0);
    ASSERT_NE(leader, nullptr);
    const engine::Size size = leader->getContentSize();
    // Taken after the screen has come to rest, as world coordinates measured earlier would miss
    // the button.
    const engine::Vec2 centre = leader->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));

    // The second pass also shows that the slots can be locked again after the first pass released
    // them.
    for (bool byClear : {false, true}) {
        SCOPED_TRACE(byClear);
        auto* overlay = dynamic_cast<NUiGamePopUpTutorial*>(Add(43, nullptr, nullptr));
        ASSERT_NE(overlay, nullptr);
        overlay->SetTutorialType(eTUTORIAL_TYPE(22));
        // Confirms that the step found its target and was not skipped.
        ASSERT_EQ(Get(43), overlay);
        EXPECT_TRUE(overlay->GetHole().containsPoint(overlay->convertToNodeSpace(centre)));
        EXPECT_FALSE(monster->m_bPartySlotEnable);
        // About 1.17 s, so if the tap below fails to close the step, the one-second wait is not
        // the reason.
        Frames(70);

        Tap(centre);  // a plain tap on the leader never closes this step
        EXPECT_FALSE(overlay->IsClosing());
        if (byClear)
            g_pNPopUpMgr->Clear();  // as a scene change takes it away
        else
            g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_TUTORIAL);
        // Checked before another frame runs: the lock has to go with the close or clear itself,
        // not with the overlay's later removal.
        EXPECT_TRUE(monster->m_bPartySlotEnable);
        Settle();
    }
    // The lobby manager forgets the screen before it is taken out of the scene.
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameMonster(nullptr);
    monster->removeFromParent();
}

}  // namespace
