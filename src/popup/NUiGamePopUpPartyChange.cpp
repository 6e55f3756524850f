/*
 * Shows the player's monsters from g_pNMyInfo in a scrolling box and puts the tapped one into a
 * ready slot of the selected party. CustomizeByType binds the layout, builds a fixed set of rows
 * and fills them; scrolling then carries rows from one end of the list to the other instead of
 * making more. m_FirstItem and m_LastItem hold the range of list indices the rows stand for,
 * m_TopRow and m_BottomRow the row objects at the two ends, so the four must change together. A
 * tap changes the party data first; the ready screen is redrawn afterwards, by the slot move or by
 * FinishPick.
 */
#include "popup/NUiGamePopUpPartyChange.h"

#include <algorithm>
#include <string>

#include "foundation/NFormat.h"
#include "foundation/NKoCallback.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameQuest.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpSlotMove.h"
#include "popup/NUiGamePopUpSort.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

constexpr int kSlotsPerRow = stBoxItem::kSlotCount;
// Slot c of a row starts at tag 9 + 19 * c, and row n adds 1000 * n to every tag. The level text
// (start + 5) of slot 2 in row 1 is therefore 9 + 38 + 5 + 1000 = 1052.
constexpr int kFirstSlotTag = 9;
constexpr int kSlotTagStep = 19;
const engine::Color3B kGrey{122, 122, 122};
const engine::Color3B kWhite{255, 255, 255};

using NUiNode::Show;

using NUiNode::H;

using NUiNode::WorldY;

using NUiNode::WorldCentre;

// Needs a live lobby, since neither g_pNLobby nor its screen manager is tested; the screen itself
// may be null and the callers check it.
NUiGameQuest* QuestScreen() {
    return g_pNLobby->GetUiGameLobbyMgr()->getUiGameQuest();
}

}  // namespace

NUiGamePopUpPartyChange::~NUiGamePopUpPartyChange() = default;

bool NUiGamePopUpPartyChange::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

// A tag that is absent or is not a button is skipped silently. The handler keeps a plain pointer
// to this popup, so the button must not fire after the popup is gone.
void NUiGamePopUpPartyChange::Bind(int tag,
                                   void (NUiGamePopUpPartyChange::*handler)(engine::Ref*, unsigned)) {
    if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
        button->addHandlerForControlEvents(
            [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
            eUI_EVENT_TOUCH_UP_INSIDE);
}

// The order matters: the holders are bound first because CreateBoxItem reads the view and the
// container, and the rows must exist before UpdateBox can fill them.
void NUiGamePopUpPartyChange::CustomizeByType() {
    setUiScrollBox(dynamic_cast<NUiScrollView*>(GetFindTagUi(6)));
    setUiPaneBoxItem(GetFindTagUi(7));
    setUiTextBoxCount(dynamic_cast<NUiText*>(GetFindTagUi(113)));
    setUiTextBoxSort(dynamic_cast<NUiText*>(GetFindTagUi(109)));
    if (NUiScrollView* view = getUiScrollBox())
        view->setScrollCallback(this, kocallfunc_selector(NUiGamePopUpPartyChange::OnBoxScrollMove));
    Bind(112, &NUiGamePopUpPartyChange::OnCloseBtn);
    Bind(1, &NUiGamePopUpPartyChange::OnCloseBtn);
    Bind(107, &NUiGamePopUpPartyChange::OnBoxSortUp);
    if (auto* title = dynamic_cast<NUiText*>(GetFindTagUi(106))) title->SetTextTable(71);
    UpdateSortText();
    CreateBoxItem();
    UpdateBox();
}

float NUiGamePopUpPartyChange::RowHeight() const {
    return m_BoxRows.empty() ? 0.0f : H(m_BoxRows[0]->getUiPane());
}

// Children are placed from the container's lower edge, so when the container grows, the layout's
// row must rise by the same amount to keep its distance from the top. With rows of 100 and a
// container of 500, grow is 11 * 100 - 500 = 600.
void NUiGamePopUpPartyChange::CreateBoxItem() {
    NUiScrollView* view = getUiScrollBox();
    NUiPane* container = getUiPaneBoxItem();
    NUiPane* row0 = GetFindTagUi(kRowTag);
    if (!view || !container || !row0) return;
    const float h = H(row0);
    const float grow = kRowViewCount * h - H(container);
    container->setPositionY(-grow);
    view->setContainerSize(engine::Size(container->getContentSize().width, kRowViewCount * h), false);
    row0->setPositionY(row0->getPositionY() + grow);
    while (static_cast<int>(m_BoxRows.size()) < kRowViewCount) {
        const size_t before = m_BoxRows.size();
        AddBoxItem();
        if (m_BoxRows.size() == before) break;  // the copy could not be made
    }
    container->setPositionY(-(H(container) - H(view)));
}

// The first call adopts the row that is already in the layout; each later one copies that row with
// its tags shifted, so tag lookups stay distinct between rows. Copies get their place later, in
// InitBoxItem.
void NUiGamePopUpPartyChange::AddBoxItem() {
    NUiPane* row0 = GetFindTagUi(kRowTag);
    if (!row0) return;
    const int n = static_cast<int>(m_BoxRows.size());
    const int off = n * kTagStep;
    NUiPane* root = row0;
    if (n > 0) {
        if (!row0->getParent()) return;
        root = NUiPane::createCopyNUi(row0, off);
        if (!root) return;
        row0->getParent()->addChild(root);
    }
    // Looks only below this row's root and adds the row's tag offset, so the tags below can be
    // written as in the first row.
    auto find = [&](int tag) { return NUiGame::GetFindTagUi(root, tag + off); };
    auto item = std::make_unique<stBoxItem>();
    item->setUiPane(root);
    for (int c = 0; c < kSlotsPerRow; ++c) {
        const int b = kFirstSlotTag + kSlotTagStep * c;
        stBoxItemSlot& slot = item->m_Slot[c];
        stCharSlotUi& ui = slot.m_CharSlotUi;
        ui.setUiPane(find(b));
        ui.setUiBtn(dynamic_cast<NUiButton*>(find(b + 1)));
        ui.setUiPaneCharBg(find(b + 2));
        ui.setUiPaneCharImg(find(b + 3));
        ui.setUiPaneCharEdge(find(b + 4));
        ui.setUiTextCharLevel(dynamic_cast<NUiText*>(find(b + 5)));
        ui.setUiTextEnLevel(dynamic_cast<NUiText*>(find(b + 6)));
        slot.setUiPaneTeam(find(b + 7));
        slot.setUiTextTeam(dynamic_cast<NUiText*>(find(b + 8)));
        slot.setUiPaneNew(find(b + 9));
        slot.setUiTextNew(dynamic_cast<NUiText*>(find(b + 10)));
        slot.setUiPaneEnSelect(find(b + 11));
        ui.m_GradeUi.setUiPane(find(b + 12));
        for (int k = 0; k < stCharGradeUi::kStarCount; ++k) ui.m_GradeUi.m_UiStar[k] = find(b + 13 + k);
        if (NUiText* t = slot.getUiTextNew()) t->SetTextTable(84);
        if (NUiButton* button = ui.getUiBtn()) {
            button->m_SoundType = 2;
            button->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnBoxCharSlotUp(s, e); },
                                               eUI_EVENT_TOUCH_UP_INSIDE);
        }
    }
    m_BoxRows.push_back(std::move(item));
}

// The index of -1 marks the slot as empty, which is how RefreshBox knows to pass over it.
void NUiGamePopUpPartyChange::ClearBoxSlots(stBoxItem& row) {
    for (stBoxItemSlot& s : row.m_Slot) {
        Show(s.m_CharSlotUi.getUiPane(), false);
        s.m_nServerIdx = -1;
    }
}

// Returns the list to its unscrolled state: container sized for the whole list, rows stacked in
// order from the top, slots emptied. Filling them is left to UpdateBox.
void NUiGamePopUpPartyChange::InitBoxItem() {
    if (m_BoxRows.empty()) return;
    NUiScrollView* view = getUiScrollBox();
    NUiPane* container = getUiPaneBoxItem();
    const float h = RowHeight();
    const int n = g_pNMyInfo->GetPlayerInfoCount();
    // Rounds up to whole rows: 12 monsters at five a row give (12 + 4) / 5 = 3.
    const int rows = (n + kSlotsPerRow - 1) / kSlotsPerRow;
    if (view && container) {
        // Never lower than the view, so a short list starts at the top of it.
        const float height = std::max(rows * h, H(view));
        view->setContainerSize(engine::Size(container->getContentSize().width, height), false);
        for (int i = 0; i < static_cast<int>(m_BoxRows.size()); ++i) {
            if (NUiPane* row = m_BoxRows[i]->getUiPane()) {
                row->setVisible(i < rows);
                // Row 0 touches the container's top edge. With a height of 500 and rows of 100,
                // rows 0, 1 and 2 stand at 400, 300 and 200.
                row->setPositionY(height - (i + 1) * h);
            }
        }
        view->setContentOffset(engine::Vec2(container->getPositionX(), -(height - H(view))), false);
    }
    for (auto& row : m_BoxRows) ClearBoxSlots(*row);
    // -1 means that no row has been moved yet; the scroll steps read it as row 0 at the top and
    // the last row at the bottom.
    m_TopRow = -1;
    m_BottomRow = -1;
}

// Fills from the start of the list, so the scroll position is lost. RefreshBox is the one that
// redraws in place.
void NUiGamePopUpPartyChange::UpdateBox() {
    InitBoxItem();
    const int n = g_pNMyInfo->GetPlayerInfoCount();
    for (int i = 0; i < static_cast<int>(m_BoxRows.size()); ++i)
        for (int c = 0; c < kSlotsPerRow && i * kSlotsPerRow + c < n; ++c)
            SetBoxCharInfo(m_BoxRows[i]->m_Slot[c], g_pNMyInfo->GetPlayerInfoIdx(i * kSlotsPerRow + c));
    m_FirstItem = 0;
    // This is the end of the range the rows cover, not of the monsters: with 12 monsters it is
    // still 11 * 5 - 1 = 54, which also stops UpdateBoxUpScrollList from moving any row.
    m_LastItem = kRowViewCount * kSlotsPerRow - 1;
    UpdateCountText();
}

// Redraws the monsters already on show, found again by server index, and leaves the rows, the item
// range and the scroll offset alone. It does not notice a changed order or added monsters; those
// need UpdateBox.
void NUiGamePopUpPartyChange::RefreshBox() {
    for (auto& row : m_BoxRows)
        for (stBoxItemSlot& s : row->m_Slot) {
            if (s.m_nServerIdx < 0) continue;
            if (stPlayerInfo* m = g_pNMyInfo->GetPlayerInfoServerIdx(s.m_nServerIdx))
                SetBoxCharInfo(s, m);
            else
                Show(s.m_CharSlotUi.getUiPane(), false);  // gone since the last fill
        }
    UpdateCountText();
}

void NUiGamePopUpPartyChange::ReUpdateBox() {
    NUiPane* container = getUiPaneBoxItem();
    const float x = container ? container->getPositionX() : 0.0f;
    UpdateBox();
    if (container) container->setPositionX(x);
}

void NUiGamePopUpPartyChange::UpdateCountText() {
    if (NUiText* t = getUiTextBoxCount())
        t->SetText(
            NFormat::Str("%d/%d", g_pNMyInfo->GetPlayerInfoCount(), g_pNMyInfo->m_MaxCharSlot).c_str());
}

void NUiGamePopUpPartyChange::UpdateSortText() {
    if (NUiText* t = getUiTextBoxSort()) t->SetTextTable(NUiGamePopUpSort::CurrentKeyStringId(1));
}

// Does no sorting itself: the sort picker reorders the list in g_pNMyInfo before it calls this.
void NUiGamePopUpPartyChange::UpdateSort() {
    UpdateSortText();
    UpdateBox();
}

// Must be called before a pick, because the slot is -1 until then and both the party change and
// the closing step pass it on.
void NUiGamePopUpPartyChange::SetInfo(int readySlot) {
    m_ReadySlot = readySlot;
}

// A null monster or one without a table row leaves the slot untouched, so callers that reuse a row
// clear it first.
void NUiGamePopUpPartyChange::SetBoxCharInfo(stBoxItemSlot& slot, stPlayerInfo* monster) {
    if (!monster || !g_pNTblChar->GetRecord(monster->nTableID)) return;
    NMyInfo* me = g_pNMyInfo;
    const int sid = monster->nServerIdx;
    slot.m_nServerIdx = sid;
    NUiHelper::SetBoxSlot(monster, slot.m_CharSlotUi, false);
    const int cur = me->GetSelectPartyIdx();
    int party = -1, where = -1;
    // The selected party is asked first, so a monster that is in it and in another party too is
    // labelled and greyed for the selected one.
    if (me->IsCurPartyPlayerByServerIdx(sid))
        party = cur;
    else
        me->GetPlayerPartyInfo(sid, party, where);
    Show(slot.getUiPaneTeam(), party >= 0);
    // Parties count from 0 but are shown from 1: party 0 gives "1" followed by the table text.
    if (party >= 0)
        if (NUiText* t = slot.getUiTextTeam())
            t->SetText(NFormat::Str("%d%s", party + 1, g_pNTblString->GetString(1100).c_str()).c_str());
    // The new mark gives way to the team mark; a new monster that is already in a party shows only
    // its team.
    Show(slot.getUiPaneNew(), monster->bNew && party < 0);
    Show(slot.getUiPaneEnSelect(), sid == g_pNLobby->m_EnhanceSrcIdx);
    if (NUiPane* pane = slot.m_CharSlotUi.getUiPane())
        pane->setColor(party >= 0 && party == cur ? kGrey : kWhite);
}

void NUiGamePopUpPartyChange::OnBoxScrollMove(engine::Node*, void* offsetChange) {
    if (!offsetChange || m_BoxRows.empty()) return;
    float dy = static_cast<engine::Vec2*>(offsetChange)->y;
    const float h = RowHeight();
    if (dy == 0 || !(h > 0)) return;  // a row without height would never end the walk
    // Each row height begun allows one step: a change of 250 with rows of 100 calls this three
    // times, at 250, 150 and 50. A step is only an attempt and returns when no row is far enough
    // outside the view.
    for (; dy > 0; dy -= h) UpdateBoxUpScrollList();
    for (; dy < 0; dy += h) UpdateBoxDownScrollList();
}

// Moves the top row below the bottom one and fills it with the next five monsters. It stops once
// the range reaches the last monster.
void NUiGamePopUpPartyChange::UpdateBoxUpScrollList() {
    NUiScrollView* view = getUiScrollBox();
    const int n = g_pNMyInfo->GetPlayerInfoCount();
    if (!view || m_LastItem >= n - 1) return;
    const int top = m_TopRow < 0 || m_TopRow >= kRowViewCount ? 0 : m_TopRow;
    const int bottom = m_BottomRow < 0 ? kRowViewCount - 1 : m_BottomRow;
    if (top >= GetRowViewCount() || bottom >= GetRowViewCount()) return;
    NUiPane* r = m_BoxRows[top]->getUiPane();
    NUiPane* b = m_BoxRows[bottom]->getUiPane();
    if (!r || !b) return;
    // The row is taken only when its lower edge is at least three row heights above the view's
    // top, so rows just out of sight stay filled.
    if (WorldY(r) < WorldY(view) + H(view) + 3 * H(r)) return;
    r->setPositionY(b->getPositionY() - H(b));
    r->setVisible(true);
    m_BottomRow = top;
    // The rows form a ring: after the last row object the next top is row 0 again.
    m_TopRow = top + 1 >= kRowViewCount ? 0 : top + 1;
    ClearBoxSlots(*m_BoxRows[top]);
    // The range moves by a full row even past the end of the list. With 57 monsters it goes from
    // 0-54 to 5-59; items 55 and 56 are filled and the other three slots stay hidden.
    for (stBoxItemSlot& s : m_BoxRows[top]->m_Slot) {
        ++m_FirstItem;
        ++m_LastItem;
        if (m_LastItem < n) SetBoxCharInfo(s, g_pNMyInfo->GetPlayerInfoIdx(m_LastItem));
    }
}

// The mirror step: the bottom row goes above the top one, until the range starts at item 0 again.
// Here the row must lie at least four row heights below the view's lower edge.
void NUiGamePopUpPartyChange::UpdateBoxDownScrollList() {
    NUiScrollView* view = getUiScrollBox();
    if (!view || m_FirstItem <= 0) return;
    const int bottom = m_BottomRow < 0 ? kRowViewCount - 1 : m_BottomRow;
    const int top = m_TopRow < 0 ? 0 : m_TopRow;
    if (top >= GetRowViewCount() || bottom >= GetRowViewCount()) return;
    NUiPane* r = m_BoxRows[bottom]->getUiPane();
    NUiPane* t = m_BoxRows[top]->getUiPane();
    if (!r || !t) return;
    if (WorldY(r) > WorldY(view) - 4 * H(r)) return;
    r->setPositionY(t->getPositionY() + H(t));
    r->setVisible(true);
    m_TopRow = bottom;
    m_BottomRow = bottom - 1 < 0 ? kRowViewCount - 1 : bottom - 1;
    ClearBoxSlots(*m_BoxRows[bottom]);
    // Runs from right to left because m_FirstItem counts down: from 5, the last slot gets item 4
    // and the first slot item 0.
    for (int c = kSlotsPerRow - 1; c >= 0; --c) {
        --m_FirstItem;
        --m_LastItem;
        if (m_FirstItem >= 0)
            SetBoxCharInfo(m_BoxRows[bottom]->m_Slot[c], g_pNMyInfo->GetPlayerInfoIdx(m_FirstItem));
    }
}

// Matches by button pointer, so the result does not depend on tags or on which row has been moved
// where.
stBoxItemSlot* NUiGamePopUpPartyChange::FindBoxSlot(engine::Ref* sender) {
    if (!sender) return nullptr;
    for (auto& row : m_BoxRows)
        for (stBoxItemSlot& s : row->m_Slot)
            if (s.m_CharSlotUi.getUiBtn() == sender) return &s;
    return nullptr;
}

// The slot knows a monster by server index, while the party takes its index in the player's list,
// hence the conversion before the party is changed.
void NUiGamePopUpPartyChange::OnBoxCharSlotUp(engine::Ref* sender, unsigned) {
    stBoxItemSlot* slot = FindBoxSlot(sender);
    if (!slot || IsClosing()) return;
    NMyInfo* me = g_pNMyInfo;
    const int party = me->GetSelectPartyIdx();
    m_PickedHaveIdx = me->GetPlayerHaveIdxFromServerIdx(slot->m_nServerIdx);
    // The party data changes here, before anything is drawn. If the change is refused, the box
    // stays open and only the touch state of the view is reset, ready for another tap.
    if (!me->SetParyPlayerIdx(party, m_ReadySlot, m_PickedHaveIdx)) {
        if (NUiScrollView* view = getUiScrollBox()) view->ClearTouchObject();
        return;
    }
    NUiButton* from = slot->m_CharSlotUi.getUiBtn();
    NUiGameQuest* quest = QuestScreen();
    NUiButton* to = quest ? quest->GetReadyCharBtn(party, m_ReadySlot) : nullptr;
    // Without both ends there is nothing to fly; a move window opened anyway would never land.
    auto* move = from && to ? dynamic_cast<NUiGamePopUpSlotMove*>(
                                  g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SLOT_MOVE, nullptr, nullptr))
                            : nullptr;
    // The move is also null when either button is missing, so past this check both from and to can
    // be read.
    if (!move) {
        FinishPick();
        return;
    }
    // The move lands by refreshing the ready screen and closing this popup.
    move->SetMovePos(WorldCentre(from), WorldCentre(to), from->getScale(), to->getScale(),
                     me->GetPlayerInfoIdx(m_PickedHaveIdx), NUiGamePopUpSlotMove::eSLOT_MOVE_TYPE_READY);
}

void NUiGamePopUpPartyChange::FinishPick() {
    if (NUiGameQuest* quest = QuestScreen()) quest->UpdateReady();
    SetUiVisible(false);
}

void NUiGamePopUpPartyChange::OnBoxSortUp(engine::Ref* sender, unsigned) {
    if (auto* sort =
            dynamic_cast<NUiGamePopUpSort*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SORT, nullptr, nullptr)))
        sort->SetInfo(dynamic_cast<NUiButton*>(sender), NUiGamePopUpSort::eSORT_UI_TYPE_PARTY_CHANGE);
}

void NUiGamePopUpPartyChange::OnCloseBtn(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

// A second hide while the popup is closing returns at once, so the ready slot's selection is not
// dropped twice. The close button, FinishPick and a direct hide all pass through here.
void NUiGamePopUpPartyChange::SetUiVisible(bool visible) {
    if (!visible && IsClosing()) return;
    NUiGamePopUpBase::SetUiVisible(visible);
    if (!visible)
        if (NUiGameQuest* quest = QuestScreen())
            quest->SetReadypartySelect(false, g_pNMyInfo->GetSelectPartyIdx(), m_ReadySlot);
    if (NUiScrollView* view = getUiScrollBox()) view->ClearTouchObject();
}
