/*
 * Spawns the enemy side of a battle, runs its attacks and removes its dead. RegenMonster, or
 * RegenBattleMonster in the player-versus-player modes, fills the map's monster layer, and
 * EndRegenMonster then hands the stage to the turn check. In the monsters' turn SetAttackState(1)
 * picks and launches an attacker, MonsterTurnProc waits for it to finish, and EndMonsterTurn
 * starts the next attack or gives the turn back. The layer's children are the list of units:
 * killing one just clears bLive, and Update takes it off the layer later.
 */
#include "battle/NMonsterMgr.h"

#include <algorithm>
#include <climits>

#include "battle/NEffectMgr.h"
#include "battle/NMap.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "foundation/NHelper.h"
#include "foundation/NMath.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"

namespace {
// Walks a copy of the child list, so fn may take the monster it is given off the layer, as Clear
// does, without upsetting the loop. The copy holds bare pointers, so fn must not free a monster
// still to be visited. Children that are not monsters are passed over.
template <typename Fn>
void ForEachMonster(engine::Node* layer, bool liveOnly, Fn fn) {
    if (!layer) return;
    std::vector<engine::Node*> children = layer->getChildren();
    for (engine::Node* child : children)
        if (auto* mob = dynamic_cast<NObject_Monster*>(child); mob && (!liveOnly || mob->bLive)) fn(mob);
}

int BossKindOf(int id) {
    const TblMob* row = g_pNTblMob->GetRecord(id);
    return row ? row->eMobType : -1;
}

void DeathEffect(NObject_Monster* mob, int id) {
    NObject_Effect* e =
        g_pNStage->GetEffectMgr()->CreateEffect(id, nullptr, mob->GetCircleCentre(), engine::Vec2());
    if (!e) return;
    e->setScale(mob->GetScaleForSyncBySize());
    e->setRotation(static_cast<float>(engine::Random::nextInt(0, 360)));
}

// Works in 64 bits because v * per can pass the int range before the division. The remainder is
// dropped: 15 percent of 1250 is 18750 / 100 = 187.
int64_t Percent(int64_t v, int per) {
    return v * per / 100;
}

// The opposing guild's skill of a kind, as the start answer stored it; 0 without one.
int EnemyGuildSkillPer(int skillId, int kind) {
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(skillId);
    return row && row->eType == kind ? row->nValue : 0;
}
}  // namespace

engine::Node* NMonsterMgr::GetMonsterLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_MONSTER);
}

bool NMonsterMgr::Init() {
    if (!isRunning()) onEnter();
    // The maximum is zeroed first, so that SetCurHP(0) returns before it reaches the hit-point bar
    // and the leader skills.
    m_nMaxHP = 0;
    SetCurHP(0);
    m_nTagCounter = -1;
    m_nTurnIndex = 0;
    m_eAttackState = 0;
    m_nComboCount = 0;
    m_RegenList.clear();
    m_pAttacker = nullptr;
    return true;
}

// Pending regeneration steps are cancelled first, so none can add a monster to a layer being
// emptied. Dead monsters are cleared too, and each loses its physics body before it is detached.
void NMonsterMgr::Clear() {
    stopAllActions();
    unscheduleAllSelectors();
    m_RegenList.clear();
    m_pAttacker = nullptr;
    ForEachMonster(GetMonsterLayer(), false, [](NObject_Monster* mob) {
        g_pNStage->RemoveBodyFromObject(mob);
        mob->Clear();
    });
    m_nMaxHP = m_nCurHP = 0;
}

// Removal shortens the child list, so the index moves on only past a child that stays: with the
// second of three monsters dead, the third slides to index 1 and is still handled in this pass.
// The count is read afresh for the same reason.
void NMonsterMgr::Update(float dt) {
    for (int i = 0; i < GetMonsterCount();) {
        NObject_Monster* mob = GetMonsterAtIndex(i);
        if (!mob) {
            ++i;
            continue;
        }
        if (mob->bLive) {
            mob->Update(dt);
            ++i;
        } else {
            // Dropped before the monster is detached, since detaching can free it and m_pAttacker
            // holds no reference.
            if (mob == m_pAttacker) m_pAttacker = nullptr;
            g_pNStage->RemoveBodyFromObject(mob);
            mob->Clear();
        }
    }
}

// Tags rise in order of creation, and the player-versus-player turn order follows them. After
// INT_MAX the count restarts at 0 instead of overflowing.
int NMonsterMgr::GetNewMonsterTag() {
    m_nTagCounter = m_nTagCounter == INT_MAX ? 0 : m_nTagCounter + 1;
    return m_nTagCounter;
}

int NMonsterMgr::GetMonsterCount() const {
    engine::Node* layer = GetMonsterLayer();
    return layer ? static_cast<int>(layer->getChildrenCount()) : 0;
}

NObject_Monster* NMonsterMgr::GetMonsterAtIndex(int index) const {
    engine::Node* layer = GetMonsterLayer();
    if (!layer || index < 0 || index >= static_cast<int>(layer->getChildrenCount())) return nullptr;
    return dynamic_cast<NObject_Monster*>(layer->getChildren()[index]);
}

int NMonsterMgr::GetLiveMonsterCount() const {
    int n = 0;
    ForEachMonster(GetMonsterLayer(), true, [&n](NObject_Monster*) { ++n; });
    return n;
}

NObject* NMonsterMgr::GetRandomMonster() const {
    engine::Node* layer = GetMonsterLayer();
    if (!layer || layer->getChildrenCount() == 0) return nullptr;
    int n = static_cast<int>(layer->getChildrenCount());
    return dynamic_cast<NObject*>(layer->getChildren()[engine::Random::nextInt(0, n - 1)]);
}

NObject_Monster* NMonsterMgr::GetBossMonster() const {
    NObject_Monster* boss = nullptr;
    ForEachMonster(GetMonsterLayer(), true, [&boss](NObject_Monster* mob) {
        if (!boss && mob->eMobType != 0) boss = mob;
    });
    return boss;
}

// A monster whose centre lies exactly on the point is skipped, so passing a monster's own centre
// finds its nearest neighbour. Null when no other live monster remains; on equal distances the
// earlier child wins.
NObject_Monster* NMonsterMgr::GetNearMonster(const engine::Vec2& point) const {
    NObject_Monster* best = nullptr;
    float bestDist = 0;
    ForEachMonster(GetMonsterLayer(), true, [&](NObject_Monster* mob) {
        float d = NMath::DistPosToPos(mob->GetCircleCentre(), point);
        if (d == 0) return;
        if (!best || d < bestDist) {
            best = mob;
            bestDist = d;
        }
    });
    return best;
}

// Outside the player-versus-player modes, the first live monster whose turn counter is at 0 or
// below is due, so several can be due at once. Otherwise the turn goes by tag and the call can
// move m_nTurnIndex: with units 0, 1 and 3 standing and an index of 2, it returns unit 3 and
// stores 3.
NObject_Monster* NMonsterMgr::GetTurnMonster() {
    engine::Node* layer = GetMonsterLayer();
    if (!layer) return nullptr;
    if (!g_pNStage->IsPVPMode()) {
        NObject_Monster* due = nullptr;
        ForEachMonster(layer, true, [&due](NObject_Monster* mob) {
            if (!due && mob->GetCurTurn() <= 0) due = mob;
        });
        return due;
    }
    // As the party's turn: a removed unit's tag passes the turn to the next unit standing.
    NObject_Monster* first = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        auto* mob = dynamic_cast<NObject_Monster*>(child);
        if (!mob || !mob->bLive) continue;
        if (!first) first = mob;
        if (mob->getTag() >= m_nTurnIndex) {
            m_nTurnIndex = mob->getTag();
            return mob;
        }
    }
    // No live tag at or above the index is left, so the turn wraps to the first live unit.
    if (first) m_nTurnIndex = first->getTag();
    return first;
}

// With units 0, 1 and 3 alive, an index of 1 becomes 3, and 3 falls back to 0. Unit 0 need not be
// alive, because GetTurnMonster corrects the index when it is next asked.
void NMonsterMgr::AdvanceTurn() {
    engine::Node* layer = GetMonsterLayer();
    if (!layer) return;
    for (engine::Node* child : layer->getChildren()) {
        auto* mob = dynamic_cast<NObject_Monster*>(child);
        if (mob && mob->bLive && mob->getTag() > m_nTurnIndex) {
            m_nTurnIndex = mob->getTag();
            return;
        }
    }
    m_nTurnIndex = 0;
}

// Clamps to 0..m_nMaxHP, so the maximum has to be set first; until then any value becomes 0 and
// the bar is left alone.
void NMonsterMgr::SetCurHP(int hp) {
    m_nCurHP = std::clamp(hp, 0, std::max(m_nMaxHP, 0));
    if (m_nMaxHP < 1) return;
    if (NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic()) ui->SetMobHp(m_nCurHP, m_nMaxHP);
    g_pNStage->ApplyLeaderSkill_HPChange(false);
}

void NMonsterMgr::SetComboCount(int n) {
    m_nComboCount = std::max(n, 0);
    g_pNStage->ApplyLeaderSkill_ComboChange(false);
}

const TblLeaderSkill* NMonsterMgr::GetTblLeaderSkill() const {
    if (!g_pNStage->IsPVPMode()) return nullptr;
    stPlayerInfo* leader = g_pNMyInfo->GetBattlePlayerInfoIdx(0);
    if (!leader) return nullptr;
    const TblChar* row = g_pNTblChar->GetRecord(leader->nTableID);
    return row ? g_pNTblLeaderSkill->GetRecord(row->nLeaderSkillID) : nullptr;
}

void NMonsterMgr::SetAllMonsterPosSyncBody(bool sync) {
    ForEachMonster(GetMonsterLayer(), true, [sync](NObject_Monster* m) { m->SetbPosSyncBody(sync); });
}

void NMonsterMgr::SetAllMonsterSensor(bool sensor) {
    ForEachMonster(GetMonsterLayer(), true, [sensor](NObject_Monster* m) { m->SetSensor(sensor); });
}

void NMonsterMgr::SetAllMonsterDensity(float density) {
    ForEachMonster(GetMonsterLayer(), true, [density](NObject_Monster* m) {
        // -1 stands for each monster's own fDensity, which SetAttackState uses to restore them
        // before an attack.
        m->SetBodyDensity(density == -1 ? m->fDensity : density);
    });
}

void NMonsterMgr::SetMinusTurn() {
    ForEachMonster(GetMonsterLayer(), true, [](NObject_Monster* m) { m->EndTurn(); });
}

void NMonsterMgr::ShowAllMonsterFriendSkillIcon(bool show) {
    if (!g_pNStage->IsPVPMode()) return;
    NObject_Monster* turn = GetTurnMonster();
    ForEachMonster(GetMonsterLayer(), true,
                   [&](NObject_Monster* m) { m->ShowFriendSkillIcon(m == turn ? false : show); });
}

// --- the round's monsters

void NMonsterMgr::RegenMonster() {
    int mode = g_pNStage->GetGameMode();
    if (g_pNStage->IsPVPMode()) {
        RegenBattleMonster();
        return;
    }
    // Entries whose id has no table row are dropped while the list is built, so the boss search
    // and SortRegenMonster can count on a row for each one.
    m_RegenList.clear();
    if (mode == eGAME_MODE_QUEST) {
        if (const NStageInfo::stRoundInfo* round = g_pNStageInfo->GetRoundInfo(g_pNStage->GetRound()))
            for (const NStageInfo::stMobInfo& mob : round->MobList)
                if (g_pNTblMob->GetRecord(mob.nMobID)) m_RegenList.push_back({mob.nMobID, 0, mob.Pos});
    } else if (mode == eGAME_MODE_GUILD_RAID) {
        for (int i = 0; i < g_pNGuildInfo->GetRaidMobCount(); ++i) {
            stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(i);
            if (rec && g_pNTblMob->GetRecord(rec->nMobID)) m_RegenList.push_back({rec->nMobID, i, rec->Pos});
        }
    }
    // With more than one boss in the list, the last one decides the bar. A raid boss shows the hit
    // points of its record against the table's full value, so 3000 left of 10000 opens the bar at
    // 3000.
    const TblMob* boss = nullptr;
    int bossHp = 0;
    for (const stRegenInfo& e : m_RegenList) {
        int kind = BossKindOf(e.nMobID);
        if (kind != 1 && kind != 2) continue;
        boss = g_pNTblMob->GetRecord(e.nMobID);
        bossHp = boss->nHP;
        if (mode == eGAME_MODE_GUILD_RAID)
            if (const stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(e.nRaidIdx))
                bossHp = rec->nMobHP;
    }
    if (boss && boss->eMobType == 2) g_pNStage->SetbAbleCapDrop(true);
    if (NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic()) {
        if (boss) {
            ui->SetMobHpType(boss->eMobType, boss->eAttribute);
            ui->SetMobHp(bossHp, boss->nHP);
        } else {
            ui->SetMobHpType(0, 0);
        }
    }
    if (m_RegenList.size() >= 2) std::stable_sort(m_RegenList.begin(), m_RegenList.end(), SortRegenMonster);
    g_pNStage->SetFreezeTime(0);
    // An empty round still ends its regeneration, so that the turn check clears it.
    ScheduleRegenStep(kRegenStep);
}

void NMonsterMgr::ScheduleRegenStep(float delay) {
    scheduleOnce([this](float dt) { RegenStep(dt); }, "regen", delay);
}

// Creates one monster per call and books the next call itself. Two ordinary monsters and a boss
// appear at about 0.1, 0.2 and 1.2 seconds; the call at 1.3 finds the list empty, and
// EndRegenMonster follows a second later, when the last drop of 0.3 seconds is over.
void NMonsterMgr::RegenStep(float dt) {
    if (m_RegenList.empty()) {
        scheduleOnce([this](float t) { EndRegenMonster(t); }, "regen_end", 1.0f);
        return;
    }
    stRegenInfo entry = m_RegenList.front();
    m_RegenList.erase(m_RegenList.begin());
    NObject_Monster* mob = CreateMonster(entry.nMobID, entry.Pos);
    if (mob && g_pNStage->GetGameMode() == eGAME_MODE_GUILD_RAID) {
        // The record's remaining hit points replace the full value CreateMonster set. A monster
        // stored at 0 is marked dead here, so the next Update removes it and it does not return to
        // the fight.
        if (stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(entry.nRaidIdx)) {
            rec->setpMonster(mob);
            mob->SetCurHP(rec->nMobHP);
            if (mob->GetCurHP() < 1) mob->SetbLive(false);
        }
    }
    float next = kRegenStep;
    if (!m_RegenList.empty()) {
        int kind = BossKindOf(m_RegenList.front().nMobID);
        if (kind == 1 || kind == 2) next = kBossRegenStep;
    }
    ScheduleRegenStep(next);
}

void NMonsterMgr::EndRegenMonster(float dt) {
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);
    g_pNStage->SetFreezeTime(-1);
    SetAllMonsterPosSyncBody(true);
}

// Orders by kind, then by rising y: ordinary monsters at 400 and 700 come before a kind 2 boss at
// 300. Bosses therefore arrive last, after the longer wait RegenStep puts before them.
bool NMonsterMgr::SortRegenMonster(const stRegenInfo& a, const stRegenInfo& b) {
    const TblMob* ra = g_pNTblMob->GetRecord(a.nMobID);
    const TblMob* rb = g_pNTblMob->GetRecord(b.nMobID);
    if (!ra || !rb) return false;
    if (ra->eMobType != rb->eMobType) return ra->eMobType < rb->eMobType;
    return a.Pos.y < b.Pos.y;
}

// Sets the monster up at its landing place and only then lifts it for the drop, so that shadow and
// physics body are made with the final scale and position. InitObject comes before the fields are
// filled, because NObject::InitObject resets nObjID and eSizeType. Null without a table row or a
// monster layer.
NObject_Monster* NMonsterMgr::CreateMonster(int id, const engine::Vec2& centre) {
    const TblMob* row = g_pNTblMob->GetRecord(id);
    engine::Node* layer = GetMonsterLayer();
    if (!row || !layer) return nullptr;
    auto* mob = NObject::createObject<NObject_Monster>();
    layer->addChild(mob);
    mob->InitObject();
    mob->nObjID = id;
    mob->setTag(GetNewMonsterTag());
    mob->eAttribute = row->eAttribute;
    mob->SetGradeType(row->nGrade);
    mob->eSizeType = row->eSizeType;
    mob->setScale(mob->GetScaleBySize());
    mob->SetMonsterResource();
    mob->nPassThrough = row->eAttackType;
    // The node is anchored at its feet while the argument is the centre, so half the scaled height
    // comes off: a height of 80 at scale 1.1875 turns a centre of y 600 into 552.5.
    mob->setPosition(centre - engine::Vec2(0, mob->getContentSize().height * mob->getScale() * 0.5f));
    mob->CreateShadow(mob->GetScaleForSyncBySize(), 7.5f);
    mob->CreateBreak();
    mob->SetMaxHP(row->nHP);
    mob->NBattleAttribute::SetCurHP(row->nHP);
    mob->nAttack = row->nOffence;
    mob->fMoveDist = row->GetMoveDist() * 32.0f;
    mob->fSpeed = 60.0f;
    mob->nMoveCutPer = 60;
    mob->fFriction = 0.97f;
    mob->fDensity = row->nDensity;
    mob->fFixFriction = 0.5f;
    mob->fRestitution = 0.1f;
    mob->CalcMovePer();
    mob->nMaxTurn = row->nTurn;
    mob->SetCurTurn(mob->nMaxTurn);
    if (!g_pNStage->AddBodyFromObject(mob)) mob->SetbLive(false);
    // Off during the drop, because the actions move the node away from where its body was made.
    mob->SetbPosSyncBody(false);
    float s = mob->getScale();
    engine::Vec2 at = mob->getPosition();
    mob->setScale(3 * s);
    mob->setPositionY(1060);
    auto* drop = engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.3f, s), engine::MoveTo::create(0.3f, at)),
        engine::CallFuncN::create([this](engine::Node* n) { OnMonsterShowEnd(n); }));
    drop->setTag(mob->getTag());
    mob->runAction(drop);
    g_pNStage->ApplyLeaderSkill_Create(false, mob);
    g_pNStage->ApplyLeaderSkill_EnemyCreate(true, mob);
    return mob;
}

// --- the opposing party

void NMonsterMgr::RegenBattleMonster() {
    g_pNStage->SetFreezeTime(0);
    int mode = g_pNStage->GetGameMode();
    int64_t maxHp = 0;
    // Only units that were really created count towards the shared total. CalcMovePer runs again
    // for the master, because CreateBattleMonster called it with the undoubled distance.
    auto place = [&](stPlayerInfo* info, const engine::Vec2& pos, int size, bool master) {
        NObject_Monster* mob = CreateBattleMonster(info, pos, size);
        if (!mob) return;
        if (master) {
            mob->nAttack *= 2;
            mob->fMoveDist *= 2;
            mob->CalcMovePer();
        }
        maxHp += mob->GetMaxHP();
    };
    if (mode == eGAME_MODE_PVP) {
        int n = g_pNMyInfo->GetBattlePlayerInfoCount();
        for (int i = 0; i < n; ++i)
            place(g_pNMyInfo->GetBattlePlayerInfoIdx(i),
                  engine::Vec2(600.0f / static_cast<float>(n + 1) * static_cast<float>(i + 1), 780), -1,
                  false);
    } else {
        // The count includes the master, who stands apart in the middle, so dividing by n spaces
        // the others evenly: of four, the three others stand at x 150, 300 and 450. The separate
        // counter k keeps the master's place in the list from leaving a gap.
        int n = g_pNGuildInfo->GetGuildPvPEnemyCount();
        int k = 0;
        for (int i = 0; i < n; ++i) {
            stGuildPvPEnemyInfo* e = g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(i);
            if (!e) continue;
            if (e->bMaster) {
                place(&e->PlayerInfo, engine::Vec2(300, 810), eOBJ_SIZE_LARGE, true);
            } else {
                place(&e->PlayerInfo,
                      engine::Vec2(600.0f / static_cast<float>(n) * static_cast<float>(k + 1), 730), -1,
                      false);
                ++k;
            }
        }
    }
    m_nMaxHP = static_cast<int>(std::min<int64_t>(maxHp, INT_MAX));
    schedule([this](float dt) { RegenBattleStep(dt); }, "regen_battle");
    if (NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic()) ui->ShowBattleHp(true);
}

// Adds a sixtieth of the maximum per call: 6000 fills in 60 steps of 100. Below 60 the division
// gives 0, so the lower bound of 1 is what lets a small maximum fill. A maximum of 0 ends on the
// first call.
void NMonsterMgr::RegenBattleStep(float dt) {
    SetCurHP(m_nCurHP + std::max(m_nMaxHP / 60, 1));
    if (m_nCurHP < m_nMaxHP) return;
    unschedule("regen_battle");
    EndRegenMonster(0);
}

// Keeps the order of steps of CreateMonster, but takes its values from a player record and uses
// position as the anchor point, not the centre. A size of 0 or more replaces the size class of the
// table row; -1 keeps it.
NObject_Monster* NMonsterMgr::CreateBattleMonster(stPlayerInfo* info, const engine::Vec2& position,
                                                  int size) {
    if (!info) return nullptr;
    const TblChar* row = g_pNTblChar->GetRecord(info->nTableID);
    engine::Node* layer = GetMonsterLayer();
    if (!row || !layer) return nullptr;
    auto* mob = NObject::createObject<NObject_Monster>();
    layer->addChild(mob);
    mob->InitObject();
    mob->nObjID = info->nTableID;
    mob->setTag(GetNewMonsterTag());
    mob->eAttribute = row->eAttribute;
    mob->SetGradeType(row->nGrade);
    mob->eSizeType = size >= 0 ? size : row->eSizeType;
    mob->setScale(mob->GetScaleBySize());
    mob->SetBattleMonsterResource();
    mob->nPassThrough = row->eAttackType;
    mob->setPosition(position);
    mob->CreateShadow(mob->GetScaleForSyncBySize(), 7.5f);
    mob->CreateSelectedEffect();
    // Level value plus bonus, raised by the guild skill and doubled in the guild mode: 1000 + 200
    // with 10 percent gives 1320, then 2640. The sum stays in 64 bits until the clamp, so it ends
    // at INT_MAX instead of wrapping.
    int64_t hp = static_cast<int64_t>(NHelper::GetLevelHp(info->nTableID, info->nLevel)) + info->nHpBonus;
    hp += Percent(hp, EnemyGuildSkillPer(g_pNGuildInfo->m_DestGuildSkill2, 1));
    if (g_pNStage->GetGameMode() == eGAME_MODE_GUILD_PVP) hp *= 2;
    mob->SetMaxHP(static_cast<int>(std::clamp<int64_t>(hp, 0, INT_MAX)));
    mob->NBattleAttribute::SetCurHP(mob->GetMaxHP());
    int64_t atk =
        static_cast<int64_t>(NHelper::GetLevelOffence(info->nTableID, info->nLevel)) + info->nOffenceBonus;
    atk += Percent(atk, EnemyGuildSkillPer(g_pNGuildInfo->m_DestGuildSkill1, 0));
    // Divided after the percentage, so less is lost to rounding: 510 with 10 percent is 561, which
    // gives 28, while dividing first would give 25 + 2 = 27.
    atk /= 20;
    mob->nAttack = static_cast<int>(std::clamp<int64_t>(atk, 0, INT_MAX));
    mob->fMoveDist = (row->GetMoveDist() + info->fMoveBonus) * 32.0f;
    mob->fDensity = row->nDensity;
    mob->fFixFriction = 0.1f;
    mob->fRestitution = 0.2f;
    mob->fFriction = 0.97f;
    mob->fSpeed = 60.0f;
    mob->nMoveCutPer = 60;
    mob->CalcMovePer();
    mob->nMaxTurn = row->nTurn;
    mob->SetCurTurn(mob->nMaxTurn);
    if (!g_pNStage->AddBodyFromObject(mob)) mob->SetbLive(false);
    mob->SetbPosSyncBody(false);
    float s = mob->getScale();
    engine::Vec2 at = mob->getPosition();
    mob->setScale(3 * s);
    mob->setPositionY(1060);
    auto* drop = engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, s), engine::MoveTo::create(0.5f, at)),
        engine::CallFuncN::create([this](engine::Node* n) { OnMonsterShowEnd(n); }));
    drop->setTag(mob->getTag());
    mob->runAction(drop);
    g_pNStage->ApplyLeaderSkill_Create(false, mob);
    g_pNStage->ApplyLeaderSkill_EnemyCreate(true, mob);
    return mob;
}

void NMonsterMgr::OnMonsterShowEnd(engine::Node* node) {
    auto* mob = dynamic_cast<NObject_Monster*>(node);
    if (!mob) return;
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    if (NObject_Effect* e = eff->CreateEffect(33, nullptr, mob->getPosition(), engine::Vec2()))
        e->setScale(mob->GetScaleForSyncBySize());
    if (NObject_Effect* e = eff->CreateEffect(103, nullptr, mob->getPosition(), engine::Vec2()))
        if (engine::Node* p = e->getChildByTag(1)) p->setScale(mob->GetScaleForSyncBySize());
    g_pNStage->PlayEffectSound("FX_mobdown_01");
    if (mob->eMobType > 0 || g_pNStage->IsPVPMode()) {
        g_pNStage->SetShakeWorld(1, 3);
        g_pNStage->PlayVibrate(500);
    }
    // A unit that lands during the monsters' turn gets its position sync here, without waiting for
    // EndRegenMonster. State 2 then lets MonsterTurnProc end the turn.
    if (g_pNStage->GetStageState() == eSTAGE_STATE_TURN_MONSTER) {
        mob->SetbPosSyncBody(true);
        SetAttackState(2);
    }
}

// --- the monsters' turn

void NMonsterMgr::StartMonsterTurn() {
    m_eAttackState = 0;
    g_pNStage->ShowEffect(26, engine::Vec2(300, 480));
}

// State 1 launches an attack. Other values are only stored; 2 tells MonsterTurnProc that the
// attack is over and the turn may end.
void NMonsterMgr::SetAttackState(int state) {
    m_eAttackState = state;
    if (state != 1) return;
    SetAllMonsterPosSyncBody(false);
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    // An earlier pass-through attack may have left effects, party and monsters as sensors, so all
    // are made solid again first.
    eff->SetAllEffectSensor(false);
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    party->SetAllPlayerSensor(false);
    SetAllMonsterSensor(false);
    NObject_Monster* turn = GetTurnMonster();
    m_pAttacker = turn;
    // Nobody left to attack: the turn ends as soon as everything is still.
    if (!turn) {
        m_eAttackState = 2;
        return;
    }
    turn->SetAttack();
    party->SetAllPlayerDensity(100);
    SetAllMonsterDensity(-1);
    // Box2D sensors report contacts but do not push back, so this attacker goes through the units
    // it touches. It is made solid last, because SetAllMonsterSensor(true) includes it.
    if (turn->nPassThrough == 1) {
        eff->SetAllEffectSensor(true);
        party->SetAllPlayerSensor(true);
        SetAllMonsterSensor(true);
        turn->SetSensor(false);
    }
    ShowAllMonsterFriendSkillIcon(true);
    if (g_pNStage->GetGameMode() == eGAME_MODE_QUEST && g_pNStage->GetStageType() == 0)
        g_pNMyInfo->StartTutorial(10);
}

void NMonsterMgr::MonsterTurnProc(float dt) {
    // A monster removed or killed before its push ends its turn at once rather than never.
    if (m_eAttackState == 1 &&
        (!m_pAttacker || !m_pAttacker->bLive || !m_pAttacker->getActionByTag(NObject_Monster::kAttackTag)))
        m_eAttackState = 2;
    if (m_eAttackState == 2 && g_pNStage->CheckEndNowTurn()) EndMonsterTurn();
}

void NMonsterMgr::EndMonsterTurn() {
    if (g_pNStage->IsPVPMode()) {
        EndBattleMonsterTurn();
        return;
    }
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    party->SetComboCount(0);
    SetComboCount(0);
    // The attacker finishes its own turn before GetTurnMonster searches again; otherwise the
    // search could pick the same monster, whose counter would still be at 0 or below.
    if (m_pAttacker && m_pAttacker->bLive) m_pAttacker->EndTurn();
    m_pAttacker = nullptr;
    // Another monster that is due attacks within the same turn, as long as the party has hit
    // points. The end-of-turn steps further down therefore run once, after the last attacker.
    if (GetTurnMonster()) {
        if (party->GetCurHP() > 0)
            SetAttackState(1);
        else
            g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);
        return;
    }
    g_pNStage->ApplyLeaderSkill_EndTurn(false);
    party->SetMinusTurn();
    g_pNStage->GetEffectMgr()->SetMinusTurn();
    if (NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic()) ui->SetPlayerOrder(-1);
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);
}

void NMonsterMgr::EndBattleMonsterTurn() {
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    party->SetComboCount(0);
    SetComboCount(0);
    g_pNStage->ApplyLeaderSkill_EndTurn(false);
    ShowAllMonsterFriendSkillIcon(false);
    // Has to come before AdvanceTurn, while GetTurnMonster still starts from the index of the unit
    // that has just acted.
    if (NObject_Monster* turn = GetTurnMonster()) turn->SetVisibleSelectedEffect(false);
    SetMinusTurn();
    party->SetMinusTurn();
    g_pNStage->GetEffectMgr()->SetMinusTurn();
    if (NUiGameBasic* ui = g_pNStage->GetUiBattleMgr()->getUiGameBasic()) ui->SetPlayerOrder(-1);
    m_pAttacker = nullptr;
    AdvanceTurn();
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);
}

void NMonsterMgr::ProcBossMobDie() {
    g_pNStage->SetSlowWorld(2);
    // Monsters whose row is of kind 2 are left as they are. For the others the effect id depends
    // on kind and attribute: attribute 3 gives 12 + 3 = 15 for an ordinary monster and 17 + 3 = 20
    // for a boss of kind 1.
    ForEachMonster(GetMonsterLayer(), false, [](NObject_Monster* mob) {
        const TblMob* row = g_pNTblMob->GetRecord(mob->nObjID);
        if (row && row->eMobType == 2) return;
        mob->NBattleAttribute::SetCurHP(0);
        mob->SetbLive(false);
        DeathEffect(mob, (mob->eMobType > 0 ? 17 : 12) + mob->eAttribute);
    });
}

void NMonsterMgr::StageClearProc() {
    ForEachMonster(GetMonsterLayer(), true, [](NObject_Monster* mob) {
        mob->SetbLive(false);
        DeathEffect(mob, 17 + mob->eAttribute);
    });
}

void NMonsterMgr::StageFailProc() {
    SetAllMonsterPosSyncBody(false);
    std::vector<NObject_Monster*> live;
    ForEachMonster(GetMonsterLayer(), true, [&live](NObject_Monster* mob) {
        mob->StageFailProc();
        live.push_back(mob);
    });
    if (live.size() < 2) return;
    // Once sorted with SortYPos, each monster and its shadow get the same child order, counted
    // from 1, so both are layered alike.
    std::stable_sort(live.begin(), live.end(),
                     [](NObject_Monster* a, NObject_Monster* b) { return NStage::SortYPos(a, b); });
    int k = 1;
    for (NObject_Monster* m : live) {
        if (m->getParent()) m->getParent()->reorderChild(m, k);
        if (engine::Sprite* s = m->getpShadow(); s && s->getParent()) s->getParent()->reorderChild(s, k);
        ++k;
    }
}

void NMonsterMgr::ResurrectionProc() {
    SetAllMonsterPosSyncBody(true);
    ForEachMonster(GetMonsterLayer(), true, [](NObject_Monster* mob) { mob->ResurrectionProc(); });
}
