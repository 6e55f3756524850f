#pragma once

#include "engine/scene/Node.h"

// The quest screen: the refresh of its player-versus-player block, which has nothing to show yet.
class NUiGameQuest : public engine::Node {
public:
    virtual void UpdateMyBattleInfo() {}
};
