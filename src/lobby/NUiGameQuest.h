#pragma once

#include "engine/scene/Node.h"

// The quest screen: the refresh of its player-versus-player block, which has nothing to show yet.
class NUiGameQuest : public engine::Node {
public:
    virtual void UpdateMyBattleInfo() {}
    // The raid and guild-battle reward buttons of the top bar; null until the screen builds them.
    virtual engine::Node* getUiBtnTopGuildRadeReward() { return nullptr; }
    virtual engine::Node* getUiBtnTopGuildPvPReward() { return nullptr; }
    virtual void SetSubUiType(int type) { m_SubUiType = static_cast<signed char>(type); }

    signed char m_SubUiType = 0;
};
