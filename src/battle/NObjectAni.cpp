// The parts of the battle objects that use the sprite and animation runtime.
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NBattleAttribute.h"
#include "battle/NMap.h"
#include "battle/NObject.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"

namespace {
// A sprite of one frame of a sheet; null when the sheet or the frame is missing.
engine::Sprite* SheetSprite(const char* sheetName, int frame) {
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(sheetName, false);
    return sheet ? sheet->CreateFrameSprite(frame) : nullptr;
}
}  // namespace

void NObject::SetAniKoAction(NKoAniAction* action) {
    // Setting the same action again changes nothing, so it is neither stopped nor given its
    // callbacks a second time.
    if (action == pKoAction) return;
    if (pKoAction) {
        // The reference held here keeps the old action valid through stopAction, so the release
        // has to come after it.
        stopAction(pKoAction);
        pKoAction->release();
    }
    pKoAction = action;
    if (!pKoAction) return;
    pKoAction->retain();
    RegisterKoHandlers();
}

void NObject::RegisterKoHandlers() {
    // Needs a non-null pKoAction, which SetAniKoAction checks before calling. The selectors name
    // NObject's virtual methods, so a subclass's override, such as NObject_Effect's OnKoAniEnd, is
    // what runs.
    pKoAction->AddCallbackAniEnd(this, kocallfunc_selector(NObject::OnKoAniEnd));
    pKoAction->AddCallbackLastAni(this, kocallfunc_selector(NObject::OnKoAniLast));
    pKoAction->AddCallbackLoop(this, kocallfunc_selector(NObject::OnKoAniLoop));
    pKoAction->AddCallbackTrigger(this, kocallfunc_selector(NObject::OnKoAniTrigger));
    pKoAction->AddCallbackCollision(this, kocallfunc_selector(NObject::OnKoAniCollision));
}

void NObject::PlayKoMotion(int motion) {
    if (pKoAction) pKoAction->PlayMotion(motion, this);
}

int NObject::GetKoMotionID() const {
    // -1 means there is no animation, which keeps that case apart from motion 0.
    return pKoAction ? pKoAction->GetCurMotionIndex() : -1;
}

void NObject::CreateShadow(float scale, float offsetY) {
    // The old shadow goes first, so a missing sheet or frame leaves the object with no shadow
    // rather than the old one.
    RemoveShadow();
    engine::Sprite* shadow = SheetSprite("select.nspr", 0);
    if (!shadow) return;
    setpShadow(shadow);
    shadow->setScale(0);
    fShadowScale = scale;
    fShadowOffsetY = offsetY;
    SyncShadowPosition();
    if (NMap* map = g_pNStage->GetMap())
        if (engine::Node* layer = map->GetLayer(NMap::eLAYER_SHADOW)) layer->addChild(shadow);
}

void NBattleAttribute::CreateSelectedEffect() {
    if (!pObject) return;
    engine::Sprite* ring = SheetSprite("select.nspr", 1);
    if (!ring) return;
    ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& s = pObject->getContentSize();
    ring->setPosition(s.width * 0.5f, s.height * 0.5f);
    // One number serves as both z-order and child tag: 1 on a monster, 0 on anything else.
    int tag = pObject->eObjType == eOBJECT_TYPE_MONSTER ? 1 : 0;
    pObject->addChild(ring, tag, tag);
    ring->setScale(pObject->GetScaleForChildBySize());
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360.0f)));
    ring->setVisible(false);
}
