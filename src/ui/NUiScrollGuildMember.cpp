/*
 * Lists guild members from one of two sources, picked by m_bMyGuild: the player's own guild data
 * or the open guild information popup. The same flag selects the widget tags in AddItem and the
 * kind of request in OnInfoBtnUp, so it has to stay fixed once the rows exist. Scrolling refills
 * the rows through FillRow, and each row keeps the id of the member it shows for its buttons.
 */
#include "ui/NUiScrollGuildMember.h"

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiHelper.h"

namespace {

// Looked up on each call, so the list holds no pointer to the popup. Null when there is none or it
// is of another type.
NUiGamePopUpGuildInfo* OpenGuildInfo() {
    return dynamic_cast<NUiGamePopUpGuildInfo*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(50)));
}

}  // namespace

void stUiGuildMemberItem::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiPaneIcon(nullptr);
    setUiTextLevel(nullptr);
    setUiTextName(nullptr);
    setUiBtnInfo(nullptr);
    m_CharUi.Clear();
}

// Without the popup the count is 0, so the rows are hidden rather than filled.
int NUiScrollGuildMember::GetMaxUiItemCount() {
    if (m_bMyGuild) return g_pNGuildInfo->GetMyGuildMemberCount();
    NUiGamePopUpGuildInfo* popup = OpenGuildInfo();
    return popup ? popup->GetGuildMemberCount() : 0;
}

void NUiScrollGuildMember::AddItem() {
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    // The offset applies to the template tag, before the row offset: 98 becomes 48, and in row 2
    // it is 2048.
    const int base = m_bMyGuild ? 0 : -50;  // another guild's rows sit 50 tags lower
    auto tag = [&](int t) { return t + base; };
    auto row = std::make_unique<stUiGuildMemberItem>();
    row->setUiPane(root);
    row->setUiBtn(FindRow<NUiButton>(root, n, off, tag(98)));
    row->m_CharUi.setUiBtn(FindRow<NUiButton>(root, n, off, tag(100)));
    row->m_CharUi.setUiPaneCharBg(FindRow<NUiPane>(root, n, off, tag(101)));
    row->m_CharUi.setUiPaneCharImg(FindRow<NUiPane>(root, n, off, tag(102)));
    row->m_CharUi.setUiPaneCharEdge(FindRow<NUiPane>(root, n, off, tag(103)));
    row->setUiTextLevel(FindRow<NUiText>(root, n, off, tag(104)));
    row->setUiTextName(FindRow<NUiText>(root, n, off, tag(105)));
    row->setUiPaneIcon(FindRow<NUiPane>(root, n, off, tag(106)));
    row->setUiBtnInfo(FindRow<NUiButton>(root, n, off, tag(107)));
    // Both buttons share one handler, so pressing the row or its information button does the same.
    BindButton(row->getUiBtn(), cccontrol_selector(NUiScrollGuildMember::OnInfoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    BindButton(row->getUiBtnInfo(), cccontrol_selector(NUiScrollGuildMember::OnInfoBtnUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    m_UiList.push_back(std::move(row));
}

// The member stays null if the popup is missing, and SetItemInfo then leaves the row alone.
void NUiScrollGuildMember::FillRow(int row, int index) {
    stGuildMemberInfo* member = nullptr;
    if (m_bMyGuild)
        member = g_pNGuildInfo->GetMyGuildMemberIdx(index);
    else if (NUiGamePopUpGuildInfo* popup = OpenGuildInfo())
        member = popup->GetGuildMemberIdx(index);
    SetItemInfo(GetRow(row), member);
}

// Any widget the layout lacks is skipped, so the rest of the row is still filled.
void NUiScrollGuildMember::SetItemInfo(stUiGuildMemberItem* row, stGuildMemberInfo* member) {
    if (!row || !member) return;
    row->m_nUID = member->nUID;
    // Set both ways on each fill, because a reused row may still show the icon of the member
    // before.
    if (NUiPane* p = row->getUiPaneIcon()) p->setVisible(member->nPos == 1);
    if (NUiText* t = row->getUiTextLevel())
        t->SetText(NFormat::Str("%s%d", g_pNTblString->GetString(66), member->nUserLev).c_str());
    if (NUiText* t = row->getUiTextName()) t->SetText(member->NickName.c_str());
    NUiHelper::SetCharSlot(row->m_CharUi.getUiPaneCharBg(), row->m_CharUi.getUiPaneCharImg(),
                           row->m_CharUi.getUiPaneCharEdge(), nullptr, member->nLeaderID, 1);
}

void NUiScrollGuildMember::OnInfoBtnUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_UiList) {
        if (row->getUiBtn() != sender && row->getUiBtnInfo() != sender) continue;
        int view = 4;
        // The && binds before the ?:, so 2 needs both a guild master and a row other than his own.
        // A master pressing his own row gets 3, like an ordinary member; rows of another guild
        // keep 4.
        if (m_bMyGuild) view = g_pNGuildInfo->IsGuildMaster() && row->m_nUID != g_pNMyInfo->GetUID() ? 2 : 3;
        g_Http->SendGuildMemberPartyReq(row->m_nUID, view);
        return;
    }
}
