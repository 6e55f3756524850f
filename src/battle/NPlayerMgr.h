#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class NObject;
class NObject_Player;
struct stPlayerInfo;
struct TblLeaderSkill;

enum enAttackState {
    eATTACK_STATE_BANNER = 0,
    eATTACK_STATE_READY = 1,
    eATTACK_STATE_ATTACK = 2,
};

// The party side of a battle: its units in the map's party layer, the shared hit points and combo, the
// player's turn with its aiming and automatic play.
class NPlayerMgr : public engine::Node {
public:
    static constexpr int kAiActionTag = 100;
    static constexpr float kMinDrag = 80.0f;

    bool Init();
    void Clear();
    void Update(float dt);

    NObject_Player* CreatePlayer(stPlayerInfo* info, const engine::Vec2& position);
    int GetNewPlayerTag();

    // Layer 7 of the map, which holds the party units; null without a map.
    engine::Node* GetPlayerLayer() const;
    int GetPlayerCount() const;
    NObject_Player* GetPlayerAtIndex(int index) const;
    int GetPlayerIndex(NObject_Player* unit) const;
    // A random child of the party layer; null when it is empty.
    NObject* GetRandomPlayer() const;
    // The unit whose turn it is. A removed unit's tag moves the turn on to the next unit standing.
    NObject_Player* GetTurnPlayer();
    int GetTurnIndex() const { return m_nTurnIndex; }
    NObject_Player* GetNearPlayer(const engine::Vec2& point) const;

    void SetMaxHP(int hp) { m_nMaxHP = hp; }
    int GetMaxHP() const { return m_nMaxHP; }
    void SetCurHP(int hp);
    int GetCurHP() const { return m_nCurHP; }
    void SetComboCount(int n);
    void AddComboCount(int k) { SetComboCount(m_nComboCount + k); }
    int GetComboCount() const { return m_nComboCount; }
    bool SetAiMode(bool on);
    bool GetAiMode() const { return m_bAiMode; }

    void SetAttackState(int state);
    int GetAttackState() const { return m_eAttackState; }
    void StartPlayerTurn();
    void PlayerTurnProc(float dt);
    void AiModeProc();
    void GoAiAttack(NObject* target);
    void EndPlayerTurn();

    void SetAllPlayerPosSyncBody(bool sync);
    void SetAllPlayerSensor(bool sensor);
    void SetAllPlayerDensity(float density);
    void SetMinusTurn();
    void ShowAllPlayerFriendSkillIcon(bool show);

    void StageClearProc();
    void StageFailProc();
    void ResurrectionProc();
    void OnPlayerShowEnd(engine::Node* node);

    const TblLeaderSkill* GetTblLeaderSkill() const;

    // The aim, from the stage's touch handlers: whether a touch may aim now, and the three steps.
    bool CanAim();
    void AimMoved(const engine::Vec2& location);
    void AimEnded(const engine::Vec2& location, bool cancelled);

private:
    void AdvanceTurn();
    void ShootToward(const engine::Vec2& point);

    int m_nMaxHP = 0;
    int m_nCurHP = 0;
    int m_nTagCounter = -1;
    int m_nTurnIndex = 0;
    int m_eAttackState = eATTACK_STATE_BANNER;
    int m_nComboCount = 0;
    bool m_bAiMode = false;
};
