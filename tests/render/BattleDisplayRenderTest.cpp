// Pictures of the in-battle display over a running battle and of a result screen, from the sample data.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "battle/NUiGameResult.h"
#include "support/SampleBattle.h"

namespace {

// The whole design screen (600 x 960) drawn at full size off screen.
class BattleDisplayRender : public testsupport::SampleBattleTest {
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
    void TearDown() override {
        if (m_context.getWidth() > 0) {
            engine::Scissor::reset();
            SampleBattleTest::TearDown();
            m_context.destroy();
            return;
        }
        SampleBattleTest::TearDown();
    }
    rendertest::Pixels Draw(const char* png) {
        engine::Renderer::beginFrame(engine::Color4F(0, 0, 0, 1));
        g_pNStage->visit();
        const char* dir = std::getenv("QB_BINARY_DIR");
        m_context.writePNG((dir ? std::string(dir) + "/" : std::string("/tmp/")) + png);
        return rendertest::Pixels{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    }
    engine::OffscreenContext m_context;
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
