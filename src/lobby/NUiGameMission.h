#pragma once

#include "engine/scene/Node.h"

// Placeholder of the mission screen: the redraws its answers ask for, which do nothing until the screen is
// built.
class NUiGameMission : public engine::Node {
public:
    virtual void UpdateMenuNew() {}
    virtual void ReUpdateItemList() {}
};
