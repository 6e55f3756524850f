#pragma once

#include <cstdint>

#include "battle/NObject.h"

class NObject_Player;

// An item lying in the arena: a buff item taken by running over it, a monster's drop that flies to its
// counter by itself, or a reward coin taken by shooting into it.
class NObject_Item : public NObject {
public:
    bool InitObject() override;
    void Update(float dt) override;
    void OnKoAniEnd(engine::Node* node, void* data) override { SetbLive(false); }
    void OnKoAniLast(engine::Node* node, void* data) override;
    // The kind's own shadow; the arguments are not used.
    void CreateShadow(float scale, float offsetY) override;

    bool IsThisBuffItem() const { return nObjID >= 0 && nObjID < 5; }
    bool IsThisDropItem() const { return nObjID >= 5 && nObjID <= 22; }
    void SetCreateEff(const engine::Vec2& to);
    // Plays a motion; an item without its animation skips to that motion's end.
    void PlayMotionOrEnd(int motion);
    engine::Vec2 GetEatEffTargetPos() const;
    void SetBuffItemEatEff();
    void OnEndBuffItemEatEff();
    void SetAutoEatEff();
    void OnEndAutoEatEff();

    int32_t nGold = 0;
    int32_t nCapsuleID = 0;
    bool bEaten = false;
    int32_t nEaterTag = -1;

private:
    void BuffItemProc();
    void DropItemProc();
    // The first moving party unit whose box meets this item's.
    NObject_Player* FindTaker() const;
    NObject_Player* Eater() const;
};
