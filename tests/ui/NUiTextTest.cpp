#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "anim/NKoAniAction.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "foundation/NTbl.h"
#include "tools/lib/NaniWriter.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiText.h"

namespace {

class TextTest : public uitest::UiTest {
protected:
    NUiText* AddText(float w, float h) {
        NUiText* text = NUiText::createNUi();
        text->setContentSize(engine::Size(w, h));
        scene->addChild(text);
        return text;
    }
};

}  // namespace

TEST_F(TextTest, GoalNumbersEndOnTheirValueAndReportOnce) {
    const std::string unit = g_pNTblString->GetString(NUiText::kHundredthsUnitStringId);
    struct Case {
        int from, to;
        float seconds;
        NUiText::eTEXT_GOAL_NUMBER_TYPE format;
        std::string shown;
    } cases[] = {
        {0, 100, 0.5f, NUiText::eTEXT_GOAL_PLUS, "+100"},
        {100, 40, 0.5f, NUiText::eTEXT_GOAL_COMMA, "40"},
        {0, 1234567, 0.2f, NUiText::eTEXT_GOAL_COMMA, "1,234,567"},
        {0, 55, 0.3f, NUiText::eTEXT_GOAL_PERCENT, "55%"},
        {0, 1234, 0.3f, NUiText::eTEXT_GOAL_HUNDREDTHS, "12.34" + unit},
        {7, 7, 1.0f, NUiText::eTEXT_GOAL_NUMBER, "7"},
        {0, -30, 0.2f, NUiText::eTEXT_GOAL_NUMBER, "-30"},
        // No time to count in: the goal at the first frame, and the end reported all the same.
        {0, 50, 0.0f, NUiText::eTEXT_GOAL_NUMBER, "50"},
        {10, 20, -1.0f, NUiText::eTEXT_GOAL_PLUS, "+20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        events.clear();
        NUiText* text = AddText(1000, 100);
        Record(text, eUI_EVENT_TEXT_GOAL);
        text->SetGoalNumber(c.from, c.to, c.seconds, c.format);
        EXPECT_TRUE(text->IsCounting());
        Frames(1);
        if (c.seconds >= 0.2f && c.from != c.to) {
            EXPECT_NE(std::string(text->GetText()), c.shown);
        }
        Frames(60);
        EXPECT_EQ(std::string(text->GetText()), c.shown);
        EXPECT_FALSE(text->IsCounting());
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(TextTest, NumbersFitAndPlacement) {
    NUiText* text = AddText(1000, 100);
    text->SetText(1234567, true);
    EXPECT_STREQ(text->GetText(), "1,234,567");
    text->SetText(1234567, false);
    EXPECT_STREQ(text->GetText(), "1234567");
    text->SetText(nullptr);
    EXPECT_STREQ(text->GetText(), "1234567");

    // Shrunk to fit the pane, or drawn as it is with the switch off.
    text->SetFontSize(24);
    float width = text->GetTextSize().width;
    ASSERT_GT(width, 0);
    text->setContentSize(engine::Size(width / 2, 100));
    EXPECT_FLOAT_EQ(text->getTextLabel()->getScale(), 0.5f);
    text->m_bFitToPane = false;
    text->SetText("1234567");
    text->setContentSize(engine::Size(width / 2, 100));
    EXPECT_FLOAT_EQ(text->getTextLabel()->getScale(), 1.0f);

    // An empty text is not placed until it gets a string; then alignment 4 centres it.
    NUiText* empty = AddText(200, 100);
    empty->SetTextAlign(4);
    EXPECT_EQ(empty->getTextLabel()->getPosition(), engine::Vec2(0, 0));
    empty->SetText("x");
    EXPECT_EQ(empty->getTextLabel()->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(empty->getTextLabel()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    // The pane's colour and highlight leave the font colour alone; the blink switches it.
    empty->SetFontColor(engine::Color3B(10, 20, 30));
    empty->setColor(engine::Color3B(0, 0, 0));
    empty->SetHighlightedColorRate(0.2f);
    EXPECT_EQ(empty->GetFontColor(), engine::Color3B(10, 20, 30));
    empty->SetFontColorAni(0.2f, engine::Color3B(255, 0, 0), engine::Color3B(0, 255, 0));
    EXPECT_EQ(empty->GetFontColor(), engine::Color3B(255, 0, 0));
    Frames(13);
    EXPECT_EQ(empty->GetFontColor(), engine::Color3B(0, 255, 0));
}

TEST_F(TextTest, NumberPaneDigitsPrefixGapAndAlignment) {
    // Digits 0 to 9 of widths 10 + i, the prefix 6 wide, the minus sign 4 wide.
    std::vector<std::pair<int, int>> frames;
    for (int i = 0; i < 10; ++i) frames.push_back({10 + i, 20});
    frames.push_back({6, 20});
    frames.push_back({4, 20});
    WriteSheet("digits", frames);

    NUiNumberPane* pane = NUiNumberPane::createNUi();
    pane->setContentSize(engine::Size(200, 40));
    EXPECT_EQ(pane->UpdateNumber(), -1.0f);  // no sheet yet
    ASSERT_EQ(pane->SetSamsFile("digits.nspr"), 1);
    ASSERT_TRUE(pane->GetBatch());
    EXPECT_EQ(pane->GetBatch()->getChildrenCount(), 1u);  // shows 0

    pane->SetIsX(true);
    pane->SetDigitGap(-5);
    pane->SetNumber(105);
    auto sprites = pane->GetBatch()->getChildren();
    ASSERT_EQ(sprites.size(), 4u);
    // From left to right: prefix, 1, 0, 5; each overlapping the one before by 5.
    const float widths[4] = {6, 11, 10, 15};
    const size_t order[4] = {3, 2, 1, 0};  // sprite k shows the k-th least significant entry
    float x = 0;
    for (int i = 0; i < 4; ++i) {
        auto* s = static_cast<engine::Sprite*>(sprites[order[i]]);
        EXPECT_EQ(s->getPositionX(), x);
        EXPECT_EQ(s->getTextureRect().size.width, widths[i]);
        x += widths[i] - 5;
    }
    EXPECT_EQ(pane->GetBatch()->getContentSize().width, 6 + 11 + 10 + 15 - 20);
    EXPECT_EQ(pane->SetNumber(105), -1.0f);

    // Right alignment: the left edge of the digits in the parent's space comes back.
    pane->setPosition(50, 0);
    pane->SetAlignType(NUiNumberPane::eNUMBER_ALIGN_RIGHT);
    EXPECT_FLOAT_EQ(pane->UpdateNumber(), 50 + 200 - 22);

    // A negative number draws its digits after the minus sign; fewer entries drop surplus sprites.
    pane->SetIsX(false);
    EXPECT_GE(pane->SetNumber(-7), 0.0f);
    EXPECT_EQ(pane->GetBatch()->getChildrenCount(), 2u);
    EXPECT_GE(pane->SetNumber(-2147483647 - 1), 0.0f);
    EXPECT_EQ(pane->GetBatch()->getChildrenCount(), 11u);

    // A sheet of digits and prefix only has no minus sign: a negative number shows nothing rather than
    // reading as the positive one.
    frames.pop_back();
    WriteSheet("digits11", frames);
    ASSERT_EQ(pane->SetSamsFile("digits11.nspr"), 1);
    pane->SetNumber(-7);
    EXPECT_EQ(pane->GetBatch()->getChildrenCount(), 0u);
    pane->SetNumber(7);
    EXPECT_EQ(pane->GetBatch()->getChildrenCount(), 1u);
}

// An animation made for a widget takes the widget's colour and opacity: a pressed button darkens it.
TEST_F(TextTest, AnimationMadeForAWidgetFollowsItsColourAndOpacity) {
    WriteSheet("fx", {{10, 10}});
    testsupport::NaniFile f;
    f.sheets = {"fx.nspr"};
    testsupport::NaniKey key;
    key.r = 255, key.g = 255, key.b = 255, key.a = 255;
    testsupport::NaniLayer layer;
    layer.name = "glow";
    layer.keys = {key};
    testsupport::NaniMotion motion;
    motion.layers = {layer};
    f.motions = {motion};
    ASSERT_TRUE(testsupport::WriteNaniFile(m_Dir + "fx.nani", f));

    NUiPane* pane = NUiPane::createNUi();
    scene->addChild(pane);
    pane->setColor(engine::Color3B(200, 100, 50));
    pane->setOpacity(128);
    NKoAniAction* ani = NKoAniAction::createForUi("fx.nani", pane);
    ASSERT_TRUE(ani);
    pane->runAction(ani);
    ani->PlayMotion(0, pane);
    engine::Sprite* sprite = ani->GetLayerSprite("glow");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(200, 100, 50));
    EXPECT_EQ(sprite->getOpacity(), 128);
}
