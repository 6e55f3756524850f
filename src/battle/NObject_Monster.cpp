/*
 * Runs a monster in battle: its sprites and bars, its attack, the damage it takes, and what it
 * leaves behind. An attack has two halves: SetAttack picks a pattern and starts a short wind-up,
 * and GoAttack then carries out what nAttackPattern and pTarget say. Contacts lead through
 * BeginContact to ApplyDamage, which lowers hit points, shows the effects and, on death, counts
 * the kill and rolls a drop. In PVP mode the unit is built from the character table instead of the
 * monster table, and damage is taken from a total held by the monster manager.
 */
#include "battle/NObject_Monster.h"

#include <cstdio>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NEffectMgr.h"
#include "battle/NItemMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Effect_Number.h"
#include "battle/NObject_Item.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBattleMgr.h"
#include "battle/NUiGameBuff.h"
#include "battle/NUiGameMobHp.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Shake.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "foundation/NHelper.h"
#include "foundation/NMath.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"

namespace {
// Gives null when the sheet cannot be loaded, so callers test the result before placing it.
engine::Sprite* FrameSprite(const char* sheetName, int frame) {
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(sheetName, false);
    return sheet ? sheet->CreateFrameSprite(frame) : nullptr;
}

// Meant to be compared with "roll < percent": 0 then never succeeds and 100 always does.
int Roll100() {
    return engine::Random::nextInt(0, 99);
}

// A table row may give 0 hit points: such a monster counts as at its end, not as a division by zero.
float HpShare(int cur, int max) {
    return max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0.0f;
}
}  // namespace

// Retains before releasing and ignores the same pointer, as the other setters here do, so the
// object cannot be freed in the middle of the exchange. Null gives up the reference.
void NObject_Monster::setAniBossAura(NKoAniAction* aura) {
    if (aura == AniBossAura) return;
    if (aura) aura->retain();
    if (AniBossAura) AniBossAura->release();
    AniBossAura = aura;
}

void NObject_Monster::setUiHp(NUiGameMobHp* hp) {
    if (hp == UiHp) return;
    if (hp) hp->retain();
    if (UiHp) UiHp->release();
    UiHp = hp;
}

// Replaces any earlier bar. The attribute, hit points and turn count are read once at this point,
// so they should be set before the call; later changes arrive through SetCurHP and SetCurTurn.
void NObject_Monster::CreateHpBar(bool hp, bool turn, bool battleTurn) {
    if (UiHp) {
        // The bar is also held by the node tree, so it is detached before the member lets go of
        // it.
        UiHp->removeFromParentAndCleanup(true);
        setUiHp(nullptr);
    }
    NUiGameMobHp* bar = NUiGameMobHp::create();
    bar->Init();
    setUiHp(bar);
    bar->SetVisibleHp(hp);
    bar->SetVisibleTurn(turn);
    bar->SetVisibleBtTurn(battleTurn);
    bar->SetAttribute(static_cast<char>(eAttribute));
    addChild(bar, 5, 5);
    if (engine::Node* w = bar->getChildByTag(0)) w->setScale(GetScaleForChildBySize());
    bar->SetHp(CurHP, MaxHP);
    bar->SetTurn(CurTurn);
}

void NObject_Monster::setpBreak(engine::Sprite* sprite) {
    if (sprite == pBreak) return;
    if (sprite) sprite->retain();
    if (pBreak) pBreak->release();
    pBreak = sprite;
}

void NObject_Monster::setpBreakTex(NSpriteTexture* sheet) {
    if (sheet == pBreakTex) return;
    if (sheet) sheet->retain();
    if (pBreakTex) pBreakTex->release();
    pBreakTex = sheet;
}

bool NObject_Monster::InitObject() {
    NObject::InitObject();
    InitAttribute(this);
    eObjType = eOBJECT_TYPE_MONSTER;
    nAttackPattern = 0;
    // A revival left pending from an earlier use must not reach the first attack of this one.
    bRaidRevive = false;
    return true;
}

// Both base classes have their own per-frame work, so each is called by name.
void NObject_Monster::Update(float dt) {
    NObject::Update(dt);
    NBattleAttribute::Update(dt);
}

void NObject_Monster::Clear() {
    setAniBossAura(nullptr);
    setUiHp(nullptr);
    setpBreak(nullptr);
    setpBreakTex(nullptr);
    // The target is a plain pointer that was never retained, so it is only forgotten, not
    // released.
    pTarget = nullptr;
    NBattleAttribute::Clear();
    NObject::Clear();
}

// Builds an ordinary stage monster or boss from its monster table row. The body comes first
// because its size becomes the content size, and the centre used by the later sprites is worked
// out from that.
void NObject_Monster::SetMonsterResource() {
    const TblMob* row = g_pNTblMob->GetRecord(nObjID);
    if (!row) return;
    eMobType = row->eMobType;
    char name[64];
    std::snprintf(name, sizeof(name), "ch_%04d_M.nspr", static_cast<int>(row->nResID));
    if (engine::Sprite* body = FrameSprite(name, 0)) {
        body->setAnchorPoint(engine::Vec2());
        body->setPosition(engine::Vec2());
        addChild(body, 2, 2);
        setContentSize(body->getContentSize());
    }
    engine::Vec2 mid(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    // The hidden hit sprite is made once and recognised by tag 3. If its sheet is missing, the
    // setup stops here, before the aura or ring, the bar and the buff display.
    if (!getChildByTag(3)) {
        engine::Sprite* hit = FrameSprite("ch_0001_M.nspr", 0);
        if (!hit) return;
        hit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        hit->setPosition(mid);
        hit->setVisible(false);
        hit->setScale(GetScaleForChildBySize());
        addChild(hit, 3, 3);
    }
    if (eMobType != 0) {
        CreateBossAura();
    } else {
        if (engine::Sprite* ring = FrameSprite("select.nspr", 2)) {
            ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            ring->setPosition(mid);
            ring->setScale(GetScaleForChildBySize());
            ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, -360.0f)));
            addChild(ring, 4, 4);
        }
    }
    // Bosses show their hit points on the display's boss bar instead.
    CreateHpBar(eMobType == 0, true, false);
    CreateBuffUI();
}

// The PVP counterpart of SetMonsterResource: nObjID is looked up in the character table here. The
// aura is made for each such unit, and the bar shows the battle turn in place of hit points and
// the normal turn.
void NObject_Monster::SetBattleMonsterResource() {
    const TblChar* row = g_pNTblChar->GetRecord(nObjID);
    if (!row) return;
    // Type 0 keeps SetCurHP on the unit's own bar and away from the boss bar.
    eMobType = 0;
    char name[64];
    std::snprintf(name, sizeof(name), "ch_%04d_M.nspr", static_cast<int>(row->nResID));
    if (engine::Sprite* body = FrameSprite(name, 0)) {
        body->setAnchorPoint(engine::Vec2());
        body->setPosition(engine::Vec2());
        addChild(body, 2, 2);
        setContentSize(body->getContentSize());
    }
    if (!getChildByTag(3)) {
        engine::Sprite* hit = FrameSprite("ch_0001_M.nspr", 0);
        if (!hit) return;
        hit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        hit->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        hit->setVisible(false);
        hit->setScale(GetScaleForChildBySize());
        addChild(hit, 3, 3);
    }
    CreateBossAura();
    CreateHpBar(false, false, true);
    CreateBuffUI();
}

void NObject_Monster::CreateBossAura() {
    // Tag 0 marks an aura node that already exists, so a second call adds nothing.
    if (getChildByTag(0)) return;
    // An empty, transparent layer serves only as the carrier for the animation. It puts the aura
    // at the monster's centre and scales it without touching the monster itself.
    engine::LayerColor* node = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 0, 0);
    node->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    node->setScale(GetScaleForChildBySize());
    addChild(node, 0, 0);
    NKoAniAction* aura = NKoAniAction::create("EF_bossaura.nani", node, false);
    if (!aura) return;
    setAniBossAura(aura);
    aura->PlayMotion(0, node);
}

// Picks one of four crack sheets, a 3 giving "quirbobreak03.nspr", and adds its first frame
// hidden. SetCurHP shows it later, and it needs the sheet as well as the sprite because it looks
// up other frames in it.
void NObject_Monster::CreateBreak() {
    char name[64];
    std::snprintf(name, sizeof(name), "quirbobreak%02d.nspr", engine::Random::nextInt(1, 4));
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name, false);
    if (!sheet) return;
    setpBreakTex(sheet);
    engine::Sprite* crack = sheet->CreateFrameSprite(0);
    if (!crack) return;
    setpBreak(crack);
    crack->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    crack->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    crack->setScale(GetScaleForChildBySize());
    crack->setVisible(false);
    addChild(crack, 7, 7);
}

// Returns the attack as one number: 0 is a charge at a player, a positive number below 1000 is a
// friend skill, and 1000 or more is a monster skill plus 1000. Friend skill numbers must therefore
// stay below 1000.
int NObject_Monster::ChooseAttackPattern(int roll) const {
    const TblMob* row = g_pNTblMob->GetRecord(nObjID);
    if (!row) return 0;
    if (row->nFriendSkillID > 0 && roll < row->nFriendSkillPer) return row->nFriendSkillID;
    if (g_pNStage->GetGameMode() == eGAME_MODE_QUEST && row->nMobSkillID > 0) {
        const TblActiveSkill* skill = g_pNTblActiveSkill->GetRecord(row->nMobSkillID);
        // One roll serves both chances, stacked on each other. With 30 for the friend skill and 20
        // for the monster skill, 0 to 29 gives the first, 30 to 49 the second and 50 to 99 the
        // plain charge.
        if (skill && skill->IsMonsterSkill() && roll < row->nMobSkillPer + row->nFriendSkillPer)
            return 1000 + row->nMobSkillID;
    }
    return 0;
}

namespace {
// Records without a monster object are passed over, so they do not count as fallen.
bool AnyRaidMonsterFallen() {
    for (int i = 0; i < g_pNGuildInfo->GetRaidMobCount(); ++i) {
        stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(i);
        if (rec && rec->getpMonster() && rec->getpMonster()->GetCurHP() < 1) return true;
    }
    return false;
}

// Moves the shared arrow effect to the attacker, stretches it and turns it towards the target.
// Without an arrow, an attacker or a target nothing happens.
void AimArrowAt(NObject* from, NObject* to) {
    NObject_Effect* arrow = g_pNStage->GetEffectMgr()->getArrowEffect();
    if (!arrow || !from || !to) return;
    auto* attr = dynamic_cast<NBattleAttribute*>(from);
    arrow->setPosition(from->GetCircleCentre());
    g_pNStage->GetEffectMgr()->SetVisibleArrowEffect(true, attr ? attr->eGradeType : 0);
    arrow->setScale(1);
    arrow->runAction(engine::ScaleTo::create(0.6f, 2.0f, 1.0f));
    arrow->setRotation(
        NMath::VectorToDegree(NMath::DirVector(from->GetCircleCentre(), to->GetCircleCentre())));
}
}  // namespace

// Decides the pattern now and acts later, so the player sees the shaking and the arrow before the
// blow. An unknown monster number starts no attack at all.
void NObject_Monster::SetAttack() {
    if (g_pNStage->IsPVPMode()) {
        SetBattleAttack();
        return;
    }
    if (!g_pNTblMob->GetRecord(nObjID)) return;
    nAttackPattern = ChooseAttackPattern(Roll100());
    // The flag is used up by this attack even if nobody has fallen. If a raid monster has, the
    // revival pattern -1 replaces whatever was rolled.
    if (bRaidRevive) {
        bRaidRevive = false;
        if (AnyRaidMonsterFallen()) nAttackPattern = -1;
    }
    // The wind-up lasts 0.6 + 0.2 = 0.8 s before GoAttack takes over.
    auto* seq = engine::Sequence::create(engine::Shake::create(0.6f, 2.0f), engine::DelayTime::create(0.2f),
                                         engine::CallFunc::create([this] { GoAttack(); }));
    seq->setTag(kAttackTag);
    runAction(seq);
    // Skills and the revival do not use pTarget, so only the plain charge picks the nearest player
    // and shows the arrow.
    if (nAttackPattern != 0) return;
    pTarget = g_pNStage->GetPlayerMgr()->GetNearPlayer(GetCircleCentre());
    AimArrowAt(this, pTarget);
}

// PVP units always charge. The active skill is not chosen here; ApplyForceToCenter adds it at
// launch when the turn count has run down, which is the case shown as ready below.
void NObject_Monster::SetBattleAttack() {
    nAttackPattern = 0;
    SetVisibleSelectedEffect(true);
    if (CurTurn < 1) {
        if (UiHp) UiHp->SetTurnGo(true);
        CreateBreakShotReadyEffect();
    }
    auto* seq = engine::Sequence::create(engine::Shake::create(0.6f, 2.0f), engine::DelayTime::create(0.2f),
                                         engine::CallFunc::create([this] { GoAttack(); }));
    seq->setTag(kAttackTag);
    runAction(seq);
    pTarget = g_pNStage->GetPlayerMgr()->GetNearPlayer(GetCircleCentre());
    AimArrowAt(this, pTarget);
}

// Carries out the pattern stored by the wind-up. It reads nAttackPattern and pTarget, so both must
// be left alone while the wind-up runs.
void NObject_Monster::GoAttack() {
    NMonsterMgr* mgr = g_pNStage->GetMonsterMgr();
    // Must be set before the launch below, because ApplyForceToCenter fires no active skill
    // without it.
    bUseTurn = true;
    mgr->SetAllMonsterPosSyncBody(true);
    mgr->SetAttackState(eATTACK_STATE_ATTACK);
    // The test for 1000 comes before the test for positive numbers, or monster skills would be
    // taken for friend skills. A pattern of 1007 fires skill 7.
    if (nAttackPattern >= 1000) {
        FireActiveSkill(nAttackPattern - 1000);
    } else if (nAttackPattern > 0) {
        FireFriendSkill(nAttackPattern);
    } else if (nAttackPattern == -1) {
        int made = 0;
        for (int i = 0; i < g_pNGuildInfo->GetRaidMobCount(); ++i) {
            stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(i);
            // Only records that have a monster with no hit points left are revived, so living ones
            // keep their place.
            if (!rec || !rec->getpMonster() || rec->getpMonster()->GetCurHP() >= 1) continue;
            NObject_Monster* mob = mgr->CreateMonster(rec->nMobID, rec->Pos);
            // The record now points to the new monster, or to null if none could be created, and
            // only real ones are counted.
            rec->setpMonster(mob);
            if (mob) ++made;
        }
        // The drop-in of a revived monster ends the attack; without one the turn ends when all is still.
        if (made > 0) mgr->SetAttackState(eATTACK_STATE_BANNER);
    } else if (pTarget && pTarget->bLive) {
        // The launch takes a pull, so the two points are given in the opposite order to the one
        // AimArrowAt uses for facing the target.
        ApplyForceToCenter(NMath::DirVector(pTarget->getPosition(), getPosition()));
        g_pNStage->GetEffectMgr()->SetVisibleArrowEffect(false, 0);
    } else {
        // The target died or was never found during the wind-up: the arrow is put away and no
        // charge follows.
        g_pNStage->GetEffectMgr()->SetVisibleArrowEffect(false, 0);
    }
    pTarget = nullptr;
}

// The base stores the value first, and the displays are then fed from CurHP, so they show what was
// really stored. Types other than 0 use the boss bar, type 0 its own.
void NObject_Monster::SetCurHP(int hp) {
    NBattleAttribute::SetCurHP(hp);
    if (eMobType != 0) {
        if (NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic()) ui->SetMobHp(CurHP, MaxHP);
    } else if (UiHp) {
        UiHp->SetHp(CurHP, MaxHP);
    }
    if (pBreak && pBreakTex) {
        float share = HpShare(CurHP, MaxHP);
        if (share > 0.5f) {
            pBreak->setVisible(false);
        } else {
            // The crack worsens in steps. With 1000 hit points at most, 600 hides it, 450 shows
            // frame 0, 250 frame 1 and 80 frame 2. A maximum of 0 counts as a share of 0 and also
            // gives frame 2.
            int frame = share <= 0.1f ? 2 : (share <= 0.3f ? 1 : 0);
            pBreak->setTextureRect(pBreakTex->GetSpriteRect(frame));
            pBreak->setVisible(true);
        }
    }
}

void NObject_Monster::SetCurTurn(int turn) {
    NBattleAttribute::SetCurTurn(turn);
    if (UiHp) UiHp->SetTurn(turn);
}

// A fixed amount of 0 or more replaces the calculated damage, while -1 keeps it. RollDamage is
// applied in both cases, and the advantage always comes from the attacker.
void NObject_Monster::ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int fixed) {
    // A monster that is already dead takes no more hits, so one death cannot be counted twice or
    // drop twice.
    if (CurHP < 1 || !bLive) return;
    int d = 0;
    bool advantage = GetDamageByTarget(attacker, &d);
    if (fixed >= 0) d = fixed;
    d = RollDamage(d);
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    if (auto* number = dynamic_cast<NObject_Effect_Number*>(eff->CreateEffect(
            23, nullptr, getPosition() + engine::Vec2(0, getContentSize().width * getScale()),
            engine::Vec2())))
        number->SetNumber(d, advantage, 1);
    int mode = g_pNStage->GetGameMode();
    bool died = false;
    if (!g_pNStage->IsPVPMode()) {
        // The share must be taken before SetCurHP, since the checks further down compare the two
        // sides of this hit.
        float before = HpShare(CurHP, MaxHP);
        SetCurHP(CurHP - d);
        if (CurHP < 1) {
            died = true;
            SetbLive(false);
            // The attribute is added to a base that depends on the type: attribute 2 gives effect
            // 14 for type 0 and 19 for the other types.
            int id = (eMobType != 0 ? 17 : 12) + eAttribute;
            if (NObject_Effect* e = eff->CreateEffect(id, nullptr, GetCircleCentre(), engine::Vec2())) {
                e->setScale(GetScaleForSyncBySize());
                e->setRotation(static_cast<float>(engine::Random::nextInt(0, 360)));
            }
            g_pNStage->PlayEffectSound("FX_dead_01");
            // Zero means the monster has no voice of its own. A value of 7 plays "death007".
            if (const TblMob* row = g_pNTblMob->GetRecord(nObjID); row && row->nDeathSound != 0) {
                char voice[32];
                std::snprintf(voice, sizeof(voice), "death%03d", static_cast<int>(row->nDeathSound));
                g_pNStage->PlayEffectSound(voice);
            }
            // Type 2 is counted as a boss and sets off the manager's boss handling. Type 1 counts
            // as an ordinary kill although it uses the boss bar.
            if (eMobType == 2) {
                g_pNStage->AddKillBoss();
                g_pNStage->GetMonsterMgr()->ProcBossMobDie();
            } else {
                g_pNStage->AddKillMonster();
                if (eMobType == 1)
                    if (NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic())
                        ui->SetMobHpType(0, 3);
            }
            ItemDropProc();
        } else {
            float after = HpShare(CurHP, MaxHP);
            if (mode == eGAME_MODE_GUILD_RAID && eMobType == 2) {
                // Arms the revival when a hit crosses a tenth of the hit points. From 82% to 79%
                // goes from 8 to 7 and arms it; a hit on a boss at full health has 10 as its start
                // and does not.
                int b = static_cast<int>(before * 10), a = static_cast<int>(after * 10);
                if (b <= 9 && a < b) bRaidRevive = true;
            }
            // True just for the hit that crosses the half. A blow that kills from above half goes
            // through the death branch and does not come here.
            if (mode == eGAME_MODE_QUEST && eMobType == 2 && before > 0.5f && after <= 0.5f)
                g_pNStage->StartBgmEff();
        }
    } else {
        // In PVP the whole side shares one total, so this unit's own CurHP is not lowered here and
        // died stays false.
        NMonsterMgr* side = g_pNStage->GetMonsterMgr();
        side->SetCurHP(side->GetCurHP() - d);
    }
    // A dying monster has already shown its death effect and sound, so the hit effects are left to
    // survivors.
    if (!died) {
        if (g_pNStage->IsPVPMode()) {
            if (NObject_Effect* e = eff->CreateEffect(2 + eAttribute, nullptr, getPosition(), engine::Vec2()))
                e->setScale(GetScaleForSyncBySize());
        } else {
            eff->CreateEffect(7 + eAttribute, nullptr, getPosition(), engine::Vec2());
        }
        eff->CreateEffect(90 + eAttribute, nullptr, getPosition(), engine::Vec2());
        g_pNStage->PlayEffectSound(eSizeType <= eOBJ_SIZE_MEDIUM ? "FX_hit_01" : "FX_hit_02");
    }
    g_pNStage->GetPlayerMgr()->AddComboCount(1);
    // This point is reached by killing blows too, so they also add to the combo and to the leader
    // skill. Both this call and the base get the final rolled amount.
    g_pNStage->ApplyLeaderSkill_Damage(false, this, attacker, d);
    NBattleAttribute::ApplyDamage(attacker, point, d);
}

bool NObject_Monster::BeginContact(NBattleAttribute* other, const engine::Vec2& point) {
    // A contact without another unit counts as a wall and may set off the wall skill before the
    // base sees it.
    if (!other) ApplyActiveSkill_WallCrash();
    if (NBattleAttribute::BeginContact(other, point)) return true;
    NObject* o = other->pObject;
    if (o->eObjType == eOBJECT_TYPE_PLAYER) {
        // A player hurts the monster only while the player's side is attacking. At other times the
        // touch changes nothing here.
        if (g_pNStage->GetStageState() != eSTAGE_STATE_TURN_PLAYER ||
            g_pNStage->GetPlayerMgr()->GetAttackState() != eATTACK_STATE_ATTACK)
            return false;
        // The -1 asks ApplyDamage to work out the amount from the attacker.
        ApplyDamage(other, point, -1);
        g_pNStage->ApplyLeaderSkill_CrashAttack(true);
        other->ApplyActiveSkill_EnemyCrash(this);
        // Both units are marked, but only when the one running in was the unit that was shot.
        if (other->bShot) bFirstCrash = other->bFirstCrash = true;
    } else if (o->eObjType == eOBJECT_TYPE_MONSTER) {
        g_pNStage->GetEffectMgr()->CreateEffect(1, nullptr, point, engine::Vec2());
        g_pNStage->PlayEffectSound("FX_wallimpact_01");
        // Monsters do not hurt each other. The one that was hit uses its friend skill, and the one
        // that was shot its skill for hitting a friend.
        if (other->bShot) {
            ActiveFriendSkill();
            other->ApplyActiveSkill_FriendCrash(this);
        }
    }
    return false;
}

// Launches the unit and then, in PVP only, fires its active skill if this is its own attack and
// its turn count is below 1. The launch itself happens in every mode.
void NObject_Monster::ApplyForceToCenter(const engine::Vec2& pull) {
    NBattleAttribute::ApplyForceToCenter(pull);
    if (!bUseTurn || CurTurn >= 1 || !g_pNStage->IsPVPMode()) return;
    const TblChar* row = g_pNTblChar->GetRecord(nObjID);
    if (!row) return;
    const TblActiveSkill* skill = g_pNTblActiveSkill->GetRecord(row->nActiveSkillID);
    if (!skill || !skill->IsPlayerSkill()) return;
    g_pNStage->GetEffectMgr()->CreateEffect(22, this, engine::Vec2(300, 480), engine::Vec2());
    pActiveSkill = skill;
    ApplyActiveSkill_Active();
}

// The first roll decides whether anything drops, the second what it is.
void NObject_Monster::ItemDropProc() {
    const TblMob* row = g_pNTblMob->GetRecord(nObjID);
    if (!row || Roll100() >= row->nDropPer) return;
    int r = Roll100();
    int c = engine::Random::nextInt(0, 100) - 50;
    engine::Vec2 to = getPosition() + engine::Vec2(static_cast<float>(c), static_cast<float>(c));
    NItemMgr* items = g_pNStage->GetItemMgr();
    // The chances are stacked into limits. With 10, 20 and 50 they become 10, 30 and 80: a roll of
    // 5 is a capsule, 25 an evolution item, 60 gold, and 85 nothing.
    int cap = row->nCapsuleDropPer, evo = cap + row->nEvItemDropPer, gold = evo + row->nGoldDropPer;
    if (r < cap) {
        // While capsule drops are switched off, a capsule roll yields nothing; it does not pass on
        // to the other kinds.
        if (!g_pNStage->GetbAbleCapDrop()) return;
        g_pNStage->SetbAbleCapDrop(false);
        if (NObject_Item* item =
                items->CreateItem(NHelper::GetMobCapsuleID(row->nCapsuleCharID), getPosition(), to))
            item->nCapsuleID = row->nCapsuleCharID;
    } else if (r < evo) {
        if (g_pNStage->CheckDropEvoItem(row->nEvItemKind))
            items->CreateItem(row->nEvItemKind, getPosition(), to);
    } else if (r < gold) {
        if (NObject_Item* item = items->CreateItem(5, getPosition(), to)) item->nGold = row->nGold;
    }
}

// Makes the monster hop on the spot without end. The position is saved first because the hop moves
// the node, and ResurrectionProc needs the old place.
void NObject_Monster::StageFailProc() {
    StartPos = getPosition();
    // Each monster gets its own cycle of 1 to 2 s, so a group does not hop in step.
    float cycle = static_cast<float>(engine::Random::nextInt(0, 10) + 10) / 10.0f;
    auto* jump = engine::RepeatForever::create(engine::JumpBy::create(cycle, engine::Vec2(), 100, 2));
    jump->setTag(0);
    runAction(jump);
    if (UiBuffSlot) UiBuffSlot->setVisible(false);
}

void NObject_Monster::ResurrectionProc() {
    SetCurTurn(nMaxTurn);
    // The hop is found by the tag StageFailProc gave it. It has to stop before the position is
    // restored, or its next step would move the monster away again.
    stopActionByTag(0);
    setPosition(StartPos);
    SyncObjToBody();
    if (UiBuffSlot) UiBuffSlot->setVisible(true);
}

// Hides the node with tag 1 and, when asked to show it, enlarges it five times, reveals it after
// 0.1 s and shrinks it to normal size in another 0.1 s. Without such a node nothing happens.
void NObject_Monster::SetVisibleSelectedEffect(bool show) {
    engine::Node* ring = getChildByTag(1);
    if (!ring) return;
    ring->setVisible(false);
    if (!show) return;
    ring->setScale(5);
    ring->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                             engine::CallFunc::create([this] { OnSelectedEffDelayEnd(); }),
                                             engine::ScaleTo::create(0.1f, 1.0f)));
}

// The node is looked up again because it may have been removed during the delay.
void NObject_Monster::OnSelectedEffDelayEnd() {
    if (engine::Node* ring = getChildByTag(1)) ring->setVisible(true);
}
