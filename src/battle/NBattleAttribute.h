#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

class b2Body;
class NObject;
class NObject_Effect_Atk;
class NPhysicsArena;
class NUiGameBuff;
struct TblActiveSkill;

enum enAttribute {
    eATTRIBUTE_0 = 0,
    eATTRIBUTE_1 = 1,
    eATTRIBUTE_2 = 2,
    eATTRIBUTE_3 = 3,
    eATTRIBUTE_4 = 4,
};

// The unit's grade (rarity) from its table row.
using enGradeType = int32_t;

enum enPlayerBuff {
    ePLAYER_BUFF_SHIELD = 0,
    ePLAYER_BUFF_POWER = 1,
    ePLAYER_BUFF_MOVE = 2,
    ePLAYER_BUFF_NONE_3 = 3,
    ePLAYER_BUFF_NONE_4 = 4,
    ePLAYER_BUFF_POWER_ATTR_0 = 5,  // 5..9: power against attribute (value - 5)
    ePLAYER_BUFF_POWER_ATTR_4 = 9,
    ePLAYER_BUFF_SKILL_MOVE = 10,
};

struct stBuffSlot {
    int32_t eBuff = 0;
    int32_t nTurn = 0;
    float fValue = 0;
    bool bRefresh = false;
};

// The fighting half of every object with a body and hit points: units, monsters and attack effects.
class NBattleAttribute {
public:
    NBattleAttribute();
    virtual ~NBattleAttribute();

    virtual NUiGameBuff* getUiBuffSlot() const { return UiBuffSlot; }
    virtual void setUiBuffSlot(NUiGameBuff* slot);
    virtual void SetMaxHP(int hp) { MaxHP = hp; }
    virtual int GetMaxHP() const { return MaxHP; }
    virtual void SetCurHP(int hp);
    virtual int GetCurHP() const { return CurHP; }
    virtual void SetCurTurn(int turn) { CurTurn = turn; }
    // True: the contact is no hit and the subclass stops there.
    virtual bool BeginContact(NBattleAttribute* other, const engine::Vec2& point);
    virtual void EndContact(NBattleAttribute* other, const engine::Vec2& point) {}
    virtual void ApplyForceToCenter(const engine::Vec2& pull);
    virtual void EndForceToCenter();
    // damage -1: computed by the subclass; 0 or more: fixed. The base only runs the hit reaction.
    virtual void ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int damage);
    virtual void EndTurn();

    void InitAttribute(NObject* owner);
    void Clear();

    int GetCurTurn() const { return CurTurn; }
    void SetGradeType(enGradeType grade) { eGradeType = grade; }
    void SetSensor(bool sensor);
    // Sets the fixture's density and recomputes the body's mass.
    void SetBodyDensity(float density);
    void SetbPosSyncBody(bool sync) { bPosSyncBody = sync; }
    bool GetbUseTurn() const { return bUseTurn; }
    void CalcMovePer();
    bool IsMoving() const { return fMovedDist > 0; }

    bool GetAntagonisticAttribute(int attacker) const;
    bool GetDamageByTarget(NBattleAttribute* attacker, int* damage);
    // The spread of a dealt damage: up to a tenth either way.
    static int RollDamage(int damage);

    void Update(float dt);
    void AddBuff(int kind, float value, int turns, bool refresh);
    stBuffSlot* IsBuff(int kind);
    void RemoveBuff(stBuffSlot* slot);
    void UpdateBuff();
    void UpdateAddStat();

    void FireActiveSkill(int skillId);
    void ApplyActiveSkill_Active();
    void ApplyActiveSkill_EnemyCrash(NBattleAttribute* enemy);
    void ApplyActiveSkill_FriendCrash(NBattleAttribute* ally);
    void ApplyActiveSkill_WallCrash();
    void ActiveFriendSkill();
    void FireFriendSkill(int friendSkillId);
    void ShowFriendSkillIcon(bool show);
    void CrashEffectProc(NObject_Effect_Atk* effect);

    void CreateSelectedEffect();
    void CreateBreakShotReadyEffect();
    void RemoveBreakShotReadyEffect();
    void CreateBuffUI();

    engine::Vec2 GetObjPosByBody() const;
    engine::Vec2 GetBodyPosByObj() const;
    void SyncObjToBody();
    void SyncBodyToObj();

    NObject* pObject = nullptr;
    b2Body* pBody = nullptr;
    // The arena that made the body, so that the body never outlives this attribute.
    NPhysicsArena* pArena = nullptr;
    int32_t MaxHP = 0;
    int32_t CurHP = 0;
    int32_t nAttack = 0;
    float fMoveDist = 0;
    float fMovedDist = 0;
    int32_t nMoveCutPer = 0;
    float fMovePer = 0;
    float fFriction = 0;
    float fDensity = 0;
    float fFixFriction = 0;
    float fRestitution = 0;
    bool bPosSyncBody = true;
    int32_t nMaxTurn = 0;
    int32_t CurTurn = 0;
    bool bUseTurn = false;
    bool bFirstCrash = false;
    bool bShot = false;
    bool bForcePhase = false;
    float fWave = 0;
    float fWaveTarget = 0.25f;
    bool bWave = true;
    enGradeType eGradeType = 0;
    int32_t eAttribute = eATTRIBUTE_0;
    int32_t nPassThrough = 0;
    engine::Vec2 KnockBase;
    // The force of the launch while it waits for the next physics step (the cut-in turns its trail by it).
    engine::Vec2 LaunchForce;
    float fKnockX = 0, fKnockTargetX = 0, fKnockY = 0, fKnockTargetY = 0;
    int32_t nBreakReadyTag = -1;
    float fLeaderAtkPer = 1.0f;
    float fLeaderMovePer = 1.0f;
    float fLeaderGuard[5] = {0, 0, 0, 0, 0};
    float fBuffAtkPer[5] = {1, 1, 1, 1, 1};
    float fBuffMovePer = 1.0f;
    NUiGameBuff* UiBuffSlot = nullptr;  // retained (setUiBuffSlot)
    std::vector<stBuffSlot> BuffSlots;
    const TblActiveSkill* pActiveSkill = nullptr;
    bool bFriendCrashBuff = false;
    bool bFriendSkillUsed = false;

protected:
    void WaveProc();
    void DamagePosProc();
    void CreateBuffImg(int kind, int turns);
    void AddBuffProc(int kind);
    // The shared hit points of this unit's side (party, or the opponents in player-versus-player).
    int GetSideMaxHP() const;
    int GetSideCurHP() const;
    void SetSideCurHP(int hp);
};
