#pragma once

#include <memory>

#include "battle/NPhysicsArena.h"

class NItemMgr;
class NMap;
class NMonsterMgr;
class NEffectMgr;
class NPlayerMgr;
class NUiGameBattleMgr;
struct TblStage;

enum enStageState {
    eSTAGE_STATE_CLEAR = 0,
    eSTAGE_STATE_INIT = 1,
    eSTAGE_STATE_MOVE_NEXT_ROUND = 2,
    eSTAGE_STATE_ROUND_START = 3,
    eSTAGE_STATE_ROUND_CLEAR = 4,
    eSTAGE_STATE_REWARD = 5,
    eSTAGE_STATE_REWARD_END = 6,
    eSTAGE_STATE_STAGE_CLEAR = 7,
    eSTAGE_STATE_STAGE_FAIL = 8,
    eSTAGE_STATE_RESULT = 9,
    eSTAGE_STATE_RESURRECTION = 10,
    eSTAGE_STATE_TURN_CHECK = 11,
    eSTAGE_STATE_PLAYER_TURN = 12,
    eSTAGE_STATE_MONSTER_TURN = 13,
};

// What the battle half of the stage holds: the physics arena, the map, the layer managers and the battle
// fields the map and the objects read. The managers and the display are placeholders until their own parts
// are built; the state machine that drives all of it comes with the stage core.
struct NStageBattle {
    NStageBattle();
    ~NStageBattle();

    NPhysicsArena Arena;
    NMap* pMap = nullptr;  // retained; made on first use and added to the stage at z order 0, tag 0
    std::unique_ptr<NPlayerMgr> PlayerMgr;
    std::unique_ptr<NMonsterMgr> MonsterMgr;
    std::unique_ptr<NEffectMgr> EffectMgr;
    std::unique_ptr<NItemMgr> ItemMgr;
    std::unique_ptr<NUiGameBattleMgr> UiBattleMgr;
    int nStageState = eSTAGE_STATE_CLEAR;
    int nStageID = 0;
    int nStageType = 0;  // 0 normal-stage table, 1 special-stage table
    int nRound = 0;
};
