/*
 * Checks what battle objects do apart from fighting: scale by size class, fading, shadow,
 * translucent drawing and the trip through a black hole. The first tests set fields on a single
 * object and read back the result, with no physics world. The hole tests need the world, an
 * entered map and both clocks, the director's loop for node actions and Frame for the battle, so
 * they share the HoleTest fixture.
 */
#include "BattleTestUtil.h"
#include "battle/NObject_Effect.h"
#include "engine/gl/GLState.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"

using namespace battletest;

namespace {

struct ScaleCase {
    int mode;
    int type;
    int size;
    float expected;
};

TEST_F(BattleTest, ScaleBySizeClassAndMode) {
    const ScaleCase cases[] = {
        {eGAME_MODE_QUEST, eOBJECT_TYPE_PLAYER, 0, 0.9375f},
        {eGAME_MODE_QUEST, eOBJECT_TYPE_PLAYER, 1, 1.1875f},
        {eGAME_MODE_QUEST, eOBJECT_TYPE_MONSTER, 2, 1.4375f},
        {eGAME_MODE_QUEST, eOBJECT_TYPE_PLAYER, 3, 1.0f},
        {eGAME_MODE_QUEST, eOBJECT_TYPE_PLAYER, -1, 1.0f},
        {eGAME_MODE_QUEST, eOBJECT_TYPE_PLAYER, 9, 1.0f},
        {eGAME_MODE_PVP, eOBJECT_TYPE_MONSTER, 1, 1.1875f},
        {eGAME_MODE_GUILD_PVP, eOBJECT_TYPE_PLAYER, 0, 0.5625f},
        {eGAME_MODE_GUILD_PVP, eOBJECT_TYPE_MONSTER, 1, 0.8125f},
        {eGAME_MODE_GUILD_PVP, eOBJECT_TYPE_PLAYER, 2, 1.0625f},
        {eGAME_MODE_GUILD_RAID, eOBJECT_TYPE_MONSTER, 1, 1.1875f},
        {eGAME_MODE_GUILD_RAID, eOBJECT_TYPE_PLAYER, 1, 0.8125f},
    };
    for (const ScaleCase& c : cases) {
        g_pNStage->SetGameMode(static_cast<eGAME_MODE>(c.mode));
        TestUnit* u = MakeUnit(c.type, {0, 0}, 20, false);
        u->eSizeType = c.size;
        EXPECT_FLOAT_EQ(u->GetScaleBySize(), c.expected) << c.mode << " " << c.type << " " << c.size;
    }
}

TEST_F(BattleTest, ChildAndSyncScales) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {0, 0}, 60, false);  // content 120 wide
    u->setScale(1.4375f);
    // Class 3 gives 1.0 in GetScaleBySize, yet both methods here give 1.5 for this content width.
    // Classes outside the range fall back to 1.0, although the node's own scale is still 1.4375.
    u->eSizeType = 3;
    EXPECT_FLOAT_EQ(u->GetScaleForChildBySize(), 1.5f);
    EXPECT_FLOAT_EQ(u->GetScaleForSyncBySize(), 1.5f);
    u->eSizeType = 2;
    EXPECT_FLOAT_EQ(u->GetScaleForChildBySize(), 1.0f);
    EXPECT_FLOAT_EQ(u->GetScaleForSyncBySize(), 1.4375f);
    u->eSizeType = -1;
    EXPECT_FLOAT_EQ(u->GetScaleForSyncBySize(), 1.0f);
    u->eSizeType = 7;
    EXPECT_FLOAT_EQ(u->GetScaleForSyncBySize(), 1.0f);
}

TEST_F(BattleTest, InitObjectAndLife) {
    auto* o = NObject::createObject<NObject>();
    EXPECT_FALSE(o->bLive);
    EXPECT_EQ(o->nObjID, -1);
    EXPECT_EQ(o->eSizeType, -1);
    o->InitObject();
    EXPECT_TRUE(o->bLive && o->bAbleCrash);
    EXPECT_EQ(o->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(o->GetKoMotionID(), -1);
    o->PlayKoMotion(3);  // no animation: nothing
    o->OnAniActionEndCallback(o);
    EXPECT_FALSE(o->bLive);
    EXPECT_FLOAT_EQ(o->GetSpeed(), 0);
    // GetSpeed is fSpeed times 1.7.
    o->fSpeed = 10;
    EXPECT_FLOAT_EQ(o->GetSpeed(), 17);
}

TEST_F(BattleTest, OpacityFadesByStepsAndReachesTheBodySprites) {
    auto* o = NObject::createObject<NObject>();
    o->InitObject();
    engine::Sprite* body = engine::Sprite::create();
    engine::Sprite* ring = engine::Sprite::create();
    o->addChild(body, 0, 1);
    o->addChild(ring, 0, 5);
    // Steps of 50 run 255, 205, 155 and then stop at the target, as 105 would overshoot 128. On
    // the way back 178 and 228 are followed by 255, which is why three updates are needed below.
    o->nTargetOpacity = 128;
    o->nOpacityStep = 50;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        o->Update(kDt);
        seen.push_back(o->nCurOpacity);
    }
    EXPECT_EQ(seen, (std::vector<int>{205, 155, 128, 128}));
    EXPECT_EQ(o->getOpacity(), 128);
    EXPECT_EQ(body->getOpacity(), 128);
    // The child with tag 5 keeps its own opacity and colour; the one with tag 1 takes over the
    // object's, and the colour arrives with the next Update.
    EXPECT_EQ(ring->getOpacity(), 255);
    o->setColor(engine::Color3B(255, 0, 0));
    o->Update(kDt);
    EXPECT_EQ(body->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(ring->getColor(), engine::Color3B(255, 255, 255));
    o->nTargetOpacity = 255;
    o->Update(kDt);
    o->Update(kDt);
    o->Update(kDt);
    EXPECT_EQ(o->nCurOpacity, 255);
}

TEST_F(BattleTest, ShadowShrinksWithHeightButNeverVanishes) {
    auto* o = NObject::createObject<NObject>();
    o->InitObject();
    o->setPosition(300, 400);
    o->setpShadow(engine::Sprite::create());
    o->fShadowScale = 1.2f;
    o->fShadowOffsetY = 7.5f;
    o->SyncShadowPosition();
    EXPECT_EQ(o->getpShadow()->getPosition(), engine::Vec2(300, 407.5f));
    // The object rises by 100 without another SyncShadowPosition, which takes the scale from 1.2
    // to 1.0. At 100000 it would be far below zero, so it is held at 0.01.
    o->setPositionY(500);
    o->ShadowScaleProc();
    EXPECT_FLOAT_EQ(o->getpShadow()->getScale(), 1.0f);
    o->setPositionY(100000);
    o->ShadowScaleProc();
    EXPECT_FLOAT_EQ(o->getpShadow()->getScale(), 0.01f);
    o->RemoveShadow();
    EXPECT_EQ(o->getpShadow(), nullptr);
}

TEST_F(BattleTest, TranslucentObjectDrawsInTwoStencilPasses) {
    auto* o = NObject::createObject<NObject>();
    o->InitObject();
    o->addChild(engine::Sprite::create(), 0, 1);
    o->setOpacity(128);
    o->visit();
    // Stencil test, in-use flag and the child's shader program must all be put back after the
    // visit, or whatever is drawn next would inherit them.
    EXPECT_FALSE(engine::gl::isStencilTestEnabled());
    EXPECT_FALSE(o->isStencilInUse());
    engine::GLProgram* alpha =
        engine::ShaderCache::getInstance().getProgram(engine::kShader_PositionTextureColorAlphaTest);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->getAlphaValue(), 0);
    EXPECT_EQ(o->getChildren()[0]->getShaderProgram(), nullptr);  // programs given back

    o->setOpacity(255);
    // A stencil reference set from outside lasts for one visit, even when the object is opaque.
    o->updateStencilRef(true, GL_EQUAL, 0, ~0u);
    o->visit();
    EXPECT_FALSE(o->isStencilRefEnabled());
}

class HoleTest : public BattleTest {
protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so the tests can rely on the
    // world being there.
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
        g_pNStage->GetMap()->onEnter();
    }
    // With a 90 x 90 content size and the position at the lower edge, the centre lies 45 above it.
    // Swallowed units are therefore expected at 745 for a hole at 700, and at 345 for one at 300.
    NObject_Effect_BlackHole* Hole(engine::Vec2 pos) {
        auto* hole = NObject::createObject<NObject_Effect_BlackHole>();
        hole->InitObject();
        hole->setContentSize(engine::Size(90, 90));
        hole->setPosition(pos);
        g_pNStage->GetMap()->GetLayer(NMap::eLAYER_ACTIVE_SKILL_EFF)->addChild(hole);
        return hole;
    }
    // Both calls are needed in each step: the director moves the actions that carry a unit through
    // the hole, Frame moves the bodies.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            engine::Director::getInstance()->mainLoop(kDt);
            Frame();
        }
    }
};

TEST_F(HoleTest, SwallowedUnitComesOutOfThePartnerOrTheSameHole) {
    NObject_Effect_BlackHole* in = Hole({100, 400});
    NObject_Effect_BlackHole* out = Hole({400, 700});
    // The shared ID makes the two holes partners. The first 0.9 seconds bring the unit into the
    // other hole, the next 0.9 let it out and restore its scale and body sync.
    in->nObjID = out->nObjID = 68;
    in->SetupBlackHole(2);
    out->SetupBlackHole(2);
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {110, 420});
    u->fSpeed = 4;
    u->EnterBlackHole(in);
    EXPECT_EQ(u->getInnerHole(), in);
    EXPECT_FALSE(u->bPosSyncBody);
    Run(0.9f);
    EXPECT_EQ(u->getInnerHole(), out);
    EXPECT_NEAR(u->getPositionX(), 400, 0.01);
    EXPECT_NEAR(u->getPositionY(), 745, 0.01);
    // One unit of body position is 32 points on screen.
    EXPECT_NEAR(u->pBody->GetPosition().x * 32, 400, 0.5);  // the body follows the node meanwhile
    Run(0.9f);
    EXPECT_TRUE(u->bPosSyncBody);
    EXPECT_FLOAT_EQ(u->getScale(), u->GetScaleBySize());

    TestUnit* lone = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 500});
    lone->fSpeed = 4;
    // This hole is given no ID and no partner, so the unit has to come out where it went in.
    NObject_Effect_BlackHole* single = Hole({300, 300});
    lone->EnterBlackHole(single);
    EXPECT_NE(lone->getActionByTag(1), nullptr);
    Run(0.9f);
    EXPECT_EQ(lone->getInnerHole(), single);
    EXPECT_NEAR(lone->getPositionY(), 345, 0.01);
    Run(0.9f);
    // 4 x 1.7 = 6.8, so a tolerance of 7 accepts each speed from launch down to rest.
    EXPECT_NEAR(Speed(lone), 0, 7);  // launched at fSpeed x 1.7, then braking applies as for any push
}

TEST_F(HoleTest, DeadOrAlreadySwallowedUnitsIgnoreHoles) {
    NObject_Effect_BlackHole* a = Hole({100, 400});
    NObject_Effect_BlackHole* b = Hole({400, 400});
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {110, 420});
    u->EnterBlackHole(a);
    // The first hole keeps the unit; a second one must not take it over halfway.
    u->EnterBlackHole(b);
    EXPECT_EQ(u->getInnerHole(), a);
    TestUnit* dead = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 420});
    dead->bLive = false;
    dead->EnterBlackHole(a);
    EXPECT_EQ(dead->getInnerHole(), nullptr);
    auto* plain = NObject::createObject<NObject>();
    plain->InitObject();
    plain->EnterBlackHole(a);  // not a unit
    EXPECT_EQ(plain->getInnerHole(), nullptr);
    u->EnterBlackHole(nullptr);
}

}  // namespace
