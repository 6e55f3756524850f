/*
 * Fills the recycled rows with guild applicants and sends the player's answers to the server.
 * AddItem finds a row's widgets once and binds its three buttons; FillRow later writes an
 * applicant into them and stores the user id. The handlers find the row whose button was pressed
 * and send that id, so the requests follow whatever applicant the row shows at that moment.
 */
#include "ui/NUiScrollGuildApproval.h"

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiHelper.h"

void stUiGuildApprovalItem::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiTextLevel(nullptr);
    setUiTextName(nullptr);
    setUiBtnYes(nullptr);
    setUiBtnNo(nullptr);
    m_CharUi.Clear();
}

int NUiScrollGuildApproval::GetMaxUiItemCount() {
    return g_pNGuildInfo->GetApprovalWaitCount();
}

// The current count serves as the new row's number, so the holder must be appended last. When no
// view can be made the count stays the same, which tells CreateItem to stop.
void NUiScrollGuildApproval::AddItem() {
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    auto row = std::make_unique<stUiGuildApprovalItem>();
    row->setUiPane(root);
    // Tags are those of the template; the yes button, 125, becomes 3125 in row 3.
    row->setUiBtn(FindRow<NUiButton>(root, n, off, 117));
    row->m_CharUi.setUiBtn(FindRow<NUiButton>(root, n, off, 119));
    row->m_CharUi.setUiPaneCharBg(FindRow<NUiPane>(root, n, off, 120));
    row->m_CharUi.setUiPaneCharImg(FindRow<NUiPane>(root, n, off, 121));
    row->m_CharUi.setUiPaneCharEdge(FindRow<NUiPane>(root, n, off, 122));
    row->setUiTextLevel(FindRow<NUiText>(root, n, off, 123));
    row->setUiTextName(FindRow<NUiText>(root, n, off, 124));
    row->setUiBtnYes(FindRow<NUiButton>(root, n, off, 125));
    row->setUiBtnNo(FindRow<NUiButton>(root, n, off, 126));
    BindButton(row->getUiBtn(), cccontrol_selector(NUiScrollGuildApproval::OnInfoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    BindButton(row->getUiBtnYes(), cccontrol_selector(NUiScrollGuildApproval::OnYesBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    BindButton(row->getUiBtnNo(), cccontrol_selector(NUiScrollGuildApproval::OnNoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    m_UiList.push_back(std::move(row));
}

void NUiScrollGuildApproval::FillRow(int row, int index) {
    SetItemInfo(GetRow(row), g_pNGuildInfo->GetApprovalWaintInfoIdx(index));
}

// With no applicant the row keeps its earlier contents and id.
void NUiScrollGuildApproval::SetItemInfo(stUiGuildApprovalItem* row, stGuildApprovalWaitInfo* applicant) {
    if (!row || !applicant) return;
    // Must change along with the texts, since the buttons act on this id and the row view is
    // reused for other applicants.
    row->m_nUID = applicant->nUID;
    NUiHelper::SetCharSlot(row->m_CharUi.getUiPaneCharBg(), row->m_CharUi.getUiPaneCharImg(),
                           row->m_CharUi.getUiPaneCharEdge(), nullptr, applicant->nLeaderID, 1);
    if (NUiText* t = row->getUiTextLevel())
        t->SetText(NFormat::Str("%s%d", g_pNTblString->GetString(66), applicant->nUserLev).c_str());
    if (NUiText* t = row->getUiTextName()) t->SetText(applicant->NickName.c_str());
}

// Compares the sender with each holder's button; the return ends the search at the first match,
// and an unknown sender sends nothing.
void NUiScrollGuildApproval::OnInfoBtnUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_UiList)
        if (row->getUiBtn() == sender) return g_Http->SendGuildMemberPartyReq(row->m_nUID, 5);
}

// Differs from OnNoBtnUp only in the flag: true accepts, false refuses.
void NUiScrollGuildApproval::OnYesBtnUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_UiList)
        if (row->getUiBtnYes() == sender) return g_Http->SendGuildApprovalReq(true, row->m_nUID);
}

void NUiScrollGuildApproval::OnNoBtnUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_UiList)
        if (row->getUiBtnNo() == sender) return g_Http->SendGuildApprovalReq(false, row->m_nUID);
}
