/*
 * Declares a list whose rows hold their panes and buttons next to the id of the guild they show,
 * so that a press can be traced back to a guild.
 */
#pragma once

#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

struct stUiGuildRankItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiPane, UiPaneIcon)
    NUI_HOLD(NUiText, UiTextLevel)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiText, UiTextScore)
    NUI_HOLD(NUiButton, UiBtnInfo)
public:
    virtual ~stUiGuildRankItem() { Clear(); }
    void Clear();
    // Stays 0 until SetItemInfo fills the row.
    int m_nGuildID = 0;
};

struct stGuildRankInfo;

// The guild ranking; a row opens that guild.
class NuiScrollGuildRank : public NUiScrollList<stUiGuildRankItem> {
public:
    using stUiGuildRankItem = ::stUiGuildRankItem;
    void SetItemInfo(stUiGuildRankItem* row, stGuildRankInfo* rank);
    void OnInfoBtnUp(engine::Ref* sender, unsigned event);
    int GetMaxUiItemCount() override;
    void AddItem() override;

protected:
    // The row counts within the list's holders, the index within the ranking records.
    void FillRow(int row, int index) override;
};
