/*
 * Shows a three-monster party from the account model. Init names the layout and hands over to the
 * base, which calls CustomizeByType to find the widgets by tag, bind the buttons and finish with
 * UpdateInfo. UpdateInfo draws each slot through SetDeckChar, passes the party on for the HP line
 * and adds up offence per attribute. The widget pointers live in small holder structs that are
 * filled once and tested for null at use, so a layout lacking a widget still works.
 */
#include "popup/NUiGamePopUpBattleInfo.h"

#include <algorithm>
#include <climits>
#include <string>

#include "anim/NSpriteTexture.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"
#include "ui/NUiText.h"

namespace {

constexpr const char* kPartySheet = "ui_nqb_party.nspr";

using NUiNode::Show;

}  // namespace

void NUiGamePopUpBattleInfo::stDeckChar::Clear() {
    setUiPaneBg(nullptr);
    setUiPaneEdge(nullptr);
    setUiPaneImg(nullptr);
    setUiTextLevel(nullptr);
    setUiPaneType(nullptr);
    setUiPaneFriendSkill(nullptr);
    setUiTextLeaderSkill(nullptr);
    setUiTextActiveSkill(nullptr);
}

void NUiGamePopUpBattleInfo::stOffenceUi::Clear() {
    setUiPane(nullptr);
    setUiPaneAttr(nullptr);
    setUiTextValue(nullptr);
}

NUiGamePopUpBattleInfo::~NUiGamePopUpBattleInfo() {
    // The qualified call names the version that runs: during destruction a virtual call could not
    // reach a subclass anyway.
    NUiGamePopUpBattleInfo::Clear();
}

void NUiGamePopUpBattleInfo::Clear() {
    // The holders are emptied before the base takes the window off its parent, so no member is
    // touched after that removal.
    for (auto& slot : m_DeckChar) slot.Clear();
    for (auto& row : m_Offence) row.Clear();
    m_Hp.Clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpBattleInfo::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kLayoutName);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpBattleInfo::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    auto label = [&text](int tag, int id) {
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    };
    label(3, 9030);
    for (int s = 0; s < kSlotCount; ++s) {
        // Each slot owns a run of tags ten apart: slot 0 uses 11 to 18, slot 1 uses 21 to 28 and
        // slot 2 uses 31 to 38. Changing the step means retagging the layout.
        const int b = 11 + 10 * s;
        stDeckChar& slot = m_DeckChar[s];
        slot.setUiPaneBg(GetFindTagUi(b));
        slot.setUiPaneEdge(GetFindTagUi(b + 1));
        slot.setUiPaneImg(GetFindTagUi(b + 2));
        slot.setUiTextLevel(text(b + 3));
        slot.setUiPaneType(GetFindTagUi(b + 4));
        slot.setUiPaneFriendSkill(GetFindTagUi(b + 5));
        slot.setUiTextLeaderSkill(text(b + 6));
        slot.setUiTextActiveSkill(text(b + 7));
    }
    m_Hp.setUiPane(GetFindTagUi(40));
    label(41, 1074);
    m_Hp.setUiTextValue(text(42));
    label(52, 1073);
    // Three tags per row, in the order pane, icon, value: row 0 takes 43 to 45, row 1 takes 46 to
    // 48 and row 2 takes 49 to 51, just short of the label at 52.
    for (int r = 0; r < kOffenceRows; ++r) {
        m_Offence[r].setUiPane(GetFindTagUi(43 + 3 * r));
        m_Offence[r].setUiPaneAttr(GetFindTagUi(44 + 3 * r));
        m_Offence[r].setUiTextValue(text(45 + 3 * r));
    }
    const struct {
        int tag, labelId;
        engine::SEL_ControlHandler handler;
    } buttons[] = {
        {60, 1078, cccontrol_selector(NUiGamePopUpBattleInfo::OnBackUp)},
        {62, 22, cccontrol_selector(NUiGamePopUpBattleInfo::OnDoneUp)},
        {64, 9031, cccontrol_selector(NUiGamePopUpBattleInfo::OnFriendRequestUp)},
        {66, 9032, cccontrol_selector(NUiGamePopUpBattleInfo::OnBattleAgainUp)},
    };
    for (const auto& b : buttons) {
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(b.tag)))
            button->addTargetWithActionForControlEvents(this, b.handler, eUI_EVENT_TOUCH_UP_INSIDE);
        // A button's caption carries the tag after its own, so button 60 is captioned through tag
        // 61.
        label(b.tag + 1, b.labelId);
    }
    UpdateInfo();
}

// Draws one slot, or its empty look when the monster is null, has an id of 0 or below, or has no
// table row. Both cases set every visibility flag, so a slot can be redrawn from full to empty and
// back.
void NUiGamePopUpBattleInfo::SetDeckChar(stDeckChar& slot, const stPlayerInfo* monster) {
    const TblChar* row =
        monster && monster->nTableID > 0 ? g_pNTblChar->GetRecord(monster->nTableID) : nullptr;
    const bool on = row != nullptr;
    Show(slot.getUiPaneEdge(), on);
    Show(slot.getUiPaneImg(), on);
    Show(slot.getUiTextLevel(), on);
    Show(slot.getUiPaneType(), on);
    Show(slot.getUiPaneFriendSkill(), on);
    Show(slot.getUiTextLeaderSkill(), on);
    Show(slot.getUiTextActiveSkill(), on);
    NUiPane* bg = slot.getUiPaneBg();
    // The background stays visible in an empty slot and changes to the empty frame; everything
    // else was hidden above, so the rest can be skipped. Past this point both monster and row are
    // non-null.
    if (!on) {
        if (bg) {
            bg->SetSamsFile(kPartySheet);
            bg->SetSprIdx(NUiHelper::kEmptySlotFrame);
        }
        return;
    }
    const int attribute = row->eAttribute;
    if (bg) {
        bg->SetSamsFile(kPartySheet);
        bg->SetSprIdx(attribute + 5);
    }
    if (NUiPane* edge = slot.getUiPaneEdge()) {
        edge->SetSamsFile("ui_ch_slot.nspr");
        edge->SetSprIdx(attribute);
    }
    if (NUiPane* img = slot.getUiPaneImg()) {
        // The resource id is padded to four digits: 12 gives ch_0012_S.nspr. The sheet is tried
        // first, and if it cannot be created the pane keeps the picture it had.
        const std::string sheet = NFormat::Str("ch_%04d_S.nspr", int(row->nResID));
        if (NSpriteTexture::createWithSamsFile(sheet.c_str(), false)) {
            img->SetSamsFile(sheet.c_str());
            img->SetSprIdx(0);
        }
    }
    if (NUiText* level = slot.getUiTextLevel())
        level->SetText(NFormat::Str("%s.%d", g_pNTblString->GetString(66).c_str(), monster->nLevel).c_str());
    NUiHelper::SetCharSkillInfo(slot.getUiPaneType(), slot.getUiPaneFriendSkill(),
                                slot.getUiTextLeaderSkill(), slot.getUiTextActiveSkill(), nullptr, nullptr,
                                monster->nTableID);
}

void NUiGamePopUpBattleInfo::UpdateInfo() {
    // The helper below takes the party as one array, so the members are copied here; a null member
    // is not copied, and its slot is drawn empty.
    stPlayerInfo party[kSlotCount];
    for (int s = 0; s < kSlotCount; ++s) {
        const stPlayerInfo* m = g_pNMyInfo->GetBattlePlayerInfoIdx(s);
        if (m) party[s] = *m;
        SetDeckChar(m_DeckChar[s], m);
    }
    NUiHelper::SetPartyStatus(party, &m_Hp, nullptr, false, false);

    // Offence per attribute, in the order the attributes first appear in the party.
    int attrs[kOffenceRows] = {};
    // Summed in 64 bits so that adding several members cannot overflow; the total is cut to the
    // int range only when it is shown.
    long long sums[kOffenceRows] = {};
    int rows = 0;
    for (const stPlayerInfo& m : party) {
        const TblChar* row = m.nTableID > 0 ? g_pNTblChar->GetRecord(m.nTableID) : nullptr;
        if (!row) continue;
        const int attribute = row->eAttribute;
        int r = 0;
        while (r < rows && attrs[r] != attribute) ++r;
        // An attribute not met before opens a new row. Attributes 2, 0, 2 with offences 100, 50,
        // 30 give row 0 attribute 2 with 130 and row 1 attribute 0 with 50. Three members open at
        // most three rows, so kOffenceRows must not be less than kSlotCount.
        if (r == rows) attrs[rows++] = attribute;
        sums[r] += NHelper::GetLevelOffence(m.nTableID, m.nLevel) + m.nOffenceBonus;
    }
    for (int r = 0; r < kOffenceRows; ++r) {
        stOffenceUi& ui = m_Offence[r];
        // Rows beyond the attributes found are hidden and keep their old contents, which a later
        // update overwrites before showing them.
        Show(ui.getUiPane(), r < rows);
        if (r >= rows) continue;
        if (NUiPane* icon = ui.getUiPaneAttr()) icon->SetSprIdx(attrs[r] + 7);
        if (NUiText* value = ui.getUiTextValue())
            value->SetText(NHelper::GetCommaString(int(std::min<long long>(sums[r], INT32_MAX))).c_str());
    }
}

void NUiGamePopUpBattleInfo::OnBackUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpBattleInfo::OnDoneUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}
