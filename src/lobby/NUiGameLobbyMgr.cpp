/*
 * Holds one reference-counted slot per lobby screen and maps the screen ids 0 to 10 onto those
 * slots. Init makes the main screen and attaches it to the driver's node, while CreateScreen makes
 * one of the other ten without attaching it. A change of visible screen is only requested here:
 * SetLobbyUiVisible hands the id to g_pNLobby, which carries it out. Each slot is written through
 * its setter, so the retain and release counts stay balanced.
 */
#include "lobby/NUiGameLobbyMgr.h"

#include <type_traits>

#include "app/bridge/NIndicator.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameGuild.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMission.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameOption.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"

namespace {

// Shared by the slot setters. The new screen is retained before the old one is released, and
// setting the same pointer again changes no count. Passing null just empties the slot.
template <typename T>
void Assign(T*& slot, T* screen) {
    if (slot == screen) return;
    if (screen) screen->retain();
    if (slot) slot->release();
    slot = screen;
}

// Screens built on the screen root put themselves into the autorelease pool; the plain ones do not.
template <typename T>
T* Make() {
    // The caller has to store the result in a slot: that retain is what keeps the screen alive
    // once the autorelease pool lets go of it.
    T* screen = new T();
    if constexpr (!std::is_base_of_v<NUiGame, T>) screen->autorelease();
    return screen;
}

// Screens derived from NUiGame are set up by Init, plain nodes by the engine's init. The cast
// picks the right one from a Node pointer.
bool InitScreen(engine::Node* screen) {
    if (auto* game = dynamic_cast<NUiGame*>(screen)) return game->Init();
    return screen->init();
}

}  // namespace

NUiGameLobbyMgr::NUiGameLobbyMgr() = default;

NUiGameLobbyMgr::~NUiGameLobbyMgr() {
    setUiGameLobby(nullptr);
    setUiGameQuest(nullptr);
    setUiGameMonster(nullptr);
    setUiGameShop(nullptr);
    setUiGameGotcha(nullptr);
    setUiGameFriend(nullptr);
    setUiGameOption(nullptr);
    setUiGameMail(nullptr);
    setUiGameMission(nullptr);
    setUiGameGuild(nullptr);
    setUiGameChat(nullptr);
}

void NUiGameLobbyMgr::setUiGameLobby(NUiGameLobby* screen) {
    Assign(m_UiGameLobby, screen);
}
void NUiGameLobbyMgr::setUiGameQuest(NUiGameQuest* screen) {
    Assign(m_UiGameQuest, screen);
}
void NUiGameLobbyMgr::setUiGameMonster(NUiGameMonster* screen) {
    Assign(m_UiGameMonster, screen);
}
void NUiGameLobbyMgr::setUiGameShop(NUiGameShop* screen) {
    Assign(m_UiGameShop, screen);
}
void NUiGameLobbyMgr::setUiGameGotcha(NUiGameGotcha* screen) {
    Assign(m_UiGameGotcha, screen);
}
void NUiGameLobbyMgr::setUiGameFriend(NUiGameFriend* screen) {
    Assign(m_UiGameFriend, screen);
}
void NUiGameLobbyMgr::setUiGameOption(NUiGameOption* screen) {
    Assign(m_UiGameOption, screen);
}
void NUiGameLobbyMgr::setUiGameMail(NUiGameMail* screen) {
    Assign(m_UiGameMail, screen);
}
void NUiGameLobbyMgr::setUiGameMission(NUiGameMission* screen) {
    Assign(m_UiGameMission, screen);
}
void NUiGameLobbyMgr::setUiGameGuild(NUiGameGuild* screen) {
    Assign(m_UiGameGuild, screen);
}
void NUiGameLobbyMgr::setUiGameChat(NUiGameChat* screen) {
    Assign(m_UiGameChat, screen);
}

// Calling it again is harmless to an existing main screen: it resets m_CurUiType and reports
// success without building a second one.
bool NUiGameLobbyMgr::Init() {
    m_CurUiType = 0;
    if (!g_pNLobby->m_UiNode) return false;
    if (m_UiGameLobby) return true;
    NUiGameLobby* lobby = Make<NUiGameLobby>();
    // Stored before Init runs, so getUiGameLobby already returns the screen during that call. On
    // failure Clear empties this slot along with the others.
    setUiGameLobby(lobby);
    if (!lobby->Init()) {
        Clear();
        return false;
    }
    g_pNLobby->m_UiNode->addChild(lobby);
    return true;
}

// Each call overwrites m_bOpenBook, so a later call with false cancels an earlier true.
void NUiGameLobbyMgr::SetLobbyUiVisible(char id, bool book) {
    m_bOpenBook = book;
    g_pNIndicator->StartIndicator(true);
    g_pNLobby->StartUpdateInitUIGame(id);
}

void NUiGameLobbyMgr::ShowShopPage(char page) {
    if (!m_UiGameShop) g_pNLobby->MakeLobbyScreen(eLOBBY_UI_SHOP);
    SetLobbyUiVisible(eLOBBY_UI_SHOP, false);
    // Tested again because making the shop can leave the slot null; the switch is requested either
    // way.
    if (m_UiGameShop) m_UiGameShop->SetSubUiType(page);
}

void NUiGameLobbyMgr::Clear() {
    setUiGameLobby(nullptr);
    setUiGameQuest(nullptr);
    setUiGameMonster(nullptr);
    setUiGameShop(nullptr);
    setUiGameGotcha(nullptr);
    setUiGameFriend(nullptr);
    setUiGameOption(nullptr);
    setUiGameMail(nullptr);
    setUiGameMission(nullptr);
    setUiGameGuild(nullptr);
    setUiGameChat(nullptr);
    // The slots are already empty here, so removing the children drops the references held by the
    // node tree.
    if (g_pNLobby && g_pNLobby->m_UiNode) g_pNLobby->m_UiNode->removeAllChildren();
}

void NUiGameLobbyMgr::SetResetTouch() {
    if (m_UiGameLobby) m_UiGameLobby->SetResetTouch();
}

// The ids do not follow the order of the fields or setters: mail is 6 and option is 9. Null means
// either an unknown id or a screen that has not been made.
engine::Node* NUiGameLobbyMgr::GetScreen(int id) const {
    switch (id) {
        case 0:
            return m_UiGameLobby;
        case 1:
            return m_UiGameQuest;
        case 2:
            return m_UiGameMonster;
        case 3:
            return m_UiGameShop;
        case 4:
            return m_UiGameGotcha;
        case 5:
            return m_UiGameFriend;
        case 6:
            return m_UiGameMail;
        case 7:
            return m_UiGameMission;
        case 8:
            return m_UiGameGuild;
        case 9:
            return m_UiGameOption;
        case 10:
            return m_UiGameChat;
        default:
            return nullptr;
    }
}

// Id 0 is refused, since the main screen comes from Init. An occupied slot is replaced, and the
// setter releases the screen it held.
bool NUiGameLobbyMgr::CreateScreen(int id) {
    engine::Node* screen = nullptr;
    switch (id) {
        case 1:
            setUiGameQuest(Make<NUiGameQuest>());
            break;
        case 2:
            setUiGameMonster(Make<NUiGameMonster>());
            break;
        case 3:
            setUiGameShop(Make<NUiGameShop>());
            break;
        case 4:
            setUiGameGotcha(Make<NUiGameGotcha>());
            break;
        case 5:
            setUiGameFriend(Make<NUiGameFriend>());
            break;
        case 6:
            setUiGameMail(Make<NUiGameMail>());
            break;
        case 7:
            setUiGameMission(Make<NUiGameMission>());
            break;
        case 8:
            setUiGameGuild(Make<NUiGameGuild>());
            break;
        case 9:
            setUiGameOption(Make<NUiGameOption>());
            break;
        case 10:
            setUiGameChat(Make<NUiGameChat>());
            break;
        default:
            return false;
    }
    // Read back through GetScreen to get a Node pointer for InitScreen, so the two switches must
    // give each id the same slot.
    screen = GetScreen(id);
    return screen && InitScreen(screen);
}
