/*
 * Shows guild members four to a row and lets a press add them to or take them from the raid party
 * held by g_pNGuildInfo. FillRow turns a row index into member indexes, and SetItemInfo stores
 * each member's UID in its slot. The touch handlers read that UID back through GetBtnUID, so a
 * slot's stored UID must always match what it displays.
 */
#include "ui/NUiScrollRaidMember.h"

#include "battle/NStage.h"
#include "foundation/NHelper.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiHelper.h"

namespace {

// Sets just the ID and the two levels; all other fields stay as stPlayerInfo's default
// construction leaves them.
stPlayerInfo LeaderOf(const stGuildMemberInfo& m) {
    stPlayerInfo leader;
    leader.nTableID = m.nLeaderID;
    leader.nLevel = m.nLeaderLev;
    leader.nEnhanceLevel = m.nLeaderEnLev;
    return leader;
}

}  // namespace

void stUiRaidMemberSlot::Clear() {
    setUiPaneNum(nullptr);
    setUiTextNum(nullptr);
    m_CharSlotUi.Clear();
}

void stUiRaidMemberItem::Clear() {
    setUiPane(nullptr);
    for (auto& s : m_Slot) s.Clear();
}

int NUiScrollRaidMember::GetMaxUiItemCount() {
    const int n = g_pNGuildInfo->GetGuildMemberUIDCount();
    // Rounds up so that a partly filled last row counts: 9 members give (9 + 3) / 4 = 3 rows, and
    // 0 members give 0.
    return (n + stUiRaidMemberItem::kSlotCount - 1) / stUiRaidMemberItem::kSlotCount;
}

void NUiScrollRaidMember::AddItem() {
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    auto row = std::make_unique<stUiRaidMemberItem>();
    row->setUiPane(root);
    for (int j = 0; j < stUiRaidMemberItem::kSlotCount; ++j) {
        // The slots repeat one tag layout 16 apart: slot 0 has its button at 36, slot 3 at 84.
        const int b = 16 * j;
        stUiRaidMemberSlot& slot = row->m_Slot[j];
        stCharSlotUi& c = slot.m_CharSlotUi;
        slot.setUiPaneNum(FindRow<NUiPane>(root, n, off, 40 + b));
        slot.setUiTextNum(FindRow<NUiText>(root, n, off, 41 + b));
        c.setUiPane(FindRow<NUiPane>(root, n, off, 35 + b));
        c.setUiBtn(FindRow<NUiButton>(root, n, off, 36 + b));
        c.setUiPaneCharBg(FindRow<NUiPane>(root, n, off, 37 + b));
        c.setUiPaneCharImg(FindRow<NUiPane>(root, n, off, 38 + b));
        c.setUiPaneCharEdge(FindRow<NUiPane>(root, n, off, 39 + b));
        c.setUiTextCharLevel(FindRow<NUiText>(root, n, off, 42 + b));
        c.setUiTextEnLevel(FindRow<NUiText>(root, n, off, 43 + b));
        c.m_GradeUi.setUiPane(FindRow<NUiPane>(root, n, off, 44 + b));
        // Stars start at 45 + b and the next slot begins at 51 + b, so there is room for six.
        for (int k = 0; k < stCharGradeUi::kStarCount; ++k)
            c.m_GradeUi.m_UiStar[k] = FindRow<NUiPane>(root, n, off, 45 + b + k);
        // The same button serves both gestures: a release changes the party, a long press opens
        // the member's card.
        BindButton(c.getUiBtn(), cccontrol_selector(NUiScrollRaidMember::OnSlotBtnUp),
                   eUI_EVENT_TOUCH_UP_INSIDE);
        BindButton(c.getUiBtn(), cccontrol_selector(NUiScrollRaidMember::OnSlotBtnDownTime),
                   eUI_EVENT_LONG_PRESS);
    }
    m_UiList.push_back(std::move(row));
}

void NUiScrollRaidMember::FillRow(int row, int index) {
    stUiRaidMemberItem* r = GetRow(row);
    if (!r) return;
    // Row index 2 covers members 8 to 11. A null member is passed on as it is, and SetItemInfo
    // hides that slot.
    for (int j = 0; j < stUiRaidMemberItem::kSlotCount; ++j)
        SetItemInfo(&r->m_Slot[j],
                    g_pNGuildInfo->GetGuildMemberUIDInfoIdx(index * stUiRaidMemberItem::kSlotCount + j));
}

void NUiScrollRaidMember::SetItemInfo(stUiRaidMemberSlot* slot, stGuildMemberInfo* member) {
    if (!slot) return;
    if (NUiPane* p = slot->m_CharSlotUi.getUiPane()) p->setVisible(member != nullptr);
    if (!member) {
        // Zero marks an empty slot; GetBtnUID accepts only UIDs above zero, so a former member's
        // UID cannot be acted on.
        slot->m_nUID = 0;
        return;
    }
    slot->m_nUID = member->nUID;
    stPlayerInfo leader = LeaderOf(*member);
    NUiHelper::SetBoxSlot(&leader, &slot->m_CharSlotUi, false);
    // The party position counts from 0 and is shown from 1: position 0 reads "1". A negative
    // result means not picked and hides the number.
    const int k = g_pNGuildInfo->GetRaidMemberIdxFromID(member->nUID);
    if (NUiPane* num = slot->getUiPaneNum()) {
        num->setVisible(k >= 0);
        if (k >= 0 && slot->getUiTextNum()) slot->getUiTextNum()->SetText(k + 1, false);
    }
}

// Returns -1 for null, for an unknown button and for an empty slot, so callers need just one test.
int NUiScrollRaidMember::GetBtnUID(NUiButton* button) {
    if (!button) return -1;
    for (auto& row : m_UiList) {
        int uid = -1;
        for (auto& slot : row->m_Slot)
            if (slot.m_CharSlotUi.getUiBtn() == button) uid = slot.m_nUID;
        if (uid > 0) return uid;
    }
    return -1;
}

void NUiScrollRaidMember::OnSlotBtnUp(engine::Ref* sender, unsigned) {
    const int uid = GetBtnUID(dynamic_cast<NUiButton*>(sender));
    if (uid < 0) return;
    const int mode = g_pNStage->GetGameMode();
    if (g_pNGuildInfo->GetRaidMemberIdxFromID(uid) < 0) {
        // The limit applies only to adding. In guild PvP a press with 6 picked adds the seventh,
        // and with 7 picked it does nothing.
        const int limit = mode == eGAME_MODE_GUILD_PVP ? 7 : 9;
        if (g_pNGuildInfo->GetRaidMemberCount() >= limit) return;
        g_pNGuildInfo->AddRaidMemberUID(uid);
    } else if (mode == eGAME_MODE_GUILD_RAID) {
        g_pNGuildInfo->DeleteRaidMemberUID(uid);
    } else if (mode == eGAME_MODE_GUILD_PVP) {
        // The guild master's own entry can be removed only by the guild master; other entries can
        // be removed by anyone here.
        if (g_pNGuildInfo->IsGuildMaster() || uid != g_pNGuildInfo->GetGuildMasterUID())
            g_pNGuildInfo->DeleteRaidMemberUID(uid);
    }
    // Also reached when a removal was refused; a full party has already returned above.
    ReUpdateList();
}

void NUiScrollRaidMember::OnSlotBtnDownTime(engine::Ref* sender, unsigned) {
    const int uid = GetBtnUID(dynamic_cast<NUiButton*>(sender));
    if (uid < 0) return;
    stGuildMemberInfo* member = g_pNGuildInfo->GetMyGuildMemberUID(uid);
    if (!member) return;
    if (auto* card =
            dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr))) {
        stPlayerInfo leader = LeaderOf(*member);
        // Must run before SetInfo, so that the card receives the updated values. The list slots
        // are drawn without this step.
        NHelper::UpdateEnhanceStat(&leader);
        card->SetInfo(leader, false, true, false);
    }
}
