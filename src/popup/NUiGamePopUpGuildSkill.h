#pragma once

#include "popup/NUiGamePopUpBase.h"

// Placeholder of the guild-skill window: its redraw and its buy pane.
class NUiGamePopUpGuildSkill : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    virtual void UpdateSkillInfo() {}
    virtual void SetVisibleBuy(bool visible) {}
};
