#include "lobby/NLobby.h"

NLobby* g_pNLobby = NLobby::GetInstance();

NLobby::NLobby() = default;

NLobby::~NLobby() {
    m_UiGameLobbyMgr.Clear();
}
