#pragma once

#include "engine/scene/Node.h"

class NUiScrollFriend;

// The quest screen: the refreshes the answers ask for, which have nothing to show yet.
class NUiGameQuest : public engine::Node {
public:
    virtual void UpdateMyBattleInfo() {}
    virtual void SetSubUiType(int type) { m_SubUiType = static_cast<signed char>(type); }
    virtual NUiScrollFriend* getUiScrollFriend() { return nullptr; }
    // The PvP, raid and guild-battle reward buttons of the top bar; null until the screen builds them.
    virtual engine::Node* getUiBtnTopPvPReward() { return nullptr; }
    virtual engine::Node* getUiBtnTopGuildRadeReward() { return nullptr; }
    virtual engine::Node* getUiBtnTopGuildPvPReward() { return nullptr; }

    signed char m_SubUiType = 0;
};
