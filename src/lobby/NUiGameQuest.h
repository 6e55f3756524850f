#pragma once

#include "engine/scene/Node.h"

// Placeholder of the quest screen: the refresh of its player-versus-player block, which does nothing until
// the screen is built.
class NUiGameQuest : public engine::Node {
public:
    virtual void UpdateMyBattleInfo() {}
};
