#pragma once

#include "popup/NUiGamePopUpBase.h"

// Placeholder of the guild-skill window: its redraw and its buy pane.
class NUiGamePopUpGuildSkill : public NUiGamePopUpBase {
public:
    virtual void UpdateSkillInfo() {}
    virtual void SetVisibleBuy(bool visible) {}
};
