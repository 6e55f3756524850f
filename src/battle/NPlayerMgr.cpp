/*
 * Runs the player's side of a battle: it builds the units from party or guild records, pools their
 * maximum hit points into one bar and takes a turn from banner to shot to hand-over. The units are
 * children of the map's player layer, which serves as the unit list, and the turn is held as a
 * unit's tag. The READY state opens a turn to a drag or to the automatic shot; both push the turn
 * unit and set ATTACK. PlayerTurnProc() then polls the stage until the turn is over, and
 * EndPlayerTurn() passes it on. Init() has to come first, since tags, turn and hit points start
 * there.
 */
#include "battle/NPlayerMgr.h"

#include <algorithm>
#include <climits>

#include "battle/NEffectMgr.h"
#include "battle/NItemMgr.h"
#include "battle/NMap.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NStage.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "foundation/NHelper.h"
#include "foundation/NMath.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"

namespace {
// The middle of the 600 x 960 field, where the effects and banners are shown too.
const engine::Vec2 kFieldCentre(300, 480);

// Gates the tutorials of the opening stage. The row's nRound belongs to the stage table and is not
// the round being played: callers ask GetRound() for that, and may find 2 there while this still
// holds.
bool IsFirstStage() {
    if (g_pNStage->GetGameMode() != eGAME_MODE_QUEST || g_pNStage->GetStageType() != 0) return false;
    const TblStage* row = g_pNStage->GetCurStageTable();
    return row && row->nWorld == 1 && row->nStage == 1 && row->nRound == 1;
}

// Calls fn for the live units of the layer in child order; a null layer counts as empty. The loop
// walks a copy of the child list, so that fn may change the layer's children without invalidating
// the iteration.
template <typename Fn>
void ForEachLiveUnit(engine::Node* layer, Fn fn) {
    if (!layer) return;
    std::vector<engine::Node*> children = layer->getChildren();
    for (engine::Node* child : children)
        if (auto* unit = dynamic_cast<NObject_Player*>(child); unit && unit->bLive) fn(unit);
}

// Lower units are drawn in front: the k-th from the top gets z order k.
template <typename T>
void SortTopDown(std::vector<T*>& units) {
    if (units.size() < 2) return;
    // A stable sort leaves units that compare equal in the order they came in, so their z order
    // follows from the input.
    std::stable_sort(units.begin(), units.end(), [](T* a, T* b) { return NStage::SortYPos(a, b); });
    int k = 1;
    for (T* u : units) {
        if (u->getParent()) u->getParent()->reorderChild(u, k);
        // The shadow gets the same k as its unit, but within its own parent, so shadows overlap in
        // the same order as the units do.
        if (engine::Sprite* shadow = u->getpShadow(); shadow && shadow->getParent())
            shadow->getParent()->reorderChild(shadow, k);
        ++k;
    }
}
// The display over the arena, when the battle has one.
NUiGameBasic* Display() {
    // The result may be null, which callers check; the battle display manager itself is used
    // unchecked and has to exist.
    return g_pNStage->GetUiBattleMgr()->getUiGameBasic();
}
}  // namespace

engine::Node* NPlayerMgr::GetPlayerLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_PLAYER);
}

bool NPlayerMgr::Init() {
    if (!isRunning()) onEnter();
    // With the maximum at zero, SetCurHP(0) stores 0 and returns before it reaches the display or
    // the leader skills, neither of which has units to work with yet.
    m_nMaxHP = 0;
    SetCurHP(0);
    // GetNewPlayerTag() adds one before it returns, so the first unit gets tag 0, the value
    // m_nTurnIndex starts with.
    m_nTagCounter = -1;
    m_nTurnIndex = 0;
    m_eAttackState = eATTACK_STATE_BANNER;
    m_nComboCount = 0;
    m_bAiMode = false;
    int mode = g_pNStage->GetGameMode();
    if (mode == eGAME_MODE_QUEST) SetAiMode(g_pNGameConfig->GetAutoPlay());
    // SetAiMode() may refuse, so the display is given the mode that resulted and not the saved
    // setting.
    g_pNStage->GetUiBattleMgr()->SetAiMode(m_bAiMode);

    int n = mode == eGAME_MODE_QUEST ? 4 : (mode == eGAME_MODE_PVP ? 3 : g_pNGuildInfo->GetRaidMemberCount());
    int party = g_pNMyInfo->GetSelectPartyIdx();
    int placedMembers = 0;
    int maxHp = 0;
    for (int i = 0; i < n; ++i) {
        stPlayerInfo* record = nullptr;
        stPlayerInfo member;
        // Spreads n units evenly with a gap at both edges: four stand at x = 120, 240, 360 and
        // 480, three at 150, 300 and 450. Guild battles replace this position below.
        engine::Vec2 pos(600.0f / static_cast<float>(n + 1) * static_cast<float>(i + 1), 300);
        bool master = false;
        if (mode == eGAME_MODE_QUEST || mode == eGAME_MODE_PVP) {
            record = g_pNMyInfo->GetpPartyPlayerInfo(party, i);
        } else {
            stGuildMemberInfo* m = g_pNGuildInfo->GetMyGuildMemberUID(g_pNGuildInfo->GetRaidMemberUid(i));
            if (!m) continue;
            member.nTableID = m->nLeaderID;
            member.nLevel = m->nLeaderLev;
            member.nEnhanceLevel = m->nLeaderEnLev;
            NHelper::UpdateEnhanceStat(&member);
            // The record points at a local of this loop pass. That is enough because
            // CreatePlayer() copies the numbers it needs out of it and keeps no pointer.
            record = &member;
            if (mode == eGAME_MODE_GUILD_PVP) {
                master = m->nUID == g_pNGuildInfo->GetGuildMasterUID();
                if (master) {
                    pos = engine::Vec2(300, 250);
                } else {
                    // The guild master stands apart, so the others are spaced by placedMembers
                    // instead of i, which would leave a hole at the master's index. With five
                    // members, one of them the master, the other four stand at 120, 240, 360 and
                    // 480.
                    pos = engine::Vec2(600.0f / static_cast<float>(n) * static_cast<float>(placedMembers + 1),
                                       350);
                    ++placedMembers;
                }
            }
        }
        if (!record || record->nTableID <= 0) continue;
        NObject_Player* unit = CreatePlayer(record, pos);
        if (!unit) continue;
        if (master) {
            unit->nAttack *= 2;
            unit->fMoveDist *= 2;
            // Has to follow the change of fMoveDist, as it does in CreatePlayer().
            unit->CalcMovePer();
            unit->eSizeType = eOBJ_SIZE_LARGE;
            unit->setScale(unit->GetScaleBySize());
            // CreatePlayer() has already made a body at the former size, so it is replaced after
            // the scale has changed. A unit left without a body is marked dead, and Update() then
            // takes it off the field.
            g_pNStage->RemoveBodyFromObject(unit);
            if (!g_pNStage->AddBodyFromObject(unit)) unit->SetbLive(false);
        }
        // The sum is formed in 64 bits and capped at INT_MAX, so a strong party cannot overflow
        // the pool.
        maxHp = static_cast<int>(std::min<int64_t>(INT_MAX, static_cast<int64_t>(maxHp) + unit->GetMaxHP()));
    }
    // Must be set before SetCurHP() below, which clamps to this maximum and would otherwise store
    // 0.
    m_nMaxHP = maxHp;
    if (NUiGameBasic* ui = Display())
        for (int i = 0; i < GetPlayerCount(); ++i) ui->SetPlayerInfo(i, i);
    SetCurHP(m_nMaxHP);
    if (NUiGameBasic* ui = Display()) ui->SetPlayerOrder(-1);
    return true;
}

void NPlayerMgr::Clear() {
    // Drops a pending automatic shot as well, which would otherwise fire after the units are gone.
    stopAllActions();
    if (engine::Node* layer = GetPlayerLayer()) {
        // Iterates over a copy, because the loop removes children from the layer.
        std::vector<engine::Node*> children = layer->getChildren();
        for (engine::Node* child : children) {
            if (auto* unit = dynamic_cast<NObject_Player*>(child)) {
                g_pNStage->RemoveBodyFromObject(unit);
                unit->Clear();
            } else {
                child->removeFromParentAndCleanup(true);
            }
        }
    }
    m_nMaxHP = m_nCurHP = 0;
}

void NPlayerMgr::Update(float dt) {
    engine::Node* layer = GetPlayerLayer();
    if (!layer) return;
    // The index stays put after a dead unit: Clear() is relied on to take the unit out of the
    // layer, which moves the next child into this place. Size and child are read afresh on each
    // pass for the same reason.
    for (size_t i = 0; i < layer->getChildrenCount();) {
        auto* unit = dynamic_cast<NObject_Player*>(layer->getChildren()[i]);
        if (!unit) {
            ++i;
            continue;
        }
        if (unit->bLive) {
            unit->Update(dt);
            ++i;
        } else {
            g_pNStage->RemoveBodyFromObject(unit);
            unit->Clear();
        }
    }
}

// Builds a unit from its record and table row and puts it on the layer. Null comes back for a
// missing record, row or layer, before a tag is used up, so skipped members leave no gap in the
// tags. A unit whose body could not be made is still returned, but marked dead.
NObject_Player* NPlayerMgr::CreatePlayer(stPlayerInfo* info, const engine::Vec2& position) {
    if (!info) return nullptr;
    const TblChar* row = g_pNTblChar->GetRecord(info->nTableID);
    engine::Node* layer = GetPlayerLayer();
    if (!row || !layer) return nullptr;
    auto* unit = NObject::createObject<NObject_Player>();
    layer->addChild(unit);
    unit->InitObject();
    unit->nObjID = info->nTableID;
    unit->setTag(GetNewPlayerTag());
    unit->eAttribute = row->eAttribute;
    unit->SetGradeType(row->nGrade);
    unit->eSizeType = row->eSizeType;
    unit->setScale(unit->GetScaleBySize());
    unit->SetPlayerResource();
    unit->nPassThrough = row->eAttackType;
    unit->setPosition(position);
    unit->CreateShadow(unit->GetScaleForSyncBySize(), 7.5f);
    unit->CreateSelectedEffect();

    int mode = g_pNStage->GetGameMode();
    int64_t hp = static_cast<int64_t>(NHelper::GetLevelHp(info->nTableID, info->nLevel)) + info->nHpBonus;
    // Both percentages are taken from this base and added, not compounded: 1000 with 10 and 5
    // percent gives 1150, not 1155. Attack below works the same way.
    int64_t m = hp;
    hp += m * g_pNMyInfo->GetHaveBattleItemValue(1) / 100 + m * g_pNGuildInfo->GetSkillPer(1) / 100;
    if (mode == eGAME_MODE_GUILD_PVP) hp *= 2;
    unit->SetMaxHP(static_cast<int>(std::clamp<int64_t>(hp, 0, INT_MAX)));
    // The qualified name calls the base class version directly, bypassing any override in the
    // unit's class.
    unit->NBattleAttribute::SetCurHP(unit->GetMaxHP());
    int64_t atk =
        static_cast<int64_t>(NHelper::GetLevelOffence(info->nTableID, info->nLevel)) + info->nOffenceBonus;
    int64_t a = atk;
    atk += a * g_pNMyInfo->GetHaveBattleItemValue(0) / 100 + a * g_pNGuildInfo->GetSkillPer(0) / 100;
    // Whole-number division: 1000 becomes 50, and anything below 20 becomes 0.
    if (g_pNStage->IsPVPMode()) atk /= 20;
    unit->nAttack = static_cast<int>(std::clamp<int64_t>(atk, 0, INT_MAX));
    float move = (row->GetMoveDist() + info->fMoveBonus) * 32.0f;
    // The bonus is cut to a whole number before it is added: a distance of 112 with 10 percent
    // gains 11, not 11.2, and ends at 123.
    move += static_cast<float>(
        static_cast<int>(move * static_cast<float>(g_pNMyInfo->GetHaveBattleItemValue(2)) / 100.0f));
    unit->fMoveDist = move;
    unit->fSpeed = 60.0f;
    unit->nMoveCutPer = 60;
    unit->fFriction = 0.97f;
    unit->fDensity = row->nDensity;
    unit->fFixFriction = 0.1f;
    unit->fRestitution = 0.2f;
    unit->CalcMovePer();
    unit->nMaxTurn = row->nTurn;
    unit->SetCurTurn(unit->nMaxTurn);
    if (!g_pNStage->AddBodyFromObject(unit)) unit->SetbLive(false);
    g_pNStage->ApplyLeaderSkill_Create(true, unit);
    g_pNStage->ApplyLeaderSkill_EnemyCreate(false, unit);
    return unit;
}

int NPlayerMgr::GetNewPlayerTag() {
    // Starts again at 0 instead of overflowing a signed int.
    m_nTagCounter = m_nTagCounter == INT_MAX ? 0 : m_nTagCounter + 1;
    return m_nTagCounter;
}

int NPlayerMgr::GetPlayerCount() const {
    engine::Node* layer = GetPlayerLayer();
    return layer ? static_cast<int>(layer->getChildrenCount()) : 0;
}

// Takes the position in the layer, not a tag; the two drift apart once a unit has been removed.
// Null for an index out of range or a child that is no player unit.
NObject_Player* NPlayerMgr::GetPlayerAtIndex(int index) const {
    engine::Node* layer = GetPlayerLayer();
    if (!layer || index < 0 || index >= static_cast<int>(layer->getChildrenCount())) return nullptr;
    return dynamic_cast<NObject_Player*>(layer->getChildren()[index]);
}

int NPlayerMgr::GetPlayerIndex(NObject_Player* unit) const {
    engine::Node* layer = GetPlayerLayer();
    if (!layer || !unit) return -1;
    const auto& children = layer->getChildren();
    auto it = std::find(children.begin(), children.end(), unit);
    return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

// Draws among all children of the layer without looking at bLive.
NObject* NPlayerMgr::GetRandomPlayer() const {
    engine::Node* layer = GetPlayerLayer();
    if (!layer || layer->getChildrenCount() == 0) return nullptr;
    int n = static_cast<int>(layer->getChildrenCount());
    return dynamic_cast<NObject*>(layer->getChildren()[engine::Random::nextInt(0, n - 1)]);
}

// Returns the first live unit whose tag is at least m_nTurnIndex, or the first live one if there
// is none, and stores its tag, so asking can move the turn. With live tags 0, 1 and 3, an index of
// 2 gives unit 3 and an index of 4 gives unit 0. With nobody live it returns null and leaves the
// index alone.
NObject_Player* NPlayerMgr::GetTurnPlayer() {
    engine::Node* layer = GetPlayerLayer();
    if (!layer || layer->getChildrenCount() == 0) return nullptr;
    // Tags rise in child order; a tag that is gone passes the turn to the next unit standing.
    NObject_Player* first = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        auto* unit = dynamic_cast<NObject_Player*>(child);
        if (!unit || !unit->bLive) continue;
        if (!first) first = unit;
        if (unit->getTag() >= m_nTurnIndex) {
            m_nTurnIndex = unit->getTag();
            return unit;
        }
    }
    if (first) m_nTurnIndex = first->getTag();
    return first;
}

void NPlayerMgr::AdvanceTurn() {
    engine::Node* layer = GetPlayerLayer();
    if (!layer) return;
    for (engine::Node* child : layer->getChildren()) {
        auto* unit = dynamic_cast<NObject_Player*>(child);
        if (unit && unit->bLive && unit->getTag() > m_nTurnIndex) {
            m_nTurnIndex = unit->getTag();
            return;
        }
    }
    // Past the last tag the round starts over. Unit 0 need not be alive: GetTurnPlayer() turns 0
    // into the first live unit.
    m_nTurnIndex = 0;
}

NObject_Player* NPlayerMgr::GetNearPlayer(const engine::Vec2& point) const {
    NObject_Player* best = nullptr;
    float bestDist = 0;
    ForEachLiveUnit(GetPlayerLayer(), [&](NObject_Player* unit) {
        float d = NMath::DistPosToPos(unit->GetCircleCentre(), point);
        // Skips a unit standing exactly on the point. AiModeProc() passes the turn unit's own
        // centre, and without this the unit would pick itself as its target.
        if (d == 0) return;
        if (!best || d < bestDist) {
            best = unit;
            bestDist = d;
        }
    });
    return best;
}

void NPlayerMgr::SetCurHP(int hp) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    m_nCurHP = std::clamp(hp, 0, std::max(m_nMaxHP, 0));
    if (m_nMaxHP < 1) return;
    if (NUiGameBasic* ui = Display()) ui->SetMyHp(m_nCurHP, m_nMaxHP);
    g_pNStage->ApplyLeaderSkill_HPChange(true);
}

void NPlayerMgr::SetComboCount(int n) {
    m_nComboCount = std::max(n, 0);
    if (NUiGameBasic* ui = Display()) ui->SetCombo(m_nComboCount);
    g_pNStage->ApplyLeaderSkill_ComboChange(true);
}

// Returns false and leaves the mode as it was when a quest stage of type 0 has no clear record
// with nState 2. Switching off is not restricted.
bool NPlayerMgr::SetAiMode(bool on) {
    if (on && g_pNStage->GetGameMode() == eGAME_MODE_QUEST && g_pNStage->GetStageType() == 0) {
        const stStageClearInfo* clear = g_pNMyInfo->GetStageClearInfo(g_pNStage->GetStageID());
        if (!clear || clear->nState != 2) return false;
    }
    m_bAiMode = on;
    return true;
}

// Until SetAttackState() sets READY, the BANNER state holds back both CanAim() and AiModeProc().
void NPlayerMgr::StartPlayerTurn() {
    m_eAttackState = eATTACK_STATE_BANNER;
    int id = g_pNStage->GetStageState() == eSTAGE_STATE_REWARD_EAT ? 29 : 25;
    g_pNStage->ShowEffect(id, engine::Vec2(300, 480));
}

void NPlayerMgr::SetAttackState(int state) {
    m_eAttackState = state;
    if (state == eATTACK_STATE_ATTACK)
        if (NUiGameBasic* ui = Display()) ui->CheckShowOKArrow();
    // The rest prepares the field for aiming and belongs to READY alone. It first undoes what the
    // previous turn left in sensors and densities, then applies what the new turn unit needs.
    if (state != eATTACK_STATE_READY) return;
    g_pNStage->SetAimStart(engine::Vec2());
    bool reward = g_pNStage->GetStageState() == eSTAGE_STATE_REWARD_EAT;
    SetAllPlayerPosSyncBody(false);
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    eff->SetAllEffectSensor(false);
    SetAllPlayerSensor(false);
    NMonsterMgr* mobs = g_pNStage->GetMonsterMgr();
    mobs->SetAllMonsterSensor(false);
    NObject_Player* turn = GetTurnPlayer();
    if (turn) turn->SetVisibleSelectedEffect(true);
    // -1 gives the units back their own density, see SetAllPlayerDensity().
    SetAllPlayerDensity(-1);
    mobs->SetAllMonsterDensity(100);
    // For a unit that passes through, everything else becomes a sensor, which Box2D reports as a
    // contact but does not let collide. The unit itself was switched along with the others, so it
    // has to be made solid again afterwards.
    if (!reward && turn && turn->nPassThrough == 1) {
        eff->SetAllEffectSensor(true);
        SetAllPlayerSensor(true);
        mobs->SetAllMonsterSensor(true);
        turn->SetSensor(false);
    }
    if (NUiGameBasic* ui = Display()) ui->SetPlayerOrder(m_nTurnIndex);
    if (IsFirstStage()) {
        if (g_pNStage->GetRound() == 1) g_pNMyInfo->StartTutorial(5);
        if (g_pNStage->GetRound() == 2) g_pNMyInfo->StartTutorial(8);
    }
    if (reward) {
        g_pNMyInfo->StartTutorial(16);
        return;
    }
    // The tutorial is tried only when the turn count is 0, and the arrow is checked only if the
    // tutorial call returns false.
    if (turn && turn->GetCurTurn() == 0 && !g_pNMyInfo->StartTutorial(14))
        if (NUiGameBasic* ui = Display()) ui->CheckShowOKArrow();
}

bool NPlayerMgr::CanAim() {
    int state = g_pNStage->GetStageState();
    if (state != eSTAGE_STATE_TURN_PLAYER && state != eSTAGE_STATE_REWARD_EAT) return false;
    // A pending automatic shot blocks touches even after the mode was switched off, since
    // SetAiMode() does not stop the action.
    if (m_bAiMode || m_eAttackState != eATTACK_STATE_READY || getActionByTag(kAiActionTag)) return false;
    return GetTurnPlayer() != nullptr;
}

// Needs a live turn unit, which CanAim() checks for. A drag shorter than kMinDrag takes back the
// arrow, icons and shake, so pulling back to the start shows that no shot would follow.
void NPlayerMgr::AimMoved(const engine::Vec2& location) {
    NObject_Player* unit = GetTurnPlayer();
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    engine::Vec2 start = g_pNStage->GetAimStart();
    float len = (location - start).length();
    if (len < kMinDrag) {
        eff->SetVisibleArrowEffect(false, 0);
        ShowAllPlayerFriendSkillIcon(false);
        unit->EndReadyShake();
        return;
    }
    if (NObject_Effect* arrow = eff->getArrowEffect()) {
        arrow->setRotation(NMath::VectorToDegree(NMath::DirVector(location, start)));
        // The arrow grows with the drag up to a limit: 140 points give a scale of 2, and from 280
        // on it stays at 4.
        arrow->setScaleX(std::min(len / 70.0f, 4.0f));
        if (!arrow->isVisible()) {
            arrow->setPosition(unit->GetCircleCentre());
            eff->SetVisibleArrowEffect(true, unit->eGradeType);
        }
    }
    unit->StartReadyShake();
    ShowAllPlayerFriendSkillIcon(true);
}

void NPlayerMgr::AimEnded(const engine::Vec2& location, bool cancelled) {
    NObject_Player* unit = GetTurnPlayer();
    // Read before the reset on the next line, as the drag is measured from it.
    engine::Vec2 start = g_pNStage->GetAimStart();
    g_pNStage->SetAimStart(engine::Vec2());
    engine::Vec2 d = location - start;
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    // A touch the system took away is no release: the aim ends without a shot.
    if (cancelled || d.length() < kMinDrag) {
        if (cancelled) {
            eff->SetVisibleArrowEffect(false, 0);
            ShowAllPlayerFriendSkillIcon(false);
            unit->EndReadyShake();
        }
        // The state is still READY here, so the next touch can aim again.
        return;
    }
    unit->EndReadyShake();
    unit->ApplyForceToCenter(d);
    SetAttackState(eATTACK_STATE_ATTACK);
    eff->SetVisibleArrowEffect(false, 0);
    // Switched off by READY and on again with the shot. SetAttackState() leaves it untouched for
    // ATTACK, so it is done here and in ShootToward().
    SetAllPlayerPosSyncBody(true);
}

void NPlayerMgr::PlayerTurnProc(float dt) {
    AiModeProc();
    if (m_eAttackState == eATTACK_STATE_ATTACK && g_pNStage->CheckEndNowTurn()) EndPlayerTurn();
}

void NPlayerMgr::AiModeProc() {
    // Called again and again during the turn, but acts once: the tagged action blocks it during
    // the delay, and the ATTACK state after that.
    if (!m_bAiMode || m_eAttackState != eATTACK_STATE_READY || getActionByTag(kAiActionTag)) return;
    NObject_Player* unit = GetTurnPlayer();
    if (!unit) return;
    const TblChar* row = g_pNTblChar->GetRecord(unit->nObjID);
    if (!row) return;
    // Uses the active skill as soon as its count has run out, except in the reward phase; bUseTurn
    // keeps this from being repeated.
    if (g_pNStage->GetStageState() != eSTAGE_STATE_REWARD_EAT && unit->GetCurTurn() < 1 && !unit->bUseTurn) {
        unit->bUseTurn = true;
        if (NUiGameBasic* ui = Display()) {
            ui->SetPlayerTurn(m_nTurnIndex, m_nTurnIndex);
            ui->CheckShowOKArrow();
        }
        g_pNStage->PlayEffectSound("FX_quirboshot_01");
        unit->CreateBreakShotReadyEffect();
    }
    bool friendly = false;
    if (unit->bUseTurn)
        if (const TblActiveSkill* skill = g_pNTblActiveSkill->GetRecord(row->nActiveSkillID))
            friendly = skill->IsFriendlySkill();
    NMonsterMgr* mobs = g_pNStage->GetMonsterMgr();
    NObject* target = nullptr;
    // A friendly skill, or a field without live monsters, aims at the nearest other player unit.
    // Otherwise the boss goes before the nearest monster.
    if (friendly || mobs->GetLiveMonsterCount() == 0) {
        target = GetNearPlayer(unit->GetCircleCentre());
    } else {
        target = mobs->GetBossMonster();
        if (!target) target = mobs->GetNearMonster(unit->GetCircleCentre());
    }
    // A lone unit with nothing live on the field (a raid party of one in the reward phase) would wait
    // for a target for ever: it shoots at the middle of the field instead.
    engine::Vec2 aim = target ? target->GetCircleCentre() : kFieldCentre;
    if (!target && NMath::DistPosToPos(aim, unit->GetCircleCentre()) < 1.0f) return;
    unit->StartReadyShake();
    ShowAllPlayerFriendSkillIcon(true);
    // Holds a reference for the 0.6 seconds until the shot, so the target object still exists then
    // even if it has left its layer.
    engine::RefPtr<NObject> held(target);
    auto* shot =
        engine::Sequence::create(engine::DelayTime::create(0.6f), engine::CallFunc::create([this, held] {
                                     if (held)
                                         GoAiAttack(held.get());
                                     else
                                         ShootToward(kFieldCentre);
                                 }));
    // This tag is what CanAim() and the check at the top of this method look for.
    shot->setTag(kAiActionTag);
    runAction(shot);
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    if (NObject_Effect* arrow = eff->getArrowEffect()) {
        arrow->setPosition(unit->GetCircleCentre());
        eff->SetVisibleArrowEffect(true, unit->eGradeType);
        arrow->setScale(1);
        // Takes as long as the delay before the shot, so the arrow is fully drawn when the unit is
        // released.
        arrow->runAction(engine::ScaleTo::create(0.6f, 2.0f, 1.0f));
        arrow->setRotation(NMath::VectorToDegree(NMath::DirVector(unit->GetCircleCentre(), aim)));
    }
}

void NPlayerMgr::GoAiAttack(NObject* target) {
    if (target) ShootToward(target->getPosition());
}

void NPlayerMgr::ShootToward(const engine::Vec2& point) {
    // Looked up again, because this runs after a delay and the turn unit may have changed or gone.
    NObject_Player* unit = GetTurnPlayer();
    if (!unit) return;
    unit->EndReadyShake();
    // The point comes first here, while the arrow in AiModeProc() is given the unit first; the two
    // orders are not interchangeable.
    unit->ApplyForceToCenter(NMath::DirVector(point, unit->getPosition()));
    SetAttackState(eATTACK_STATE_ATTACK);
    g_pNStage->GetEffectMgr()->SetVisibleArrowEffect(false, 0);
    SetAllPlayerPosSyncBody(true);
}

void NPlayerMgr::EndPlayerTurn() {
    SetComboCount(0);
    g_pNStage->GetMonsterMgr()->SetComboCount(0);
    g_pNStage->ApplyLeaderSkill_EndTurn(true);
    ShowAllPlayerFriendSkillIcon(false);
    // The marker and icons are cleared before AdvanceTurn(), after which GetTurnPlayer() would
    // name the next unit.
    if (NObject_Player* turn = GetTurnPlayer()) turn->SetVisibleSelectedEffect(false);
    SetMinusTurn();
    g_pNStage->GetMonsterMgr()->SetMinusTurn();
    g_pNStage->GetEffectMgr()->SetMinusTurn();
    AdvanceTurn();
    if (NUiGameBasic* ui = Display()) ui->SetPlayerOrder(-1);
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_CHECK);
    if (IsFirstStage() && g_pNStage->GetRound() == 2) g_pNMyInfo->StartTutorial(9);
}

void NPlayerMgr::SetAllPlayerPosSyncBody(bool sync) {
    ForEachLiveUnit(GetPlayerLayer(), [sync](NObject_Player* u) { u->SetbPosSyncBody(sync); });
}

void NPlayerMgr::SetAllPlayerSensor(bool sensor) {
    ForEachLiveUnit(GetPlayerLayer(), [sensor](NObject_Player* u) { u->SetSensor(sensor); });
}

void NPlayerMgr::SetAllPlayerDensity(float density) {
    ForEachLiveUnit(GetPlayerLayer(), [density](NObject_Player* u) {
        u->SetBodyDensity(density == -1 ? u->fDensity : density);
    });
}

void NPlayerMgr::SetMinusTurn() {
    ForEachLiveUnit(GetPlayerLayer(), [](NObject_Player* u) { u->EndTurn(); });
}

void NPlayerMgr::ShowAllPlayerFriendSkillIcon(bool show) {
    NObject_Player* turn = GetTurnPlayer();
    // The turn unit's icon stays hidden whatever show says.
    ForEachLiveUnit(GetPlayerLayer(),
                    [&](NObject_Player* u) { u->ShowFriendSkillIcon(u == turn ? false : show); });
}

void NPlayerMgr::StageClearProc() {
    SetAllPlayerPosSyncBody(false);
    g_pNStage->ApplyLeaderSkill_StageClear(true);
    // Collected in child order first, then given z orders by height on the field.
    std::vector<NObject_Player*> live;
    ForEachLiveUnit(GetPlayerLayer(), [&](NObject_Player* u) {
        u->StageClearProc();
        live.push_back(u);
    });
    SortTopDown(live);
}

void NPlayerMgr::StageFailProc() {
    g_pNStage->ApplyLeaderSkill_StageClear(false);
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    // The units are hidden but stay live, which is how ResurrectionProc() finds them again.
    ForEachLiveUnit(GetPlayerLayer(), [eff](NObject_Player* u) {
        u->setVisible(false);
        u->SetVisibleShadow(false);
        if (NObject_Effect* e =
                eff->CreateEffect(17 + u->eAttribute, nullptr, u->GetCircleCentre(), engine::Vec2())) {
            e->setScale(u->GetScaleForSyncBySize());
            e->setRotation(static_cast<float>(engine::Random::nextInt(0, 360)));
        }
    });
}

void NPlayerMgr::ResurrectionProc() {
    SetAllPlayerPosSyncBody(false);
    ForEachLiveUnit(GetPlayerLayer(), [this](NObject_Player* u) {
        u->SetCurTurn(0);
        u->setVisible(true);
        u->SetVisibleShadow(true);
        float s = u->getScale();
        // Scale and position are saved before they are changed, as the animation ends on them: the
        // unit drops from y 1060, above the 960 high field, to where it stood, shrinking from
        // three times its scale. Position sync was switched off beforehand for this move.
        engine::Vec2 at = u->getPosition();
        u->setScale(3 * s);
        u->setPositionY(1060);
        u->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.5f, s), engine::MoveTo::create(0.5f, at)),
            engine::CallFuncN::create([this](engine::Node* n) { OnPlayerShowEnd(n); })));
    });
}

void NPlayerMgr::OnPlayerShowEnd(engine::Node* node) {
    auto* unit = dynamic_cast<NObject*>(node);
    if (!unit) return;
    NEffectMgr* eff = g_pNStage->GetEffectMgr();
    if (NObject_Effect* e = eff->CreateEffect(33, nullptr, unit->getPosition(), engine::Vec2()))
        e->setScale(unit->GetScaleForSyncBySize());
    if (NObject_Effect* e = eff->CreateEffect(103, nullptr, unit->getPosition(), engine::Vec2()))
        if (engine::Node* p = e->getChildByTag(1)) p->setScale(unit->GetScaleForSyncBySize());
    g_pNStage->PlayEffectSound("FX_mobdown_01");
    // Runs for each unit that lands; a shake already running is restarted, so several landings do
    // not add up.
    g_pNStage->SetShakeWorld(1, 3);
}

// The leader is slot 0 of the selected party, read from the saved party and not from the units on
// the field, so the death of a unit does not change the result.
const TblLeaderSkill* NPlayerMgr::GetTblLeaderSkill() const {
    stPlayerInfo* leader = g_pNMyInfo->GetpPartyPlayerInfo(g_pNMyInfo->GetSelectPartyIdx(), 0);
    if (!leader) return nullptr;
    const TblChar* row = g_pNTblChar->GetRecord(leader->nTableID);
    return row ? g_pNTblLeaderSkill->GetRecord(row->nLeaderSkillID) : nullptr;
}
