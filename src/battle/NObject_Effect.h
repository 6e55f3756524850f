#pragma once

#include <cstdint>
#include <vector>

#include "battle/NBattleAttribute.h"
#include "battle/NObject.h"

class NUiGameMobHp;

// Every visual effect of a battle: it moves, follows or dies with its owner, counts down its turns and ends
// banners, announcements and the break-shot cut-in.
class NObject_Effect : public NObject {
public:
    ~NObject_Effect() override;
    bool InitObject() override;
    void Update(float dt) override;
    void Clear() override;
    void draw() override;
    void OnKoAniEnd(engine::Node* node, void* data) override;
    void OnKoAniTrigger(engine::Node* node, void* data) override;

    virtual NObject* getOwnerObj() const { return m_pOwnerObj; }
    virtual void setOwnerObj(NObject* owner);

    // Starts the effect's end, once.
    virtual void DestroyProc();
    void EndTurn();
    void SetPlayerActiveSkill(int charId);
    void EndPlayerActiveSkill(float dt);
    // An effect whose animation could not be made still ends: the manager delivers its end when it removes
    // it.
    void SetEndOwed() { m_bEndOwed = true; }
    void DeliverOwedEnd();
    // The owner is still in the battle: set, alive and on a layer.
    bool IsOwnerAlive() const;

    engine::Vec2 Direction;
    bool bFollowOwner = false;
    bool bDieWithOwner = false;
    engine::Vec2 OwnerOffset;
    int32_t nLifeTurn = 0;

private:
    NObject* m_pOwnerObj = nullptr;  // retained
    // The cut-in holds the physics world; whatever ends it must let go.
    bool m_bHoldsWorld = false;
    bool m_bEndOwed = false;
};

struct stCrashInfo {
    int32_t nType = 0;
    int32_t nTag = 0;
    bool operator==(const stCrashInfo&) const = default;
};

// An effect that strikes units: friend-skill booms, missiles, radiation and lasers, monster mines, traps
// and walls.
class NObject_Effect_Atk : public NObject_Effect, public NBattleAttribute {
public:
    ~NObject_Effect_Atk() override;
    bool InitObject() override;
    void Update(float dt) override;
    void Clear() override;
    void DestroyProc() override;
    void OnKoAniEnd(engine::Node* node, void* data) override;
    void OnKoAniCollision(engine::Node* node, void* data) override;

    virtual NUiGameMobHp* getUiHp() const { return UiHp; }
    virtual void setUiHp(NUiGameMobHp* hp);
    bool BeginContact(NBattleAttribute* other, const engine::Vec2& point) override;
    void EndContact(NBattleAttribute* other, const engine::Vec2& point) override {}
    void SetCurHP(int hp) override;
    void ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int damage) override;

    // Takes the owner's offence, attribute and multipliers, so that the effect strikes as its owner would.
    void MergeBattleAttribute(NObject* owner);
    void SetupBoom(int level, int power);
    void SetupTarget(NObject* target, int level, int power);
    void SetupEmanation(int level, int power);
    void SetupLaser(int level, int power);
    void SetupMine(int power);
    void SetupTrap();
    void SetupCircleWall(int hp, int perHit);
    void RunCreateAction();
    void EndCreateAction();
    void CrashCheck();
    void CrashProc();
    bool IsCrashObj(int type, int tag) const;
    bool IsWall() const { return nObjID == 63 || nObjID == 66; }

    std::vector<stCrashInfo> CrashList;
    NUiGameMobHp* UiHp = nullptr;  // retained

private:
    void ApplyPower(int power);
    float OwnerScale() const;
};

// Swallows moving units and lets them out of another hole of its group.
class NObject_Effect_BlackHole : public NObject_Effect {
public:
    bool InitObject() override;
    void Update(float dt) override;
    void SetupBlackHole(int turns);
    // Another live hole of the same group to come out of; the hole itself while there is none.
    NObject* GetpSameGroupHole();
    void CrashCheck();

    int32_t nGroup = -1;
};
