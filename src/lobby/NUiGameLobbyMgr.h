#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class NUiGameLobby;
class NUiGameQuest;
class NUiGameShop;
class NUiGameMail;
class NUiGameGuild;
class NUiGameChat;
class NUiGameMonster;
class NUiGameGotcha;
class NUiGameFriend;
class NUiGameMission;

// The lobby's screen manager: holds the screens that the account model talks to. Each getter answers null
// while that screen has not been made.
class NUiGameLobbyMgr : public engine::Node {
public:
    NUiGameLobbyMgr();
    ~NUiGameLobbyMgr() override;

    virtual NUiGameLobby* getUiGameLobby() const { return m_UiGameLobby; }
    virtual void setUiGameLobby(NUiGameLobby* screen);
    virtual NUiGameQuest* getUiGameQuest() const { return m_UiGameQuest; }
    virtual void setUiGameQuest(NUiGameQuest* screen);
    virtual NUiGameShop* getUiGameShop() const { return m_UiGameShop; }
    virtual void setUiGameShop(NUiGameShop* screen);
    virtual NUiGameMail* getUiGameMail() const { return m_UiGameMail; }
    virtual void setUiGameMail(NUiGameMail* screen);
    virtual NUiGameGuild* getUiGameGuild() const { return m_UiGameGuild; }
    virtual void setUiGameGuild(NUiGameGuild* screen);
    virtual NUiGameChat* getUiGameChat() const { return m_UiGameChat; }
    virtual void setUiGameChat(NUiGameChat* screen);
    virtual NUiGameMonster* getUiGameMonster() const { return m_UiGameMonster; }
    virtual void setUiGameMonster(NUiGameMonster* screen);
    virtual NUiGameGotcha* getUiGameGotcha() const { return m_UiGameGotcha; }
    virtual void setUiGameGotcha(NUiGameGotcha* screen);
    virtual NUiGameFriend* getUiGameFriend() const { return m_UiGameFriend; }
    virtual void setUiGameFriend(NUiGameFriend* screen);
    virtual NUiGameMission* getUiGameMission() const { return m_UiGameMission; }
    virtual void setUiGameMission(NUiGameMission* screen);

    // Releases every screen.
    void Clear();

private:
    NUiGameLobby* m_UiGameLobby = nullptr;
    NUiGameQuest* m_UiGameQuest = nullptr;
    NUiGameShop* m_UiGameShop = nullptr;
    NUiGameMail* m_UiGameMail = nullptr;
    NUiGameGuild* m_UiGameGuild = nullptr;
    NUiGameChat* m_UiGameChat = nullptr;
    NUiGameMonster* m_UiGameMonster = nullptr;
    NUiGameGotcha* m_UiGameGotcha = nullptr;
    NUiGameFriend* m_UiGameFriend = nullptr;
    NUiGameMission* m_UiGameMission = nullptr;

public:
    signed char m_CurUiType = 0;
    bool m_bOpenBook = false;
};
