// One headless battle frame with 100 live particle effects and 20 skill effects (booms that test their hits
// every frame, lasers at their collision events) over ten monsters: the actions and particle steps, the
// effect manager's walk and every effect's update. Update only: nothing is drawn (no GL context);
// bench_whole_game's BM_BattleWithEffectsDrawn draws the same load in the game's battle. budget_share is the
// time per frame over 16.7 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/NSpriteTexture.h"
#include "battle/NBattleAttribute.h"
#include "battle/NEffectMgr.h"
#include "battle/NMap.h"
#include "battle/NObject.h"
#include "battle/NObject_Effect.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "tools/lib/NaniWriter.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/ParticleWriter.h"

namespace {

// A bare battle unit: an object and its attributes in one, used for the ten targets and for the
// effects' owner.
class BenchMob : public NObject, public NBattleAttribute {
public:
    bool InitObject() override {
        NObject::InitObject();
        // Hands the attribute half the object half of this same unit.
        InitAttribute(this);
        // InitObject makes each unit a monster, so a caller wanting another type must set eObjType
        // after it, as the owner below does.
        eObjType = eOBJECT_TYPE_MONSTER;
        return true;
    }
};

// Writes the picture, sheet, particle and animation files the effects load, and returns their
// folder with a trailing slash, since names are appended to it directly. The process id keeps runs
// side by side apart.
std::string WriteResources() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/qb_bench_effects_" +
                      std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    // 4096 bytes of 255: a 32 x 32 square, opaque white.
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    engine::Image::writePNG(dir + "fx.png", px.data(), 32, 32);
    testsupport::NsprSheet sheet;
    sheet.image = "fx.png";
    sheet.sprites.resize(1);
    sheet.sprites[0].w = sheet.sprites[0].h = 32;
    // Four cells of 8 span the sprite's 32 pixels, so the whole square is solid, for attack and
    // damage alike.
    sheet.sprites[0].attack = testsupport::NsprSolidGrid(8, {"####", "####", "####", "####"});
    sheet.sprites[0].damage = sheet.sprites[0].attack;
    testsupport::WriteNsprFile(dir + "fx.nspr", sheet);
    testsupport::SparFile spar;
    spar.sheet = "fx.nspr";
    spar.total = 40;
    spar.life = 0.8f;
    spar.duration = -1;
    // The same five ids the benchmark cycles through with 69 + i % 5; widen both together. The
    // manager itself names the files, so they match what it looks for.
    for (int id = 69; id <= 73; ++id)
        testsupport::WriteSparFile(dir + NEffectMgr::GetParticleFileName(id), spar);
    // Looping skill animations with a collision event every 10 frames.
    testsupport::NaniFile ani;
    ani.sheets = {"fx.nspr"};
    testsupport::NaniMotion motion;
    motion.layers = {testsupport::NaniLayer{"l", -1, {testsupport::NaniKey{}}}};
    motion.events = {testsupport::NaniCollision(10, 0), testsupport::NaniCollision(20, 0),
                     testsupport::NaniLoop(30)};
    ani.motions = {motion};
    // 41 is set up as a boom and 56 as a laser below; both play this one animation.
    for (int id : {41, 56}) testsupport::WriteNaniFile(dir + NEffectMgr::GetNaniFileName(id), ani);
    return dir;
}

void BM_BattleFrameWithEffectsUpdateOnly(benchmark::State& state) {
    const std::string dir = WriteResources();
    // Must come before the first sprite or effect is created, as their files are found by bare
    // name.
    engine::FileUtils::getInstance().setSearchPaths({dir});
    // A fixed seed gives each run the same random sequence.
    engine::Random::seed(5);
    g_pNStage->ClearBattle();
    g_pNStage->InitializeWorld(200, 20);
    // The stage is not added to a scene here, so onEnter is called by hand.
    g_pNStage->onEnter();
    NEffectMgr* effects = g_pNStage->GetEffectMgr();
    effects->Init();
    std::vector<BenchMob*> mobs;
    for (int i = 0; i < 10; ++i) {
        auto* m = NObject::createObject<BenchMob>();
        m->InitObject();
        m->setTag(i);
        m->setContentSize(engine::Size(32, 32));
        // Two rows of five: monster 7 stands at x 80 + 2 * 110 = 300, y 500 + 200 = 700.
        m->setPosition(80.0f + (i % 5) * 110, 500.0f + (i / 5) * 200);
        // About a thousand million hit points against an attack of 100, so the targets outlast the
        // run and the load stays even.
        m->SetMaxHP(1 << 30);
        m->SetCurHP(1 << 30);
        m->addChild(NSpriteTexture::createWithSamsFile("fx.nspr", false)->CreateFrameSprite(0), 0, 3);
        g_pNStage->GetMap()->GetLayer(NMap::eLAYER_MONSTER)->addChild(m);
        mobs.push_back(m);
    }
    auto* owner = NObject::createObject<BenchMob>();
    owner->InitObject();
    owner->eObjType = eOBJECT_TYPE_PLAYER;
    owner->nAttack = 100;
    g_pNStage->GetMap()->GetLayer(NMap::eLAYER_PLAYER)->addChild(owner);
    // A grid of ten by ten: effect 57 has id 71 and stands at x 420, y 480.
    for (int i = 0; i < 100; ++i)
        effects->CreateEffect(69 + i % 5, nullptr,
                              engine::Vec2(static_cast<float>(i % 10) * 60, static_cast<float>(i / 10) * 96),
                              engine::Vec2());
    // Ten of each kind, two to a monster: effects 3 and 13 are both lasers at monster 3, while
    // even numbers put booms on the even monsters.
    for (int i = 0; i < 20; ++i) {
        auto* e = dynamic_cast<NObject_Effect_Atk*>(effects->CreateEffect(
            i % 2 ? 56 : 41, owner, mobs[static_cast<size_t>(i % 10)]->getPosition(), {}));
        // The cast gives null both for no effect and for one of another class; that slot then
        // stays empty.
        if (!e) continue;
        if (i % 2)
            e->SetupLaser(1, 100);
        else
            e->SetupBoom(1, 100);
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        engine::Director::getInstance()->mainLoop(dt);
        g_pNStage->UpdateWorld(dt);
        effects->Update(dt);
    }
    // Counted after the last frame, so it shows what is still held then, not what was created.
    state.counters["effects"] = static_cast<double>(effects->GetEffectArray().size());
    // The inverted rate comes to time / (frames * 0.0167): a frame of 1.67 ms reports 0.1.
    state.counters["budget_share"] = benchmark::Counter(
        0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    g_pNStage->ClearBattle();
    // The search path is emptied before its folder is deleted, so later benchmarks don't look
    // there.
    engine::FileUtils::getInstance().setSearchPaths({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BattleFrameWithEffectsUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
