#pragma once

#include <string>

#include "engine/scene/Node.h"

// The lobby main screen: the top-bar updates, badges and the Adventure action that the account model and
// the answers call. It draws nothing yet.
class NUiGameLobby : public engine::Node {
public:
    virtual void SetCash(int cash) {}
    virtual void SetMoney(int money) {}
    virtual void SetStamina(int cur, int minutes, int seconds) {}
    virtual void UpdateShopNew() {}
    // The nickname and level in the top bar.
    virtual void SetPlayerNameRank() {}
    virtual void UpdateMailNew() {}
    virtual void UpdateMissionNew() {}
    // The ticker's new chat line.
    virtual void SetChatMsg(const char* text) {}
    virtual void UpdateMonsterNew() {}
    virtual void UpdateFriendNew() {}
    virtual void OnAdvUp(engine::Ref* sender) {}
};
