#pragma once

#include "battle/NBattleAttribute.h"
#include "battle/NObject.h"

// The skill effect objects: what the object base, the attributes and the effect manager need of them. The
// set-ups only remember what they were given.
class NObject_Effect : public NObject {
public:
    bool InitObject() override;
    void Clear() override;
    virtual NObject* getOwnerObj() const { return m_pOwnerObj; }
    virtual void setOwnerObj(NObject* owner);

    engine::Vec2 Direction;

private:
    NObject* m_pOwnerObj = nullptr;  // retained
};

class NObject_Effect_Atk : public NObject_Effect, public NBattleAttribute {
public:
    enum eSETUP {
        eSETUP_NONE,
        eSETUP_BOOM,
        eSETUP_TARGET,
        eSETUP_EMANATION,
        eSETUP_LASER,
        eSETUP_MINE,
        eSETUP_TRAP,
        eSETUP_CIRCLE_WALL
    };

    bool InitObject() override;
    void Clear() override;
    // Takes the owner's offence, attribute and multipliers, so that the effect strikes as its owner would.
    void MergeBattleAttribute(NObject* owner);
    void SetupBoom(int level, int power) { Setup(eSETUP_BOOM, level, power); }
    void SetupTarget(NObject* target, int level, int power) {
        pSetupTarget = target;
        Setup(eSETUP_TARGET, level, power);
    }
    void SetupEmanation(int level, int power) { Setup(eSETUP_EMANATION, level, power); }
    void SetupLaser(int level, int power) { Setup(eSETUP_LASER, level, power); }
    void SetupMine(int power) {
        nSetup = eSETUP_MINE;
        nSetupB = power;
        nAttack = power;
    }
    void SetupTrap() { nSetup = eSETUP_TRAP; }
    void SetupCircleWall(int hp, int perHit) {
        nSetup = eSETUP_CIRCLE_WALL;
        nSetupA = hp;
        nSetupB = perHit;
    }

    int nSetup = eSETUP_NONE;
    int nSetupA = 0;                  // level, or the wall's hit points
    int nSetupB = 0;                  // power, or the wall's loss per contact
    NObject* pSetupTarget = nullptr;  // not retained; only compared

private:
    void Setup(int kind, int a, int b) {
        nSetup = kind;
        nSetupA = a;
        nSetupB = b;
        MergeBattleAttribute(getOwnerObj());
    }
};

class NObject_Effect_BlackHole : public NObject_Effect {
public:
    bool InitObject() override;
    void SetupBlackHole(int turns) { nLifeTurn = turns; }
    // Another live hole to come out of; the hole itself while there is none.
    NObject* GetpSameGroupHole() { return pPartner ? pPartner : this; }

    int nLifeTurn = 0;
    NObject* pPartner = nullptr;  // not retained; tests pair holes by hand
};
