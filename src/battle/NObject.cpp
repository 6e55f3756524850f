/*
 * Gives battle objects their shared behaviour: life flag, fading, shadow, size scale, translucent
 * drawing and the trip through a black hole. InitObject sets the starting state, Update carries
 * fade and shadow forward by one step, and Clear drops what the object holds and detaches it. The
 * shadow and the current hole are retained through their setters, so they are changed only there.
 * The trip is a chain of actions in which EnterBlackHole, OnEnterHoleActEnd and OnExitHoleActEnd
 * follow one another.
 */
#include "battle/NObject.h"

#include <box2d/box2d.h>

#include <vector>

#include "battle/NBattleAttribute.h"
#include "battle/NObject_Effect.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/Stencil.h"
#include "foundation/NMath.h"

NObject::NObject() = default;

NObject::~NObject() {
    Clear();
}

void NObject::setpShadow(engine::Sprite* shadow) {
    if (shadow == pShadow) return;
    if (shadow) shadow->retain();
    if (pShadow) pShadow->release();
    pShadow = shadow;
}

void NObject::setInnerHole(NObject* hole) {
    if (hole == InnerHole) return;
    if (hole) hole->retain();
    if (InnerHole) InnerHole->release();
    InnerHole = hole;
}

bool NObject::InitObject() {
    setAnchorPoint(engine::Vec2(0.5f, 0));
    SetbLive(true);
    bAbleCrash = true;
    eObjType = eOBJECT_TYPE_NONE;
    nObjID = -1;
    fSpeed = 0;
    eSizeType = eOBJ_SIZE_NONE;
    SetOpacity(255);
    nTargetOpacity = 255;
    // A step of 255 covers the whole range, so a new target is reached in one Update unless a
    // smaller step is set.
    nOpacityStep = 255;
    SetAniKoAction(nullptr);
    fShadowScale = 1.0f;
    fShadowOffsetY = 0;
    setInnerHole(nullptr);
    return true;
}

void NObject::Update(float dt) {
    SyncChildColorProc();
    ShadowScaleProc();
}

// Detaching comes last, because the parent may hold the last reference and the object must not be
// touched after that. Each step copes with work already done, so a second call does no harm.
void NObject::Clear() {
    SetAniKoAction(nullptr);
    RemoveShadow();
    setInnerHole(nullptr);
    if (getParent()) removeFromParentAndCleanup(true);
}

void NObject::OnAniActionEnd(engine::Node* node) {
    SetbLive(false);
}

void NObject::SetbLive(bool live) {
    bLive = live;
    if (!live) SetAniKoAction(nullptr);
}

void NObject::SetOpacity(int16_t opacity) {
    if (opacity == nCurOpacity) return;
    nCurOpacity = opacity;
    setOpacity(static_cast<uint8_t>(opacity & 0xFF));
}

void NObject::SyncChildColorProc() {
    // Moves by nOpacityStep without passing the target: from 255 to 100 in steps of 50 it goes
    // 205, 155, 105, 100.
    if (nCurOpacity < nTargetOpacity)
        SetOpacity(static_cast<int16_t>(std::min<int>(nCurOpacity + nOpacityStep, nTargetOpacity)));
    else if (nCurOpacity > nTargetOpacity)
        SetOpacity(static_cast<int16_t>(std::max<int>(nCurOpacity - nOpacityStep, nTargetOpacity)));

    const engine::Color3B& color = getColor();
    const uint8_t opacity = getOpacity();
    if (color == LastColor && opacity == nLastOpacity) return;
    for (engine::Node* child : getChildren()) {
        if (child->getTag() != 1 && child->getTag() != 2) continue;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            sprite->setColor(color);
            sprite->setOpacity(opacity);
        }
    }
    LastColor = color;
    nLastOpacity = opacity;
}

// --- shadow

void NObject::SyncShadowPosition() {
    if (!pShadow) return;
    pShadow->setPosition(getPosition() + engine::Vec2(0, fShadowOffsetY));
}

// The shadow marks the ground, and its scale shrinks by 1 for each 500 units of height above it:
// at 100 up, a full scale of 1.0 becomes 0.8. The floor of 0.01 keeps it from reaching zero or
// turning negative.
void NObject::ShadowScaleProc() {
    if (!pShadow) return;
    float scale = fShadowScale - (getPositionY() - (pShadow->getPositionY() - fShadowOffsetY)) / 500.0f;
    if (!(scale > 0.01f)) scale = 0.01f;
    pShadow->setScale(scale);
}

void NObject::SetVisibleShadow(bool visible) {
    if (pShadow) pShadow->setVisible(visible);
}

void NObject::RemoveShadow() {
    if (!pShadow) return;
    if (pShadow->getParent()) pShadow->removeFromParentAndCleanup(true);
    setpShadow(nullptr);
}

// --- size classes

float NObject::GetScaleBySize() const {
    // In guild battles both sides use the smaller scales; in a raid only objects that are not
    // monsters do, so the monsters keep their full size.
    int mode = g_pNStage->GetGameMode();
    bool small =
        mode == eGAME_MODE_GUILD_PVP || (mode == eGAME_MODE_GUILD_RAID && eObjType != eOBJECT_TYPE_MONSTER);
    switch (eSizeType) {
        case eOBJ_SIZE_SMALL:
            return small ? 0.5625f : 0.9375f;
        case eOBJ_SIZE_MEDIUM:
            return small ? 0.8125f : 1.1875f;
        case eOBJ_SIZE_LARGE:
            return small ? 1.0625f : 1.4375f;
        default:
            return 1.0f;
    }
}

float NObject::GetScaleForChildBySize() const {
    return eSizeType == eOBJ_SIZE_CONTENT ? getContentSize().width / 80.0f : 1.0f;
}

float NObject::GetScaleForSyncBySize() const {
    if (eSizeType < 0) return 1.0f;
    if (eSizeType <= eOBJ_SIZE_LARGE) return getScale();
    if (eSizeType == eOBJ_SIZE_CONTENT) return getContentSize().width / 80.0f;
    return 1.0f;
}

// --- drawing

void NObject::visit() {
    if (getOpacity() == 255) {
        if (isStencilInUse() || isStencilRefEnabled()) engine::Stencil::clearNodeRef(this);
        Node::visit();
        return;
    }
    if (isStencilInUse()) {
        Node::visit();
        return;
    }
    // A translucent unit is drawn through its silhouette, so its overlapping parts blend once.
    engine::Stencil::visitOverlapOnce(this, 0.4f, [this] { Node::visit(); });
    setStencilInUse(false);
}

// --- black hole

engine::Vec2 NObject::GetCircleCentre() const {
    return getPosition() + engine::Vec2(0, getContentSize().width * getScale() * 0.5f);
}

// An object that already has an InnerHole is refused, so touching a hole again cannot start a
// second trip. Position sync goes off because the action, not the physics body, moves the object
// now.
void NObject::EnterBlackHole(NObject_Effect_BlackHole* hole) {
    if (!bLive || InnerHole || !hole) return;
    auto* attr = dynamic_cast<NBattleAttribute*>(this);
    if (!attr) return;
    setInnerHole(hole);
    attr->SetbPosSyncBody(false);
    SetVisibleShadow(false);
    auto* act =
        engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(0.8f, hole->GetCircleCentre()),
                                                       engine::ScaleTo::create(0.8f, 0)),
                                 engine::CallFunc::create([this] { OnEnterHoleActEnd(); }));
    act->setTag(eObjType == eOBJECT_TYPE_MONSTER ? 1 : 0);
    runAction(act);
}

void NObject::OnEnterHoleActEnd() {
    auto* hole = dynamic_cast<NObject_Effect_BlackHole*>(InnerHole);
    if (!hole) return;
    // A hole without a partner gives the object back at its own centre. The size is worked out
    // anew from the size class, as the way in shrank the scale to 0.
    NObject* partner = hole->GetpSameGroupHole();
    if (!partner) partner = hole;
    setInnerHole(partner);
    setPosition(partner->GetCircleCentre());
    auto* act = engine::Sequence::create(engine::ScaleTo::create(0.8f, GetScaleBySize()),
                                         engine::CallFunc::create([this] { OnExitHoleActEnd(); }));
    act->setTag(1);
    runAction(act);
}

void NObject::OnExitHoleActEnd() {
    auto* attr = dynamic_cast<NBattleAttribute*>(this);
    if (!attr || !attr->pBody) return;
    attr->SetbPosSyncBody(true);
    SetVisibleShadow(true);
    SyncShadowPosition();
    engine::Vec2 target(static_cast<float>(engine::Random::nextInt(0, 600)),
                        static_cast<float>(engine::Random::nextInt(0, 960)));
    engine::Vec2 dir = NMath::DirVector(getPosition(), target) * GetSpeed();
    attr->pBody->SetLinearVelocity(b2Vec2(dir.x, dir.y));
}
