/*
 * Runs the quest screen's twelve sub-screens, 0 to 11, from one loaded layout. Init finds the
 * widgets by tag, clones the templates and binds the taps. After that every move goes through
 * SetSubUiType, which gives back what the old sub-screen held, retitles the top bar, starts the
 * slides and refills the new one. The game mode is read from g_pNStage and the party, gold and
 * helper from g_pNMyInfo, so one ready screen serves quest, PvP and both guild modes. The lists
 * keep the items they have made and hide the surplus, so their update methods can be called again.
 */
#include "lobby/NUiGameQuest.h"

#include <algorithm>

#include "anim/NSpriteTexture.h"
#include "app/bridge/NAdmob.h"
#include "app/bridge/NIndicator.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NPrice.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiPane.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

// Layout pane of each sub-screen.
constexpr int kSubToLayout[NUiGameQuest::kSubUiCount] = {0, 1, 2, 4, 3, 5, 5, 6, 6, 7, 8, 8};
// Indexed by the layout number that kSubToLayout gives, not by the sub-screen. Sub-screen 3 has
// layout 4 and so tag 166, while sub-screen 4 has layout 3 and tag 116: those two are swapped.
constexpr int kLayoutTags[9] = {520, 1, 17, 116, 166, 374, 424, 28, 474};
// Picture indexes of a round's marker. FillRound takes this one when the round's clear record has
// state 2 and the next one otherwise.
constexpr int kFrameCleared = 62;
constexpr int kFrameOpen = 61;
constexpr const char* kLockAni = "ui_nqb_ef_worldlock.nani";
constexpr const char* kPlayerAni = "ui_nqb_ef_dungeon_cha.nani";
constexpr float kLeaderBob = 0.5f;
constexpr float kLeaderBobSeconds = 0.5f;
constexpr int kSpecialKindText = 1593;  // + the kind, 1 to 3

// The leader's mark moves half a point up and down, for ever.
engine::Action* LeaderBob() {
    // The two moves cancel out, so the mark does not drift over time. Stopped half way it stays
    // off its place, which is why UpdateWorldLeader restores the position before it starts a new
    // bob.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(kLeaderBobSeconds, engine::Vec2(0, kLeaderBob)),
                                 engine::MoveBy::create(kLeaderBobSeconds, engine::Vec2(0, -kLeaderBob))));
}

// The current party leader's picture sheet; empty without a leader.
std::string LeaderSheet() {
    // Slot 0 of a party is its leader. The resource number is padded to four digits: 7 gives
    // ch_0007_M.nspr.
    const TblChar* leader = g_pNTblChar->GetRecord(g_pNMyInfo->GetCurPartyPlayerTbID(0));
    return leader ? NFormat::Str("ch_%04d_M.nspr", int(leader->nResID)) : std::string();
}

void Message(int stringId) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), stringId);
}

std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

}  // namespace

NUiGameQuest::NUiGameQuest() {
    m_OpenType = eUI_OPEN_DELAY_CLOSE;
}

// A motion that plays for the screen's life on the node of the tag; nothing without the node or the file.
void NUiGameQuest::PlayDecoration(int tag, const char* file, int motion) {
    NUiPane* node = GetFindTagUi(tag);
    if (!node) return;
    engine::RefPtr<NKoAniAction> ani(NKoAniAction::createForUi(file, node));
    if (!ani) return;
    ani->PlayMotion(motion, node);
    // The local reference ends with this call, so the list keeps the animation alive for as long
    // as the screen exists.
    m_Decorations.push_back(ani);
}

// The result is null both for a missing tag and for a widget of another type, so each caller tests
// it before use. Button works the same way.
NUiText* NUiGameQuest::Text(int tag) const {
    return dynamic_cast<NUiText*>(GetFindTagUi(tag));
}

NUiButton* NUiGameQuest::Button(int tag) const {
    return dynamic_cast<NUiButton*>(GetFindTagUi(tag));
}

// The lambda keeps a bare pointer to this screen, which is fine for buttons of its own layout but
// not for one that could outlive it. A missing button is passed over and its handler stays
// unbound.
void NUiGameQuest::Bind(int tag, void (NUiGameQuest::*handler)(engine::Ref*, unsigned)) {
    if (NUiButton* button = Button(tag))
        button->addHandlerForControlEvents(
            [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
            eUI_EVENT_TOUCH_UP_INSIDE);
}

// A copy of a template beside it, its tags raised past every tag the layout uses.
NUiPane* NUiGameQuest::Copy(NUiPane* source, int& offset) {
    // Each copy's widgets are looked up inside that copy, so copies need not differ from each other in
    // their tags.
    offset = 10000 + GetChildCount(GetFindTagUi(0));
    // A widget with tag t in the template has tag t + offset in the copy, so the caller needs the
    // offset for each lookup. With a child count of 600 the offset is 10600 and tag 526 becomes
    // 11126. The copy joins the template's parent, and placing it is left to the caller.
    NUiPane* copy = NUiPane::createCopyNUi(source, offset);
    if (copy && source->getParent()) source->getParent()->addChild(copy);
    return copy;
}

// The steps below look widgets up in the loaded layout, so a failed load returns before any of
// them runs.
bool NUiGameQuest::Init() {
    if (!NUiGame::Init() || !Load("gui_qb_quest.ngui")) return false;
    m_UiBtnBack = Button(547);
    Bind(547, &NUiGameQuest::OnBackUp);
    m_UiTextBack = Text(549);
    for (int tag : {556, 557})
        if (NUiPane* p = GetFindTagUi(tag)) p->setVisible(false);
    m_UiBtnTopPvPReward = GetFindTagUi(558);
    m_UiBtnTopGuildRadeReward = GetFindTagUi(562);
    m_UiBtnTopGuildPvPReward = GetFindTagUi(566);
    // The three reward handlers send their request without a test of their own. SetTopInfo is the
    // gate: it shows a button only on its own pair of sub-screens and only while that reward's
    // flag is set.
    if (auto* b = dynamic_cast<NUiButton*>(m_UiBtnTopPvPReward))
        b->addHandlerForControlEvents([](engine::Ref*, unsigned) { g_Http->SendPvPRewardReq(); },
                                      eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* b = dynamic_cast<NUiButton*>(m_UiBtnTopGuildRadeReward))
        b->addHandlerForControlEvents([](engine::Ref*, unsigned) { g_Http->SendGuildRaidRewardReq(); },
                                      eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* b = dynamic_cast<NUiButton*>(m_UiBtnTopGuildPvPReward))
        b->addHandlerForControlEvents([](engine::Ref*, unsigned) { g_Http->SendGuildPvPRewardReq(); },
                                      eUI_EVENT_TOUCH_UP_INSIDE);
    for (int tag : {560, 564, 568})
        if (NUiText* t = Text(tag)) t->SetTextTable(1164);
    PlayDecoration(550, "ui_nqb_lobby_back.nani", 0);
    // This has to run before CreateMoveUi, which hands panes 1 to 8 to the slide holders. The
    // panes start hidden, and ChangeSubUi brings them in.
    for (int i = 0; i < 9; ++i)
        if ((m_LayoutPane[i] = GetFindTagUi(kLayoutTags[i]))) m_LayoutPane[i]->setVisible(false);
    if (NUiText* t = Text(555)) t->SetTextTable(50);
    Bind(553, &NUiGameQuest::OnFriendSortUp);
    // The stage lists never bounce past their ends.
    m_UiScrollNormal = dynamic_cast<NUiScrollView*>(GetFindTagUi(2));
    m_UiScrollSpecial = dynamic_cast<NUiScrollView*>(GetFindTagUi(18));
    for (NUiScrollView* view : {m_UiScrollNormal, m_UiScrollSpecial})
        if (view) view->m_bBounce = false;
    m_UiScrollWorldNormal = dynamic_cast<NUiScrollView*>(GetFindTagUi(523));
    m_UiScrollWorldSpecail = dynamic_cast<NUiScrollView*>(GetFindTagUi(534));
    m_UiPaneNormalPlayer = GetFindTagUi(14);
    if ((m_UiPaneNormalPlayerImg = GetFindTagUi(15))) {
        // Taken before the bob starts, so it is the position at rest and not one from the middle
        // of a move.
        m_NormalPlayerImgPos = m_UiPaneNormalPlayerImg->getPosition();
        m_UiPaneNormalPlayerImg->runAction(LeaderBob());
    }
    if (NUiPane* glow = GetFindTagUi(16))
        if ((m_AniNormalPlayer = NKoAniAction::createForUi(kPlayerAni, glow)))
            m_AniNormalPlayer->PlayMotion(0, glow);

    Bind(309, &NUiGameQuest::OnGoFriendUp);
    Bind(159, &NUiGameQuest::OnGoGameUp);
    Bind(312, &NUiGameQuest::OnGoPvPUp);
    Bind(318, &NUiGameQuest::OnGoRaidMemberUp);
    Bind(99, &NUiGameQuest::OnRaidMemberGoGameUp);
    Bind(412, &NUiGameQuest::OnBattleReady);
    Bind(462, &NUiGameQuest::OnGuildRadeReayUp);
    Bind(508, &NUiGameQuest::OnGuildPvPReady);
    m_UiTextBattleItem = Text(281);
    m_UiTextPartyIdx = Text(255);
    m_UiTextFriendGoAdv = Text(164);
    // Each battle item owns a block of five tags: button 284, icon 285, price 287 and name 288 for
    // the first. For i = 2 these are 294, 295, 297 and 298. SetSelectBattleItem and
    // ClearBattleItem use the same step, so a change of the layout's tags concerns all three
    // places.
    for (int i = 0; i < 3; ++i) {
        const TblBattleItem* item = g_pNTblBattleItem->GetRecordOrder(i);
        if (NUiButton* b = Button(284 + 5 * i))
            b->addHandlerForControlEvents([this, i](engine::Ref*, unsigned) { SetSelectBattleItem(i); },
                                          eUI_EVENT_TOUCH_UP_INSIDE);
        // The button is bound even without a table row, since SetSelectBattleItem looks the row up
        // again and returns when there is none.
        if (!item) continue;
        if (NUiText* t = Text(288 + 5 * i)) t->SetText(item->szName.str().c_str());
        if (NUiText* t = Text(287 + 5 * i)) t->SetText(item->nPrice, true);
        // The motion follows from the item's resource number: 0 plays motion 1, 1 plays motion 4
        // and 2 plays motion 7.
        PlayDecoration(285 + 5 * i, "buffitem.nani", item->nResID * 3 + 1);
    }
    for (int tag : {270, 274, 400, 452, 498}) PlayDecoration(tag, "ui_nqb_ef_Trophy.nani", 0);
    if (NUiPane* win = GetFindTagUi(268))
        if ((m_AniReadyBattle = NKoAniAction::createForUi("ui_nqb_lobby_pvp_win.nani", win))) {
            m_AniReadyBattle->PlayMotion(0, win);
            // Left paused here. UpdateReady lets it run in PvP and guild PvP and pauses it in the
            // other modes.
            m_AniReadyBattle->PauseMotion();
        }
    CreateReadyItem();
    CreateReadyLeaderItem();
    CreateHelperList();
    CreateMoveUi();
    CreateMenus();
    CreateBattleRewardItem();
    CreateBattleRankItem();
    CreateGuildRaidList();
    CreateGuildRaidReward();
    CreateGuildPvPRewardItem();
    CreateMemberLists();
    struct Label {
        int tag, id;
    } labels[] = {{165, 1083}, {283, 1076}, {276, 1166}, {320, 1626}, {301, 1075}, {403, 1165},
                  {404, 1166}, {405, 1167}, {406, 1168}, {407, 1055}, {413, 1170}, {463, 1170},
                  {428, 1611}, {455, 1622}, {456, 1623}, {457, 1621}, {458, 1624}, {501, 1653},
                  {502, 1654}, {503, 1655}, {504, 1055}, {509, 1170}};
    for (const Label& l : labels)
        if (NUiText* t = Text(l.tag)) t->SetTextTable(l.id);
    if (NUiText* t = Text(317)) t->SetText(NFormat::Str("-%d", NPrice::kPvPStamina).c_str());
    for (int tag : {161, 314})
        if (NUiText* t = Text(tag)) t->SetTextTable(1084);
    if (NUiText* t = Text(311)) t->SetTextTable(1072);

    // The special world template shows only with an entry to fill it.
    if (NUiPane* t = GetFindTagUi(536)) t->setVisible(false);
    // Fills the world map while the screen is still hidden. Entering the map runs the same fill
    // again, which then reuses the items made here.
    UpdateWorldNormal();
    InitWorldSpeacial();
    // What the stage template holds before rounds are added to it: copies keep only these.
    if (NUiPane* stage = GetFindTagUi(4))
        for (engine::Node* c : stage->getChildren())
            if (dynamic_cast<NUiPane*>(c)) m_StageTags.push_back(c->getTag());
    setVisible(false);
    // With no current sub-screen, the first SetSubUiType cannot run into its test for the same
    // one, and ChangeSubUi finds nothing to close.
    m_SubUiType = -1;
    UpdateMyBattleInfo();
    return true;
}

void NUiGameQuest::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (!visible) return;
    // The game mode outlives the time the screen is hidden, so showing it again leads to the list
    // that belongs to the mode last played or chosen.
    switch (g_pNStage->GetGameMode()) {
        case eGAME_MODE_PVP:
            SetSubUiType(eQUEST_SUB_PVP_RANK);
            break;
        case eGAME_MODE_GUILD_RAID:
            SetSubUiType(eQUEST_SUB_RAID_LIST);
            break;
        case eGAME_MODE_GUILD_PVP:
            SetSubUiType(eQUEST_SUB_GUILD_PVP_RANK);
            break;
        default:
            SetSubUiType(eQUEST_SUB_WORLD);
            break;
    }
    NMyInfo* me = g_pNMyInfo;
    // On return from the shop the player goes on from the map to the world last tapped.
    // SetSelectNormalWorld applies its usual lock test, and the mark is cleared either way, so
    // this happens once per visit.
    if (me->m_ShopReturnUiType == 1) {
        SetSelectNormalWorld(me->m_ShopReturnWorldID);
        me->m_ShopReturnUiType = -1;
    }
}

// The order matters. Refunds and clearing look at the old sub-screen, the title and the slides get
// the new one as an argument, and the refill comes last, when m_SubUiType already names the new
// one.
void NUiGameQuest::SetSubUiType(char sub) {
    const int cur = m_SubUiType;
    // Compared as unsigned, the -1 from GetOldSubUiType becomes 255 and takes this branch, whether
    // plain char is signed on the platform or not.
    if (static_cast<unsigned char>(sub) > 11) {
        // Back to the lobby main screen; the sub-screen shown closes and none is current. What leaving the
        // ready screen or the member choice gives back is given back on this way out too.
        if (cur == eQUEST_SUB_READY) ClearBattleItem();
        if (cur == eQUEST_SUB_RAID_MEMBER) g_pNGuildInfo->ClearRaidMember();
        g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        ChangeSubUi(cur, -1);
        m_SubUiType = -1;
        return;
    }
    // Asking for the current sub-screen does nothing at all: no slide, and no refill of its lists
    // either. Code that only wants fresh data has to call the matching update method.
    if (sub == cur) return;
    // Battle items are paid for when tapped, so leaving the ready screen refunds them. Sub-screens
    // 4 and 9 lie between the ready screen and the start of the battle, so the purchase has to
    // last through them; 0 is exempt too.
    if (cur == eQUEST_SUB_READY && sub != 0 && sub != 4 && sub != 9) ClearBattleItem();
    if (cur == eQUEST_SUB_RAID_MEMBER) g_pNGuildInfo->ClearRaidMember();
    SetTopInfo(sub);
    ChangeSubUi(cur, sub);
    // OnEndUiOpen reads this when the slide has come in, to find the tutorial step of the
    // sub-screen now shown.
    m_SubUiType = sub;
    switch (sub) {
        case eQUEST_SUB_WORLD:
            UpdateWorldNormal();
            UpdateWorldSpecial();
            break;
        case eQUEST_SUB_NORMAL_STAGE:
            UpdateNormal();
            break;
        case eQUEST_SUB_SPECIAL_STAGE:
            UpdateSpecial();
            break;
        case eQUEST_SUB_READY:
            UpdateReady();
            break;
        case eQUEST_SUB_HELPER:
            UpdateFriend();
            break;
        case eQUEST_SUB_PVP_RANK:
            UpdateBattleRank();
            break;
        case eQUEST_SUB_PVP_REWARD:
            UpdateBattleReward();
            break;
        case eQUEST_SUB_RAID_LIST:
            UpdateGuildRadeList();
            break;
        case eQUEST_SUB_RAID_REWARD:
            UpdateGuildRadeReward();
            break;
        case eQUEST_SUB_RAID_MEMBER:
            UpdateRaidmember();
            break;
        case eQUEST_SUB_GUILD_PVP_RANK:
            UpdateGuildPvPRank();
            break;
        case eQUEST_SUB_GUILD_PVP_REWARD:
            UpdateGuildPvPReward();
            break;
        default:
            break;
    }
    // The ad banner belongs to the normal stage list alone. This runs after each change to another
    // sub-screen, so moving on from the list also hides it.
    if (g_pNAdmob) g_pNAdmob->SetVisibleBanner(sub == eQUEST_SUB_NORMAL_STAGE, false);
}

// Slide holders 3 to 10 hold these layout panes; 0 to 2 are the world map's parts.
constexpr int kHolderLayout[8] = {1, 2, 4, 3, 7, 5, 6, 8};
// The slide holder of each sub-screen past the world map.
constexpr int kSubToHolder[12] = {0, 3, 4, 5, 6, 8, 8, 9, 9, 7, 10, 10};

void NUiGameQuest::CreateMoveUi() {
    m_MoveUi[0].Set(GetFindTagUi(521));
    m_MoveUi[1].Set(GetFindTagUi(532));
    m_MoveUi[2].Set(GetFindTagUi(545));
    for (int i : {0, 1})
        if (NUiPane* p = m_MoveUi[i].getUiPane()) p->setVisible(false);
    // Holder 3 + i gets layout pane kHolderLayout[i]. Sub-screen 3 uses holder 5, so i is 2 and
    // the pane is layout 4, the same that kSubToLayout names for it. The three tables have to stay
    // in step: if one changes alone, a slide moves the wrong pane.
    for (int i = 0; i < 8; ++i) m_MoveUi[3 + i].Set(m_LayoutPane[kHolderLayout[i]]);
}

void NUiGameQuest::OpenMoveUi(int holder, int kind) {
    stMoveUi& m = m_MoveUi[holder];
    // The slide gets the holder's stored start position and not the pane's present one, which a
    // slide still under way would have shifted.
    PlayUiOpen(kind, m.m_StartPos, m.getUiPane());
}

void NUiGameQuest::CloseMoveUi(int holder, int kind) {
    stMoveUi& m = m_MoveUi[holder];
    // Only a visible pane slides out. A holder that was never opened, or has closed already, is
    // left alone.
    if (NUiPane* pane = m.getUiPane(); pane && pane->isVisible()) PlayUiClose(kind, m.m_StartPos, pane);
}

void NUiGameQuest::ChangeSubUi(int oldSub, int newSub) {
    // Sub-screens 5 and 6, 7 and 8, and 10 and 11 share one holder per pair, and 0 means no pair.
    // From 5 to 6 both sides give 1 and nothing moves; without this the same pane would be told to
    // close and open at once. From 7 to 9 the values are 2 and 0, so the slides run.
    auto pairOf = [](int s) {
        return s == 5 || s == 6 ? 1 : s == 7 || s == 8 ? 2 : s == 10 || s == 11 ? 3 : 0;
    };
    if (pairOf(oldSub) && pairOf(oldSub) == pairOf(newSub)) return;
    // Sub-screens 4 and 9 are the step after the ready screen and come in from the right. The
    // ready screen then has to leave to the left, and on the way back it returns from the left
    // (see `back` below).
    const bool fromSide = newSub == 9 || newSub == 4;
    switch (oldSub) {
        case 0:
            CloseMoveUi(0, eUI_OPEN_CLOSE_LEFT);
            CloseMoveUi(1, eUI_OPEN_CLOSE_RIGHT);
            CloseMoveUi(2, eUI_OPEN_TOP_EASE);
            break;
        case 1:
        case 2:
            CloseMoveUi(kSubToHolder[oldSub], eUI_OPEN_FADE);
            break;
        case 3:
            CloseMoveUi(kSubToHolder[oldSub], fromSide ? eUI_OPEN_CLOSE_LEFT : eUI_OPEN_CLOSE_RIGHT);
            break;
        case 4:
        case 9:
            CloseMoveUi(kSubToHolder[oldSub], eUI_OPEN_CLOSE_RIGHT);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
            CloseMoveUi(kSubToHolder[oldSub], eUI_OPEN_RIGHT);
            break;
        default:
            break;
    }
    const bool back = oldSub == 9 || oldSub == 4;
    switch (newSub) {
        case 0:
            // The three map parts are slid one by one, but this pane has to be visible for them to
            // be seen. OnEndUiClose hides it again when the map has left.
            if (m_LayoutPane[0]) m_LayoutPane[0]->setVisible(true);
            OpenMoveUi(0, eUI_OPEN_LEFT_EASE);
            OpenMoveUi(1, eUI_OPEN_RIGHT_EASE);
            OpenMoveUi(2, eUI_OPEN_TOP_EASE);
            break;
        case 1:
        case 2:
            OpenMoveUi(kSubToHolder[newSub], eUI_OPEN_FADE);
            break;
        case 3:
            OpenMoveUi(kSubToHolder[newSub], back ? eUI_OPEN_LEFT_EASE : eUI_OPEN_RIGHT_EASE);
            break;
        case 4:
        case 9:
            OpenMoveUi(kSubToHolder[newSub], eUI_OPEN_RIGHT_EASE);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
            // A return from the ready screen brings the list in from the left, as a step back.
            // From anywhere else it comes from the right.
            OpenMoveUi(kSubToHolder[newSub], oldSub == 3 ? eUI_OPEN_LEFT : eUI_OPEN_RIGHT);
            break;
        default:
            break;
    }
}

void NUiGameQuest::OnEndUiClose(engine::Node* node) {
    NUiGame::OnEndUiClose(node);
    // The map's three parts always close together, so the end of holder 2's slide stands for all
    // of them and the map's pane can be hidden.
    if (node && node == m_MoveUi[2].getUiPane() && m_LayoutPane[0]) m_LayoutPane[0]->setVisible(false);
}

// A tutorial step for the sub-screen whose slide has just come in; once per slide, from its main holder.
void NUiGameQuest::OnEndUiOpen(engine::Node* node) {
    NUiGame::OnEndUiOpen(node);
    const int sub = m_SubUiType;
    // The map slides in with three holders, and each of them ends here. Only holder 0, its entry
    // in kSubToHolder, passes the test, so the step starts once. A slide that ends after the
    // player has moved on to another holder is dropped as well.
    if (sub < 0 || sub > 11 || !node || node != m_MoveUi[kSubToHolder[sub]].getUiPane()) return;
    int step = -1;
    switch (sub) {
        case 0:
            step = 1;
            break;
        case 1:
            step = 2;
            break;
        case 2:
            // On this sub-screen m_SelectWorldID is a row of the special table. Kinds 1, 2 and 3
            // give steps 32, 33 and 34; another kind starts no tutorial.
            if (const TblStage* h = g_pNTblSpecialStage->GetRecord(m_SelectWorldID))
                step = h->eSpecialType >= 1 && h->eSpecialType <= 3 ? 31 + h->eSpecialType : -1;
            break;
        case 3:
            step = 3;
            break;
        case 4:
            step = 4;
            break;
        case 5:
            step = 18;
            break;
        case 7:
            step = 35;
            break;
        case 10:
            step = 36;
            break;
        default:
            break;
    }
    if (step >= 0) g_pNMyInfo->StartTutorial(step);
}

// Gives the sub-screen the back button leads to. The map and the lists of the other modes give -1,
// which SetSubUiType takes as the way back to the lobby. It depends on the game mode as well, so
// changing the mode while the ready screen is shown changes where back goes.
int NUiGameQuest::GetOldSubUiType() const {
    switch (m_SubUiType) {
        case 1:
        case 2:
            return 0;
        case 3:
            switch (g_pNStage->GetGameMode()) {
                case eGAME_MODE_PVP:
                    return 5;
                case eGAME_MODE_GUILD_RAID:
                    return 7;
                case eGAME_MODE_GUILD_PVP:
                    return 10;
                default:
                    // Both stage lists lead to the same ready screen, and this flag remembers
                    // which of them the round was chosen from.
                    return m_bNormalWorld ? 1 : 2;
            }
        case 4:
        case 9:
            return 3;
        default:
            return -1;
    }
}

void NUiGameQuest::OnBackUp(engine::Ref*, unsigned) {
    SetSubUiType(static_cast<char>(GetOldSubUiType()));
}

// Works from the sub-screen passed in, because m_SubUiType still holds the old one when
// SetSubUiType calls this. Sub-screens 3, 4 and 7 to 9 also need the mode or the selected round
// set beforehand.
void NUiGameQuest::SetTopInfo(int sub) {
    if (!m_UiTextBack) return;
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    std::string title;
    // A normal round shows its numbers before the name: stage 2, round 5 reads "2-5" and the name.
    // A special round shows the name alone, and an unknown round leaves the title empty.
    auto roundTitle = [&] {
        const TblStage* r = GetStageTable(m_SelectRoundID);
        if (!r) return std::string();
        if (m_bNormalWorld)
            return NFormat::Str("%d-%d %s", int(r->nStage), int(r->nRound), r->szName.str().c_str());
        return r->szName.str();
    };
    switch (sub) {
        case 0:
            title = Str(1177);
            break;
        case 1:
            title = Str(46);
            break;
        case 2:
            title = Str(47);
            break;
        case 3:
            title = mode == eGAME_MODE_PVP          ? Str(1170)
                    : mode == eGAME_MODE_GUILD_RAID ? Str(1606)
                    : mode == eGAME_MODE_GUILD_PVP  ? Str(1504)
                                                    : roundTitle();
            break;
        case 4:
            title = roundTitle();
            break;
        case 5:
        case 6:
            title = Str(1065);
            break;
        case 7:
        case 8:
        case 9:
            title = mode == eGAME_MODE_GUILD_RAID ? Str(1606) : mode == eGAME_MODE_GUILD_PVP ? Str(1504) : "";
            break;
        default:
            title = Str(1607);
            break;
    }
    m_UiTextBack->SetText(title.c_str());
    // A round's name takes the wide top bar.
    const bool wide = sub == 4 || (sub == 3 && mode == eGAME_MODE_QUEST);
    // Only the width changes; each pane keeps its own height.
    auto width = [](NUiPane* p, float w) {
        if (p) p->setContentSize(engine::Size(w, p->getContentSize().height));
    };
    width(m_UiTextBack, wide ? 288 : 200);
    width(GetFindTagUi(548), wide ? 392 : 304);
    // The back button covers the whole bar: centred on it, its left edge stays put.
    if (m_UiBtnBack) {
        width(m_UiBtnBack, wide ? 392 : 304);
        // The position is the button's centre. Wide, 205 less half of 392 is 9; narrow, 161 less
        // half of 304 is 9 too. A new width needs a new centre worked out the same way, or the
        // left edge jumps.
        m_UiBtnBack->setPositionX(wide ? 205 : 161);
    }
    if (NUiPane* p = GetFindTagUi(551)) p->setVisible(true);
    if (NUiPane* p = GetFindTagUi(552)) p->setVisible(sub == 4 || sub == 9);
    // The flags are read when the title is set, so a flag that changes while the sub-screen stays
    // open shows only at the next call.
    if (m_UiBtnTopPvPReward)
        m_UiBtnTopPvPReward->setVisible((sub == 5 || sub == 6) && g_pNMyInfo->m_bPvPReward);
    if (m_UiBtnTopGuildRadeReward)
        m_UiBtnTopGuildRadeReward->setVisible((sub == 7 || sub == 8) && g_pNGuildInfo->m_bRaidReward);
    if (m_UiBtnTopGuildPvPReward)
        m_UiBtnTopGuildPvPReward->setVisible((sub == 10 || sub == 11) && g_pNGuildInfo->m_bPvPReward);
}

// An id alone does not say which table it belongs to. m_bNormalWorld decides, which is why
// SetSelectWorldID sets the id and the flag together. The result can be null, and callers test for
// it.
const TblStage* NUiGameQuest::GetStageTable(int id) const {
    return m_bNormalWorld ? g_pNTblNormalStage->GetRecord(id) : g_pNTblSpecialStage->GetRecord(id);
}

bool NUiGameQuest::GetIsAbleNormalWorld(int worldID) const {
    // The row just before a world's own row is taken as the last round of the world before, so
    // this relies on ids without gaps. For world row 21 the record of row 20 has to have state 2,
    // which is cleared. The first world has no row before it and is always open.
    if (!g_pNTblNormalStage->GetRecord(worldID - 1)) return true;
    const stStageClearInfo* clear = g_pNMyInfo->GetStageClearInfo(worldID - 1);
    return clear && clear->nState == 2;
}

void NUiGameQuest::SetSelectWorldID(int worldID, bool normal) {
    m_SelectWorldID = worldID;
    m_bNormalWorld = normal;
}

void NUiGameQuest::SetSelectNormalWorld(int worldID) {
    const TblStage* row = g_pNTblNormalStage->GetRecord(worldID);
    // A row with stage 0 is the world's own header row. The id of a round, or one not in the
    // table, is ignored without a message.
    if (!row || row->nStage != 0) return;
    if (!GetIsAbleNormalWorld(worldID)) {
        Message(1225);
        return;
    }
    // Set before the sub-screen changes, because the ready screen, its title and the way back from
    // it are all chosen by the mode. One left over from PvP would otherwise lead the player into
    // the wrong panels.
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    SetSelectWorldID(worldID, true);
    SetSubUiType(eQUEST_SUB_NORMAL_STAGE);
}

void NUiGameQuest::SetSelectSpecialWorld(int worldID) {
    // There is no lock test as for normal worlds: the special list is filled only from the entries
    // g_pNMyInfo holds.
    const TblStage* row = g_pNTblSpecialStage->GetRecord(worldID);
    if (!row || row->nStage != 0) return;
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    SetSelectWorldID(worldID, false);
    SetSubUiType(eQUEST_SUB_SPECIAL_STAGE);
}

void NUiGameQuest::UpdateWorldNormal() {
    NUiPane* templ = GetFindTagUi(525);
    const int n = g_pNTblNormalStage->GetMaxWorldCount();
    // The list only grows. The layout's own template serves as the first item, copies follow until
    // there is one per world, and later calls reuse them all. This also means that the template
    // exists whenever the list has an item, which the placing below relies on.
    while (templ && static_cast<int>(m_NormalWorlds.size()) < n) {
        int offset = 0;
        NUiPane* pane = m_NormalWorlds.empty() ? templ : Copy(templ, offset);
        if (!pane) break;
        stWorldItem item;
        item.pane = pane;
        item.button = dynamic_cast<NUiButton*>(GetFindTagUi(pane, 526 + offset));
        item.image = GetFindTagUi(pane, 527 + offset);
        item.leader = GetFindTagUi(pane, 529 + offset);
        if (item.leader) item.leaderPos = item.leader->getPosition();
        item.name = dynamic_cast<NUiText*>(GetFindTagUi(pane, 530 + offset));
        item.lock = GetFindTagUi(pane, 531 + offset);
        if (item.lock) {
            if ((item.lockAni = NKoAniAction::createForUi(kLockAni, item.lock))) {
                // Held still until SetWorldNormalInfo finds the world locked and starts motion 0.
                item.lockAni->PauseMotion();
                item.lockAni->AddCallbackAniEnd(this, kocallfunc_selector(NUiGameQuest::OnUnlockAniEnd));
            }
            item.lock->setVisible(false);
        }
        // The handler keeps the index and not the item's address, since adding to the vector can
        // move its items. The world's id is read at the tap, so a refilled item leads to the world
        // it shows then.
        const size_t index = m_NormalWorlds.size();
        if (item.button)
            item.button->addHandlerForControlEvents(
                [this, index](engine::Ref*, unsigned) {
                    if (index >= m_NormalWorlds.size()) return;
                    // The tap must not also drag the map.
                    if (m_UiScrollWorldNormal) m_UiScrollWorldNormal->ClearTouchObject();
                    // Remembered for SetUiVisible, which reopens this world when the player comes
                    // back from the shop.
                    g_pNMyInfo->m_ShopReturnWorldID = m_NormalWorlds[index].id;
                    SetSelectNormalWorld(m_NormalWorlds[index].id);
                },
                eUI_EVENT_TOUCH_UP_INSIDE);
        m_NormalWorlds.push_back(item);
    }
    const float h = templ ? templ->getContentSize().height : 0.0f;
    // Room for one row more than there are worlds, with gaps of 5 and a margin of 20. Three worlds
    // of height 100 need 4 * 100 + 5 * 2 + 20 = 430.
    if (GetFindTagUi(524)) SetContainerHeight(m_UiScrollWorldNormal, (n + 1) * h + 5 * (n - 1) + 20, true);
    for (int i = 0; i < static_cast<int>(m_NormalWorlds.size()); ++i) {
        stWorldItem& item = m_NormalWorlds[i];
        item.pane->setVisible(i < n);
        if (i >= n) continue;
        // Rows run down from the template's place, height plus 5 apart. With a height of 100 the
        // third row lies 210 below the first. The template is item 0 and gets its own position
        // back, so repeated calls do not shift the list.
        item.pane->setPosition(templ->getPosition().x, templ->getPosition().y - i * (h + 5));
        SetWorldNormalInfo(item, i);
    }
    // This comes after the fill, since PlayUnlock finds the item by the id that the fill has
    // written.
    if (m_UnlockWorldID > 0) PlayUnlock(m_UnlockWorldID);
    UpdateWorldLeader();
}

void NUiGameQuest::SetWorldNormalInfo(stWorldItem& item, int index) {
    const TblStage* row = g_pNTblNormalStage->GetWorldRecord(index);
    if (!row) return;
    item.id = row->nID;
    if (item.name) item.name->SetText(row->szName.str().c_str());
    if (item.image) item.image->SetSprIdx(row->nMapID);
    // A world waiting for its unlock motion counts as closed here although it can already be
    // entered, so that there is still a lock to open. EndUnlock clears the id and draws it open.
    const bool open = GetIsAbleNormalWorld(item.id) && item.id != m_UnlockWorldID;
    // A closed world is only greyed. Its button still answers, and SetSelectNormalWorld then tells
    // the player why it stays shut.
    if (item.button)
        item.button->setColor(open ? engine::Color3B(255, 255, 255) : engine::Color3B(128, 128, 128));
    if (!item.lock) return;
    item.lock->setVisible(!open);
    if (!open && item.lockAni) {
        item.lockAni->ResumeMotion();
        item.lockAni->PlayMotion(0, item.lock);
    }
}

// Every mark is refreshed, so that the world left behind by a clear stops showing the leader.
void NUiGameQuest::UpdateWorldLeader() {
    // The leader stands on the world that holds the newest round the player may enter.
    const int world = g_pNTblNormalStage->GetWorldID(g_pNMyInfo->GetNewAbleRoundID());
    const std::string sheet = LeaderSheet();
    for (stWorldItem& item : m_NormalWorlds) {
        NUiPane* mark = item.leader;
        if (!mark) continue;
        // The bob moves relative to where the mark is. Without stopping the old one and going back
        // to the stored place, each refresh would add another bob and could leave the mark a
        // little further off.
        mark->stopAllActions();
        mark->setPosition(item.leaderPos);
        // The picture sheet is loaded by the last test, so only the one world that passes the
        // others loads it, and a sheet that fails to load leaves the mark hidden.
        const bool shown = !sheet.empty() && item.id > 0 && item.id == world && item.pane->isVisible() &&
                           mark->SetSamsFile(sheet.c_str());
        mark->setVisible(shown);
        if (!shown) continue;
        mark->SetSprIdx(0);
        mark->runAction(LeaderBob());
    }
}

// After a second the lock plays its opening with input held; the world draws open when it ends. A lock
// that cannot be seen (no animation, the map not on screen) opens at once, so input is never held by a
// motion that does not advance.
void NUiGameQuest::PlayUnlock(int worldID) {
    // A refresh of the map during the wait starts the second again, so there is only ever one
    // pending unlock.
    unschedule("unlock");
    scheduleOnce(
        [this, worldID](float) {
            // The unlock may have ended, or another world may have taken its place, while the
            // timer ran.
            if (m_UnlockWorldID != worldID) return;
            stWorldItem* item = nullptr;
            for (stWorldItem& w : m_NormalWorlds)
                if (w.id == worldID) item = &w;
            NKoAniAction* ani = item ? item->lockAni.get() : nullptr;
            // The opening is motion 1, so an animation with fewer than two motions cannot play it.
            if (!ani || ani->GetMotionCount() < 2 || !item->lock->isVisible() ||
                !item->lock->isAllParentsVisible() || !isRunning()) {
                EndUnlock();
                return;
            }
            // The flag makes sure that input is blocked once however often the timer fires, so
            // that the single release in EndUnlock or onExit is enough.
            if (!m_bUnlockHold) {
                m_bUnlockHold = true;
                g_pNIndicator->StartIndicator(false);
            }
            ani->ResumeMotion();
            ani->PlayMotion(1, item->lock);
        },
        "unlock", kUnlockSeconds);
}

void NUiGameQuest::OnUnlockAniEnd(engine::Node*, void*) {
    // Finished outside the animation's own step, since the refresh replays the lock's motions.
    if (m_UnlockWorldID > 0) scheduleOnce([this](float) { EndUnlock(); }, "unlockEnd", 0.0f);
}

void NUiGameQuest::EndUnlock() {
    unschedule("unlockEnd");
    if (m_bUnlockHold) {
        m_bUnlockHold = false;
        g_pNIndicator->StopIndicator();
    }
    if (m_UnlockWorldID <= 0) return;
    // Cleared before the refresh. UpdateWorldNormal would otherwise draw the world locked again
    // and schedule the next unlock, without end.
    m_UnlockWorldID = -1;
    UpdateWorldNormal();
}

void NUiGameQuest::onExit() {
    // Taken off the scene mid-unlock: input must not stay blocked.
    if (m_bUnlockHold) {
        // m_UnlockWorldID keeps its value here, so the next refresh of the map schedules the
        // interrupted unlock again.
        m_bUnlockHold = false;
        g_pNIndicator->StopIndicator();
    }
    NUiGame::onExit();
}

void NUiGameQuest::UpdateWorldSpecial() {
    InitWorldSpeacial();
}

void NUiGameQuest::InitWorldSpeacial() {
    NUiPane* templ = GetFindTagUi(536);
    NMyInfo* me = g_pNMyInfo;
    const int n = me->GetSpecialStageInfoCount();
    while (templ && static_cast<int>(m_SpecialWorlds.size()) < n) {
        int offset = 0;
        NUiPane* pane = m_SpecialWorlds.empty() ? templ : Copy(templ, offset);
        if (!pane) break;
        stWorldItem item;
        item.pane = pane;
        // A special entry's pane is itself the button, whereas a normal world has a separate
        // button inside its pane.
        item.button = dynamic_cast<NUiButton*>(pane);
        item.image = GetFindTagUi(pane, 537 + offset);
        item.name = dynamic_cast<NUiText*>(GetFindTagUi(pane, 539 + offset));
        item.title = dynamic_cast<NUiText*>(GetFindTagUi(pane, 540 + offset));
        item.event = GetFindTagUi(pane, 541 + offset);
        item.lock = GetFindTagUi(pane, 544 + offset);
        const size_t index = m_SpecialWorlds.size();
        if (item.button)
            item.button->addHandlerForControlEvents(
                [this, index](engine::Ref*, unsigned) {
                    if (index >= m_SpecialWorlds.size()) return;
                    if (m_UiScrollWorldSpecail) m_UiScrollWorldSpecail->ClearTouchObject();
                    SetSelectSpecialWorld(m_SpecialWorlds[index].id);
                },
                eUI_EVENT_TOUCH_UP_INSIDE);
        m_SpecialWorlds.push_back(item);
    }
    const float h = templ ? templ->getContentSize().height : 0.0f;
    if (GetFindTagUi(535)) SetContainerHeight(m_UiScrollWorldSpecail, (n + 1) * h + 5 * (n - 1), true);
    // Every item is refreshed, so entries that left the list stop showing.
    for (int i = 0; i < static_cast<int>(m_SpecialWorlds.size()); ++i) {
        stWorldItem& item = m_SpecialWorlds[i];
        const stSpecialStageInfo* info = i < n ? me->GetSpecialStageInfoIdx(i) : nullptr;
        const TblStage* row = info ? g_pNTblSpecialStage->GetRecord(info->nID) : nullptr;
        const bool shown = row && row->nStage == 0;
        item.pane->setVisible(shown);
        if (!shown) {
            // A hidden item must not go on standing for the world it showed before.
            item.id = -1;
            continue;
        }
        item.pane->setPosition(templ->getPosition().x, templ->getPosition().y - i * (h + 5));
        SetWorldSpeacial(item, *info);
    }
}

void NUiGameQuest::SetWorldSpeacial(stWorldItem& item, const stSpecialStageInfo& info) {
    const TblStage* row = g_pNTblSpecialStage->GetRecord(info.nID);
    if (!row || row->nStage != 0) return;
    item.id = row->nID;
    if (item.name) item.name->SetText(row->szName.str().c_str());
    if (item.image) item.image->SetSprIdx(row->nMapID);
    // Only the three kinds have a text; another kind would show the table's invalid-index text.
    const int kind = row->eSpecialType;
    if (item.title) item.title->SetText(kind >= 1 && kind <= 3 ? Str(kSpecialKindText + kind).c_str() : "");
    // In the special list this field holds a text widget with the time left, not a lock. The
    // minutes are turned into an hour string by NHelper.
    if (auto* time = dynamic_cast<NUiText*>(item.lock))
        time->SetText(NHelper::GetConvertMinToHourString(info.nRemainMin).c_str());
    if (item.event) item.event->setVisible(false);
}

// The minute timer's refresh: the list stays where the player scrolled it.
void NUiGameQuest::ReUpdateWorldSpecial() {
    if (m_SpecialWorlds.empty()) return;
    engine::Node* container = m_UiScrollWorldSpecail ? m_UiScrollWorldSpecail->getContainer() : nullptr;
    // The refresh sets the container's size again, so the height the player had scrolled to is
    // saved here and put back after it.
    const float y = container ? container->getPosition().y : 0.0f;
    UpdateWorldSpecial();
    if (container) container->setPosition(0, y);
}

// With atLeastParent a short list still fills its window: a height of 300 inside a parent of 700
// becomes 700. The width is left as it is. Only the normal stage list passes false and takes the
// exact sum of its pictures.
void NUiGameQuest::SetContainerHeight(NUiScrollView* scroll, float height, bool atLeastParent) {
    if (!scroll) return;
    if (atLeastParent && scroll->getParent())
        height = std::max(height, scroll->getParent()->getContentSize().height);
    scroll->setContainerSize(engine::Size(scroll->getContainerSize().width, height), false);
}

// The picture of a stage row into a stage item's picture pane; the item takes the picture's size.
static void ShowStagePicture(NUiPane* pane, NUiPane* image, const char* format, int mapID) {
    // A missing picture leaves the pane at its old size. That size matters beyond the picture
    // itself, since the stacking of the stages and the height of the round markers are both worked
    // out from it; the picture has to be set before either.
    if (!pane || !image || !image->SetSamsFile(NFormat::Str(format, mapID).c_str())) return;
    image->SetSprIdx(0);
    pane->setContentSize(image->getContentSize());
}

// Wraps one marker pane and adds it to the list of its kind. The offset has to be the full one
// between the layout's tags and this pane's. The reference returned is good only until the next
// round is added, because the vector may then move its items.
NUiGameQuest::stRoundItem& NUiGameQuest::AddRound(NUiPane* pane, int offset, bool normal, int stage) {
    const int btnTag = normal ? 7 : 23, imgTag = normal ? 8 : 24, nameTag = normal ? 13 : 25;
    std::vector<stRoundItem>& list = normal ? m_Rounds : m_SpecialRounds;
    stRoundItem item;
    item.pane = pane;
    item.stage = stage;
    item.button = dynamic_cast<NUiButton*>(GetFindTagUi(pane, btnTag + offset));
    item.image = GetFindTagUi(pane, imgTag + offset);
    item.name = dynamic_cast<NUiText*>(GetFindTagUi(pane, nameTag + offset));
    // Taken before the item is added, so it is the place the item will have. The handlers use it
    // to read the round's id at the tap, as the marker may by then show another world's round.
    const size_t index = list.size();
    if (normal) {
        item.friendButton = dynamic_cast<NUiButton*>(GetFindTagUi(pane, 9 + offset));
        // The portraits are filled from the highest tag down: friend 0 goes to tag 12, friend 1 to
        // 11 and friend 2 to 10.
        for (int k = 0; k < stRoundItem::kFriendCount; ++k)
            item.friends[k] = GetFindTagUi(pane, 12 - k + offset);
    }
    if (item.friendButton) {
        item.friendButton->m_SoundType = 2;
        item.friendButton->addHandlerForControlEvents(
            [this, index](engine::Ref*, unsigned) {
                if (index < m_Rounds.size()) OnRoundFriendUp(m_Rounds[index].id);
            },
            eUI_EVENT_TOUCH_UP_INSIDE);
    }
    if (item.button)
        item.button->addHandlerForControlEvents(
            [this, index, normal](engine::Ref*, unsigned) {
                const std::vector<stRoundItem>& rounds = normal ? m_Rounds : m_SpecialRounds;
                if (index >= rounds.size()) return;
                if (normal)
                    OnRoundUp(rounds[index].id);
                else
                    OnSpecialRoundUp(rounds[index].id);
            },
            eUI_EVENT_TOUCH_UP_INSIDE);
    list.push_back(item);
    return list.back();
}

// Markers are placed from the top of their stage picture.
void NUiGameQuest::FillRound(stRoundItem& item, const TblStage* r, float pictureHeight, bool normal) {
    item.pane->setVisible(true);
    item.id = r->nID;
    // The table counts y downward and the pane counts it upward. On a picture 800 high, a y of 150
    // puts the marker at 650. The height passed in therefore has to be that of the picture now
    // shown.
    item.pane->setPosition(float(r->nPosX), pictureHeight - float(r->nPosY));
    NMyInfo* me = g_pNMyInfo;
    const stStageClearInfo* clear =
        normal ? me->GetStageClearInfo(r->nID) : me->GetSpecialStageClearInfo(r->nID);
    if (item.image && (normal || clear))
        item.image->SetSprIdx(clear && clear->nState == 2 ? kFrameCleared : kFrameOpen);
    if (item.name)
        item.name->SetText(normal ? NFormat::Str("%d-%d", int(r->nStage), int(r->nRound)).c_str()
                                  : r->szName.str().c_str());
    // The table's icon offset is measured from the round's own button, not from the corner of its
    // pane.
    if (item.friendButton && item.button)
        item.friendButton->setPosition(item.button->getPosition() +
                                       engine::Vec2(float(r->nIconX), float(r->nIconY)));
    if (normal) FillRoundFriends(item, r->nID);
}

// The special list's rounds: those of the world's first stage, on its picture.
void NUiGameQuest::FillSpecialRounds(const TblStage* first) {
    NUiPane* templ = GetFindTagUi(22);
    if (!templ) return;
    std::vector<const TblStage*> rows;
    const int c = first ? g_pNTblSpecialStage->GetMaxRoundCount(first->nID) : 0;
    // The rounds of a stage have ids in a row: with a first id of 101 and three rounds these are
    // 101, 102 and 103. An id without a row is left out, and the later rounds move up in the list.
    for (int j = 0; j < c; ++j)
        if (const TblStage* r = g_pNTblSpecialStage->GetRecord(first->nID + j)) rows.push_back(r);
    while (m_SpecialRounds.size() < rows.size()) {
        int offset = 0;
        // The first round is the layout's own, so that what points at its tags finds it.
        NUiPane* pane = m_SpecialRounds.empty() ? templ : Copy(templ, offset);
        if (!pane) break;
        AddRound(pane, offset, false, 0);
    }
    NUiPane* stage = GetFindTagUi(20);
    const float height = stage ? stage->getContentSize().height : 0.0f;
    for (size_t j = 0; j < m_SpecialRounds.size(); ++j) {
        stRoundItem& item = m_SpecialRounds[j];
        if (j < rows.size()) {
            FillRound(item, rows[j], height, false);
            continue;
        }
        item.pane->setVisible(false);
        // OnSpecialRoundUp ignores negative ids, so a marker left over from a larger world leads
        // nowhere.
        item.id = -1;
    }
}

// The friends last seen on a round, three at most, in list order; the button shows only with one of them.
void NUiGameQuest::FillRoundFriends(stRoundItem& item, int roundID) {
    std::vector<stGameFriendInfo> met;
    g_pNMyInfo->GetFriendListOnStage(met, stRoundItem::kFriendCount, roundID);
    bool any = false;
    for (int k = 0; k < stRoundItem::kFriendCount; ++k) {
        NUiPane* portrait = item.friends[k];
        if (!portrait) continue;
        const TblChar* species =
            k < static_cast<int>(met.size()) ? g_pNTblChar->GetRecord(met[k].PlayerInfo.nTableID) : nullptr;
        const std::string sheet =
            species ? NFormat::Str("ch_%04d_M.nspr", int(species->nResID)) : std::string();
        // The sheet is tried before it is shown, so a friend whose picture cannot be loaded gives
        // a hidden portrait and does not count for the button.
        const bool shown = species && NSpriteTexture::createWithSamsFile(sheet.c_str(), false);
        portrait->setVisible(shown);
        if (!shown) continue;
        portrait->SetSamsFile(sheet.c_str());
        portrait->SetSprIdx(0);
        any = true;
    }
    if (item.friendButton) item.friendButton->setVisible(any);
}

void NUiGameQuest::UpdateNormal() {
    // The three steps build on each other. The rounds need each stage's id and picture height, and
    // the player's mark needs the rounds in their places.
    InitNormalStage();
    InitRoundList();
    UpdateNomalPlayerPos();
}

// One item per stage of the selected world, stacked upward, each as tall as its picture.
void NUiGameQuest::InitNormalStage() {
    NUiPane* templ = GetFindTagUi(4);
    if (!templ) return;
    const int s = g_pNTblNormalStage->GetMaxStageCount(m_SelectWorldID);
    while (static_cast<int>(m_NormalStages.size()) < s) {
        stStageItem item;
        item.pane = m_NormalStages.empty() ? templ : Copy(templ, item.offset);
        if (!item.pane) break;
        // The template is itself the first stage, so by the time of a copy it may carry that
        // stage's extra round markers and the mark. Their tags minus the offset are compared with
        // the list taken in Init: a child tagged 10606 in a copy with offset 10600 is looked up as
        // 6.
        if (item.offset) {
            // Rounds and the player mark added to the template since belong to its stage only.
            std::vector<engine::Node*> extra;
            for (engine::Node* c : item.pane->getChildren())
                if (dynamic_cast<NUiPane*>(c) && std::find(m_StageTags.begin(), m_StageTags.end(),
                                                           c->getTag() - item.offset) == m_StageTags.end())
                    extra.push_back(c);
            // Collected first and removed afterwards, since removing a child changes the list
            // being walked.
            for (engine::Node* c : extra) item.pane->removeChild(c);
        }
        item.image = GetFindTagUi(item.pane, 5 + item.offset);
        m_NormalStages.push_back(item);
    }
    float y = 0.0f;
    for (int i = 0; i < static_cast<int>(m_NormalStages.size()); ++i) {
        stStageItem& item = m_NormalStages[i];
        const TblStage* row = i < s ? g_pNTblNormalStage->GetStageRecord(m_SelectWorldID, i) : nullptr;
        item.pane->setVisible(row != nullptr);
        item.id = row ? int(row->nID) : -1;
        if (!row) continue;
        ShowStagePicture(item.pane, item.image, "wmap_nm_%d.nspr", int(row->nMapID));
        item.pane->setPosition(item.pane->getPosition().x, y);
        // Neighbouring pictures overlap by two points. Heights of 500 and 400 put the stages at 0
        // and 498 and end the list at 896.
        y += item.pane->getContentSize().height - 2;
    }
    SetContainerHeight(m_UiScrollNormal, y, false);
}

// Each stage's rounds lie on its own picture: its first round item is the stage's own, more are copies.
void NUiGameQuest::InitRoundList() {
    for (int k = 0; k < static_cast<int>(m_NormalStages.size()); ++k) {
        const stStageItem& stage = m_NormalStages[k];
        const int c = stage.id >= 0 ? g_pNTblNormalStage->GetMaxRoundCount(stage.id) : 0;
        // The markers of all stages share one vector, and `stage` tells which picture a marker
        // lies on. The marker belongs to that pane for good, so each stage gathers and reuses its
        // own when the world changes.
        std::vector<size_t> mine;
        for (size_t j = 0; j < m_Rounds.size(); ++j)
            if (m_Rounds[j].stage == k) mine.push_back(j);
        while (static_cast<int>(mine.size()) < c) {
            int offset = stage.offset;
            NUiPane* pane = GetFindTagUi(stage.pane, 6 + stage.offset);
            if (!mine.empty() && pane) {
                int copyOffset = 0;
                pane = Copy(pane, copyOffset);
                // A marker copied inside a copied stage carries both offsets. With 10600 for the
                // stage and 10700 for the marker, the button of tag 7 is found at 21307.
                offset += copyOffset;
            }
            if (!pane) break;
            AddRound(pane, offset, true, k);
            mine.push_back(m_Rounds.size() - 1);
        }
        const float height = stage.pane->getContentSize().height;
        for (size_t j = 0; j < mine.size(); ++j) {
            stRoundItem& item = m_Rounds[mine[j]];
            // A stage's row is also its first round, so j = 0 gives stage.id itself and the others
            // follow by one.
            const TblStage* r =
                static_cast<int>(j) < c ? g_pNTblNormalStage->GetRecord(stage.id + int(j)) : nullptr;
            if (r) {
                FillRound(item, r, height, true);
                continue;
            }
            item.pane->setVisible(false);
            item.id = -1;
        }
    }
}

void NUiGameQuest::UpdateNomalPlayerPos() {
    NUiPane* mark = m_UiPaneNormalPlayer;
    if (!mark) return;
    const std::string sheet = LeaderSheet();
    NUiPane* image = m_UiPaneNormalPlayerImg;
    const bool hasLeader = !sheet.empty() && image && image->SetSamsFile(sheet.c_str());
    if (hasLeader) image->SetSprIdx(0);
    const int p = g_pNMyInfo->GetNewAbleRoundID();
    const stRoundItem* round = nullptr;
    // The mark appears only in the world that holds the newest open round. In any other world no
    // round is found, the mark is hidden and the list goes back to its start.
    if (g_pNTblNormalStage->GetWorldID(p) == m_SelectWorldID)
        for (const stRoundItem& r : m_Rounds)
            if (r.id == p && r.button && r.pane->isVisible()) round = &r;
    if (!round || round->stage >= static_cast<int>(m_NormalStages.size())) {
        mark->setVisible(false);
        if (m_UiScrollNormal) m_UiScrollNormal->setContentOffset(engine::Vec2(0, 0), false);
        return;
    }
    mark->setVisible(hasLeader);
    NUiPane* stage = m_NormalStages[round->stage].pane;
    // In front of the stages above it, so that the mark is not hidden under the next picture.
    if (stage->getParent()) stage->getParent()->reorderChild(stage, 2147483647);
    if (mark->getParent() != stage) {
        // Removing the mark from its parent drops the parent's reference, which may be the last.
        // The extra one keeps it alive until the new stage has taken it.
        mark->retain();
        if (mark->getParent()) mark->getParent()->removeChild(mark, false);
        stage->addChild(mark);
        mark->release();
    }
    // The button and the mark have different parents, so the position goes through world space to
    // reach the coordinates of the stage.
    const engine::Vec2 world = round->button->getParent()->convertToWorldSpace(round->button->getPosition());
    mark->setPosition(stage->convertToNodeSpace(world));
    const engine::Vec2 onScreen = stage->convertToWorldSpace(mark->getPosition());
    NUiPane* top = GetFindTagUi(546);
    // The space below the top bar: with a bar 60 high, 900 points remain. A mark already inside it
    // leaves the list where it is.
    const float visibleHeight = 960.0f - (top ? top->getContentSize().height : 0.0f);
    if (onScreen.x >= 0 && onScreen.x <= 600 && onScreen.y >= 0 && onScreen.y <= visibleHeight) return;
    if (!m_UiScrollNormal) return;
    float before = 0.0f;
    // Adds up the pictures below the mark's stage, so that the list can be moved down by that much
    // and the stage comes to the bottom of the window.
    for (int k = 0; k < round->stage; ++k)
        if (m_NormalStages[k].pane->isVisible()) before += m_NormalStages[k].pane->getContentSize().height;
    NUiPane* items = GetFindTagUi(3);
    m_UiScrollNormal->setContentOffset(engine::Vec2(items ? items->getPosition().x : 0.0f, -before), false);
}

void NUiGameQuest::UpdateSpecial() {
    const TblStage* header = g_pNTblSpecialStage->GetRecord(m_SelectWorldID);
    if (NUiText* t = Text(27)) t->SetText(header ? header->szName.str().c_str() : "");
    NUiPane* stage = GetFindTagUi(20);
    // The row after the header is the world's first round. If that row has stage 0 it is already
    // the next world's header, so this world has no rounds, and the list is then cleared by
    // passing null.
    const TblStage* first = header ? g_pNTblSpecialStage->GetRecord(m_SelectWorldID + 1) : nullptr;
    if (first && first->nStage != 0)
        ShowStagePicture(stage, GetFindTagUi(21), "wmap_sp_%d.nspr", int(first->nMapID));
    SetContainerHeight(m_UiScrollSpecial, stage ? stage->getContentSize().height : 0.0f, true);
    FillSpecialRounds(first && first->nStage != 0 ? first : nullptr);
}

// The list forgets the finger of the tap, so that it does not also drag the list it opened from.
void NUiGameQuest::OnRoundUp(int roundID) {
    // Rounds up to the newest open one may be entered, and a later one is ignored without a
    // message. The negative id of an unused marker is caught here as well.
    if (roundID < 0 || roundID > g_pNMyInfo->GetNewAbleRoundID()) return;
    // Set before the change of sub-screen, which reads it for the title.
    m_SelectRoundID = roundID;
    SetSubUiType(eQUEST_SUB_READY);
    if (m_UiScrollNormal) m_UiScrollNormal->ClearTouchObject();
}

void NUiGameQuest::OnSpecialRoundUp(int roundID) {
    if (roundID < 0) return;
    m_SelectRoundID = roundID;
    SetSubUiType(eQUEST_SUB_READY);
    if (m_UiScrollSpecial) m_UiScrollSpecial->ClearTouchObject();
}

void NUiGameQuest::stReadyItem::Clear() {
    setUiPane(nullptr);
    for (auto& slot : m_Slot) slot.Clear();
    for (auto& mark : m_UiPaneSelect) mark = nullptr;
    for (auto& status : m_Status) status.Clear();
}

namespace {

// The ready-slot widgets from tag b on: button, background, image, edge, level, enhancement, grade row,
// six stars, type and friend skill.
template <class Find>
void BindSlot(stCharSlotWithSkillUi& slot, int b, Find find) {
    // The finder is the caller's and adds the offset of the page, so one table of steps serves the
    // template and its copies. For b = 176 the level text is tag 180 and the type pane 189.
    slot.setUiBtn(dynamic_cast<NUiButton*>(find(b)));
    slot.setUiPaneBg(find(b + 1));
    slot.setUiPaneImg(find(b + 2));
    slot.setUiPaneEdge(find(b + 3));
    slot.setUiTextLevel(dynamic_cast<NUiText*>(find(b + 4)));
    slot.setUiTextEnLevel(dynamic_cast<NUiText*>(find(b + 5)));
    slot.m_GradeUi.setUiPane(find(b + 6));
    for (int star = 0; star < stCharGradeUi::kStarCount; ++star)
        slot.m_GradeUi.m_UiStar[star] = find(b + 7 + star);
    slot.setUiPaneType(find(b + 13));
    slot.setUiPaneFriendSKill(find(b + 14));
}

// The monster card of a party member, opened by a long press.
void OpenMemberCard(int party, int slot) {
    stPlayerInfo* m = g_pNMyInfo->GetpPartyPlayerInfo(party, slot);
    // An empty slot has no member, so a long press on it opens nothing.
    if (!m) return;
    if (auto* card =
            dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_INFO, nullptr, nullptr)))
        card->SetInfo(*m, false, false, true);
}

}  // namespace

// Five pages, one per party, side by side in the scroll: the template and four copies. Calls `page` with
// each page and the tag offset of its widgets; the page width is 0 when the strip cannot be built.
template <class OnPage>
void NUiGameQuest::MakePages(NUiScrollView* scroll, NUiPane* templ, float& width, OnPage page) {
    width = 0.0f;
    // The width stays 0 on this way out, and that is how the rest learns that there is no strip:
    // the callers then bind no scroll handler, and PageMoveEnd returns at once.
    if (!scroll || !templ || templ->getContentSize().width <= 0) return;
    width = templ->getContentSize().width;
    scroll->m_fPageWidth = width;
    engine::Size size = scroll->getContainerSize();
    // The container is as wide as all pages together: five pages of 600 make 3000. One page's
    // width is also the scroll view's step.
    size.width = kReadyPageCount * width;
    scroll->setContainerSize(size, false);
    const engine::Vec2 origin = templ->getPosition();
    for (int i = 0; i < kReadyPageCount; ++i) {
        int offset = 0;
        NUiPane* pane = i == 0 ? templ : Copy(templ, offset);
        // Pages made before a failed copy stay in use. Code that fills the pages therefore goes by
        // the size of the page list and not by kReadyPageCount.
        if (!pane) break;
        pane->setPosition(origin.x + i * width, origin.y);
        page(pane, offset);
    }
}

void NUiGameQuest::CreateReadyItem() {
    m_UiScrollReady = dynamic_cast<NUiScrollView*>(GetFindTagUi(170));
    MakePages(m_UiScrollReady, GetFindTagUi(172), m_ReadyPageWidth, [this](NUiPane* page, int offset) {
        auto find = [&](int tag) { return GetFindTagUi(page, tag + offset); };
        auto item = std::make_unique<stReadyItem>();
        item->setUiPane(page);
        for (int k = 0; k < stReadyItem::kSlotCount; ++k) {
            // A slot takes 18 tags, so the second one starts at 194. The slot's own widgets end at
            // b + 14, and the select mark follows at b + 15.
            const int b = 176 + 18 * k;
            stCharSlotWithSkillUi& slot = item->m_Slot[k];
            BindSlot(slot, b, find);
            item->m_UiPaneSelect[k] = find(b + 15);
            if (NUiPane* mark = item->m_UiPaneSelect[k].get()) mark->setVisible(false);
            if (NUiPane* node = find(237 + k))
                if ((item->m_AniSelect[k] = NKoAniAction::createForUi("ui_nqb_party_Arrow.nani", node))) {
                    item->m_AniSelect[k]->PlayMotion(0, node);
                    // Started so that it has its node, then held until SetReadypartySelect marks
                    // the slot.
                    item->m_AniSelect[k]->PauseMotion();
                }
            if (NUiButton* button = slot.getUiBtn()) {
                button->addHandlerForControlEvents(
                    [this](engine::Ref* sender, unsigned e) { OnReadyCharUp(sender, e); },
                    eUI_EVENT_TOUCH_UP_INSIDE);
                // The slot is fixed when the handler is bound, but the party is read at the press,
                // so the card is that of the party selected at that moment.
                button->addHandlerForControlEvents(
                    [k](engine::Ref*, unsigned) { OpenMemberCard(g_pNMyInfo->GetSelectPartyIdx(), k); },
                    eUI_EVENT_LONG_PRESS);
            }
        }
        for (int j = 0; j < 2; ++j) {
            item->m_Status[j].setUiPane(find(228 + 4 * j));
            item->m_Status[j].setUiTextValue(dynamic_cast<NUiText*>(find(231 + 4 * j)));
        }
        m_ReadyItems.push_back(std::move(item));
    });
    if (m_UiScrollReady && m_ReadyPageWidth > 0)
        m_UiScrollReady->addHandlerForControlEvents(
            [this](engine::Ref*, unsigned) { OnReadyScrollMoveEnd(true); },
            engine::kControlEventScrollAnimationEnded);
}

void NUiGameQuest::stUiReadyLeaderItem::Clear() {
    setUiPane(nullptr);
    setUiPaneStatus(nullptr);
    setUiBtn(nullptr);
    m_Slot.Clear();
    for (auto& bar : m_Status) bar.Clear();
}

// The guild modes pick a party by its leader alone: one page per party with the leader and its bars.
void NUiGameQuest::CreateReadyLeaderItem() {
    m_UiScrollReadyLeader = dynamic_cast<NUiScrollView*>(GetFindTagUi(323));
    m_UiTextPartyLeaderIdx = Text(373);
    MakePages(m_UiScrollReadyLeader, GetFindTagUi(325), m_ReadyLeaderPageWidth,
              [this](NUiPane* page, int offset) {
                  auto find = [&](int tag) { return GetFindTagUi(page, tag + offset); };
                  auto item = std::make_unique<stUiReadyLeaderItem>();
                  item->setUiPane(page);
                  BindSlot(item->m_Slot, 327, find);
                  item->setUiPaneStatus(find(344));
                  static const int kLabel[3] = {12, 13, 14};
                  for (int k = 0; k < 3; ++k) {
                      // Each status bar has a block of four tags with the label just before the
                      // bar and the value just after it. For k = 2 these are 355, 356 and 357.
                      const int bar = 348 + 4 * k;
                      item->m_Status[k].setUiResizeStatus(dynamic_cast<NUiResizePane*>(find(bar)));
                      item->m_Status[k].setUiTextStatus(dynamic_cast<NUiText*>(find(bar + 1)));
                      item->m_Status[k].Init(k);
                      if (auto* label = dynamic_cast<NUiText*>(find(bar - 1))) label->SetTextTable(kLabel[k]);
                  }
                  item->setUiBtn(dynamic_cast<NUiButton*>(find(343)));
                  if (NUiButton* button = item->getUiBtn()) {
                      button->addHandlerForControlEvents(
                          [this](engine::Ref* sender, unsigned e) { OnReadyLeaderUp(sender, e); },
                          eUI_EVENT_TOUCH_UP_INSIDE);
                      button->addHandlerForControlEvents(
                          [this](engine::Ref* sender, unsigned e) { OnReadyLeaderTouchDownTimer(sender, e); },
                          eUI_EVENT_LONG_PRESS);
                  }
                  m_ReadyLeaderItems.push_back(std::move(item));
              });
    if (m_UiScrollReadyLeader && m_ReadyLeaderPageWidth > 0)
        m_UiScrollReadyLeader->addHandlerForControlEvents(
            [this](engine::Ref*, unsigned) { OnReadyLeaderScrollMoveEnd(true); },
            engine::kControlEventScrollAnimationEnded);
}

void NUiGameQuest::OnReadyLeaderUp(engine::Ref*, unsigned) {
    if (m_UiScrollReadyLeader) m_UiScrollReadyLeader->ClearTouchObject();
    if (auto* change = dynamic_cast<NUiGamePopUpPartyChange*>(
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_PARTY_CHANGE, nullptr, nullptr)))
        change->SetInfo(0);
}

void NUiGameQuest::OnReadyLeaderTouchDownTimer(engine::Ref*, unsigned) {
    OpenMemberCard(g_pNMyInfo->GetSelectPartyIdx(), 0);
}

void NUiGameQuest::CreateHelperList() {
    auto* view = dynamic_cast<NUiScrollView*>(GetFindTagUi(119));
    NUiPane* container = GetFindTagUi(120);
    NUiPane* row = GetFindTagUi(121);
    if (!view || !container || !row) return;
    m_UiScrollFriend = new NUiScrollHelperList();  // autoreleased; the holder keeps it
    m_UiScrollFriend->Init(this, view, container, row);
    m_UiScrollFriend->CreateItem();
}

void NUiGameQuest::UpdateReadyParty() {
    NMyInfo* me = g_pNMyInfo;
    // All parties are filled and not just the selected one, since a swipe brings the next page
    // into view without another update. Only the strip of the present mode is touched.
    if (IsLeaderMode()) {
        for (int p = 0; p < static_cast<int>(m_ReadyLeaderItems.size()); ++p) {
            stUiReadyLeaderItem& page = *m_ReadyLeaderItems[p];
            stPlayerInfo* leader = me->GetpPartyPlayerInfo(p, 0);
            NUiHelper::SetChatSlotWithSkill(leader, &page.m_Slot);
            NUiHelper::SetCharStatus(leader, page.m_Status, false, false);
            // A party without a leader has no values to show, so its bars are hidden and not left
            // with old ones.
            if (NUiPane* status = page.getUiPaneStatus()) status->setVisible(leader != nullptr);
        }
        return;
    }
    for (int p = 0; p < static_cast<int>(m_ReadyItems.size()); ++p) {
        stReadyItem& page = *m_ReadyItems[p];
        for (int k = 0; k < stReadyItem::kSlotCount; ++k)
            NUiHelper::SetChatSlotWithSkill(me->GetpPartyPlayerInfo(p, k), &page.m_Slot[k]);
        NUiHelper::SetPartyStatus(p, &page.m_Status[0], &page.m_Status[1], false, true);
    }
}

bool NUiGameQuest::IsLeaderMode() {
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    // Plain PvP is not among these: it uses the strip with full parties, as quests do.
    return mode == eGAME_MODE_GUILD_RAID || mode == eGAME_MODE_GUILD_PVP;
}

bool NUiGameQuest::PageMoveEnd(NUiScrollView* scroll, float width, int arrowTag, int dotTag, NUiText* caption,
                               bool fromUser) {
    if (!scroll || width <= 0) return false;
    NMyInfo* me = g_pNMyInfo;
    engine::Node* container = scroll->getContainer();
    // The container moves left as the pages advance. At x = -1200 with pages 600 wide, 1200 / 600
    // + 1 gives page 3. Pages count from 1 here, while party indexes count from 0.
    const int page = container ? static_cast<int>(-container->getPositionX() / width) + 1 : 1;
    const bool inside = page >= 1 && page <= kReadyPageCount;
    if (NUiPane* left = GetFindTagUi(arrowTag)) left->setVisible(!inside || page > 1);
    if (NUiPane* right = GetFindTagUi(arrowTag + 1)) right->setVisible(!inside || page < kReadyPageCount);
    bool changed = false;
    // Only a scroll can change the party. When UpdateReady calls this to refresh arrows, dots and
    // caption, nothing is selected or sent. Coming to rest on the page already selected sends
    // nothing either.
    if (fromUser && inside && page != me->GetSelectPartyIdx() + 1) {
        me->SetSelectPartyIdx(page - 1);
        g_Http->SendSelectParty(me->GetSelectPartyIdx());
        changed = true;
    }
    const int cur = me->GetSelectPartyIdx();
    if (caption)
        caption->SetText(NFormat::Str("%s %d/%d", Str(48).c_str(), cur + 1, NMyInfo::kPartyCount).c_str());
    // The dots' tags are two apart, so from 244 the fifth page has 252. They follow the selected
    // party and not the scroll position.
    for (int i = 0; i < kReadyPageCount; ++i)
        if (NUiPane* dot = GetFindTagUi(dotTag + 2 * i)) dot->setVisible(i == cur);
    return changed;
}

void NUiGameQuest::OnReadyScrollMoveEnd(bool fromUser) {
    PageMoveEnd(m_UiScrollReady, m_ReadyPageWidth, 240, 244, m_UiTextPartyIdx, fromUser);
}

// The guild's member record shows my leader, so it follows the party taken.
void NUiGameQuest::OnReadyLeaderScrollMoveEnd(bool fromUser) {
    if (PageMoveEnd(m_UiScrollReadyLeader, m_ReadyLeaderPageWidth, 358, 362, m_UiTextPartyLeaderIdx,
                    fromUser) &&
        g_pNGuildInfo->IsInGuild())
        g_pNGuildInfo->UpdateGuildMyLeaderInfo();
}

void NUiGameQuest::OnReadyCharUp(engine::Ref* sender, unsigned) {
    // The button tells only the slot. The party is the selected one, whichever page the button was
    // found on.
    const int party = g_pNMyInfo->GetSelectPartyIdx();
    for (const auto& page : m_ReadyItems)
        for (int k = 0; k < stReadyItem::kSlotCount; ++k) {
            if (page->m_Slot[k].getUiBtn() != sender) continue;
            if (m_UiScrollReady) m_UiScrollReady->ClearTouchObject();
            SetReadypartySelect(true, party, k);
            if (auto* change = dynamic_cast<NUiGamePopUpPartyChange*>(
                    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_PARTY_CHANGE, nullptr, nullptr)))
                change->SetInfo(k);
            return;
        }
}

NUiButton* NUiGameQuest::GetReadyCharBtn(int row, int col) {
    // In the guild modes a page has only its leader's button, so the column is ignored. The result
    // is null for a page or slot that does not exist.
    if (IsLeaderMode())
        return row >= 0 && row < static_cast<int>(m_ReadyLeaderItems.size())
                   ? m_ReadyLeaderItems[row]->m_Slot.getUiBtn()
                   : nullptr;
    if (row < 0 || row >= static_cast<int>(m_ReadyItems.size()) || col < 0 || col >= stReadyItem::kSlotCount)
        return nullptr;
    return m_ReadyItems[row]->m_Slot[col].getUiBtn();
}

void NUiGameQuest::SetReadypartySelect(bool on, int party, int slot) {
    if (party < 0 || party >= static_cast<int>(m_ReadyItems.size()) || slot < 0 ||
        slot >= stReadyItem::kSlotCount)
        return;
    stReadyItem& page = *m_ReadyItems[party];
    if (NUiPane* mark = page.m_UiPaneSelect[slot].get()) mark->setVisible(on);
    NKoAniAction* ani = page.m_AniSelect[slot].get();
    if (!ani) return;
    if (!on) {
        ani->PauseMotion();
        return;
    }
    // Resumed first, since the motion was left paused, and then played from its start on the node
    // it was given when the page was made.
    ani->ResumeMotion();
    if (engine::Node* node = ani->getOriginalTarget()) ani->PlayMotion(0, node);
}

void NUiGameQuest::UpdateReady() {
    NMyInfo* me = g_pNMyInfo;
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    UpdateReadyParty();
    const bool leaders = IsLeaderMode();
    NUiScrollView* strip = leaders ? m_UiScrollReadyLeader : m_UiScrollReady;
    // The strip is put at the selected party before PageMoveEnd runs, because the arrows are
    // worked out from its position. Party 3 with pages 600 wide gives -1800. The clamp keeps an
    // index outside 0 to 4 from moving the strip off its pages.
    if (engine::Node* container = strip ? strip->getContainer() : nullptr)
        container->setPositionX(-std::clamp(me->GetSelectPartyIdx(), 0, kReadyPageCount - 1) *
                                (leaders ? m_ReadyLeaderPageWidth : m_ReadyPageWidth));
    if (leaders)
        OnReadyLeaderScrollMoveEnd(false);
    else
        OnReadyScrollMoveEnd(false);
    auto show = [this](int tag, bool on) {
        if (NUiPane* p = GetFindTagUi(tag)) p->setVisible(on);
    };
    show(168, !leaders);
    show(321, leaders);
    show(256, mode == eGAME_MODE_QUEST);
    show(309, mode == eGAME_MODE_QUEST);
    show(267, mode == eGAME_MODE_PVP || mode == eGAME_MODE_GUILD_PVP);
    show(312, mode == eGAME_MODE_PVP);
    show(299, mode == eGAME_MODE_GUILD_RAID);
    show(318, mode == eGAME_MODE_GUILD_RAID || mode == eGAME_MODE_GUILD_PVP);
    if (m_UiTextBattleItem) m_UiTextBattleItem->setVisible(mode == eGAME_MODE_QUEST);
    if (m_AniReadyBattle) {
        if (mode == eGAME_MODE_PVP || mode == eGAME_MODE_GUILD_PVP)
            m_AniReadyBattle->ResumeMotion();
        else
            m_AniReadyBattle->PauseMotion();
    }
    if (mode == eGAME_MODE_QUEST) InitReadyMob();
    const bool pvp = mode == eGAME_MODE_PVP;
    if (pvp || mode == eGAME_MODE_GUILD_PVP) {
        NGuildInfo* g = g_pNGuildInfo;
        // PvP and guild PvP share one panel: the first is fed from g_pNMyInfo, the second from
        // g_pNGuildInfo. A rank of 0 or less means there is none and shows as a dash.
        const int rank = pvp ? me->m_PvPRank : g->m_PvPMyRank;
        if (NUiText* t = Text(272)) t->SetTextTable(pvp ? 1165 : 1653);
        if (NUiText* t = Text(271)) t->SetText(rank > 0 ? NHelper::GetCommaString(rank).c_str() : "-");
        if (NUiText* t = Text(275)) t->SetText(pvp ? me->m_PvPScore : g->m_PvPScore, true);
        if (NUiText* t = Text(277))
            t->SetText(NFormat::Str("%d%s", pvp ? me->m_PvPWin : g->m_PvPWin, Str(1169).c_str()).c_str());
    }
    if (mode == eGAME_MODE_GUILD_RAID)
        NUiHelper::SetRaidMobInfo(&m_RaidReadyItem, g_pNGuildInfo->m_RaidMapID, false);
}

void NUiGameQuest::UpdateFriend() {
    NMyInfo* me = g_pNMyInfo;
    // The sort names stand in a row in the string table, so sort type 0 shows string 50, the same
    // label Init sets.
    if (NUiText* t = Text(555)) t->SetTextTable(me->m_HelperSortType + 50);
    if (NUiScrollHelperList* list = getUiScrollFriend()) {
        list->UpdateList();
        // The first helper is taken only when none is selected, so coming back to the list keeps
        // the player's choice.
        if (!me->GetSelectHelperInfo()) list->SetSelectFriendIdx(0);
    }
    // Without a helper list to pick from, the first helper is taken as the list would.
    if (!me->GetSelectHelperInfo() && me->GetHelperInfoCount() > 0)
        if (stHelperInfo* first = me->GetHelperInfoIdx(0)) {
            me->m_SelectHelperUID = first->nUID;
            me->m_SelectHelperPlayer = first->PlayerInfo;
        }
    if (const TblStage* r = GetStageTable(m_SelectRoundID); r && m_UiTextFriendGoAdv)
        m_UiTextFriendGoAdv->SetText(NFormat::Str("%d", -int(r->nStamina)).c_str());
}

void NUiGameQuest::SetSelectBattleItem(int index) {
    const TblBattleItem* item = g_pNTblBattleItem->GetRecordOrder(index);
    if (!item) return;
    NMyInfo* me = g_pNMyInfo;
    NUiButton* button = Button(284 + 5 * index);
    NUiText* name = Text(288 + 5 * index);
    // The button is a switch, and gold moves at once. With 1000 gold and a price of 300, the first
    // tap leaves 700 and the second gives back 1000. The item list and the gold have to change
    // together, since ClearBattleItem refunds by what the list holds.
    if (me->GetIsBattleItem(item->nID)) {
        me->DeleteBattleItem(item->nID);
        me->SetMoney(me->m_Gold + item->nPrice);
        if (button) button->SetSprIdx(88);
        if (name) name->SetFontColor(engine::Color3B(255, 217, 140));
        if (m_UiTextBattleItem) m_UiTextBattleItem->SetTextTable(1295);
        return;
    }
    if (me->m_Gold < item->nPrice) {
        Message(162);
        return;
    }
    me->AddBattleItem(item->nID);
    me->SetMoney(me->m_Gold - item->nPrice);
    if (button) button->SetSprIdx(89);
    if (name) name->SetFontColor(engine::Color3B(240, 225, 205));
    static const int kKindString[3] = {13, 12, 14};
    // Types 0, 1 and 2 have strings 13, 12 and 14, so the order is not that of the ids. A type
    // past them falls back to 13 and does not read beyond the array.
    const int kind = item->eType < 3 ? kKindString[item->eType] : 13;
    if (m_UiTextBattleItem)
        m_UiTextBattleItem->SetText(
            NFormat::Str("%s %d%% %s", Str(kind).c_str(), item->nValue, Str(1158).c_str()).c_str());
}

void NUiGameQuest::ClearBattleItem() {
    NMyInfo* me = g_pNMyInfo;
    for (int i = 0; i < 3; ++i) {
        const TblBattleItem* item = g_pNTblBattleItem->GetRecordOrder(i);
        // Only items still held are refunded, so a second call gives nothing back twice.
        if (!item || !me->GetIsBattleItem(item->nID)) continue;
        me->DeleteBattleItem(item->nID);
        me->SetMoney(me->m_Gold + item->nPrice);
        if (NUiButton* b = Button(284 + 5 * i)) b->SetSprIdx(88);
        if (NUiText* t = Text(288 + 5 * i)) t->SetFontColor(engine::Color3B(255, 217, 140));
    }
    // The text described the last item bought. UpdateReady shows the widget again on the next
    // quest.
    if (m_UiTextBattleItem) m_UiTextBattleItem->setVisible(false);
}

void NUiGameQuest::OnGoFriendUp(engine::Ref*, unsigned) {
    if (g_pNMyInfo->IsFullParty())
        SetSubUiType(eQUEST_SUB_HELPER);
    else
        Message(1230);
}

void NUiGameQuest::OnGoGameUp(engine::Ref*, unsigned) {
    const TblStage* r = GetStageTable(m_SelectRoundID);
    if (!r) return;
    NMyInfo* me = g_pNMyInfo;
    // The tests run from stamina to free slots to helper, and the first that fails shows its
    // message and ends the attempt. Nothing is sent before all three have passed.
    if (me->m_CurStamina < r->nStamina) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(24), 1129);
        return;
    }
    // At least one slot has to be free: 50 monsters in 50 slots are refused, 49 are let through.
    if (me->GetPlayerInfoCount() >= me->m_MaxCharSlot) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(25), 1130);
        return;
    }
    if (!me->GetSelectHelperInfo()) {
        Message(1226);
        return;
    }
    GoGame();
}

void NUiGameQuest::GoGame() {
    if (!GetStageTable(m_SelectRoundID)) return;
    // The stage is set before the request goes out, so that g_pNStage already knows the round when
    // the answer arrives.
    g_pNStage->SetStageID(m_SelectRoundID, m_bNormalWorld);
    stHelperInfo* helper = g_pNMyInfo->GetSelectHelperInfo();
    if (!helper) return;
    g_Http->SendGameStartReq(m_bNormalWorld, helper->nUID, helper->bFriend);
}

void NUiGameQuest::OnGoPvPUp(engine::Ref*, unsigned) {
    if (g_pNMyInfo->IsFullParty())
        g_Http->SendPvPStartReq();
    else
        Message(1230);
}

void NUiGameQuest::OnBattleReady(engine::Ref*, unsigned) {
    SetSubUiType(eQUEST_SUB_READY);
}

void NUiGameQuest::OnGuildRadeReayUp(engine::Ref* sender, unsigned) {
    NGuildInfo* g = g_pNGuildInfo;
    // A raid is open when its map id is above 0. An open raid whose boss has no health left gives
    // a message, and a closed one gives a tooltip on the tapped button.
    if (g->m_RaidMapID > 0) {
        if (g->m_RaidBossHpPer <= 0.0f)
            Message(1639);
        else
            SetSubUiType(eQUEST_SUB_READY);
        return;
    }
    g_pNLobby->SetLobbyTooltip(Str(1650).c_str(), dynamic_cast<NUiButton*>(sender), 4, 2.0f);
}

void NUiGameQuest::OnGuildPvPReady(engine::Ref* sender, unsigned) {
    if (g_pNGuildInfo->m_bPvPOpen) {
        SetSubUiType(eQUEST_SUB_READY);
        return;
    }
    g_pNLobby->SetLobbyTooltip(Str(1651).c_str(), dynamic_cast<NUiButton*>(sender), 4, 2.0f);
}

void NUiGameQuest::OnGoRaidMemberUp(engine::Ref*, unsigned) {
    // The leader alone is needed here, unlike quests and PvP, which ask for a full party.
    if (g_pNMyInfo->GetpPartyPlayerInfo(g_pNMyInfo->GetSelectPartyIdx(), 0))
        SetSubUiType(eQUEST_SUB_RAID_MEMBER);
    else
        Message(1640);
}

void NUiGameQuest::OnRaidMemberGoGameUp(engine::Ref*, unsigned) {
    NGuildInfo* g = g_pNGuildInfo;
    // Raid and guild PvP share this button, and each mode has its own count of tries. At 0 both
    // give the same message and nothing is sent.
    switch (g_pNStage->GetGameMode()) {
        case eGAME_MODE_GUILD_RAID:
            if (g->m_RaidCount > 0)
                GoRaidGame();
            else
                Message(1636);
            break;
        case eGAME_MODE_GUILD_PVP:
            if (g->m_PvPCount > 0)
                GoGuildPvPGame();
            else
                Message(1636);
            break;
        default:
            break;
    }
}

void NUiGameQuest::GoRaidGame() {
    // As in GoGame, the stage is chosen before the request.
    g_pNStage->SetRaidStageID(g_pNGuildInfo->m_RaidMapID);
    g_Http->SendGuildRaidStartReq();
}

void NUiGameQuest::GoGuildPvPGame() {
    g_Http->SendGuildPvPStartReq();
}

void NUiGameQuest::OnNormalStageUp(engine::Ref* sender, unsigned) {
    if (GetNormalStageBtnIdx(dynamic_cast<NUiButton*>(sender)) < 0) return;
}

void NUiGameQuest::OnSpecialStageUp(engine::Ref* sender, unsigned) {
    if (GetSpecialStageBtnIdx(dynamic_cast<NUiButton*>(sender)) < 0) return;
}

int NUiGameQuest::GetNormalStageBtnIdx(NUiButton*) const {
    return -1;
}

int NUiGameQuest::GetSpecialStageBtnIdx(NUiButton*) const {
    return -1;
}

int NUiGameQuest::GetConvertSubToLayout(char sub) {
    // Read as unsigned, a negative number becomes a large one, so the one comparison rejects both
    // ends. -1 turns into 255 and gives -1.
    const int i = static_cast<unsigned char>(sub);
    return i < kSubUiCount ? kSubToLayout[i] : -1;
}

void NUiGameQuest::ShowSubUi(char sub) {
    const int layout = GetConvertSubToLayout(sub);
    // Shows the pane at once, without a slide, and leaves m_SubUiType as it is. Moving the player
    // to another sub-screen is the work of SetSubUiType.
    if (layout >= 0 && m_LayoutPane[layout]) m_LayoutPane[layout]->setVisible(true);
}

void NUiGameQuest::CloseSubUi(char sub) {
    const int layout = GetConvertSubToLayout(sub);
    // Sub-screens that share a layout are hidden together: closing 5 also hides 6, as both use
    // layout 5.
    if (layout >= 0 && m_LayoutPane[layout]) m_LayoutPane[layout]->setVisible(false);
}
