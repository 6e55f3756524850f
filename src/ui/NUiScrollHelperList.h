#pragma once

#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

struct stHelperInfo;

// One helper row.
struct stUiHelperListItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiPane, UiPaneFriendIcon)
    NUI_HOLD(NUiText, UiTextFriendRank)
    NUI_HOLD(NUiText, UiTextFriendName)
    NUI_HOLD(NUiText, UiTextPoint)
    NUI_HOLD(NUiResizePane, UiResizeSelect)
public:
    virtual ~stUiHelperListItem() { Clear(); }
    void Clear();
    stCharSlotWithSkillUi m_CharSlotUi;
    stCharStatusUi m_StatusUi[3];
    int m_nHelperUID = 0;
};

// The helpers offered for the next quest battle; a press selects one, a long press on its slot shows the
// monster card.
class NUiScrollHelperList : public NUiScrollList<stUiHelperListItem> {
public:
    using stUiHelperListItem = ::stUiHelperListItem;

    void SetItemInfo(stUiHelperListItem* row, stHelperInfo* helper);
    void SetSelectFriendIdx(int rowIndex);
    void OnFriendUp(engine::Ref* sender, unsigned event);
    void OnFriendTouchTimer(engine::Ref* sender, unsigned event);
    int GetFriendBtnIdx(NUiButton* button);
    int GetFriendCharBtnIdx(NUiButton* button);

    int GetMaxUiItemCount() override;
    void AddItem() override;

protected:
    void FillRow(int row, int index) override;
    // Copies take offsets above every tag of the quest screen at the time they are made.
    int GetRowTagOffset(int n) override;
};
