#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class NObject;
class NObject_Monster;
struct stPlayerInfo;
struct TblLeaderSkill;

// One monster still to appear in the round.
struct stRegenInfo {
    int32_t nMobID = 0;
    int32_t nRaidIdx = 0;
    engine::Vec2 Pos;
};

// The other side of a battle: the monsters of each round (or the raid bosses) and their turn, or the
// opposing party of the player-versus-player modes with its shared hit points.
class NMonsterMgr : public engine::Node {
public:
    static constexpr float kRegenStep = 0.1f;
    static constexpr float kBossRegenStep = 1.0f;

    bool Init();
    void Clear();
    void Update(float dt);
    int GetNewMonsterTag();

    // Layer 5 of the map, which holds the monsters (and the opposing party); null without a map.
    engine::Node* GetMonsterLayer() const;
    int GetMonsterCount() const;
    NObject_Monster* GetMonsterAtIndex(int index) const;
    int GetLiveMonsterCount() const;
    // A random child of the monster layer; null when it is empty.
    NObject* GetRandomMonster() const;
    NObject_Monster* GetBossMonster() const;
    NObject_Monster* GetNearMonster(const engine::Vec2& point) const;
    NObject_Monster* GetTurnMonster();
    int GetTurnIndex() const { return m_nTurnIndex; }

    void SetMaxHP(int hp) { m_nMaxHP = hp; }
    int GetMaxHP() const { return m_nMaxHP; }
    void SetCurHP(int hp);
    int GetCurHP() const { return m_nCurHP; }
    void SetComboCount(int n);
    void AddComboCount(int k) { SetComboCount(m_nComboCount + k); }
    int GetComboCount() const { return m_nComboCount; }
    const TblLeaderSkill* GetTblLeaderSkill() const;

    void SetAllMonsterPosSyncBody(bool sync);
    void SetAllMonsterSensor(bool sensor);
    void SetAllMonsterDensity(float density);
    void SetMinusTurn();
    void ShowAllMonsterFriendSkillIcon(bool show);

    void RegenMonster();
    void RegenStep(float dt);
    void EndRegenMonster(float dt);
    void RegenBattleMonster();
    void RegenBattleStep(float dt);
    NObject_Monster* CreateMonster(int id, const engine::Vec2& centre);
    NObject_Monster* CreateBattleMonster(stPlayerInfo* info, const engine::Vec2& position, int size);
    static bool SortRegenMonster(const stRegenInfo& a, const stRegenInfo& b);
    const std::vector<stRegenInfo>& GetRegenList() const { return m_RegenList; }

    void StartMonsterTurn();
    void SetAttackState(int state);
    int GetAttackState() const { return m_eAttackState; }
    void MonsterTurnProc(float dt);
    void EndMonsterTurn();
    void EndBattleMonsterTurn();
    void OnMonsterShowEnd(engine::Node* node);
    void ProcBossMobDie();
    void StageClearProc();
    void StageFailProc();
    void ResurrectionProc();

private:
    void ScheduleRegenStep(float delay);
    void AdvanceTurn();

    int m_nTagCounter = -1;
    int m_eAttackState = 0;
    int m_nMaxHP = 0;
    int m_nCurHP = 0;
    int m_nTurnIndex = 0;
    int m_nComboCount = 0;
    std::vector<stRegenInfo> m_RegenList;
    NObject_Monster* m_pAttacker = nullptr;  // the monster of the running attack; only compared
};
