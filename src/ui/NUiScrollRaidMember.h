/*
 * Declares the member list's two-level row: a row item owns a fixed array of slots, and each slot
 * pairs its widgets with the UID of the member it shows.
 */
#pragma once

#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

struct stUiRaidMemberSlot {
    NUI_HOLD(NUiPane, UiPaneNum)
    NUI_HOLD(NUiText, UiTextNum)
public:
    virtual ~stUiRaidMemberSlot() { Clear(); }
    void Clear();
    stCharSlotUi m_CharSlotUi;
    // The UID of the member shown, or 0 while the slot is empty.
    int m_nUID = 0;
};

struct stUiRaidMemberItem {
    NUI_HOLD(NUiPane, UiPane)
public:
    // Used for the array size, the row count and the member index alike, so these stay in step.
    static constexpr int kSlotCount = 4;
    virtual ~stUiRaidMemberItem() { Clear(); }
    void Clear();
    stUiRaidMemberSlot m_Slot[kSlotCount];
};

struct stGuildMemberInfo;

// My guild's members in rows of four, to pick the raid or guild-battle party.
class NUiScrollRaidMember : public NUiScrollList<stUiRaidMemberItem> {
public:
    using stUiRaidMemberItem = ::stUiRaidMemberItem;
    using stUiRaidMemberSlot = ::stUiRaidMemberSlot;
    void SetItemInfo(stUiRaidMemberSlot* slot, stGuildMemberInfo* member);
    void OnSlotBtnUp(engine::Ref* sender, unsigned event);
    void OnSlotBtnDownTime(engine::Ref* sender, unsigned event);
    int GetBtnUID(NUiButton* button);
    int GetMaxUiItemCount() override;
    void AddItem() override;

protected:
    void FillRow(int row, int index) override;
};
