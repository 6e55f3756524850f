#pragma once

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

// The enhancement base chosen for the enhancement window: its slot, stats and skills, and a confirm that
// goes on to that window.
class NUiGamePopUpEnhanceTarget : public NUiGamePopUpBase {
    NUI_HOLD(NUiText, UiTextNewLeaderSkillName)
    NUI_HOLD(NUiText, UiTextNewLeaderSkillInfo)
    NUI_HOLD(NUiText, UiTextNewNormalSkillName)
    NUI_HOLD(NUiText, UiTextNewNormalSkillInfo)
    NUI_HOLD(NUiText, UiTextNewNormalSkillTurn)
    NUI_HOLD(NUiPane, UiPaneAttackType)
    NUI_HOLD(NUiText, UiTextAttackType)
    NUI_HOLD(NUiPane, UiPaneFriendIcon)

public:
    static constexpr const char* kNgui = "gui_popup_enhance_target.ngui";

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    void SetTargetInfo(int serverIdx);
    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnConfirmUp(engine::Ref* sender, unsigned event);
    void OnSlotLongPress(engine::Ref* sender, unsigned event);

    stCharSlotUi& GetSlotUi() { return m_SlotUi; }
    stStatusUi* GetStatusUi() { return m_StatusUi; }

    int m_TargetIdx = -1;

private:
    stCharSlotUi m_SlotUi;
    stStatusUi m_StatusUi[3];
};
