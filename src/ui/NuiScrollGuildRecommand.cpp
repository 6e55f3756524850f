/*
 * Builds the rows of a scrolling list and fills them from the recommended guilds in g_pNGuildInfo.
 * AddItem makes the view and its holder, FillRow hands a record to SetItemInfo, and the id stored
 * there is what OnInfoBtnUp sends when either button of the row is pressed.
 */
#include "ui/NuiScrollGuildRecommand.h"

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "net/NHttpConnector.h"

// Lists the held panes one by one; the destructor depends on it, so a new one must be added here
// as well.
void stUiGuildRecommandItem::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiPaneIcon(nullptr);
    setUiTextLevel(nullptr);
    setUiTextName(nullptr);
    setUiBtnInfo(nullptr);
}

int NuiScrollGuildRecommand::GetMaxUiItemCount() {
    return g_pNGuildInfo->GetGuildRecommandCount();
}

void NuiScrollGuildRecommand::AddItem() {
    // Taken before the append, the count is the index of the row being built. A failed view adds
    // no row.
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    auto row = std::make_unique<stUiGuildRecommandItem>();
    row->setUiPane(root);
    row->setUiBtn(FindRow<NUiButton>(root, n, off, 39));
    row->setUiPaneIcon(FindRow<NUiPane>(root, n, off, 41));
    row->setUiTextLevel(FindRow<NUiText>(root, n, off, 42));
    row->setUiTextName(FindRow<NUiText>(root, n, off, 43));
    row->setUiBtnInfo(FindRow<NUiButton>(root, n, off, 44));
    BindButton(row->getUiBtn(), cccontrol_selector(NuiScrollGuildRecommand::OnInfoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    BindButton(row->getUiBtnInfo(), cccontrol_selector(NuiScrollGuildRecommand::OnInfoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    m_UiList.push_back(std::move(row));
}

void NuiScrollGuildRecommand::FillRow(int row, int index) {
    SetItemInfo(GetRow(row), g_pNGuildInfo->GetGuildRecommandInfoIdx(index));
}

void NuiScrollGuildRecommand::SetItemInfo(stUiGuildRecommandItem* row, stGuildRecommandInfo* guild) {
    // A missing row or record changes nothing, and the old id stays in force for the buttons.
    if (!row || !guild) return;
    row->m_nGuildID = guild->nGuildID;
    if (NUiPane* p = row->getUiPaneIcon()) p->SetSprIdx(guild->nMark);
    if (NUiText* t = row->getUiTextLevel())
        t->SetText(NFormat::Str("%s%d", g_pNTblString->GetString(66), guild->nLevel).c_str());
    if (NUiText* t = row->getUiTextName()) t->SetText(guild->Name.c_str());
}

void NuiScrollGuildRecommand::OnInfoBtnUp(engine::Ref* sender, unsigned) {
    // The sender identifies the row; one that belongs to no row sends no request.
    for (auto& row : m_UiList) {
        if (row->getUiBtn() == sender || row->getUiBtnInfo() == sender) {
            g_Http->SendGuildOtherInfoReq(row->m_nGuildID);
            return;
        }
    }
}
