#pragma once

#include <cstdint>

#include "battle/NObject.h"

class NObject_Player;

// An item in the arena: a buff item taken by a unit running over it, a monster's drop that credits itself
// once landed, or a reward coin taken by the reward shot. Its kind is its nObjID.
class NObject_Item : public NObject {
public:
    bool InitObject() override;
    void Update(float dt) override;
    void OnKoAniEnd(engine::Node* node, void* data) override { SetbLive(false); }
    void OnKoAniLast(engine::Node* node, void* data) override;

    bool IsThisBuffItem() const { return nObjID >= 0 && nObjID < 5; }
    bool IsThisDropItem() const { return nObjID >= 5 && nObjID <= 22; }
    // The landing jump to the given point.
    void SetCreateEff(const engine::Vec2& to);
    // Plays a motion; an item without its animation skips to that motion's end.
    void PlayMotionOrEnd(int motion);

    int32_t nGold = 0;
    int32_t nCapsuleID = 0;
    bool bEaten = false;
    int32_t nEaterTag = -1;

private:
    void BuffItemProc();
    void DropItemProc();
    NObject_Player* FindTaker() const;
    void OnLanded();
};
