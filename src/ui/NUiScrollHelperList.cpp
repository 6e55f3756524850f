/*
 * Builds and fills the rows of the helper list and keeps the player's choice of helper in
 * g_pNMyInfo. AddItem makes a row's widgets and binds its buttons; FillRow later puts the helper
 * of a given index into it. Each filled row remembers its helper's UID, and both touch handlers go
 * from the button to the row and from that UID back to the helper.
 */
#include "ui/NUiScrollHelperList.h"

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiHelper.h"

void stUiHelperListItem::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiPaneFriendIcon(nullptr);
    setUiTextFriendRank(nullptr);
    setUiTextFriendName(nullptr);
    setUiTextPoint(nullptr);
    setUiResizeSelect(nullptr);
    m_CharSlotUi.Clear();
    for (auto& s : m_StatusUi) s.Clear();
}

int NUiScrollHelperList::GetMaxUiItemCount() {
    return g_pNMyInfo->GetHelperInfoCount();
}

// Row 0 keeps the layout's own tags. Later rows are shifted by the child count under tag 0 plus
// 10000, so with 250 children the button tag 122 becomes 10372.
int NUiScrollHelperList::GetRowTagOffset(int n) {
    if (n == 0 || !m_pOwner) return 0;
    return NUiGame::GetChildCount(m_pOwner->GetFindTagUi(0)) + 10000;
}

void NUiScrollHelperList::AddItem() {
    const int n = GetUiListCount();
    // Read once and reused for the copy and each lookup, because the child count behind it may
    // differ once the new row exists.
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    // Without a view nothing is pushed, so the list count grows only by complete row objects.
    if (!root) return;
    auto row = std::make_unique<stUiHelperListItem>();
    auto pane = [&](int tag) { return FindRow<NUiPane>(root, n, off, tag); };
    auto text = [&](int tag) { return FindRow<NUiText>(root, n, off, tag); };
    row->setUiPane(root);
    row->setUiBtn(FindRow<NUiButton>(root, n, off, 122));
    row->setUiPaneFriendIcon(pane(128));
    row->setUiTextFriendRank(text(131));
    row->setUiTextFriendName(text(132));
    row->setUiTextPoint(text(157));
    row->setUiResizeSelect(FindRow<NUiResizePane>(root, n, off, 158));
    stCharSlotWithSkillUi& slot = row->m_CharSlotUi;
    slot.setUiBtn(FindRow<NUiButton>(root, n, off, 124));
    slot.setUiPaneBg(pane(125));
    slot.setUiPaneImg(pane(126));
    slot.setUiPaneEdge(pane(127));
    slot.setUiTextLevel(text(129));
    slot.setUiTextEnLevel(text(130));
    slot.setUiPaneType(pane(147));
    slot.setUiPaneFriendSKill(pane(148));
    slot.m_GradeUi.setUiPane(pane(149));
    // Stars take the tags from 150 up and 157 is the point text, so more than seven stars would
    // collide with it.
    for (int k = 0; k < stCharGradeUi::kStarCount; ++k) slot.m_GradeUi.m_UiStar[k] = pane(150 + k);
    // Each status block spans four tags: caption 136, pane 137 and text 138 for k = 0, then 144,
    // 145 and 146 for k = 2. The captions use strings 12 to 14.
    for (int k = 0; k < 3; ++k) {
        row->m_StatusUi[k].setUiResizeStatus(FindRow<NUiResizePane>(root, n, off, 137 + 4 * k));
        row->m_StatusUi[k].setUiTextStatus(text(138 + 4 * k));
        row->m_StatusUi[k].Init(k);
        if (NUiText* caption = text(136 + 4 * k)) caption->SetTextTable(12 + k);
    }
    BindButton(row->getUiBtn(), cccontrol_selector(NUiScrollHelperList::OnFriendUp),
               eUI_EVENT_TOUCH_UP_INSIDE);
    // The check is needed because m_SoundType is written through the pointer.
    if (NUiButton* b = slot.getUiBtn()) {
        BindButton(b, cccontrol_selector(NUiScrollHelperList::OnFriendTouchTimer), eUI_EVENT_LONG_PRESS);
        b->m_SoundType = 2;
    }
    if (NUiResizePane* sel = row->getUiResizeSelect()) sel->setVisible(false);
    m_UiList.push_back(std::move(row));
}

void NUiScrollHelperList::FillRow(int row, int index) {
    SetItemInfo(GetRow(row), g_pNMyInfo->GetHelperInfoIdx(index));
}

void NUiScrollHelperList::SetItemInfo(stUiHelperListItem* row, stHelperInfo* helper) {
    if (!row || !helper) return;
    row->m_nHelperUID = helper->nUID;
    if (!g_pNTblChar->GetRecord(helper->PlayerInfo.nTableID)) return;
    const std::string lv = g_pNTblString->GetString(66);
    if (NUiText* t = row->getUiTextFriendRank()) t->SetText(NFormat::Str("%s%d", lv, helper->nRank).c_str());
    if (NUiText* t = row->getUiTextFriendName()) t->SetText(helper->NickName.c_str());
    if (NUiText* t = row->getUiTextPoint())
        t->SetText(NFormat::Str("%d%s", helper->bFriend ? 20 : 10, g_pNTblString->GetString(1082)).c_str());
    if (NUiPane* p = row->getUiPaneFriendIcon()) p->setVisible(helper->bFriend);
    NUiHelper::SetChatSlotWithSkill(&helper->PlayerInfo, &row->m_CharSlotUi);
    NUiHelper::SetCharStatus(&helper->PlayerInfo, row->m_StatusUi, false, false);
    // The mark is worked out again from the stored choice at every fill, so a row that gets
    // another helper does not keep the mark of the former one.
    if (NUiResizePane* sel = row->getUiResizeSelect()) {
        stHelperInfo* chosen = g_pNMyInfo->GetSelectHelperInfo();
        sel->setVisible(chosen && chosen->nUID == helper->nUID);
    }
}

// The index counts rows in m_UiList, not helpers in the model. The range check also absorbs the -1
// that GetFriendBtnIdx returns for an unknown button.
void NUiScrollHelperList::SetSelectFriendIdx(int rowIndex) {
    if (rowIndex < 0 || rowIndex >= GetUiListCount()) return;
    for (int i = 0; i < GetUiListCount(); ++i)
        if (NUiResizePane* sel = m_UiList[i]->getUiResizeSelect()) sel->setVisible(i == rowIndex);
    if (stHelperInfo* helper = g_pNMyInfo->GetHelperInfoID(m_UiList[rowIndex]->m_nHelperUID)) {
        g_pNMyInfo->m_SelectHelperUID = helper->nUID;
        g_pNMyInfo->m_SelectHelperPlayer = helper->PlayerInfo;
    }
}

void NUiScrollHelperList::OnFriendUp(engine::Ref* sender, unsigned) {
    if (sender) SetSelectFriendIdx(GetFriendBtnIdx(dynamic_cast<NUiButton*>(sender)));
}

// A null sender or one that is not a button ends as -1 here, since the cast then yields null.
void NUiScrollHelperList::OnFriendTouchTimer(engine::Ref* sender, unsigned) {
    const int i = GetFriendCharBtnIdx(dynamic_cast<NUiButton*>(sender));
    if (i < 0) return;
    stHelperInfo* helper = g_pNMyInfo->GetHelperInfoID(m_UiList[i]->m_nHelperUID);
    if (!helper) return;
    if (auto* card =
            dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr)))
        card->SetInfo(helper->PlayerInfo, false, true, false);
}

// Compares pointers. Null is refused first, because it would otherwise match a row whose own
// button is null.
int NUiScrollHelperList::GetFriendBtnIdx(NUiButton* button) {
    if (!button) return -1;
    for (int i = 0; i < GetUiListCount(); ++i)
        if (m_UiList[i]->getUiBtn() == button) return i;
    return -1;
}

int NUiScrollHelperList::GetFriendCharBtnIdx(NUiButton* button) {
    if (!button) return -1;
    for (int i = 0; i < GetUiListCount(); ++i)
        if (m_UiList[i]->m_CharSlotUi.getUiBtn() == button) return i;
    return -1;
}
