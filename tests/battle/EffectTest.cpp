/*
 * Tests battle effects from creation to removal: which layer, motion and class an id gets, whom an
 * effect hits, and when it ends. SetUp writes one plain sheet and simple animations under the
 * names the effect manager asks for, so timing and hit areas are known exactly. Tests create
 * effects with Make, configure them with the setup method of their kind, and drive them with Step
 * or single updates. Ended effects leave the manager's list during its updates, so pointers to
 * them must not be used after stepping past their end.
 */
#include <filesystem>

#include "BattleTestUtil.h"
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Effect_Number.h"
#include "battle/NParticle.h"
#include "battle/NPlayerMgr.h"
#include "battle/NUiGameMobHp.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/widgets/ParticleSystem.h"
#include "ui/NUiNumberPane.h"

using namespace battletest;
using namespace testsupport;

namespace {

class EffectTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
        g_pNStage->onEnter();
        // One sheet for animations, unit bodies and digits: solid attack and damage grids.
        std::vector<uint8_t> px(96 * 32 * 4, 255);
        // Three 32 x 32 cells side by side, all opaque.
        ASSERT_TRUE(engine::Image::writePNG(Path("atk.png"), px.data(), 96, 32));
        NsprSheet sheet;
        sheet.image = "atk.png";
        // Ten sprites, enough for the ten digits. There are just three cells, so the x position
        // repeats: sprite 4 lies at (4 % 3) x 32 = 32.
        for (int i = 0; i < 10; ++i) {
            NsprSprite s;
            s.x = static_cast<uint16_t>((i % 3) * 32);
            s.w = s.h = 32;
            // Two by two cells of 16 cover the whole 32 x 32 sprite, so overlapping sprites also
            // overlap in their collision grids.
            s.attack = NsprSolidGrid(16, {"##", "##"});
            s.damage = NsprSolidGrid(16, {"##", "##"});
            sheet.sprites.push_back(s);
        }
        for (const char* name : {"atk.nspr", "arrow.nspr", "ui_numbers.nspr", "ui_numbers2.nspr"})
            ASSERT_TRUE(WriteNsprFile(Path(name), sheet));
        // Every animation: twelve motions of 8 frames with collision events at frames 2 and 4.
        NaniFile ani;
        ani.sheets = {"atk.nspr"};
        for (int m = 0; m < 12; ++m) {
            NaniMotion motion;
            motion.layers = {NaniLayer{"l", -1, {NaniKey{}}}};
            // Two collision events let the tests tell effects that hit once from those that hit at
            // each event.
            motion.events = {NaniCollision(2, 0), NaniCollision(4, 0), NaniEnd(8)};
            ani.motions.push_back(motion);
        }
        // Ids without an animation return an empty name and are skipped.
        for (int id = 1; id <= 66; ++id)
            if (std::string name = NEffectMgr::GetNaniFileName(id); !name.empty())
                ASSERT_TRUE(WriteNaniFile(Path(name), ani));
        // Mines and traps lie until they go off (motion 1); walls stand in motions 0 to 3 and fall in 4.
        auto holding = [&](int lastHeld) {
            // Works on a copy, so the common animation keeps its events. Motions up to lastHeld
            // get a hold in place of their end, while later ones still run out after 8 frames.
            NaniFile f = ani;
            for (int m = 0; m <= lastHeld; ++m) f.motions[static_cast<size_t>(m)].events = {NaniHold(1)};
            return f;
        };
        // Written after the loop above, so these versions stand whatever it wrote under the same
        // names.
        ASSERT_TRUE(WriteNaniFile(Path("mine.nani"), holding(0)));
        ASSERT_TRUE(WriteNaniFile(Path("trap.nani"), holding(0)));
        ASSERT_TRUE(WriteNaniFile(Path("obstacle.nani"), holding(3)));
        SparFile spar;
        spar.sheet = "atk.nspr";
        spar.duration = 0.3f;
        spar.life = 0.2f;
        for (int id = 68; id <= 103; ++id) {
            std::string name = NEffectMgr::GetParticleFileName(id);
            if (name.empty()) continue;
            // A group file lists other particle files; each group here points to one.spar, which
            // is written further down.
            if (name.ends_with(".sgpar"))
                ASSERT_TRUE(WriteSgparFile(Path(name), SgparFile{1, {{0, 0, "one.spar"}}}));
            else
                ASSERT_TRUE(WriteSparFile(Path(name), spar));
        }
        for (int n = 1; n <= 5; ++n)
            ASSERT_TRUE(WriteSparFile(Path(Numbered("PA_firework%02d.spar", n)), spar));
        ASSERT_TRUE(WriteSparFile(Path("one.spar"), spar));
        // Comes last because it creates the arrow effect, whose sheet must already be on disk.
        Effects()->Init();
    }
    // The buffer holds 63 characters and the terminator; a longer result is cut off.
    static std::string Numbered(const char* f, int n) {
        char s[64];
        std::snprintf(s, sizeof(s), f, n);
        return s;
    }
    // A unit whose collision sprite covers its body.
    TestUnit* Unit(int type, engine::Vec2 pos) {
        // A radius of 16 makes the unit 32 wide, the same as its sprite.
        TestUnit* u = MakeUnit(type, pos, 16);
        // MakeUnit has already added the unit to the list, so the first tag is 1 and no two units
        // of a test share one. Missiles need this, as they know their target by type and tag.
        u->setTag(static_cast<int>(m_Units.size()));  // each manager numbers its units
        u->SetMaxHP(1000);
        u->SetCurHP(1000);
        u->nAttack = 100;
        engine::Sprite* body = NSpriteTexture::createWithSamsFile("atk.nspr", false)->CreateFrameSprite(0);
        // The body sprite carries child tag 3 on a monster and 2 on other units.
        u->addChild(body, 0, type == eOBJECT_TYPE_MONSTER ? 3 : 2);
        return u;
    }
    NObject_Effect* Make(int id, NObject* owner, engine::Vec2 pos = {300, 400}, engine::Vec2 dir = {}) {
        return Effects()->CreateEffect(id, owner, pos, dir);
    }
    // Runs the scene first, then physics and units, then the effects. Step(0.2f) is about 12
    // frames, enough for an 8-frame animation with both of its collision events.
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            engine::Director::getInstance()->mainLoop(kDt);
            Frame();
            Effects()->Update(kDt);
        }
    }
    // Counts effects still in the list, including those that have ended but are not yet removed.
    // The arrow is left out because it stays through the battle.
    int Alive() const {
        int n = 0;
        for (const auto& e : Effects()->GetEffectArray()) n += e.get() != Effects()->getArrowEffect();
        return n;
    }
};

TEST_F(EffectTest, CatalogueNamesLayersAndStartMotions) {
    EXPECT_EQ(NEffectMgr::GetNaniFileName(7), "EF_Damage01.nani");
    EXPECT_EQ(NEffectMgr::GetNaniFileName(21), "EF_bossdead05.nani");
    EXPECT_EQ(NEffectMgr::GetNaniFileName(22), "breakshot.nani");
    EXPECT_EQ(NEffectMgr::GetNaniFileName(0), "");
    EXPECT_EQ(NEffectMgr::GetNaniFileName(23), "");
    EXPECT_EQ(NEffectMgr::GetParticleFileName(100), "PA_buffitem_03.sgpar");
    EXPECT_EQ(NEffectMgr::GetParticleFileName(84), "PA_Skill_Induction05.spar");

    NEffectMgr* m = Effects();
    // A motion of -2 matches neither check in the loop below. It marks number and particle
    // effects, whose motion is not compared.
    struct Case {
        int id;
        engine::Node* layer;
        int motion;  // -1: 0 or 1
    } cases[] = {
        {1, m->GetMonsterEffLayer(), 0},       {7, m->GetMobDamageEffLayer(), -1},
        {21, m->GetMonsterEffLayer(), -1},     {28, m->GetTopEffLayer(), 5},
        {32, m->GetTopEffLayer(), 11},         {33, m->GetMonsterBackEffLayer(), 0},
        {40, m->GetItemEffLayer(), 0},         {41, m->GetPlayerEffLayer(), 0},
        {62, m->GetActiveSkillEffLayer(), 0},  {64, m->GetTopEffLayer(), 0},
        {23, m->GetPlayerEffLayer(), -2},      {100, m->GetPlayerBackEffLayer(), -2},
        {74, m->GetMonsterBackEffLayer(), -2}, {90, m->GetMobDamageEffLayer(), -2},
    };
    for (const Case& c : cases) {
        NObject_Effect* e = Make(c.id, nullptr);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->getParent(), c.layer) << c.id;
        EXPECT_EQ(e->nObjID, c.id);
        if (c.motion >= 0) EXPECT_EQ(e->GetKoMotionID(), c.motion) << c.id;
        if (c.motion == -1) EXPECT_TRUE(e->GetKoMotionID() == 0 || e->GetKoMotionID() == 1) << c.id;
    }
    NObject_Effect* number = Make(23, nullptr);
    EXPECT_EQ(number->eObjType, eOBJECT_TYPE_EFFECT_NUMBER);
    EXPECT_EQ(number->GetAniKoAction(), nullptr);
    // The particle of an effect is its child with tag 1.
    auto* group = dynamic_cast<NParticle*>(Make(100, nullptr)->getChildByTag(1));
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group->GetBatchNode(), nullptr);
    EXPECT_EQ(Make(61, nullptr)->eObjType, eOBJECT_TYPE_EFFECT_ATK);
    EXPECT_EQ(Make(68, nullptr)->eObjType, eOBJECT_TYPE_BLACKHOLE);

    // Having a file name is not enough: 84 has one, and SetUp wrote its file, yet no effect is
    // made for it.
    for (int id : {-1, 80, 84, 95, 96, 97, 104, 105, 67}) EXPECT_EQ(Make(id, nullptr), nullptr) << id;
    EXPECT_EQ(Make(22, nullptr), nullptr);  // the cut-in needs its unit
}

TEST_F(EffectTest, TagsArrowAndWrap) {
    // The arrow is made in Init before any other effect, so it owns tag 0 and the next effect gets
    // 1.
    NObject_Effect* arrow = Effects()->getArrowEffect();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getTag(), 0);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(Make(1, nullptr)->getTag(), 1);
    auto* sprite = dynamic_cast<engine::Sprite*>(arrow->getChildByTag(0));
    ASSERT_NE(sprite, nullptr);
    Effects()->SetVisibleArrowEffect(true, 4);
    EXPECT_TRUE(arrow->isVisible());
    // The sheet has a cell every 32 pixels, so x = 64 is the third cell and x = 0 the first. This
    // shows that the drawn sprite changes with the argument.
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(64, 0, 32, 32));
    Effects()->SetVisibleArrowEffect(true, 7);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 32, 32));

    // The counter hands out 2147483646 and then returns to 0 before it can reach the largest int,
    // so tags never turn negative.
    Effects()->SetTagCounter(2147483645);
    EXPECT_EQ(Effects()->GetNewEffectTag(), 2147483646);
    EXPECT_EQ(Effects()->GetNewEffectTag(), 0);
    // Taking new tags has not touched the arrow, which is still found under 0.
    EXPECT_EQ(Effects()->GetEffectAtTag(0), arrow);
    EXPECT_EQ(Effects()->GetEffectAtTag(-1), nullptr);
}

TEST_F(EffectTest, MissingAnimationDeliversItsEndAtOnce) {
    // The files are removed after SetUp wrote them, so creation succeeds without an animation to
    // play.
    std::filesystem::remove(Path("textani.nani"));
    std::filesystem::remove(Path("breakshot.nani"));
    // Each banner's end comes with the next update, and moves the battle on only in its own state.
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_PLAYER);
    g_pNStage->GetPlayerMgr()->SetAttackState(eATTACK_STATE_BANNER);
    NObject_Effect* banner = Make(25, nullptr);
    ASSERT_NE(banner, nullptr);
    // The banner is no longer live straight after creation, but its end is not delivered inside
    // Make. The attack state changes with the update below, so the caller is not moved on while it
    // is still creating the effect.
    EXPECT_FALSE(banner->bLive);
    EXPECT_FALSE(Effects()->IsExistThisTurnEffect());
    Effects()->Update(kDt);
    EXPECT_EQ(g_pNStage->GetPlayerMgr()->GetAttackState(), eATTACK_STATE_READY);
    // The stage state is set first, because the end of a monster banner counts only in the
    // monsters' turn.
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_MONSTER);
    g_pNStage->GetMonsterMgr()->SetAttackState(0);
    Make(26, nullptr);
    Effects()->Update(kDt);
    EXPECT_NE(g_pNStage->GetMonsterMgr()->GetAttackState(), 0);  // past its banner
    g_pNStage->SetStageState(eSTAGE_STATE_STAGE_CLEAR);
    Make(27, nullptr);
    Effects()->Update(kDt);
    EXPECT_EQ(g_pNStage->GetStageState(), eSTAGE_STATE_RESULT);
    EXPECT_EQ(Alive(), 0);

    // The cut-in holds the world only while it runs.
    tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
    // The cut-in finds its skill through the unit's object id: character 100 leads to active skill
    // 5.
    chars.Row({{"nID", 100}, {"nActiveSkillID", 5}});
    Load(g_pNTblChar, chars);
    tblw::TableWriter skills = tblw::Schema("tb_ActiveSkill.tbl");
    skills.Row({{"nID", 5}, {"eType", 0}});
    Load(g_pNTblActiveSkill, skills);
    TestUnit* u = Unit(eOBJECT_TYPE_PLAYER, {300, 300});
    u->nObjID = 100;
    ASSERT_NE(Make(22, u), nullptr);
    Effects()->Update(kDt);
    // A freeze time of -1 means that the world is running. Without this release a missing file
    // would hold the battle for good.
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), -1);
}

TEST_F(EffectTest, CutInFreezesTheWorldUntilItEndsOrIsRemoved) {
    tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
    chars.Row({{"nID", 100}, {"nActiveSkillID", 5}});
    Load(g_pNTblChar, chars);
    tblw::TableWriter skills = tblw::Schema("tb_ActiveSkill.tbl");
    skills.Row({{"nID", 5}, {"eType", 0}});
    Load(g_pNTblActiveSkill, skills);
    TestUnit* u = Unit(eOBJECT_TYPE_PLAYER, {300, 300});
    u->nObjID = 100;
    NObject_Effect* cut = Make(22, u);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getParent(), Effects()->GetTopEffLayer());
    // A value of 0 holds the world with no time limit, unlike the short positive freeze of a
    // friend skill, so the effect itself has to lift it.
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), 0);
    Step(0.3f);  // eight frames of its animation
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), -1);
    EXPECT_EQ(Effects()->Count(69), 1);  // the launch trail

    cut = Make(22, u);
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), 0);
    // Removes the cut-in in the middle of its run. The freeze must be lifted on this path too, as
    // its normal end will not come.
    Effects()->Clear();
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), -1);
}

TEST_F(EffectTest, BoomHitsOnceLaserAtEveryCollision) {
    TestUnit* unit = Unit(eOBJECT_TYPE_PLAYER, {100, 200});
    TestUnit* mob = Unit(eOBJECT_TYPE_MONSTER, {300, 400});
    auto* boom = dynamic_cast<NObject_Effect_Atk*>(Make(41, unit, mob->getPosition()));
    ASSERT_NE(boom, nullptr);
    boom->SetupBoom(1, 100);
    // Both collision events pass in this time, yet the boom strikes the mob once.
    Step(0.2f);
    EXPECT_EQ(mob->damages.size(), 1u);
    EXPECT_TRUE(unit->damages.empty());  // no hit on its own side

    auto* laser = dynamic_cast<NObject_Effect_Atk*>(Make(56, unit, mob->getPosition()));
    ASSERT_NE(laser, nullptr);
    laser->SetupLaser(1, 100);
    EXPECT_EQ(laser->nAttack, 100);
    Step(0.2f);
    // One hit from the boom and two from the laser, at frames 2 and 4.
    EXPECT_EQ(mob->damages.size(), 3u);  // two collision events
}

TEST_F(EffectTest, MissileHitsOnlyItsTargetAndEndsAtItsFlightsEnd) {
    TestUnit* unit = Unit(eOBJECT_TYPE_PLAYER, {300, 100});
    TestUnit* bystander = Unit(eOBJECT_TYPE_MONSTER, {300, 300});
    TestUnit* target = Unit(eOBJECT_TYPE_MONSTER, {500, 800});
    // The missile starts right on top of the bystander, so their sprites overlap from the first
    // frame and only the target rule keeps it unhurt.
    auto* missile = dynamic_cast<NObject_Effect_Atk*>(Make(46, unit, bystander->getPosition()));
    ASSERT_NE(missile, nullptr);
    missile->SetupTarget(target, 1, 50);
    EXPECT_EQ(missile->nAttack, 50);
    Step(0.1f);
    EXPECT_TRUE(bystander->damages.empty());
    engine::RefPtr<TestUnit> keep(target);  // the fixture's list still names it
    // Frame skips units that are not live, and removal drops the layer's hold on the target. The
    // reference above keeps the plain pointer in m_Units valid.
    target->SetbLive(false);
    target->removeFromParentAndCleanup(true);  // the target is gone: the flight still ends
    Step(2.0f);
    EXPECT_TRUE(bystander->damages.empty());
    EXPECT_EQ(Alive(), 0);
}

TEST_F(EffectTest, MineNeedsAMovingUnitAndActsOnce) {
    TestUnit* mob = Unit(eOBJECT_TYPE_MONSTER, {100, 800});
    TestUnit* unit = Unit(eOBJECT_TYPE_PLAYER, {300, 400});
    auto* mine = dynamic_cast<NObject_Effect_Atk*>(Make(61, mob, unit->getPosition()));
    ASSERT_NE(mine, nullptr);
    // The mine takes 10 percent of the victim's maximum.
    mine->SetupMine(10);
    EXPECT_TRUE(NEffectMgr::IsThisTurnEffect(mine));  // dropping in
    // Half a second lets the drop finish. The unit stands on the mine all the time but has not
    // moved, so nothing goes off.
    Step(0.5f);
    EXPECT_FALSE(NEffectMgr::IsThisTurnEffect(mine));
    EXPECT_TRUE(unit->damages.empty());
    // A distance above 0 marks the unit as moving, which arms the contact.
    unit->fMovedDist = 5;
    mine->CrashCheck();
    // The second check finds the mine already used, so one damage entry remains.
    mine->CrashCheck();
    ASSERT_EQ(unit->damages.size(), 1u);
    // Time for the explosion in motion 1, which unlike the resting motion has an end.
    Step(0.3f);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(EffectTest, WallBreaksOnItsCountedHitAndSparesItsOwnSide) {
    TestUnit* mob = Unit(eOBJECT_TYPE_MONSTER, {100, 800});
    TestUnit* ally = Unit(eOBJECT_TYPE_MONSTER, {500, 800});
    TestUnit* unit = Unit(eOBJECT_TYPE_PLAYER, {300, 200});
    auto* wall = dynamic_cast<NObject_Effect_Atk*>(Make(63, mob, {300, 500}));
    ASSERT_NE(wall, nullptr);
    // The wall starts with 100 hit points and loses 30 per hit.
    wall->SetupCircleWall(100, 30);
    ASSERT_NE(wall->pBody, nullptr);
    ASSERT_NE(wall->getUiHp(), nullptr);
    Step(0.5f);
    // The ally is moving as well, so its side is what spares the wall. The contact still returns
    // true.
    ally->fMovedDist = 3;
    EXPECT_TRUE(wall->BeginContact(ally, {300, 500}));
    EXPECT_EQ(wall->GetCurHP(), 100);
    unit->fMovedDist = 3;
    // Three hits leave 100 - 3 x 30 = 10, and the wall shows its last standing motion, 3. The bar
    // must follow the same value.
    for (int hit = 1; hit <= 3; ++hit) wall->BeginContact(unit, {300, 500});
    EXPECT_EQ(wall->GetCurHP(), 10);
    EXPECT_EQ(wall->getUiHp()->GetCurHp(), 10);
    EXPECT_EQ(wall->GetKoMotionID(), 3);
    EXPECT_TRUE(wall->bLive);
    // The fourth hit takes more than the 10 left, so the wall falls.
    wall->BeginContact(unit, {300, 500});
    EXPECT_EQ(wall->GetKoMotionID(), 4);  // collapsing
    // The tag is saved because the wall may be freed during the step, after which its pointer must
    // not be read.
    const int tag = wall->getTag();
    Step(0.3f);
    EXPECT_EQ(Effects()->GetEffectAtTag(tag), nullptr);

    auto* soft = dynamic_cast<NObject_Effect_Atk*>(Make(63, mob, {300, 500}));
    soft->SetupCircleWall(2, 0);  // no loss per hit would make it last for ever
    // With a loss of 0 per hit and a damage of 0, two hits still bring down a wall of 2, so each
    // hit costs at least 1.
    soft->ApplyDamage(nullptr, {}, 0);
    soft->ApplyDamage(nullptr, {}, 0);
    EXPECT_EQ(soft->GetKoMotionID(), 4);
}

TEST_F(EffectTest, BlackHolePairsWithinItsGroup) {
    TestUnit* mob = Unit(eOBJECT_TYPE_MONSTER, {100, 800});
    auto* a = dynamic_cast<NObject_Effect_BlackHole*>(Make(68, mob, {200, 400}));
    auto* b = dynamic_cast<NObject_Effect_BlackHole*>(Make(68, mob, {400, 400}));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A hole without a partner returns itself, so callers get a usable hole and not null.
    EXPECT_EQ(a->GetpSameGroupHole(), a);  // not set up yet
    a->SetupBlackHole(2);
    // Having the same owner is not enough; the partner must have been set up too.
    EXPECT_EQ(a->GetpSameGroupHole(), a);  // b is of no group
    b->SetupBlackHole(2);
    EXPECT_EQ(a->GetpSameGroupHole(), b);
    EXPECT_EQ(a->getChildByTag(1)->getPosition(), engine::Vec2(45, 45));
    // The argument of the setup is the number of turns the hole lasts.
    EXPECT_EQ(a->nLifeTurn, 2);
}

TEST_F(EffectTest, ReadyGlowFollowsItsUnitAndEndsWithIt) {
    TestUnit* unit = Unit(eOBJECT_TYPE_PLAYER, {300, 300});
    unit->eAttribute = 2;
    // The standard size is therefore 80, as 32 / 80 = 0.4. The particle's start width of 16
    // shrinks by the same factor to 6.4.
    unit->eSizeType = eOBJ_SIZE_CONTENT;  // 32 wide: 0.4 of the standard size
    unit->CreateBreakShotReadyEffect();
    // The unit remembers its glow by tag, so a glow that has ended is simply not found.
    NObject_Effect* glow = Effects()->GetEffectAtTag(unit->nBreakReadyTag);
    ASSERT_NE(glow, nullptr);
    // The glow ids start at 74, and attribute 2 gives 76.
    EXPECT_EQ(glow->nObjID, 76);
    auto* particle = dynamic_cast<NParticle*>(glow->getChildByTag(1));
    ASSERT_NE(particle, nullptr);
    EXPECT_FLOAT_EQ(particle->GetParticles()[0]->getStartWidth(), 16 * 0.4f);
    // The offset is half the unit's height of 32, which puts the glow at its middle: from (100,
    // 100) to (100, 116).
    EXPECT_EQ(glow->OwnerOffset, engine::Vec2(0, 16));
    unit->setPosition(100, 100);
    Effects()->Update(kDt);
    EXPECT_EQ(glow->getPosition(), engine::Vec2(100, 116));
    unit->SetbLive(false);
    // Two updates leave time both for the glow to notice that its unit is gone and for its removal
    // from the list.
    Effects()->Update(kDt);
    Effects()->Update(kDt);
    EXPECT_EQ(Alive(), 0);
    EXPECT_EQ(Make(74, nullptr)->bLive, true);
    Effects()->Update(kDt);  // without an owner it ends at once
    Effects()->Update(kDt);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(EffectTest, DamageNumbersUseTheirSheetSpreadAndEnd) {
    // The style picks the digit sheet, and style 1 is also passed as the larger number.
    for (int style : {0, 1}) {
        auto* n = dynamic_cast<NObject_Effect_Number*>(Make(23, nullptr));
        ASSERT_NE(n, nullptr);
        n->SetNumber(1234, style == 1, style);
        NUiNumberPane* pane = n->getNumberUI();
        ASSERT_NE(pane->GetImgSamsName(), nullptr);
        EXPECT_TRUE(
            std::string(pane->GetImgSamsName()).ends_with(style ? "ui_numbers2.nspr" : "ui_numbers.nspr"));
        ASSERT_NE(pane->GetBatch(), nullptr);
        // One sprite for each digit of 1234.
        EXPECT_EQ(pane->GetBatch()->getChildrenCount(), 4u);
        // The position is random within these limits, so that several numbers on one unit do not
        // cover each other.
        EXPECT_GE(pane->getPositionX(), -50);
        EXPECT_LE(pane->getPositionX(), 50);
        EXPECT_GE(pane->getPositionY(), -50);
        EXPECT_LE(pane->getPositionY(), 10);
    }
    Step(1.6f);
    EXPECT_EQ(Alive(), 1);  // the big one fades later
    // After about 2.1 seconds in all, the large number has gone as well.
    Step(0.5f);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(EffectTest, EveryEffectRunsToItsEnd) {
    TestUnit* unit = Unit(eOBJECT_TYPE_PLAYER, {300, 300});
    TestUnit* mob = Unit(eOBJECT_TYPE_MONSTER, {300, 700});
    tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
    chars.Row({{"nID", 100}, {"nActiveSkillID", 5}});
    Load(g_pNTblChar, chars);
    tblw::TableWriter skills = tblw::Schema("tb_ActiveSkill.tbl");
    skills.Row({{"nID", 5}, {"eType", 0}});
    Load(g_pNTblActiveSkill, skills);
    unit->nObjID = 100;
    int made = 0;
    // Runs past the last valid id on purpose; ids that give no effect are skipped and left out of
    // the count.
    for (int id = 1; id <= 104; ++id) {
        // Ids 61 to 68 are the monster skills' effects, so the monster owns them.
        NObject* owner = (id >= 61 && id <= 68) ? static_cast<NObject*>(mob) : unit;
        NObject_Effect* e = Make(id, owner, {300, 500}, {1, 0});
        if (!e) continue;
        ++made;
        // Null for other kinds of effect. It is used below just for ids whose effects are of this
        // class.
        auto* atk = dynamic_cast<NObject_Effect_Atk*>(e);
        if (auto* n = dynamic_cast<NObject_Effect_Number*>(e)) n->SetNumber(7, false, 0);
        if (id >= 41 && id <= 45) atk->SetupBoom(1, 100);
        if (id >= 46 && id <= 50) atk->SetupTarget(mob, 1, 100);
        if (id >= 51 && id <= 55) atk->SetupEmanation(1, 100);
        if (id >= 56 && id <= 60) atk->SetupLaser(1, 100);
        if (id == 61) atk->SetupMine(10);
        if (id == 62) atk->SetupTrap();
        if (id == 63 || id == 66) atk->SetupCircleWall(10, 10);
        if (id == 68) dynamic_cast<NObject_Effect_BlackHole*>(e)->SetupBlackHole(1);
    }
    EXPECT_EQ(made, 66 + 28);  // all of 1..66 and the 28 particle effects
    // Effects that run on time alone finish here; the rest need one of the triggers that follow.
    Step(2.0f);
    for (const auto& e : Effects()->GetEffectArray())
        if (e->nObjID == 66) e->DestroyProc();  // guild walls end by their hits alone
    for (const auto& e : Effects()->GetEffectArray())
        if (e->bLive) e->EndTurn();  // the last turn of those that count
    // Effects that follow their owner, such as the ready glow, end when it is no longer live.
    unit->SetbLive(false);
    mob->SetbLive(false);
    Step(2.0f);
    EXPECT_EQ(Alive(), 0);
    // The cut-in was among the effects made, so its freeze must have been lifted by the end.
    EXPECT_FLOAT_EQ(g_pNStage->GetFreezeTime(), -1);
}

}  // namespace
