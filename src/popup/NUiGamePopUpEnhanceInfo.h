#pragma once

#include "anim/NKoAniAction.h"
#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

class NUiProgressBar;

// The enhancement window: the base, its five materials, the price and the experience gained, and the
// outcome with its level count-up.
class NUiGamePopUpEnhanceInfo : public NUiGamePopUpBase {
    NUI_HOLD(NUiText, UiTextCurExp)
    NUI_HOLD(NUiText, UiTextNextExp)
    NUI_HOLD(NUiText, UiTextGoalLevel)
    NUI_HOLD(NUiProgressBar, UiBarExp)
    NUI_HOLD(NUiPane, UiPaneAttackType)
    NUI_HOLD(NUiText, UiTextAttackType)
    NUI_HOLD(NUiPane, UiPaneFriendIcon)
    NUI_HOLD(NUiPane, UiPaneSrc)
    NUI_HOLD(NUiText, UiTextNeedMoeny)
    NUI_HOLD(NUiText, UiTextGetExp)
    NUI_HOLD(NUiPane, UiPaneResult)
    NUI_HOLD(NUiPane, UipaneResultAni)
    NUI_HOLD(NUiText, UiTextResult)
    NUI_HOLD(NKoAniAction, AniResult)

public:
    static constexpr const char* kNgui = "gui_popup_enhance_info.ngui";
    static constexpr const char* kResultAni = "UI_Enchantresult.nani";
    static constexpr int kSrcCount = 5;
    // Tag of material slot j's button; its parts follow it.
    static constexpr int SrcSlotTag(int j) { return 64 + 5 * j; }
    // Tag of the first widget of status row k: bonus bar, bar, text, bonus text, gain bar, gain text.
    static constexpr int StatusRowTag(int k) { return 34 + 8 * k; }

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    // Nothing opens this window with a base yet.
    virtual void UpdateInfo() {}
    void SetResultMobInfo(int kind, const stPlayerInfo& before, const stPlayerInfo& after);
    void PlayResult();
    void OnBarWrap(engine::Ref* sender, unsigned event);
    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnConfirmUp(engine::Ref* sender, unsigned event) {}
    void OnTargetLongPress(engine::Ref* sender, unsigned event);

    stCharSlotUi& GetTargetSlot() { return m_TargetSlot; }
    stCharSlotUi& GetSrcSlot(int j) { return m_SrcSlot[j]; }
    stStatusEnhanceUi* GetStatusUi() { return m_StatusUi; }
    int GetShownLevel() const { return m_ShownLevel; }

private:
    void ShowLevel(int level);
    // The experience the next-experience text counts to at the shown level.
    int NextExpGoal() const;

    stCharSlotUi m_TargetSlot;
    stCharSlotUi m_SrcSlot[kSrcCount];
    stStatusEnhanceUi m_StatusUi[3];
    stPlayerInfo m_Before;
    stPlayerInfo m_After;
    int m_ShownLevel = 0;
};
