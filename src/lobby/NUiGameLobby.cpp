/*
 * Runs the main lobby: it loads the layout, hosts the other screens in panes of that layout and
 * shows the player's state. Init finds the widgets by tag and keeps pointers to them, and the Set
 * and Update methods later write through those pointers, skipping missing ones. Player data is
 * read from g_pNMyInfo at each redraw, so that data has to be current before an Update is called.
 * Menu taps go through Open to the lobby UI manager, while SetVisibleLobbyUi plays the change from
 * one host pane to the next. The party strip has three pages that are refilled around the selected
 * party after each swipe.
 */
#include "lobby/NUiGameLobby.h"

#include <cmath>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

// The position is the screen id and the value its pane's layout tag: screen 0, the lobby's own
// content, is tag 3 and screen 2 is tag 174. Reordering the list would open the wrong pane for an
// id.
constexpr int kHostTags[NUiGameLobby::kScreenCount] = {3, 173, 174, 175, 176, 177, 178, 179, 180, 225, 226};
// Marks the running chat fade so that SetChatMsg can find and stop it when the next message
// arrives.
constexpr int kChatActionTag = 1030;
// The pages lie 46 tags apart, the same step InitPartyPages uses to reach the members inside them.
constexpr int kPageTags[3] = {25, 71, 117};
constexpr int kEmptyLeaderFrame = 25;
constexpr const char* kLobbySheet = "ui_nqb_lobby.nspr";

// The party shown p pages after the previous one, wrapped to the five parties.
int WrapParty(int party) {
    // The remainder of a negative number is negative in C++, hence the addition and the second
    // remainder. With five parties, -1 gives -1, then 4, and stays 4; 5 gives 0.
    return ((party % NMyInfo::kPartyCount) + NMyInfo::kPartyCount) % NMyInfo::kPartyCount;
}

}  // namespace

NUiGameLobby::NUiGameLobby() = default;
NUiGameLobby::~NUiGameLobby() = default;

// Gives null both for an unknown tag and for a node that is not a text, so callers test the result
// before using it.
NUiText* NUiGameLobby::Text(int tag) const {
    return dynamic_cast<NUiText*>(GetFindTagUi(tag));
}

// Wraps a member function in a lambda that keeps a raw this pointer, so the button must not fire
// after the lobby object is gone. A tag without a button is skipped.
void NUiGameLobby::Bind(int tag, void (NUiGameLobby::*handler)(engine::Ref*, unsigned)) {
    if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
        button->addHandlerForControlEvents(
            [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
            eUI_EVENT_TOUCH_UP_INSIDE);
}

// Only asks the manager for the change; the panes themselves move in SetVisibleLobbyUi. The id has
// to fit a char.
void NUiGameLobby::Open(int id, bool book) {
    g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(static_cast<char>(id), book);
}

// Stops with false before any lookup if the base or the layout fails. After that the order
// matters: the widget pointers and party pages must be filled before the setters at the end,
// because those skip null pointers silently and the lobby would keep the layout's placeholder
// contents.
bool NUiGameLobby::Init() {
    if (!NUiGame::Init() || !Load("gui_qb_lobby.ngui")) return false;
    for (int id = 0; id < kScreenCount; ++id) {
        NUiPane* host = GetFindTagUi(kHostTags[id]);
        // A missing pane is stored as null as well, which is what GetScreenHost and
        // SetVisibleLobbyUi test for.
        m_UiScreenHost[id].pane = host;
        if (!host) continue;
        // The resting position is taken now, before any transition moves the pane, and is handed
        // to each later open and close.
        m_UiScreenHost[id].home = host->getPosition();
        host->setVisible(id == 0);
    }
    InitDecorations();

    // Menu buttons: each opens its screen.
    struct Menu {
        int tag;
        int screen;
        bool book;
    };
    // Two buttons may lead to one screen: tags 207 and 5 both open screen 2, and only the book
    // flag differs.
    static const Menu kMenus[] = {{203, 5, false}, {207, 2, false}, {211, 3, false}, {216, 4, false},
                                  {218, 7, false}, {222, 8, false}, {7, 9, false},   {5, 2, true},
                                  {9, 6, false},   {13, 10, false}, {16, 3, false}};
    for (const Menu& m : kMenus) {
        // The row is captured by copy, so each button keeps its own screen and flag after the loop
        // has moved on.
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(m.tag)))
            button->addHandlerForControlEvents([this, m](engine::Ref*, unsigned) { Open(m.screen, m.book); },
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    }
    Bind(170, &NUiGameLobby::OnAdvUp);
    Bind(164, &NUiGameLobby::OnPvPUp);
    Bind(167, &NUiGameLobby::OnGuildArenaUp);
    // Read once at load; none of the Update methods here looks at the coupon flag again.
    if (NUiPane* coupon = GetFindTagUi(15)) coupon->setVisible(g_pNMyInfo->m_bCoupon);

    // Each pair is a text's layout tag followed by its string table id.
    static const int kLabels[][2] = {{204, 20},   {208, 17},  {213, 18},   {217, 19},   {219, 1178},
                                     {223, 1501}, {14, 1544}, {172, 1069}, {166, 1070}, {169, 1504},
                                     {8, 21},     {10, 1071}, {6, 1068},   {22, 1688}};
    for (const auto& l : kLabels)
        if (NUiText* t = Text(l[0])) t->SetTextTable(l[1]);
    for (int tag : {12, 221, 206, 210, 215})
        if (NUiText* t = Text(tag)) t->SetText("!");
    if (NUiText* t = Text(18)) t->SetText("FREE");

    m_UiTextPlayerName = Text(192);
    m_UiTextPlayerLevel = Text(186);
    m_UiTextCash = Text(197);
    m_UiTextMoney = Text(201);
    m_UiTextExp = Text(188);
    m_UiBarExp = dynamic_cast<NUiProgressBar*>(GetFindTagUi(187));
    m_UiTextStamina = Text(190);
    m_UiBarStamina = dynamic_cast<NUiProgressBar*>(GetFindTagUi(189));
    m_UiPaneTopLeader = GetFindTagUi(184);
    m_UiPaneMailNew = GetFindTagUi(11);
    m_UiPaneMissioNew = GetFindTagUi(220);
    m_UiPaneFriendNew = GetFindTagUi(205);
    m_UiPaneMobNew = GetFindTagUi(209);
    m_UiPaneShopNew = GetFindTagUi(214);
    m_UiTextShopNew = Text(215);
    m_UiTextChatMsg = Text(224);
    if (m_UiTextChatMsg) m_UiTextChatMsg->setVisible(false);
    // The tip's pane, background and text travel together, since NUiHelper::SetTip takes them as
    // one object.
    m_UiTip.setUiPane(GetFindTagUi(227));
    m_UiTip.setUiBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(228)));
    m_UiTip.setUiText(Text(229));
    if (NUiPane* tip = m_UiTip.getUiPane()) tip->setVisible(false);
    // The single = is intended: it stores the pane and tests it, and the home position is read
    // only if the pane exists.
    if ((m_UiMenuBar.pane = GetFindTagUi(202))) m_UiMenuBar.home = m_UiMenuBar.pane->getPosition();
    InitPartyPages();

    NMyInfo* me = g_pNMyInfo;
    SetPlayerNameRank();
    SetExp(me->m_CurExp);
    SetStamina(me->m_CurStamina, me->m_RemainStaminaMin, me->m_RemainStaminaSec);
    SetCash(me->m_Cash);
    SetMoney(me->m_Gold);
    UpdateMyParty();
    UpdateMissionNew();
    UpdateMailNew();
    UpdateFriendNew();
    UpdateMonsterNew();
    UpdateShopNew();
    return true;
}

// Only brings the contents up to date when the lobby returns. Hiding needs nothing here, because
// SetVisibleLobbyUi plays the transitions.
void NUiGameLobby::SetUiVisible(bool visible) {
    if (!visible) return;
    UpdateMyParty();
    UpdateMissionNew();
    UpdateMailNew();
    UpdateFriendNew();
    UpdateMonsterNew();
}

// Each decoration is optional: a missing node or a file that gives no animation is passed over,
// and Init carries on.
void NUiGameLobby::InitDecorations() {
    if (NUiPane* bg = GetFindTagUi(1)) {
        bg->setVisible(true);
        if ((m_AniLobbyBg = NKoAniAction::createForUi("ui_nqb_lobby_bg.nani", bg)))
            m_AniLobbyBg->PlayMotion(0, bg);
    }
    if (NUiPane* carrier = GetFindTagUi(2)) {
        if ((m_ParLobbyBg = g_pNStage->GetParticleMgr()->CreateParticle("PA_doust.spar"))) {
            // Puts the effect on the carrier's anchor point: a carrier 200 wide with anchor 0.5
            // gives x = 100.
            const engine::Size size = carrier->getContentSize();
            const engine::Vec2 anchor = carrier->getAnchorPoint();
            m_ParLobbyBg->setPosition(size.width * anchor.x, size.height * anchor.y);
            carrier->addChild(m_ParLobbyBg.get());
            m_ParLobbyBg->Play();
        }
    }
    struct Decor {
        int tag;
        const char* file;
        int motion;
    };
    // The first three share one animation file and differ only in the motion number.
    static const Decor kDecor[] = {{171, "ui_nqb_lobby_button.nani", 0},
                                   {165, "ui_nqb_lobby_button.nani", 1},
                                   {168, "ui_nqb_lobby_button.nani", 2},
                                   {17, "ui_nqb_lobby_VIP.nani", 0},
                                   {212, "ui_nqb_lobby_shop.nani", 0}};
    // The index also selects the slot in m_AniDecor, so a new row in kDecor needs a larger bound
    // here and a larger array.
    for (int i = 0; i < 5; ++i) {
        NUiPane* node = GetFindTagUi(kDecor[i].tag);
        if (!node) continue;
        if ((m_AniDecor[i] = NKoAniAction::createForUi(kDecor[i].file, node)))
            m_AniDecor[i]->PlayMotion(kDecor[i].motion, node);
    }
}

// Prepares three pages that act as a window on the five parties. Only the widgets are looked up
// here; UpdateMyParty decides which party each page shows.
void NUiGameLobby::InitPartyPages() {
    m_UiScrollCharInfo = dynamic_cast<NUiScrollView*>(GetFindTagUi(23));
    m_UiPaneCharInfo = GetFindTagUi(24);
    if (m_UiScrollCharInfo) {
        m_UiScrollCharInfo->m_fPageWidth = kPartyPageWidth;
        m_UiScrollCharInfo->addHandlerForControlEvents(
            [this](engine::Ref* s, unsigned e) { OnLobbyPartyScrollEnd(s, e); }, eUI_EVENT_SCROLL_END);
        // The middle page (the current party) shows; the pages to either side are the neighbours.
        m_UiScrollCharInfo->setContentOffset(engine::Vec2(-kPartyPageWidth, 0), false);
    }
    for (int p = 0; p < 3; ++p) {
        stLobbyCharItem& page = m_PartyPage[p];
        page.UiPane = GetFindTagUi(kPageTags[p]);
        for (int s = 0; s < 3; ++s) {
            // Tags run backwards by member: page 0 has 56, 41 and 26, and page 1 starts at 102. A
            // member's block is 15 tags long, so the stars from t + 9 can reach t + 14 at most
            // before running into the next block.
            const int t = 56 + 46 * p - 15 * s;
            stLobbyCharInfo& m = page.Member[s];
            m.UiPane = GetFindTagUi(t);
            m.UiPaneCharImg = GetFindTagUi(t + 2);
            m.UiPaneEle = GetFindTagUi(t + 5);
            m.UiTextName = Text(t + 6);
            m.UiTextLevel = Text(t + 7);
            m.UiPaneStar = GetFindTagUi(t + 8);
            for (int k = 0; k < stLobbyCharInfo::kStarCount; ++k) m.UiStar[k] = GetFindTagUi(t + 9 + k);
        }
    }
}

// Turns a finished swipe into a new selected party, then puts the strip back on its middle page
// and refills it. The user keeps seeing the party swiped to, and there is again a neighbour on
// both sides.
void NUiGameLobby::OnLobbyPartyScrollEnd(engine::Ref*, unsigned) {
    if (!m_UiScrollCharInfo) return;
    const float x = m_UiScrollCharInfo->getContentOffset().x;
    // A drag that fell back onto the middle page changes nothing.
    if (std::fabs(x + kPartyPageWidth) < 0.5f) return;
    NMyInfo* me = g_pNMyInfo;
    // Offsets grow negative to the right, so an x above minus one page width means the left page.
    // With party 0 selected, x = 0 gives -1, which wraps to party 4.
    const int party = WrapParty(me->GetSelectPartyIdx() + (x > -kPartyPageWidth ? -1 : 1));
    // The new index must be stored before UpdateMyParty, which reads it back to fill the pages.
    // The request goes out without waiting for its answer.
    me->SetSelectPartyIdx(party);
    g_Http->SendSelectParty(party);
    m_UiScrollCharInfo->setContentOffset(engine::Vec2(-kPartyPageWidth, 0), false);
    UpdateMyParty();
    if (g_pNGuildInfo->IsInGuild()) g_pNGuildInfo->UpdateGuildMyLeaderInfo();
}

// Null covers both an id out of range and a pane the layout does not have.
NUiPane* NUiGameLobby::GetScreenHost(int id) const {
    return id >= 0 && id < kScreenCount ? m_UiScreenHost[id].pane : nullptr;
}

// Plays the change between two host panes. An id out of range or a missing pane on either side
// ends it before anything moves or is sent.
void NUiGameLobby::SetVisibleLobbyUi(char current, char next) {
    if (current < 0 || next < 0 || current >= kScreenCount || next >= kScreenCount) return;
    stMoveUi& from = m_UiScreenHost[int(current)];
    stMoveUi& to = m_UiScreenHost[int(next)];
    if (!from.pane || !to.pane) return;
    // The box was seen: its new marks go (the answer clears them and the badge).
    if (current == eLOBBY_UI_MONSTER && g_pNMyInfo->GetNewPlayerCount() > 0) g_Http->SendCheckAllNewReq();
    // The option and chat screens open over the lobby's own content, which stays.
    const bool over = current == 0 && (next == 9 || next == 10);
    // Going from 0 to 5 closes the lobby content, from 0 to 9 leaves it standing, and from 9 to 10
    // closes 9. With the same id twice nothing closes, but the open still plays.
    if (!over && current != next) PlayUiClose(eUI_OPEN_FADE, from.home, from.pane);
    PlayUiOpen(eUI_OPEN_FADE, to.home, to.pane);
    if (m_UiMenuBar.pane) {
        // The bar belongs to the lobby and to the two screens laid over it; moving to another
        // screen slides it away.
        if (next == 0 || next == 9 || next == 10)
            PlayUiOpen(eUI_OPEN_BOTTOM_DELAY, m_UiMenuBar.home, m_UiMenuBar.pane);
        else
            PlayUiClose(eUI_OPEN_BOTTOM, m_UiMenuBar.home, m_UiMenuBar.pane);
    }
}

void NUiGameLobby::SetPlayerNameRank() {
    SetPlayerNameRank(g_pNMyInfo->m_NickName.c_str(), g_pNMyInfo->m_Rank);
}

void NUiGameLobby::SetPlayerNameRank(const char* name, int level) {
    // A null name shows as empty text. The level gets its prefix from string 66, as on the party
    // members.
    if (m_UiTextPlayerName) m_UiTextPlayerName->SetText(name ? name : "");
    if (m_UiTextPlayerLevel)
        m_UiTextPlayerLevel->SetText(
            NFormat::Str("%s%d", g_pNTblString->GetString(66).c_str(), level).c_str());
}

void NUiGameLobby::SetCash(int cash) {
    if (m_UiTextCash) m_UiTextCash->SetText(cash, true);
}

void NUiGameLobby::SetMoney(int money) {
    if (m_UiTextMoney) m_UiTextMoney->SetText(money, true);
}

// Above the maximum only the current value is coloured, at the maximum the plain pair is shown,
// and below it the time comes first: 7 of 10 with 4 minutes and 5 seconds gives "4:05   7/10".
std::string NUiGameLobby::StaminaText(int cur, int max, int minutes, int seconds) {
    if (cur > max) return NFormat::Str("`color;255;212;0;%d`/%d", cur, max);
    if (cur == max) return NFormat::Str("%d/%d", cur, max);
    return NFormat::Str("%d:%02d   %d/%d", minutes, seconds, cur, max);
}

void NUiGameLobby::SetStamina(int cur, int minutes, int seconds) {
    // The maximum comes from g_pNMyInfo, not from the caller, so it must be updated before this is
    // called.
    const int max = g_pNMyInfo->m_MaxStamina;
    if (m_UiTextStamina) m_UiTextStamina->SetText(StaminaText(cur, max, minutes, seconds).c_str());
    // A maximum of 0 from a broken answer must not divide.
    if (m_UiBarStamina) m_UiBarStamina->SetRate(max > 0 ? float(cur) / float(max) : 0.0f);
}

// Needs the current rank in g_pNMyInfo, because the rank picks the table row. The text cuts off
// decimals while the bar keeps them: 250 of 400 shows 62% and a rate of 0.625.
void NUiGameLobby::SetExp(int exp) {
    const TblPlayerLevel* row = g_pNTblPlayerLevel->GetRecord(g_pNMyInfo->m_Rank);
    int need = row ? static_cast<int>(row->nExp) : 1;
    // A missing row or a requirement of 0 counts as 1, which keeps the division valid.
    if (need <= 0) need = 1;
    const float rate = float(exp) / float(need);
    if (m_UiTextExp) m_UiTextExp->SetText(NFormat::Str("%d%%", int(rate * 100.0f)).c_str());
    if (m_UiBarExp) m_UiBarExp->SetRate(rate);
}

// Fills the pages with the previous, selected and next party, so with party 0 selected they show
// 4, 0 and 1. The portrait at the top follows the first slot of the selected party.
void NUiGameLobby::UpdateMyParty() {
    NMyInfo* me = g_pNMyInfo;
    const int cur = WrapParty(me->GetSelectPartyIdx());
    for (int p = 0; p < 3; ++p) {
        const int party = WrapParty(cur - 1 + p);
        for (int s = 0; s < NMyInfo::kPartySlotCount; ++s) {
            stPlayerInfo* member = me->GetpPartyPlayerInfo(party, s);
            // A record without a valid table id is an empty slot, so from here on null is the only
            // sign of one.
            if (member && member->nTableID <= 0) member = nullptr;
            // Page 1 is the selected party, and slot 0 its leader.
            if (p == 1 && s == 0 && m_UiPaneTopLeader) {
                const TblChar* row = member ? g_pNTblChar->GetRecord(member->nTableID) : nullptr;
                if (!row) {
                    // The frame number counts within a sheet, so sheet and frame are changed
                    // together. An empty slot or an unknown character falls back to the lobby
                    // sheet.
                    m_UiPaneTopLeader->SetSamsFile(kLobbySheet);
                    m_UiPaneTopLeader->SetSprIdx(kEmptyLeaderFrame);
                } else {
                    // The number is padded to four digits: resource 12 gives "ch_0012_S.nspr".
                    const std::string sheet = NFormat::Str("ch_%04d_S.nspr", int(row->nResID));
                    m_UiPaneTopLeader->SetSamsFile(sheet.c_str());
                    m_UiPaneTopLeader->SetSprIdx(0);
                }
            }
            SetMember(m_PartyPage[p].Member[s], member);
        }
    }
}

// Fills one member pane; an empty slot only hides it, and its old contents are replaced when a
// member is next shown there.
void NUiGameLobby::SetMember(stLobbyCharInfo& m, stPlayerInfo* member) {
    if (m.UiPane) m.UiPane->setVisible(member != nullptr);
    if (!member) return;
    const TblChar* row = g_pNTblChar->GetRecord(member->nTableID);
    if (!row) return;
    if (NUiPane* img = m.UiPaneCharImg) {
        const std::string sheet = NFormat::Str("ch_%04d_I.nspr", int(row->nResID));
        // The texture is needed for the centre of frame 0, which becomes the anchor so that
        // pictures of different sizes line up on the same point. If the sheet cannot be created,
        // the pane keeps its picture.
        if (NSpriteTexture* tex = NSpriteTexture::createWithSamsFile(sheet.c_str(), false)) {
            img->SetSamsFile(sheet.c_str());
            img->SetSprIdx(0);
            img->setAnchorPoint(tex->GetSpriteCenter(0));
        }
    }
    if (m.UiTextLevel)
        m.UiTextLevel->SetText(
            NFormat::Str("%s%d", g_pNTblString->GetString(66).c_str(), member->nLevel).c_str());
    if (m.UiTextName) m.UiTextName->SetText(row->szName.str().c_str());
    // The attribute is moved up by 7 to get the frame, so attribute 2 shows frame 9.
    if (m.UiPaneEle) m.UiPaneEle->SetSprIdx(row->eAttribute + 7);
    const int grade = row->nGrade;
    const int frame = NUiHelper::GetStarSprIdx(grade);
    NUiPane* last = nullptr;
    for (int k = 0; k < stLobbyCharInfo::kStarCount; ++k) {
        NUiPane* star = m.UiStar[k];
        if (!star) continue;
        // The grade counts from 0: grade 2 shows stars 0, 1 and 2. All shown stars use the same
        // frame.
        star->setVisible(k <= grade);
        if (k > grade) continue;
        star->SetSprIdx(frame);
        // Ends up as the rightmost shown star, which the row's width is measured to.
        last = star;
    }
    NUiPane* starRow = m.UiPaneStar;
    NUiPane* first = m.UiStar[0];
    // Without a shown star there is no width to measure, and the row keeps its place.
    if (!starRow || !first || !last) return;
    // The row spans its shown stars and sits centred in the member pane.
    const float left = first->getPositionX() - first->getContentSize().width * first->getAnchorPoint().x;
    const float right = last->getPositionX() + last->getContentSize().width * last->getAnchorPoint().x;
    const float w = right - left;
    starRow->setContentSize(engine::Size(w, starRow->getContentSize().height));
    const float paneW = m.UiPane ? m.UiPane->getContentSize().width : 0.0f;
    starRow->setPositionX((paneW - w) / 2 - w * starRow->getAnchorPoint().x);
}

// One collectable reward among the three mission kinds is enough to light the badge.
void NUiGameLobby::UpdateMissionNew() {
    if (!m_UiPaneMissioNew) return;
    bool any = false;
    for (int k = 0; k < 3; ++k) any = any || g_pNMyInfo->GetIsMissionReward(k);
    m_UiPaneMissioNew->setVisible(any);
}

void NUiGameLobby::UpdateMailNew() {
    if (m_UiPaneMailNew) m_UiPaneMailNew->setVisible(g_pNMyInfo->GetMailInfoCount(3) > 0);
}

// Counts pending requests, not friends.
void NUiGameLobby::UpdateFriendNew() {
    if (m_UiPaneFriendNew) m_UiPaneFriendNew->setVisible(g_pNMyInfo->GetAskInfoCount() > 0);
}

void NUiGameLobby::UpdateMonsterNew() {
    if (m_UiPaneMobNew) m_UiPaneMobNew->setVisible(g_pNMyInfo->GetNewPlayerCount() > 0);
}

// One expired timer of the two is enough: 0 seconds on one and 120 on the other still shows the
// badge. The text must exist too, although only the pane changes.
void NUiGameLobby::UpdateShopNew() {
    if (!m_UiPaneShopNew || !m_UiTextShopNew) return;
    const bool free = g_pNMyInfo->m_CMCashSec <= 0.0f || g_pNMyInfo->m_CMGoldSec <= 0.0f;
    m_UiPaneShopNew->setVisible(free);
}

// An empty or null message is ignored and leaves the line on screen to finish its fade.
void NUiGameLobby::SetChatMsg(const char* text) {
    if (!text || !*text || !m_UiTextChatMsg) return;
    m_UiTextChatMsg->SetText(text);
    // Without this the previous sequence would run on: a message arriving 2 seconds after the last
    // would start fading after 1 second.
    m_UiTextChatMsg->stopActionByTag(kChatActionTag);
    m_UiTextChatMsg->setVisible(true);
    // An earlier fade may have left the text partly or fully transparent, and showing it again
    // does not undo that.
    m_UiTextChatMsg->setOpacity(255);
    // The line stands for 3 seconds, fades for 1 and is then hidden.
    auto* seq = engine::Sequence::create(
        {engine::DelayTime::create(3.0f), engine::FadeOut::create(1.0f), engine::Hide::create()});
    seq->setTag(kChatActionTag);
    m_UiTextChatMsg->runAction(seq);
}

void NUiGameLobby::SetLobbyTooltip(const char* text, NUiButton* button, int placement, float seconds) {
    NUiPane* tip = m_UiTip.getUiPane();
    if (!button || !text || !*text || !tip) return;
    // The tip moves into the button's own screen so it shows over whatever screen asked for it.
    if (NUiPane* parent = button->GetTooltipParentUi(); parent && tip->getParent() != parent) {
        // Removing the tip may drop its last reference, so one is held until the new parent has
        // taken its own.
        tip->retain();
        tip->removeFromParent();
        parent->addChild(tip);
        tip->release();
    }
    // Hides the node the action ran on. The lambda captures nothing, so it does not depend on this
    // object still existing.
    auto* end = engine::CallFuncN::create([](engine::Node* node) {
        if (node) node->setVisible(false);
    });
    NUiHelper::SetTip(m_UiTip, button, text, end, placement, seconds);
}

void NUiGameLobby::OnAdvUp(engine::Ref*, unsigned) {
    // While the special stages need a refresh, the tap only requests the list and opens nothing
    // itself.
    if (g_pNLobby->m_bRefreshSpecialStage) {
        g_Http->SendNormalStageEventListReq();
        return;
    }
    // Adventure and PvP share the quest screen and differ only in this mode, so it has to be set
    // before the screen opens.
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    Open(eLOBBY_UI_QUEST);
}

void NUiGameLobby::OnPvPUp(engine::Ref*, unsigned) {
    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    Open(eLOBBY_UI_QUEST);
}

// Without a guild the tap explains itself in a tip at the button for 3 seconds. A sender that is
// not a button becomes null, and SetLobbyTooltip then does nothing.
void NUiGameLobby::OnGuildArenaUp(engine::Ref* sender, unsigned) {
    if (g_pNGuildInfo->m_MyGuild.nGuildID > 0) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(59), nullptr, nullptr);
        return;
    }
    SetLobbyTooltip(g_pNTblString->GetString(1649).c_str(), dynamic_cast<NUiButton*>(sender), 4, 3.0f);
}

void NUiGameLobby::OnEventShopUp(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_EVENT_SHOP, nullptr, nullptr);
}

void NUiGameLobby::OnNoticeUp(engine::Ref*, unsigned) {}

void NUiGameLobby::OnToolTipEnd(engine::Node* node) {
    if (node) node->setVisible(false);
}
