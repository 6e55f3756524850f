/*
 * Dresses character slots, raid entries and reward icons through static NUiHelper calls and reads
 * sprite frames, sizes, positions and visibility back from the widgets. Tests that need table data
 * load their own rows first, because the helper looks a monster or raid up by ID in shared tables.
 * The fixture therefore resets the model state around each test, and Build supplies the panes that
 * a stCharSlotUi refers to. Null monsters, slots and panes are passed as well as normal ones.
 */
#include <string>

#include "UiTestUtil.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "support/ModelFixtures.h"
#include "ui/NUiHelper.h"

namespace {

class HelperTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        testsupport::ResetModelState();
    }
    void TearDown() override {
        // Done while the base fixture still stands, mirroring SetUp, so rows loaded here do not
        // reach the next test.
        testsupport::ResetModelState();
        UiTest::TearDown();
    }
    // A slot of fresh panes under one root, the button at x 100, stars 20 wide side by side.
    void Build(stCharSlotUi& slot) {
        // Kept in the member so that a test can take the whole slot off the scene with one
        // removeFromParent.
        root = NUiPane::createNUi();
        scene->addChild(root);
        // Hands the pane back as a plain NUiPane, which is why the button and texts are cast down
        // again; each cast holds because the object was created as that type in the same place.
        auto add = [&](NUiPane* p) {
            root->addChild(p);
            return p;
        };
        slot.setUiPane(add(NUiPane::createNUi()));
        auto* button = NUiButton::createNUi();
        button->setPositionX(100);
        slot.setUiBtn(static_cast<NUiButton*>(add(button)));
        slot.setUiPaneCharBg(add(NUiPane::createNUi()));
        slot.setUiPaneCharEdge(add(NUiPane::createNUi()));
        slot.setUiTextCharLevel(static_cast<NUiText*>(add(NUiText::createNUi())));
        slot.setUiTextEnLevel(static_cast<NUiText*>(add(NUiText::createNUi())));
        slot.m_GradeUi.setUiPane(add(NUiPane::createNUi()));
        for (int k = 0; k < 6; ++k) {
            NUiPane* star = add(NUiPane::createNUi());
            star->setContentSize({20, 20});
            star->setPositionX(20.0f * k);
            slot.m_GradeUi.m_UiStar[k] = star;
        }
    }
    NUiPane* root = nullptr;
};

}  // namespace

TEST_F(HelperTest, StarsAndElementFramesForEachGradeAndElement) {
    // Grades 2 and 3 are the two sides of the border between the star frames: 0 to 2 use 66, 3 to
    // 5 use 24.
    EXPECT_EQ(NUiHelper::GetStarSprIdx(2), 66);
    EXPECT_EQ(NUiHelper::GetStarSprIdx(3), 24);
    for (int grade = 0; grade < 6; ++grade) {
        for (int element = 0; element < 5; ++element) {
            SCOPED_TRACE("grade " + std::to_string(grade) + " element " + std::to_string(element));
            // The row's id must equal the first argument of stPlayerInfo below, since the slot's
            // grade and element come from that row.
            ASSERT_TRUE(testsupport::LoadCharTable({{.id = 9, .grade = grade, .attribute = element}}));
            stCharSlotUi slot;
            Build(slot);
            stPlayerInfo monster(9, 7, 1, 0, 0, 0, false, 0, 0, false);
            NUiHelper::SetBoxSlot(&monster, &slot, false);
            // One element picks both frames: element 3 gives edge 3 and background 8.
            EXPECT_EQ(slot.getUiPaneCharBg()->GetSprIdx(), element + 5);
            EXPECT_EQ(slot.getUiPaneCharEdge()->GetSprIdx(), element);
            for (int k = 0; k < 6; ++k) {
                // Grades count from 0, so grade 0 lights one star and grade 5 all six.
                EXPECT_EQ(slot.m_GradeUi.m_UiStar[k]->isVisible(), k <= grade) << "star " << k;
                if (k <= grade) EXPECT_EQ(slot.m_GradeUi.m_UiStar[k]->GetSprIdx(), grade < 3 ? 66 : 24);
            }
            // Grade 3 lights stars at x 0, 20, 40 and 60, so the width is 60, not 80, and the pane
            // starts at 100 - 30 = 70.
            const float w = 20.0f * grade;  // anchored at their left: from the first star's x to the last's
            EXPECT_FLOAT_EQ(slot.m_GradeUi.getUiPane()->getContentSize().width, w);
            EXPECT_FLOAT_EQ(slot.m_GradeUi.getUiPane()->getPositionX(), 100 - w * 0.5f);
            EXPECT_FALSE(slot.getUiTextEnLevel()->isVisible());  // enhance level 0
            root->removeFromParent();
        }
    }
}

// Layouts may put the stars inside the slot's button; the stars then stay in that slot, whatever the
// button's place among its neighbours.
TEST_F(HelperTest, StarsInsideTheButtonStayInItsSlot) {
    ASSERT_TRUE(testsupport::LoadCharTable({{.id = 9, .grade = 1}}));
    stCharSlotUi slot;
    Build(slot);
    NUiButton* button = slot.getUiBtn();
    button->setPositionX(185);
    NUiPane* grade = slot.m_GradeUi.getUiPane();
    // A node has one parent at a time, so the pane leaves root before it joins the button.
    grade->removeFromParentAndCleanup(false);
    button->addChild(grade);
    stPlayerInfo monster(9, 7, 1, 0, 0, 0, false, 0, 0, false);
    NUiHelper::SetBoxSlot(&monster, &slot, false);
    // Two stars at 0 and 20 span 20, and half of that left of 0 is -10; reckoned from the button's
    // x it would be 175.
    EXPECT_FLOAT_EQ(grade->getContentSize().width, 20);
    EXPECT_FLOAT_EQ(grade->getPositionX(), -10);  // about the button's own anchor, not 185 beside it
    root->removeFromParent();
}

TEST_F(HelperTest, BoxSlotWithoutMonsterRowOrEnhancement) {
    ASSERT_TRUE(testsupport::LoadCharTable({{.id = 9, .grade = 1}}));
    stCharSlotUi slot;
    Build(slot);
    // No monster means an empty slot: it stays visible with the empty frame, and its background is
    // hidden.
    NUiHelper::SetBoxSlot(nullptr, &slot, false);
    EXPECT_TRUE(slot.getUiPane()->isVisible());
    EXPECT_FALSE(slot.getUiPaneCharBg()->isVisible());
    EXPECT_EQ(slot.getUiPaneCharEdge()->GetSprIdx(), NUiHelper::kEmptySlotFrame);

    // The table has no row 77, so the whole slot is hidden. The same slot is used again below and
    // has to recover from that.
    stPlayerInfo unknown(77, 1, 1, 0, 0, 0, false, 0, 0, false);
    NUiHelper::SetBoxSlot(&unknown, &slot, false);
    EXPECT_FALSE(slot.getUiPane()->isVisible());

    // The fifth argument is the enhance level, shown as "+4". Passing true as the last argument of
    // SetBoxSlot hides it even at level 4.
    stPlayerInfo plus(9, 3, 1, 0, 4, 0, false, 0, 0, false);
    NUiHelper::SetBoxSlot(&plus, &slot, false);
    EXPECT_TRUE(slot.getUiTextEnLevel()->isVisible());
    EXPECT_STREQ(slot.getUiTextEnLevel()->GetText(), "+4");
    NUiHelper::SetBoxSlot(&plus, &slot, true);
    EXPECT_FALSE(slot.getUiTextEnLevel()->isVisible());

    // A slot with no widgets at all is skipped widget by widget.
    stCharSlotUi bare;
    NUiHelper::SetBoxSlot(&plus, &bare, false);
    NUiHelper::SetBoxSlot(nullptr, nullptr, false);
}

TEST_F(HelperTest, HolderRetainsOnceAndClearsTwice) {
    NUiPane* pane = NUiPane::createNUi();
    // The test's own reference keeps the pane alive whatever the slot releases, so its count can
    // still be read after the slot is gone.
    pane->retain();
    const unsigned before = pane->getReferenceCount();
    {
        stCharSlotUi slot;
        slot.setUiPane(pane);
        // Setting the same pane again must leave one reference, not two.
        slot.setUiPane(pane);
        EXPECT_EQ(pane->getReferenceCount(), before + 1);
        slot.Clear();
        slot.Clear();
        EXPECT_EQ(pane->getReferenceCount(), before);
        // Left set on purpose: the count checked after the block shows that the slot's destruction
        // releases its stars too.
        slot.m_GradeUi.m_UiStar[0] = pane;
    }
    EXPECT_EQ(pane->getReferenceCount(), before);
    pane->release();
}

TEST_F(HelperTest, RaidPanelIsLiftedOnceAndColoursStayInRange) {
    // Indexes outside the tables, 9 above and -1 below, fall back to the colour of index 0.
    EXPECT_EQ(NUiHelper::GetRaidListTitleColor(9, true), NUiHelper::GetRaidListTitleColor(0, true));
    EXPECT_EQ(NUiHelper::GetRaidListTimeStrokeColor(-1, true),
              NUiHelper::GetRaidListTimeStrokeColor(0, true));
    EXPECT_EQ(NUiHelper::GetRaidListTitleColor(3, false), engine::Color3B(237, 237, 237));

    testsupport::TblFixture<TblGuildRaid> raids(4);
    TblGuildRaid& row = raids.Add();
    row.nID = 1;
    row.nMapID = 7;  // beyond the colour tables
    ASSERT_TRUE(raids.LoadInto(*g_pNTblGuildRaid));
    // Equals the row's nID and the raid ID passed below, not its nMapID of 7.
    g_pNGuildInfo->m_RaidMapID = 1;
    stUiGuilRaidItem item;
    item.setUiPane(NUiPane::createNUi());
    item.getUiPane()->setPosition(50, 60);
    // The first call moves the panel from (50, 60) to (60, 70). A second lift would end at (70,
    // 80), so repeated refreshes must not add up.
    NUiHelper::SetRaidMobInfo(&item, 1, true);
    NUiHelper::SetRaidMobInfo(&item, 1, true);
    EXPECT_EQ(item.getUiPane()->getPosition(), engine::Vec2(60, 70));
    EXPECT_EQ(item.m_nRaidID, 1);
}

TEST_F(HelperTest, RewardIconsByKind) {
    NUiPane* pane = NUiPane::createNUi();
    struct Case {
        int kind, id, frame;
        float scale;
    } cases[] = {{1, 0, 25, 2},   {2, 0, 26, 1}, {3, 11, 28, 0.6f}, {5, 0, 27, 1},
                 {6, 404, 28, 1}, {8, 0, 16, 1}, {12, 0, 32, 1},    {4, 0, 28, 1}};
    // One pane serves all cases, so each call has to write the scale anew: kind 3 turns the 1
    // passed in into 0.6, and kind 5 right after it must be back at 1.
    for (const Case& c : cases) {
        NUiHelper::SetRewardIcon(pane, c.kind, c.id, c.kind == 1 ? 2.0f : 1.0f);
        EXPECT_EQ(pane->GetSprIdx(), c.frame) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(pane->getScale(), c.scale) << "kind " << c.kind;
    }
    NUiHelper::SetRewardIcon(nullptr, 1, 0, 1);
}
