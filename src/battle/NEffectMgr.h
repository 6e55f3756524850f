#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class NObject;
class NObject_Effect;
class NParticle;
namespace engine {
class Node;
}  // namespace engine

// A wall of a guild battle; its count is -1 while it stands, then counts the turns until it comes back.
struct stGuildBattleWall {
    int32_t nTag = -1;
    int32_t nRegenCount = -1;
    engine::Vec2 Pos;
};

// Makes every battle effect from its id (class, layer, animation or particle file), steps them, removes the
// dead ones, ends their turns and keeps the walls of a guild battle.
class NEffectMgr {
public:
    static constexpr int kLayerCount = 8;

    // The stage builds its manager through this; tests install a recording one (null restores the default).
    using Factory = std::unique_ptr<NEffectMgr> (*)();
    static void SetFactory(Factory factory);
    static std::unique_ptr<NEffectMgr> Create();

    NEffectMgr();
    virtual ~NEffectMgr();

    virtual NObject_Effect* getArrowEffect() const { return m_pArrowEffect; }
    virtual void setArrowEffect(NObject_Effect* effect);

    // Null for ids outside the catalogue, a missing file or a cut-in without owner.
    virtual NObject_Effect* CreateEffect(int id, NObject* owner, const engine::Vec2& position,
                                         const engine::Vec2& direction);
    NObject_Effect* CreateParticleEffect(int id, NObject* owner, const engine::Vec2& position,
                                         const engine::Vec2& direction);
    static std::string GetNaniFileName(int id);
    static std::string GetParticleFileName(int id);
    NParticle* LoadParticleResource(int id);
    int GetNewEffectTag();
    // Every child of the eight layers, in layer order; the layers' own lists are not touched by a walk.
    std::vector<engine::RefPtr<NObject_Effect>> GetEffectArray() const;

    void Init();
    void Update(float dt);
    void Clear();
    void SetVisibleArrowEffect(bool visible, int grade);
    void RemoveEffectAtID(int id);
    NObject_Effect* GetEffectAtTag(int tag) const;
    static bool IsThisTurnEffect(NObject_Effect* effect);
    bool IsExistThisTurnEffect() const;
    void SetMinusTurn();
    void SetAllEffectSensor(bool sensor);
    virtual void SortActiveSkillEffect();
    bool RegenGuildBattleWall();
    stGuildBattleWall* GetGuildBattleWallAtTag(int tag);
    const std::vector<stGuildBattleWall>& GetGuildBattleWalls() const { return m_GuildBattleWalls; }

    // The layers effects stand in: map layers 1, 3, 4, 6, 8, 9, 10 and the stage's top-effect node.
    engine::Node* GetItemEffLayer() const;
    engine::Node* GetMonsterBackEffLayer() const;
    engine::Node* GetActiveSkillEffLayer() const;
    engine::Node* GetPlayerBackEffLayer() const;
    engine::Node* GetMobDamageEffLayer() const;
    engine::Node* GetPlayerEffLayer() const;
    engine::Node* GetMonsterEffLayer() const;
    engine::Node* GetTopEffLayer() const;

protected:
    int m_nTagCounter = -1;

private:
    engine::Node* LayerOf(int id) const;
    engine::Node* GetLayer(int order) const;

    NObject_Effect* m_pArrowEffect = nullptr;  // retained
    std::vector<stGuildBattleWall> m_GuildBattleWalls;
};
