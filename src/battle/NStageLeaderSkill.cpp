// Leader skills: the side's first unit strengthens the whole side at fixed moments of the battle.
#include <algorithm>
#include <climits>

#include "battle/NBattleAttribute.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "engine/base/Random.h"
#include "foundation/NTbl.h"

namespace {
// Returns the side's row only if it has the asked type, so each hook below can be called for any
// side and does nothing when the leader's skill belongs to another moment.
const TblLeaderSkill* SideSkill(bool side, int type) {
    const TblLeaderSkill* row = side ? g_pNStage->GetPlayerMgr()->GetTblLeaderSkill()
                                     : g_pNStage->GetMonsterMgr()->GetTblLeaderSkill();
    return row && row->eType == type ? row : nullptr;
}

bool AttributeFlag(const TblLeaderSkill* s, int attribute) {
    const int32_t flags[5] = {s->nAttribute_0, s->nAttribute_1, s->nAttribute_2, s->nAttribute_3,
                              s->nAttribute_4};
    return attribute >= 0 && attribute <= 4 && flags[attribute] == 1;
}

// A unit of the flagged attributes, or of an attribute outside 0..4, gets the bonus.
bool Flagged(const TblLeaderSkill* s, int attribute) {
    return attribute < 0 || attribute > 4 || AttributeFlag(s, attribute);
}

// Children of the layer that are not battle units are skipped. The callback must not add or remove
// units, since the layer's children are being walked.
template <typename Fn>
void ForEachSideUnit(bool side, Fn fn) {
    engine::Node* layer =
        side ? g_pNStage->GetPlayerMgr()->GetPlayerLayer() : g_pNStage->GetMonsterMgr()->GetMonsterLayer();
    if (!layer) return;
    for (engine::Node* child : layer->getChildren())
        if (auto* attr = dynamic_cast<NBattleAttribute*>(child)) fn(attr);
}

int SideMax(bool side) {
    return side ? g_pNStage->GetPlayerMgr()->GetMaxHP() : g_pNStage->GetMonsterMgr()->GetMaxHP();
}
int SideCur(bool side) {
    return side ? g_pNStage->GetPlayerMgr()->GetCurHP() : g_pNStage->GetMonsterMgr()->GetCurHP();
}
// Takes 64 bits so that callers can add without overflow. The bounds are zero and the int range,
// not the side's maximum.
void SetSideCur(bool side, int64_t hp) {
    int v = static_cast<int>(std::clamp<int64_t>(hp, 0, INT_MAX));
    if (side)
        g_pNStage->GetPlayerMgr()->SetCurHP(v);
    else
        g_pNStage->GetMonsterMgr()->SetCurHP(v);
}

// The percentage is of the maximum, not of the current points: 15 with a maximum of 2000 adds 300.
void Heal(bool side, int percent) {
    int max = SideMax(side);
    SetSideCur(side,
               static_cast<int64_t>(SideCur(side)) +
                   static_cast<int64_t>(static_cast<float>(max) * static_cast<float>(percent) / 100.0f));
}
}  // namespace

void NStage::ApplyLeaderSkill_ComboChange(bool side) {
    const TblLeaderSkill* s = SideSkill(side, 0);
    if (!s) return;
    int combo = side ? GetPlayerMgr()->GetComboCount() : GetMonsterMgr()->GetComboCount();
    int bonus = 0;
    if (combo >= s->nValue1) bonus = s->nValue2;
    // Growth needs all four values positive, which also keeps the division from a zero step;
    // otherwise the bonus stays flat at value 2. With values 5, 120, 3, 10, 150, a combo of 12
    // gives 120 + 2 * 10 = 140, and a combo of 20 would give 170 but is capped at 150.
    if (combo >= s->nValue1 && s->nValue2 > 0 && s->nValue3 > 0 && s->nValue4 > 0 && s->nValue5 > 0) {
        int64_t b = s->nValue2 + static_cast<int64_t>((combo - s->nValue1) / s->nValue3) * s->nValue4;
        bonus = static_cast<int>(std::min<int64_t>(b, s->nValue5));
    }
    // Below the threshold the factor is 1, and it is written to the units all the same, so a bonus
    // from an earlier combo is taken back.
    float factor = bonus > 0 ? static_cast<float>(bonus) / 100.0f : 1.0f;
    ForEachSideUnit(side, [factor](NBattleAttribute* u) { u->fLeaderAtkPer = factor; });
}

// Call it once per unit: the hit points are scaled from their present maximum, so at 120 a unit of
// 1000 gets 1200 and a second call would make it 1440. The attack, move and guard factors are
// simply overwritten.
void NStage::ApplyLeaderSkill_Create(bool side, NBattleAttribute* unit) {
    if (!unit) return;
    if (const TblLeaderSkill* s = SideSkill(side, 1)) {
        if (!Flagged(s, unit->eAttribute)) return;
        if (s->nValue1 > 0) unit->fLeaderAtkPer = static_cast<float>(s->nValue1) / 100.0f;
        if (s->nValue2 > 0)
            unit->SetMaxHP(static_cast<int>(static_cast<float>(unit->GetMaxHP()) *
                                            static_cast<float>(s->nValue2) / 100.0f));
        if (s->nValue3 > 0) unit->fLeaderMovePer = static_cast<float>(s->nValue3) / 100.0f;
    } else if (const TblLeaderSkill* s2 = SideSkill(side, 2)) {
        // Here the flags choose which guard entries are set, not which units benefit.
        for (int k = 0; k < 5; ++k)
            if (AttributeFlag(s2, k)) unit->fLeaderGuard[k] = static_cast<float>(s2->nValue1) / 100.0f;
    }
}

void NStage::ApplyLeaderSkill_HPChange(bool side) {
    const TblLeaderSkill* s = SideSkill(side, 3);
    if (!s) s = SideSkill(side, 4);
    if (!s) return;
    int max = SideMax(side);
    // A side without hit points yet has no share to test.
    if (max < 1) return;
    // The share is cut to a whole percent, so 505 of 1000 counts as 50. Value 1 picks the test, 0
    // for at least value 2 and 1 for at most. With values 1, 50, 150, a side at 500 of 1000 gets
    // 1.5, and at 750 it falls back to the neutral factor.
    int p = static_cast<int>(static_cast<float>(SideCur(side)) / static_cast<float>(max) * 100.0f);
    // Neutral is 0 for the guard of type 3 and 1 for the attack factor of type 4.
    float factor = s->eType == 3 ? 0.0f : 1.0f;
    if ((s->nValue1 == 0 && p >= s->nValue2) || (s->nValue1 == 1 && p <= s->nValue2))
        factor = static_cast<float>(s->nValue3) / 100.0f;
    ForEachSideUnit(side, [s, factor](NBattleAttribute* u) {
        if (s->eType == 3) {
            for (int k = 0; k < 5; ++k)
                if (AttributeFlag(s, k)) u->fLeaderGuard[k] = factor;
        } else if (Flagged(s, u->eAttribute)) {
            u->fLeaderAtkPer = factor;
        }
    });
}

void NStage::ApplyLeaderSkill_EndTurn(bool side) {
    if (const TblLeaderSkill* s = SideSkill(side, 5)) Heal(side, s->nValue1);
}

void NStage::ApplyLeaderSkill_CrashAttack(bool side) {
    if (const TblLeaderSkill* s = SideSkill(side, 6)) Heal(side, s->nValue1);
}

// The side names the owner of the skill, not the side of the unit. Value 1 is added to the unit's
// turn length and may be negative; the result stops at zero. The current turn is set afterwards so
// that it starts from the new length.
void NStage::ApplyLeaderSkill_EnemyCreate(bool side, NBattleAttribute* unit) {
    if (!unit) return;
    const TblLeaderSkill* s = SideSkill(side, 7);
    if (!s) return;
    unit->nMaxTurn =
        static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(unit->nMaxTurn) + s->nValue1, 0, INT_MAX));
    unit->SetCurTurn(unit->nMaxTurn);
}

// Scales the gold (value 1 is 0) or the experience (value 1 is 1) by value 2 percent: 300 at 150
// becomes 450. Each call scales the stored total again, so it belongs once at the end of a stage.
void NStage::ApplyLeaderSkill_StageClear(bool side) {
    if (!side) return;
    const TblLeaderSkill* s = SideSkill(side, 8);
    if (!s) return;
    auto scaled = [s](int v) {
        // Clamped as a double first, because converting an out-of-range value to int is undefined.
        return static_cast<int>(
            std::clamp<double>(static_cast<float>(v) * static_cast<float>(s->nValue2) / 100.0f, 0, INT_MAX));
    };
    if (s->nValue1 == 0) m_Battle.nGetGold = scaled(m_Battle.nGetGold);
    if (s->nValue1 == 1) m_Battle.nExp = scaled(m_Battle.nExp);
}

void NStage::ApplyLeaderSkill_Damage(bool side, NBattleAttribute* hit, NBattleAttribute* attacker,
                                     int damage) {
    if (!hit || !hit->pObject || !attacker) return;
    const TblLeaderSkill* s = SideSkill(side, 9);
    // The roll runs from 0 to 99, so a value 1 of 30 lets 0 to 29 through.
    if (!s) return;
    // A chance of value 1 in 100: 0 never strikes back.
    if (engine::Random::nextInt(0, 99) >= s->nValue1) return;
    // Value 2 is the share of the damage returned: 200 at 50 strikes back for 100. A negative
    // result becomes 0.
    int back = static_cast<int>(static_cast<float>(damage) * static_cast<float>(s->nValue2) / 100.0f);
    attacker->ApplyDamage(nullptr, hit->pObject->getPosition(), std::max(back, 0));
}
