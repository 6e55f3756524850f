#pragma once

#include "engine/scene/Node.h"

class NUiGameLobby;
class NUiGameQuest;
class NUiGameMonster;
class NUiGameShop;
class NUiGameGotcha;
class NUiGameFriend;
class NUiGameOption;
class NUiGameMail;
class NUiGameMission;
class NUiGameGuild;
class NUiGameChat;

// The lobby's screen manager: holds the eleven lobby screens, each null until it has been made, and makes
// the lobby main screen at lobby start.
class NUiGameLobbyMgr : public engine::Node {
public:
    NUiGameLobbyMgr();
    ~NUiGameLobbyMgr() override;

    // Makes the lobby main screen under the driver's screen node; false when it cannot be made.
    bool Init();
    // The one way to change the visible screen: the switch runs on the next frame, input blocked until then.
    void SetLobbyUiVisible(char id, bool book);
    // Switches to the shop on one of its pages (0 gems, 1 box slots, 2 stamina), making the shop first when
    // it is not there yet, so that it does not open on its first page instead.
    void ShowShopPage(char page);
    // Releases every screen and empties the driver's screen node.
    void Clear();
    void SetResetTouch();
    void Update(float dt) {}

    virtual NUiGameLobby* getUiGameLobby() const { return m_UiGameLobby; }
    virtual void setUiGameLobby(NUiGameLobby* screen);
    virtual NUiGameQuest* getUiGameQuest() const { return m_UiGameQuest; }
    virtual void setUiGameQuest(NUiGameQuest* screen);
    virtual NUiGameMonster* getUiGameMonster() const { return m_UiGameMonster; }
    virtual void setUiGameMonster(NUiGameMonster* screen);
    virtual NUiGameShop* getUiGameShop() const { return m_UiGameShop; }
    virtual void setUiGameShop(NUiGameShop* screen);
    virtual NUiGameGotcha* getUiGameGotcha() const { return m_UiGameGotcha; }
    virtual void setUiGameGotcha(NUiGameGotcha* screen);
    virtual NUiGameFriend* getUiGameFriend() const { return m_UiGameFriend; }
    virtual void setUiGameFriend(NUiGameFriend* screen);
    virtual NUiGameOption* getUiGameOption() const { return m_UiGameOption; }
    virtual void setUiGameOption(NUiGameOption* screen);
    virtual NUiGameMail* getUiGameMail() const { return m_UiGameMail; }
    virtual void setUiGameMail(NUiGameMail* screen);
    virtual NUiGameMission* getUiGameMission() const { return m_UiGameMission; }
    virtual void setUiGameMission(NUiGameMission* screen);
    virtual NUiGameGuild* getUiGameGuild() const { return m_UiGameGuild; }
    virtual void setUiGameGuild(NUiGameGuild* screen);
    virtual NUiGameChat* getUiGameChat() const { return m_UiGameChat; }
    virtual void setUiGameChat(NUiGameChat* screen);

    // The screen of an id (0 to 10) as a node, or null.
    engine::Node* GetScreen(int id) const;
    // Makes, stores and initialises the screen of an id (1 to 10); false when its init failed.
    bool CreateScreen(int id);

private:
    NUiGameLobby* m_UiGameLobby = nullptr;
    NUiGameQuest* m_UiGameQuest = nullptr;
    NUiGameMonster* m_UiGameMonster = nullptr;
    NUiGameShop* m_UiGameShop = nullptr;
    NUiGameGotcha* m_UiGameGotcha = nullptr;
    NUiGameFriend* m_UiGameFriend = nullptr;
    NUiGameOption* m_UiGameOption = nullptr;
    NUiGameMail* m_UiGameMail = nullptr;
    NUiGameMission* m_UiGameMission = nullptr;
    NUiGameGuild* m_UiGameGuild = nullptr;
    NUiGameChat* m_UiGameChat = nullptr;

public:
    signed char m_CurUiType = 0;
    bool m_bOpenBook = false;
};
