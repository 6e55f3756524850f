#pragma once

#include <vector>

#include "battle/NMonsterMgr.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "engine/scene/Touch.h"

namespace testsupport {

// One aimed shot when the party may aim, a drag well past the threshold from below the unit: at the nearest
// enemy, or up across the field where the reward coins lie. Whether the shot went off.
inline bool ShootAtNearestEnemy() {
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    if (!party->CanAim()) return false;
    NObject_Player* unit = party->GetTurnPlayer();
    NObject_Monster* target = g_pNStage->GetMonsterMgr()->GetNearMonster(unit->GetCircleCentre());
    engine::Vec2 to = target ? target->GetCircleCentre() : engine::Vec2(300, 700);
    engine::Vec2 dir = (to - unit->GetCircleCentre()).getNormalized();
    const engine::Vec2 from(300, 150);
    engine::Touch finger(1, from);
    std::vector<engine::Touch*> touches{&finger};
    g_pNStage->TouchesBegan(touches);
    finger.moveTo(from + dir * 240);
    g_pNStage->TouchesMoved(touches);
    g_pNStage->TouchesEnded(touches);
    return party->GetAttackState() == eATTACK_STATE_ATTACK;
}

}  // namespace testsupport
