/*
 * Gives battle tests a clean world and units that can be observed. The fixture resets the shared
 * singletons, tables and caches around each test and points the file system at a temporary folder,
 * into which the helpers write small sheets, particle files and tables. MakeUnit builds a
 * TestUnit, hangs it in a map layer and normally gives it a Box2D body. Frame then advances
 * physics and units, while effects have to be updated by the test itself.
 */
#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/NBattleAttribute.h"
#include "battle/NEffectMgr.h"
#include "battle/NMap.h"
#include "battle/NObject.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "support/RecordingEffectMgr.h"
#include "support/TestDirs.h"
#include "tools/lib/NaniWriter.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/ParticleWriter.h"
#include "tools/lib/TableWriter.h"

namespace battletest {

// A fixed step keeps the physics and the animation times the same on every run.
constexpr float kDt = 1.0f / 60.0f;

// A unit with the two bases, as party units and monsters have, that records what reaches it.
class TestUnit : public NObject, public NBattleAttribute {
public:
    // Arguments of one contact callback, kept in order of arrival.
    struct Contact {
        NBattleAttribute* other;
        engine::Vec2 point;
    };
    struct Damage {
        NBattleAttribute* attacker;
        engine::Vec2 point;
        int damage;
    };

    // Copies m_Type into eObjType, so m_Type must be set before this call; a later change does not
    // reach the battle code.
    bool InitObject() override {
        NObject::InitObject();
        InitAttribute(this);
        eObjType = m_Type;
        return true;
    }
    // Both bases have an Update of their own, and each must run once per frame.
    void Update(float dt) override {
        NObject::Update(dt);
        NBattleAttribute::Update(dt);
    }
    // Takes the bases down in the reverse order of InitObject.
    void Clear() override {
        NBattleAttribute::Clear();
        NObject::Clear();
    }
    // The contact is recorded before onBegin runs, so the callback already finds it in the list.
    // The result comes from the real base method.
    bool BeginContact(NBattleAttribute* other, const engine::Vec2& point) override {
        begun.push_back({other, point});
        if (onBegin) onBegin(other);
        return NBattleAttribute::BeginContact(other, point);
    }
    // Recorded without being passed on to the base.
    void EndContact(NBattleAttribute* other, const engine::Vec2& point) override {
        ended.push_back({other, point});
    }
    // Records the amount as it was handed in, before the base class applies it, so tests compare
    // the raw request and not the loss of hit points.
    void ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int damage) override {
        damages.push_back({attacker, point, damage});
        NBattleAttribute::ApplyDamage(attacker, point, damage);
    }

    int m_Type = eOBJECT_TYPE_PLAYER;
    std::vector<Contact> begun, ended;
    std::vector<Damage> damages;
    // Optional hook for acting in the middle of a contact; while it is empty it is skipped.
    std::function<void(NBattleAttribute*)> onBegin;
};

// A fresh director, stage, tables and resource folder per test; game mode 0 and a seeded chance.
class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = testsupport::FreshTestDir("qb_battle_");
        auto& files = engine::FileUtils::getInstance();
        files.setDataRoot(m_Dir);
        files.setSearchPaths({m_Dir});
        engine::Director::getInstance()->resetForTests();
        engine::TextureCache::getInstance().resetForTests();
        NSingleton<NStage>::ResetInstance();
        NGameConfig::ResetInstance();
        NTblClearAll();
        g_pNStageInfo->Clear();
        g_pNMyInfo->m_Rank = 1;
        // With a fixed seed the random choices repeat from run to run.
        engine::Random::seed(7);
    }
    void TearDown() override {
        // The battle is cleared while the director, the stage and the tables still exist. The
        // folder goes last, after the search paths have stopped pointing at it.
        g_pNStage->ClearBattle();
        engine::Director::getInstance()->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().resetForTests();
        NSingleton<NStage>::ResetInstance();
        engine::MainQueue::getInstance().clear();
        NTblClearAll();
        engine::FileUtils::getInstance().setSearchPaths({});
        std::filesystem::remove_all(m_Dir);
    }

    // Joins without a separator, so m_Dir has to end in one.
    std::string Path(const std::string& name) const { return m_Dir + name; }
    // A 32 x 32 sheet of one white sprite (and its image) under that name.
    void WriteSheet(const std::string& nspr) {
        // Four bytes per pixel, all 255, which is opaque white.
        std::vector<uint8_t> px(32 * 32 * 4, 255);
        const std::string png = nspr + ".png";
        ASSERT_TRUE(engine::Image::writePNG(Path(png), px.data(), 32, 32));
        testsupport::NsprSheet sheet;
        sheet.image = png;
        sheet.sprites.resize(1);
        sheet.sprites[0].w = sheet.sprites[0].h = 32;
        ASSERT_TRUE(testsupport::WriteNsprFile(Path(nspr), sheet));
    }
    // A particle file on a sheet of its own; `duration` -1 runs until stopped.
    void WriteParticle(const std::string& name, float duration = 0.5f) {
        // Each call writes the same sheet again, so several particle files can share it.
        WriteSheet("fx.nspr");
        testsupport::SparFile f;
        f.sheet = "fx.nspr";
        f.duration = duration;
        f.life = 0.2f;
        ASSERT_TRUE(testsupport::WriteSparFile(Path(name), f));
    }
    static testsupport::RecordingEffectMgr* Effects() { return testsupport::RecordingEffectMgr::Get(); }

    // Loads a table from memory instead of a file. A failed load ends this helper, not the test
    // that called it.
    template <typename Table>
    void Load(Table* table, const tblw::TableWriter& w) {
        std::vector<uint8_t> body = w.Plain();
        ASSERT_TRUE(table->LoadTblBody(body.data(), body.size()));
    }

    // A unit standing on the map with its anchor at `pos`: a circle of the radius once it has a body.
    TestUnit* MakeUnit(int type, engine::Vec2 pos, float radius = 20, bool body = true) {
        auto* u = NObject::createObject<TestUnit>();
        // Must come before InitObject, which reads it.
        u->m_Type = type;
        u->InitObject();
        u->setContentSize(engine::Size(radius * 2, radius * 2));
        u->setPosition(pos);
        NMap* map = g_pNStage->GetMap();
        // The layer holds the unit from here on, while m_Units keeps a plain pointer.
        map->GetLayer(type == eOBJECT_TYPE_MONSTER ? NMap::eLAYER_MONSTER : NMap::eLAYER_PLAYER)->addChild(u);
        u->fSpeed = 5;
        u->fMoveDist = 600;
        u->nMoveCutPer = 60;
        u->fFriction = 0.97f;
        u->fDensity = 1;
        u->fFixFriction = 0.1f;
        u->fRestitution = 0.2f;
        u->CalcMovePer();
        u->bWave = false;
        // The body is made after position, size and material are set. Pass false for a unit that
        // takes no part in the physics.
        if (body) {
            // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
            EXPECT_TRUE(g_pNStage->AddBodyFromObject(u));
        }
        m_Units.push_back(u);
        return u;
    }

    // One frame of the battle: the physics step, then every unit's update.
    void Frame(float dt = kDt) {
        g_pNStage->UpdateWorld(dt);
        for (TestUnit* u : m_Units)
            if (u->bLive) u->Update(dt);
    }

    // Length of the Box2D velocity in the units of the physics world; 0 for a unit without a body.
    static float Speed(const TestUnit* u) { return u->pBody ? u->pBody->GetLinearVelocity().Length() : 0; }

    testsupport::RecordingEffectMgr::Install m_RecordEffects;  // before SetUp resets the stage
    std::string m_Dir;
    std::vector<TestUnit*> m_Units;  // held by the map's layers
};

}  // namespace battletest
