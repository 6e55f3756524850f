#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class NObject;
class NObject_Effect;
namespace engine {
class Node;
}

// The battle effect manager: it makes an effect object of the right class for an id, places it on the map
// layer the catalogue names (or only keeps it, when there is no map), and records every request. It plays
// no animation or particle yet.
class NEffectMgr {
public:
    struct stRequest {
        int nID = -1;
        NObject* pOwner = nullptr;  // only compared
        engine::Vec2 Pos;
        engine::Vec2 Dir;
    };

    NEffectMgr();
    ~NEffectMgr();

    // Null for ids without an effect, or while creation is switched off.
    NObject_Effect* CreateEffect(int id, NObject* owner, const engine::Vec2& position,
                                 const engine::Vec2& direction);
    NObject_Effect* GetEffectAtTag(int tag) const;
    // The map layers the effects stand in (1, 3, 4, 6, 8, 9 and 10); null without a map.
    engine::Node* GetItemEffLayer() const;
    engine::Node* GetMonsterBackEffLayer() const;
    engine::Node* GetActiveSkillEffLayer() const;
    engine::Node* GetPlayerBackEffLayer() const;
    engine::Node* GetMobDamageEffLayer() const;
    engine::Node* GetPlayerEffLayer() const;
    engine::Node* GetMonsterEffLayer() const;
    int GetNewEffectTag();
    void SortActiveSkillEffect() { ++m_nSortCount; }
    void Clear();
    // Makes the hidden aiming arrow (effect 0).
    void Init();
    // Removes the effects that are no longer live.
    void Update(float dt);
    NObject_Effect* getArrowEffect() const { return m_pArrow.get(); }
    void SetVisibleArrowEffect(bool visible, int grade);
    void RemoveEffectAtID(int id);
    // Whether an effect of the current turn still plays (an effect with nothing to play counts as done).
    bool IsExistThisTurnEffect() const;

    std::vector<stRequest> m_Requests;
    int m_nSortCount = 0;
    bool m_bCreateEnabled = true;
    // Creation fails once this many effects were made (-1: never); tests use it to cut a skill short.
    int m_nCreateLimit = -1;

private:
    int m_nTagCounter = -1;
    std::vector<engine::RefPtr<NObject_Effect>> m_Effects;
    engine::RefPtr<NObject_Effect> m_pArrow;
};
