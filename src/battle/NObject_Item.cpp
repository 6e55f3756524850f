#include "battle/NObject_Item.h"

#include "anim/NKoAniAction.h"
#include "battle/NEffectMgr.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

bool NObject_Item::InitObject() {
    NObject::InitObject();
    eObjType = eOBJECT_TYPE_ITEM;
    nGold = nCapsuleID = 0;
    bEaten = false;
    nEaterTag = -1;
    return true;
}

void NObject_Item::Update(float dt) {
    NObject::Update(dt);
    SyncShadowPosition();
    BuffItemProc();
    DropItemProc();
}

void NObject_Item::SetCreateEff(const engine::Vec2& to) {
    runAction(engine::Sequence::create(engine::JumpTo::create(0.5f, to, 100, 1),
                                       engine::CallFunc::create([this] { OnLanded(); })));
}

void NObject_Item::PlayMotionOrEnd(int motion) {
    if (GetAniKoAction())
        PlayKoMotion(motion);
    else
        SetbLive(false);
}

void NObject_Item::OnKoAniLast(engine::Node* node, void* data) {
    if (bEaten && IsThisDropItem() && GetKoMotionID() == 0) OnLanded();
}

// A monster's drop is credited to the unit whose turn it is once it has landed; no flight to its counter
// is shown, as the battle display has none yet.
void NObject_Item::OnLanded() {
    if (!bLive || !bEaten || !IsThisDropItem()) return;
    SetbLive(false);
    g_pNStage->OnItemGet(this, g_pNStage->GetPlayerMgr()->GetTurnPlayer());
}

NObject_Player* NObject_Item::FindTaker() const {
    engine::Node* layer = g_pNStage->GetPlayerMgr()->GetPlayerLayer();
    if (!layer) return nullptr;
    engine::Rect box = boundingBox();
    for (engine::Node* child : layer->getChildren()) {
        auto* unit = dynamic_cast<NObject_Player*>(child);
        if (unit && unit->bLive && unit->fMovedDist != 0 && unit->boundingBox().intersectsRect(box))
            return unit;
    }
    return nullptr;
}

void NObject_Item::BuffItemProc() {
    if (!IsThisBuffItem() || bEaten) return;
    if (g_pNStage->GetStageState() != eSTAGE_STATE_TURN_PLAYER ||
        g_pNStage->GetPlayerMgr()->GetAttackState() != eATTACK_STATE_ATTACK)
        return;
    if (GetAniKoAction() && GetKoMotionID() == nObjID * 3 + 2) return;
    NObject_Player* unit = FindTaker();
    if (!unit) return;
    bEaten = true;
    nEaterTag = unit->getTag();
    g_pNStage->GetEffectMgr()->CreateEffect(98 + nObjID, nullptr, getPosition(), engine::Vec2());
    g_pNStage->OnItemGet(this, unit);
    PlayMotionOrEnd(nObjID * 3 + 2);
}

void NObject_Item::DropItemProc() {
    if (!IsThisDropItem() || bEaten) return;
    if (g_pNStage->GetStageState() != eSTAGE_STATE_REWARD_EAT ||
        g_pNStage->GetPlayerMgr()->GetAttackState() != eATTACK_STATE_ATTACK)
        return;
    NObject_Player* unit = FindTaker();
    if (!unit) return;
    bEaten = true;
    nEaterTag = unit->getTag();
    g_pNStage->OnItemGet(this, unit);
    SetVisibleShadow(false);
    PlayMotionOrEnd(2);
}
