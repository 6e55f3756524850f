/*
 * Tests what unit skills do at each trigger: launch, wall bounce, contact with an ally or enemy, a
 * monster's skill turn and a friend skill. The fixture fills small skill and character tables, and
 * each test then calls the trigger methods directly on recording units, mostly without running
 * frames. Results are read from the unit's buffs, the damage list it recorded, the side's hit
 * points in the player manager, or the effect requests held by the recording effect manager. Many
 * expected numbers come straight from the rows in SetUp, so changing a row means checking the
 * tests that name its nID.
 */
#include <climits>

#include "BattleTestUtil.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NPlayerMgr.h"
#include "battle/NUiGameBuff.h"

using namespace battletest;

namespace {

// In the notes of these tests A is nValue1 and B is nValue2 of the skill row in use. Rows 14 and
// 34 share type 4 and differ in A, so one rule can be checked with two strengths.
class SkillTest : public BattleTest {
protected:
    void SetUp() override {
        // The base SetUp empties every table, so it has to run before the rows are loaded.
        BattleTest::SetUp();
        tblw::TableWriter skills = tblw::Schema("tb_ActiveSkill.tbl");
        skills.Row({{"nID", 10}, {"eType", 0}, {"nValue1", 50}, {"nValue2", 30}})
            .Row({{"nID", 11}, {"eType", 1}, {"nValue1", 50}})
            .Row({{"nID", 12}, {"eType", 2}, {"nValue1", 50}})
            .Row({{"nID", 14}, {"eType", 4}, {"nValue1", 0}})
            .Row({{"nID", 15}, {"eType", 5}, {"nValue1", 2}})
            .Row({{"nID", 16}, {"eType", 6}, {"nValue1", 1}, {"nValue2", 200}})
            .Row({{"nID", 17}, {"eType", 7}, {"nAttribute_1", 1}, {"nAttribute_3", 1}, {"nValue1", 80}})
            .Row({{"nID", 23}, {"eType", 13}, {"nValue1", 20}, {"nValue2", 10}})
            .Row({{"nID", 30}, {"eType", 16}, {"nValue1", 3}, {"nValue2", 25}})
            .Row({{"nID", 31}, {"eType", 18}, {"nValue1", 2}, {"nValue2", 4}})
            .Row({{"nID", 32}, {"eType", 19}, {"nValue1", 1}, {"nValue2", 500}, {"nValue3", 50}})
            .Row({{"nID", 33}, {"eType", 14}, {"nValue1", 9}})
            .Row({{"nID", 34}, {"eType", 4}, {"nValue1", 2}});
        Load(g_pNTblActiveSkill, skills);
        tblw::TableWriter friends = tblw::Schema("tb_Friendskill.tbl");
        friends.Row({{"nID", 1}, {"eType", 1}, {"nValue1", 1}, {"nValue2", 100}})
            .Row({{"nID", 2}, {"eType", 2}, {"nValue1", 3}, {"nValue2", 60}})
            .Row({{"nID", 3}, {"eType", 3}, {"nValue1", 2}, {"nValue2", 40}});
        Load(g_pNTblFriendSkill, friends);
        tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
        chars.Row({{"nID", 100}, {"nFriendSkillID", 1}})
            .Row({{"nID", 101}, {"nFriendSkillID", 2}})
            .Row({{"nID", 102}, {"nFriendSkillID", 3}})
            .Row({{"nID", 103}, {"nFriendSkillID", 0}});
        Load(g_pNTblChar, chars);
        // MakeUnit gives its units physics bodies by default, so the world has to exist before a
        // test creates the first one.
        ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    }
    // Fires the launch step alone. A missing row ends this helper but not the calling test,
    // because a gtest ASSERT returns from the function it stands in.
    void Shoot(TestUnit* u, int skillId) {
        u->pActiveSkill = g_pNTblActiveSkill->GetRecord(skillId);
        ASSERT_NE(u->pActiveSkill, nullptr);
        u->ApplyActiveSkill_Active();
    }
    int Count(int effectId) const { return Effects()->Count(effectId); }
};

TEST_F(SkillTest, LaunchBuffsOfTypes0And7And13) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    Shoot(u, 10);
    for (float f : u->fBuffAtkPer) EXPECT_FLOAT_EQ(f, 0.5f);  // A/100 each
    EXPECT_FLOAT_EQ(u->fBuffMovePer, 0.3f);
    EXPECT_EQ(u->BuffSlots.size(), 6u);

    // Row 17 flags attributes 1 and 3, so these two get 80 / 100 = 0.8 while attribute 0 keeps
    // 1.0, the value of an attribute without a buff.
    TestUnit* v = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 400});
    Shoot(v, 17);
    EXPECT_FLOAT_EQ(v->fBuffAtkPer[1], 0.8f);
    EXPECT_FLOAT_EQ(v->fBuffAtkPer[3], 0.8f);
    EXPECT_FLOAT_EQ(v->fBuffAtkPer[0], 1.0f);

    // Type 13 uses its values at different moments: A = 20 gives 0.2 movement at launch, and B =
    // 10 adds 0.1 attack at each wall bounce.
    TestUnit* w = MakeUnit(eOBJECT_TYPE_PLAYER, {400, 400});
    Shoot(w, 23);
    EXPECT_FLOAT_EQ(w->fBuffMovePer, 0.2f);
    w->ApplyActiveSkill_WallCrash();
    w->ApplyActiveSkill_WallCrash();
    EXPECT_FLOAT_EQ(w->fBuffAtkPer[2], 0.2f);  // two bounces stack
    u->ApplyActiveSkill_WallCrash();           // type 0 does nothing on walls
    EXPECT_EQ(u->BuffSlots.size(), 6u);
}

TEST_F(SkillTest, SideHitPointsUse64BitProducts) {
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    // The maximum is chosen so that 2000000000 x 50 does not fit in 32 bits. Half of it is
    // 1000000000, which on top of the 1000 left gives 1000001000.
    party->SetMaxHP(2000000000);
    party->SetCurHP(1000);
    TestUnit* healer = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    TestUnit* ally = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 400});
    Shoot(healer, 11);
    healer->ApplyActiveSkill_FriendCrash(ally);
    EXPECT_EQ(party->GetCurHP(), 1000001000);
    // The second heal would reach 2000001000 and is cut to the maximum. The third starts from the
    // full value, where a plain 32-bit sum of 3000000000 would overflow.
    healer->ApplyActiveSkill_FriendCrash(ally);
    healer->ApplyActiveSkill_FriendCrash(ally);
    EXPECT_EQ(party->GetCurHP(), 2000000000);

    Shoot(healer, 16);  // type 6 lowers the side to A
    EXPECT_EQ(party->GetCurHP(), 1);
}

TEST_F(SkillTest, FirstEnemyExtraHitAndTurnRaise) {
    TestUnit* shooter = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    TestUnit* enemy = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 600});
    shooter->nAttack = 101;
    shooter->pActiveSkill = g_pNTblActiveSkill->GetRecord(12);
    shooter->ApplyActiveSkill_EnemyCrash(enemy);
    ASSERT_EQ(enemy->damages.size(), 1u);
    EXPECT_EQ(enemy->damages[0].damage, 50);  // 101 x 50 / 100, truncated
    EXPECT_EQ(enemy->damages[0].attacker, shooter);
    EXPECT_EQ(enemy->damages[0].point, shooter->getPosition());
    // The flag is set by hand to stand for an enemy already struck; the next contact must then
    // leave the damage list at one entry.
    shooter->bFirstCrash = true;
    shooter->ApplyActiveSkill_EnemyCrash(enemy);
    EXPECT_EQ(enemy->damages.size(), 1u);

    shooter->pActiveSkill = g_pNTblActiveSkill->GetRecord(16);  // type 6: as 2 with B
    // The flag has to be cleared again or the hit below would be refused. With B = 200 the damage
    // is 101 x 200 / 100 = 202.
    shooter->bFirstCrash = false;
    shooter->ApplyActiveSkill_EnemyCrash(enemy);
    EXPECT_EQ(enemy->damages.back().damage, 202);

    // Type 5 with A = 2 raises the enemy's turn counter from 1 to 3.
    shooter->pActiveSkill = g_pNTblActiveSkill->GetRecord(15);
    enemy->SetCurTurn(1);
    shooter->ApplyActiveSkill_EnemyCrash(enemy);
    EXPECT_EQ(enemy->GetCurTurn(), 3);
    // For the turn raise it is the enemy's own flag that blocks a repeat, not the shooter's, which
    // was cleared above.
    enemy->bFirstCrash = true;
    shooter->ApplyActiveSkill_EnemyCrash(enemy);
    EXPECT_EQ(enemy->GetCurTurn(), 3);
    enemy->bFirstCrash = false;
    enemy->SetCurTurn(INT32_MAX);  // the raise saturates instead of wrapping to a due turn
    shooter->ApplyActiveSkill_EnemyCrash(enemy);
    EXPECT_EQ(enemy->GetCurTurn(), INT32_MAX);
}

TEST_F(SkillTest, AllyContactBuffsOncePerTurn) {
    TestUnit* shooter = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    TestUnit* ally = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 400});
    // The shield is given beforehand with 2 turns, so the test can see a contact lengthen a buff
    // that the ally already holds.
    ally->AddBuff(ePLAYER_BUFF_SHIELD, 1.0f, 2, true);
    shooter->pActiveSkill = g_pNTblActiveSkill->GetRecord(14);
    shooter->ApplyActiveSkill_FriendCrash(ally);
    ASSERT_NE(ally->IsBuff(ePLAYER_BUFF_SHIELD), nullptr);
    EXPECT_EQ(ally->IsBuff(ePLAYER_BUFF_SHIELD)->nTurn, 6);
    // The first contact took the shield to 6 turns. This one falls in the same turn and must
    // change nothing.
    shooter->ApplyActiveSkill_FriendCrash(ally);
    EXPECT_EQ(ally->IsBuff(ePLAYER_BUFF_SHIELD)->nTurn, 6);

    TestUnit* runner = MakeUnit(eOBJECT_TYPE_PLAYER, {400, 400});
    shooter->pActiveSkill = g_pNTblActiveSkill->GetRecord(34);
    shooter->ApplyActiveSkill_FriendCrash(runner);
    // Clearing the receiver's flag lets a second contact count. Both contacts end up in one slot,
    // with A = 2 giving 4.0 in total, rather than in two slots.
    runner->bFriendCrashBuff = false;
    shooter->ApplyActiveSkill_FriendCrash(runner);
    ASSERT_EQ(runner->BuffSlots.size(), 1u);
    EXPECT_FLOAT_EQ(runner->fBuffMovePer, 4.0f);
}

TEST_F(SkillTest, MonsterSkillsPlaceEffectsInsideTheWalls) {
    TestUnit* mob = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 600});
    // Row 30 has A = 3 and B = 25: three mines, each with an attack of 25.
    mob->FireActiveSkill(30);
    testsupport::RecordingEffectMgr* effects = Effects();
    ASSERT_EQ(effects->m_Requests.size(), 3u);
    // Positions are chosen by the skill itself, so the test checks bounds instead of exact points.
    for (const auto& r : effects->m_Requests) {
        EXPECT_EQ(r.nID, 61);
        EXPECT_EQ(r.pOwner, mob);
        EXPECT_GE(r.Pos.x, 100);
        EXPECT_LE(r.Pos.x, 500);
        EXPECT_GE(r.Pos.y, 332);
        EXPECT_LE(r.Pos.y, 840);
    }
    // Tags count up from 0 in this fixture, so tag 0 is the first of the three mines.
    auto* mine = dynamic_cast<NObject_Effect_Atk*>(effects->GetEffectAtTag(0));
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine->getActionByTag(1), nullptr);  // dropping in
    EXPECT_EQ(mine->nAttack, 25);

    // The particle file is written before the skill fires, so that the two holes asked for by A =
    // 2 have something to load.
    WriteParticle("ef_blackhole2.spar");
    mob->FireActiveSkill(31);
    EXPECT_EQ(Count(68), 2);
    EXPECT_EQ(effects->m_nSortCount, 1);

    // Five requests have been recorded so far, so a limit of 5 makes the sixth fail. A failed
    // request is still recorded, which is why the count of 61 goes from 3 to 4, and the skill
    // gives up instead of asking for its other two mines.
    effects->m_nCreateLimit = static_cast<int>(effects->m_Requests.size());  // the next creation fails
    mob->FireActiveSkill(30);
    EXPECT_EQ(Count(61), 4);  // one failed request, then nothing more

    mob->FireActiveSkill(33);  // a player skill type: no monster skill
    mob->FireActiveSkill(999);
    // The total is 3 mines, 2 holes and 1 failed request; a wrong skill type and an unknown id add
    // none.
    EXPECT_EQ(effects->m_Requests.size(), 6u);
}

TEST_F(SkillTest, FriendSkillFiresOnlyInItsSidesTurn) {
    TestUnit* unit = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    // The object id leads through the character row to the friend skill: 100 to skill 1, a boom.
    unit->nObjID = 100;
    unit->CreateBuffUI();
    unit->ShowFriendSkillIcon(true);
    EXPECT_TRUE(unit->getUiBuffSlot()->IsVisibleFriendSkillIcon());

    // A call in the other side's turn must not use up the skill, or it would be lost when the
    // unit's own turn comes.
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_MONSTER);
    unit->ActiveFriendSkill();
    EXPECT_FALSE(unit->bFriendSkillUsed);

    g_pNStage->SetStageState(eSTAGE_STATE_TURN_PLAYER);
    unit->ActiveFriendSkill();
    EXPECT_TRUE(unit->bFriendSkillUsed);
    EXPECT_FALSE(unit->getUiBuffSlot()->IsVisibleFriendSkillIcon());
    EXPECT_EQ(Count(41), 1);  // boom of attribute 0
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), 0.05f);
    // A used skill does not fire again, so the count of booms stays at 1.
    unit->ActiveFriendSkill();
    EXPECT_EQ(Count(41), 1);

    TestUnit* mob = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 700});
    mob->nObjID = 100;
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_MONSTER);
    mob->ActiveFriendSkill();  // a quest monster has no friend skill turn
    EXPECT_FALSE(mob->bFriendSkillUsed);
    // Nothing but the game mode changes between the two calls, so the mode alone decides whether a
    // monster may fire.
    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    mob->ActiveFriendSkill();
    EXPECT_TRUE(mob->bFriendSkillUsed);
    EXPECT_EQ(Count(41), 2);

    TestUnit* plain = MakeUnit(eOBJECT_TYPE_PLAYER, {100, 400});
    plain->nObjID = 103;
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_PLAYER);
    // The freeze left by the earlier booms is reset to -1, so that the check below can tell
    // whether this unit set a new one. A character without a friend skill is marked as used but
    // must not hold the world.
    g_pNStage->SetFreezeTime(-1);
    plain->ActiveFriendSkill();
    EXPECT_TRUE(plain->bFriendSkillUsed);
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), -1);
}

TEST_F(SkillTest, MissilesAndRadiationByLevel) {
    TestUnit* unit = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    // The attribute is added to the first id of a family: missiles start at 46 and radiation at
    // 51, so attribute 2 gives 48 and 53.
    unit->eAttribute = 2;
    unit->FireFriendSkill(2);  // no monster to aim at: nothing
    EXPECT_EQ(Count(48), 0);
    TestUnit* target = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 700});
    unit->FireFriendSkill(2);
    // Row 2 has A = 3, yet twelve missiles appear, so A is not the number of missiles itself.
    EXPECT_EQ(Count(48), 12);
    // All requests so far are missiles. They start within 20 of a point 20 above the unit's
    // anchor, which is at y = 400.
    for (const auto& r : Effects()->m_Requests) {
        EXPECT_LE(std::fabs(r.Pos.x - 300), 20);
        EXPECT_LE(std::fabs(r.Pos.y - 420), 20);
    }
    auto* missile = dynamic_cast<NObject_Effect_Atk*>(g_pNStage->GetEffectMgr()->GetEffectAtTag(0));
    ASSERT_NE(missile, nullptr);
    ASSERT_FALSE(missile->CrashList.empty());
    // The target is stored as a type and a tag, not as a pointer, so the entry can outlive the
    // monster.
    EXPECT_EQ(missile->CrashList[0], (stCrashInfo{target->eObjType, target->getTag()}));

    unit->FireFriendSkill(3);
    EXPECT_EQ(Count(53), 12);
    // Twelve directions share the full circle in steps of 30 degrees. The last has index 11, which
    // is 330 degrees or about (0.866, -0.5).
    const auto& last = Effects()->m_Requests.back();
    EXPECT_NEAR(last.Dir.x, std::cos(11 * 2 * M_PI / 12), 1e-5);
    EXPECT_NEAR(last.Dir.y, std::sin(11 * 2 * M_PI / 12), 1e-5);
}

TEST_F(SkillTest, SkillEffectsStrikingUnits) {
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    party->SetMaxHP(2000000000);
    party->SetCurHP(2000000000);
    TestUnit* unit = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 400});
    TestUnit* mob = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 700});
    mob->SetMaxHP(1000);
    testsupport::RecordingEffectMgr* effects = Effects();

    auto* mine = dynamic_cast<NObject_Effect_Atk*>(effects->CreateEffect(61, mob, {300, 450}, {}));
    ASSERT_NE(mine, nullptr);
    // A mine takes a percentage of the maximum: 50 of the side's 2000000000 for the player unit,
    // and 50 of the monster's own 1000 for the mob. The first product again needs more than 32
    // bits.
    mine->SetupMine(50);
    unit->CrashEffectProc(mine);
    ASSERT_EQ(unit->damages.size(), 1u);
    EXPECT_EQ(unit->damages[0].damage, 1000000000);
    EXPECT_EQ(unit->damages[0].attacker, nullptr);
    mob->CrashEffectProc(mine);
    EXPECT_EQ(mob->damages.back().damage, 500);

    // This boom has had no SetupBoom call. The mob records -1 as the damage and the effect itself
    // as the attacker, unlike the mine, which names no attacker.
    auto* boom = dynamic_cast<NObject_Effect_Atk*>(effects->CreateEffect(41, unit, {300, 420}, {}));
    ASSERT_NE(boom, nullptr);
    mob->CrashEffectProc(boom);
    EXPECT_EQ(mob->damages.back().damage, -1);
    EXPECT_EQ(mob->damages.back().attacker, static_cast<NBattleAttribute*>(boom));

    auto* trap = dynamic_cast<NObject_Effect_Atk*>(effects->CreateEffect(62, mob, {300, 420}, {}));
    // The unit is set moving first, since the trap's effect is seen in its stopping.
    unit->ApplyForceToCenter({0, -10});
    ASSERT_TRUE(unit->IsMoving());
    unit->CrashEffectProc(trap);
    EXPECT_FALSE(unit->IsMoving());
}

}  // namespace
