// The stage's battle state machine: entry actions, the turn checks, round and stage ends, resurrection,
// pause, the back key and the aiming gesture.
#include <algorithm>
#include <set>

#include "app/bridge/NAdmob.h"
#include "app/bridge/NWebView.h"
#include "battle/NEffectMgr.h"
#include "battle/NItemMgr.h"
#include "battle/NMap.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"

namespace {
// Shared by the reward banner (40), the clear banners (27 and 31) and the fail banners (28 and
// 32).
const engine::Vec2 kBannerPos(300, 480);
}

// Runs the entry action of the new state inside the call. The state is stored first because an
// entry action may switch again: ROUND_CLEAR runs RoundClearProc, which may set STAGE_CLEAR, and
// that value must survive the return to the outer call. Setting the current state again does
// nothing, so an entry action is not repeated by accident.
void NStage::SetStageState(int state) {
    if (state == m_Battle.nStageState) return;
    m_Battle.nStageState = state;
    switch (state) {
        case eSTAGE_STATE_CLEAR:
            Clear();
            break;
        case eSTAGE_STATE_INIT:
            Init();
            break;
        case eSTAGE_STATE_MOVE_NEXT_ROUND:
            GetMap()->StartEdgeOut(m_Battle.bFirstRound);
            break;
        case eSTAGE_STATE_ROUND_START:
            // Init sets this flag and MOVE_NEXT_ROUND hands it to the map. Clearing it here means
            // that moves to later rounds pass false.
            m_Battle.bFirstRound = false;
            GetMonsterMgr()->RegenMonster();
            break;
        case eSTAGE_STATE_ROUND_CLEAR:
            GetItemMgr()->DestoryBuffItem();
            for (int id : {61, 62, 63, 68}) GetEffectMgr()->RemoveEffectAtID(id);
            if (NUiGameBasic* ui = GetUiBattleMgr()->getUiGameBasic()) ui->SetMobHpType(0, 3);
            // Comes last because it may change the state at once; the clean-up above has to be
            // finished before the next entry action runs.
            RoundClearProc();
            break;
        case eSTAGE_STATE_REWARD:
            // Makes RoundClearProc choose STAGE_CLEAR the next time instead of giving the reward
            // again. bRewardMade is reset so that the end of banner 40 can create the reward once.
            m_Battle.bRewardDone = true;
            m_Battle.bRewardMade = false;
            ShowEffect(40, kBannerPos);
            break;
        case eSTAGE_STATE_REWARD_EAT:
            // Collecting the reward runs as a player turn, but unlike TURN_PLAYER it brings no new
            // buff items.
            GetPlayerMgr()->StartPlayerTurn();
            break;
        case eSTAGE_STATE_STAGE_CLEAR:
            if (NUiGameBasic* ui = GetUiBattleMgr()->getUiGameBasic()) ui->ShowBattleHp(false);
            StageClearProc();
            break;
        case eSTAGE_STATE_STAGE_FAIL:
            StageFailProc();
            break;
        case eSTAGE_STATE_RESULT:
            // Ends the fireworks that StageClearProc started; they would otherwise go on repeating
            // during the result.
            unschedule("boom");
            SetVisilbeResult(eGAME_RESULT_CLEAR);
            break;
        case eSTAGE_STATE_RESURRECTION:
            ResurrectionProc();
            break;
        case eSTAGE_STATE_TURN_PLAYER:
            GetPlayerMgr()->StartPlayerTurn();
            GetItemMgr()->RegenBuffItem();
            break;
        case eSTAGE_STATE_TURN_MONSTER:
            GetMonsterMgr()->StartMonsterTurn();
            break;
        default:
            break;
    }
}

// Empties the battle. The pause is lifted early so that the targets and nodes held by SetPause are
// resumed and released before the managers are cleared, and both repeating callbacks are removed
// so that they cannot fire into an empty stage. The map is tested because there may be none yet.
void NStage::Clear() {
    m_Battle.nStageID = m_Battle.nRound = 0;
    m_Battle.nKillMonster = m_Battle.nKillBoss = 0;
    ClearEffectTimes();
    g_pNStageInfo->Clear();
    SetPause(false, true);
    unschedule("boom");
    unschedule("resurrection");
    m_Battle.Arena.DestroyWorld();
    m_Battle.Arena.SetFreezeTime(-1.0f);
    GetUiBattleMgr()->Clear();
    g_pNMyInfo->ClearBattlePlayerInfo();
    g_pNMyInfo->ClearBattleItem();
    g_pNGuildInfo->ClearRaidMember();
    g_pNGuildInfo->ClearRaidMobInfo();
    g_pNGuildInfo->ClearGuuildPvPEnemyInfo();
    g_pNGuildInfo->ClearGuildPvPGuildInfo();
    if (m_Battle.pMap) m_Battle.pMap->Clear();
    GetPlayerMgr()->Clear();
    GetMonsterMgr()->Clear();
    GetEffectMgr()->Clear();
    GetItemMgr()->Clear();
}

// Prepares a battle in dependency order: flags first, then the stage data (quest mode only), the
// physics world, the battle UI and finally the map and the managers. It returns true on each path,
// and SetStageState ignores the result.
bool NStage::Init() {
    SetPause(false, true);
    m_Battle.AimStart = engine::Vec2();
    m_Battle.Arena.SetFreezeTime(-1.0f);
    m_Battle.Arena.ClearContactProc();
    ClearGetItem();
    m_Battle.bRewardDone = m_Battle.bRewardMade = false;
    m_Battle.bAbleCapDrop = true;
    // With both sides alive, the first BattleTurnCheckProc finds false, flips it and so opens the
    // duel with the player's turn.
    m_Battle.bBattleTurnPlayer = false;
    ClearEffectTimes();
    if (m_GameMode == eGAME_MODE_QUEST) LoadStage();
    InitializeWorld(200, 20);
    GetUiBattleMgr()->Init();
    g_pNLobby->m_ReturnType = 0;
    // Called by hand only when the node is not running yet, so that it is not entered twice.
    if (!isRunning()) onEnter();
    GetMap()->Init();
    GetPlayerMgr()->Init();
    GetMonsterMgr()->Init();
    GetEffectMgr()->Init();
    GetItemMgr()->Init();
    m_Battle.bFirstRound = true;
    if (m_GameMode == eGAME_MODE_QUEST) g_pNAdmob->SetVisibleBanner(true, false);
    return true;
}

// The world moves first, so the end-of-turn check in StageStateProc sees this frame's bodies. A
// state change made there is already in force when the map and the managers update.
void NStage::Update(float dt) {
    UpdateWorld(dt);
    StageStateProc(dt);
    GetMap()->Update(dt);
    GetPlayerMgr()->Update(dt);
    GetMonsterMgr()->Update(dt);
    GetItemMgr()->Update(dt);
    GetEffectMgr()->Update(dt);
    if (NUiGameBattleMgr* ui = GetUiBattleMgr()) ui->Update(dt);
}

// Only states that need work in each frame appear here. The others wait for an event, such as the
// end of a banner in DeliverEffectEnd.
void NStage::StageStateProc(float dt) {
    switch (m_Battle.nStageState) {
        case eSTAGE_STATE_REWARD_EAT:
        case eSTAGE_STATE_TURN_PLAYER:
            GetPlayerMgr()->PlayerTurnProc(dt);
            break;
        case eSTAGE_STATE_TURN_CHECK:
            if (IsPVPMode())
                BattleTurnCheckProc(dt);
            else
                TurnCheckProc(dt);
            break;
        case eSTAGE_STATE_TURN_MONSTER:
            GetMonsterMgr()->MonsterTurnProc(dt);
            break;
        default:
            break;
    }
}

// A turn is over once no body moves and no effect belonging to this turn is left. Both turn checks
// return early until then and try again in the next frame.
bool NStage::CheckEndNowTurn() {
    return !CheckMovingBody() && !GetEffectMgr()->IsExistThisTurnEffect();
}

// The order of the tests decides ties: when the party is at 0 and the last monster has gone in the
// same turn, the stage is failed, not cleared. A missing monster layer counts as an empty one. The
// monsters get a turn only if GetTurnMonster finds one, otherwise the player goes again.
void NStage::TurnCheckProc(float) {
    if (!CheckEndNowTurn()) return;
    engine::Node* mobs = GetMonsterMgr()->GetMonsterLayer();
    if (GetPlayerMgr()->GetCurHP() <= 0)
        SetStageState(eSTAGE_STATE_STAGE_FAIL);
    else if (!mobs || mobs->getChildrenCount() == 0)
        SetStageState(eSTAGE_STATE_ROUND_CLEAR);
    else if (GetMonsterMgr()->GetTurnMonster())
        SetStageState(eSTAGE_STATE_TURN_MONSTER);
    else
        SetStageState(eSTAGE_STATE_TURN_PLAYER);
}

void NStage::BattleTurnCheckProc(float) {
    if (!CheckEndNowTurn()) return;
    // Walls just built or rebuilt rise first; the turn is chosen once they stand.
    if (GetEffectMgr()->RegenGuildBattleWall()) return;
    int party = GetPlayerMgr()->GetCurHP(), other = GetMonsterMgr()->GetCurHP();
    // The side that just had the turn decides a tie.
    if (m_Battle.bBattleTurnPlayer) {
        if (other <= 0) {
            SetStageState(eSTAGE_STATE_STAGE_CLEAR);
        } else if (party > 0) {
            // The flag names the side whose turn now starts, for the next check to read. It is
            // flipped only where the battle goes on.
            m_Battle.bBattleTurnPlayer = false;
            SetStageState(eSTAGE_STATE_TURN_MONSTER);
        } else {
            SetStageState(eSTAGE_STATE_STAGE_FAIL);
        }
    } else {
        if (party <= 0) {
            SetStageState(eSTAGE_STATE_STAGE_FAIL);
        } else if (other > 0) {
            m_Battle.bBattleTurnPlayer = true;
            SetStageState(eSTAGE_STATE_TURN_PLAYER);
        } else {
            SetStageState(eSTAGE_STATE_STAGE_CLEAR);
        }
    }
}

// Quest and raid continue from here to the next round, the reward or the end. The duel modes leave
// without a change, because BattleTurnCheckProc decides their end.
void NStage::RoundClearProc() {
    int gold = 0;
    bool row = false;
    if (m_GameMode == eGAME_MODE_QUEST) {
        // Rounds run up to and including the maximum: with 3 rounds, round 2 gives 3 >= 3 and
        // moves on to round 3, which gives 3 >= 4 and falls through to the end of the stage.
        if (g_pNStageInfo->GetMaxRound() >= m_Battle.nRound + 1) {
            ++m_Battle.nRound;
            SetStageState(eSTAGE_STATE_MOVE_NEXT_ROUND);
            return;
        }
        if (const TblStage* r = GetCurStageTable()) row = true, gold = r->nGold;
    } else if (m_GameMode == eGAME_MODE_GUILD_RAID) {
        if (const TblGuildRaid* r = g_pNTblGuildRaid->GetRecord(m_Battle.nStageID))
            row = true, gold = r->nGold;
    } else {
        return;
    }
    // The gold must be above 30: a row with 30 goes straight to the clear, one with 31 gets the
    // reward state first. A missing table row also leads to the clear.
    if (row && gold > 30 && !m_Battle.bRewardDone)
        SetStageState(eSTAGE_STATE_REWARD);
    else
        SetStageState(eSTAGE_STATE_STAGE_CLEAR);
}

// The state stays at STAGE_CLEAR until banner 27 or 31 ends and DeliverEffectEnd moves it to
// RESULT. Fireworks repeat every half second in the meantime.
void NStage::StageClearProc() {
    SetFreezeTime(0);
    // A stable sort keeps items that SortGetItem ranks as equal in the order they had in the list.
    std::stable_sort(m_Battle.EvoItems.begin(), m_Battle.EvoItems.end(), SortGetItem);
    std::stable_sort(m_Battle.CapItems.begin(), m_Battle.CapItems.end(), SortGetItem);
    if (m_GameMode == eGAME_MODE_QUEST)
        if (const TblStage* row = GetCurStageTable()) m_Battle.nExp = row->nExp;
    StopBackGroundMusic();
    PlayEffectSound("FX_win_01");
    PlayVibrate(500);
    ShowEffect(IsPVPMode() ? 31 : 27, kBannerPos);
    GetEffectMgr()->RemoveEffectAtID(66);
    GetPlayerMgr()->StageClearProc();
    GetMonsterMgr()->StageClearProc();
    schedule([this](float dt) { BoomStep(dt); }, "boom", 0.5f);
}

// One random point within 600 by 960 is drawn per step and used for both effects, so they burst in
// the same place.
void NStage::BoomStep(float) {
    engine::Vec2 p(static_cast<float>(engine::Random::nextInt(0, 600)),
                   static_cast<float>(engine::Random::nextInt(0, 960)));
    GetEffectMgr()->CreateEffect(79, nullptr, p, engine::Vec2());
    GetEffectMgr()->CreateEffect(79, nullptr, p, engine::Vec2());
    PlayEffectSound("FX_firework_01");
}

// Does not end the battle itself. When the banner is over, DeliverEffectEnd opens pop-up 12 in a
// quest and calls NotResurrectionProc in the other modes.
void NStage::StageFailProc() {
    SetFreezeTime(0);
    StopBackGroundMusic();
    PlayEffectSound("FX_fail_01");
    PlayVibrate(500);
    ShowEffect(IsPVPMode() ? 32 : 28, kBannerPos);
    GetEffectMgr()->RemoveEffectAtID(66);
    GetPlayerMgr()->StageFailProc();
    GetMonsterMgr()->StageFailProc();
}

// The refill runs as a keyed callback without an interval, so ResurrectionStep is called in each
// frame until it removes itself under the same key. Clear removes it too if the battle is dropped
// midway.
void NStage::ResurrectionProc() {
    SetFreezeTime(0);
    GetPlayerMgr()->ResurrectionProc();
    GetMonsterMgr()->ResurrectionProc();
    schedule([this](float dt) { ResurrectionStep(dt); }, "resurrection");
}

void NStage::ResurrectionStep(float) {
    NPlayerMgr* party = GetPlayerMgr();
    // Adds a sixtieth of the maximum per step: 3000 gives 50, so an empty party is full after 60
    // steps. With a maximum of 40 the integer division gives 0, and the floor of 1 keeps the
    // refill from standing still.
    party->SetCurHP(party->GetCurHP() + std::max(party->GetMaxHP() / 60, 1));
    if (party->GetCurHP() < party->GetMaxHP()) return;
    PlayBackGroundMusic(GetBackGroundMusicName(), true);
    SetFreezeTime(-1.0f);
    party->SetAllPlayerPosSyncBody(true);
    unschedule("resurrection");
    // The party has hit points again, so the ordinary turn check can choose whose turn follows.
    // The callback is removed before the state changes.
    SetStageState(eSTAGE_STATE_TURN_CHECK);
}

// Ends a lost battle for good. The lobby's return type becomes 1 after a quest, 6 after either
// duel mode and 0 after a raid, and is set before the result request goes out.
void NStage::NotResurrectionProc() {
    int ret = 0;
    if (m_GameMode == eGAME_MODE_QUEST) ret = 1;
    if (IsPVPMode()) ret = 6;
    g_pNLobby->m_ReturnType = ret;
    SetVisilbeResult(eGAME_RESULT_FAIL);
}

// Reports the result to the server with the request of the current mode. The raid differs from the
// others: its flag says whether the player gave up, so a clear and a fail both send false, and the
// monsters' hit points are updated before the request is sent.
void NStage::SetVisilbeResult(int result) {
    switch (m_GameMode) {
        case eGAME_MODE_QUEST:
            g_pNMyInfo->AddMissionCountByType(2, m_Battle.nKillMonster);
            g_pNMyInfo->AddMissionCountByType(3, m_Battle.nKillBoss);
            g_Http->SendGameResultReq(result == eGAME_RESULT_CLEAR);
            break;
        case eGAME_MODE_PVP:
            g_Http->SendPvPResultReq(result == eGAME_RESULT_CLEAR);
            break;
        case eGAME_MODE_GUILD_RAID:
            g_pNGuildInfo->UpdateRaidMobInfoHp();
            g_Http->SendGuildRaidResultReq(result == eGAME_RESULT_GIVE_UP);
            break;
        case eGAME_MODE_GUILD_PVP:
            g_Http->SendGuildPvPResultReq(result == eGAME_RESULT_CLEAR);
            break;
    }
}

// Freezes or releases the scheduler targets and running actions together. What was paused is
// recorded, so that exactly those objects are resumed, and bHoldPaused keeps the lists from being
// filled twice. The window flag decides whether the pause window follows the change.
void NStage::SetPause(bool pause, bool window) {
    if (pause == m_bPause) return;
    m_bPause = pause;
    engine::Director* director = engine::Director::getInstance();
    if (pause) {
        if (!m_Battle.bHoldPaused) {
            // Starting one above the system priority leaves callbacks at system priority running
            // during the pause.
            std::set<engine::Ref*> targets =
                director->getScheduler()->pauseAllTargetsWithMinPriority(engine::kPrioritySystem + 1);
            for (engine::Ref* t : targets) {
                // Kept alive while listed: an object dropped by its owner during the pause would
                // otherwise leave a dangling pointer. The release on resuming balances this.
                t->retain();
                m_Battle.PausedTargets.push_back(t);
            }
            for (engine::Node* n : director->getActionManager()->pauseAllRunningActions()) {
                n->retain();
                m_Battle.PausedActions.push_back(n);
            }
            m_Battle.bHoldPaused = true;
        }
        PauseEffectSound();
    } else if (m_Battle.bHoldPaused) {
        std::set<engine::Ref*> targets(m_Battle.PausedTargets.begin(), m_Battle.PausedTargets.end());
        // Resumed before the releases, because a release may give up the last reference and delete
        // the object.
        director->getScheduler()->resumeTargets(targets);
        for (engine::Ref* t : m_Battle.PausedTargets) t->release();
        m_Battle.PausedTargets.clear();
        director->getActionManager()->resumeTargets(m_Battle.PausedActions);
        for (engine::Node* n : m_Battle.PausedActions) n->release();
        m_Battle.PausedActions.clear();
        m_Battle.bHoldPaused = false;
        ResumeEffectSound();
    }
    if (window)
        if (NUiGamePause* ui = GetUiBattleMgr()->getUiGamePause()) ui->SetUiVisible(pause);
}

// One press does one thing, from the front layer backwards: close the web view, close the front
// pop-up, lift the pause, and only then ask about leaving.
void NStage::OnBackKey() {
    if (g_pNWebView->RemoveWebView()) return;
    if (g_pNPopUpMgr->CloseFrontPopUp()) return;
    if (m_bPause) {
        SetPause(false, true);
        return;
    }
    if (IsPVPMode())
        g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(2), 1703);
    else
        g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(2), "", "Do you want to exit the game?");
}

// Higher objects come first. Equal heights give false both ways, as a sort comparison requires.
bool NStage::SortYPos(NObject* a, NObject* b) {
    if (!a || !b) return false;
    return a->getPositionY() > b->getPositionY();
}

// --- the effects the battle waits on

// The banner's end (delivered by the effect, or by the effect manager when its animation is missing) moves
// the battle on through DeliverEffectEnd.
NObject_Effect* NStage::ShowEffect(int id, const engine::Vec2& pos) {
    return GetEffectMgr()->CreateEffect(id, nullptr, pos, engine::Vec2());
}

// Each case checks the state before it acts, since a banner can outlast the state that showed it;
// a late end then changes nothing. Banners 25, 29 and 26 let an attack go ahead, the others move
// the stage on.
void NStage::DeliverEffectEnd(int id) {
    int state = m_Battle.nStageState;
    switch (id) {
        case 25:
        case 29:
            if ((state == eSTAGE_STATE_TURN_PLAYER || state == eSTAGE_STATE_REWARD_EAT) &&
                GetPlayerMgr()->GetAttackState() == eATTACK_STATE_BANNER)
                GetPlayerMgr()->SetAttackState(eATTACK_STATE_READY);
            break;
        case 26:
            // Attack state 0 is the wait for the banner, and only from there does its end advance
            // the monsters to 1.
            if (state == eSTAGE_STATE_TURN_MONSTER && GetMonsterMgr()->GetAttackState() == 0)
                GetMonsterMgr()->SetAttackState(1);
            break;
        case 27:
        case 31:
            if (state == eSTAGE_STATE_STAGE_CLEAR) SetStageState(eSTAGE_STATE_RESULT);
            break;
        case 28:
            if (state != eSTAGE_STATE_STAGE_FAIL) break;
            // A raid ends at once, without the pop-up. In the other case pop-up 12 is added only
            // if it is not open already.
            if (m_GameMode == eGAME_MODE_GUILD_RAID)
                NotResurrectionProc();
            else if (!g_pNPopUpMgr->GetPopUp(static_cast<eUI_POPUP_TYPE>(12)))
                g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(12), 144);
            break;
        case 32:
            if (state == eSTAGE_STATE_STAGE_FAIL) NotResurrectionProc();
            break;
        case 40:
            // Should the end of the banner be reported twice, bRewardMade keeps the reward from
            // being created twice.
            if (state == eSTAGE_STATE_REWARD && !m_Battle.bRewardMade) {
                m_Battle.bRewardMade = true;
                GetItemMgr()->CreateStageClearReward();
            }
            break;
        default:
            break;
    }
}

// --- aiming

void NStage::TouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty() || !GetPlayerMgr()->CanAim()) return;
    // A zero AimStart means that no gesture is open. Only the first touch is recorded, so a second
    // finger cannot take over an aim in progress.
    if (m_Battle.AimStart == engine::Vec2()) m_Battle.AimStart = touches.front()->getLocation();
}

void NStage::TouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (!GetPlayerMgr()->CanAim() || m_Battle.AimStart == engine::Vec2()) return;
    // The aiming finger is recognised by its start point, which equals the location stored when
    // the touch began. Other fingers are passed over.
    for (engine::Touch* t : touches)
        if (t->getStartLocation() == m_Battle.AimStart) GetPlayerMgr()->AimMoved(t->getLocation());
}

void NStage::TouchesEnded(const std::vector<engine::Touch*>& touches) {
    if (!GetPlayerMgr()->CanAim() || m_Battle.AimStart == engine::Vec2()) return;
    for (engine::Touch* t : touches) {
        if (t->getStartLocation() != m_Battle.AimStart) continue;
        GetPlayerMgr()->AimEnded(t->getLocation(), false);
        return;
    }
}

// Mirrors TouchesEnded, but passes true so that AimEnded can tell a cancelled gesture from a
// finished one.
void NStage::TouchesCancelled(const std::vector<engine::Touch*>& touches) {
    if (!GetPlayerMgr()->CanAim() || m_Battle.AimStart == engine::Vec2()) return;
    for (engine::Touch* t : touches) {
        if (t->getStartLocation() != m_Battle.AimStart) continue;
        GetPlayerMgr()->AimEnded(t->getLocation(), true);
        return;
    }
}
