// One headless battle frame with a full party and ten monsters in the arena: the physics step, the contact
// hand-over and every object's update. The frame budget at 60 frames per second is 16.7 ms.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/NBattleAttribute.h"
#include "battle/NEffectMgr.h"
#include "battle/NMap.h"
#include "battle/NObject.h"
#include "battle/NStage.h"
#include "engine/base/Random.h"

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

// No sound in a benchmark.
class SilentAudio : public NStageAudio {
public:
    void PreloadEffect(const std::string&) override {}
    unsigned int PlayEffect(const std::string&, bool) override { return 1; }
    void StopEffect(unsigned int) override {}
    void PauseAllEffects() override {}
    void ResumeAllEffects() override {}
    void PreloadMusic(const std::string&) override {}
    void PlayMusic(const std::string&, bool) override {}
    void StopMusic() override {}
    void SetMusicVolume(float) override {}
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

void BM_BattleFrame(benchmark::State& state) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    engine::Random::seed(3);
    g_pNStage->ClearBattle();
    g_pNStage->InitializeWorld(200, 20);
    std::vector<BenchUnit*> party, all;
    for (int i = 0; i < 5; ++i) party.push_back(MakeUnit(eOBJECT_TYPE_PLAYER, 80.0f + i * 110, 300, 10));
    all = party;
    for (int i = 0; i < 10; ++i) {
        BenchUnit* m = MakeUnit(eOBJECT_TYPE_MONSTER, 90.0f + (i % 5) * 105, 560.0f + (i / 5) * 160, 100);
        // The monsters wander too, so that every kind of contact happens.
        m->pBody->SetLinearVelocity(
            b2Vec2(engine::Random::nextMinus1To1() * 20, engine::Random::nextMinus1To1() * 20));
        all.push_back(m);
    }
    int turn = 0;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        if (!party[turn % 5]->IsMoving()) {
            float a = engine::Random::next01() * 6.2831853f;
            party[turn % 5]->ApplyForceToCenter(engine::Vec2(std::cos(a), std::sin(a)) * 100);
            ++turn;
        }
        g_pNStage->UpdateWorld(dt);
        for (BenchUnit* u : all) u->Update(dt);
        benchmark::DoNotOptimize(g_pNStage->CheckMovingBody());
        if (g_pNStage->GetEffectMgr()->m_Requests.size() > 256) g_pNStage->GetEffectMgr()->Clear();
    }
    state.counters["shots"] = turn;
    state.counters["budget_ms"] = 16.7;
    g_pNStage->ClearBattle();
    NStage::SetAudio(nullptr);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
