/*
 * Shows the guild ranking in recycled rows that have no buttons of their own. AddItem collects a
 * row's widgets by tag, and FillRow passes the record at the scrolled index to SetItemInfo, which
 * overwrites every widget found.
 */
#include "ui/NUiScrollGuildPvPRank.h"

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"

void stUiGuildPvPRankItem::Clear() {
    setUiPane(nullptr);
    setUiPaneIcon(nullptr);
    setUiTextRank(nullptr);
    setUiTextScore(nullptr);
    setUiTextName(nullptr);
}

int NUiScrollGuildPvPRank::GetMaxUiItemCount() {
    return g_pNGuildInfo->GetGuildPvPRankCount();
}

// Unlike the template's tags, those of copies are raised by the row offset: the icon, 485, is 1485
// in row 1. Nothing is appended if no view can be made, which ends the pool there.
void NUiScrollGuildPvPRank::AddItem() {
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    auto row = std::make_unique<stUiGuildPvPRankItem>();
    row->setUiPane(root);
    row->setUiPaneIcon(FindRow<NUiPane>(root, n, off, 485));
    row->setUiTextRank(FindRow<NUiText>(root, n, off, 482));
    row->setUiTextScore(FindRow<NUiText>(root, n, off, 484));
    row->setUiTextName(FindRow<NUiText>(root, n, off, 483));
    m_UiList.push_back(std::move(row));
}

void NUiScrollGuildPvPRank::FillRow(int row, int index) {
    SetItemInfo(GetRow(row), g_pNGuildInfo->GetGuildPvPRankIdx(index));
}

// A null record leaves the row as it was, id included.
void NUiScrollGuildPvPRank::SetItemInfo(stUiGuildPvPRankItem* row, stGuildRankInfo* rank) {
    if (!row || !rank) return;
    row->m_nGuildID = rank->nGuildID;
    if (NUiPane* p = row->getUiPaneIcon()) p->SetSprIdx(rank->nMark);
    if (NUiText* t = row->getUiTextName()) t->SetText(rank->Name.c_str());
    if (NUiText* t = row->getUiTextScore()) t->SetText(rank->nValue, false);
    // The rank number comes first and the table text follows it without a space.
    if (NUiText* t = row->getUiTextRank())
        t->SetText(NFormat::Str("%d%s", rank->nRank, g_pNTblString->GetString(1052)).c_str());
}
