/*
 * Declares the holder of one applicant row and the list that keeps a pool of them.
 */
#pragma once

#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

struct stUiGuildApprovalItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiText, UiTextLevel)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiButton, UiBtnYes)
    NUI_HOLD(NUiButton, UiBtnNo)
public:
    // Clear drops the held widgets, which stay in the screen's tree.
    virtual ~stUiGuildApprovalItem() { Clear(); }
    void Clear();
    stCharFriendUi m_CharUi;
    // The applicant last written to this row, 0 before the first fill; not a row or record index.
    int m_nUID = 0;
};

struct stGuildApprovalWaitInfo;

// The players waiting for approval to join my guild.
class NUiScrollGuildApproval : public NUiScrollList<stUiGuildApprovalItem> {
public:
    using stUiGuildApprovalItem = ::stUiGuildApprovalItem;
    void SetItemInfo(stUiGuildApprovalItem* row, stGuildApprovalWaitInfo* applicant);
    void OnInfoBtnUp(engine::Ref* sender, unsigned event);
    void OnYesBtnUp(engine::Ref* sender, unsigned event);
    void OnNoBtnUp(engine::Ref* sender, unsigned event);
    int GetMaxUiItemCount() override;
    void AddItem() override;

protected:
    // The base class calls this only for an index below GetMaxUiItemCount.
    void FillRow(int row, int index) override;
};
