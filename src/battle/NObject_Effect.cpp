/*
 * Runs battle effects from setup to end, with behaviour chosen largely by ranges of nObjID. A
 * Setup method prepares the effect, Update then moves it and looks for hits, and DestroyProc
 * starts its end. Two flags carry that end: bAbleCrash drops first, so the end starts once and no
 * more hits count, while bLive may stay set until a closing motion reports through OnKoAniEnd.
 * Striking effects copy their owner's attack values and hand themselves to the unit they hit,
 * walls take damage themselves, and black holes pass units on to another hole of their group.
 * Owners and HP bars are reference-counted, and Clear lets them go.
 */
#include "battle/NObject_Effect.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NEffectMgr.h"
#include "battle/NItemMgr.h"
#include "battle/NMap.h"
#include "battle/NMonsterMgr.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameMobHp.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Shake.h"
#include "engine/base/Random.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "foundation/NHelper.h"
#include "foundation/NMath.h"
#include "foundation/NTbl.h"

namespace {

// Action tags and child tags are looked up separately, so the value 1 can name the drop-in action
// and the particle child at once.
constexpr int kTagFlight = 0;  // a missile's flight
constexpr int kTagCreate = 1;  // the drop-in of mines, traps and walls; also the particle child's tag
constexpr int kTagLabel = 2;   // the cut-in's skill name
// Upper limit in OwnerScale, which sizes booms, lasers, emanations and missiles.
constexpr float kWallMaxScale = 1.0625f;

// Attack effects are NBattleAttributes too, so a cast alone would let one pass as a unit; the type
// check keeps them out.
bool IsUnit(const NObject* o) {
    return o && (o->eObjType == eOBJECT_TYPE_PLAYER || o->eObjType == eOBJECT_TYPE_MONSTER);
}

bool HasLiveMonster() {
    engine::Node* layer = g_pNStage->GetMonsterMgr()->GetMonsterLayer();
    if (!layer) return false;
    for (engine::Node* child : layer->getChildren()) {
        auto* o = dynamic_cast<NObject*>(child);
        auto* a = dynamic_cast<NBattleAttribute*>(child);
        // A monster with no HP left counts as gone even while bLive is still set.
        if (o && a && o->bLive && a->GetCurHP() > 0) return true;
    }
    return false;
}

int MotionOf(void* data) {
    return data ? *static_cast<int*>(data) : 0;
}

}  // namespace

// --- base effect

NObject_Effect::~NObject_Effect() {
    // A virtual call in a destructor resolves to this class's own version, which here releases the
    // owner.
    setOwnerObj(nullptr);
}

bool NObject_Effect::InitObject() {
    NObject::InitObject();
    // Has to follow NObject::InitObject. Subclasses likewise call this method first and then put
    // their own type over this one.
    eObjType = eOBJECT_TYPE_EFFECT;
    Direction = engine::Vec2();
    OwnerOffset = engine::Vec2();
    bFollowOwner = bDieWithOwner = false;
    setOwnerObj(nullptr);
    nLifeTurn = 0;
    return true;
}

void NObject_Effect::setOwnerObj(NObject* owner) {
    if (owner == m_pOwnerObj) return;
    // Retaining the new owner before releasing the old one matters when the old one holds the last
    // reference to the new.
    if (owner) owner->retain();
    if (m_pOwnerObj) m_pOwnerObj->release();
    m_pOwnerObj = owner;
}

bool NObject_Effect::IsOwnerAlive() const {
    return m_pOwnerObj && m_pOwnerObj->bLive && m_pOwnerObj->getParent();
}

void NObject_Effect::Clear() {
    // Covers a cut-in removed before its animation ended: without this the stage would stay
    // frozen, as EndPlayerActiveSkill would not have run.
    if (m_bHoldsWorld) {
        m_bHoldsWorld = false;
        g_pNStage->SetFreezeTime(-1.0f);
    }
    setOwnerObj(nullptr);
    NObject::Clear();
}

void NObject_Effect::Update(float dt) {
    NObject::Update(dt);
    // The first matching mode wins: following the owner, then dying with it, then free flight. An
    // effect that follows its owner therefore ignores its own Direction and speed.
    if (bFollowOwner) {
        if (IsOwnerAlive())
            setPosition(getOwnerObj()->getPosition() + OwnerOffset);
        else
            DestroyProc();
    } else if (bDieWithOwner) {
        if (!IsOwnerAlive()) DestroyProc();
    } else if (GetSpeed() > 0) {
        // The step is per update and not scaled by dt. An fSpeed of 7 gives 7 * 1.7 = 11.9 units
        // along a Direction of length 1.
        setPosition(getPosition() + Direction * GetSpeed());
        const engine::Rect box = boundingBox();
        const bool outside =
            box.getMinX() > 600 || box.getMaxX() < 0 || box.getMinY() > 960 || box.getMaxY() < 0;
        // The drop-in starts at y 1060, above the 960 limit, so an effect still running it is not
        // ended for being outside.
        if (outside && !getActionByTag(kTagCreate)) DestroyProc();
    }
    // Effects with these ids last as long as the particle child tagged 1. A missing particle ends
    // them as well, so none is left waiting for it.
    if (bLive && nObjID >= 67 && nObjID <= 104) {
        auto* particle = dynamic_cast<NParticle*>(getChildByTag(1));
        if (!particle || particle->IsFinish()) DestroyProc();
    }
}

void NObject_Effect::DestroyProc() {
    // Makes repeated calls harmless: the first one clears bAbleCrash, and later ones return here.
    if (!bAbleCrash || !bLive) return;
    bAbleCrash = false;
    SetbLive(false);
}

void NObject_Effect::EndTurn() {
    // Zero means no turn limit. With 2, the first call leaves 1 and the second reaches 0 and ends
    // the effect.
    if (nLifeTurn <= 0) return;
    if (--nLifeTurn < 1) DestroyProc();
}

void NObject_Effect::OnKoAniEnd(engine::Node* node, void* data) {
    SetbLive(false);
    // Cleared before the end is handled, so DeliverOwedEnd cannot deliver the same end again.
    m_bEndOwed = false;
    switch (nObjID) {
        case 22:
            EndPlayerActiveSkill(0);
            break;
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 31:
        case 32:
        case 40:  // the chest's reward, when its animation had no trigger for it
            // The stage knows what each end moves on, and only in the state it belongs to.
            g_pNStage->DeliverEffectEnd(nObjID);
            break;
        default:
            break;
    }
}

void NObject_Effect::DeliverOwedEnd() {
    if (m_bEndOwed) OnKoAniEnd(this, nullptr);
}

void NObject_Effect::OnKoAniTrigger(engine::Node* node, void* data) {
    const int value = MotionOf(data);
    switch (nObjID) {
        case 27:
        case 28:
        case 31:
        case 32:
            // The trigger moves these effects on to their next motion, for example from 0 to 1.
            PlayKoMotion(GetKoMotionID() + 1);
            break;
        case 40:
            g_pNStage->DeliverEffectEnd(40);
            break;
        case 22:
            // The trigger's value drives the skill name: 1 shows it, 2 hides it, and missing data
            // reads as 0 and changes nothing.
            if (engine::Node* label = getChildByTag(kTagLabel)) {
                if (value == 1) label->setVisible(true);
                if (value == 2) label->setVisible(false);
            }
            break;
        default:
            break;
    }
}

void NObject_Effect::draw() {
    // Drawn before NObject::draw, so the dark layer lies beneath what that call draws.
    if (nObjID == 22)
        engine::drawSolidRect(engine::Vec2(-600, -960), engine::Vec2(600, 960),
                              engine::Color4F(0, 0, 0, 0.8f));
    NObject::draw();
}

void NObject_Effect::SetPlayerActiveSkill(int charId) {
    const TblChar* row = g_pNTblChar->GetRecord(charId);
    const TblActiveSkill* skill = row ? g_pNTblActiveSkill->GetRecord(row->nActiveSkillID) : nullptr;
    if (!skill) return;
    if (NParticle* fever = g_pNStage->GetParticleMgr()->CreateGroupPartilce("EF_fever.sgpar"))
        addChild(fever, 0, 1);

    engine::Node* holder = engine::Node::create();
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(holder);
    NKoAniAction* ani = NKoAniAction::create(NEffectMgr::GetNaniFileName(22).c_str(), holder, true);
    if (ani) {
        // The animation runs on the holder node and is not stored in pKoAction, so SetAniKoAction
        // never registers its callbacks. They are added by hand here, aimed at this effect and not
        // at the holder.
        ani->AddCallbackAniEnd(this, kocallfunc_selector(NObject::OnKoAniEnd));
        ani->AddCallbackTrigger(this, kocallfunc_selector(NObject::OnKoAniTrigger));
        ani->PlayMotion(0, holder);
    }

    engine::LabelTTF* label =
        engine::LabelTTF::create(skill->szName.c_str(), NHelper::GetFontName(), 30, engine::Size(),
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setColor(engine::Color3B(255, 222, 0));
    label->setPosition(0, 243);
    // Stays hidden until the animation's trigger with value 1.
    label->setVisible(false);
    addChild(label, 0, kTagLabel);

    char name[32];
    // The number is padded to four digits: an nResID of 12 gives ch_0012_I.nspr.
    std::snprintf(name, sizeof(name), "ch_%04d_I.nspr", row->nResID);
    if (NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name, false))
        if (engine::Sprite* portrait = sheet->CreateFrameSprite(0)) {
            portrait->setPosition(0, -10);
            portrait->setScale(0);
            // Both actions run side by side, so the portrait shakes while it grows from nothing to
            // full size.
            portrait->runAction(engine::ScaleTo::create(0.2f, 1));
            portrait->runAction(engine::Shake::create(10, 3));
            addChild(portrait, 0, 0);
        }

    g_pNStage->SetFreezeTime(0);
    // Remembers the freeze so that Clear can lift it if the end callback never comes.
    m_bHoldsWorld = true;
    g_pNStage->PlayEffectSound("FX_breakshot_01");
    // Without its animation nothing would end the cut-in: the manager ends it at its next update.
    if (!ani) SetEndOwed();
}

void NObject_Effect::EndPlayerActiveSkill(float) {
    // The world is let go before any early return, so an owner that has lost its body cannot leave
    // the stage frozen.
    g_pNStage->SetFreezeTime(-1.0f);
    m_bHoldsWorld = false;
    NObject* owner = getOwnerObj();
    auto* attr = dynamic_cast<NBattleAttribute*>(owner);
    if (!IsUnit(owner) || !attr || !attr->pBody) return;
    const engine::Vec2 force = attr->LaunchForce;
    const float angle = NMath::VectorToDegree(engine::Vec2(force.x, -force.y));
    // The attribute picks one effect from each of two runs of five: 2 gives ids 37 and 71. The
    // clamp keeps the ids within 35 to 39 and 69 to 73.
    const int a = std::clamp<int>(attr->eAttribute, 0, 4);
    // The owner's position raised by half its scaled height: a height of 80 at scale 1.5 adds 60.
    const engine::Vec2 centre =
        owner->getPosition() + engine::Vec2(0, owner->getContentSize().height * owner->getScale() * 0.5f);
    NEffectMgr* mgr = g_pNStage->GetEffectMgr();
    for (int id : {35 + a, 69 + a})
        if (NObject_Effect* e = mgr->CreateEffect(id, owner, centre, engine::Vec2())) e->setRotation(-angle);
    attr->RemoveBreakShotReadyEffect();
    const TblChar* row = g_pNTblChar->GetRecord(owner->nObjID);
    if (row && row->nBreakShotSound != 0) {
        char voice[32];
        std::snprintf(voice, sizeof(voice), "breakshot%03d", row->nBreakShotSound);
        g_pNStage->PlayEffectSound(voice);
    }
}

// --- attack effects

NObject_Effect_Atk::~NObject_Effect_Atk() {
    setUiHp(nullptr);
}

bool NObject_Effect_Atk::InitObject() {
    NObject_Effect::InitObject();
    // The effect is its own attribute object, so CrashEffectProc and the contact methods can take
    // it like any unit.
    InitAttribute(this);
    eObjType = eOBJECT_TYPE_EFFECT_ATK;
    CrashList.clear();
    return true;
}

void NObject_Effect_Atk::Clear() {
    CrashList.clear();
    setUiHp(nullptr);
    NBattleAttribute::Clear();
    NObject_Effect::Clear();
}

void NObject_Effect_Atk::setUiHp(NUiGameMobHp* hp) {
    if (hp == UiHp) return;
    if (hp) hp->retain();
    if (UiHp) UiHp->release();
    UiHp = hp;
}

void NObject_Effect_Atk::MergeBattleAttribute(NObject* owner) {
    auto* attr = dynamic_cast<NBattleAttribute*>(owner);
    // An owner that is not a player or monster leaves the effect's own values as they were.
    if (!IsUnit(owner) || !attr) return;
    nAttack = attr->nAttack;
    eAttribute = attr->eAttribute;
    fLeaderAtkPer = attr->fLeaderAtkPer;
    for (int i = 0; i < 5; ++i) fBuffAtkPer[i] = attr->fBuffAtkPer[i];
}

void NObject_Effect_Atk::ApplyPower(int power) {
    // Power is a percentage, and the result is cut to a whole number: 15 at 150 gives 22. The
    // product is taken in 64 bits because 30000000 * 150 no longer fits in 32. Call it after
    // MergeBattleAttribute, which overwrites nAttack.
    nAttack = static_cast<int32_t>(static_cast<int64_t>(nAttack) * power / 100);
}

float NObject_Effect_Atk::OwnerScale() const {
    NObject* owner = getOwnerObj();
    return std::min(owner ? owner->GetScaleForSyncBySize() : 1.0f, kWallMaxScale);
}

void NObject_Effect_Atk::SetupBoom(int level, int power) {
    if (!getOwnerObj()) return;
    // Levels count from 1 and motions from 0, so level 1 plays motion 0.
    PlayKoMotion(level - 1);
    MergeBattleAttribute(getOwnerObj());
    ApplyPower(power);
    setScale(OwnerScale());
}

void NObject_Effect_Atk::SetupLaser(int level, int power) {
    SetupBoom(level, power);
}

void NObject_Effect_Atk::SetupEmanation(int level, int power) {
    if (!getOwnerObj()) return;
    MergeBattleAttribute(getOwnerObj());
    ApplyPower(power);
    setScale(OwnerScale());
    engine::Vec2 dir = Direction;
    const float len = dir.length();
    // A zero direction is left as it is, which avoids dividing by zero. The unit vector serves the
    // rotation only; Update moves by Direction itself.
    if (len > 0) dir = dir * (1.0f / len);
    setRotation(NMath::VectorToDegree(dir) - 270.0f);
    fSpeed = 7;
}

void NObject_Effect_Atk::SetupTarget(NObject* target, int level, int power) {
    if (!getOwnerObj() || !target) return;
    MergeBattleAttribute(getOwnerObj());
    ApplyPower(power);
    // For a missile the list's first entry names the one unit it may hit, not a unit already
    // struck. CrashCheck compares against it by type and tag.
    CrashList.assign(1, stCrashInfo{target->eObjType, target->getTag()});
    setScale(OwnerScale());
    // The trail's id lies 34 above the missile's: 46 uses 80. It takes tag 1, the tag used for
    // particle children.
    if (NParticle* trail = g_pNStage->GetEffectMgr()->LoadParticleResource(nObjID + 34)) {
        trail->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        trail->SetParticleScale(getScale());
        addChild(trail, 0, 1);
    }
    // Aims at the centre of the target's round body, hence half the scaled width and not the
    // height. The point is fixed now, so the missile does not follow a target that moves later.
    const engine::Vec2 end =
        target->getPosition() + engine::Vec2(0, target->getContentSize().width * target->getScale() * 0.5f);
    engine::BezierConfig bezier;
    bezier.endPosition = end;
    bezier.controlPoint1 = bezier.controlPoint2 =
        end + engine::Vec2(static_cast<float>(engine::Random::nextInt(0, 200) - 100),
                           static_cast<float>(engine::Random::nextInt(0, 200) - 100));
    // Between 0.75 and 1.5 seconds: a roll of 30 gives 1.05.
    const float seconds = static_cast<float>(engine::Random::nextInt(0, 75) + 75) / 100.0f;
    // Arriving ends the missile through CrashProc even when it touched nothing on the way.
    auto* flight =
        engine::Sequence::create(engine::EaseIn::create(engine::BezierTo::create(seconds, bezier), 2.5f),
                                 engine::CallFunc::create([this] { CrashProc(); }));
    flight->setTag(kTagFlight);
    runAction(flight);
}

void NObject_Effect_Atk::SetupMine(int power) {
    // A mine strikes with the given power as it stands; nothing is taken from its owner.
    nAttack = power;
    CreateShadow(1.2f, -20);
    RunCreateAction();
}

void NObject_Effect_Atk::SetupTrap() {
    CreateShadow(1.2f, -10);
    RunCreateAction();
}

void NObject_Effect_Atk::SetupCircleWall(int hp, int perHit) {
    fDensity = 1000;
    // A wall without a body cannot be hit, so it dies at once and none of the steps below run.
    if (!g_pNStage->AddBodyFromObject(this)) {
        SetbLive(false);
        return;
    }
    // The maximum has to be set before SetCurHP below, which divides by it to choose the damage
    // motion.
    SetMaxHP(hp);
    nAttack = perHit;
    CreateShadow(1.2f, -40);
    // Until it lands the wall is a sensor with position syncing off; EndCreateAction reverses
    // both.
    bPosSyncBody = false;
    bWave = false;
    SetSensor(true);
    NUiGameMobHp* bar = NUiGameMobHp::create();
    bar->Init();
    bar->SetVisibleHp(true);
    bar->SetVisibleTurn(false);
    bar->SetVisibleBattleTurn(false);
    // The bar has to be in place before SetCurHP, which writes the starting HP to it.
    setUiHp(bar);
    addChild(bar, 2);
    SetCurHP(hp);
    RunCreateAction();
}

void NObject_Effect_Atk::RunCreateAction() {
    // The shadow is placed while the node still stands at its landing point, before the lines
    // below lift it to y 1060.
    SyncShadowPosition();
    const engine::Vec2 target = getPosition();
    setScale(3);
    setPosition(target.x, 1060);
    // Falls and shrinks from scale 3 to 1 in 0.3 seconds, then waits 0.1, so EndCreateAction comes
    // after about 0.4.
    auto* drop = engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, target), engine::ScaleTo::create(0.3f, 1)),
        engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { EndCreateAction(); }));
    drop->setTag(kTagCreate);
    runAction(drop);
}

void NObject_Effect_Atk::EndCreateAction() {
    g_pNStage->GetEffectMgr()->SortActiveSkillEffect();
    g_pNStage->PlayEffectSound("FX_mobdown_01");
    // Mines and traps are done here; the steps below make a wall solid and show its landing
    // effects.
    if (!IsWall()) return;
    SetSensor(false);
    bPosSyncBody = true;
    g_pNStage->GetEffectMgr()->CreateEffect(33, nullptr, getPosition(), engine::Vec2());
    g_pNStage->GetEffectMgr()->CreateEffect(103, nullptr, getPosition(), engine::Vec2());
}

void NObject_Effect_Atk::Update(float dt) {
    NObject_Effect::Update(dt);
    NBattleAttribute::Update(dt);
    // Ids 56 to 60 strike only when their animation reports a collision, not on each update.
    if (nObjID < 56 || nObjID > 60) CrashCheck();
}

void NObject_Effect_Atk::OnKoAniEnd(engine::Node* node, void* data) {
    SetbLive(false);
}

void NObject_Effect_Atk::OnKoAniCollision(engine::Node* node, void* data) {
    CrashCheck();
}

// Walls, mines, traps and missiles play a closing motion with bLive still set, and OnKoAniEnd then
// clears it. Other attack effects die at once.
void NObject_Effect_Atk::DestroyProc() {
    if (!bAbleCrash || !bLive) return;
    bAbleCrash = false;
    if (IsWall()) {
        PlayKoMotion(4);
        if (UiHp) UiHp->setVisible(false);
        if (nObjID == 66)
            if (stGuildBattleWall* wall = g_pNStage->GetEffectMgr()->GetGuildBattleWallAtTag(getTag()))
                wall->nRegenCount = 4;
    } else if (nObjID == 61 || nObjID == 62) {
        PlayKoMotion(1);
        g_pNStage->PlayEffectSound(nObjID == 61 ? "FX_boom_01" : "FX_snare_01");
    } else if (nObjID >= 46 && nObjID <= 50) {
        PlayKoMotion(1);
        // Otherwise the missile would go on flying while its closing motion plays.
        stopActionByTag(kTagFlight);
    } else {
        SetbLive(false);
        return;
    }
    // Without an animation there is no end motion to wait for.
    if (!pKoAction) SetbLive(false);
}

bool NObject_Effect_Atk::IsCrashObj(int type, int tag) const {
    // These ids never treat a unit as already struck, so each collision report of the animation
    // can hit it again.
    if (nObjID >= 56 && nObjID <= 60) return false;
    return std::find(CrashList.begin(), CrashList.end(), stCrashInfo{type, tag}) != CrashList.end();
}

void NObject_Effect_Atk::CrashCheck() {
    NObject* owner = getOwnerObj();
    if (IsWall() || !bLive || !bAbleCrash || !owner) return;
    const bool targeted = nObjID >= 46 && nObjID <= 50;
    const bool needsMoving = nObjID == 61 || nObjID == 62;
    // Read once before any hit, so the party is still tested when this very check kills the last
    // monster. With no monster alive at the start, the party cannot be struck.
    const bool monstersAlive = HasLiveMonster();
    bool testMonsters, testParty;
    // Ids 41 to 45 strike both sides, leaving out only the owner; the others strike just the side
    // opposite their owner.
    if (nObjID >= 41 && nObjID <= 45) {
        testMonsters = true;
        testParty = monstersAlive;
    } else {
        testMonsters = owner->eObjType == eOBJECT_TYPE_PLAYER;
        testParty = owner->eObjType == eOBJECT_TYPE_MONSTER && monstersAlive;
    }
    auto test = [&](engine::Node* layer, bool monsters) {
        if (!layer) return false;
        // A copy: a hit may remove units from the layer.
        std::vector<engine::RefPtr<engine::Node>> units(layer->getChildren().begin(),
                                                        layer->getChildren().end());
        for (const auto& child : units) {
            auto* o = dynamic_cast<NObject*>(child.get());
            auto* a = dynamic_cast<NBattleAttribute*>(child.get());
            if (!o || !a || o == owner || !o->bLive || (monsters && a->GetCurHP() <= 0)) continue;
            // Mines and traps ignore units at rest.
            if (needsMoving && !a->IsMoving()) continue;
            const stCrashInfo me{o->eObjType, o->getTag()};
            // A missile skips every unit but its target; the others skip units they have already
            // struck.
            if (targeted ? (CrashList.empty() || !(CrashList[0] == me)) : IsCrashObj(me.nType, me.nTag))
                continue;
            // The hit test uses the unit's child sprite, tagged 3 on monsters and 2 on party
            // members, not the unit's whole box.
            auto* body = dynamic_cast<engine::Sprite*>(o->getChildByTag(monsters ? 3 : 2));
            if (!NHelper::IsCollisionKoVsSprite(this, body, 0, 0)) continue;
            a->CrashEffectProc(this);
            // Recorded after the hit, so the next update does not strike the same unit again.
            CrashList.push_back(me);
            CrashProc();
            // A hit that used up the effect stops the search, so a mine strikes one unit and the
            // party pass is skipped too.
            if (!bLive || !bAbleCrash) return true;
        }
        return false;
    };
    if (testMonsters && test(g_pNStage->GetMonsterMgr()->GetMonsterLayer(), true)) return;
    if (testParty) test(g_pNStage->GetPlayerMgr()->GetPlayerLayer(), false);
}

void NObject_Effect_Atk::CrashProc() {
    // These effects carry on after a hit and can strike several units.
    if ((nObjID >= 41 && nObjID <= 45) || (nObjID >= 56 && nObjID <= 60)) return;
    DestroyProc();
}

void NObject_Effect_Atk::SetCurHP(int hp) {
    NBattleAttribute::SetCurHP(hp);
    if (!IsWall()) return;
    if (UiHp) UiHp->SetHp(CurHP, MaxHP);
    const float ratio = MaxHP > 0 ? static_cast<float>(CurHP) / static_cast<float>(MaxHP) : 0.0f;
    // With a maximum of 200, 110 HP gives motion 0, 100 gives 1, 60 gives 2 and 20 gives 3. A
    // maximum of zero counts as ratio 0 and so gives 3.
    int motion = ratio > 0.5f ? 0 : ratio <= 0.1f ? 3 : ratio <= 0.3f ? 2 : 1;
    if (GetKoMotionID() != motion) PlayKoMotion(motion);
}

bool NObject_Effect_Atk::BeginContact(NBattleAttribute* other, const engine::Vec2& point) {
    // Motion 4 is the collapse; a further hit would make SetCurHP replace it with motion 3. Units
    // that have not moved do no damage.
    if (!IsWall() || GetKoMotionID() == 4 || !other || !other->pObject || !(other->fMovedDist > 0))
        return true;
    g_pNStage->GetEffectMgr()->CreateEffect(1, nullptr, point, engine::Vec2());
    g_pNStage->PlayEffectSound("FX_wallimpact_01");
    NObject* owner = getOwnerObj();
    // The owner's own side still causes the impact effect and sound above, but costs the wall no
    // HP.
    if (owner && owner->eObjType == other->pObject->eObjType) return true;
    ApplyDamage(other, point, nAttack);
    return false;
}

void NObject_Effect_Atk::ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int damage) {
    if (IsWall()) {
        // A wall ignores the damage argument and uses its nAttack, at least 1: with 3 HP and a
        // value of 0 it falls on the third hit.
        if (!bLive) return;
        // The wall loses its own per-hit value; a zero value still counts the hit, so it never lasts for
        // ever.
        SetCurHP(CurHP - std::max(nAttack, 1));
        if (CurHP <= 0) {
            // The wall stops blocking as soon as its HP runs out, while the collapse motion is
            // still to play.
            SetSensor(true);
            DestroyProc();
        }
        return;
    }
    // Damage to any other attack effect passes to its owner, and is dropped once the owner is dead
    // or off its layer.
    if (auto* ownerAttr = dynamic_cast<NBattleAttribute*>(getOwnerObj()); ownerAttr && IsOwnerAlive())
        ownerAttr->ApplyDamage(attacker, point, damage);
}

// --- black hole

bool NObject_Effect_BlackHole::InitObject() {
    NObject_Effect::InitObject();
    eObjType = eOBJECT_TYPE_BLACKHOLE;
    nGroup = -1;
    return true;
}

void NObject_Effect_BlackHole::SetupBlackHole(int turns) {
    // Sets the box that CrashCheck tests units against; 45, 45 below is its centre.
    setContentSize(engine::Size(90, 90));
    // Holes made with the same id form one group.
    nGroup = nObjID;
    nLifeTurn = turns;
    if (engine::Node* particle = getChildByTag(1)) particle->setPosition(45, 45);
}

NObject* NObject_Effect_BlackHole::GetpSameGroupHole() {
    if (nGroup == -1) return this;
    engine::Node* layer = getParent();
    if (!layer) return this;
    for (engine::Node* child : layer->getChildren()) {
        auto* hole = dynamic_cast<NObject_Effect_BlackHole*>(child);
        // Holes already ending have bAbleCrash cleared and are not offered as exits. With several
        // candidates, the first in the layer's child order is taken.
        if (hole && hole != this && hole->bLive && hole->bAbleCrash && hole->nGroup == nGroup) return hole;
    }
    return this;
}

void NObject_Effect_BlackHole::Update(float dt) {
    NObject_Effect::Update(dt);
    CrashCheck();
}

void NObject_Effect_BlackHole::CrashCheck() {
    NObject* owner = getOwnerObj();
    // With no monster left alive, holes stop taking units of either side.
    if (!bLive || !bAbleCrash || !owner || !HasLiveMonster()) return;
    const bool monsters = owner->eObjType == eOBJECT_TYPE_PLAYER;
    engine::Node* layer = monsters ? g_pNStage->GetMonsterMgr()->GetMonsterLayer()
                                   : g_pNStage->GetPlayerMgr()->GetPlayerLayer();
    if (!layer) return;
    const engine::Rect mine = boundingBox();
    std::vector<engine::RefPtr<engine::Node>> units(layer->getChildren().begin(), layer->getChildren().end());
    for (const auto& child : units) {
        auto* o = dynamic_cast<NObject*>(child.get());
        auto* a = dynamic_cast<NBattleAttribute*>(child.get());
        if (!o || !a || o == owner || !o->bLive || (monsters && a->GetCurHP() <= 0)) continue;
        // Units at rest are passed over entirely, so their InnerHole stays as it is too.
        if (a->fMovedDist == 0) continue;
        // A unit's InnerHole is dropped only once it has moved clear of this hole, and only if it
        // names this one, so one hole cannot wipe another's mark.
        if (mine.intersectsRect(o->boundingBox()))
            o->EnterBlackHole(this);
        else if (o->getInnerHole() == this)
            o->setInnerHole(nullptr);
    }
}
