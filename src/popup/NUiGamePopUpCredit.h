/*
 * Declares a credits window whose entries pair a role text with a name text by index, filled at
 * construction and shown through labels found once the layout is loaded.
 */
#pragma once

#include <string>

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

class NUiPane;
class NUiScrollView;
class NUiText;

// The credits window: the makers' roles, a line for the player and, until taken, a one-time gift.
class NUiGamePopUpCredit : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_credit.ngui";
    static constexpr int kEntryCount = 5;

    // Plain pointers into the pane tree; any of them stays null when its pane or label was not
    // found, so check before use.
    struct stUiCredit {
        NUiPane* UiPane = nullptr;
        NUiText* UiTextClass = nullptr;
        NUiText* UiTextName = nullptr;
    };

    NUiGamePopUpCredit();

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    // The gift answer succeeded: the gift area goes.
    virtual void OnRecvGift();
    void OnCloseBtn(engine::Ref* sender, unsigned event);
    void OnGiftBtn(engine::Ref* sender, unsigned event);

    NUiScrollView* getUiScroll() const { return m_UiScroll; }
    NUiPane* getUiPaneItem() const { return m_UiPaneItem; }
    NUiPane* getUiPaneLogo() const { return m_UiPaneLogo; }
    // An index out of range gives entry 0 instead of reading past the array.
    const stUiCredit& GetCreditItem(int i) const { return m_CreditItem[i < 0 || i >= kEntryCount ? 0 : i]; }

private:
    void InitCredit();

    NUiScrollView* m_UiScroll = nullptr;
    NUiPane* m_UiPaneItem = nullptr;
    NUiPane* m_UiPaneLogo = nullptr;
    stMoveUi m_MoveUi[2];
    stUiCredit m_CreditItem[kEntryCount];
    // Index i here, in m_CreditName and in m_CreditItem is the same entry.
    std::string m_CreditClass[kEntryCount];
    std::string m_CreditName[kEntryCount];
};
