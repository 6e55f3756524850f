// One headless battle frame with a full party and ten monsters in the arena: the physics step, the contact
// hand-over and every object's update. Then the same battle through the director's frame as the game loop
// runs it: the battle step as a scheduled update, actions on every unit and on the short-lived damage
// numbers a battle spawns, the scene visit, and the autorelease pool drained at the frame's end. Nothing is
// drawn (no GL context, units without pictures): both are update-only figures; bench_whole_game draws the
// game's own battle. The frame budget at 60 frames per second is 16.7 ms.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "SilentAudio.h"
#include "battle/NBattleAttribute.h"
#include "battle/NEffectMgr.h"
#include "battle/NMap.h"
#include "battle/NObject.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

class BenchUnit : public NObject, public NBattleAttribute {
public:
    bool InitObject() override {
        NObject::InitObject();
        InitAttribute(this);
        return true;
    }
    void Update(float dt) override {
        NObject::Update(dt);
        NBattleAttribute::Update(dt);
    }
};

BenchUnit* MakeUnit(int type, float x, float y, float density) {
    auto* u = NObject::createObject<BenchUnit>();
    u->InitObject();
    u->eObjType = type;
    u->setContentSize(engine::Size(70, 70));
    u->setPosition(x, y);
    g_pNStage->GetMap()
        ->GetLayer(type == eOBJECT_TYPE_MONSTER ? NMap::eLAYER_MONSTER : NMap::eLAYER_PLAYER)
        ->addChild(u);
    u->fSpeed = 60;
    u->fMoveDist = 20 * 32;
    u->nMoveCutPer = 60;
    u->fFriction = 0.97f;
    u->fDensity = density;
    u->fFixFriction = 0.1f;
    u->fRestitution = 0.2f;
    u->CalcMovePer();
    g_pNStage->AddBodyFromObject(u);
    return u;
}

struct Battle {
    std::vector<BenchUnit*> party, all;
    int turn = 0;

    void Make() {
        engine::Random::seed(3);
        g_pNStage->ClearBattle();
        g_pNStage->InitializeWorld(200, 20);
        for (int i = 0; i < 5; ++i) party.push_back(MakeUnit(eOBJECT_TYPE_PLAYER, 80.0f + i * 110, 300, 10));
        all = party;
        for (int i = 0; i < 10; ++i) {
            BenchUnit* m = MakeUnit(eOBJECT_TYPE_MONSTER, 90.0f + (i % 5) * 105, 560.0f + (i / 5) * 160, 100);
            // The monsters wander too, so that every kind of contact happens.
            m->pBody->SetLinearVelocity(
                b2Vec2(engine::Random::nextMinus1To1() * 20, engine::Random::nextMinus1To1() * 20));
            all.push_back(m);
        }
    }
    void Step(float dt) {
        if (!party[turn % 5]->IsMoving()) {
            float a = engine::Random::next01() * 6.2831853f;
            party[turn % 5]->ApplyForceToCenter(engine::Vec2(std::cos(a), std::sin(a)) * 100);
            ++turn;
        }
        g_pNStage->UpdateWorld(dt);
        for (BenchUnit* u : all) u->Update(dt);
        benchmark::DoNotOptimize(g_pNStage->CheckMovingBody());
        g_pNStage->GetEffectMgr()->Update(dt);
    }
};

void BM_BattleFrame(benchmark::State& state) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    Battle battle;
    battle.Make();
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) battle.Step(dt);
    state.counters["shots"] = battle.turn;
    state.counters["budget_ms"] = 16.7;
    g_pNStage->ClearBattle();
    NStage::SetAudio(nullptr);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleGameLoopFrameUpdateOnly(benchmark::State& state) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    scene->addChild(g_pNStage);
    Battle battle;
    battle.Make();
    const float dt = 1.0f / 60.0f;
    scene->schedule([&battle](float step) { battle.Step(step); }, "battle");
    // Every unit sways for good, as idle units do.
    for (BenchUnit* u : battle.all)
        u->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::RotateBy::create(0.5f, 4), engine::RotateBy::create(0.5f, -4)})));
    // Two damage numbers a frame, each rising and fading for half a second and then removed.
    int spawned = 0;
    scene->schedule(
        [&](float) {
            for (int k = 0; k < 2; ++k, ++spawned) {
                engine::Sprite* number = engine::Sprite::create();
                BenchUnit* over = battle.all[static_cast<size_t>(spawned) % battle.all.size()];
                number->setPosition(over->getPosition());
                g_pNStage->GetMap()->addChild(number, 10);
                number->runAction(engine::Sequence::create(
                    {engine::Spawn::create(
                         {engine::MoveBy::create(0.5f, engine::Vec2(0, 40)), engine::FadeOut::create(0.5f)}),
                     engine::CallFuncN::create([](engine::Node* n) { n->removeFromParent(); })}));
            }
        },
        "numbers");
    director->mainLoop(0);
    for (auto _ : state) director->mainLoop(dt);
    state.counters["shots"] = battle.turn;
    state.counters["numbers"] = spawned;
    state.counters["budget_ms"] = 16.7;
    scene->unschedule("battle");
    scene->unschedule("numbers");
    g_pNStage->removeFromParentAndCleanup(false);
    g_pNStage->ClearBattle();
    director->resetForTests();
    NStage::SetAudio(nullptr);
}
BENCHMARK(BM_BattleGameLoopFrameUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
