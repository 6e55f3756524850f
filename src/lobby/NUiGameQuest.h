#pragma once

#include "engine/scene/Node.h"

// Placeholder of the quest screen: only the refresh of the player-versus-player block.
class NUiGameQuest : public engine::Node {
public:
    void UpdateMyBattleInfo() { ++m_UpdateMyBattleInfoCount; }

    int m_UpdateMyBattleInfoCount = 0;
};
