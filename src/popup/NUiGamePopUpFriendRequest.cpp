/*
 * Fills a window with one monster, its owner's name and its level, then either sends a friend
 * request or closes. CustomizeByType finds the widgets by tag and SetInfo writes through them, so
 * binding has to come first. The button handlers read g_pNMyInfo and g_pNStage again instead of
 * using anything SetInfo kept.
 */
#include "popup/NUiGamePopUpFriendRequest.h"

#include <string>

#include "battle/NStage.h"
#include "battle/NUiGameResult.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiText.h"

NUiGamePopUpFriendRequest::~NUiGamePopUpFriendRequest() {
    NUiGamePopUpFriendRequest::Clear();
}

void NUiGamePopUpFriendRequest::Clear() {
    setUiTextName(nullptr);
    setUiTextLevel(nullptr);
    m_Slot.Clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpFriendRequest::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kLayoutName);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpFriendRequest::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    // Pairs of widget tag and string table id: {3, 20} puts string 20 on the text tagged 3. A tag
    // that is not a text is skipped.
    const int labels[][2] = {{3, 20}, {9, 158}, {11, 160}, {13, 22}, {15, 89}};
    for (const auto& l : labels)
        if (NUiText* t = text(l[0])) t->SetTextTable(l[1]);
    // String 159 serves as the format for the number 10, so its text must accept exactly one
    // integer.
    if (NUiText* t = text(10)) t->SetText(NFormat::Str(g_pNTblString->GetString(159).c_str(), 10).c_str());
    m_Slot.setUiPaneCharBg(GetFindTagUi(4));
    m_Slot.setUiPaneCharImg(GetFindTagUi(5));
    m_Slot.setUiPaneCharEdge(GetFindTagUi(6));
    setUiTextName(text(7));
    setUiTextLevel(text(8));
    if (auto* done = dynamic_cast<NUiButton*>(GetFindTagUi(12)))
        done->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGamePopUpFriendRequest::OnDoneUp), eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* cancel = dynamic_cast<NUiButton*>(GetFindTagUi(14)))
        cancel->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGamePopUpFriendRequest::OnCancelUp), eUI_EVENT_TOUCH_UP_INSIDE);
}

void NUiGamePopUpFriendRequest::SetInfo(bool pvp) {
    const stPlayerInfo* monster = nullptr;
    std::string name;
    if (pvp) {
        monster = g_pNMyInfo->GetBattlePlayerInfoIdx(0);
        name = g_pNMyInfo->m_BattleNickName;
    } else if (const stHelperInfo* helper = g_pNMyInfo->GetSelectHelperInfo()) {
        monster = &helper->PlayerInfo;
        name = helper->NickName;
    }
    // With no monster to show, the slot and both texts stay as they were.
    if (!monster) return;
    NUiHelper::SetCharSlot(m_Slot.getUiPaneCharBg(), m_Slot.getUiPaneCharImg(), m_Slot.getUiPaneCharEdge(),
                           nullptr, monster->nTableID, monster->nLevel);
    if (getUiTextName()) getUiTextName()->SetText(name.c_str());
    if (getUiTextLevel())
        getUiTextLevel()->SetText(
            NFormat::Str("%s `color;255;220;80;%d`", g_pNTblString->GetString(11).c_str(), monster->nLevel)
                .c_str());
}

void NUiGamePopUpFriendRequest::OnDoneUp(engine::Ref*, unsigned) {
    const stHelperInfo* helper = g_pNMyInfo->GetSelectHelperInfo();
    if (!helper) return;
    // A full list stops here: with 30 friends and a limit of 30, the refusal popup opens, no
    // request is sent and this window stays up.
    if (g_pNMyInfo->GetFriendInfoCount() >= g_pNMyInfo->m_MaxFriendSlot) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_FRIEND_REFUSED, 1025);
        return;
    }
    g_Http->SendFriendAskReq(helper->nUID);
    // The answer shows its own message; a window left open would invite the same request twice.
    SetUiVisible(false);
}

void NUiGamePopUpFriendRequest::OnCancelUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
    // Only a quest or guild raid still in the battle scene goes on to the lobby; anywhere else
    // cancelling just hides the window.
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    if (g_pNStage->GetSceneType() == eSCENE_TYPE_BATTLE &&
        (mode == eGAME_MODE_QUEST || mode == eGAME_MODE_GUILD_RAID))
        NUiGameResult::GoLobby();
}
