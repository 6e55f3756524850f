// Pictures of the in-battle display over a running battle and of a result screen, from the sample data.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RenderTestUtil.h"
#include "app/shell/NGameApp.h"
#include "battle/NEffectMgr.h"
#include "battle/NGameScene.h"
#include "battle/NItemMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Item.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGameMobHp.h"
#include "battle/NUiGameResult.h"
#include "engine/base/MainQueue.h"
#include "engine/render/Sprite.h"
#include "foundation/NHelper.h"
#include "support/FrameShapes.h"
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

// The pictures an effect plays on a mark are centred on the mark.
void EffectsStandOnTheirMark(NUiPane* mark) {
    ASSERT_NE(mark, nullptr);
    const engine::Vec2 centre = NUiNode::WorldCentre(mark);
    int drawn = 0;
    for (engine::Node* child : mark->getChildren()) {
        if (child == mark->getPaneSprite() || !dynamic_cast<engine::Sprite*>(child)) continue;
        ++drawn;
        const engine::Rect box = child->worldBoundingBox();
        EXPECT_NEAR(box.getMidX(), centre.x, 1.0f);
        EXPECT_NEAR(box.getMidY(), centre.y, 1.0f);
    }
    EXPECT_GT(drawn, 0) << "the mark plays no effect";
}

// Each party card draws its frame and its portrait on one centre, and the markers it shows over them (the
// turn frame, its sparks, the armed rings, the turn count's halo) stand on the mark they belong to, not
// half a picture up and to the right of it, under the next card.
TEST_F(BattleDisplayRender, EachPartyCardsFramePortraitAndMarkersShareTheirCentres) {
    Party({1, 4, 7});
    StartBattle(eGAME_MODE_QUEST);
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    Frames(120);
    const rendertest::Pixels px = Draw("render_battle_cards.png");
    NUiGameBasic* ui = Basic();
    auto widget = [ui](int slot, int tag) {
        return ui->GetFindTagUi(slot * NUiGameBasic::kSlotTagStep + tag);
    };
    // Along a line of the card: the frame's outer edges are the first and last pixels of the frame's colour,
    // the portrait's edges the first pixels off the plate inside them.
    struct Span {
        float frame, portrait;
    };
    auto centres = [&px](engine::Vec2 from, engine::Vec2 step, int count, engine::Color4B bar) {
        std::vector<engine::Color4B> line;
        for (int i = 0; i < count; ++i) line.push_back(px.at(from.x + step.x * i, from.y + step.y * i));
        auto isBar = [&](int i) { return rendertest::near(line[i], bar.r, bar.g, bar.b, 20); };
        auto isPlate = [&](int i) { return rendertest::near(line[i], 0x2c, 0x3e, 0x6e, 16); };
        int first = 0, last = count - 1;
        while (first < count && !isBar(first)) ++first;
        while (last > first && !isBar(last)) --last;
        int in = first, out = last;
        while (in < out && isBar(in)) ++in;
        while (out > in && isBar(out)) --out;
        while (in < out && isPlate(in)) ++in;
        while (out > in && isPlate(out)) --out;
        return Span{(first + last) / 2.0f, (in + out) / 2.0f};
    };
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("card " + std::to_string(slot));
        NUiPane* card = widget(slot, 41);
        ASSERT_NE(card, nullptr);
        const engine::Vec2 c = NUiNode::WorldCentre(card);
        // The lines keep clear of the corner marks and of the turn count's halo.
        const engine::Color4B side = px.at(c.x - 45, c.y + 8), foot = px.at(c.x - 12, c.y - 45);
        const Span across = centres(engine::Vec2(c.x - 54, c.y + 8), engine::Vec2(1, 0), 109, side);
        const Span up = centres(engine::Vec2(c.x - 12, c.y - 54), engine::Vec2(0, 1), 109, foot);
        EXPECT_NEAR(across.frame, 54, 1.5);
        EXPECT_NEAR(up.frame, 54, 1.5);
        EXPECT_NEAR(across.portrait, across.frame, 1.5) << "the portrait stands beside its frame's middle";
        EXPECT_NEAR(up.portrait, up.frame, 1.5) << "the portrait stands above or below its frame's middle";

        for (int tag : {42, 43, 44}) {
            NUiPane* marker = widget(slot, tag);
            ASSERT_NE(marker, nullptr) << tag;
            EXPECT_LT(NUiNode::WorldCentre(marker).distance(c), 1.0f) << tag;
        }
        for (int tag : {42, 44, 49, 50}) {
            SCOPED_TRACE(tag);
            EffectsStandOnTheirMark(widget(slot, tag));
        }
        NUiPane* sparks = widget(slot, 43);
        ASSERT_EQ(sparks->getChildrenCount(), 1u);
        EXPECT_LT(sparks->convertToWorldSpace(sparks->getChildren().front()->getPosition()).distance(c),
                  1.0f);
    }
    // A monster's turn mark plays the same effects.
    NObject_Monster* monster = g_pNStage->GetMonsterMgr()->GetMonsterAtIndex(0);
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(monster->getUiHp(), nullptr);
    for (NUiPane* mark : {monster->getUiHp()->getpPaneOkAni(), monster->getUiHp()->getpPaneGoAni()})
        EffectsStandOnTheirMark(mark);
}

// The turn banner is a picture of words: a Korean player reads it in Korean on the same plate. The English
// sheet is still cached and in use when the language changes; the next banner shows the new words.
TEST_F(BattleDisplayRender, TheTurnBannerIsDrawnInThePlayersLanguage) {
    Party({1, 4, 7});
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    ASSERT_TRUE(g_pNStage->SetStageID(101, true));
    engine::Director::getInstance()->runWithScene(NGameScene::scene());
    // The banner's picture on the design screen; empty while none shows.
    auto plate = [] {
        for (const auto& e : g_pNStage->GetEffectMgr()->GetEffectArray())
            if (e->nObjID == 25 && e->bLive && !e->getChildren().empty()) {
                const engine::Rect box = e->getChildren().front()->boundingBox();
                return engine::Rect(e->convertToWorldSpace(box.origin), box.size);
            }
        return engine::Rect();
    };
    ASSERT_TRUE(RunUntil([&] { return plate().size.width > 0; }, 60 * 60))
        << "the player's turn shows no banner";
    Frames(2);
    const engine::Rect where = plate();
    const rendertest::Pixels english = Draw("render_turn_banner_en.png");
    // Its end lets the player aim.
    ASSERT_TRUE(RunUntil([] { return g_pNStage->GetPlayerMgr()->GetAttackState() != eATTACK_STATE_BANNER; }));

    g_pNGameConfig->SetLanguage(eLANGUAGE_TYPE_KR, true);
    g_pNStage->GetPlayerMgr()->StartPlayerTurn();
    // The Korean picture is not cached yet: it loads in the background before the next frame.
    for (int i = 0; i < 500 && engine::TextureCache::getInstance().getPendingLoadCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::MainQueue::getInstance().drain();
    }
    Frames(3);
    // The same frame at the same place (the banner grows as it fades).
    const engine::Rect now = plate();
    ASSERT_NEAR(now.getMidX(), where.getMidX(), 1);
    ASSERT_NEAR(now.getMidY(), where.getMidY(), 1);
    ASSERT_NEAR(now.size.width / now.size.height, where.size.width / where.size.height, 0.01);
    const rendertest::Pixels korean = Draw("render_turn_banner_kr.png");

    // The words stand in the middle of the plate (on the screen's part of it): white ink in both pictures,
    // in other places.
    const int midX = static_cast<int>(where.getMidX()), midY = static_cast<int>(where.getMidY());
    int inkEnglish = 0, inkKorean = 0, differ = 0;
    for (int y = midY - 18; y < midY + 18; ++y)
        for (int x = std::max(0, midX - 150); x < std::min(600, midX + 150); ++x) {
            const engine::Color4B a = english.at(x, y), b = korean.at(x, y);
            inkEnglish += a.r > 160 && a.g > 160 && a.b > 160;
            inkKorean += b.r > 160 && b.g > 160 && b.b > 160;
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 200;
        }
    EXPECT_GT(inkEnglish, 300);
    EXPECT_GT(inkKorean, 300);
    EXPECT_GT(differ, 300) << "the Korean banner shows the English words";
    // The plate beside and below the words is the same in both.
    for (engine::Vec2 p :
         {engine::Vec2(where.getMinX() + 15, midY), engine::Vec2(midX, where.getMinY() + 8)}) {
        EXPECT_TRUE(rendertest::near(english.at(p.x, p.y), 0x20, 0x20, 0x40, 16))
            << p.x << ", " << p.y << ": " << rendertest::describe(english.at(p.x, p.y));
        EXPECT_TRUE(rendertest::near(korean.at(p.x, p.y), 0x20, 0x20, 0x40, 16))
            << p.x << ", " << p.y << ": " << rendertest::describe(korean.at(p.x, p.y));
    }
}

}  // namespace

namespace {

using testsupport::Shape;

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

INSTANTIATE_TEST_SUITE_P(Shapes, BattleShapeRender, testsupport::FrameShapes(), testsupport::ShapeName);

}  // namespace
