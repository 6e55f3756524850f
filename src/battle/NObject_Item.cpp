/*
 * Carries an arena item from its landing to its collection. Update tests each frame whether a
 * moving party unit touches the item, with separate rules for buff items and drops. A taken item
 * is marked with bEaten, and the taker is remembered by tag. Drops that are already marked when
 * they land skip the touch test and fly to their counter by themselves. Each route reports to the
 * stage through OnItemGet, and the item ends by clearing its live flag, at once or when its last
 * motion is over.
 */
#include "battle/NObject_Item.h"

#include <algorithm>
#include <cmath>

#include "anim/NKoAniAction.h"
#include "battle/NBattleAttribute.h"
#include "battle/NEffectMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Player.h"
#include "battle/NParticle.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "model/NMyInfo.h"

namespace {

// Shadow scale and offset by kind (5 to 22).
void ShadowOf(int kind, float& scale, float& offset) {
    // These defaults stay for kinds outside the ranges below. The ranges do not overlap, so their
    // order does not matter: kind 8 gives 1.0 and -30, kind 14 gives 0.7 and -10.
    scale = 1.0f, offset = 0;
    if (kind == 5 || kind == 7) scale = 0.7f, offset = -20;
    if (kind == 6 || kind == 8 || (kind >= 9 && kind <= 11)) scale = 1.0f, offset = -30;
    if (kind >= 12 && kind <= 16) scale = 0.7f, offset = -10;
    if (kind >= 17 && kind <= 21) scale = 0.8f, offset = -10;
    if (kind == 22) scale = 1.2f, offset = -30;
}

engine::Vec2 Centre(const engine::Rect& r) {
    return engine::Vec2(r.getMidX(), r.getMidY());
}

}  // namespace

bool NObject_Item::InitObject() {
    NObject::InitObject();
    eObjType = eOBJECT_TYPE_ITEM;
    nGold = nCapsuleID = 0;
    // An item still marked as eaten would be skipped by both touch tests, and -1 is the tag Eater
    // reads as nobody.
    bEaten = false;
    nEaterTag = -1;
    return true;
}

void NObject_Item::CreateShadow(float, float) {
    float scale, offset;
    ShadowOf(nObjID, scale, offset);
    NObject::CreateShadow(scale, offset);
}

// With an animation the item stays live until OnKoAniEnd clears the flag. Without one that
// callback has nothing to wait for, so the item ends here.
void NObject_Item::PlayMotionOrEnd(int motion) {
    if (GetAniKoAction())
        PlayKoMotion(motion);
    else
        SetbLive(false);
}

void NObject_Item::SetCreateEff(const engine::Vec2& to) {
    // A drop without its animation has no landing motion to wait for: it flies on when it lands.
    runAction(engine::Sequence::create(
        engine::JumpTo::create(0.5f, to, 100, 1), engine::CallFunc::create([this] {
            // bEaten must already be set for a drop to fly off by itself. Tag 2 marks a running
            // flight, so a second one is not started over it.
            if (!GetAniKoAction() && bEaten && IsThisDropItem() && !getActionByTag(2)) SetAutoEatEff();
        })));
    CreateShadow(0, 0);
    if (nObjID >= 5 && nObjID <= 8 && GetKoMotionID() == 1 && pKoAction) {
        // Coins do not turn in step; the frame stays inside the motion.
        const NAniMotion* motion = pKoAction->GetCurMotion();
        // A last event frame of 11 gives 12 frames and a start index from 0 to 11. No motion gives
        // index 0, and the cap of 101 keeps the index at 100 or below.
        const int frames = std::min(motion ? motion->GetLastEventFrame() + 1 : 1, 101);
        pKoAction->SetCurMotionFrame(engine::Random::nextInt(0, std::max(frames, 1) - 1));
    }
}

void NObject_Item::Update(float dt) {
    NObject::Update(dt);
    SyncShadowPosition();
    BuffItemProc();
    DropItemProc();
}

NObject_Player* NObject_Item::FindTaker() const {
    engine::Node* layer = g_pNStage->GetPlayerMgr()->GetPlayerLayer();
    if (!layer) return nullptr;
    const engine::Rect mine = boundingBox();
    for (engine::Node* child : layer->getChildren()) {
        auto* unit = dynamic_cast<NObject_Player*>(child);
        // A unit that has not moved takes nothing, even when an item lies on top of it.
        if (unit && unit->bLive && unit->fMovedDist != 0 && mine.intersectsRect(unit->boundingBox()))
            return unit;
    }
    return nullptr;
}

// The taker is looked up again by tag instead of being kept as a pointer, so a unit that has left
// the layer in the meantime gives null.
NObject_Player* NObject_Item::Eater() const {
    engine::Node* layer = g_pNStage->GetPlayerMgr()->GetPlayerLayer();
    return layer && nEaterTag != -1 ? dynamic_cast<NObject_Player*>(layer->getChildByTag(nEaterTag))
                                    : nullptr;
}

void NObject_Item::BuffItemProc() {
    if (!IsThisBuffItem() || bEaten) return;
    if (g_pNStage->GetStageState() != eSTAGE_STATE_TURN_PLAYER ||
        g_pNStage->GetPlayerMgr()->GetAttackState() != eATTACK_STATE_ATTACK)
        return;
    // An item without its animation still works; one that vanishes is not taken.
    if (GetAniKoAction() && GetKoMotionID() == nObjID * 3 + 2) return;
    NObject_Player* taker = FindTaker();
    if (!taker) return;
    bEaten = true;
    // The tag must be stored before SetBuffItemEatEff, which finds the taker through Eater and
    // does nothing without one.
    nEaterTag = taker->getTag();
    SetBuffItemEatEff();
}

void NObject_Item::DropItemProc() {
    if (!IsThisDropItem() || bEaten) return;
    if (g_pNStage->GetStageState() != eSTAGE_STATE_REWARD_EAT ||
        g_pNStage->GetPlayerMgr()->GetAttackState() != eATTACK_STATE_ATTACK)
        return;
    // An animated drop can be taken only in motion 1, so neither a landing nor a vanishing one
    // counts.
    if (GetAniKoAction() && GetKoMotionID() != 1) return;
    NObject_Player* taker = FindTaker();
    if (!taker) return;
    bEaten = true;
    nEaterTag = taker->getTag();
    g_pNStage->OnItemGet(this, taker);
    SetVisibleShadow(false);
    PlayMotionOrEnd(2);
}

// Finds where the flight ends, by item kind. Kinds 0 to 3 have no target, and they or a missing
// pane give (0, 0).
engine::Vec2 NObject_Item::GetEatEffTargetPos() const {
    engine::Node* display = g_pNStage->GetDisplayLayer();
    NUiGameBasic* basic = g_pNStage->GetUiBattleMgr()->getUiGameBasic();
    engine::Node* target = nullptr;
    if (!basic)
        target = nullptr;
    else if (nObjID == 4 && nEaterTag >= 0 && nEaterTag <= (2147483647 - 48) / NUiGameBasic::kSlotTagStep)
        target = basic->GetFindTagUi(nEaterTag * NUiGameBasic::kSlotTagStep + 48);
    else if (nObjID >= 5 && nObjID <= 8)
        target = basic->getpPaneMoney();
    else if (nObjID >= 9 && nObjID <= 11)
        target = basic->getpPaneCap();
    else if (nObjID >= 12 && nObjID <= 22)
        target = basic->getpPaneEvo();
    if (!target) return engine::Vec2();
    if (nObjID == 4 && display) {
        // Both corners of the world box are converted into the display layer's space and averaged,
        // which gives the centre of the box there. The other targets use their box in their
        // parent's space.
        const engine::Rect box = target->worldBoundingBox();
        const engine::Vec2 a = display->convertToNodeSpace(engine::Vec2(box.getMinX(), box.getMinY()));
        const engine::Vec2 b = display->convertToNodeSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
        return (a + b) * 0.5f;
    }
    return Centre(target->boundingBox());
}

// Kinds 0 to 3 are credited at once and vanish on the spot. Kind 4 first flies to its target, and
// OnEndBuffItemEatEff credits it on arrival.
void NObject_Item::SetBuffItemEatEff() {
    NObject_Player* taker = Eater();
    if (!taker) return;
    g_pNStage->GetEffectMgr()->CreateEffect(98 + nObjID, nullptr, getPosition(), engine::Vec2());
    if (nObjID < 4) {
        g_pNStage->OnItemGet(this, taker);
        PlayMotionOrEnd(nObjID * 3 + 2);
        return;
    }
    const engine::Vec2 target = GetEatEffTargetPos();
    const engine::Vec2 pos = getPosition();
    const int spread = engine::Random::nextInt(0, 40) + 10;
    const float side = (engine::Random::nextInt(0, 1) & 1) ? 1.0f : -1.0f;
    engine::BezierConfig bezier;
    bezier.endPosition = target;
    // Both control points are the same, halfway up to the target and 10 to 50 units to one side,
    // so the path bends left or right at random.
    bezier.controlPoint1 = bezier.controlPoint2 =
        engine::Vec2(pos.x + side * static_cast<float>(spread), pos.y + (target.y - pos.y) * 0.5f);
    // Flight time follows the vertical distance at 960 units a second, but is at least 0.4 s: 768
    // units take 0.8 s, 96 units take 0.4 s.
    const float seconds = std::max(std::fabs(pos.y - target.y) / 960.0f, 0.4f);
    runAction(engine::Sequence::create(engine::BezierTo::create(seconds, bezier),
                                       engine::CallFunc::create([this] { OnEndBuffItemEatEff(); })));
    if (NParticle* trail = g_pNStage->GetEffectMgr()->LoadParticleResource(95)) {
        // The trail is a child placed at the item's centre, so it follows the flight without an
        // action of its own.
        trail->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        addChild(trail, 0, 1);
    }
}

void NObject_Item::OnEndBuffItemEatEff() {
    NObject_Player* taker = Eater();
    if (!taker) return;
    g_pNStage->GetEffectMgr()->CreateEffect(64, nullptr, getPosition(), engine::Vec2());
    g_pNStage->OnItemGet(this, taker);
    PlayMotionOrEnd(nObjID * 3 + 2);
}

void NObject_Item::OnKoAniLast(engine::Node* node, void* data) {
    // A monster's drop (taken by itself) flies to its counter once it has landed.
    if (IsThisDropItem() && bEaten && GetKoMotionID() == 0 && !getActionByTag(2)) SetAutoEatEff();
}

// Started by OnKoAniLast for animated drops and by the jump's callback in SetCreateEff for the
// others.
void NObject_Item::SetAutoEatEff() {
    const engine::Vec2 target = GetEatEffTargetPos();
    const engine::Vec2 pos = getPosition();
    const int spread = engine::Random::nextInt(0, 50) + 100;
    const float side = (engine::Random::nextInt(0, 1) & 1) ? 1.0f : -1.0f;
    engine::BezierConfig bezier;
    bezier.endPosition = target;
    bezier.controlPoint1 = bezier.controlPoint2 =
        engine::Vec2(pos.x + side * static_cast<float>(spread), pos.y + (target.y - pos.y) * 0.5f);
    // The path takes 0.75 s but the shrinking takes 1.0 s, so the item rests on its counter for
    // the last quarter second before the callback runs.
    auto* flight = engine::Sequence::create(
        engine::Spawn::create(engine::EaseIn::create(engine::BezierTo::create(0.75f, bezier), 2.5f),
                              engine::ScaleTo::create(1.0f, 0.5f)),
        engine::CallFunc::create([this] { OnEndAutoEatEff(); }));
    // This is the tag both starting places look for, so one drop is not sent off twice.
    flight->setTag(2);
    runAction(flight);
}

void NObject_Item::OnEndAutoEatEff() {
    SetbLive(false);
    // The credit goes to the player whose turn it is, not to a unit found through nEaterTag.
    g_pNStage->OnItemGet(this, g_pNStage->GetPlayerMgr()->GetTurnPlayer());
    g_pNMyInfo->StartTutorial(7);
}
