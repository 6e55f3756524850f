#include <cmath>
#include <vector>

#include "UiTestUtil.h"
#include "engine/render/Sprite.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiResizePane.h"

namespace {

class BarTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WriteSheet("bar", {{100, 10}});
    }
    NUiProgressBar* AddBar(int type) {
        NUiProgressBar* bar = NUiProgressBar::createNUi();
        bar->SetSamsFile("bar.nspr");
        bar->SetSprIdx(0);
        bar->SetProgressType(type);
        scene->addChild(bar);
        return bar;
    }
};

}  // namespace

TEST_F(BarTest, RateClampsAndShowsItsPartOfTheFrame) {
    NUiProgressBar* bar = AddBar(NUiProgressBar::ePROGRESS_BAR_RIGHT);
    bar->SetRate(1.7f);
    EXPECT_EQ(bar->GetRate(), 1.0f);
    bar->SetRate(-0.2f);
    EXPECT_EQ(bar->GetRate(), 0.0f);
    bar->SetRate(0.25f);
    // Filled from the right: the last quarter of the frame, moved to the right end.
    EXPECT_EQ(bar->getPaneSprite()->getTextureRect(), engine::Rect(75, 0, 25, 10));
    EXPECT_EQ(bar->getPaneSprite()->getPosition(), engine::Vec2(75, 0));
}

TEST_F(BarTest, LostSegmentWaitsThenSinksAndFades) {
    NUiProgressBar* bar = AddBar(NUiProgressBar::ePROGRESS_BAR_LEFT);
    bar->setPosition(10, 20);
    bar->SetRate(0.8f);
    bar->SetbShowChangeBar(true, 0);
    bar->SetRate(0.5f);
    bar->SetRate(0.5f);  // unchanged: no second segment
    ASSERT_EQ(bar->GetChangeBars().size(), 1u);
    const auto& seg = bar->GetChangeBars()[0];
    EXPECT_FLOAT_EQ(seg.rect.origin.x, 10 + 50);
    EXPECT_FLOAT_EQ(seg.rect.size.width, 30);
    EXPECT_FLOAT_EQ(seg.rect.origin.y, 20);
    Frames(29);  // less than 0.5 s
    ASSERT_EQ(bar->GetChangeBars().size(), 1u);
    EXPECT_FLOAT_EQ(bar->GetChangeBars()[0].alpha, 1.0f);
    int fading = 0;
    while (!bar->GetChangeBars().empty() && fading < 100) {
        Frames(1);
        ++fading;
    }
    // The frame that reaches 0.5 s starts the fade; 21 steps of 0.05 pass below 0 in single precision.
    EXPECT_LE(fading, 23);
    EXPECT_GE(fading, 20);
}

TEST_F(BarTest, AutoRateWrapsAndEnds) {
    struct Case {
        int type;
        float start, end, seconds;
        bool resetAtFull;
        std::vector<unsigned> events;
        float rate;
    } cases[] = {
        {0, 0.6f, 2.25f, 1.0f, false, {512, 512, 2048}, 0.25f},
        {0, 0.8f, 0.3f, 1.0f, false, {512, 2048}, 0.3f},
        {0, 0.2f, 1.0f, 0.5f, true, {512, 2048}, 0.0f},
        {1, 0.3f, 0.8f, 1.0f, false, {2048}, 0.8f},
        // No time to animate in: the same events at once.
        {0, 0.6f, 2.25f, 0.0f, false, {512, 512, 2048}, 0.25f},
        {0, 0.2f, 1.0f, -1.0f, true, {512, 2048}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " in " << c.seconds);
        events.clear();
        NUiProgressBar* bar = AddBar(c.type);
        Record(bar, eUI_EVENT_BAR_WRAP | eUI_EVENT_BAR_AUTO_END);
        bar->SetAutoRate(c.start, c.end, c.seconds, c.resetAtFull);
        Frames(150);
        EXPECT_EQ(events, c.events);
        EXPECT_NEAR(bar->GetRate(), c.rate, 1e-5);
        EXPECT_FALSE(bar->IsAutoRate());
    }
}

TEST_F(BarTest, NinePiecesStretchBetweenTheirCorners) {
    // Corners 20 x 20, edges and centre 10 x 10.
    WriteSheet("frame", {{20, 20}, {10, 10}, {0, 0}});
    NUiResizePane* pane = NUiResizePane::createNUi();
    ASSERT_EQ(pane->SetSamsFile("frame.nspr"), 1);
    pane->SetResizeType(NUiResizePane::eRESIZE_NINE);
    const int frames[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    for (int i = 0; i < 9; ++i) pane->SetResizeSprIdx(i, frames[i]);
    pane->setContentSize(engine::Size(300, 100));
    EXPECT_FLOAT_EQ(pane->GetPiece(4)->getScaleX(), 26);
    EXPECT_FLOAT_EQ(pane->GetPiece(4)->getScaleY(), 6);
    EXPECT_FLOAT_EQ(pane->GetPiece(1)->getScaleX(), 26);
    EXPECT_FLOAT_EQ(pane->GetPiece(1)->getScaleY(), 1);
    EXPECT_EQ(pane->GetPiece(8)->getPosition(), engine::Vec2(280, 0));
    EXPECT_EQ(pane->GetPiece(2)->getPosition(), engine::Vec2(280, 80));

    // Three pieces side by side never get narrower than their own widths.
    pane->SetResizeType(NUiResizePane::eRESIZE_THREE_H);
    pane->SetSizeWidth(10);
    EXPECT_EQ(pane->getContentSize().width, 20 + 10 + 20);

    // A piece of no size is shown unstretched instead of dividing by 0.
    pane->SetResizeSprIdx(1, 2);
    pane->setContentSize(engine::Size(300, 100));
    EXPECT_TRUE(std::isfinite(pane->GetPiece(1)->getScaleX()));
    EXPECT_TRUE(std::isfinite(pane->GetPiece(1)->getScaleY()));

    // A pulse of no duration shows its second colour.
    pane->SetColorAni(0, engine::Color3B(255, 0, 0), engine::Color3B(0, 0, 255));
    EXPECT_EQ(pane->getColor(), engine::Color3B(0, 0, 255));
    EXPECT_EQ(pane->GetPiece(0)->getColor(), engine::Color3B(0, 0, 255));
}
