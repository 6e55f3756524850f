// NHelper's grid test of a battle object's animation against a sprite; kept beside the animation code it
// walks.
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NObject.h"
#include "engine/Sprite.h"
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
    const CSpriteData::Grid& grid = d->GetGrid(attack, sprite->isFlipX());
    int cell = d->GetGridCell(attack);
    if (grid.empty()) return false;

    engine::AffineTransform toWorld = sprite->nodeToWorldTransform();
    for (size_t i = 0; i < grid.size(); ++i)
        for (size_t j = 0; j < grid[i].size(); ++j) {
            if (grid[i][j] != 1) continue;
            engine::Rect world =
                toWorld.apply(d->GetCellRect(static_cast<int>(i), static_cast<int>(j), cell));
            if (action->IsCollision(world, checkType)) return true;
        }
    return false;
}

}  // namespace NHelper
