#include "lobby/NUiGameLobbyMgr.h"

#include "lobby/NUiGameChat.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameGuild.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameMission.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"

namespace {

template <typename T>
void Assign(T*& slot, T* screen) {
    if (slot == screen) return;
    if (screen) screen->retain();
    if (slot) slot->release();
    slot = screen;
}

}  // namespace

NUiGameLobbyMgr::NUiGameLobbyMgr() = default;

NUiGameLobbyMgr::~NUiGameLobbyMgr() {
    Clear();
}

void NUiGameLobbyMgr::setUiGameLobby(NUiGameLobby* screen) {
    Assign(m_UiGameLobby, screen);
}
void NUiGameLobbyMgr::setUiGameQuest(NUiGameQuest* screen) {
    Assign(m_UiGameQuest, screen);
}
void NUiGameLobbyMgr::setUiGameShop(NUiGameShop* screen) {
    Assign(m_UiGameShop, screen);
}
void NUiGameLobbyMgr::setUiGameMail(NUiGameMail* screen) {
    Assign(m_UiGameMail, screen);
}
void NUiGameLobbyMgr::setUiGameGuild(NUiGameGuild* screen) {
    Assign(m_UiGameGuild, screen);
}
void NUiGameLobbyMgr::setUiGameMonster(NUiGameMonster* screen) {
    Assign(m_UiGameMonster, screen);
}
void NUiGameLobbyMgr::setUiGameGotcha(NUiGameGotcha* screen) {
    Assign(m_UiGameGotcha, screen);
}
void NUiGameLobbyMgr::setUiGameFriend(NUiGameFriend* screen) {
    Assign(m_UiGameFriend, screen);
}

void NUiGameLobbyMgr::setUiGameChat(NUiGameChat* screen) {
    Assign(m_UiGameChat, screen);
}

void NUiGameLobbyMgr::setUiGameMission(NUiGameMission* screen) {
    Assign(m_UiGameMission, screen);
}

void NUiGameLobbyMgr::Clear() {
    setUiGameLobby(nullptr);
    setUiGameQuest(nullptr);
    setUiGameShop(nullptr);
    setUiGameMail(nullptr);
    setUiGameGuild(nullptr);
    setUiGameChat(nullptr);
    setUiGameMonster(nullptr);
    setUiGameGotcha(nullptr);
    setUiGameFriend(nullptr);
    setUiGameMission(nullptr);
}
