#pragma once

#include "popup/NUiGamePopUpBase.h"

// The choice between the guild raid and the guild battle; the quest screen then opens on that list.
class NUiGamePopUpGuildArena : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_guild_arena.ngui";

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnRadeUp(engine::Ref* sender, unsigned event);
    void OnPvPUp(engine::Ref* sender, unsigned event);

private:
    void OpenQuest(int mode);
};
