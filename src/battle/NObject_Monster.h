#pragma once

#include "battle/NBattleAttribute.h"
#include "battle/NObject.h"

class NObject_Player;
class NSpriteTexture;
class NKoAniAction;
namespace engine {
class Sprite;
}

// An enemy on the battle map: a monster of a quest stage or raid, or a unit of the opposing party.
class NUiGameMobHp;

class NObject_Monster : public NObject, public NBattleAttribute {
public:
    static constexpr int kAttackTag = 3;

    virtual NKoAniAction* getAniBossAura() const { return AniBossAura; }
    virtual void setAniBossAura(NKoAniAction* aura);
    virtual engine::Sprite* getpBreak() const { return pBreak; }
    virtual void setpBreak(engine::Sprite* sprite);
    virtual NSpriteTexture* getpBreakTex() const { return pBreakTex; }
    virtual void setpBreakTex(NSpriteTexture* sheet);
    virtual NUiGameMobHp* getUiHp() const { return UiHp; }
    virtual void setUiHp(NUiGameMobHp* hp);

    bool InitObject() override;
    void Update(float dt) override;
    void Clear() override;

    void SetMonsterResource();
    void SetBattleMonsterResource();
    void CreateBreak();
    // The glow under a boss or an opposing unit (child 0).
    void CreateBossAura();
    // The hit-point bar over the monster (child 5), with what it shows of hit points and counters.
    void CreateHpBar(bool hp, bool turn, bool battleTurn);
    void SetAttack();
    void SetBattleAttack();
    void GoAttack();
    // The attack pattern of a roll 0..99: 0 tackle, a friend-skill id, or 1000 + a monster-skill id.
    int ChooseAttackPattern(int roll) const;

    void SetCurHP(int hp) override;
    void SetCurTurn(int turn) override;
    void ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int damage) override;
    bool BeginContact(NBattleAttribute* other, const engine::Vec2& point) override;
    void ApplyForceToCenter(const engine::Vec2& pull) override;
    void ItemDropProc();
    void StageFailProc();
    void ResurrectionProc();
    void SetVisibleSelectedEffect(bool show);
    void OnSelectedEffDelayEnd();

    NKoAniAction* AniBossAura = nullptr;  // retained
    engine::Sprite* pBreak = nullptr;     // retained
    NSpriteTexture* pBreakTex = nullptr;  // retained
    NUiGameMobHp* UiHp = nullptr;         // retained
    int32_t eMobType = 0;
    NObject_Player* pTarget = nullptr;  // only compared while the attack runs
    int32_t nAttackPattern = 0;
    engine::Vec2 StartPos;
    bool bRaidRevive = false;
};
