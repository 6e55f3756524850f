#pragma once

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

struct TblGuildSKill;

// The guild's skill tree: four kinds by ten levels from the guild skill table; the master buys a missing
// level with guild points or gems.
class NUiGamePopUpGuildSkill : public NUiGamePopUpBase {
    NUI_HOLD(NUiPane, UiPaneBuy)
    NUI_HOLD(NUiText, UiTextHavePoint)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiText, UiTextInfo)
    NUI_HOLD(NUiText, UiTextPricePoint)
    NUI_HOLD(NUiText, UiTextPriceCash)
    NUI_HOLD(NUiPane, UiPaneIcon)

public:
    static constexpr const char* kNgui = "gui_popup_guild_skill.ngui";
    static constexpr int kLevelCount = 10;
    static constexpr int kKindCount = 4;

    struct stGuildSkillSlot {
        NUI_HOLD(NUiButton, UiBtn)
        NUI_HOLD(NUiPane, UiPaneBg)
        NUI_HOLD(NUiPane, UiPaneIcon)
        NUI_HOLD(NUiPane, UiPaneLock)
    public:
        int m_SkillID = 0;
        void Clear();
    };
    struct stGuildSkillItem {
        NUI_HOLD(NUiPane, UiPane)
    public:
        stGuildSkillSlot m_Slot[kKindCount];
        void Clear();
    };

    ~NUiGamePopUpGuildSkill() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void OnCompleteClose(engine::Node* node) override;
    void Clear() override;

    // Redraws the points and every slot from the guild model.
    virtual void UpdateSkillInfo();
    virtual void SetVisibleBuy(bool visible);

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnCloseBuyUp(engine::Ref* sender, unsigned event);
    void OnBuyPoint(engine::Ref* sender, unsigned event);
    void OnBuyCash(engine::Ref* sender, unsigned event);
    void OnSkillUp(engine::Ref* sender, unsigned event);
    void SetIconTip(NUiButton* button, const char* text);

    stGuildSkillItem& GetSkillItem(int level) {
        return m_SkillItem[level < 0 || level >= kLevelCount ? 0 : level];
    }
    int GetSelectSkillID() const { return m_SelectSkillID; }
    stUiTip& GetTip() { return m_Tip; }

    // The tooltip both guild windows show over a button: above it, for two seconds, then faded and hidden.
    static void ShowGuildTip(stUiTip& tip, NUiButton* button, const char* text);
    static void OnTipActionEnd(engine::Node* pane);

private:
    void InitSkill();
    // The table row of the slot whose button was tapped, or null.
    const TblGuildSKill* GetBtnTbID(engine::Ref* sender) const;

    stGuildSkillItem m_SkillItem[kLevelCount];
    int m_SelectSkillID = -1;
    stUiTip m_Tip;
};
