/*
 * Shows another player's three-monster party with the details and buttons that fit where the
 * player was found. CustomizeByType binds the widgets and buttons once. SetPartyInfo then stores
 * the user id, the type and copies of the monsters, and picks name source, info pane and button
 * set by type. The button handlers work from that stored state, so SetPartyInfo has to come before
 * any tap. Guild and gift actions open a further popup that carries the user id as custom data,
 * while join requests are answered straight over the network.
 */
#include "popup/NUiGamePopUpFriendInfo.h"

#include <string>

#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiText.h"

namespace {
constexpr int kSlotSound = 2;  // plays "FX_monsterslot_01"
}

void NUiGamePopUpFriendInfo::stPartyItem::Clear() {
    for (auto& slot : m_Slot) slot.Clear();
    for (auto& status : m_Status) status.Clear();
}

// The qualified name states that this class's own Clear runs; in a destructor, virtual dispatch
// would not reach a derived override anyway.
NUiGamePopUpFriendInfo::~NUiGamePopUpFriendInfo() {
    NUiGamePopUpFriendInfo::Clear();
}

// Lets go of the widget holders and party slots before the base clears the window.
void NUiGamePopUpFriendInfo::Clear() {
    setUiTextName(nullptr);
    setUiPaneFriendBtns(nullptr);
    setUiPanePvPInfo(nullptr);
    setUiTextPvPLevel(nullptr);
    setUiTextPvPLevelValue(nullptr);
    setUiTextPvPRank(nullptr);
    setUiTextPvPRankValue(nullptr);
    setUiTextPvPScore(nullptr);
    setUiTextPvPScoreValue(nullptr);
    setUiPaneNormalBtn(nullptr);
    setUiPaneMasterBtn(nullptr);
    setUiPaneJoinBtn(nullptr);
    setUiPaneGuildManage(nullptr);
    setUiPaneGuildJoin(nullptr);
    m_PartyItem.Clear();
    NUiGamePopUpBase::Clear();
}

// The name goes in before the base Init, which has no parameter for it.
bool NUiGamePopUpFriendInfo::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kLayoutName);
    return NUiGamePopUpBase::Init(type);
}

// Binds a tap handler and sets the caption, which by layout convention lies two tags after the
// button: button 88 has its caption at 90. A null handler or a label id of 0 skips that part.
// Returns null when the tag is not a button.
NUiButton* NUiGamePopUpFriendInfo::BindButton(int tag, engine::SEL_ControlHandler handler, int labelId) {
    auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag));
    if (button && handler)
        button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* label = dynamic_cast<NUiText*>(GetFindTagUi(tag + 2)); label && labelId)
        label->SetTextTable(labelId);
    return button;
}

void NUiGamePopUpFriendInfo::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    setUiTextName(text(5));
    setUiPaneFriendBtns(GetFindTagUi(67));
    setUiPanePvPInfo(GetFindTagUi(71));
    setUiTextPvPLevel(text(76));
    setUiTextPvPLevelValue(text(75));
    setUiTextPvPRank(text(81));
    setUiTextPvPRankValue(text(80));
    setUiTextPvPScore(text(86));
    setUiTextPvPScoreValue(text(85));
    setUiPaneNormalBtn(GetFindTagUi(87));
    setUiPaneMasterBtn(GetFindTagUi(91));
    setUiPaneJoinBtn(GetFindTagUi(105));
    setUiPaneGuildManage(GetFindTagUi(98));
    setUiPaneGuildJoin(GetFindTagUi(112));
    // Both guild sub-menus start closed; OnGuildManageUp and OnGuildJoinManageUp toggle them.
    if (getUiPaneGuildManage()) getUiPaneGuildManage()->setVisible(false);
    if (getUiPaneGuildJoin()) getUiPaneGuildJoin()->setVisible(false);

    for (int s = 0; s < 3; ++s) {
        // The slots start at tags 9, 26 and 43. Within a slot the offsets are fixed, so slot 1 has
        // its level text at 30 and its stars from 33 on.
        const int b = 9 + 17 * s;
        stCharSlotWithSkillUi& slot = m_PartyItem.m_Slot[s];
        slot.setUiBtn(dynamic_cast<NUiButton*>(GetFindTagUi(b)));
        slot.setUiPaneBg(GetFindTagUi(b + 1));
        slot.setUiPaneImg(GetFindTagUi(b + 2));
        slot.setUiPaneEdge(GetFindTagUi(b + 3));
        slot.setUiTextLevel(text(b + 4));
        slot.setUiTextEnLevel(text(b + 5));
        slot.m_GradeUi.setUiPane(GetFindTagUi(b + 6));
        for (int k = 0; k < stCharGradeUi::kStarCount; ++k)
            slot.m_GradeUi.m_UiStar[k] = GetFindTagUi(b + 7 + k);
        slot.setUiPaneType(GetFindTagUi(b + 13));
        slot.setUiPaneFriendSKill(GetFindTagUi(b + 14));
        if (NUiButton* button = slot.getUiBtn()) {
            button->m_SoundType = kSlotSound;
            // A tap and a long press both open the monster's card through the same handler.
            for (unsigned event : {unsigned(eUI_EVENT_TOUCH_UP_INSIDE), unsigned(eUI_EVENT_LONG_PRESS)})
                button->addTargetWithActionForControlEvents(
                    this, cccontrol_selector(NUiGamePopUpFriendInfo::OnCharTouchTimer), event);
        }
    }
    // One line per party total: tags of the pane, the value text and the label, then the label's
    // string id.
    const int totals[2][4] = {{59, 62, 61, 1073}, {63, 66, 65, 1074}};
    for (int i = 0; i < 2; ++i) {
        m_PartyItem.m_Status[i].setUiPane(GetFindTagUi(totals[i][0]));
        m_PartyItem.m_Status[i].setUiTextValue(text(totals[i][1]));
        if (NUiText* label = text(totals[i][2])) label->SetTextTable(totals[i][3]);
    }

    // These three close buttons directly follow the tags of the three button panes, 87, 91 and
    // 105. SetPartyInfo shows one of those panes at a time, so each needs its own.
    for (int tag : {88, 92, 106})
        BindButton(tag, cccontrol_selector(NUiGamePopUpFriendInfo::OnCloseUp), 1078);
    BindButton(95, cccontrol_selector(NUiGamePopUpFriendInfo::OnGuildManageUp), 1529);
    BindButton(109, cccontrol_selector(NUiGamePopUpFriendInfo::OnGuildJoinManageUp), 1571);
    BindButton(99, cccontrol_selector(NUiGamePopUpFriendInfo::OnGuildFireUp), 1536);
    BindButton(102, cccontrol_selector(NUiGamePopUpFriendInfo::OnGuildMasterChangeUp), 1535);
    BindButton(113, cccontrol_selector(NUiGamePopUpFriendInfo::OnGuildJoinOk), 1573);
    BindButton(116, cccontrol_selector(NUiGamePopUpFriendInfo::OnGuildJoinNo), 1572);
}

// Fills the window for one player. A non-null party must point to at least three entries. With a
// null party nothing changes, not even the stored user id.
void NUiGamePopUpFriendInfo::SetPartyInfo(const stPlayerInfo* party, int destUid, int type, int userLevel,
                                          int rank, int score) {
    if (!party) return;
    m_UserID = destUid;
    m_Type = type;
    if (NUiText* name = getUiTextName()) {
        // Stays null when the id is not in the list that belongs to the type; the name text is
        // then left as it is.
        const std::string* nick = nullptr;
        switch (type) {
            case eFRIEND_INFO_TYPE_FRIEND:
            case eFRIEND_INFO_TYPE_FRIEND_VIEW:
                if (auto* f = g_pNMyInfo->GetFriendInfoID(destUid)) nick = &f->NickName;
                break;
            case eFRIEND_INFO_TYPE_PVP:
                // The battle opponent's name is held on its own, so no lookup by id is needed.
                nick = &g_pNMyInfo->m_BattleNickName;
                break;
            case eFRIEND_INFO_TYPE_GUILD_MASTER:
            case eFRIEND_INFO_TYPE_GUILD_MEMBER:
                if (auto* m = g_pNGuildInfo->GetMyGuildMemberUID(destUid)) nick = &m->NickName;
                break;
            case eFRIEND_INFO_TYPE_GUILD_JOIN:
                if (auto* a = g_pNGuildInfo->GetApprovalWaintInfoUID(destUid)) nick = &a->NickName;
                break;
            case eFRIEND_INFO_TYPE_PVP_RANKER:
                if (auto* r = g_pNMyInfo->GetPvPRankInfoID(destUid)) nick = &r->NickName;
                break;
            case eFRIEND_INFO_TYPE_RECOMMEND:
                if (auto* r = g_pNMyInfo->GetRecommendInfoID(destUid)) nick = &r->NickName;
                break;
            case eFRIEND_INFO_TYPE_ASKER:
                if (auto* a = g_pNMyInfo->GetAskInfoID(destUid)) nick = &a->NickName;
                break;
            case eFRIEND_INFO_TYPE_OTHER_GUILD:
                // Another guild's member: its list lives in the open guild window.
                if (auto* guild = dynamic_cast<NUiGamePopUpGuildInfo*>(
                        g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_GUILD_INFO)))
                    if (auto* m = guild->GetGuildMemberUID(destUid)) nick = &m->NickName;
                break;
            default:
                break;
        }
        if (nick) name->SetText(nick->c_str());
    }
    // The plain friend type alone gets the gift button. eFRIEND_INFO_TYPE_FRIEND_VIEW finds its
    // name in the same friend list but shows the PvP figures like all other types.
    const bool isFriend = type == eFRIEND_INFO_TYPE_FRIEND;
    if (getUiPaneFriendBtns()) getUiPaneFriendBtns()->setVisible(isFriend);
    if (getUiPanePvPInfo()) getUiPanePvPInfo()->setVisible(!isFriend);

    stPlayerInfo members[3];
    for (int s = 0; s < 3; ++s) {
        // Copied because OnCharTouchTimer needs the monster later, when the caller's array may be
        // gone.
        m_PartyInfo[s] = party[s];
        members[s] = party[s];
        // A table id of 0 or less marks an empty slot and is passed on as null.
        NUiHelper::SetChatSlotWithSkill(party[s].nTableID > 0 ? &m_PartyInfo[s] : nullptr,
                                        m_PartyItem.m_Slot[s]);
    }
    // The two totals are passed in reverse: the one from tag 63 first, then the one from tag 59.
    NUiHelper::SetPartyStatus(members, &m_PartyItem.m_Status[1], &m_PartyItem.m_Status[0], false, false);

    // The three conditions exclude one another: guild master and join request have sets of their
    // own, and every other type gets the normal one.
    if (getUiPaneNormalBtn())
        getUiPaneNormalBtn()->setVisible(type != eFRIEND_INFO_TYPE_GUILD_MASTER &&
                                         type != eFRIEND_INFO_TYPE_GUILD_JOIN);
    if (getUiPaneMasterBtn()) getUiPaneMasterBtn()->setVisible(type == eFRIEND_INFO_TYPE_GUILD_MASTER);
    if (getUiPaneJoinBtn()) getUiPaneJoinBtn()->setVisible(type == eFRIEND_INFO_TYPE_GUILD_JOIN);

    if (!isFriend) {
        if (getUiTextPvPLevel()) getUiTextPvPLevel()->SetTextTable(30);
        if (getUiTextPvPRank()) getUiTextPvPRank()->SetTextTable(1050);
        if (getUiTextPvPScore()) getUiTextPvPScore()->SetTextTable(1223);
        if (getUiTextPvPLevelValue()) getUiTextPvPLevelValue()->SetText(std::to_string(userLevel).c_str());
        if (getUiTextPvPRankValue()) getUiTextPvPRankValue()->SetText(NHelper::GetCommaString(rank).c_str());
        if (getUiTextPvPScoreValue())
            getUiTextPvPScoreValue()->SetText(NHelper::GetCommaString(score).c_str());
        // The rest concerns the gift button, which is visible for friends alone.
        return;
    }
    if (auto* label = dynamic_cast<NUiText*>(GetFindTagUi(70))) label->SetTextTable(1080);
    const stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoID(destUid);
    if (!f) return;
    // A gift can be sent while the friend's nSM is 0 or less.
    const bool possible = f->nSM <= 0;
    // The button background is made of three sprites with consecutive indices: 80, 81 and 82 when
    // a gift is possible, otherwise 37, 38 and 39.
    if (auto* bg = dynamic_cast<NUiResizePane*>(GetFindTagUi(69)))
        for (int p = 0; p < 3; ++p) bg->SetResizeSprIdx(p, (possible ? 80 : 37) + p);
    if (auto* gift = dynamic_cast<NUiButton*>(GetFindTagUi(68))) {
        gift->setEnabled(possible);
        if (possible)
            gift->addTargetWithActionForControlEvents(
                this, cccontrol_selector(NUiGamePopUpFriendInfo::OnPresentUp), eUI_EVENT_TOUCH_UP_INSIDE);
    }
}

void NUiGamePopUpFriendInfo::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpFriendInfo::OnGuildManageUp(engine::Ref*, unsigned) {
    if (NUiPane* pane = getUiPaneGuildManage()) pane->setVisible(!pane->isVisible());
}

void NUiGamePopUpFriendInfo::OnGuildJoinManageUp(engine::Ref*, unsigned) {
    if (NUiPane* pane = getUiPaneGuildJoin()) pane->setVisible(!pane->isVisible());
}

// Shared start of expelling a member and of handing over the guild. Anyone but the guild master
// gets a notice instead, and a user no longer in the member list ends the request silently.
void NUiGamePopUpFriendInfo::AskGuild(bool expel) {
    if (!g_pNGuildInfo->IsGuildMaster()) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, expel ? 1588 : 1586);
        return;
    }
    const stGuildMemberInfo* member = g_pNGuildInfo->GetMyGuildMemberUID(m_UserID);
    if (!member) return;
    // The table string is the format and the nickname is its argument, so a percent sign in a
    // nickname is printed as it stands.
    const std::string contents =
        NFormat::Str(g_pNTblString->GetString(expel ? 1537 : 1538).c_str(), member->NickName.c_str());
    NUiGamePopUpBase* popup =
        g_pNPopUpMgr->AddPopUp(expel ? eUI_POPUP_TYPE_GUILD_MEMBER_OUT : eUI_POPUP_TYPE_GUILD_MASTER_CHANGE,
                               nullptr, contents.c_str());
    // The confirmation popup gets the user id as text, since it has no other link to this window.
    if (popup) popup->SetCustomData(std::to_string(m_UserID));
}

void NUiGamePopUpFriendInfo::OnGuildFireUp(engine::Ref*, unsigned) {
    AskGuild(true);
}

void NUiGamePopUpFriendInfo::OnGuildMasterChangeUp(engine::Ref*, unsigned) {
    AskGuild(false);
}

// Accepts the join request of the shown user. This handler just sends the answer and leaves the
// window open.
void NUiGamePopUpFriendInfo::OnGuildJoinOk(engine::Ref*, unsigned) {
    g_Http->SendGuildApprovalReq(true, m_UserID);
}

void NUiGamePopUpFriendInfo::OnGuildJoinNo(engine::Ref*, unsigned) {
    g_Http->SendGuildApprovalReq(false, m_UserID);
}

// Asks before giving; the popup learns the receiver from its custom data, as in AskGuild.
void NUiGamePopUpFriendInfo::OnPresentUp(engine::Ref*, unsigned) {
    if (NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GIVE_STAMINA, 1132))
        popup->SetCustomData(std::to_string(m_UserID));
}

// Finds the slot by its button and opens a card from the stored copy. The check on sender matters
// because a slot without a button holds null, and a null sender would match it.
void NUiGamePopUpFriendInfo::OnCharTouchTimer(engine::Ref* sender, unsigned) {
    for (int s = 0; s < 3; ++s)
        if (sender && m_PartyItem.m_Slot[s].getUiBtn() == sender) {
            // The card just opened: an older one still closing must not take the monster.
            if (auto* card = dynamic_cast<NUiGamePopUpInfo*>(
                    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_INFO, nullptr, nullptr)))
                card->SetInfo(m_PartyInfo[s], false, true, false);
            return;
        }
}
