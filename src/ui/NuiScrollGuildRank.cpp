/*
 * Builds the rows of a scrolling list and fills them from the ranking in g_pNGuildInfo. AddItem
 * creates a row's view and keeps its parts in a holder, and FillRow later binds that holder to the
 * record at an index. SetItemInfo stores the guild id in the row, which is what a press on either
 * of its buttons sends in the request.
 */
#include "ui/NuiScrollGuildRank.h"

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "net/NHttpConnector.h"

// The destructor does nothing but call this, so a pane added to the holder needs a line here too.
void stUiGuildRankItem::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiPaneIcon(nullptr);
    setUiTextLevel(nullptr);
    setUiTextName(nullptr);
    setUiTextScore(nullptr);
    setUiBtnInfo(nullptr);
}

int NuiScrollGuildRank::GetMaxUiItemCount() {
    return g_pNGuildInfo->GetGuildRankCount();
}

void NuiScrollGuildRank::AddItem() {
    // The count before the append is the new row's own index. If the view cannot be made, the list
    // stays as long as it was.
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    auto row = std::make_unique<stUiGuildRankItem>();
    row->setUiPane(root);
    row->setUiBtn(FindRow<NUiButton>(root, n, off, 8));
    row->setUiPaneIcon(FindRow<NUiPane>(root, n, off, 10));
    row->setUiTextLevel(FindRow<NUiText>(root, n, off, 11));
    row->setUiTextName(FindRow<NUiText>(root, n, off, 12));
    row->setUiTextScore(FindRow<NUiText>(root, n, off, 13));
    row->setUiBtnInfo(FindRow<NUiButton>(root, n, off, 14));
    BindButton(row->getUiBtn(), cccontrol_selector(NuiScrollGuildRank::OnInfoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    BindButton(row->getUiBtnInfo(), cccontrol_selector(NuiScrollGuildRank::OnInfoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    m_UiList.push_back(std::move(row));
}

void NuiScrollGuildRank::FillRow(int row, int index) {
    SetItemInfo(GetRow(row), g_pNGuildInfo->GetGuildRankIdx(index));
}

void NuiScrollGuildRank::SetItemInfo(stUiGuildRankItem* row, stGuildRankInfo* rank) {
    // Without a row or a record the row keeps its former content and id.
    if (!row || !rank) return;
    row->m_nGuildID = rank->nGuildID;
    if (NUiPane* p = row->getUiPaneIcon()) p->SetSprIdx(rank->nMark);
    if (NUiText* t = row->getUiTextLevel())
        t->SetText(NFormat::Str("%d%s", rank->nRank, g_pNTblString->GetString(1052)).c_str());
    if (NUiText* t = row->getUiTextName()) t->SetText(rank->Name.c_str());
    if (NUiText* t = row->getUiTextScore()) t->SetText(rank->nValue, false);
}

void NuiScrollGuildRank::OnInfoBtnUp(engine::Ref* sender, unsigned) {
    // Both buttons share this handler, so the row is found by comparing the sender with each of
    // them.
    for (auto& row : m_UiList) {
        if (row->getUiBtn() == sender || row->getUiBtnInfo() == sender) {
            g_Http->SendGuildOtherInfoReq(row->m_nGuildID);
            return;
        }
    }
}
