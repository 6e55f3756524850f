// The pieces of the battle flow: state entries and turn checks, aiming, the round's monsters, leader
// skills, the reward split and the drop rules.
#include "BattleTestUtil.h"
#include "battle/NItemMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"
#include "model/NGuildInfo.h"
#include "support/ModelFixtures.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/StageWriter.h"

using namespace battletest;

namespace {

// Gives the tests one playable character and two monster kinds that share one generated sheet.
// Parties and stage rows are left to the helpers, so a test builds only what it needs and calls
// the managers' Init itself once that data is in place.
class StageFlowTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        testsupport::ResetModelState();
        // A 64 by 64 opaque white image, four bytes a pixel, leaves room for the 60 by 60 sprites
        // cut from it.
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        ASSERT_TRUE(engine::Image::writePNG(Path("unit.png"), px.data(), 64, 64));
        testsupport::NsprSheet sheet;
        sheet.image = "unit.png";
        testsupport::NsprSprite s;
        s.w = s.h = 60;
        sheet.sprites = {s, s, s};
        ASSERT_TRUE(testsupport::WriteNsprFile(Path("ch_0001_M.nspr"), sheet));
        tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
        // Later numbers lean on this row: 100 hit points a unit add up to the party's maximum, and
        // leader skill 9 stays without effect until a test loads a tb_LeaderSkill row with that
        // id.
        chars.Row({{"nID", 1},
                   {"nHP", 100},
                   {"nOffence", 10},
                   {"nDensity", 1},
                   {"nMoveDist", 1000},
                   {"nTurn", 2},
                   {"nResID", 1},
                   {"nLeaderSkillID", 9}});
        Load(g_pNTblChar, chars);
        tblw::TableWriter mobs = tblw::Schema("tb_Mob.tbl");
        // Monster 100 is the ordinary one and 101, with eMobType 2, plays the boss. The 50 hit
        // points are the value the counter strike test expects to find untouched.
        mobs.Row({{"nID", 100}, {"nHP", 50}, {"nDensity", 1}, {"nTurn", 1}, {"nResID", 1}})
            .Row({{"nID", 101}, {"eMobType", 2}, {"nHP", 50}, {"nDensity", 1}, {"nTurn", 1}, {"nResID", 1}});
        Load(g_pNTblMob, mobs);
        g_pNStage->InitializeWorld(200, 20);
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::seed(3);
    }
    // Puts n copies of character 1 into party 0, with server indexes counting from 10: Party(3)
    // gives 10, 11 and 12 in slots 0 to 2. It fills only the player's own data; the units appear
    // once NPlayerMgr::Init runs, so call this first.
    void Party(int n) {
        for (int i = 0; i < n; ++i) {
            stPlayerInfo p(1, 1, 10 + i, 0, 0, 0, false, 0, 0, false);
            g_pNMyInfo->AddPlayerInfo(p);
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, i, 10 + i);
        }
        g_pNMyInfo->SetSelectPartyIdx(0);
    }
    // Loads a single stage row with id 1. Its file name "st" stands for st.stage, which the test
    // has to write before LoadStage.
    void Stages(int gold) {
        tblw::TableWriter stages = tblw::Schema("tb_NormalStage.tbl");
        stages.Row({{"nID", 1}, {"nWorld", 2}, {"nStage", 1}, {"szStageFile", "st"}, {"nGold", gold}});
        Load(g_pNTblNormalStage, stages);
    }
    int Count(int id) const { return Effects()->Count(id); }
    // Runs the main loop n times by hand, so time moves only here. The waits below count 6 frames
    // as 0.1 s and 60 as a second.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
    }
};

// Entering ROUND_CLEAR moves on to the following state within the same call, so the result can be
// read without running a frame. The limit is exclusive: 31 gold opens the reward, 30 ends the
// stage.
TEST_F(StageFlowTest, LastRoundGoesToTheRewardOnlyAbove30Gold) {
    for (auto [gold, next] : {std::pair{31, eSTAGE_STATE_REWARD}, {30, eSTAGE_STATE_STAGE_CLEAR}}) {
        Stages(gold);
        ASSERT_TRUE(testsupport::WriteStageFile(Path("st.stage"), {{{100, 100, 600}}, {{100, 100, 600}}}));
        ASSERT_TRUE(g_pNStage->SetStageID(1, true));
        ASSERT_TRUE(g_pNStage->LoadStage());
        // The layout has two rounds and loading starts at the first, so this makes the coming
        // round clear the last one.
        g_pNStage->SetRound(2);
        g_pNStage->SetStageState(eSTAGE_STATE_ROUND_CLEAR);
        EXPECT_EQ(g_pNStage->GetStageState(), next) << gold;
        if (next == eSTAGE_STATE_REWARD) {
            // The reward's second round clear ends the stage.
            g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);
            g_pNStage->SetStageState(eSTAGE_STATE_ROUND_CLEAR);
            EXPECT_EQ(g_pNStage->GetStageState(), eSTAGE_STATE_STAGE_CLEAR);
        }
        // Leaves the end state before the next pass, because entering the state that is already
        // current has no effect.
        g_pNStage->SetStageState(eSTAGE_STATE_CLEAR);
    }
    // A round left: the next round's passage.
    Stages(100);
    ASSERT_TRUE(testsupport::WriteStageFile(Path("st.stage"), {{{100, 100, 600}}, {{100, 100, 600}}}));
    ASSERT_TRUE(g_pNStage->SetStageID(1, true));
    ASSERT_TRUE(g_pNStage->LoadStage());
    // The fresh load put the round back to 1, so one is still to come. With 100 gold this also
    // shows that the reward is not considered before the last round.
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_CLEAR);
    EXPECT_EQ(g_pNStage->GetStageState(), eSTAGE_STATE_MOVE_NEXT_ROUND);
    EXPECT_EQ(g_pNStage->GetRound(), 2);
}

TEST_F(StageFlowTest, ReenteringAStateDoesNothing) {
    Party(1);
    g_pNStage->GetPlayerMgr()->Init();
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_PLAYER);
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_PLAYER);
    // Effect 25 is counted once though the state was set twice: the entry work must not run again
    // for the current state.
    EXPECT_EQ(Count(25), 1);
}

// The pause holds what ran in the battle; a window opened over the paused battle (a tutorial, a
// give-up confirmation, a new monster's reveal) still plays its animations and counts its time.
TEST_F(StageFlowTest, PauseHoldsTheBattleButNotWhatOpensOverIt) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    Frames(1);
    int battleTicks = 0, windowTicks = 0;
    engine::Node* battle = engine::Node::create();
    scene->addChild(battle);
    // Interval 0 ticks on every frame the node is running, so an unchanged counter proves the node
    // was held.
    battle->schedule([&](float) { ++battleTicks; }, "tick", 0, engine::kRepeatForever, 0);
    battle->runAction(engine::MoveBy::create(10, engine::Vec2(100, 0)));
    Frames(3);
    const float held = battle->getPositionX();
    ASSERT_GT(held, 0);

    // The order matters: the battle node is already running and gets held, while the window is
    // created after this call and must stay free.
    g_pNStage->SetPause(true, false);
    ASSERT_TRUE(g_pNStage->IsPause());
    const int ticksAtPause = battleTicks;
    engine::Node* window = engine::Node::create();
    scene->addChild(window);
    window->schedule([&](float) { ++windowTicks; }, "tick", 0, engine::kRepeatForever, 0);
    window->runAction(engine::MoveBy::create(1, engine::Vec2(10, 0)));
    // Half a second, which is half of the window's one-second move: it has left 0 but not yet
    // arrived at 10.
    Frames(30);
    EXPECT_EQ(battleTicks, ticksAtPause);
    EXPECT_FLOAT_EQ(battle->getPositionX(), held);
    EXPECT_GT(windowTicks, 0);
    EXPECT_GT(window->getPositionX(), 0) << "the window's animation stood still under the pause";

    g_pNStage->SetPause(false, false);
    // With the 30 frames before, the window has now had 70, more than its move needs, so it must
    // rest at exactly 10. Resuming the battle may neither restart nor stop it.
    Frames(40);
    EXPECT_GT(battleTicks, ticksAtPause);
    EXPECT_GT(battle->getPositionX(), held);
    EXPECT_FLOAT_EQ(window->getPositionX(), 10);
}

// Both sides stand at 0 hit points, so only the turn flag can decide: the player's turn gives
// STAGE_CLEAR, the other side's gives STAGE_FAIL.
TEST_F(StageFlowTest, PvPTiesGoToTheSideThatHadTheTurn) {
    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    for (auto [playerTurn, result] :
         {std::pair{true, eSTAGE_STATE_STAGE_CLEAR}, {false, eSTAGE_STATE_STAGE_FAIL}}) {
        // The previous pass ended in a result state, so the check has to be entered anew.
        g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);
        g_pNStage->GetPlayerMgr()->SetMaxHP(10);
        g_pNStage->GetMonsterMgr()->SetMaxHP(10);
        g_pNStage->GetPlayerMgr()->SetCurHP(0);
        g_pNStage->GetMonsterMgr()->SetCurHP(0);
        g_pNStage->SetBattleTurnPlayer(playerTurn);
        // Calls the check directly, so the outcome does not depend on how many frames pass.
        g_pNStage->BattleTurnCheckProc(kDt);
        EXPECT_EQ(g_pNStage->GetStageState(), result);
    }
}

TEST_F(StageFlowTest, PartyStandsEvenlyAcrossTheArena) {
    Party(3);
    // The helper has to be set before Init to join as the fourth unit. It shows in both results:
    // four positions 120 apart, and 4 x 100 = 400 hit points.
    g_pNMyInfo->m_SelectHelperPlayer = stPlayerInfo(1, 1, 99, 0, 0, 0, false, 0, 0, false);
    g_pNStage->GetPlayerMgr()->Init();
    std::vector<float> xs;
    for (int i = 0; i < g_pNStage->GetPlayerMgr()->GetPlayerCount(); ++i)
        xs.push_back(g_pNStage->GetPlayerMgr()->GetPlayerAtIndex(i)->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{120, 240, 360, 480}));
    EXPECT_EQ(g_pNStage->GetPlayerMgr()->GetMaxHP(), 400);
}

// Starts at the moment a player may aim: three units in place, the player's turn, the attack state
// READY.
class AimTest : public StageFlowTest {
protected:
    void SetUp() override {
        StageFlowTest::SetUp();
        Party(3);
        NPlayerMgr* party = g_pNStage->GetPlayerMgr();
        party->Init();
        // The arrow that the aiming tests ask for comes from the effect manager, so it is set up
        // before the first touch.
        g_pNStage->GetEffectMgr()->Init();
        g_pNStage->SetStageState(eSTAGE_STATE_TURN_PLAYER);
        party->SetAttackState(eATTACK_STATE_READY);
        // The unit whose turn it is, and so the one a valid drag fires. The pointer is borrowed
        // from the party manager.
        unit = party->GetTurnPlayer();
        ASSERT_NE(unit, nullptr);
    }
    // One finger from the start, dragged by d; the release or a cancel.
    void Drag(engine::Vec2 d, bool cancel = false, engine::Vec2 start = {300, 300}) {
        // RefPtr takes a reference of its own, so the one from new is given back at once and the
        // touch is freed when t goes out of scope.
        engine::RefPtr<engine::Touch> t(new engine::Touch(1, start));
        t->release();
        g_pNStage->TouchesBegan({t.get()});
        t->moveTo(start + d);
        g_pNStage->TouchesMoved({t.get()});
        if (cancel)
            g_pNStage->TouchesCancelled({t.get()});
        else
            g_pNStage->TouchesEnded({t.get()});
    }
    NObject_Player* unit = nullptr;
};

// The length of the drag decides, not its direction: 79 points to the right are too short, 80
// downwards are enough.
TEST_F(AimTest, EightyPointsMakeAShotSeventyNineDoNot) {
    Drag({79, 0});
    EXPECT_FALSE(unit->bShot);
    EXPECT_EQ(g_pNStage->GetPlayerMgr()->GetAttackState(), eATTACK_STATE_READY);
    // A drag that was too short also clears the aim start, and the unit stays ready, so the next
    // drag begins afresh.
    EXPECT_EQ(g_pNStage->GetAimStart(), engine::Vec2());
    Drag({0, -80});
    EXPECT_TRUE(unit->bShot);
    EXPECT_EQ(g_pNStage->GetPlayerMgr()->GetAttackState(), eATTACK_STATE_ATTACK);
}

TEST_F(AimTest, ArrowScaleStopsAtFour) {
    engine::RefPtr<engine::Touch> t(new engine::Touch(1, {300, 300}));
    t->release();
    g_pNStage->TouchesBegan({t.get()});
    // A pull of 350 points, long enough to reach the limit of the scale. The finger is not lifted,
    // because the arrow is looked at while aiming is still going on.
    t->moveTo({300, 650});
    g_pNStage->TouchesMoved({t.get()});
    NObject_Effect* arrow = g_pNStage->GetEffectMgr()->getArrowEffect();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_FLOAT_EQ(arrow->getScaleX(), 4.0f);
}

TEST_F(AimTest, ACancelledTouchOrASecondFingerFiresNothing) {
    // 200 points would be plenty for a shot, so only the cancel can have prevented it.
    Drag({0, -200}, true);
    EXPECT_FALSE(unit->bShot);
    EXPECT_FALSE(g_pNStage->GetEffectMgr()->getArrowEffect()->isVisible());
    engine::RefPtr<engine::Touch> first(new engine::Touch(1, {300, 300}));
    engine::RefPtr<engine::Touch> second(new engine::Touch(2, {100, 100}));
    first->release();
    second->release();
    g_pNStage->TouchesBegan({first.get()});
    g_pNStage->TouchesBegan({second.get()});
    // The second finger covers 300 points before it lifts. It must neither fire nor move the aim
    // start, which still belongs to the first finger at (300, 300).
    second->moveTo({100, 400});
    g_pNStage->TouchesEnded({second.get()});
    EXPECT_FALSE(unit->bShot);
    EXPECT_EQ(g_pNStage->GetAimStart(), engine::Vec2(300, 300));
}

// Tags are the places in the party. With tag 1 cleared the turn goes from 0 to 2 and then wraps
// round to 0, never stopping at the empty place.
TEST_F(AimTest, TurnPassesOverARemovedUnit) {
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    NObject_Player* middle = party->GetPlayerAtIndex(1);
    g_pNStage->RemoveBodyFromObject(middle);
    middle->Clear();  // tag 1 is gone
    party->EndPlayerTurn();
    ASSERT_NE(party->GetTurnPlayer(), nullptr);
    EXPECT_EQ(party->GetTurnPlayer()->getTag(), 2);
    party->EndPlayerTurn();
    EXPECT_EQ(party->GetTurnPlayer()->getTag(), 0);
}

TEST_F(StageFlowTest, MonstersDropInInOrderAndTheBossASecondLater) {
    ASSERT_TRUE(testsupport::WriteStageFile(
        Path("st.stage"),
        {{{100, 100, 700}, {100, 200, 600}, {101, 300, 800}, {100, 400, 500}, {100, 500, 650}}}));
    Stages(0);
    ASSERT_TRUE(g_pNStage->SetStageID(1, true));
    ASSERT_TRUE(g_pNStage->LoadStage());
    NMonsterMgr* mobs = g_pNStage->GetMonsterMgr();
    mobs->Init();
    // Entering ROUND_START fills the regen list. The layout is deliberately out of order, and the
    // list must come out by rising height.
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    std::vector<float> ys;
    for (const stRegenInfo& e : mobs->GetRegenList()) ys.push_back(e.Pos.y);
    EXPECT_EQ(ys, (std::vector<float>{500, 600, 650, 700, 800}));
    // Four drops at 6 frames each make 24; the 3 extra frames absorb rounding in the timers.
    Frames(6 * 4 + 3);  // four ordinary monsters, 0.1 s apart
    EXPECT_EQ(mobs->GetMonsterCount(), 4);
    // Frame 81 in total. The boss is due a second after the fourth drop, at about 24 + 60 = 84, so
    // it must still be absent here.
    Frames(54);
    EXPECT_EQ(mobs->GetMonsterCount(), 4);
    // Frame 89, just past the boss's time. The round must not go on to the turn check at the very
    // moment it appears.
    Frames(8);
    EXPECT_EQ(mobs->GetMonsterCount(), 5);
    EXPECT_NE(g_pNStage->GetStageState(), eSTAGE_STATE_TURN_CHECK);
    Frames(70);
    EXPECT_EQ(g_pNStage->GetStageState(), eSTAGE_STATE_TURN_CHECK);
}

TEST_F(StageFlowTest, AnEmptyRoundStillReachesTheTurnCheck) {
    // One round with an empty monster list, not a file without rounds. No drop happens that could
    // move the state on, yet the turn check has to come within 90 frames.
    ASSERT_TRUE(testsupport::WriteStageFile(Path("st.stage"), {{}}));
    Stages(0);
    ASSERT_TRUE(g_pNStage->SetStageID(1, true));
    ASSERT_TRUE(g_pNStage->LoadStage());
    g_pNStage->GetMonsterMgr()->Init();
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    Frames(90);
    EXPECT_EQ(g_pNStage->GetStageState(), eSTAGE_STATE_TURN_CHECK);
}

TEST_F(StageFlowTest, ComboLeaderSkill) {
    tblw::TableWriter skills = tblw::Schema("tb_LeaderSkill.tbl");
    // From 5 combos the attack is 120 %, and each further 2 combos add 10, up to 200. So 4 gives
    // 1.0, 5 gives 1.2, 9 is two steps on and gives 1.4, and 30 would be 120 + 12 x 10 = 240,
    // which is cut to 2.0.
    skills.Row({{"nID", 9},
                {"eType", 0},
                {"nValue1", 5},
                {"nValue2", 120},
                {"nValue3", 2},
                {"nValue4", 10},
                {"nValue5", 200}});
    Load(g_pNTblLeaderSkill, skills);
    Party(1);
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    party->Init();
    NObject_Player* u = party->GetPlayerAtIndex(0);
    for (auto [combo, factor] : {std::pair{4, 1.0f}, {5, 1.2f}, {9, 1.4f}, {30, 2.0f}}) {
        // Setting the count is enough to refresh the unit's factor; no attack or frame is needed.
        party->SetComboCount(combo);
        EXPECT_FLOAT_EQ(u->fLeaderAtkPer, factor) << combo;
    }
}

TEST_F(StageFlowTest, CounterStrikeChanceZeroNeverStrikes) {
    tblw::TableWriter skills = tblw::Schema("tb_LeaderSkill.tbl");
    skills.Row({{"nID", 9}, {"eType", 9}, {"nValue1", 0}, {"nValue2", 100}});
    Load(g_pNTblLeaderSkill, skills);
    Party(1);
    g_pNStage->GetPlayerMgr()->Init();
    NObject_Monster* mob = g_pNStage->GetMonsterMgr()->CreateMonster(100, {300, 700});
    ASSERT_NE(mob, nullptr);
    NObject_Player* u = g_pNStage->GetPlayerMgr()->GetPlayerAtIndex(0);
    // Many tries, because a comparison that let a chance of 0 through once in a hundred draws
    // would pass a single call almost unnoticed. Over 200 it would strike with about 87 %
    // probability.
    for (int i = 0; i < 200; ++i) g_pNStage->ApplyLeaderSkill_Damage(true, u, mob, 10);
    EXPECT_EQ(mob->GetCurHP(), 50);
}

// Under 30 gold there is nothing to split; from 30 on there are 30 coins. Their values are whole
// numbers, so what rounding leaves over has to end up in some coin, as 12345 checks.
TEST_F(StageFlowTest, RewardSplitKeepsEveryCoinOfGold) {
    EXPECT_TRUE(NItemMgr::SplitReward(29).empty());
    for (int gold : {30, 100, 1000, 12345}) {
        std::vector<stItemInfo> coins = NItemMgr::SplitReward(gold);
        ASSERT_EQ(coins.size(), 30u);
        int sum = 0;
        for (const stItemInfo& c : coins) sum += c.nValue;
        EXPECT_EQ(sum, gold);
    }
    std::vector<stItemInfo> coins = NItemMgr::SplitReward(1000);
    EXPECT_EQ(coins[1].nValue, 100);  // kind 6
    EXPECT_EQ(coins[3].nValue, 35);   // kind 5
    EXPECT_EQ(coins[21].nValue, 14);  // kind 8
    EXPECT_EQ(coins[29].nValue, 4);   // kind 7
}

// The expected answers fit ids five apart belonging together: 13 goes with 18, and 12 with 17 and
// 22. Once both groups are begun, 14 would open a third and is refused, while 17 and 22 may still
// drop.
TEST_F(StageFlowTest, EvolutionDropsComeFromAtMostTwoPairs) {
    EXPECT_TRUE(g_pNStage->CheckDropEvoItem(14));
    g_pNStage->AddEvoItem(13);
    g_pNStage->AddEvoItem(13);
    g_pNStage->AddEvoItem(18);
    // This counts different ids, so the two 13s are one entry; the total further down counts
    // pieces and gives 3.
    ASSERT_EQ(g_pNStage->GetEvoItemCount(), 2);
    EXPECT_EQ(g_pNStage->GetEvoItemAtID(13)->nCount, 2);
    EXPECT_EQ(g_pNStage->GetEvoItemTotalGetCount(), 3);
    g_pNStage->AddEvoItem(12);
    EXPECT_FALSE(g_pNStage->CheckDropEvoItem(14));
    EXPECT_TRUE(g_pNStage->CheckDropEvoItem(17));
    EXPECT_TRUE(g_pNStage->CheckDropEvoItem(22));
    // Three entries occupy 0 to 2, so 3 is the first index past the end. Indexes outside the list
    // give null.
    EXPECT_EQ(g_pNStage->GetEvoItemAtIndex(3), nullptr);
    EXPECT_EQ(g_pNStage->GetCapItemAtIndex(-1), nullptr);
}

TEST_F(StageFlowTest, MonsterWithoutHitPointsInTheTableTakesDamageSafely) {
    tblw::TableWriter mobs = tblw::Schema("tb_Mob.tbl");
    mobs.Row({{"nID", 100}, {"nHP", 0}, {"nDensity", 1}, {"nResID", 1}});
    Load(g_pNTblMob, mobs);
    NObject_Monster* mob = g_pNStage->GetMonsterMgr()->CreateMonster(100, {300, 700});
    ASSERT_NE(mob, nullptr);
    // Pins the starting value, so the result does not depend on what creation makes of a zero in
    // the table.
    mob->SetCurHP(0);
    // The hit comes without an attacker and is larger than what is left; the hit points must stay
    // at 0 and not fall to -5.
    mob->ApplyDamage(nullptr, {300, 700}, 5);
    EXPECT_EQ(mob->GetCurHP(), 0);
}

}  // namespace
