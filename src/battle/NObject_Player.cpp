/*
 * Runs one unit of the player's party: its sprites, its reactions to contacts and damage, and its
 * short effects. A monster's hit enters through BeginContact and goes on to ApplyDamage, which
 * takes the hit points from the party's shared total before handing the final value to
 * NBattleAttribute. Both reach their managers through g_pNStage, so a stage must exist before a
 * unit can be hit. Children are looked up by tag: 0 is the selection ring, 1 the body and 2 a
 * hidden hit sprite.
 */
#include "battle/NObject_Player.h"

#include "anim/NSpriteTexture.h"
#include "battle/NEffectMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Effect_Number.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGameBattleMgr.h"
#include "battle/NUiGameBuff.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Shake.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"

namespace {
engine::Sprite* FrameSprite(const char* sheetName, int frame) {
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(sheetName, false);
    return sheet ? sheet->CreateFrameSprite(frame) : nullptr;
}

// Jumps in place for ever, each unit at its own pace.
engine::Action* VictoryJump(NObject* o) {
    // A roll of 4 gives (4 + 10) / 10 = 1.4 seconds for a cycle of two jumps, each 100 high and
    // with no sideways travel.
    float cycle = static_cast<float>(engine::Random::nextInt(0, 10) + 10) / 10.0f;
    auto* jump = engine::RepeatForever::create(engine::JumpBy::create(cycle, engine::Vec2(), 100, 2));
    jump->setTag(0);
    return o->runAction(jump);
}
}  // namespace

bool NObject_Player::InitObject() {
    NObject::InitObject();
    InitAttribute(this);
    eObjType = eOBJECT_TYPE_PLAYER;
    return true;
}

void NObject_Player::Update(float dt) {
    NObject::Update(dt);
    NBattleAttribute::Update(dt);
}

void NObject_Player::Clear() {
    // The attribute half is cleared before the node half, the reverse of InitObject.
    NBattleAttribute::Clear();
    NObject::Clear();
}

void NObject_Player::SetPlayerResource() {
    const TblChar* row = g_pNTblChar->GetRecord(nObjID);
    if (!row) return;
    char name[64];
    // An nResID of 7 gives "ch_0007_M.nspr".
    std::snprintf(name, sizeof(name), "ch_%04d_M.nspr", static_cast<int>(row->nResID));
    if (engine::Sprite* body = FrameSprite(name, 0)) {
        body->setAnchorPoint(engine::Vec2());
        body->setPosition(engine::Vec2());
        addChild(body, 1, 1);
        // The unit takes its size from the body; the hit sprite is centred by it, and the physics
        // radius comes from its width.
        setContentSize(body->getContentSize());
    }
    // Built once and kept hidden. If its sheet cannot be loaded, the method ends before the buff
    // display is created.
    if (!getChildByTag(2)) {
        engine::Sprite* hit = FrameSprite("ch_0001_M.nspr", 0);
        if (!hit) return;
        hit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        hit->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        hit->setVisible(false);
        hit->setScale(GetScaleForChildBySize());
        addChild(hit, 2, 2);
    }
    CreateBuffUI();
}

void NObject_Player::SetCurTurn(int turn) {
    // Must run first, so that the slot refreshed below finds the new counter.
    NBattleAttribute::SetCurTurn(turn);
    // The slot reads the counter from the unit; units not yet in the party layer have no slot.
    NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic();
    const int i = g_pNStage->GetPlayerMgr()->GetPlayerIndex(this);
    if (ui && i >= 0) ui->SetPlayerTurn(i, i);
}

void NObject_Player::ApplyDamage(NBattleAttribute* attacker, const engine::Vec2& point, int fixed) {
    if (!bLive) return;
    // A shield swallows the whole hit: the party loses nothing, and neither the combo count nor
    // the leader skill is touched.
    if (IsBuff(ePLAYER_BUFF_SHIELD)) {
        if (UiBuffSlot) UiBuffSlot->SetVisibleBuffEff(0, 1);
        g_pNStage->PlayEffectSound("FX_shildguard_01");
        return;
    }
    int d = 0;
    bool advantage = GetDamageByTarget(attacker, &d);
    // A fixed damage of 0 or more replaces the computed one, while -1 keeps it. GetDamageByTarget
    // runs either way because it also yields the advantage flag, and RollDamage is applied to both
    // kinds.
    if (fixed >= 0) d = fixed;
    d = RollDamage(d);
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    // Width serves as height here: a unit 100 wide at scale 0.8 shows its number 80 above its
    // position.
    engine::Vec2 top = getPosition() + engine::Vec2(0, getContentSize().width * getScale());
    if (auto* number =
            dynamic_cast<NObject_Effect_Number*>(eff->CreateEffect(23, nullptr, top, engine::Vec2())))
        number->SetNumber(d, advantage, 0);
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    party->SetCurHP(party->GetCurHP() - d);
    if (NObject_Effect* e = eff->CreateEffect(2 + eAttribute, nullptr, point, engine::Vec2()))
        e->setScale(GetScaleForSyncBySize());
    eff->CreateEffect(90 + eAttribute, nullptr, point, engine::Vec2());
    g_pNStage->PlayEffectSound(eSizeType <= eOBJ_SIZE_MEDIUM ? "FX_hit_01" : "FX_hit_02");
    g_pNStage->GetMonsterMgr()->AddComboCount(1);
    g_pNStage->ApplyLeaderSkill_Damage(true, this, attacker, d);
    NBattleAttribute::ApplyDamage(attacker, point, d);
    if (g_pNStage->GetGameMode() == eGAME_MODE_QUEST && g_pNStage->GetStageType() == 0)
        g_pNMyInfo->StartTutorial(11);
}

bool NObject_Player::BeginContact(NBattleAttribute* other, const engine::Vec2& point) {
    // A null other is a wall. The code after the base call dereferences other, so for a wall it
    // relies on that call returning true.
    if (!other) ApplyActiveSkill_WallCrash();
    if (NBattleAttribute::BeginContact(other, point)) return true;
    NObject* o = other->pObject;
    if (o->eObjType == eOBJECT_TYPE_MONSTER) {
        // Touching a monster hurts only while the monsters' turn is in its attack state.
        if (g_pNStage->GetStageState() != eSTAGE_STATE_TURN_MONSTER ||
            g_pNStage->GetMonsterMgr()->GetAttackState() != eATTACK_STATE_ATTACK)
            return false;
        ApplyDamage(other, point, -1);
        g_pNStage->ApplyLeaderSkill_CrashAttack(false);
        other->ApplyActiveSkill_EnemyCrash(this);
        if (other->bShot) bFirstCrash = other->bFirstCrash = true;
    } else if (o->eObjType == eOBJECT_TYPE_PLAYER) {
        g_pNStage->GetEffectMgr()->CreateEffect(1, nullptr, point, engine::Vec2());
        g_pNStage->PlayEffectSound("FX_wallimpact_01");
        if (other->bShot) {
            ActiveFriendSkill();
            other->ApplyActiveSkill_FriendCrash(this);
        }
    }
    return false;
}

void NObject_Player::ApplyForceToCenter(const engine::Vec2& pull) {
    NBattleAttribute::ApplyForceToCenter(pull);
    // Without bUseTurn this is a plain fling; the skill also needs both table rows and has to be a
    // player skill.
    if (!bUseTurn) return;
    const TblChar* row = g_pNTblChar->GetRecord(nObjID);
    if (!row) return;
    const TblActiveSkill* skill = g_pNTblActiveSkill->GetRecord(row->nActiveSkillID);
    if (!skill || !skill->IsPlayerSkill()) return;
    g_pNStage->GetEffectMgr()->CreateEffect(22, this, engine::Vec2(300, 480), engine::Vec2());
    pActiveSkill = skill;
    ApplyActiveSkill_Active();
    g_pNStage->PlayVibrate(500);
}

void NObject_Player::SetVisibleSelectedEffect(bool show) {
    engine::Node* ring = getChildByTag(0);
    if (!ring) return;
    // Hiding the ring and stopping the old action first lets a quick second call start afresh. The
    // ring waits 0.1 seconds unseen at scale 5, then appears and shrinks to its fitted size in
    // another 0.1.
    ring->setVisible(false);
    ring->stopActionByTag(1);
    if (!show) return;
    ring->setScale(5);
    auto* pop = engine::Sequence::create(engine::DelayTime::create(0.1f),
                                         engine::CallFunc::create([this] { OnSelectedEffDelayEnd(); }),
                                         engine::ScaleTo::create(0.1f, GetScaleForChildBySize()));
    pop->setTag(1);
    ring->runAction(pop);
}

void NObject_Player::OnSelectedEffDelayEnd() {
    if (engine::Node* ring = getChildByTag(0)) ring->setVisible(true);
}

void NObject_Player::StartReadyShake() {
    // A repeated call leaves the running shake alone instead of stacking a second one.
    if (getActionByTag(kReadyShakeTag)) return;
    auto* shake = engine::RepeatForever::create(engine::Shake::create(1.0f, 2.0f));
    shake->setTag(kReadyShakeTag);
    runAction(shake);
}

void NObject_Player::EndReadyShake() {
    stopActionByTag(kReadyShakeTag);
}

void NObject_Player::StageClearProc() {
    VictoryJump(this);
    if (UiBuffSlot) UiBuffSlot->setVisible(false);
}
