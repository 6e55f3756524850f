#pragma once

#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

struct stUiGuildMemberItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiPane, UiPaneIcon)
    NUI_HOLD(NUiText, UiTextLevel)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiButton, UiBtnInfo)
public:
    virtual ~stUiGuildMemberItem() { Clear(); }
    void Clear();
    stCharFriendUi m_CharUi;
    int m_nUID = 0;
};

struct stGuildMemberInfo;

// The members of my guild (guild screen) or of another guild (the guild information popup).
class NUiScrollGuildMember : public NUiScrollList<stUiGuildMemberItem> {
public:
    using stUiGuildMemberItem = ::stUiGuildMemberItem;
    void SetItemInfo(stUiGuildMemberItem* row, stGuildMemberInfo* member);
    void OnInfoBtnUp(engine::Ref* sender, unsigned event);
    int GetMaxUiItemCount() override;
    void AddItem() override;

    // Set by the creator before CreateItem.
    bool m_bMyGuild = true;

protected:
    void FillRow(int row, int index) override;
};
