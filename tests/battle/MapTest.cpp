/*
 * Checks the battle map: its layers and tiles, the timed passage between rounds, and the effects
 * that announce a round. The stage ID picks a table row, whose map number picks the sheet that
 * Init loads, so SetStageID has to come before Init. StartEdgeOut then begins the passage, and
 * RunPassage steps the director until the stage enters its round start. Recording versions of the
 * effect manager and the battle bar let the tests count what was asked for.
 */
#include "BattleTestUtil.h"
#include "battle/NItemMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Item.h"
#include "battle/NPlayerMgr.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/render/Sprite.h"
#include "support/RecordingScreens.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/StageWriter.h"

using namespace battletest;

namespace {

class MapTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        ASSERT_TRUE(engine::Image::writePNG(Path("map.png"), px.data(), 64, 64));
        testsupport::NsprSheet sheet;
        sheet.image = "map.png";
        auto frame = [](uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
            testsupport::NsprSprite s;
            s.x = x, s.y = y, s.w = w, s.h = h;
            return s;
        };
        // The first sprite is the 40 high one that the tile positions below are worked out from;
        // the second is 10 wide.
        sheet.sprites = {frame(0, 0, 60, 40), frame(0, 40, 10, 20), frame(10, 40, 50, 10)};
        ASSERT_TRUE(testsupport::WriteNsprFile(Path("map_05.nspr"), sheet));
        // Both rows name the same stage file and differ in the map: 10 leads to the sheet written
        // above, 11 to one that was not written.
        tblw::TableWriter stages = tblw::Schema("tb_NormalStage.tbl");
        stages.Row({{"nID", 1}, {"nStage", 1}, {"szStageFile", "st"}, {"nMapID", 10}})
            .Row({{"nID", 2}, {"nStage", 1}, {"szStageFile", "st"}, {"nMapID", 11}});
        Load(g_pNTblNormalStage, stages);
        tblw::TableWriter mobs = tblw::Schema("tb_Mob.tbl");
        // Mob 7 is an ordinary one, while 8 and 9 share type 2 and differ in nResID: 0 for mob 8,
        // 12 for mob 9. The boss test relies on that difference.
        mobs.Row({{"nID", 7}, {"eMobType", 0}}).Row({{"nID", 8}, {"eMobType", 2}, {"nResID", 0}});
        mobs.Row({{"nID", 9}, {"eMobType", 2}, {"nResID", 12}});
        Load(g_pNTblMob, mobs);
    }
    // Frames until the round passage reaches state 3; the seconds it took.
    float RunPassage(float limit = 6) {
        engine::Director* director = engine::Director::getInstance();
        float t = 0;
        // The limit ends the loop if the passage gets stuck, and the returned time then fails the
        // caller's range. If the stage is already in the round start state the loop does not run
        // and the result is 0.
        while (g_pNStage->GetStageState() != eSTAGE_STATE_ROUND_START && t < limit) {
            director->mainLoop(kDt);
            t += kDt;
        }
        return t;
    }
    NMap* Map() { return g_pNStage->GetMap(); }
};

TEST_F(MapTest, LayersAndSheetByMapNumber) {
    for (int i = 0; i < NMap::eLAYER_COUNT; ++i) {
        ASSERT_NE(Map()->GetLayer(i), nullptr);
        EXPECT_EQ(Map()->GetLayer(i)->getZOrder(), i);
        EXPECT_EQ(Map()->getChildByTag(i), Map()->GetLayer(i));
    }
    EXPECT_EQ(g_pNStage->getChildByTag(0), Map());
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    // The managers put their objects into the map's own layers, so the index here is also the
    // drawing order between them.
    const std::pair<engine::Node*, int> reached[] = {{eff->GetItemEffLayer(), 1},
                                                     {g_pNStage->GetItemMgr()->GetItemLayer(), 2},
                                                     {eff->GetMonsterBackEffLayer(), 3},
                                                     {eff->GetActiveSkillEffLayer(), 4},
                                                     {g_pNStage->GetMonsterMgr()->GetMonsterLayer(), 5},
                                                     {eff->GetPlayerBackEffLayer(), 6},
                                                     {g_pNStage->GetPlayerMgr()->GetPlayerLayer(), 7},
                                                     {eff->GetMobDamageEffLayer(), 8},
                                                     {eff->GetPlayerEffLayer(), 9},
                                                     {eff->GetMonsterEffLayer(), 10}};
    for (const auto& [layer, index] : reached) EXPECT_EQ(layer, Map()->GetLayer(index)) << index;

    ASSERT_TRUE(g_pNStage->SetStageID(2, true));  // map 11 is sheet 1: not there
    // A failed Init leaves no edge node behind, and the same map can be initialised again below
    // once the stage has a sheet.
    EXPECT_FALSE(Map()->Init());
    EXPECT_EQ(Map()->getEdgeSprNode(), nullptr);

    ASSERT_TRUE(g_pNStage->SetStageID(1, true));  // map 10 is sheet 5
    ASSERT_TRUE(Map()->Init());
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tile = Map()->GetTile(i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getTag(), 100 + i);
        EXPECT_FLOAT_EQ(tile->getScale(), 1.05f);
        // A tile is 40 * 1.05 = 42 high and each next one sits 8 lower than that: 0, 34, 68.
        // Neighbours therefore overlap by 8.
        EXPECT_FLOAT_EQ(tile->getPositionY(), i * 40 * 1.05f - 8 * i);
    }
    engine::Sprite* edge = Map()->getEdgeSprNode();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getPosition(), engine::Vec2(300, 585.5f));
    EXPECT_EQ(edge->getContentSize(), engine::Size(600, 749));
    ASSERT_EQ(edge->getChildrenCount(), 4u);
    EXPECT_FLOAT_EQ(edge->getChildren()[0]->getPositionY(), 749);
    // 590 is the edge's width of 600 less 10, the width of the second sprite.
    EXPECT_FLOAT_EQ(edge->getChildren()[3]->getPositionX(), 590);

    Map()->Clear();
    EXPECT_EQ(Map()->getEdgeSprNode(), nullptr);
    EXPECT_EQ(Map()->GetLayer(0)->getChildrenCount(), 0u);
}

TEST_F(MapTest, RoundPassageTimings) {
    auto* bar = new testsupport::RecordingUiGameBasic();
    g_pNStage->GetUiBattleMgr()->setUiGameBasic(bar);
    ASSERT_TRUE(g_pNStage->SetStageID(1, true));
    ASSERT_TRUE(Map()->Init());
    // The reference keeps the item readable after the passage has ended it, as bLive is checked
    // afterwards.
    engine::RefPtr<NObject_Item> lying(g_pNStage->GetItemMgr()->CreateItem(0, {100, 500}, {100, 500}));
    ASSERT_TRUE(lying && lying->bLive);
    Map()->StartEdgeOut(true);
    float first = RunPassage();
    // The opening passage takes 3.1 seconds; the later one below has a shorter first part, 0.7
    // instead of 1.5, and takes 2.3.
    EXPECT_NEAR(first, 1.5f + 0.8f + 0.8f, 0.1f);
    // The passage has to leave the map as Init placed it: the edge at full scale and tile 1 back
    // at 42 - 8 = 34.
    EXPECT_FLOAT_EQ(Map()->getEdgeSprNode()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(Map()->GetTile(1)->getPositionY(), 40 * 1.05f - 8);
    EXPECT_FALSE(lying->bLive);  // buff items vanish at the passage
    EXPECT_EQ(bar->setRoundCount, 1);

    g_pNStage->SetRound(2);
    // The stage must leave the round start state first, or RunPassage would return 0 at once.
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);  // a state without an entry of its own
    Map()->StartEdgeOut(false);
    EXPECT_NEAR(RunPassage(), 0.7f + 0.8f + 0.8f, 0.1f);
    EXPECT_EQ(bar->round, 2);
}

TEST_F(MapTest, PassageGoesOnWithoutAMapSheet) {
    auto* bar = new testsupport::RecordingUiGameBasic();
    g_pNStage->GetUiBattleMgr()->setUiGameBasic(bar);
    ASSERT_TRUE(g_pNStage->SetStageID(2, true));
    EXPECT_FALSE(Map()->Init());
    Map()->StartEdgeOut(true);
    float t = RunPassage();
    // Without a sheet a single part of 0.8 seconds remains, but the stage still has to reach the
    // round start or the battle would hang.
    EXPECT_NEAR(t, 0.8f, 0.05f);
    EXPECT_EQ(g_pNStage->GetStageState(), eSTAGE_STATE_ROUND_START);
    EXPECT_EQ(bar->maxRound, 0);  // no layout: no rounds
}

TEST_F(MapTest, BossWarningAndRoundHint) {
    ASSERT_TRUE(g_pNStage->SetStageID(1, true));
    // Each inner list is one round and each entry a mob ID with its position. Round 1 has no type
    // 2 mob, round 2 has mob 8 and round 3 has mob 9.
    ASSERT_TRUE(testsupport::WriteStageFile(
        Path("st.stage"), {{{7, 10, 10}}, {{7, 10, 10}, {8, 20, 20}}, {{7, 10, 10}, {9, 20, 20}}}));
    ASSERT_TRUE(g_pNStage->LoadStage());
    testsupport::RecordingEffectMgr* effects = Effects();
    auto count = [&](int id) { return effects->Count(id); };
    g_pNStage->SetRound(1);
    Map()->SetRoundMoveEffect();
    EXPECT_EQ(count(65) + count(34), 0);
    g_pNStage->SetRound(2);  // a boss without portrait: no warning, but the hint
    EXPECT_FALSE(Map()->BossRound());
    Map()->SetRoundMoveEffect();
    EXPECT_EQ(count(65), 1);
    g_pNMyInfo->m_Rank = 10;
    Map()->SetRoundMoveEffect();
    // Counts add up over the whole test, so a count still at 1 means that rank 10 brought no
    // second hint.
    EXPECT_EQ(count(65), 1);
    g_pNStage->SetRound(3);
    Map()->SetRoundMoveEffect();
    EXPECT_EQ(count(34), 1);
    ASSERT_FALSE(effects->m_Requests.empty());
    EXPECT_EQ(effects->m_Requests.back().Pos, engine::Vec2(300, 480));
    // Round 3 still holds mob 9, so the mode alone turns the answer to false.
    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    EXPECT_FALSE(Map()->BossRound());
}

}  // namespace
