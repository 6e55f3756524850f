/*
 * Shows the monster picked as enhancement base and hands it on to the enhancement window.
 * CustomizeByType ties the slot, status and skill widgets to their layout tags, and SetTargetInfo
 * fills them from the player's monster with the given server index. That index stays in
 * m_TargetIdx until OnConfirmUp copies it to the lobby, where the enhancement window looks for its
 * base.
 */
#include "popup/NUiGamePopUpEnhanceTarget.h"

#include "lobby/NLobby.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpEnhanceInfo.h"
#include "popup/NUiGamePopUpInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiText.h"

// The layout name must be in place before the base Init, which receives just the type.
bool NUiGamePopUpEnhanceTarget::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

// Has to run before SetTargetInfo, which writes through the holders set here. A tag that is
// missing or of another widget type leaves its holder null.
void NUiGamePopUpEnhanceTarget::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    auto resize = [this](int tag) { return dynamic_cast<NUiResizePane*>(GetFindTagUi(tag)); };
    setUiTextNewLeaderSkillName(text(20));
    setUiTextNewLeaderSkillInfo(text(42));
    setUiTextNewNormalSkillName(text(22));
    setUiTextNewNormalSkillInfo(text(43));
    setUiTextNewNormalSkillTurn(text(44));
    setUiPaneAttackType(GetFindTagUi(17));
    setUiTextAttackType(text(18));
    setUiPaneFriendIcon(GetFindTagUi(23));
    m_SlotUi.setUiBtn(dynamic_cast<NUiButton*>(GetFindTagUi(10)));
    m_SlotUi.setUiPaneCharBg(GetFindTagUi(11));
    m_SlotUi.setUiPaneCharImg(GetFindTagUi(12));
    m_SlotUi.setUiPaneCharEdge(GetFindTagUi(13));
    m_SlotUi.setUiTextCharLevel(text(14));
    // First tags of the three status rows. Each row uses four consecutive tags, so row 0 takes 26
    // to 29; its title is the tag before, 25, in the label table below.
    const int rows[3] = {26, 32, 38};
    for (int k = 0; k < 3; ++k) {
        m_StatusUi[k].setUiResizeStatusAdd(resize(rows[k]));
        m_StatusUi[k].setUiResizeStatus(resize(rows[k] + 1));
        m_StatusUi[k].setUiTextStatus(text(rows[k] + 2));
        m_StatusUi[k].setUiTextStatusAdd(text(rows[k] + 3));
        m_StatusUi[k].Init(k);
    }
    const std::pair<int, int> labels[] = {{16, 87}, {19, 81}, {21, 82}, {25, 12},
                                          {31, 13}, {37, 14}, {47, 89}, {50, 111}};
    for (auto [tag, id] : labels)
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    // Tags that do not belong to a button are skipped. Tag 10 is the slot's own button, bound here
    // for a long press and not for a tap.
    auto bind = [this](int tag, unsigned event, void (NUiGamePopUpEnhanceTarget::*handler)(engine::Ref*, unsigned)) {
        if (auto* b = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            b->addHandlerForControlEvents([this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
                                          event);
    };
    bind(45, eUI_EVENT_TOUCH_UP_INSIDE, &NUiGamePopUpEnhanceTarget::OnCloseUp);
    bind(48, eUI_EVENT_TOUCH_UP_INSIDE, &NUiGamePopUpEnhanceTarget::OnConfirmUp);
    bind(10, eUI_EVENT_LONG_PRESS, &NUiGamePopUpEnhanceTarget::OnSlotLongPress);
}

// The index is stored before the lookup, so it is kept even when no monster has it. In that case
// the widgets stay as they were.
void NUiGamePopUpEnhanceTarget::SetTargetInfo(int serverIdx) {
    m_TargetIdx = serverIdx;
    stPlayerInfo* monster = g_pNMyInfo->GetPlayerInfoServerIdx(serverIdx);
    if (!monster) return;
    NUiHelper::SetCharSlot(monster, m_SlotUi);
    NUiHelper::SetCharStatus(monster, m_StatusUi, false);
    NUiHelper::SetCharSkillInfo(getUiPaneAttackType(), getUiTextAttackType(), getUiPaneFriendIcon(),
                                getUiTextNewNormalSkillTurn(), getUiTextNewLeaderSkillName(),
                                getUiTextNewNormalSkillName(), getUiTextNewLeaderSkillInfo(),
                                getUiTextNewNormalSkillInfo(), monster->nTableID);
}

void NUiGamePopUpEnhanceTarget::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

// The lobby index is written before UpdateInfo, so an override of that virtual method can already
// read the new base. It is also written when the window could not be opened, in which case
// UpdateInfo is skipped.
void NUiGamePopUpEnhanceTarget::OnConfirmUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
    auto* info = dynamic_cast<NUiGamePopUpEnhanceInfo*>(
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_ENHANCE_INFO, nullptr, nullptr));
    g_pNLobby->m_EnhanceBaseIdx = m_TargetIdx;
    if (info) info->UpdateInfo();
}

void NUiGamePopUpEnhanceTarget::OnSlotLongPress(engine::Ref*, unsigned) {
    NUiGamePopUpInfo::OpenOwned(g_pNLobby->m_EnhanceBaseIdx);
}
