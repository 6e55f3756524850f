#pragma once

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

class NUiProgressBar;

// The monster card: one monster in full and, for an owned monster opened from the box, the buttons that
// act on it (lock, party, enhance, evolve, sell). It also counts up the stats after an enhancement.
class NUiGamePopUpInfo : public NUiGamePopUpBase {
    NUI_HOLD(NUiPane, UiPaneLayout)
    NUI_HOLD(NUiResizePane, UiResizeBg)
    NUI_HOLD(NUiPane, UiPaneBtns)
    NUI_HOLD(NUiPane, UiPaneExp)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiButton, UiBtnLock)
    NUI_HOLD(NUiText, UiTextExp)
    NUI_HOLD(NUiProgressBar, UiBarExp)
    NUI_HOLD(NUiPane, UiPaneAtt)
    NUI_HOLD(NUiPane, UiPaneCharImg)
    NUI_HOLD(NUiPane, UiPaneParBack)
    NUI_HOLD(NUiPane, UiPaneParFront)
    NUI_HOLD(NUiButton, UiBtnAttackType)
    NUI_HOLD(NUiButton, UiBtnFriendIcon)
    NUI_HOLD(NUiButton, UiBtnSell)
    NUI_HOLD(NUiText, UiTextEnLevel)
    NUI_HOLD(NUiText, UiTextLeaderSkillName)
    NUI_HOLD(NUiText, UiTextLeaderSkillInfo)
    NUI_HOLD(NUiText, UiTextNormalSkillName)
    NUI_HOLD(NUiText, UiTextNormalSkillInfo)
    NUI_HOLD(NUiPane, UiPaneSKillInfo)
    NUI_HOLD(NUiPane, UiPaneEnhanceResult)
    NUI_HOLD(NUiPane, UiPanePar)
    NUI_HOLD(NUiResizePane, UiResizeIconEdge)
    NUI_HOLD(NUiPane, UiPaneIconTip)
    NUI_HOLD(NUiResizePane, UiResizeIconTip)
    NUI_HOLD(NUiText, UiTextIconTip)

public:
    static constexpr const char* kNgui = "gui_popup_info.ngui";
    static constexpr int kTipActionTag = 929;

    // Opens the card of an owned monster in the box's form; null (and nothing opens) when it is not owned.
    static NUiGamePopUpInfo* OpenOwned(int serverIdx);

    ~NUiGamePopUpInfo() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    virtual void SetInfo(const stPlayerInfo& monster, bool maxLevelView, bool otherMonster,
                         bool fromReadyScreen);
    // Shows a monster just enhanced: the card opens on the monster before and counts up to it.
    virtual void SetEnhanceResult(const stPlayerInfo& enhanced);
    virtual void SetLock(bool locked);
    bool IsLock() const { return m_bLock; }
    const stPlayerInfo& GetInfo() const { return m_Info; }
    void SetIconTip(NUiButton* icon, const char* text);

    void OnCloseBtn(engine::Ref* sender, unsigned event);
    void OnLockUp(engine::Ref* sender, unsigned event);
    void OnPartyChangeUp(engine::Ref* sender, unsigned event);
    void OnEnhanceUp(engine::Ref* sender, unsigned event);
    void OnEvolutionUp(engine::Ref* sender, unsigned event);
    void OnSellUp(engine::Ref* sender, unsigned event);
    void OnAttackTypeIconUp(engine::Ref* sender, unsigned event);
    void OnFriendSkillIconUp(engine::Ref* sender, unsigned event);
    void OnTipActionEnd();
    void OnEnhanceResultTime(float dt);
    void OnCreateParticleTick(float dt);
    // A firework in the result area; unless forced, one call in five adds none.
    void CreateParticle(bool force);

    int m_ServerIdx = -1;
    int m_CharTableId = -1;
    int m_ResultStep = 0;

private:
    // The owned monster the buttons act on, or null.
    stPlayerInfo* Owned() const;
    void StopEnhanceResult();

    stCharStatusUi m_StatusUi[3];
    engine::RefPtr<NUiPane> m_GradeStars[6];
    engine::RefPtr<NUiPane> m_GradeSlots[6];
    bool m_bLock = false;
    bool m_bCounting = false;
    stPlayerInfo m_Info;
};
