/*
 * Holds the battle state of one object and couples that object to its Box2D body: shot, idle
 * bobbing, knock on a hit, damage figures and buffs. Update first brings object and body to one
 * position, then adds the bobbing and the knock, which move the object and write the result back
 * to the body. fMovedDist is the shared switch: above 0 the unit counts as moving, the body leads,
 * and bobbing and knock stand still. EndTurn counts down buffs and the skill turn. The buff list
 * is the source from which UpdateAddStat rebuilds the attack and move factors after a change.
 */
#include "battle/NBattleAttribute.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/NEffectMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject.h"
#include "battle/NObject_Effect.h"
#include "battle/NPhysicsArena.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBuff.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "foundation/NMath.h"

namespace {

constexpr float kPTM = NPhysicsArena::kPTM;

// Float results never overflow an int: they saturate.
int32_t TruncClamp(double v) {
    // NaN is the one value unequal to itself; it becomes 0. The limits are tested before the cast
    // because converting an out-of-range double to int is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The factors are floats and the products are taken in float, as stored battles were tuned with:
// 100 x 1.3f is 130 in float but 129.99... in double.
int32_t TruncMulF(int32_t v, float factor) {
    float p = static_cast<float>(v) * factor;
    return TruncClamp(static_cast<double>(p));
}

int32_t Clamp64(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A zero vector stays zero instead of turning into NaN.
b2Vec2 Unit(const b2Vec2& v) {
    float len = v.Length();
    // Written as !(len > 0) so that a NaN length is caught along with zero.
    if (!(len > 0) || !std::isfinite(len)) return b2Vec2(0, 0);
    return b2Vec2(v.x / len, v.y / len);
}

bool IsPartyUnit(const NObject* o) {
    return o && o->eObjType == eOBJECT_TYPE_PLAYER;
}

}  // namespace

NBattleAttribute::NBattleAttribute() = default;

NBattleAttribute::~NBattleAttribute() {
    Clear();
}

void NBattleAttribute::setUiBuffSlot(NUiGameBuff* slot) {
    if (slot == UiBuffSlot) return;
    // The new slot is retained before the old one is released, and the same pointer returns early,
    // so the count never drops to zero in between.
    if (slot) slot->retain();
    if (UiBuffSlot) UiBuffSlot->release();
    UiBuffSlot = slot;
}

// Depends on MaxHP being set first: with MaxHP 100, 150 becomes 100 and -5 becomes 0, but with
// MaxHP still 0 every value ends as 0.
void NBattleAttribute::SetCurHP(int hp) {
    CurHP = hp < 1 ? 0 : (hp > MaxHP ? MaxHP : hp);
}

// Drops the pBody pointer without taking a body out of the arena; that is done by Clear, which
// needs the pointer. The buff list is left as it is too.
void NBattleAttribute::InitAttribute(NObject* owner) {
    pBody = nullptr;
    pObject = owner;
    SetMaxHP(0);
    SetCurHP(0);
    nAttack = 0;
    fMoveDist = fMovedDist = 0;
    nMoveCutPer = 0;
    fMovePer = fFriction = fDensity = fFixFriction = fRestitution = 0;
    bPosSyncBody = true;
    nMaxTurn = 0;
    SetCurTurn(0);
    bUseTurn = bFirstCrash = bShot = bForcePhase = false;
    eGradeType = 0;
    eAttribute = 0;
    nPassThrough = 0;
    KnockBase = engine::Vec2();
    fKnockX = fKnockTargetX = fKnockY = fKnockTargetY = 0;
    // A random start keeps units from bobbing in step.
    fWave = static_cast<float>(engine::Random::nextInt(0, 24)) / 100.0f;
    fWaveTarget = 0.25f;
    bWave = true;
    fLeaderAtkPer = fLeaderMovePer = 1.0f;
    for (int i = 0; i < 5; ++i) {
        // The neutral values differ: a guard is a share taken off the damage, so 0 does nothing,
        // while the attack and move entries are factors, so 1 does nothing.
        fLeaderGuard[i] = 0;
        fBuffAtkPer[i] = 1.0f;
    }
    fBuffMovePer = 1.0f;
    nBreakReadyTag = -1;
    pActiveSkill = nullptr;
    bFriendCrashBuff = bFriendSkillUsed = false;
}

void NBattleAttribute::Clear() {
    // A body left behind would point its user data at a dead attribute.
    if (pBody && pArena) pArena->RemoveBodyFromObject(this);
    // Cleared only after the removal, which depends on pBody and pArena. A second Clear finds null
    // pointers and an empty list, so the destructor may follow an explicit call.
    pObject = nullptr;
    pBody = nullptr;
    pArena = nullptr;
    setUiBuffSlot(nullptr);
    BuffSlots.clear();
}

void NBattleAttribute::SetSensor(bool sensor) {
    if (!pBody) return;
    for (b2Fixture* f = pBody->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
}

void NBattleAttribute::SetBodyDensity(float density) {
    if (!pBody) return;
    for (b2Fixture* f = pBody->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
    // Box2D does not recompute the mass when a fixture's density changes, so without this call the
    // body would keep its old weight.
    pBody->ResetMassData();
}

void NBattleAttribute::CalcMovePer() {
    // One point of nMoveCutPer takes off one percent: a distance of 300 with a cut of 2 gives 300
    // - 300 x 0.1 x 0.2 = 294.
    fMovePer = fMoveDist - fMoveDist * 0.1f * (static_cast<float>(nMoveCutPer) * 0.1f);
}

// --- damage

bool NBattleAttribute::GetAntagonisticAttribute(int attacker) const {
    // Answers whether the attacker's attribute beats this unit's: 1 beats 0, 2 beats 1 and 0 beats
    // 2 form a ring, while 3 and 4 beat each other.
    switch (attacker) {
        case 1:
            return eAttribute == 0;
        case 2:
            return eAttribute == 1;
        case 0:
            return eAttribute == 2;
        case 4:
            return eAttribute == 3;
        case 3:
            return eAttribute == 4;
        default:
            return false;
    }
}

// Called on the defender; returns whether the attacker had the advantage and writes the damage.
// Attack 100 with leader factor 1.3 gives 130, doubled by advantage to 260, times a buff of 1.5 to
// 390, less a guard of 0.1 (39) leaves 351. The cut to an int after each step is part of the
// result, so the order matters. With a null argument *damage stays untouched.
bool NBattleAttribute::GetDamageByTarget(NBattleAttribute* attacker, int* damage) {
    if (!attacker || !damage) return false;
    int32_t d = TruncMulF(attacker->nAttack, attacker->fLeaderAtkPer);
    bool advantage = GetAntagonisticAttribute(attacker->eAttribute);
    if (advantage) d = TruncClamp(static_cast<double>(static_cast<float>(d) + static_cast<float>(d)));
    // The two tables are indexed crosswise: the attacker's buff by the defender's attribute, and
    // below it the defender's guard by the attacker's. An attribute outside 0 to 4 gets the
    // neutral value, which also keeps the index in range.
    float buff = (eAttribute >= 0 && eAttribute < 5) ? attacker->fBuffAtkPer[eAttribute] : 1.0f;
    d = TruncMulF(d, buff);
    float guard =
        (attacker->eAttribute >= 0 && attacker->eAttribute < 5) ? fLeaderGuard[attacker->eAttribute] : 0;
    int32_t r = TruncMulF(d, guard);
    // A guard above 0 takes off at least 1: damage 5 with guard 0.1 truncates to 0, is raised to 1
    // and leaves 4.
    if (r < 1 && guard > 0) r = 1;
    d = std::max<int32_t>(0, Clamp64(static_cast<int64_t>(d) - r));
    *damage = d;
    return advantage;
}

int NBattleAttribute::RollDamage(int damage) {
    if (damage <= 0) return std::max(damage, 0);
    // Spreads the damage by a tenth either way: 95 gives t = 9 and a result between 86 and 104.
    // Below 10 t is 0 and the damage stays as it is. The sum is 64-bit because a value near the
    // int limit plus its tenth would overflow.
    int t = damage / 10;
    int64_t d = static_cast<int64_t>(damage) + engine::Random::nextInt(0, 2 * t) - t;
    return std::max<int32_t>(0, Clamp64(d));
}

// --- contacts

bool NBattleAttribute::BeginContact(NBattleAttribute* other, const engine::Vec2& point) {
    // With another attribute the answer is false just when this one has a body and the other has
    // an object and is moving. Without one, a moving unit shows the impact effect and sound, and
    // the answer is true.
    if (other) return !(pBody && other->pObject && other->fMovedDist > 0);
    if (fMovedDist != 0 && pObject) {
        if (NObject_Effect* eff = g_pNStage->GetEffectMgr()->CreateEffect(1, nullptr, point, engine::Vec2()))
            eff->setScale(pObject->GetScaleForSyncBySize());
        g_pNStage->PlayEffectSound("FX_wallimpact_01", false);
    }
    return true;
}

// --- the shot

void NBattleAttribute::ApplyForceToCenter(const engine::Vec2& pull) {
    if (!pObject || !pBody) return;
    // The shot goes against the pull, and the length of the pull has no influence: (30, 40) gives
    // the direction (-0.6, -0.8) and a LaunchForce of (-6000, -8000).
    b2Vec2 dir = Unit(b2Vec2(-pull.x / kPTM, -pull.y / kPTM));
    // A pull without a direction is no shot: the unit would be "moving" for ever without speed.
    if (dir.x == 0 && dir.y == 0) return;
    if (pBody->GetType() == b2_dynamicBody) pBody->ApplyForceToCenter(10000.0f * dir, true);
    LaunchForce = engine::Vec2(10000.0f * dir.x, 10000.0f * dir.y);
    // The tiny distance marks the unit as moving before the body has made its first step, so
    // bobbing and knock stop at once.
    fMovedDist = 0.001f;
    bShot = true;
    bForcePhase = true;
}

void NBattleAttribute::EndForceToCenter() {
    if (!pObject || !pBody) return;
    if (pBody->GetType() != b2_staticBody) pBody->SetLinearVelocity(b2Vec2(0, 0));
    pBody->SetLinearDamping(0);
    pBody->SetAngularDamping(0);
    pBody->SetAngularVelocity(0);
    // Back at 0 the unit counts as resting, which lets bobbing, knock and ApplyDamage work again.
    fMovedDist = 0;
    bForcePhase = false;
    bShot = false;
    LaunchForce = engine::Vec2();
}

namespace {
// From the object's anchor to the middle of its scaled box; a centred axis adds nothing.
engine::Vec2 AnchorToMiddle(const NObject* o) {
    // With width 100 and scale 2, an anchor of 0 gives +100 and an anchor of 1 gives -100.
    const engine::Vec2& a = o->getAnchorPoint();
    const engine::Size& s = o->getContentSize();
    return engine::Vec2(a.x != 0.5f ? s.width * o->getScaleX() * (0.5f - a.x) : 0.0f,
                        a.y != 0.5f ? s.height * o->getScaleY() * (0.5f - a.y) : 0.0f);
}
}  // namespace

// Exact counterpart of GetObjPosByBody: that one scales by kPTM and subtracts the anchor offset,
// this one adds the offset and divides. Change both together, or the object would creep each time
// the position goes there and back.
engine::Vec2 NBattleAttribute::GetBodyPosByObj() const {
    if (!pObject) return engine::Vec2();
    engine::Vec2 p = pObject->getPosition() + AnchorToMiddle(pObject);
    return engine::Vec2(p.x / kPTM, p.y / kPTM);
}

engine::Vec2 NBattleAttribute::GetObjPosByBody() const {
    if (!pObject || !pBody) return engine::Vec2();
    b2Vec2 b = pBody->GetPosition();
    return engine::Vec2(b.x * kPTM, b.y * kPTM) - AnchorToMiddle(pObject);
}

// The object leads here: its position is written to the body, whose angle is kept.
void NBattleAttribute::SyncObjToBody() {
    if (!pObject || !pBody) return;
    engine::Vec2 p = GetBodyPosByObj();
    pBody->SetTransform(b2Vec2(p.x, p.y), pBody->GetAngle());
}

// The body leads here: the object follows it, the way covered is added to fMovedDist, and the
// speed for the next step is chosen.
void NBattleAttribute::SyncBodyToObj() {
    if (!pObject || !pBody) return;
    engine::Vec2 before = pObject->getPosition();
    engine::Vec2 now = GetObjPosByBody();
    pObject->setPosition(now);
    fMovedDist += NMath::DistPosToPos(before, now);
    if (fMovedDist > 0.1f) pObject->SyncShadowPosition();

    b2Vec2 v = pBody->GetLinearVelocity();
    // A shot is held at GetSpeed along its current direction until its distance is used up, then
    // loses speed by fFriction per call and ends once both axes are at 1 or less. With fMovePer
    // 294 and a move buff of 1.5 the braking starts at 441.
    if (bForcePhase) {
        float per = fBuffMovePer * fLeaderMovePer;
        if (fMovedDist >= fMovePer * per || fMovedDist >= fMoveDist * per) {
            b2Vec2 slow = fFriction * v;
            pBody->SetLinearVelocity(slow);
            if (slow.x != 0 || slow.y != 0) pBody->SetAwake(true);
            if (std::fabs(slow.x) <= 1 && std::fabs(slow.y) <= 1) EndForceToCenter();
        } else {
            pBody->SetLinearVelocity(pObject->GetSpeed() * Unit(v));
        }
    } else if (std::fabs(v.x) <= 1 && std::fabs(v.y) <= 1) {
        // Runs for a resting unit as well, and so resets tiny distances that rounding between
        // object and body positions adds to fMovedDist.
        EndForceToCenter();
    } else if (std::fabs(v.x) < 15 && std::fabs(v.y) < 15) {
        // A unit moved without a shot brakes only below 15 on both axes: (14, 3) with fFriction
        // 0.9 becomes (12.6, 2.7). Faster ones are left to the physics.
        pBody->SetLinearVelocity(fFriction * v);
    }
}

// --- per frame

void NBattleAttribute::Update(float dt) {
    // The synchronisation comes first because the two steps after it test fMovedDist and add to
    // the object's current position.
    if (bPosSyncBody)
        SyncBodyToObj();
    else
        SyncObjToBody();
    WaveProc();
    DamagePosProc();
    if (UiBuffSlot) UiBuffSlot->TickBuffEff(dt);
}

void NBattleAttribute::WaveProc() {
    if (!bWave || !pObject || !pBody || fMovedDist > 0) return;
    if (g_pNStage->GetStageState() == eSTAGE_STATE_STAGE_CLEAR) return;
    // fWave is the step added to y, not the offset itself. It runs between -0.25 and 0.25 by 0.01
    // a call, so the unit speeds up and slows down smoothly; min and max make it hit the target
    // exactly, which turns it round.
    if (fWave < fWaveTarget) {
        fWave = std::min(fWave + 0.01f, fWaveTarget);
        if (fWave >= fWaveTarget) fWaveTarget = -0.25f;
    } else {
        fWave = std::max(fWave - 0.01f, fWaveTarget);
        if (fWave <= fWaveTarget) fWaveTarget = 0.25f;
    }
    pObject->setPositionY(pObject->getPositionY() + fWave);
    // The body must follow, or the next SyncBodyToObj would pull the object back and count the
    // bobbing as distance moved.
    SyncObjToBody();
}

namespace {
// One knock axis: the step moves 0.5 towards its target, and a reached target falls back to 0.
void KnockStep(float& value, float& target) {
    // A target of 1.5 gives the values 0.5, 1.0, 1.5, then with the target at 0 again 1.0, 0.5, 0.
    // Steps of 0.5 are exact in float, so the comparison for equality holds.
    if (value < target)
        value = std::min(value + 0.5f, target);
    else if (value > target)
        value = std::max(value - 0.5f, target);
    if (value == target) target = 0;
}
}  // namespace

void NBattleAttribute::DamagePosProc() {
    // Without this return a unit with no knock would reach the snap back below and be put at the
    // cleared KnockBase, (0, 0).
    if (fKnockX == 0 && fKnockTargetX == 0 && fKnockY == 0 && fKnockTargetY == 0) return;
    if (!pObject) return;
    if (fMovedDist > 0) {
        // Launched or pushed mid-knock: the body leads now, so the knock is dropped without the snap back.
        fKnockX = fKnockTargetX = fKnockY = fKnockTargetY = 0;
        KnockBase = engine::Vec2();
        return;
    }
    KnockStep(fKnockX, fKnockTargetX);
    KnockStep(fKnockY, fKnockTargetY);
    pObject->setPosition(pObject->getPosition() + engine::Vec2(fKnockX, fKnockY));
    if (fKnockX == 0 && fKnockTargetX == 0 && fKnockY == 0 && fKnockTargetY == 0) {
        // The values are added up call by call, so a full knock to 1.5 has shifted the unit by
        // 4.5; setting it to KnockBase takes that back, together with any bobbing in the meantime.
        pObject->setPosition(KnockBase);
        KnockBase = engine::Vec2();
    }
    SyncObjToBody();
}

// Gives the visible reaction to a hit, knock and red flash; hit points do not change here. A
// moving unit gets neither, since its body leads.
void NBattleAttribute::ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int damage) {
    if (!pObject || !pObject->bLive || !pBody || fMovedDist > 0) return;
    // A knock still running is undone first, otherwise its half-way position would become the new
    // base and quick hits would push the unit away for good. (0, 0) stands for no base.
    if (KnockBase.x != 0 || KnockBase.y != 0) {
        pObject->setPosition(KnockBase);
        SyncObjToBody();
    }
    KnockBase = pObject->getPosition();
    fKnockX = fKnockTargetX = fKnockY = fKnockTargetY = 0;
    // Points from the hit to the unit's centre, so the knock goes away from the hit: a point to
    // the left of the centre gives +1.5 in x.
    engine::Vec2 d = pObject->GetCircleCentre() - point;
    fKnockTargetX = d.x > 0 ? 1.5f : (d.x < 0 ? -1.5f : 0.0f);
    fKnockTargetY = d.y > 0 ? 1.5f : (d.y < 0 ? -1.5f : 0.0f);
    // A hit dead centre has no direction; a knock base left behind would snap the unit back later.
    if (fKnockTargetX == 0 && fKnockTargetY == 0) KnockBase = engine::Vec2();
    pObject->runAction(engine::Sequence::create(engine::TintTo::create(0.1f, 255, 0, 0),
                                                engine::TintTo::create(0.1f, 255, 255, 255)));
}

// --- turns and buffs

void NBattleAttribute::EndTurn() {
    if (!pObject) return;
    UpdateBuff();
    SetCurTurn(Clamp64(static_cast<int64_t>(CurTurn) - 1));
    // With nMaxTurn 3 and the turn used, 0 goes to -1 and then to 3; the next ends count 2, 1, 0,
    // and an unused unit stays at 0. bUseTurn is read here, so it may be cleared only afterwards.
    if (CurTurn < 0) SetCurTurn(bUseTurn ? nMaxTurn : 0);
    pActiveSkill = nullptr;
    bFriendSkillUsed = bFriendCrashBuff = bUseTurn = bFirstCrash = false;
}

void NBattleAttribute::AddBuff(int kind, float value, int turns, bool refresh) {
    if (value == 0) return;
    for (stBuffSlot& slot : BuffSlots) {
        // The flag of the stored slot decides, not the refresh argument: such a slot takes the new
        // turns and value, even if they are lower. Otherwise a second slot of the same kind is
        // added and both count.
        if (slot.eBuff != kind || !slot.bRefresh) continue;
        slot.nTurn = turns;
        CreateBuffImg(kind, turns);
        if (slot.fValue != value) {
            slot.fValue = value;
            UpdateAddStat();
        }
        return;
    }
    BuffSlots.push_back(stBuffSlot{kind, turns, value, refresh});
    // The factors are rebuilt before AddBuffProc, so that a move buff's longer distance already
    // holds when the force phase starts again.
    UpdateAddStat();
    CreateBuffImg(kind, turns);
    AddBuffProc(kind);
}

stBuffSlot* NBattleAttribute::IsBuff(int kind) {
    // Finds the first slot of the kind. The pointer leads into the vector and is good only until a
    // buff is added or removed.
    for (stBuffSlot& slot : BuffSlots)
        if (slot.eBuff == kind) return &slot;
    return nullptr;
}

void NBattleAttribute::CreateBuffImg(int kind, int turns) {
    if ((kind == ePLAYER_BUFF_SHIELD || kind == ePLAYER_BUFF_POWER) && UiBuffSlot)
        UiBuffSlot->SetVisibleBuff(kind, turns);
}

void NBattleAttribute::AddBuffProc(int kind) {
    if (kind != ePLAYER_BUFF_MOVE) return;
    // Puts a unit that is already braking back under drive, so SyncBodyToObj holds its speed again
    // until the raised distance limit is reached. A body without velocity has no direction and
    // stays where it is.
    bForcePhase = true;
    if (pBody && pBody->GetType() != b2_staticBody) {
        b2Vec2 v = 10000.0f * Unit(pBody->GetLinearVelocity());
        pBody->SetLinearVelocity(v);
        if (v.x != 0 || v.y != 0) pBody->SetAwake(true);
    }
    if (UiBuffSlot) UiBuffSlot->SetVisibleBuffEff(ePLAYER_BUFF_MOVE, 0);
}

void NBattleAttribute::UpdateAddStat() {
    // The sums start at 0 because slots hold whole factors: one power buff of 1.5 gives 1.5, two
    // give 3.0. A sum left at 0 or below becomes the neutral 1 at the end.
    for (float& f : fBuffAtkPer) f = 0;
    fBuffMovePer = 0;
    for (const stBuffSlot& slot : BuffSlots) {
        if (slot.eBuff == ePLAYER_BUFF_POWER) {
            for (float& f : fBuffAtkPer) f += slot.fValue;
        } else if (slot.eBuff == ePLAYER_BUFF_MOVE || slot.eBuff == ePLAYER_BUFF_SKILL_MOVE) {
            fBuffMovePer += slot.fValue;
        } else if (slot.eBuff >= ePLAYER_BUFF_POWER_ATTR_0 && slot.eBuff <= ePLAYER_BUFF_POWER_ATTR_4) {
            fBuffAtkPer[slot.eBuff - ePLAYER_BUFF_POWER_ATTR_0] += slot.fValue;
        }
    }
    for (float& f : fBuffAtkPer)
        if (f <= 0) f = 1.0f;
    if (fBuffMovePer <= 0) fBuffMovePer = 1.0f;
}

void NBattleAttribute::UpdateBuff() {
    for (size_t i = 0; i < BuffSlots.size();) {
        stBuffSlot& slot = BuffSlots[i];
        // A buff given 3 turns survives two ends of turn and is removed at the third.
        slot.nTurn -= 1;
        if (slot.nTurn <= 0) {
            RemoveBuff(&slot);  // the next slot moves into place i
            continue;
        }
        if (UiBuffSlot) UiBuffSlot->SetVisibleBuff(slot.eBuff, slot.nTurn);
        ++i;
    }
}

void NBattleAttribute::RemoveBuff(stBuffSlot* slot) {
    // Only a pointer into the list is accepted, since its distance from the start is the index to
    // erase.
    if (!slot || BuffSlots.empty() || slot < BuffSlots.data() || slot >= BuffSlots.data() + BuffSlots.size())
        return;
    // Copied before the erase, after which slot refers to the following buff or past the end.
    int kind = slot->eBuff;
    if (UiBuffSlot) {
        if (kind == ePLAYER_BUFF_SHIELD || kind == ePLAYER_BUFF_POWER) UiBuffSlot->SetVisibleBuff(kind, 0);
        if (kind == ePLAYER_BUFF_MOVE) UiBuffSlot->SetHideBuffEff(ePLAYER_BUFF_MOVE);
    }
    BuffSlots.erase(BuffSlots.begin() + (slot - BuffSlots.data()));
    UpdateAddStat();
}

// --- the side's shared hit points

int NBattleAttribute::GetSideMaxHP() const {
    // An object that is missing or not of the player type counts for the monsters' side, here and
    // in the two methods below.
    if (IsPartyUnit(pObject)) return g_pNStage->GetPlayerMgr()->GetMaxHP();
    return g_pNStage->GetMonsterMgr()->GetMaxHP();
}

int NBattleAttribute::GetSideCurHP() const {
    if (IsPartyUnit(pObject)) return g_pNStage->GetPlayerMgr()->GetCurHP();
    return g_pNStage->GetMonsterMgr()->GetCurHP();
}

// Writes to the manager's shared pool; the unit's own CurHP is not touched.
void NBattleAttribute::SetSideCurHP(int hp) {
    if (IsPartyUnit(pObject))
        g_pNStage->GetPlayerMgr()->SetCurHP(hp);
    else
        g_pNStage->GetMonsterMgr()->SetCurHP(hp);
}
