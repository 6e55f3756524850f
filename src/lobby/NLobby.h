#pragma once

#include "engine/scene/Node.h"
#include "foundation/NSingleton.h"
#include "lobby/NUiGameLobbyMgr.h"

enum eLOBBY_UI_TYPE : signed char {
    eLOBBY_UI_LOBBY = 0,
    eLOBBY_UI_QUEST = 1,
    eLOBBY_UI_MONSTER = 2,
    eLOBBY_UI_SHOP = 3,
    eLOBBY_UI_GOTCHA = 4,
    eLOBBY_UI_FRIEND = 5,
    eLOBBY_UI_MAIL = 6,
    eLOBBY_UI_MISSION = 7,
    eLOBBY_UI_GUILD = 8,
    eLOBBY_UI_OPTION = 9,
    eLOBBY_UI_CHAT = 10,
};

enum eLOBBY_RETURN_TYPE {
    eLOBBY_RETURN_LOBBY = 0,
    eLOBBY_RETURN_WORLD = 1,
    eLOBBY_RETURN_STAGE_LIST = 2,
    eLOBBY_RETURN_NEXT_STAGE = 3,
    eLOBBY_RETURN_RETRY = 4,
    eLOBBY_RETURN_PVP_AGAIN = 5,
    eLOBBY_RETURN_PVP = 6,
    eLOBBY_RETURN_RAID = 7,
    eLOBBY_RETURN_RAID_AGAIN = 8,
    eLOBBY_RETURN_GUILD_PVP_AGAIN = 9,
    eLOBBY_RETURN_GUILD_PVP = 10,
};

class NUiButton;

// The lobby driver behind the lobby scene: owns the screen manager, switches screens on a one-frame tick,
// runs the lobby's timers and routes the player after a battle.
class NLobby : public engine::Node, public NSingleton<NLobby> {
public:
    NLobby();
    ~NLobby() override;

    NUiGameLobbyMgr* GetUiGameLobbyMgr() { return &m_UiGameLobbyMgr; }

    // Lobby start; false when the lobby main screen cannot be made (no timer is then started).
    bool Init();
    void ProcLobbyStart();
    void Update(float dt) { m_UiGameLobbyMgr.Update(dt); }
    void Clear();
    void keyBackClicked();
    void keyMenuClicked() {}

    void StartUpdateInitUIGame(char id);
    void TickUpdateInitUiGame(float dt);
    // Makes lobby screen `id` (1 to 10) when it is not there and puts it into its host pane; false when it
    // failed to start (it is gone again).
    bool MakeLobbyScreen(int id);
    // (Re)schedules the hourly special-stage refresh for the next full hour.
    virtual void CreateUpdateSpecialStageTick();
    void SetLobbyTooltip(const char* text, NUiButton* button, int placement, float seconds);
    // The mail-list poll; nothing starts it in play.
    void StartCallbackIga();
    void StopCallbackIga();
    void Clear_AccountInfo() {}

    void TickStaminCheck(float dt);
    void TickRemainTimeMin(float dt);
    void TickUpdateSpecialStage(float dt);

    engine::Node* m_UiNode = nullptr;  // retained child: parent of the lobby main screen
    NUiGameLobbyMgr m_UiGameLobbyMgr;
    int m_EnhanceBaseIdx = -1;
    int m_EnhanceSrcIdx = -1;
    int m_EvolutionIdx = -1;
    int m_SellIdx = -1;
    int m_ReturnType = eLOBBY_RETURN_LOBBY;
    int m_DayEventDay = -1;
    bool m_bRefreshSpecialStage = false;
    signed char m_NextUiType = 0;

private:
    void RouteReturn();

    bool m_bSwitchPending = false;  // a scheduled switch holds one indicator level
};

extern NLobby* g_pNLobby;
