#include "battle/NObject_Effect.h"

bool NObject_Effect::InitObject() {
    NObject::InitObject();
    eObjType = eOBJECT_TYPE_EFFECT;
    return true;
}

void NObject_Effect::Clear() {
    setOwnerObj(nullptr);
    NObject::Clear();
}

void NObject_Effect::setOwnerObj(NObject* owner) {
    if (owner == m_pOwnerObj) return;
    if (owner) owner->retain();
    if (m_pOwnerObj) m_pOwnerObj->release();
    m_pOwnerObj = owner;
}

bool NObject_Effect_Atk::InitObject() {
    NObject_Effect::InitObject();
    InitAttribute(this);
    eObjType = eOBJECT_TYPE_EFFECT_ATK;
    return true;
}

void NObject_Effect_Atk::Clear() {
    NBattleAttribute::Clear();
    NObject_Effect::Clear();
}

void NObject_Effect_Atk::MergeBattleAttribute(NObject* owner) {
    auto* attr = dynamic_cast<NBattleAttribute*>(owner);
    if (!attr) return;
    nAttack = attr->nAttack;
    eAttribute = attr->eAttribute;
    fLeaderAtkPer = attr->fLeaderAtkPer;
    for (int i = 0; i < 5; ++i) fBuffAtkPer[i] = attr->fBuffAtkPer[i];
}

bool NObject_Effect_BlackHole::InitObject() {
    NObject_Effect::InitObject();
    eObjType = eOBJECT_TYPE_BLACKHOLE;
    return true;
}
