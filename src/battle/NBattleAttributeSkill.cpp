// The break shot, monster skills, friend skills, skill effects striking a unit, and the unit's decorations.
#include <algorithm>
#include <cmath>

#include "battle/NBattleAttribute.h"
#include "battle/NEffectMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject.h"
#include "battle/NObject_Effect.h"
#include "battle/NParticle.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBuff.h"
#include "engine/base/Random.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"

namespace {

// rand() % n as the skills draw it.
int RandMod(int n) {
    // A count of zero or less gives 0, so the generator is never asked for a range whose upper end
    // lies below its lower one.
    return n > 0 ? engine::Random::nextInt(0, n - 1) : 0;
}

// The product is formed in 64 bits, so two large 32-bit inputs cannot overflow before the
// division. The division drops the fraction: 15 percent of 250 is 3750 / 100 = 37.
int32_t Percent(int64_t value, int64_t percent) {
    return static_cast<int32_t>(std::clamp<int64_t>(value * percent / 100, INT32_MIN, INT32_MAX));
}

// In these two modes the monster side stands for the opposing players, so its units may use friend
// skills and a mine measures them by their shared hit points.
bool IsPvPMode() {
    int mode = g_pNStage->GetGameMode();
    return mode == eGAME_MODE_PVP || mode == eGAME_MODE_GUILD_PVP;
}

// A glow sized as its unit is.
void ScaleParticleToUnit(NObject_Effect* effect, NObject* unit) {
    // Tag 1 is the one NEffectMgr::CreateParticleEffect gives the particle it adds. A null effect
    // is accepted, so callers can pass the result of a creation straight in.
    auto* particle = effect ? dynamic_cast<NParticle*>(effect->getChildByTag(1)) : nullptr;
    if (!particle || !unit) return;
    const float s = unit->GetScaleForSyncBySize();
    particle->SetParticleScale(s);
    particle->SetParticleRadiusScale(s);
}

const TblChar* OwnerChar(const NObject* o) {
    return o ? g_pNTblChar->GetRecord(o->nObjID) : nullptr;
}

}  // namespace

// --- the break shot

void NBattleAttribute::ApplyActiveSkill_Active() {
    // Runs the part of the skill that needs no contact; the crash methods below handle the other
    // types. Table values are percentages that become factors, so nValue1 = 150 gives a = 1.5, and
    // the buffs set here last one turn.
    if (!pObject || !pActiveSkill) return;
    const TblActiveSkill& s = *pActiveSkill;
    const float a = static_cast<float>(s.nValue1) / 100.0f;
    switch (s.eType) {
        case 0:
            for (int k = 0; k < 5; ++k) AddBuff(ePLAYER_BUFF_POWER_ATTR_0 + k, a, 1, false);
            AddBuff(ePLAYER_BUFF_SKILL_MOVE, static_cast<float>(s.nValue2) / 100.0f, 1, false);
            break;
        case 6:
            // Here nValue1 is a plain number of hit points, not a percentage. It can only lower
            // the side's total: with nValue1 = 100, a side at 900 drops to 100 and a side at 80
            // stays there.
            if (s.nValue1 < GetSideCurHP()) SetSideCurHP(s.nValue1);
            break;
        case 7: {
            const int32_t flags[5] = {s.nAttribute_0, s.nAttribute_1, s.nAttribute_2, s.nAttribute_3,
                                      s.nAttribute_4};
            // Flag k belongs to buff 5 + k, and only the exact value 1 counts. Flags set for
            // attributes 0 and 3 give buffs 5 and 8.
            for (int k = 0; k < 5; ++k)
                if (flags[k] == 1) AddBuff(ePLAYER_BUFF_POWER_ATTR_0 + k, a, 1, false);
            break;
        }
        case 13:
            // Type 13 works in two halves: movement now from nValue1, power later from nValue2
            // when ApplyActiveSkill_WallCrash runs.
            AddBuff(ePLAYER_BUFF_SKILL_MOVE, a, 1, false);
            break;
        default:
            break;
    }
}

void NBattleAttribute::ApplyActiveSkill_EnemyCrash(NBattleAttribute* enemy) {
    if (!pObject || !pActiveSkill || !enemy) return;
    const TblActiveSkill& s = *pActiveSkill;
    if (s.eType == 2 || s.eType == 6) {
        // The extra hit is given only while this unit's bFirstCrash is still false. The flag is
        // read but not set here, so the caller's order of setting it and calling this decides
        // whether the hit happens.
        if (bFirstCrash) return;
        int base = 0;
        // base starts at 0, so if no damage is written to it the extra hit is 0 as well.
        enemy->GetDamageByTarget(this, &base);
        // Type 6 keeps its percentage in nValue2 because nValue1 already holds its hit-point
        // limit. A base of 400 at 50 percent adds 200.
        int extra = Percent(base, s.eType == 2 ? s.nValue1 : s.nValue2);
        // A negative result must not get through: ApplyDamage takes -1 as a request to compute the
        // damage itself, while 0 or more is a fixed amount.
        enemy->ApplyDamage(this, pObject->getPosition(), std::max(0, extra));
    } else if (s.eType == 5) {
        // This tests the enemy's own flag, unlike the branch above, which tests the attacker's. An
        // enemy with CurTurn 2 and nValue1 = 3 goes to 5, and the 64-bit sum is clamped so that
        // extreme values cannot wrap.
        if (!enemy->bFirstCrash)
            enemy->SetCurTurn(static_cast<int32_t>(
                std::clamp<int64_t>(static_cast<int64_t>(enemy->CurTurn) + s.nValue1, INT32_MIN, INT32_MAX)));
    }
}

void NBattleAttribute::ApplyActiveSkill_FriendCrash(NBattleAttribute* ally) {
    if (!pObject || !pActiveSkill || !ally) return;
    const TblActiveSkill& s = *pActiveSkill;
    if (s.eType == 1) {
        // The heal is a share of the side's maximum, not of what is left: at 300 of 1000 with
        // nValue1 = 20 the new total is 500. It goes to the shared hit points, so it does not
        // matter which ally was touched.
        int64_t hp = static_cast<int64_t>(GetSideCurHP()) + Percent(GetSideMaxHP(), s.nValue1);
        SetSideCurHP(static_cast<int32_t>(std::min<int64_t>(hp, INT32_MAX)));
    } else if (s.eType == 4) {
        if (ally->bFriendCrashBuff) return;
        // Marks the ally so that further contacts add nothing while the flag stays set. Without it
        // each touch would lengthen or strengthen the buff again.
        ally->bFriendCrashBuff = true;
        if (s.nValue1 == 0 || s.nValue1 == 1) {
            int kind = s.nValue1 == 0 ? ePLAYER_BUFF_SHIELD : ePLAYER_BUFF_POWER;
            const stBuffSlot* old = ally->IsBuff(kind);
            // Shield and power grow in length, not in strength: with 3 turns left the new length
            // is 7, and without a running buff it is 4. The old turns are read before AddBuff is
            // entered, so the slot pointer is not needed once the slots may change.
            ally->AddBuff(kind, kind == ePLAYER_BUFF_SHIELD ? 1.0f : 2.0f, old ? old->nTurn + 4 : 4, true);
        } else if (s.nValue1 == 2) {
            const stBuffSlot* old = ally->IsBuff(ePLAYER_BUFF_MOVE);
            // The move buff grows the other way, in strength with a fixed length of one turn: a
            // running value of 2 becomes 4.
            ally->AddBuff(ePLAYER_BUFF_MOVE, old ? old->fValue + 2.0f : 2.0f, 1, true);
        }
    }
}

void NBattleAttribute::ApplyActiveSkill_WallCrash() {
    if (!pObject || !pActiveSkill || pActiveSkill->eType != 13) return;
    const float b = static_cast<float>(pActiveSkill->nValue2) / 100.0f;
    for (int k = 0; k < 5; ++k) AddBuff(ePLAYER_BUFF_POWER_ATTR_0 + k, b, 1, false);
}

// --- monster skills

void NBattleAttribute::FireActiveSkill(int skillId) {
    // Places nValue1 copies of one effect on the field. Only types 16 to 19 do anything; the type
    // minus 16 indexes the effect table, so the range test also guards the array access.
    if (!pObject || !pObject->bLive) return;
    const TblActiveSkill* s = g_pNTblActiveSkill->GetRecord(skillId);
    if (!s || s->eType < 16 || s->eType > 19) return;
    static const int kEffect[4] = {61, 62, 68, 63};
    const int effectId = kEffect[s->eType - 16];
    NEffectMgr* mgr = g_pNStage->GetEffectMgr();
    for (int i = 0; i < s->nValue1; ++i) {
        // Gives whole positions with x from 100 to 500 and y from 332 to 840. Each draw is
        // independent, so effects may overlap.
        engine::Vec2 pos(static_cast<float>(100 + RandMod(401)), static_cast<float>(332 + RandMod(509)));
        NObject_Effect* eff = mgr->CreateEffect(effectId, pObject, pos, engine::Vec2());
        // A failed creation ends the loop, but the effects already placed stay.
        if (!eff) break;
        if (s->eType == 18) {
            // Black holes are set up through their own class, so they skip the attack cast below.
            if (auto* hole = dynamic_cast<NObject_Effect_BlackHole*>(eff)) hole->SetupBlackHole(s->nValue2);
            continue;
        }
        auto* atk = dynamic_cast<NObject_Effect_Atk*>(eff);
        if (!atk) break;
        if (s->eType == 16)
            atk->SetupMine(s->nValue2);
        else if (s->eType == 17)
            atk->SetupTrap();
        else
            atk->SetupCircleWall(s->nValue2, s->nValue3);
    }
    // One sort after the loop is enough, since it ranks the whole layer by height, including holes
    // from earlier calls.
    if (s->eType == 18) mgr->SortActiveSkillEffect();
}

// --- friend skills

void NBattleAttribute::ActiveFriendSkill() {
    // A unit answers only during its own side's turn. Monster units qualify only in the
    // player-versus-player modes, and all other object types are turned away.
    if (bFriendSkillUsed || !pObject) return;
    int state = g_pNStage->GetStageState();
    if (pObject->eObjType == eOBJECT_TYPE_PLAYER) {
        if (state != eSTAGE_STATE_TURN_PLAYER) return;
    } else if (pObject->eObjType == eOBJECT_TYPE_MONSTER) {
        if (!IsPvPMode() || state != eSTAGE_STATE_TURN_MONSTER) return;
    } else {
        return;
    }
    // The mark is set before firing, so a call that comes back to this unit while its skill runs
    // stops at the first test. A unit without a friend skill is marked too and loses its icon.
    bFriendSkillUsed = true;
    ShowFriendSkillIcon(false);
    const TblChar* row = OwnerChar(pObject);
    if (row && row->nFriendSkillID > 0) {
        FireFriendSkill(row->nFriendSkillID);
        g_pNStage->SetFreezeTime(0.05f);
    }
}

void NBattleAttribute::FireFriendSkill(int friendSkillId) {
    if (!pObject || !pObject->bLive) return;
    const TblFriendSkill* s = g_pNTblFriendSkill->GetRecord(friendSkillId);
    if (!s) return;
    NEffectMgr* mgr = g_pNStage->GetEffectMgr();
    const engine::Vec2 centre = pObject->GetCircleCentre();
    const int level = s->nValue1, power = s->nValue2;
    // Each skill type owns a block of five ids, one per attribute: type 3 with attribute 2 gives
    // 51 + 2 = 53. The clamp keeps an odd attribute from reaching into the next type's block.
    const int attr = std::clamp<int>(eAttribute, 0, 4);
    auto make = [&](int id, const engine::Vec2& pos, const engine::Vec2& dir) {
        return dynamic_cast<NObject_Effect_Atk*>(mgr->CreateEffect(id, pObject, pos, dir));
    };
    switch (s->eType) {
        case 1: {
            NObject_Effect_Atk* e = make(41 + attr, centre, engine::Vec2());
            if (!e) return;
            e->SetupBoom(level, power);
            g_pNStage->PlayEffectSound("FX_boom_01", false);
            break;
        }
        case 2: {
            // One target is drawn from the opposing side and shared by the whole volley. With
            // nobody to aim at, nothing is fired and no sound plays.
            NObject* target = pObject->eObjType == eOBJECT_TYPE_PLAYER
                                  ? static_cast<NObject*>(g_pNStage->GetMonsterMgr()->GetRandomMonster())
                                  : static_cast<NObject*>(g_pNStage->GetPlayerMgr()->GetRandomPlayer());
            if (!target) return;
            int count = level == 2 ? 8 : (level == 3 ? 12 : 4);
            // h is half the unit's scaled width. For a width of 60 it is 30, and RandMod(61) - 30
            // spreads the starts from -30 to 30 around the centre.
            int h = static_cast<int>(pObject->getContentSize().width * pObject->getScale() * 0.5f);
            h = std::max(h, 0);
            for (int i = 0; i < count; ++i) {
                engine::Vec2 pos = centre + engine::Vec2(static_cast<float>(RandMod(2 * h + 1) - h),
                                                         static_cast<float>(RandMod(2 * h + 1) - h));
                NObject_Effect_Atk* e = make(46 + attr, pos, engine::Vec2());
                if (!e) return;
                e->SetupTarget(target, level, power);
            }
            g_pNStage->PlayEffectSound("FX_guidedmissile_01", false);
            break;
        }
        case 3: {
            int count = level == 2 ? 12 : (level == 3 ? 16 : 8);
            for (int i = 0; i < count; ++i) {
                // Spreads the shots evenly over a full circle, 45 degrees apart for a count of 8.
                // The 2.0 makes the arithmetic floating-point, so the division by count keeps its
                // fraction.
                double angle = i * 2.0 * M_PI / count;
                NObject_Effect_Atk* e = make(
                    51 + attr, centre,
                    engine::Vec2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))));
                if (!e) return;
                e->SetupEmanation(level, power);
            }
            g_pNStage->PlayEffectSound("FX_radiate_01", false);
            break;
        }
        case 4: {
            NObject_Effect_Atk* e = make(56 + attr, centre, engine::Vec2());
            if (!e) return;
            e->SetupLaser(level, power);
            g_pNStage->PlayEffectSound("FX_beam_01", false);
            // The glow is an extra: if it cannot be made, the laser already set up still runs.
            ScaleParticleToUnit(mgr->CreateEffect(85 + attr, pObject, centre, engine::Vec2()), pObject);
            break;
        }
        default:
            break;
    }
}

void NBattleAttribute::ShowFriendSkillIcon(bool show) {
    if (!pObject || !UiBuffSlot) return;
    if (!show) {
        UiBuffSlot->SetVisibleFriendSkillIcon(false, -1);
        return;
    }
    // An icon already on show is left as it is, so repeated calls skip the table lookups.
    if (UiBuffSlot->IsVisibleFriendSkillIcon()) return;
    const TblChar* row = OwnerChar(pObject);
    if (!row || row->nFriendSkillID <= 0) return;
    const TblFriendSkill* s = g_pNTblFriendSkill->GetRecord(row->nFriendSkillID);
    if (!s) return;
    UiBuffSlot->SetVisibleFriendSkillIcon(true, NHelper::GetFriendSkillIconSprIdx(s->eType, eAttribute));
}

// --- skill effects striking this unit

void NBattleAttribute::CrashEffectProc(NObject_Effect_Atk* effect) {
    if (!pObject || !effect) return;
    NObject* effectOwner = effect->getOwnerObj();
    // Effects without an owner have no side to compare, so they do nothing here.
    if (!effectOwner) return;
    const int id = effect->nObjID;
    if (id >= 41 && id <= 60) {
        // A skill shot hurts the other side but sets off the friend skill of a unit on its own
        // side. Those shots can reach further allies, so skills may chain; bFriendSkillUsed keeps
        // a unit from firing again while it is set.
        bool byParty = effectOwner->eObjType == eOBJECT_TYPE_PLAYER;
        bool iAmParty = pObject->eObjType == eOBJECT_TYPE_PLAYER;
        if (byParty != iAmParty)
            ApplyDamage(effect, effect->getPosition(), -1);
        else
            ActiveFriendSkill();
    } else if (id == 61) {
        // A mine takes a percentage of maximum hit points, held in nAttack. Party units and
        // player-versus-player opponents are measured by their side's total, an ordinary monster
        // by its own: 10 percent of 2000 is 200.
        int64_t base;
        if (pObject->eObjType == eOBJECT_TYPE_PLAYER)
            base = g_pNStage->GetPlayerMgr()->GetMaxHP();
        else
            base = IsPvPMode() ? g_pNStage->GetMonsterMgr()->GetMaxHP() : GetMaxHP();
        ApplyDamage(nullptr, effect->getPosition(), std::max(0, Percent(base, effect->nAttack)));
    } else if (id == 62) {
        EndForceToCenter();
    }
}

// --- decorations

void NBattleAttribute::CreateBreakShotReadyEffect() {
    if (!pObject) return;
    NObject_Effect* e = g_pNStage->GetEffectMgr()->CreateEffect(
        74 + std::clamp<int>(eAttribute, 0, 4), pObject, pObject->getPosition(), engine::Vec2());
    if (!e) return;
    // The tag is kept instead of a pointer, so an effect that has gone in the meantime is simply
    // not found later.
    nBreakReadyTag = e->getTag();
    ScaleParticleToUnit(e, pObject);
}

void NBattleAttribute::RemoveBreakShotReadyEffect() {
    // The effect is only marked as finished here; the effect manager takes it away in its next
    // update. Clearing the tag makes a second call harmless.
    if (nBreakReadyTag != -1)
        if (NObject_Effect* e = g_pNStage->GetEffectMgr()->GetEffectAtTag(nBreakReadyTag)) e->SetbLive(false);
    nBreakReadyTag = -1;
}

void NBattleAttribute::CreateBuffUI() {
    if (!pObject) return;
    NUiGameBuff* ui = NUiGameBuff::create();
    if (!ui) return;
    bool monster = pObject->eObjType == eOBJECT_TYPE_MONSTER;
    // The number serves both as draw order and as tag, so code that fetches this node by tag must
    // use 6 for monsters and 3 for other units.
    pObject->addChild(ui, monster ? 6 : 3, monster ? 6 : 3);
    setUiBuffSlot(ui);
    if (engine::Node* w = ui->getChildByTag(0)) w->setScale(pObject->GetScaleForChildBySize());
}
