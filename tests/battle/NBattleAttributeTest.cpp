/*
 * Checks the fighting side of battle units: damage between attributes, buffs and the factors they
 * feed, turn and hit point bookkeeping, and shots, pushes and contacts in the physics world. Tests
 * that only deal in numbers pass false as the last argument of MakeUnit and set up no world. Those
 * that touch pBody first call InitializeWorld on the shared g_pNStage, then advance time with
 * Frame. Loops that wait for a unit to rest stop after 600 frames, so a unit that keeps moving
 * fails the test and does not hang it.
 */
#include <climits>
#include <set>

#include "BattleTestUtil.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NPlayerMgr.h"
#include "battle/NUiGameBuff.h"
#include "support/RecordingScreens.h"

using namespace battletest;

namespace {

// One row of the damage table. leader and buffVsDefender are factors, neutral at 1;
// guardVsAttacker is the share taken off the damage, neutral at 0. advantage is the expected
// return value, not an input.
struct DamageCase {
    const char* name;
    int attack;
    float leader;
    int attackerAttr, defenderAttr;
    float buffVsDefender;
    float guardVsAttacker;
    int expected;
    bool advantage;
};

class DamageTest : public BattleTest, public ::testing::WithParamInterface<DamageCase> {};

// WorkedExample runs 100 x 1.0 x 1.5 = 150, doubled to 300 because attribute 1 beats 0, less a
// tenth (30), which leaves 270. A guard above zero removes at least one point, so 10 becomes 9 at
// 0.001, and a guard above 1 stops at zero damage.
TEST_P(DamageTest, FollowsTheFormula) {
    const DamageCase& c = GetParam();
    TestUnit* attacker = MakeUnit(eOBJECT_TYPE_PLAYER, {100, 400}, 20, false);
    TestUnit* defender = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 400}, 20, false);
    attacker->nAttack = c.attack;
    attacker->fLeaderAtkPer = c.leader;
    attacker->eAttribute = c.attackerAttr;
    defender->eAttribute = c.defenderAttr;
    // The tables are indexed crosswise: the attacker's buff by the defender's attribute, the
    // defender's guard by the attacker's. WorkedExample uses slots 0 and 1, so swapped indexes
    // would miss both values.
    attacker->fBuffAtkPer[c.defenderAttr] = c.buffVsDefender;
    defender->fLeaderGuard[c.attackerAttr] = c.guardVsAttacker;
    // No row expects -5, so a call that wrote nothing would be noticed even where 0 is expected.
    int damage = -5;
    EXPECT_EQ(defender->GetDamageByTarget(attacker, &damage), c.advantage);
    EXPECT_EQ(damage, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTest,
    ::testing::Values(DamageCase{"WorkedExample", 100, 1.0f, 1, 0, 1.5f, 0.1f, 270, true},
                      DamageCase{"TinyGuardStillRemovesOne", 10, 1.0f, 0, 0, 1.0f, 0.001f, 9, false},
                      DamageCase{"NoGuardRemovesNothing", 10, 1.0f, 0, 0, 1.0f, 0.0f, 10, false},
                      DamageCase{"Attr3Vs4Doubles", 50, 1.0f, 3, 4, 1.0f, 0.0f, 100, true},
                      DamageCase{"Attr4Vs3Doubles", 50, 1.0f, 4, 3, 1.0f, 0.0f, 100, true},
                      DamageCase{"Attr0Vs1DoesNot", 50, 1.0f, 0, 1, 1.0f, 0.0f, 50, false},
                      DamageCase{"LeaderFactorTruncates", 333, 1.5f, 0, 0, 1.0f, 0.0f, 499, false},
                      DamageCase{"FullGuardLeavesZero", 80, 1.0f, 2, 2, 1.0f, 1.5f, 0, false},
                      DamageCase{"HugeOffenceSaturates", INT_MAX, 2.0f, 1, 0, 3.0f, 0.0f, INT_MAX, true},
                      // Products are taken in float: in double each of these loses a point.
                      DamageCase{"LeaderFactorInFloat", 100, 1.3f, 0, 0, 1.0f, 0.0f, 130, false},
                      DamageCase{"BuffInFloat", 20, 1.0f, 0, 0, 1.15f, 0.0f, 23, false},
                      DamageCase{"GuardInFloat", 100, 1.0f, 0, 0, 1.0f, 0.35f, 65, false},
                      DamageCase{"LargeGuardInFloat", 100, 1.0f, 0, 0, 1.0f, 0.7f, 30, false},
                      DamageCase{"AllStepsInFloat", 200, 1.15f, 1, 0, 1.15f, 0.35f, 344, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleTest, AdvantageCycleHasExactlyFivePairs) {
    // Attributes 0, 1 and 2 form a ring, while 3 and 4 beat each other. The defender is asked and
    // the attacker's attribute passed in; trying all 25 pairs catches an extra advantage as well
    // as a missing one.
    const std::set<std::pair<int, int>> strong = {{1, 0}, {2, 1}, {0, 2}, {4, 3}, {3, 4}};
    NBattleAttribute defender;
    for (int a = 0; a < 5; ++a)
        for (int d = 0; d < 5; ++d) {
            defender.eAttribute = d;
            EXPECT_EQ(defender.GetAntagonisticAttribute(a), strong.count({a, d}) == 1) << a << " vs " << d;
        }
    defender.eAttribute = 0;
    EXPECT_FALSE(defender.GetAntagonisticAttribute(7));
}

TEST_F(BattleTest, DamageWithoutAttackerIsLeftUntouched) {
    NBattleAttribute defender;
    int damage = 42;
    EXPECT_FALSE(defender.GetDamageByTarget(nullptr, &damage));
    EXPECT_EQ(damage, 42);
    EXPECT_FALSE(defender.GetDamageByTarget(&defender, nullptr));
}

// The spread is the integer tenth on either side: 25 / 10 = 2 gives 23 to 27, while 5 / 10 = 0
// leaves 5 fixed. With 400 rolls the chance of missing one of the five values is negligible, so
// their number can be checked exactly.
TEST_F(BattleTest, DamageRollSpreadsByATenth) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(NBattleAttribute::RollDamage(5), 5);
        int d = NBattleAttribute::RollDamage(25);
        EXPECT_GE(d, 23);
        EXPECT_LE(d, 27);
        seen.insert(d);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(NBattleAttribute::RollDamage(0), 0);
    // The upper end of this spread lies beyond int; a sum that wrapped would turn negative and
    // fall below the bound.
    int big = NBattleAttribute::RollDamage(INT_MAX);
    EXPECT_GE(big, INT_MAX - INT_MAX / 10);

    engine::Random::seed(99);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(NBattleAttribute::RollDamage(1000));
    engine::Random::seed(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(NBattleAttribute::RollDamage(1000), first[i]);
}

// --- buffs

TEST_F(BattleTest, BuffsStackOrRefreshAndIgnoreZero) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400}, 20, false);
    u->AddBuff(ePLAYER_BUFF_POWER, 0.0f, 3, false);
    EXPECT_TRUE(u->BuffSlots.empty());

    // With false as the last argument, a second buff of the same kind takes its own slot and the
    // values add up: 2 + 2 = 4. With true, the existing slot takes the new value and turns, even
    // when the turns go down from 7 to 2.
    u->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 3, false);
    u->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 3, false);
    EXPECT_EQ(u->BuffSlots.size(), 2u);
    for (float f : u->fBuffAtkPer) EXPECT_FLOAT_EQ(f, 4.0f);

    TestUnit* v = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 400}, 20, false);
    v->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 3, true);
    v->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 7, true);
    ASSERT_EQ(v->BuffSlots.size(), 1u);
    EXPECT_EQ(v->BuffSlots[0].nTurn, 7);
    EXPECT_FLOAT_EQ(v->fBuffAtkPer[3], 2.0f);
    v->AddBuff(ePLAYER_BUFF_POWER, 3.0f, 2, true);
    EXPECT_FLOAT_EQ(v->fBuffAtkPer[3], 3.0f);
    EXPECT_EQ(v->BuffSlots[0].nTurn, 2);
}

TEST_F(BattleTest, BuffTotalsByKindAndNonPositiveTotalsBecomeOne) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400}, 20, false);
    u->AddBuff(ePLAYER_BUFF_POWER_ATTR_0 + 2, 1.5f, 1, false);
    u->AddBuff(ePLAYER_BUFF_SKILL_MOVE, 0.5f, 1, false);
    u->AddBuff(ePLAYER_BUFF_POWER_ATTR_0, -0.5f, 1, false);
    EXPECT_FLOAT_EQ(u->fBuffAtkPer[2], 1.5f);
    EXPECT_FLOAT_EQ(u->fBuffAtkPer[0], 1.0f);  // -0.5 alone is no factor
    EXPECT_FLOAT_EQ(u->fBuffAtkPer[1], 1.0f);
    EXPECT_FLOAT_EQ(u->fBuffMovePer, 0.5f);
    u->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 1, false);
    // Factors are summed again from the buffs themselves: -0.5 + 2 = 1.5. Adding to the factor of
    // 1.0 seen above would give 3.0.
    EXPECT_FLOAT_EQ(u->fBuffAtkPer[0], 1.5f);
    EXPECT_FLOAT_EQ(u->fBuffAtkPer[2], 3.5f);
    u->AddBuff(ePLAYER_BUFF_NONE_3, 9.0f, 1, false);  // carried but without effect
    EXPECT_FLOAT_EQ(u->fBuffAtkPer[4], 2.0f);
}

TEST_F(BattleTest, ExpiredBuffsGoWithoutSkippingTheNext) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400}, 20, false);
    u->CreateBuffUI();
    ASSERT_NE(u->getUiBuffSlot(), nullptr);
    EXPECT_EQ(u->getChildByTag(3), u->getUiBuffSlot());
    auto* ui = testsupport::RecordingUiGameBuff::create();
    u->setUiBuffSlot(ui);
    // The two buffs that end in the same update sit side by side; an erase that then stepped past
    // the following slot would leave the second one behind.
    u->AddBuff(ePLAYER_BUFF_SHIELD, 1.0f, 1, true);
    u->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 1, false);
    u->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 3, false);
    EXPECT_EQ(ui->Turns(ePLAYER_BUFF_SHIELD), 1);
    u->UpdateBuff();
    ASSERT_EQ(u->BuffSlots.size(), 1u);
    EXPECT_EQ(u->BuffSlots[0].nTurn, 2);
    EXPECT_FLOAT_EQ(u->fBuffAtkPer[0], 2.0f);
    EXPECT_EQ(ui->Turns(ePLAYER_BUFF_SHIELD), 0);
    EXPECT_EQ(ui->Turns(ePLAYER_BUFF_POWER), 2);
    EXPECT_EQ(u->IsBuff(ePLAYER_BUFF_SHIELD), nullptr);
}

TEST_F(BattleTest, MoveBuffRestartsConstantSpeedTravel) {
    ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    auto* ui = testsupport::RecordingUiGameBuff::create();
    u->setUiBuffSlot(ui);
    // (3, 4) has length 5. The buff keeps that direction and raises the speed to 10000, hence 6000
    // and 8000.
    u->pBody->SetLinearVelocity(b2Vec2(3, 4));
    u->AddBuff(ePLAYER_BUFF_MOVE, 2.0f, 1, true);
    EXPECT_TRUE(u->bForcePhase);
    EXPECT_NEAR(u->pBody->GetLinearVelocity().x, 6000, 0.5);
    EXPECT_NEAR(u->pBody->GetLinearVelocity().y, 8000, 0.5);
    EXPECT_TRUE(ui->Effect(ePLAYER_BUFF_MOVE));
    u->RemoveBuff(u->IsBuff(ePLAYER_BUFF_MOVE));
    EXPECT_FALSE(ui->Effect(ePLAYER_BUFF_MOVE));
    EXPECT_FLOAT_EQ(u->fBuffMovePer, 1.0f);
}

TEST_F(BattleTest, EndTurnCountsDownAndResetsTheTurnFlags) {
    // Counter before the call, whether the turn was used, and counter after it, with a maximum of
    // 3. A used turn at 0 reloads the counter, an unused one stays at 0, and a counter above 0
    // drops by one either way. INT32_MIN has to end at 0, since subtracting one from it would
    // overflow.
    struct Case {
        int turn;
        bool used;
        int expected;
    } cases[] = {{0, true, 3}, {0, false, 0}, {2, false, 1}, {1, true, 0}, {INT32_MIN, false, 0}};
    for (const Case& c : cases) {
        TestUnit* u = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 400}, 20, false);
        u->nMaxTurn = 3;
        u->SetCurTurn(c.turn);
        u->bUseTurn = c.used;
        u->bFirstCrash = u->bFriendSkillUsed = u->bFriendCrashBuff = true;
        // EndTurn also runs the buff countdown, so a buff of one turn must be gone afterwards.
        u->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 1, false);
        u->EndTurn();
        EXPECT_EQ(u->GetCurTurn(), c.expected) << c.turn << " " << c.used;
        EXPECT_FALSE(u->bUseTurn || u->bFirstCrash || u->bFriendSkillUsed || u->bFriendCrashBuff);
        EXPECT_TRUE(u->BuffSlots.empty());
    }
}

TEST_F(BattleTest, HitPointsStayInRange) {
    NBattleAttribute a;
    a.SetMaxHP(100);
    a.SetCurHP(150);
    EXPECT_EQ(a.GetCurHP(), 100);
    a.SetCurHP(0);
    EXPECT_EQ(a.GetCurHP(), 0);
    a.SetCurHP(-20);
    EXPECT_EQ(a.GetCurHP(), 0);
}

// --- the shot

TEST_F(BattleTest, ShotRunsAtConstantSpeedThenBrakesAfterTheCut) {
    ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 300});
    EXPECT_FLOAT_EQ(u->fMovePer, 240.0f);  // 40 % of 600 with a cut of 60
    // The shot goes against the pull: pulling down sends the unit up, as the height at the end
    // shows.
    u->ApplyForceToCenter(engine::Vec2(0, -100));
    EXPECT_TRUE(u->bShot && u->bForcePhase && u->IsMoving());

    // brakeStart is the distance at which speed first drops below full, lastFull the last one seen
    // at full speed; they must lie on either side of 240. Both are noted on the way because
    // fMovedDist is back at 0 once the unit rests.
    float brakeStart = -1, lastFull = 0;
    int frames = 0;
    while (u->IsMoving() && frames < 600) {
        Frame();
        ++frames;
        float speed = Speed(u);
        if (brakeStart < 0 && speed < u->GetSpeed() - 0.01f && u->fMovedDist > 1) brakeStart = u->fMovedDist;
        if (brakeStart < 0 && frames > 1) {
            EXPECT_NEAR(speed, u->GetSpeed(), 1e-3);  // re-normalised every frame
            EXPECT_NEAR(u->pBody->GetLinearVelocity().x, 0, 1e-3);
            lastFull = u->fMovedDist;
        }
    }
    EXPECT_LT(frames, 600);
    EXPECT_GE(brakeStart, 240.0f);
    EXPECT_LT(lastFull, 240.0f);
    EXPECT_FALSE(u->bShot || u->bForcePhase);
    EXPECT_EQ(u->fMovedDist, 0);
    EXPECT_EQ(Speed(u), 0);
    EXPECT_GT(u->getPositionY(), 300 + 240);
}

TEST_F(BattleTest, TravelMultipliersMoveTheBrakingPoint) {
    ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 280});
    u->fBuffMovePer = 1.5f;
    u->fLeaderMovePer = 1.5f;  // 240 x 2.25 = 540
    // The pull is 1 long here and 100 in the test above, yet both get their full run, so its
    // length does not shorten the distance.
    u->ApplyForceToCenter(engine::Vec2(0, -1));
    float brakeStart = -1;
    for (int i = 0; i < 600 && u->IsMoving(); ++i) {
        Frame();
        if (brakeStart < 0 && i > 0 && Speed(u) < u->GetSpeed() - 0.01f) brakeStart = u->fMovedDist;
    }
    EXPECT_GE(brakeStart, 540.0f);
    EXPECT_LT(brakeStart, 560.0f);
}

TEST_F(BattleTest, ZeroPullIsNoShot) {
    ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 300});
    // A zero vector has no direction. Dividing by its length would put NaN into the body and from
    // there into the node position, which the finite checks would reveal.
    u->ApplyForceToCenter(engine::Vec2(0, 0));
    EXPECT_FALSE(u->IsMoving());
    Frame();
    EXPECT_FALSE(g_pNStage->CheckMovingBody());
    EXPECT_TRUE(std::isfinite(u->getPositionX()) && std::isfinite(u->getPositionY()));
}

TEST_F(BattleTest, PushedUnitSlowsDownAndStops) {
    ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    TestUnit* u = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 500});
    u->pBody->SetLinearVelocity(b2Vec2(10, 0));
    int frames = 0;
    // Only the body was given a speed, so a frame must pass before IsMoving is asked.
    do {
        Frame();
        ++frames;
    } while (u->IsMoving() && frames < 600);
    EXPECT_LT(frames, 600);
    EXPECT_EQ(Speed(u), 0);
}

TEST_F(BattleTest, BaseContactRules) {
    ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    TestUnit* a = MakeUnit(eOBJECT_TYPE_PLAYER, {100, 400});
    TestUnit* b = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 400});
    testsupport::RecordingEffectMgr* effects = Effects();
    // The qualified call runs the base method itself, whatever a derived class overrides. A unit
    // counts as moving here once fMovedDist is above zero, and a null partner stands for a wall.
    EXPECT_TRUE(a->NBattleAttribute::BeginContact(b, {200, 420}));  // b rests: no hit
    b->fMovedDist = 3;
    EXPECT_FALSE(a->NBattleAttribute::BeginContact(b, {200, 420}));
    EXPECT_TRUE(a->NBattleAttribute::BeginContact(nullptr, {20, 420}));  // a rests: no wall effect
    EXPECT_TRUE(effects->m_Requests.empty());
    b->NBattleAttribute::BeginContact(nullptr, {580, 420});
    ASSERT_EQ(effects->m_Requests.size(), 1u);
    EXPECT_EQ(effects->m_Requests[0].nID, 1);
    EXPECT_EQ(effects->m_Requests[0].Pos, engine::Vec2(580, 420));
}

TEST_F(BattleTest, HitReactionSlidesAwayAndSnapsBack) {
    ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    TestUnit* u = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 400});
    // The position is the middle of the lower edge, so the body centre lies at (300, 420) and a
    // hit at (250, 380) pushes right and up. The slide takes five frames and the sixth puts the
    // unit back; a zero KnockBase means no slide is running.
    u->NBattleAttribute::ApplyDamage(nullptr, {250, 380}, 10);  // from lower left: slides right and up
    std::vector<float> xs;
    for (int i = 0; i < 7; ++i) {
        Frame();
        xs.push_back(u->getPositionX());
    }
    EXPECT_NEAR(xs[0], 300.5f, 1e-3);
    EXPECT_NEAR(xs[3], 304.0f, 1e-3);
    EXPECT_NEAR(xs[4], 304.5f, 1e-3);  // 4.5 points over the slide
    EXPECT_NEAR(xs[5], 300.0f, 1e-3);  // and back at once
    EXPECT_NEAR(u->getPositionY(), 400.0f, 1e-3);
    EXPECT_EQ(u->KnockBase, engine::Vec2());

    // A hit in the centre gives no direction to slide in, so no slide may start.
    u->NBattleAttribute::ApplyDamage(nullptr, u->getPosition() + engine::Vec2(0, 20), 10);  // dead centre
    EXPECT_EQ(u->KnockBase, engine::Vec2());
}

}  // namespace
