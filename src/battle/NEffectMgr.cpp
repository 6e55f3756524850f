#include "battle/NEffectMgr.h"

#include "battle/NMap.h"
#include "battle/NObject_Effect.h"
#include "battle/NStage.h"

namespace {
int LayerOf(int id) {
    if (id == 0 || id == 33 || (id >= 74 && id <= 78)) return NMap::eLAYER_MONSTER_BACK_EFF;
    if ((id >= 2 && id <= 11) || (id >= 90 && id <= 94)) return NMap::eLAYER_MOB_DAMAGE_EFF;
    if (id == 1 || (id >= 12 && id <= 21) || id == 103) return NMap::eLAYER_MONSTER_EFF;
    if (id == 40) return NMap::eLAYER_ITEM_EFF;
    if ((id >= 61 && id <= 63) || id == 66 || id == 68) return NMap::eLAYER_ACTIVE_SKILL_EFF;
    if (id >= 98 && id <= 102) return NMap::eLAYER_PLAYER_BACK_EFF;
    return NMap::eLAYER_PLAYER_EFF;
}
}  // namespace

NEffectMgr::NEffectMgr() = default;
NEffectMgr::~NEffectMgr() = default;

NObject_Effect* NEffectMgr::CreateEffect(int id, NObject* owner, const engine::Vec2& position,
                                         const engine::Vec2& direction) {
    m_Requests.push_back(stRequest{id, owner, position, direction});
    if (!m_bCreateEnabled || id < 0 || id > 104) return nullptr;
    if (m_nCreateLimit >= 0 && static_cast<int>(m_Effects.size()) >= m_nCreateLimit) return nullptr;
    NObject_Effect* eff;
    if (id == 68)
        eff = NObject::createObject<NObject_Effect_BlackHole>();
    else if ((id >= 41 && id <= 63) || id == 66)
        eff = NObject::createObject<NObject_Effect_Atk>();
    else
        eff = NObject::createObject<NObject_Effect>();
    eff->InitObject();
    eff->nObjID = id;
    eff->setOwnerObj(owner);
    eff->Direction = direction;
    eff->setPosition(position);
    eff->setTag(GetNewEffectTag());
    m_Effects.emplace_back(eff);
    if (engine::Node* layer = g_pNStage->GetMapLayer(LayerOf(id))) layer->addChild(eff);
    return eff;
}

NObject_Effect* NEffectMgr::GetEffectAtTag(int tag) const {
    if (tag == -1) return nullptr;
    for (const auto& e : m_Effects)
        if (e->getTag() == tag) return e.get();
    return nullptr;
}

int NEffectMgr::GetNewEffectTag() {
    m_nTagCounter = m_nTagCounter >= 2147483646 ? 0 : m_nTagCounter + 1;
    return m_nTagCounter;
}

void NEffectMgr::Init() {
    m_nTagCounter = -1;
    m_pArrow = engine::RefPtr<NObject_Effect>(CreateEffect(0, nullptr, engine::Vec2(), engine::Vec2()));
    if (m_pArrow) m_pArrow->setVisible(false);
}

void NEffectMgr::Update(float dt) {
    std::erase_if(m_Effects, [this](const engine::RefPtr<NObject_Effect>& e) {
        if (e->bLive || e.get() == m_pArrow.get()) return false;
        e->Clear();
        return true;
    });
}

void NEffectMgr::SetVisibleArrowEffect(bool visible, int grade) {
    if (m_pArrow) m_pArrow->setVisible(visible);
}

void NEffectMgr::RemoveEffectAtID(int id) {
    for (auto& e : m_Effects)
        if (e->nObjID == id) e->SetbLive(false);
}

bool NEffectMgr::IsExistThisTurnEffect() const {
    for (const auto& e : m_Effects) {
        int id = e->nObjID;
        bool thisTurn = (id >= 1 && id <= 23) || (id >= 41 && id <= 60);
        if (thisTurn && e->bLive && e->GetAniKoAction()) return true;
    }
    return false;
}

void NEffectMgr::Clear() {
    m_pArrow = engine::RefPtr<NObject_Effect>();
    for (auto& e : m_Effects) e->Clear();
    m_Effects.clear();
    m_Requests.clear();
    m_nSortCount = 0;
    m_nTagCounter = -1;
}

engine::Node* NEffectMgr::GetItemEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_ITEM_EFF);
}
engine::Node* NEffectMgr::GetMonsterBackEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_MONSTER_BACK_EFF);
}
engine::Node* NEffectMgr::GetActiveSkillEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_ACTIVE_SKILL_EFF);
}
engine::Node* NEffectMgr::GetPlayerBackEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_PLAYER_BACK_EFF);
}
engine::Node* NEffectMgr::GetMobDamageEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_MOB_DAMAGE_EFF);
}
engine::Node* NEffectMgr::GetPlayerEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_PLAYER_EFF);
}
engine::Node* NEffectMgr::GetMonsterEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_MONSTER_EFF);
}
