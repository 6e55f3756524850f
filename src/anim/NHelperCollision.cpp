// NHelper's grid test of a battle object's animation against a sprite; kept beside the animation code it
// walks.
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NObject.h"
#include "engine/render/Sprite.h"
#include "foundation/NHelper.h"

namespace NHelper {

bool IsCollisionKoVsSprite(NObject* object, engine::Sprite* sprite, int spriteIndex, int checkType) {
    if (!object || !sprite) return false;
    NKoAniAction* action = object->pKoAction;
    if (!action || !action->getTarget()) return false;
    if (!action->GetContentSize().intersectsRect(sprite->worldBoundingBox())) return false;

    auto* sheet = dynamic_cast<NSpriteTexture*>(sprite->getTexture());
    const CSpriteData* d = sheet ? sheet->GetSpriteData(spriteIndex) : nullptr;
    if (!d) return false;
    bool attack = checkType == eCOLLISION_CHECK_ATT_VS_ATT;
    return d->AnySolidCell(attack, sprite->isFlipX(), *sprite,
                           [&](const engine::Rect& cell) { return action->IsCollision(cell, checkType); });
}

}  // namespace NHelper
