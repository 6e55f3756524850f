/*
 * Joins a scene node and a battle attribute in one class, so that the unit can be drawn and moved
 * as a node while contacts, turns and damage reach it through the attribute's overrides.
 */
#pragma once

#include "battle/NBattleAttribute.h"
#include "battle/NObject.h"

// One unit of the player's party: the ball the player aims and flings.
class NObject_Player : public NObject, public NBattleAttribute {
public:
    static constexpr int kReadyShakeTag = 2;

    bool InitObject() override;
    void Update(float dt) override;
    void Clear() override;

    void SetPlayerResource();
    void SetCurTurn(int turn) override;
    // A negative damage asks for the value computed from the attacker.
    void ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int damage) override;
    bool BeginContact(NBattleAttribute* other, const engine::Vec2& point) override;
    void ApplyForceToCenter(const engine::Vec2& pull) override;

    void SetVisibleSelectedEffect(bool show);
    void OnSelectedEffDelayEnd();
    void StartReadyShake();
    void EndReadyShake();
    void StageClearProc();
};
