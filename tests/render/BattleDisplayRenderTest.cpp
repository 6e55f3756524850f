// Pictures of the in-battle display over a running battle and of a result screen, from the sample data.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "app/shell/NGameApp.h"
#include "battle/NItemMgr.h"
#include "battle/NObject_Item.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NUiGameResult.h"
#include "foundation/NHelper.h"
#include "support/SampleBattle.h"
#include "ui/NUiNode.h"

namespace {

// A sample battle drawn off screen: teardown and drawing shared by the fixtures below.
class DrawnBattle : public testsupport::SampleBattleTest {
protected:
    void TearDown() override {
        if (m_context.getWidth() > 0) {
            engine::Scissor::reset();
            SampleBattleTest::TearDown();
            m_context.destroy();
            return;
        }
        SampleBattleTest::TearDown();
    }
    rendertest::Pixels Draw(const std::string& png) {
        engine::Renderer::beginFrame(engine::Color4F(0, 0, 0, 1));
        g_pNStage->visit();
        const char* dir = std::getenv("QB_BINARY_DIR");
        m_context.writePNG((dir ? std::string(dir) + "/" : std::string("/tmp/")) + png);
        return rendertest::Pixels{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    }
    engine::OffscreenContext m_context;
};

// The whole design screen (600 x 960) drawn at full size off screen.
class BattleDisplayRender : public DrawnBattle {
protected:
    void SetUp() override {
        SampleBattleTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        if (!m_context.create(600, 960, &error)) GTEST_SKIP() << "no off-screen GL context: " << error;
        engine::Renderer::setProjection(engine::Rect(0, 0, 600, 960));
        engine::Renderer::setViewport(engine::Rect(0, 0, 600, 960));
        engine::Renderer::onSurfaceCreated();
    }
};

TEST_F(BattleDisplayRender, DisplayOverARunningBattle) {
    Party({1, 4, 7});
    StartBattle(eGAME_MODE_QUEST);
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    Frames(120);
    Basic()->SetRound(1, g_pNStageInfo->GetMaxRound());
    Basic()->SetCombo(7);
    g_pNStage->GetPlayerMgr()->SetCurHP(g_pNStage->GetPlayerMgr()->GetMaxHP() * 3 / 4);
    Frames(60);
    rendertest::Pixels px = Draw("render_battle_display.png");
    // The party's hit-point bar at three quarters: green on its left, not on its right end.
    const engine::Color4B full = px.at(100, 208), lost = px.at(560, 208);
    EXPECT_GT(full.g, full.r + 40) << rendertest::describe(full);
    EXPECT_LT(lost.g, full.g - 40) << rendertest::describe(lost);
    // The first unit's slot button.
    EXPECT_FALSE(rendertest::near(px.at(118, 124), 0, 0, 0, 8));
    // The stage bar's frame at the top.
    EXPECT_TRUE(rendertest::near(px.at(30, 920), 0x1c, 0x24, 0x38, 20))
        << rendertest::describe(px.at(30, 920));
}

TEST_F(BattleDisplayRender, QuestResultScreen) {
    Party({1, 4});
    StartBattle(eGAME_MODE_QUEST);
    g_pNStage->SetGold(321);
    g_pNStage->SetExp(40);
    g_pNStage->AddEvoItem(12);
    g_pNStage->AddCapItem(9, 1);
    g_pNStage->GetUiBattleMgr()->SetVisibleNormalResult();
    ASSERT_TRUE(RunUntil([] { return Result()->GetFindTagUi(96)->isVisible(); }));
    Frames(30);
    rendertest::Pixels px = Draw("render_quest_result.png");
    // The gold group and the lobby button.
    EXPECT_TRUE(rendertest::near(px.at(300, 722), 0x3a, 0x30, 0x10, 30))
        << rendertest::describe(px.at(300, 722));
    EXPECT_TRUE(rendertest::near(px.at(520, 40), 0x60, 0x60, 0x30, 30))
        << rendertest::describe(px.at(520, 40));
}

}  // namespace

namespace {

struct Shape {
    int width, height;
};

// The battle on a window of another shape: the design screen sits between bands, as the battle scene places
// it.
class BattleShapeRender : public DrawnBattle, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        SampleBattleTest::SetUp();
        if (HasFatalFailure()) return;
        const Shape s = GetParam();
        std::string error;
        if (!m_context.create(s.width, s.height, &error))
            GTEST_SKIP() << "no off-screen GL context: " << error;
        NGameApp::ApplyFrameSize(float(s.width), float(s.height));
        engine::Director::getInstance()->onSurfaceCreated();
    }
};

// The speed and heal items come up on the arena's right edge (x 570): their pictures stand on the point a
// unit has to touch, inside the screen, on every window shape.
TEST_P(BattleShapeRender, ItemsOnTheRightEdgeStandWhollyOnTheScreen) {
    Party({1, 4, 7});
    StartBattle(eGAME_MODE_QUEST);
    NHelper::SetNodePosByResloution(g_pNStage);
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    Frames(120);
    struct Item {
        int kind;
        engine::Vec2 at;
        int r, g, b;
    };
    const Item items[] = {{2, {570, 500}, 0x4c, 0xb8, 0x4c}, {3, {570, 600}, 0xe8, 0x70, 0xb0}};
    std::vector<NObject_Item*> made;
    for (const Item& it : items) made.push_back(g_pNStage->GetItemMgr()->CreateItem(it.kind, it.at, it.at));
    Frames(2);
    const Shape s = GetParam();
    rendertest::Pixels px =
        Draw("render_battle_items_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png");
    // Points of the design to pixels of the window.
    const float scale = float(s.width) / engine::Director::getInstance()->getVisibleSize().width;
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i], nullptr);
        const Item& it = items[i];
        const engine::Vec2 c = made[i]->getParent()->convertToWorldSpace(it.at) * scale;
        const float half = 24 * scale;
        SCOPED_TRACE("item " + std::to_string(it.kind));
        // Its centre and both sides of it are its colour; a little beyond either side is not.
        for (float dx : {0.0f, -half + 4, half - 4})
            EXPECT_TRUE(rendertest::near(px.at(c.x + dx, c.y), it.r, it.g, it.b, 16))
                << dx << ": " << rendertest::describe(px.at(c.x + dx, c.y));
        for (float dx : {-half - 4, half + 4})
            EXPECT_FALSE(rendertest::near(px.at(c.x + dx, c.y), it.r, it.g, it.b, 16)) << dx;
        EXPECT_LT(c.x + half, float(s.width));
    }
}

// The header (the stage bar, loot counters, automatic play and pause) stands on the window's top edge; on a
// frame taller than the design it stands over the band, clear of the arena, so that nothing in the arena is
// drawn under it.
TEST_P(BattleShapeRender, TheHeaderStandsOnTheWindowsTopEdgeAndOnATallFrameClearOfTheArena) {
    Party({1, 4, 7});
    StartBattle(eGAME_MODE_QUEST);
    NHelper::SetNodePosByResloution(g_pNStage);
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    Frames(120);
    const Shape s = GetParam();
    rendertest::Pixels px =
        Draw("render_battle_header_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png");
    const float window = engine::Director::getInstance()->getVisibleSize().height;
    const float scale = float(s.width) / engine::Director::getInstance()->getVisibleSize().width;
    // The arena's free area ends 40 points below the design screen's top (its top wall).
    const float arenaTop = g_pNStage->convertToWorldSpace(engine::Vec2(0, 920)).y;
    const bool tall = window > 960.5f;
    engine::Node* bar = Basic()->GetFindTagUi(5);
    ASSERT_NE(bar, nullptr);
    const engine::Vec2 barTop = bar->convertToWorldSpace(engine::Vec2(0, bar->getContentSize().height));
    EXPECT_NEAR(barTop.y + 16, window, 1.0f) << "the stage bar's frame stands 16 points below the top";
    // Its frame is drawn where it stands.
    const engine::Vec2 mid = NUiNode::WorldCentre(bar) * scale;
    EXPECT_TRUE(rendertest::near(px.at(mid.x - 200 * scale, mid.y), 0x1c, 0x24, 0x38, 20))
        << rendertest::describe(px.at(mid.x - 200 * scale, mid.y));
    if (!tall) return;
    // The band under it and the duel and raid boss headers too, which other modes show in the stage bar's
    // place.
    for (int tag : {89, 79, 52, 5, 12, 14, 16, 1, 18}) {
        engine::Node* w = Basic()->GetFindTagUi(tag);
        ASSERT_NE(w, nullptr) << tag;
        EXPECT_GE(w->convertToWorldSpace(engine::Vec2(0, 0)).y, arenaTop - 0.5f) << "tag " << tag;
    }
}

// On a frame of the design's shape the header stands over the arena's top, where units and monsters move:
// it is drawn over all of them alike on a band of its own that leaves them in sight, dimmed. On a tall frame
// the header stands clear of the arena and a unit there is drawn as anywhere else.
TEST_P(BattleShapeRender, AUnitAtTheTopWallIsDrawnUnderTheHeaderYetInSight) {
    Party({1, 4, 7});
    StartBattle(eGAME_MODE_QUEST);
    NHelper::SetNodePosByResloution(g_pNStage);
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    Frames(120);
    NObject_Player* unit = g_pNStage->GetPlayerMgr()->GetPlayerAtIndex(0);
    ASSERT_NE(unit, nullptr);
    const Shape s = GetParam();
    const float scale = float(s.width) / engine::Director::getInstance()->getVisibleSize().width;
    // Stage points of the unit's centre; the top one lies in a gap between the header's pieces, the unit's
    // circle against the top wall.
    const engine::Vec2 middle(200, 500), top(200, 860), look(-20, -20);
    // A unit stands on its lowest point: its circle's centre lies above it.
    const engine::Vec2 foot = unit->getPosition() - unit->GetCircleCentre();
    auto place = [&](const engine::Vec2& centre) {
        unit->setPosition(unit->getParent()->convertToNodeSpace(g_pNStage->convertToWorldSpace(centre)) +
                          foot);
    };
    auto sample = [&](const engine::Vec2& at) {
        const engine::Vec2 p = g_pNStage->convertToWorldSpace(at) * scale;
        return Draw("render_battle_top_unit.png").at(p.x, p.y);
    };
    place(middle);
    const engine::Color4B own = sample(middle + look), bare = sample(top + look);
    place(top);
    const engine::Color4B underHeader = sample(top + look);
    auto sum = [](const engine::Color4B& c) { return c.r + c.g + c.b; };
    const bool tall = engine::Director::getInstance()->getVisibleSize().height > 960.5f;
    SCOPED_TRACE("own " + rendertest::describe(own) + ", bare " + rendertest::describe(bare) +
                 ", at the top " + rendertest::describe(underHeader));
    if (tall) {
        EXPECT_TRUE(rendertest::near(underHeader, own.r, own.g, own.b, 4));
        return;
    }
    EXPECT_LE(underHeader.r, own.r + 2);
    EXPECT_LE(underHeader.g, own.g + 2);
    EXPECT_LE(underHeader.b, own.b + 2);
    EXPECT_LT(sum(underHeader) + 60, sum(own)) << "not under the header's band";
    EXPECT_FALSE(rendertest::near(underHeader, bare.r, bare.g, bare.b, 30)) << "the unit is hidden";
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleShapeRender,
                         ::testing::Values(Shape{540, 1080}, Shape{600, 960}, Shape{640, 960},
                                           Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
