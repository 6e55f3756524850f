#pragma once

#include <memory>
#include <vector>

#include "battle/NParticleMgr.h"
#include "battle/NPhysicsArena.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class NItemMgr;
class NMap;
class NMonsterMgr;
class NEffectMgr;
class NObject_Effect;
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
    eSTAGE_STATE_REWARD_EAT = 6,
    eSTAGE_STATE_STAGE_CLEAR = 7,
    eSTAGE_STATE_STAGE_FAIL = 8,
    eSTAGE_STATE_RESULT = 9,
    eSTAGE_STATE_RESURRECTION = 10,
    eSTAGE_STATE_TURN_CHECK = 11,
    eSTAGE_STATE_TURN_PLAYER = 12,
    eSTAGE_STATE_TURN_MONSTER = 13,
};

enum eGAME_RESULT_TYPE {
    eGAME_RESULT_CLEAR = 0,
    eGAME_RESULT_FAIL = 1,
    eGAME_RESULT_GIVE_UP = 2,
};

// An item got in the battle: an evolution item (id = kind - 11) or a capsule (id = the monster it holds).
struct stItemGetInfo {
    int32_t nKind = 0;
    int32_t nID = 0;
    int32_t nCount = 0;
};

// What the battle half of the stage holds: the physics arena, the map, the layer managers and the battle
// fields of the state machine.
struct NStageBattle {
    NStageBattle();
    ~NStageBattle();

    NPhysicsArena Arena;
    NMap* pMap = nullptr;  // retained; made on first use and added to the stage at z order 0, tag 0
    std::unique_ptr<NPlayerMgr> PlayerMgr;
    std::unique_ptr<NMonsterMgr> MonsterMgr;
    std::unique_ptr<NEffectMgr> EffectMgr;
    NParticleMgr ParticleMgr;
    std::unique_ptr<NItemMgr> ItemMgr;
    std::unique_ptr<NUiGameBattleMgr> UiBattleMgr;
    int nStageState = eSTAGE_STATE_CLEAR;
    int nStageID = 0;
    int nStageType = 0;  // 0 normal-stage table, 1 special-stage table
    int nRound = 0;
    bool bBattleTurnPlayer = false;
    bool bFirstRound = false;
    bool bRewardDone = false;
    bool bRewardMade = false;
    std::vector<engine::Ref*> PausedTargets;   // retained while held
    std::vector<engine::Node*> PausedActions;  // retained while held
    bool bHoldPaused = false;
    int nGetGold = 0;
    int nExp = 0;
    std::vector<stItemGetInfo> EvoItems;
    std::vector<stItemGetInfo> CapItems;
    bool bAbleCapDrop = true;
    int nKillMonster = 0;
    int nKillBoss = 0;
    engine::Vec2 AimStart;
};
