#pragma once

#include "engine/scene/Node.h"

class NUiScrollFriend;

// The quest screen: the refreshes the answers ask for, which have nothing to show yet.
class NUiGameQuest : public engine::Node {
public:
    virtual void UpdateMyBattleInfo() {}
    virtual void SetSubUiType(int type) {}
    virtual NUiScrollFriend* getUiScrollFriend() { return nullptr; }
    virtual engine::Node* getUiBtnTopPvPReward() { return nullptr; }
};
