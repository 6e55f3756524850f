/*
 * Switches between the lobby's screens, routes a player coming back from a battle and runs the
 * lobby's countdowns. StartUpdateInitUIGame stores the target in m_NextUiType and schedules
 * TickUpdateInitUiGame, which makes the screen through MakeLobbyScreen if needed, hides the old
 * one, shows the new one and records it in m_CurUiType. RouteReturn calls that tick directly,
 * because it goes on to use the target screen at once. Init must come first: the timers and the
 * routing follow only after the screen manager has started. The timers count down values in the
 * shared player and guild models.
 */
#include "lobby/NLobby.h"

#include <cstdio>

#include "app/bridge/NIndicator.h"
#include "app/bridge/NWebView.h"
#include "battle/NStage.h"
#include "foundation/CMyTime.h"
#include "foundation/NTbl.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMission.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpDayEvent.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"

// Set during static initialisation, whose order between source files is not specified. Work that
// needs another global therefore belongs in Init, not in the constructor.
NLobby* g_pNLobby = NLobby::GetInstance();

namespace {

// These names are the keys under which ticks are scheduled and removed. schedule and unschedule
// must use the same key, or a tick keeps running after it was meant to stop.
constexpr const char* kSwitchTick = "TickUpdateInitUiGame";
constexpr const char* kStaminaTick = "TickStaminCheck";
constexpr const char* kMinuteTick = "TickRemainTimeMin";
constexpr const char* kSpecialTick = "TickUpdateSpecialStage";
constexpr const char* kIgaTick = "TickIgaCoupon";

NUiGame* AsScreen(engine::Node* node) {
    return dynamic_cast<NUiGame*>(node);
}

// An NUiGame is switched through SetUiVisible, so that its own override runs (the chat screen
// refreshes itself there). A plain node only has its visible flag set.
void ShowScreen(engine::Node* node, bool visible) {
    if (!node) return;
    if (NUiGame* screen = AsScreen(node))
        screen->SetUiVisible(visible);
    else
        node->setVisible(visible);
}

// A node that is not an NUiGame reports 0, which counts as "has a sub-screen" for the back key,
// where only a negative value leads to the exit question.
int SubUiType(engine::Node* node) {
    NUiGame* screen = AsScreen(node);
    return screen ? screen->m_SubUiType : 0;
}

}  // namespace

NLobby::NLobby() {
    // Made at static initialisation: held by this reference, not by the autorelease pool.
    m_UiNode = new engine::Node();
    m_UiNode->init();
    addChild(m_UiNode);
}

// The manager drops its screens while their parent node still exists. The release then gives back
// the reference from new; the one taken by addChild belongs to the node tree.
NLobby::~NLobby() {
    m_UiGameLobbyMgr.Clear();
    if (m_UiNode) m_UiNode->release();
    m_UiNode = nullptr;
}

bool NLobby::Init() {
    m_EnhanceBaseIdx = -1;
    m_EnhanceSrcIdx = -1;
    m_bRefreshSpecialStage = false;
    // On failure nothing has been scheduled yet, so the caller has no timers to undo.
    if (!m_UiGameLobbyMgr.Init()) return false;
    schedule([this](float dt) { TickStaminCheck(dt); }, kStaminaTick, 1.0f);
    schedule([this](float dt) { TickRemainTimeMin(dt); }, kMinuteTick, 60.0f);
    CreateUpdateSpecialStageTick();
    // Comes last because it needs the main screen and may open further screens on top of it.
    RouteReturn();
    return true;
}

// Turns m_ReturnType into a screen, a selected world and, for some values, an opened ready window.
// Values outside 1 to 10, which include the plain lobby return 0, leave the main screen as it is.
void NLobby::RouteReturn() {
    NUiGameLobby* lobby = m_UiGameLobbyMgr.getUiGameLobby();
    const int ret = m_ReturnType;
    if (!lobby || ret < 1 || ret > 10) return;
    const int s = g_pNStage->GetStageID();
    const bool normal = g_pNStage->GetStageType() == 0;
    // The direct tick call completes the switch now instead of on the next frame. Without it the
    // quest screen might not exist yet, and the selections made after it would be skipped by their
    // null checks.
    auto openQuest = [&] {
        lobby->OnAdvUp(nullptr, 0);
        TickUpdateInitUiGame(0);
    };
    // The game mode is set before the switch, so the quest screen already finds it when it is made
    // or shown.
    auto openInMode = [&](eGAME_MODE mode) {
        g_pNStage->SetGameMode(mode);
        m_UiGameLobbyMgr.SetLobbyUiVisible(eLOBBY_UI_QUEST, false);
        TickUpdateInitUiGame(0);
    };
    // Stage ids are rows of either the normal or the special table. The lambdas below share this
    // choice, so an id is never looked up in the other table.
    NTblStageBase* table = normal ? static_cast<NTblStageBase*>(g_pNTblNormalStage) : g_pNTblSpecialStage;
    // A row with nStage 0 stands for a world, not for a stage that can be played. If s is 12 and
    // row 13 has nStage 0, stage 12 was the last of its world and 13 is the id handed to
    // markOpened.
    auto isHeader = [&](int id) {
        const TblStage* row = table->GetRecord(id);
        return row && row->nStage == 0;
    };
    auto exists = [&](int id) { return table->GetRecord(id) != nullptr; };
    auto quest = [&] { return m_UiGameLobbyMgr.getUiGameQuest(); };
    auto selectWorldOf = [&](int row) {
        if (NUiGameQuest* q = quest()) {
            if (normal)
                q->SetSelectNormalWorld(table->GetWorldID(row));
            else
                q->SetSelectSpecialWorld(table->GetWorldID(row));
        }
    };
    // The row is stored before the sub-screen changes, so that sub-screen 3 finds its stage
    // already chosen.
    auto openReady = [&](int row) {
        if (NUiGameQuest* q = quest()) {
            q->m_SelectRoundID = row;
            q->SetSubUiType(3);
        }
    };
    auto markOpened = [&](int world) {
        if (NUiGameQuest* q = quest()) {
            q->m_UnlockWorldID = world;
            q->UpdateWorldNormal();
        }
    };
    switch (ret) {
        case eLOBBY_RETURN_WORLD:
            openQuest();
            if (normal && isHeader(s + 1)) markOpened(s + 1);
            break;
        case eLOBBY_RETURN_STAGE_LIST:
            openQuest();
            if (exists(s)) selectWorldOf(s);
            break;
        case eLOBBY_RETURN_NEXT_STAGE:
            openQuest();
            // After the last row of the table there is no next stage; the player stays on the
            // quest screen.
            if (!exists(s + 1)) break;
            // A header row cannot be opened as a stage. In the normal table it is marked as the
            // opened world instead; in the special table nothing more happens.
            if (isHeader(s + 1)) {
                if (normal) markOpened(s + 1);
                break;
            }
            selectWorldOf(s + 1);
            openReady(s + 1);
            break;
        case eLOBBY_RETURN_RETRY:
            openQuest();
            if (!exists(s)) break;
            // A normal stage can be opened again directly. A special one needs an entry for its
            // world in the player's special stage info; if that is gone, only the quest screen is
            // shown.
            if (normal) {
                selectWorldOf(s);
                openReady(s);
                if (isHeader(s + 1)) markOpened(s + 1);
            } else if (g_pNMyInfo->GetSpecialStageInfoID(table->GetWorldID(s))) {
                selectWorldOf(s);
                openReady(s);
            }
            break;
        case eLOBBY_RETURN_PVP_AGAIN:
            lobby->OnPvPUp(nullptr, 0);
            TickUpdateInitUiGame(0);
            // The quest screen is looked up again after the switch, since it may have been made
            // only by that switch.
            if (NUiGameQuest* q = quest()) q->OnBattleReady(nullptr, 0);
            break;
        case eLOBBY_RETURN_PVP:
            lobby->OnPvPUp(nullptr, 0);
            TickUpdateInitUiGame(0);
            break;
        case eLOBBY_RETURN_RAID:
            openInMode(eGAME_MODE_GUILD_RAID);
            break;
        case eLOBBY_RETURN_RAID_AGAIN:
            openInMode(eGAME_MODE_GUILD_RAID);
            if (NUiGameQuest* q = quest()) q->OnGuildRadeReayUp(nullptr, 0);
            break;
        case eLOBBY_RETURN_GUILD_PVP_AGAIN:
            openInMode(eGAME_MODE_GUILD_PVP);
            if (NUiGameQuest* q = quest()) q->OnGuildPvPReady(nullptr, 0);
            break;
        case eLOBBY_RETURN_GUILD_PVP:
            openInMode(eGAME_MODE_GUILD_PVP);
            break;
        default:
            break;
    }
}

// Sends the requests due at each lobby start, then shows the greeting windows. Those are kept for
// a plain entry: a player coming back from a battle has already been routed to a screen that they
// would cover.
void NLobby::ProcLobbyStart() {
    g_pNMyInfo->m_SelectHelperUID = 0;
    g_Http->SendGetStaminaReq();
    g_Http->SendPvPRankRewardTiemReq();
    // Store purchases whose credit was never confirmed (a lost answer, a game closed on it).
    g_Http->SendHeldReceipts();
    if (m_ReturnType != eLOBBY_RETURN_LOBBY) return;
    // The calendar takes the place of the tutorial step, so the two do not open together. The
    // banner below is checked in either case.
    if (m_DayEventDay > 0) {
        if (auto* calendar = dynamic_cast<NUiGamePopUpDayEvent*>(
                g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_DAY_EVENT, nullptr, nullptr)))
            calendar->SetInfo(m_DayEventDay);
        // Resetting the day keeps the calendar from opening again at the next lobby start.
        m_DayEventDay = -1;
    } else {
        g_pNMyInfo->StartTutorial(0);
    }
    if (g_pNMyInfo->m_bBannerOpen) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(65), nullptr, nullptr);
        g_pNMyInfo->m_bBannerOpen = false;
    }
}

void NLobby::Clear() {
    // A switch still pending holds an indicator level that must not outlive the screens.
    if (m_bSwitchPending) {
        m_bSwitchPending = false;
        unschedule(kSwitchTick);
        g_pNIndicator->StopIndicator();
    }
    m_UiGameLobbyMgr.Clear();
}

// Closes one layer per key press, from the front: web view, then popup, then the first visible
// screen in kWalk order. If none of them takes the key, the exit question is asked.
void NLobby::keyBackClicked() {
    if (g_pNWebView && g_pNWebView->RemoveWebView()) return;
    if (g_pNPopUpMgr->CloseFrontPopUp()) return;
    NUiGameLobbyMgr& mgr = m_UiGameLobbyMgr;
    // The order decides which screen takes the key when several are visible, which can happen
    // because the option screen opens without hiding the one before it. The main screen, 0, is
    // left out, so with nothing else visible the loop ends at the exit question.
    static const int kWalk[] = {1, 2, 3, 4, 5, 9, 7, 6, 8, 10};
    for (int id : kWalk) {
        engine::Node* screen = mgr.GetScreen(id);
        if (!screen || !screen->isVisible()) continue;
        const int sub = SubUiType(screen);
        // The first six leave for the exit question once they show no sub-screen.
        const bool exitAsked = id <= eLOBBY_UI_FRIEND || id == eLOBBY_UI_OPTION;
        // For example, a shop with sub type -1 leads to the exit question, while a shop with sub
        // type 2 gets OnBackUp and goes back by its own rules.
        if (exitAsked && sub < 0) break;
        switch (id) {
            case eLOBBY_UI_QUEST:
                mgr.getUiGameQuest()->OnBackUp(nullptr, 0);
                return;
            case eLOBBY_UI_MONSTER:
                mgr.getUiGameMonster()->OnBackUp(nullptr, 0);
                return;
            case eLOBBY_UI_SHOP:
                mgr.getUiGameShop()->OnBackUp(nullptr, 0);
                return;
            case eLOBBY_UI_GOTCHA:
                mgr.getUiGameGotcha()->OnBackUp(nullptr, 0);
                return;
            case eLOBBY_UI_FRIEND:
                mgr.getUiGameFriend()->OnBackUp(nullptr, 0);
                return;
            case eLOBBY_UI_MAIL:
                mgr.getUiGameMail()->OnBackUp(nullptr, 0);
                return;
            case eLOBBY_UI_MISSION:
                mgr.getUiGameMission()->OnBackUp(nullptr, 0);
                return;
            case eLOBBY_UI_OPTION:
            case eLOBBY_UI_GUILD:
                AsScreen(screen)->SetSubUiType(-1);
                return;
            case eLOBBY_UI_CHAT:
                mgr.SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
                return;
            default:
                return;
        }
    }
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(2), nullptr, "Do you want to exit the game?");
}

// Asks for a switch to screen id on the next tick. The switch gives back one indicator level when
// it ends and none is raised here, so the caller is expected to have raised one for each call.
void NLobby::StartUpdateInitUIGame(char id) {
    // Plain char is unsigned on some platforms. The cast keeps a negative id such as -1 negative
    // there too.
    m_NextUiType = static_cast<signed char>(id);
    // A second request before the switch ran replaces the first; its indicator level is given back.
    if (m_bSwitchPending) g_pNIndicator->StopIndicator();
    m_bSwitchPending = true;
    schedule([this](float dt) { TickUpdateInitUiGame(dt); }, kSwitchTick, 0.0f);
}

// Carries out the switch to m_NextUiType, either as the scheduled tick or as a direct call from
// RouteReturn.
void NLobby::TickUpdateInitUiGame(float) {
    NUiGameLobbyMgr& mgr = m_UiGameLobbyMgr;
    const int next = m_NextUiType;
    const int cur = mgr.m_CurUiType;
    // Both ways out below must go through this, or the tick would run again each frame and the
    // indicator would stay up.
    auto finish = [this] {
        // A direct run (lobby start) has no tick; only a scheduled switch holds an indicator level.
        if (m_bSwitchPending) {
            m_bSwitchPending = false;
            unschedule(kSwitchTick);
            g_pNIndicator->StopIndicator();
        }
    };
    NUiGameLobby* lobby = mgr.getUiGameLobby();
    if (next >= 1 && next <= 10) {
        if (!mgr.GetScreen(next)) {
            // When the screen cannot be made, the old one is still visible and m_CurUiType still
            // names it, so the player simply stays there.
            if (!MakeLobbyScreen(next)) {
                finish();
                return;
            }
        } else if (next == eLOBBY_UI_MONSTER) {
            // A monster screen that already exists may still show an old sub-screen, so it is put
            // back to 0. A newly made one does not pass through here.
            mgr.getUiGameMonster()->SetSubUiType(0);
        }
    }
    if (lobby) lobby->SetVisibleLobbyUi(static_cast<char>(cur), static_cast<char>(next));
    engine::Node* oldScreen = mgr.GetScreen(cur);
    engine::Node* newScreen = mgr.GetScreen(next);
    // Hiding comes before showing, so a switch from a screen to itself ends with it visible. The
    // option screen is laid over the old one, which therefore stays shown.
    if (oldScreen && next != eLOBBY_UI_OPTION) ShowScreen(oldScreen, false);
    if (newScreen) ShowScreen(newScreen, true);
    mgr.m_CurUiType = static_cast<signed char>(next);
    // Must follow the reset to 0 above, which would otherwise undo the jump to sub-screen 9.
    if (next == eLOBBY_UI_MONSTER && mgr.m_bOpenBook) mgr.getUiGameMonster()->SetSubUiType(9);
    if (next == eLOBBY_UI_OPTION) g_Http->SendNoticeReq();
    finish();
}

bool NLobby::MakeLobbyScreen(int id) {
    NUiGameLobbyMgr& mgr = m_UiGameLobbyMgr;
    if (mgr.GetScreen(id)) return true;
    if (!mgr.CreateScreen(id)) {
        // Only the screen that failed goes; the lobby stays usable and input comes back.
        std::fprintf(stderr, "lobby screen %d failed to start\n", id);
        // The slot may already hold the half-started screen. It is taken out of the tree and its
        // slot emptied; otherwise the check at the top would take it for a finished screen on the
        // next try.
        engine::Node* failed = mgr.GetScreen(id);
        if (failed) failed->removeFromParent();
        switch (id) {
            case 1:
                mgr.setUiGameQuest(nullptr);
                break;
            case 2:
                mgr.setUiGameMonster(nullptr);
                break;
            case 3:
                mgr.setUiGameShop(nullptr);
                break;
            case 4:
                mgr.setUiGameGotcha(nullptr);
                break;
            case 5:
                mgr.setUiGameFriend(nullptr);
                break;
            case 6:
                mgr.setUiGameMail(nullptr);
                break;
            case 7:
                mgr.setUiGameMission(nullptr);
                break;
            case 8:
                mgr.setUiGameGuild(nullptr);
                break;
            case 9:
                mgr.setUiGameOption(nullptr);
                break;
            case 10:
                mgr.setUiGameChat(nullptr);
                break;
        }
        return false;
    }
    if (NUiGameLobby* lobby = mgr.getUiGameLobby())
        if (engine::Node* host = lobby->GetScreenHost(id)) host->addChild(mgr.GetScreen(id));
    return true;
}

void NLobby::CreateUpdateSpecialStageTick() {
    unschedule(kSpecialTick);
    int minute = CMyTime().GetMinute();
    // A clock that cannot be read or has jumped still refreshes within the hour.
    if (minute < 0 || minute > 59) minute = 0;
    // At 10:45 this gives (60 - 45) * 60 = 900 seconds, and at minute 0 a full 3600. Seconds are
    // not counted, so a start at 10:45:30 fires at about 11:00:30.
    schedule([this](float dt) { TickUpdateSpecialStage(dt); }, kSpecialTick, float((60 - minute) * 60));
}

// The first run comes after a part of an hour, so the tick is scheduled anew with the full 3600
// seconds. It only raises the flag.
void NLobby::TickUpdateSpecialStage(float) {
    unschedule(kSpecialTick);
    schedule([this](float dt) { TickUpdateSpecialStage(dt); }, kSpecialTick, 3600.0f);
    m_bRefreshSpecialStage = true;
}

// Runs each second and moves the shown countdown on by one. With stamina full it leaves the
// remaining time untouched.
void NLobby::TickStaminCheck(float) {
    NMyInfo* me = g_pNMyInfo;
    if (me->m_CurStamina >= me->m_MaxStamina) return;
    // Counted in whole seconds so the countdown runs 1:00, 0:59 ... 0:01 and never shows ":60".
    const int left = me->m_RemainStaminaMin * 60 + me->m_RemainStaminaSec - 1;
    if (left > 0) {
        me->SetRemainStaminaTime(left / 60, left % 60);
        return;
    }
    // At 0:01, left becomes 0: the countdown starts over at 10:00 and the server is asked for the
    // stamina. The value itself is not raised here.
    me->SetRemainStaminaTime(10, 0);
    g_Http->SendGetStaminaReq();
}

// Takes one minute off each running countdown; those already at 0 stay there. The models are
// changed before the quest screen is refreshed, so it shows the new minutes.
void NLobby::TickRemainTimeMin(float) {
    NMyInfo* me = g_pNMyInfo;
    if (me->m_RemainBattleEnd > 0) me->SetRemainBattleEnd(me->m_RemainBattleEnd - 1);
    for (int i = 0; i < me->GetSpecialStageInfoCount(); ++i)
        if (stSpecialStageInfo* info = me->GetSpecialStageInfoIdx(i); info && info->nRemainMin > 0)
            --info->nRemainMin;
    NUiGameQuest* quest = m_UiGameLobbyMgr.getUiGameQuest();
    // The quest screen may exist while another is current. It is refreshed only when it is the
    // current one and shows the matching sub-screen: 0 for special worlds, 7 for the raid list.
    const bool questShown = quest && m_UiGameLobbyMgr.m_CurUiType == eLOBBY_UI_QUEST;
    if (questShown && quest->m_SubUiType == 0) quest->ReUpdateWorldSpecial();
    NGuildInfo* g = g_pNGuildInfo;
    if (g->m_RaidRemainMin > 0) {
        --g->m_RaidRemainMin;
        if (questShown && quest->m_SubUiType == 7) quest->UpdateGuildRadeList();
    }
    me->PeriodMailTimeMinus();
}

// Without a main screen the tooltip is dropped.
void NLobby::SetLobbyTooltip(const char* text, NUiButton* button, int placement, float seconds) {
    if (NUiGameLobby* lobby = m_UiGameLobbyMgr.getUiGameLobby())
        lobby->SetLobbyTooltip(text, button, placement, seconds);
}

// Asks for the mail list every 3 seconds until StopCallbackIga removes the tick. m_bMailPoll is
// changed together with the tick, so the two must not be switched separately.
void NLobby::StartCallbackIga() {
    schedule([](float) { g_Http->SendMailListReq(); }, kIgaTick, 3.0f);
    g_pNMyInfo->m_bMailPoll = true;
}

void NLobby::StopCallbackIga() {
    unschedule(kIgaTick);
    g_pNMyInfo->m_bMailPoll = false;
}
