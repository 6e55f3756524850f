/*
 * Steps the Box2D arena with a few circular units and checks how motion, contacts, freezing, slow
 * motion and shaking come out. Units live in points and bodies in metres, 32 points to a metre,
 * with the body one radius above the unit's anchor; a unit at y 500 with radius 20 therefore has
 * its centre at 520. A step only queues contacts, and BeginContactProc and EndContactProc hand
 * them to the units afterwards. Tests that look into the queue step the world themselves instead
 * of calling Frame.
 */
#include "BattleTestUtil.h"
#include "engine/scene/Scheduler.h"

using namespace battletest;

namespace {

class ArenaTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
    }
    NPhysicsArena& Arena() { return g_pNStage->GetArena(); }
    // The attribute a queued fixture stands for.
    static NBattleAttribute* Attr(b2Fixture* f) {
        // The user data holds the address as an integer, and this cast adjusts nothing. What is
        // stored must therefore be an NBattleAttribute pointer, not the address of some other base
        // or derived part.
        return f ? reinterpret_cast<NBattleAttribute*>(f->GetBody()->GetUserData().pointer) : nullptr;
    }
};

TEST_F(ArenaTest, WallsAndBodies) {
    int statics = 0;
    for (b2Body* b = Arena().GetWorld()->GetBodyList(); b; b = b->GetNext())
        statics += b->GetType() == b2_staticBody;
    EXPECT_EQ(statics, 4);
    EXPECT_EQ(Arena().GetWorld()->GetGravity(), b2Vec2(0, 0));

    // In metres: x is 96 / 32 = 3, y is (320 + 16) / 32 = 10.5 and the radius is 16 / 32 = 0.5.
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {96, 320}, 16);
    ASSERT_NE(u->pBody, nullptr);
    EXPECT_FLOAT_EQ(u->pBody->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(u->pBody->GetPosition().y, 10.5f);  // one radius above the anchor
    EXPECT_FLOAT_EQ(u->pBody->GetFixtureList()->GetShape()->m_radius, 0.5f);
    EXPECT_EQ(reinterpret_cast<NBattleAttribute*>(u->pBody->GetUserData().pointer), u);

    TestUnit* loose = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 500}, 16, false);
    loose->pObject = nullptr;
    EXPECT_FALSE(g_pNStage->AddBodyFromObject(loose));
    EXPECT_FALSE(g_pNStage->AddBodyFromObject(nullptr));
    TestUnit* flat = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 500}, 0, false);
    EXPECT_FALSE(g_pNStage->AddBodyFromObject(flat));  // no size, no body

    g_pNStage->RemoveBodyFromObject(u);
    EXPECT_EQ(u->pBody, nullptr);
    g_pNStage->RemoveBodyFromObject(nullptr);
}

TEST_F(ArenaTest, UnitShotAtTheLeftWallStopsAtItsInnerFace) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {100, 500}, 20);
    u->fSpeed = 60;  // as the managers give it: 102 m/s, 54 points a step
    // The unit flies opposite to the vector, as from a slingshot: a positive x launches it to the
    // left.
    u->ApplyForceToCenter({100, 0});
    float minX = 1e9f;
    bool bounced = false;
    int walls = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        minX = std::min(minX, u->pBody->GetPosition().x * 32);
        if (u->pBody->GetLinearVelocity().x > 0) bounced = true;
    }
    // A wall has no attribute, so its contacts arrive with a null other.
    for (const auto& c : u->begun) walls += c.other == nullptr;
    EXPECT_TRUE(bounced);
    EXPECT_GE(walls, 1);
    EXPECT_GE(minX, 20 + 20 - 0.5f);  // the circle's edge never passes x = 20
    EXPECT_LT(minX, 20 + 20 + 3.0f);  // and it does reach it (the impact time stops it a hair short)
}

// Box2D moves a body at most 2 m (64 points) a step. The travel speed stays under that cap; the launch force
// and the move buff's 10000 exceed it for one step, after which the travel speed is back.
TEST_F(ArenaTest, StepsStayWithinTheTranslationCap) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 300}, 20);
    u->fSpeed = 60;
    u->fMoveDist = 3000;
    u->CalcMovePer();
    // Box2D divides the velocity by 1 + step x damping before it moves the body. At 102 m/s that
    // is 102 / 1.0167 / 60 x 32, about 53.5 points a step.
    const float travel = u->GetSpeed() / (1 + NPhysicsArena::kStep) * NPhysicsArena::kStep * 32;  // damping 1
    ASSERT_LT(travel, 64);
    auto step = [&] {
        float y = u->pBody->GetPosition().y * 32;
        Frame();
        return u->pBody->GetPosition().y * 32 - y;
    };
    u->ApplyForceToCenter({0, -100});
    EXPECT_NEAR(step(), 64, 0.01f);  // 136 m/s from the force, cut to the cap
    EXPECT_NEAR(step(), travel, 0.01f);
    EXPECT_NEAR(step(), travel, 0.01f);
    u->AddBuff(ePLAYER_BUFF_MOVE, 2.0f, 1, true);
    // The distance counted must grow by the 64 points the body really moved, not by what the
    // buff's speed alone would give.
    float moved = u->fMovedDist;
    EXPECT_NEAR(step(), 64, 0.01f);
    EXPECT_NEAR(u->fMovedDist - moved, 64, 0.01f);
    EXPECT_NEAR(Speed(u), u->GetSpeed(), 1e-3);
    EXPECT_NEAR(step(), travel, 0.01f);
    EXPECT_TRUE(std::isfinite(u->getPositionY()));
}

TEST_F(ArenaTest, TouchingUnitsGiveOneRecordDeliveredToBothSidesInOrder) {
    TestUnit* a = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 500}, 20);
    TestUnit* b = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 500}, 20);
    std::vector<NBattleAttribute*> order;
    a->onBegin = [&](NBattleAttribute*) { order.push_back(a); };
    b->onBegin = [&](NBattleAttribute*) { order.push_back(b); };
    a->ApplyForceToCenter({-10, 0});
    const stb2ContactInfo* record = nullptr;
    stb2ContactInfo copy;
    float meet = 0;
    for (int i = 0; i < 60 && !record; ++i) {
        // Stepped by hand so that the queue can be read before BeginContactProc empties it. The
        // record is copied for the same reason: a pointer into the queue would dangle.
        Arena().GetWorld()->Step(NPhysicsArena::GetStepTime(), 8, 3);
        if (!Arena().GetBeginContacts().empty()) {
            ASSERT_EQ(Arena().GetBeginContacts().size(), 1u);
            copy = Arena().GetBeginContacts()[0];
            record = &copy;
            // The mean of the centres times 32 is their sum times 16. With equal radii that
            // midpoint is where the circles touch.
            meet = (a->pBody->GetPosition().x + b->pBody->GetPosition().x) * 16;
        }
        Arena().BeginContactProc();
        Arena().EndContactProc();
        for (TestUnit* u : m_Units) u->Update(kDt);
    }
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], Attr(record->pFixtureA));
    EXPECT_EQ(order[1], Attr(record->pFixtureB));
    EXPECT_EQ(a->begun[0].other, b);
    EXPECT_EQ(b->begun[0].other, a);
    EXPECT_NEAR(a->begun[0].point.x, meet, 6);  // where the circles meet, before the step moved them on
    EXPECT_NEAR(a->begun[0].point.y, 520, 1);
    EXPECT_TRUE(Arena().GetBeginContacts().empty());
}

TEST_F(ArenaTest, FreezeTimerHoldsTheWorld) {
    TestUnit* u = MakeUnit(eOBJECT_TYPE_PLAYER, {300, 500}, 20);
    u->pBody->SetLinearVelocity(b2Vec2(5, 0));
    u->bForcePhase = false;
    // Zero freezes without an end: the timer stays at 0 and no update moves the body.
    g_pNStage->SetFreezeTime(0);
    b2Vec2 held = u->pBody->GetPosition();
    for (int i = 0; i < 100; ++i) g_pNStage->UpdateWorld(kDt);
    EXPECT_EQ(u->pBody->GetPosition(), held);
    EXPECT_EQ(g_pNStage->GetFreezeTime(), 0);

    g_pNStage->SetFreezeTime(0.5f);
    int frozen = 0;
    while (u->pBody->GetPosition() == held && frozen < 100) {
        g_pNStage->UpdateWorld(kDt);
        ++frozen;
    }
    // 0.5 s is 30 updates, and the loop also counts the one that moves the body again. Once the
    // freeze is over the timer reads -1, not 0, which would hold the world.
    EXPECT_GE(frozen, 30);
    EXPECT_LE(frozen, 32);
    EXPECT_EQ(g_pNStage->GetFreezeTime(), -1);
}

TEST_F(ArenaTest, SlowMotionStepsOneThirtySixthOfRealTime) {
    engine::Director* director = engine::Director::getInstance();
    EXPECT_FLOAT_EQ(NPhysicsArena::GetStepTime(), 1.0f / 60.0f);
    g_pNStage->SetSlowWorld(2.0f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.1);
    // Frames come every 1/10 s and each advances 1/360 s: (1/360) / (1/10) = 1/36.
    EXPECT_NEAR(NPhysicsArena::GetStepTime(), 1.0f / 360.0f, 1e-7);

    TestUnit* u = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 500}, 20);
    // Without damping the speed stays 3.6 m/s, so a slow step covers 3.6 / 360 = 0.01 m and a
    // normal one 0.06 m.
    u->pBody->SetLinearDamping(0);
    u->pBody->SetLinearVelocity(b2Vec2(3.6f, 0));
    float x0 = u->pBody->GetPosition().x;
    g_pNStage->UpdateWorld(0.1f);
    EXPECT_NEAR(u->pBody->GetPosition().x - x0, 0.01f, 1e-4);

    // The director's frames run the slow-motion time down: 19 x 0.1 s is 1.9 s, and the 20th frame
    // completes the 2 s.
    for (int i = 0; i < 19; ++i) director->mainLoop(0.1f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.1);
    director->mainLoop(0.1f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    x0 = u->pBody->GetPosition().x;
    g_pNStage->UpdateWorld(kDt);
    EXPECT_NEAR(u->pBody->GetPosition().x - x0, 3.6f / 60, 1e-4);
}

TEST_F(ArenaTest, ClearingTheBattleEndsSlowMotionEvenWithoutAWorld) {
    // The frame interval belongs to the shared director and outlives the world, so ClearBattle
    // must restore it even when no world is left.
    Arena().DestroyWorld();
    g_pNStage->SetSlowWorld(2.0f);
    g_pNStage->ClearBattle();
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(Arena().IsSlowWorld());
}

TEST_F(ArenaTest, PassThroughUnitCrossesSensorsButBouncesOffWalls) {
    TestUnit* shooter = MakeUnit(eOBJECT_TYPE_PLAYER, {100, 500}, 20);
    TestUnit* mob = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 500}, 20);
    mob->SetBodyDensity(100);
    mob->SetSensor(true);
    shooter->nPassThrough = 1;
    shooter->fSpeed = 10;
    shooter->fMoveDist = 3000;
    shooter->CalcMovePer();
    shooter->ApplyForceToCenter({-10, 0});
    float maxX = 0;
    bool bounced = false;
    for (int i = 0; i < 120; ++i) {
        Frame();
        maxX = std::max(maxX, shooter->getPositionX());
        // Counted only beyond x 500, well past the monster at 300, so turning back at the monster
        // cannot pass for a wall bounce.
        if (maxX > 500 && shooter->pBody->GetLinearVelocity().x < 0) bounced = true;
    }
    EXPECT_GT(maxX, 500);
    EXPECT_TRUE(bounced);
    ASSERT_FALSE(mob->begun.empty());
    EXPECT_EQ(mob->begun[0].other, shooter);
    // Box2D computes no contact points for a sensor, so the record's point has to come from
    // elsewhere, such as the bodies themselves. Both centres lie at y 520.
    EXPECT_NEAR(mob->begun[0].point.y, 520, 1);
    EXPECT_FALSE(mob->ended.empty());
    EXPECT_NEAR(mob->getPositionX(), 300, 0.5f);  // a sensor is not pushed
}

TEST_F(ArenaTest, RemovingABodyInTheMiddleOfContacts) {
    TestUnit* a = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 500}, 20);
    TestUnit* b = MakeUnit(eOBJECT_TYPE_MONSTER, {241, 500}, 20);
    TestUnit* c = MakeUnit(eOBJECT_TYPE_MONSTER, {159, 500}, 20);
    a->ApplyForceToCenter({-1, 0});
    c->onBegin = [&](NBattleAttribute*) {};
    // Whoever hears of a contact first takes b out of the world.
    bool removed = false;
    auto remove = [&](NBattleAttribute*) {
        if (!removed) {
            removed = true;
            // Box2D forbids destroying a body while the world is stepping. It works here because
            // the callback runs from the queue, after the step has ended.
            g_pNStage->RemoveBodyFromObject(b);
        }
    };
    a->onBegin = remove;
    c->onBegin = remove;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(removed);
    EXPECT_EQ(b->pBody, nullptr);
    for (const auto& rec : a->begun) EXPECT_NE(rec.other, static_cast<NBattleAttribute*>(nullptr));
    // b may have heard its own contacts before its removal, never after.
    size_t heard = b->begun.size();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(b->begun.size(), heard);

    // Queued records of a removed body are dropped or name it as null.
    TestUnit* d = MakeUnit(eOBJECT_TYPE_MONSTER, {400, 700}, 20);
    // Centres 39 points apart with radii of 20 overlap already, so one step queues a begin without
    // either unit being launched.
    TestUnit* e = MakeUnit(eOBJECT_TYPE_MONSTER, {439, 700}, 20);
    Arena().GetWorld()->Step(kDt, 8, 3);
    ASSERT_FALSE(Arena().GetBeginContacts().empty());
    g_pNStage->RemoveBodyFromObject(e);
    size_t dBefore = d->begun.size();
    Arena().BeginContactProc();
    Arena().EndContactProc();
    EXPECT_EQ(d->begun.size(), dBefore);
    EXPECT_TRUE(e->begun.empty());
}

TEST_F(ArenaTest, DeadUnitStillHearsItsBeginsAndEndsNameItNull) {
    TestUnit* a = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 500}, 20);
    TestUnit* b = MakeUnit(eOBJECT_TYPE_MONSTER, {300, 500}, 20);
    // If a is told first, b is already dead when its own side of the same record comes up, and it
    // must still hear that begin. The later end is different: it names a dead unit as null.
    a->onBegin = [&](NBattleAttribute* other) {
        if (other == b) b->bLive = false;
    };
    a->fSpeed = 10;
    a->ApplyForceToCenter({-1, 0});
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_FALSE(b->begun.empty());
    EXPECT_EQ(b->begun[0].other, a);
    ASSERT_FALSE(a->ended.empty());
    EXPECT_EQ(a->ended[0].other, nullptr);
}

TEST_F(ArenaTest, CheckMovingBodyAndDestroyingTheWorld) {
    TestUnit* a = MakeUnit(eOBJECT_TYPE_PLAYER, {200, 500}, 20);
    EXPECT_FALSE(g_pNStage->CheckMovingBody());
    a->ApplyForceToCenter({0, 10});
    EXPECT_TRUE(g_pNStage->CheckMovingBody());
    Arena().DestroyWorld();
    // Destroying the world frees its bodies, so the unit's pBody must become null and later calls
    // must cope with that.
    EXPECT_EQ(a->pBody, nullptr);
    EXPECT_FALSE(g_pNStage->CheckMovingBody());
    a->ApplyForceToCenter({0, 10});  // no body: nothing
    g_pNStage->UpdateWorld(kDt);
}

TEST_F(ArenaTest, ShakeRestartsAroundTheRestingPlace) {
    NMap* map = g_pNStage->GetMap();
    map->setPosition(10, 20);
    map->onEnter();
    g_pNStage->SetShakeWorld(1, 3);
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 10; ++i) director->mainLoop(kDt);
    EXPECT_NE(map->getPosition(), engine::Vec2(10, 20));
    // Restarted while the first shake has the map displaced. The resting place must stay 10,20;
    // taking the current position instead would leave the map off its place at the end.
    g_pNStage->SetShakeWorld(0.5f, 3);
    for (int i = 0; i < 10; ++i) director->mainLoop(kDt);
    EXPECT_LE(std::fabs(map->getPositionX() - 10), 3.0f);
    // With the 10 steps before, 50 steps or 0.83 s have passed since the restart, enough for the
    // 0.5 s shake to end and drop its action.
    for (int i = 0; i < 40; ++i) director->mainLoop(kDt);
    EXPECT_EQ(map->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(map->getActionByTag(NPhysicsArena::kShakeTag), nullptr);
}

}  // namespace
