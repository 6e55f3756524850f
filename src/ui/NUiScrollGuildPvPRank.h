/*
 * Declares a scrolling ranking list: a row type that keeps the widgets of one ranking entry beside
 * a guild ID, and a list type that overrides the base list's steps for counting, building and
 * filling those rows.
 */
#pragma once

#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

struct stUiGuildPvPRankItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiPane, UiPaneIcon)
    NUI_HOLD(NUiText, UiTextRank)
    NUI_HOLD(NUiText, UiTextScore)
    NUI_HOLD(NUiText, UiTextName)
public:
    virtual ~stUiGuildPvPRankItem() { Clear(); }
    void Clear();
    int m_nGuildID = 0;
};

struct stGuildRankInfo;

// The guild battle ranking.
class NUiScrollGuildPvPRank : public NUiScrollList<stUiGuildPvPRankItem> {
public:
    using stUiGuildPvPRankItem = ::stUiGuildPvPRankItem;
    void SetItemInfo(stUiGuildPvPRankItem* row, stGuildRankInfo* rank);
    int GetMaxUiItemCount() override;
    void AddItem() override;

protected:
    void FillRow(int row, int index) override;
};
