// The quest screen's lists: the monster preview, the PvP ranking and rewards, the guild raid panels and
// rewards, the guild member choice, the guild PvP ranking and rewards, and their tab menus.
#include <algorithm>

#include "anim/NSpriteTexture.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpSort.h"
#include "popup/NUiGamePopUpStageFriend.h"
#include "ui/NUiHelper.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"

namespace {

// Returns a std::string by value, so a c_str() taken from the result inside a call stays valid
// only until that full expression ends. Keep the string in a variable if the pointer is needed
// longer.
std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

// Looks the tag up below `root` and casts the result. A widget of another type comes back as null,
// just like a null lookup, so callers store the result and test it before use.
template <class T>
T* Find(NUiPane* root, int tag) {
    return dynamic_cast<T*>(NUiGame::GetFindTagUi(root, tag));
}

// Takes null, so the result of a tag lookup can be passed straight in.
void Show(NUiPane* pane, bool on) {
    if (pane) pane->setVisible(on);
}

// A rank of 0 or below means there is none and prints "-". Rank 3 prints "3" followed by string
// 1052.
std::string RankText(int rank) {
    return rank > 0 ? NFormat::Str("%d%s", rank, Str(1052).c_str()) : std::string("-");
}

// Five tries a day; the count shows the ones used.
std::string TriesText(int left) {
    // With 2 tries left this gives "3 / 5".
    return NFormat::Str("%d / %d", 5 - left, 5);
}

// Rows of a table list stacked downward from the template's place; the container grows to hold them.
void StackRows(NUiScrollView* view, const std::vector<NUiPane*>& rows, float extra) {
    // With nothing to stack, the container keeps its size and its scroll position.
    if (rows.empty() || !rows[0]) return;
    // The first row's height stands for the whole list, so the rows must all be equally tall.
    const float h = rows[0]->getContentSize().height;
    // Half of `extra` ends up above the first row and half below the last. Three rows of 100 with
    // an extra of 20 need 320.
    const float height = rows.size() * h + extra;
    float top = height;
    if (view) {
        engine::Size size = view->getContainerSize();
        // The container is never made shorter than the view, so a short list still starts at the
        // view's top. In a view 500 tall the three rows above get a container of 500 and y
        // positions of 390, 290 and 190.
        size.height = std::max(height, view->getContentSize().height);
        view->setContainerSize(size, false);
        top = size.height;
        // Scrolls to the top of the list, since y grows upward and offset 0 would line up the
        // bottoms. A view of 200 over a container of 320 gets -120. Each refill therefore loses
        // the player's scroll position.
        view->setContentOffset(engine::Vec2(0, view->getContentSize().height - size.height));
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->setPosition(rows[i]->getPositionX(), top - (i + 1) * h - extra / 2);
}

// One tab pair: the selected tab takes the lit frames and colours.
void PaintMenu(stUiMenu (&menu)[2], int selected) {
    // Indexed by tab, then by part of the background pane. Each unlit frame is the lit one plus
    // 10, such as 5 and 15.
    static const int kOn[2][3] = {{5, 6, 9}, {8, 6, 7}};
    static const int kOff[2][3] = {{15, 16, 19}, {18, 16, 17}};
    for (int t = 0; t < 2; ++t) {
        // `selected` is 0 or 1. With another value neither tab would be lit.
        const bool on = t == selected;
        if (NUiResizePane* bg = menu[t].getUiResizeBg())
            for (int p = 0; p < 3; ++p) bg->SetResizeSprIdx(p, on ? kOn[t][p] : kOff[t][p]);
        if (NUiText* text = menu[t].getUiText()) {
            text->SetFontColor(on ? engine::Color3B(0, 0, 0) : engine::Color3B(163, 178, 33));
            // Only the outline's colour changes; its current width is read back and passed in
            // again.
            text->SetEnableStorke(on ? engine::Color3B(176, 217, 54) : engine::Color3B(13, 38, 0),
                                  text->GetStrokeSize());
        }
    }
}

}  // namespace

// Also run by the destructor. m_nMobID keeps its value, so it means something only while the slot
// has widgets.
void NUiGameQuest::stMobSlotUi::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiPaneBg(nullptr);
    setUiPaneImg(nullptr);
    setUiPaneEdge(nullptr);
}

// Empties the row and the leader slot nested in it. m_nUID is left as it was until FillRow sets it
// again.
void NUiGameQuest::stUiPvPRankItem::Clear() {
    setUiPane(nullptr);
    setUiTextRank(nullptr);
    setUiTextScore(nullptr);
    setUiTextName(nullptr);
    setUiBtnLeader(nullptr);
    m_Leader.Clear();
}

// Virtual, but a call from this struct's own destructor still runs this version, because the
// derived part is already gone by then. That is why the derived struct needs a destructor that
// calls Clear itself.
void NUiGameQuest::stUiPvPRewardItem::Clear() {
    setUiPane(nullptr);
    setUiTextRank(nullptr);
    setUiPaneIcon(nullptr);
    setUiTextCount(nullptr);
}

// Clears the shared fields through the base, then its own title. On destruction the base
// destructor clears the shared fields a second time, which only sets null over null.
void NUiGameQuest::stUiGuildPvPRewardItem::Clear() {
    stUiPvPRewardItem::Clear();
    setUiTextTitle(nullptr);
}

void NUiGameQuest::stUiGuilRaidRewardItem::Clear() {
    setUiPane(nullptr);
    setUiTextTitle(nullptr);
    setUiTextInfo(nullptr);
    setUiPaneIcon1(nullptr);
    setUiPaneIcon2(nullptr);
    setUiTextCount1(nullptr);
    setUiTextCount2(nullptr);
}

// ---- PvP ranking rows ----

int NUiGameQuest::NScrollPvPRank::GetMaxUiItemCount() {
    // The number of ranking entries, not of row views. The list reuses its few views for however
    // many entries this returns.
    return g_pNMyInfo->GetPvPRankInfoCount();
}

// Builds one row view and links its widgets. The current list size serves as the new row's index,
// and the tag offset derived from it tells this copy's widgets from those of the other rows, so
// the row may be pushed only once it is complete.
void NUiGameQuest::NScrollPvPRank::AddItem() {
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    auto row = std::make_unique<stUiPvPRankItem>();
    row->setUiPane(root);
    row->setUiTextRank(FindRow<NUiText>(root, n, off, 382));
    row->setUiTextName(FindRow<NUiText>(root, n, off, 383));
    row->setUiTextScore(FindRow<NUiText>(root, n, off, 384));
    row->m_Leader.setUiPaneCharBg(FindRow<NUiPane>(root, n, off, 385));
    row->m_Leader.setUiPaneCharImg(FindRow<NUiPane>(root, n, off, 386));
    row->m_Leader.setUiPaneCharEdge(FindRow<NUiPane>(root, n, off, 387));
    row->setUiBtnLeader(FindRow<NUiButton>(root, n, off, 388));
    // Leader taps are wired only when the list's owner is the quest screen. The lambda keeps a
    // plain pointer to that screen, so the screen has to outlive the button's handler.
    if (auto* quest = dynamic_cast<NUiGameQuest*>(m_pOwner); quest && row->getUiBtnLeader())
        row->getUiBtnLeader()->addHandlerForControlEvents(
            [quest](engine::Ref* s, unsigned e) { quest->OnBattleRankCharUp(s, e); }, eUI_EVENT_TOUCH_UP_INSIDE);
    m_UiList.push_back(std::move(row));
}

// `row` is the view being reused and `index` the ranking entry it shows now. If either is missing,
// the view keeps its previous content.
void NUiGameQuest::NScrollPvPRank::FillRow(int row, int index) {
    stUiPvPRankItem* r = GetRow(row);
    const stPvPRankInfo* info = g_pNMyInfo->GetPvPRankInfoIdx(index);
    if (!r || !info) return;
    // Stored on each refill, so that a tap on a recycled row asks for the player it shows now and
    // not for an earlier one.
    r->m_nUID = info->nUID;
    if (NUiText* t = r->getUiTextRank()) t->SetText(RankText(info->nRank).c_str());
    if (NUiText* t = r->getUiTextScore()) t->SetText(info->nScore, true);
    if (NUiText* t = r->getUiTextName()) t->SetText(info->NickName.c_str());
    NUiHelper::SetCharSlot(r->m_Leader.getUiPaneCharBg(), r->m_Leader.getUiPaneCharImg(),
                           r->m_Leader.getUiPaneCharEdge(), nullptr, info->nTableID, 1);
}

// Without the scroll view, its container or the template row, no list is made and
// m_ScrollBattleRank stays null. The other ranking methods test for that.
void NUiGameQuest::CreateBattleRankItem() {
    auto* view = dynamic_cast<NUiScrollView*>(GetFindTagUi(377));
    NUiPane* container = GetFindTagUi(378);
    NUiPane* row = GetFindTagUi(379);
    if (!view || !container || !row) return;
    m_ScrollBattleRank = new NScrollPvPRank();  // autoreleased; the holder keeps it
    m_ScrollBattleRank->Init(this, view, container, row);
    m_ScrollBattleRank->CreateItem();
    // The callback target is the screen, not the list, so OnBattleRankScrollMove has to pass each
    // move on for the rows to be recycled.
    view->setScrollCallback(this, kocallfunc_selector(NUiGameQuest::OnBattleRankScrollMove));
}

void NUiGameQuest::OnBattleRankScrollMove(engine::Node* view, void* change) {
    if (m_ScrollBattleRank) m_ScrollBattleRank->OnScrollMove(view, change);
}

// Finds the row by comparing button pointers and takes the player's UID from it. Only the row
// views are searched, since an entry scrolled out of sight has no button.
void NUiGameQuest::OnBattleRankCharUp(engine::Ref* sender, unsigned) {
    if (!m_ScrollBattleRank) return;
    for (int i = 0; i < m_ScrollBattleRank->GetUiListCount(); ++i)
        if (stUiPvPRankItem* r = m_ScrollBattleRank->GetRow(i); r && r->getUiBtnLeader() == sender) {
            g_Http->SendGuildMemberPartyReq(r->m_nUID, 6);
            return;
        }
}

void NUiGameQuest::UpdateMyBattleInfo() {
    NMyInfo* me = g_pNMyInfo;
    // The temporary comma string lives until the end of the whole SetText statement, so its
    // c_str() is still valid during the call.
    if (NUiText* t = Text(402))
        t->SetText(me->m_PvPRank > 0 ? NHelper::GetCommaString(me->m_PvPRank).c_str() : "-");
    if (NUiText* t = Text(408)) t->SetText(me->m_PvPScore, true);
    if (NUiText* t = Text(409)) t->SetText(me->m_PvPTotWin, true);
    if (NUiText* t = Text(410)) t->SetText(me->m_PvPCount, true);
    if (NUiText* t = Text(411))
        t->SetText(NHelper::GetConvertMinToPassString(me->m_RemainBattleEnd, false).c_str());
}

// The ranking (377) and the reward list (389) take turns on the same screen. Each of the two
// updates shows its own view and hides the other, so neither depends on which tab was open before.
void NUiGameQuest::UpdateBattleRank() {
    UpdateBattleMenu();
    UpdateMyBattleInfo();
    Show(GetFindTagUi(377), true);
    Show(GetFindTagUi(389), false);
    if (m_ScrollBattleRank) m_ScrollBattleRank->UpdateList();
}

// ---- reward rows (PvP and guild PvP share the row shape) ----

void NUiGameQuest::CreateBattleRewardItem() {
    NUiPane* templ = GetFindTagUi(391);
    if (!templ) return;
    const int n = g_pNTblPvPReward->GetCount();
    for (int i = 0; i < n; ++i) {
        // Stays 0 for the first row, which is the template itself. For later rows Copy sets it to
        // the amount added to the tags in that copy, so widget 396 of a copy is found at 396 +
        // offset.
        int offset = 0;
        NUiPane* pane = i == 0 ? templ : Copy(templ, offset);
        // A failed copy ends the list early. FillRewardRows goes by the number of items made here,
        // so the rows already built still work.
        if (!pane) break;
        auto item = std::make_unique<stUiPvPRewardItem>();
        item->setUiPane(pane);
        item->setUiTextRank(Find<NUiText>(pane, 396 + offset));
        item->setUiTextCount(Find<NUiText>(pane, 398 + offset));
        item->setUiPaneIcon(GetFindTagUi(pane, 399 + offset));
        m_BattleRewards.push_back(std::move(item));
    }
    // With an empty table the template belongs to no item, and FillRewardRows would never hide it.
    if (m_BattleRewards.empty()) templ->setVisible(false);
}

void NUiGameQuest::CreateGuildPvPRewardItem() {
    NUiPane* templ = GetFindTagUi(488);
    if (!templ) return;
    const int n = g_pNTblGuildPvPReward->GetCount();
    for (int i = 0; i < n; ++i) {
        int offset = 0;
        NUiPane* pane = i == 0 ? templ : Copy(templ, offset);
        if (!pane) break;
        auto item = std::make_unique<stUiGuildPvPRewardItem>();
        item->setUiPane(pane);
        item->setUiTextTitle(Find<NUiText>(pane, 494 + offset));
        item->setUiTextRank(Find<NUiText>(pane, 495 + offset));
        item->setUiTextCount(Find<NUiText>(pane, 496 + offset));
        item->setUiPaneIcon(GetFindTagUi(pane, 497 + offset));
        // The title is the same on each row, so it is set once here and FillRewardRows leaves it
        // alone.
        if (NUiText* t = item->getUiTextTitle()) t->SetTextTable(1652);
        m_GuildPvPRewards.push_back(std::move(item));
    }
    if (m_GuildPvPRewards.empty()) templ->setVisible(false);
}

// Both reward tables have the same row; each list shows its own table in table order.
void NUiGameQuest::FillRewardRows(std::vector<std::unique_ptr<stUiPvPRewardItem>>* pvp,
                                  std::vector<std::unique_ptr<stUiGuildPvPRewardItem>>* guild) {
    std::vector<NUiPane*> panes;
    // Exactly one of the two lists is passed and the other is null. With `pvp` null, `guild` is
    // dereferenced without a test.
    const size_t n = pvp ? pvp->size() : guild->size();
    for (size_t i = 0; i < n; ++i) {
        // A guild row is handled through its base struct, which holds all the fields filled below.
        stUiPvPRewardItem* item = pvp ? (*pvp)[i].get() : (*guild)[i].get();
        const TblPvPReward* row = pvp ? g_pNTblPvPReward->GetRecordOrder(static_cast<int>(i))
                                      : g_pNTblGuildPvPReward->GetRecordOrder(static_cast<int>(i));
        // A row without a record is hidden and also kept out of `panes`, so StackRows leaves no
        // gap for it.
        Show(item->getUiPane(), row != nullptr);
        if (!row) continue;
        panes.push_back(item->getUiPane());
        if (NUiText* t = item->getUiTextRank()) t->SetText(row->szName.c_str());
        if (NUiText* t = item->getUiTextCount()) t->SetText(row->nCount, true);
        NUiHelper::SetRewardIcon(item->getUiPaneIcon(), row->eRewardType, row->nRewardID, 1);
    }
    NUiPane* first = panes.empty() ? nullptr : panes[0];
    StackRows(first ? dynamic_cast<NUiScrollView*>(pvp ? GetFindTagUi(389) : GetFindTagUi(487)) : nullptr, panes,
              20);
}

void NUiGameQuest::UpdateBattleReward() {
    UpdateBattleMenu();
    UpdateMyBattleInfo();
    Show(GetFindTagUi(377), false);
    Show(GetFindTagUi(389), true);
    FillRewardRows(&m_BattleRewards, nullptr);
}

// ---- guild raid ----

void NUiGameQuest::CreateGuildRaidList() {
    NUiPane* templ = GetFindTagUi(429);
    const int n = g_pNTblGuildRaid->GetCount();
    for (int i = 0; templ && i < n; ++i) {
        int offset = 0;
        NUiPane* pane = i == 0 ? templ : Copy(templ, offset);
        if (!pane) break;
        // Row 0 is the template and gets its own position back; the others hang below it with a
        // gap of 5. With the template at y 600 and 100 tall, row 2 lands at 600 - 2 * 105 = 390.
        pane->setPosition(templ->getPositionX(), templ->getPositionY() - i * (templ->getContentSize().height + 5));
        auto item = std::make_unique<stUiGuilRaidItem>();
        item->setUiPane(pane);
        item->setUiPaneBg(GetFindTagUi(pane, 430 + offset));
        item->setUiTextTitle(Find<NUiText>(pane, 431 + offset));
        item->setUiTextTime(Find<NUiText>(pane, 432 + offset));
        item->setUiPaneHpBg(GetFindTagUi(pane, 433 + offset));
        item->setUiBarHp(Find<NUiProgressBar>(pane, 434 + offset));
        item->setUiTextHp(Find<NUiText>(pane, 435 + offset));
        m_RaidItems.push_back(std::move(item));
    }
    // The ready screen's boss panel uses the same struct with its own fixed widgets. It is linked
    // outside the loop, so it is set up even when the raid list has no template or no records.
    m_RaidReadyItem.setUiPane(GetFindTagUi(302));
    m_RaidReadyItem.setUiPaneBg(GetFindTagUi(303));
    m_RaidReadyItem.setUiTextTitle(Text(304));
    m_RaidReadyItem.setUiTextTime(Text(305));
    m_RaidReadyItem.setUiPaneHpBg(GetFindTagUi(306));
    m_RaidReadyItem.setUiBarHp(dynamic_cast<NUiProgressBar*>(GetFindTagUi(307)));
    m_RaidReadyItem.setUiTextHp(Text(308));
}

void NUiGameQuest::CreateGuildRaidReward() {
    NUiPane* templ = GetFindTagUi(440);
    const int n = g_pNTblRaidReward->GetCount();
    for (int i = 0; templ && i < n; ++i) {
        int offset = 0;
        NUiPane* pane = i == 0 ? templ : Copy(templ, offset);
        if (!pane) break;
        auto item = std::make_unique<stUiGuilRaidRewardItem>();
        item->setUiPane(pane);
        item->setUiTextTitle(Find<NUiText>(pane, 445 + offset));
        item->setUiTextInfo(Find<NUiText>(pane, 446 + offset));
        item->setUiPaneIcon1(GetFindTagUi(pane, 448 + offset));
        item->setUiPaneIcon2(GetFindTagUi(pane, 449 + offset));
        item->setUiTextCount1(Find<NUiText>(pane, 450 + offset));
        item->setUiTextCount2(Find<NUiText>(pane, 451 + offset));
        m_RaidRewards.push_back(std::move(item));
    }
}

// The list view (426) and the reward view (436) alternate as the two PvP views do. Item i shows
// record i in table order, the same order in which CreateGuildRaidList counted the rows.
void NUiGameQuest::UpdateGuildRadeList() {
    UpdateGuildRadeMenu();
    Show(GetFindTagUi(426), true);
    Show(GetFindTagUi(436), false);
    for (size_t i = 0; i < m_RaidItems.size(); ++i)
        if (const TblGuildRaid* row = g_pNTblGuildRaid->GetRecordOrder(static_cast<int>(i)))
            NUiHelper::SetRaidMobInfo(m_RaidItems[i].get(), row->nID, true);
}

void NUiGameQuest::UpdateGuildRadeReward() {
    UpdateGuildRadeMenu();
    Show(GetFindTagUi(426), false);
    Show(GetFindTagUi(436), true);
    NGuildInfo* g = g_pNGuildInfo;
    // A grade below 1 prints "-". Otherwise the formatted temporary lasts until SetText returns,
    // so its c_str() can be passed on.
    if (NUiText* t = Text(454))
        t->SetText(g->m_RaidGrade < 1 ? "-" : NFormat::Str("%d%s", g->m_RaidGrade, Str(1619).c_str()).c_str());
    if (NUiText* t = Text(459)) t->SetText(TriesText(g->m_RaidCount).c_str());
    // The doubled percent sign prints a single one: 45.678 becomes "45.68%".
    if (NUiText* t = Text(460)) t->SetText(NFormat::Str("%0.2f%%", g->m_RaidBossHpPer).c_str());
    if (NUiText* t = Text(461)) t->SetText(NHelper::GetConvertMinToHourString(g->m_RaidRemainMin).c_str());
    std::vector<NUiPane*> panes;
    for (size_t i = 0; i < m_RaidRewards.size(); ++i) {
        stUiGuilRaidRewardItem& item = *m_RaidRewards[i];
        const TblRaidReward* row = g_pNTblRaidReward->GetRecordOrder(static_cast<int>(i));
        Show(item.getUiPane(), row != nullptr);
        if (!row) continue;
        // As in FillRewardRows, only the rows shown are stacked.
        panes.push_back(item.getUiPane());
        if (NUiText* t = item.getUiTextTitle())
            t->SetText(NFormat::Str("%d%s", int(row->nRank), Str(1619).c_str()).c_str());
        if (NUiText* t = item.getUiTextInfo()) t->SetText(row->szName.c_str());
        if (NUiText* t = item.getUiTextCount1()) t->SetText(row->nCount, true);
        if (NUiText* t = item.getUiTextCount2()) t->SetText(row->nCount2, true);
        NUiHelper::SetRewardIcon(item.getUiPaneIcon1(), row->eRewardType, row->nRewardID, 1);
        // The table names no kind for the second amount: it is the raid's gold.
        NUiHelper::SetRewardIcon(item.getUiPaneIcon2(), 2, 0, 1);
    }
    StackRows(dynamic_cast<NUiScrollView*>(GetFindTagUi(437)), panes, 20);
}

// ---- guild member choice ----

void NUiGameQuest::CreateMemberLists() {
    // The two lists differ in class, so the holder and the list are generic parameters. The three
    // numbers are the tags of the scroll view, its container and the template row.
    auto make = [this](auto& holder, auto* list, int scroll, int container, int row) {
        auto* view = dynamic_cast<NUiScrollView*>(GetFindTagUi(scroll));
        NUiPane* c = GetFindTagUi(container);
        NUiPane* r = GetFindTagUi(row);
        holder = list;  // autoreleased; the holder keeps it
        if (!view || !c || !r) return;
        list->Init(this, view, c, r);
        list->CreateItem();
    };
    make(m_ScrollRaidMember, new NUiScrollRaidMember(), 32, 33, 34);
    make(m_ScrollGuildPvP, new NUiScrollGuildPvPRank(), 477, 478, 479);
    if (NUiText* t = Text(103)) t->SetText("-1");
    if (NUiText* t = Text(101)) t->SetTextTable(1084);
    if (NUiText* t = Text(105)) t->SetTextTable(1628);
}

void NUiGameQuest::UpdateSort() {
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    const bool guild = mode == eGAME_MODE_GUILD_RAID || mode == eGAME_MODE_GUILD_PVP;
    // The sort type is an offset from string 50, so type 2 shows string 52. The names of the sort
    // types must stay together and in the order of the type values.
    if (NUiText* t = Text(555))
        t->SetTextTable((guild ? g_pNGuildInfo->m_MemberSortType : g_pNMyInfo->m_HelperSortType) + 50);
    // Both guild modes choose from the guild member list; the other modes use the helper list.
    if (guild) {
        if (m_ScrollRaidMember) m_ScrollRaidMember->UpdateList();
    } else if (NUiScrollHelperList* list = getUiScrollFriend()) {
        list->UpdateList();
    }
}

void NUiGameQuest::OnFriendSortUp(engine::Ref* sender, unsigned) {
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    const bool guild = mode == eGAME_MODE_GUILD_RAID || mode == eGAME_MODE_GUILD_PVP;
    // The popup's kind is chosen by the same mode test as in UpdateSort. Change both together, or
    // the popup would be set up for one list while the other is refreshed.
    if (auto* sort = dynamic_cast<NUiGamePopUpSort*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SORT, nullptr, nullptr)))
        sort->SetInfo(dynamic_cast<NUiButton*>(sender), guild ? NUiGamePopUpSort::eSORT_UI_TYPE_GUILD_MEMBER
                                                              : NUiGamePopUpSort::eSORT_UI_TYPE_HELPER);
}

void NUiGameQuest::UpdateRaidmember() {
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    NGuildInfo* g = g_pNGuildInfo;
    if (NUiText* t = Text(31)) t->SetTextTable(mode == eGAME_MODE_GUILD_PVP ? 1657 : 1627);
    if (NUiText* t = Text(555)) t->SetTextTable(g->m_MemberSortType + 50);
    // A guild battle always takes the master along.
    if (mode == eGAME_MODE_GUILD_PVP && !g->IsGuildMaster() && g->GetRaidMemberIdxFromID(g->GetGuildMasterUID()) < 0)
        g->AddRaidMemberUID(g->GetGuildMasterUID());
    // Comes after the master is added, so the refreshed list already counts the master as chosen.
    if (m_ScrollRaidMember) m_ScrollRaidMember->UpdateList();
    UpdateRaidEtcInfo();
}

void NUiGameQuest::UpdateRaidEtcInfo() {
    const eGAME_MODE mode = g_pNStage->GetGameMode();
    int frame = 0, n = 0;
    // The two guild modes differ in their mark frame and in which count they read. In another mode
    // `n` stays 0, which hides all five marks.
    if (mode == eGAME_MODE_GUILD_RAID) {
        frame = 6;
        n = g_pNGuildInfo->m_RaidCount;
    } else if (mode == eGAME_MODE_GUILD_PVP) {
        frame = 8;
        n = g_pNGuildInfo->m_PvPCount;
    }
    if (NUiPane* heart = GetFindTagUi(102)) heart->SetSprIdx(frame);
    // The marks have tags 111 to 115 and show the tries left, while TriesText prints the tries
    // used. A count of 2 shows marks 111 and 112, and the same count reads "3 / 5" there.
    for (int i = 0; i < 5; ++i)
        if (NUiPane* mark = GetFindTagUi(111 + i)) {
            mark->SetSprIdx(frame);
            mark->setVisible(i < n);
        }
}

// ---- guild PvP ----

void NUiGameQuest::UpdateGuildPvPRank() {
    // Serves both guild PvP tabs: the menu and the guild's own figures are common to them, and
    // m_SubUiType decides which view is shown. It must already hold the new sub-screen when this
    // runs.
    UpdateGuildPvPMenu();
    NGuildInfo* g = g_pNGuildInfo;
    if (NUiText* t = Text(500)) t->SetText(RankText(g->m_PvPMyRank).c_str());
    if (NUiText* t = Text(505)) t->SetText(TriesText(g->m_PvPCount).c_str());
    if (NUiText* t = Text(506)) t->SetText(g->m_PvPScore, true);
    if (NUiText* t = Text(507)) t->SetText(NHelper::GetConvertMinToHourString(g->m_PvPRemainMin).c_str());
    const bool rank = m_SubUiType == eQUEST_SUB_GUILD_PVP_RANK;
    Show(GetFindTagUi(477), rank);
    Show(GetFindTagUi(486), !rank);
    // The ranking rows are refreshed only while their tab is the one shown.
    if (rank && m_ScrollGuildPvP) m_ScrollGuildPvP->UpdateList();
}

// Relies on UpdateGuildPvPRank for the menu, the figures and the switch of views, then fills the
// reward rows.
void NUiGameQuest::UpdateGuildPvPReward() {
    UpdateGuildPvPRank();
    FillRewardRows(nullptr, &m_GuildPvPRewards);
}

// ---- tabs ----

void NUiGameQuest::CreateMenus() {
    // One line for each tab: its menu entry, three widget tags, the label's string and the tap
    // handler. The button tags within a pair must be 4 apart, such as 418 and 422, because TabOf
    // works out the tab from that distance.
    struct Tab {
        stUiMenu* menu;
        int bg, text, button, label;
        void (NUiGameQuest::*handler)(engine::Ref*, unsigned);
    } tabs[] = {
        {&m_BattleMenu[0], 417, 419, 418, 1050, &NUiGameQuest::OnBattleMenuUp},
        {&m_BattleMenu[1], 421, 423, 422, 1051, &NUiGameQuest::OnBattleMenuUp},
        {&m_GuildRadeMenu[0], 467, 469, 468, 1606, &NUiGameQuest::OnGuildRadeMenuUp},
        {&m_GuildRadeMenu[1], 471, 473, 472, 1610, &NUiGameQuest::OnGuildRadeMenuUp},
        {&m_GuildPvPMenu[0], 513, 515, 514, 1652, &NUiGameQuest::OnGuildPvPMenuUp},
        {&m_GuildPvPMenu[1], 517, 519, 518, 1051, &NUiGameQuest::OnGuildPvPMenuUp},
    };
    for (const Tab& t : tabs) {
        // A background that is missing or of another type is stored as null, and PaintMenu then
        // skips it.
        t.menu->setUiResizeBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(t.bg)));
        t.menu->setUiText(Text(t.text));
        if (NUiText* label = t.menu->getUiText()) label->SetTextTable(t.label);
        Bind(t.button, t.handler);
    }
}

// The subtraction turns the sub-screen into a tab index: 5 - 5 = 0 for the ranking, 6 - 5 = 1 for
// the rewards. The two enum values must stay next to each other, as must those of the raid and
// guild PvP pairs.
void NUiGameQuest::UpdateBattleMenu() {
    PaintMenu(m_BattleMenu, m_SubUiType - eQUEST_SUB_PVP_RANK);
}

void NUiGameQuest::UpdateGuildRadeMenu() {
    PaintMenu(m_GuildRadeMenu, m_SubUiType - eQUEST_SUB_RAID_LIST);
}

void NUiGameQuest::UpdateGuildPvPMenu() {
    PaintMenu(m_GuildPvPMenu, m_SubUiType - eQUEST_SUB_GUILD_PVP_RANK);
}

namespace {
// Tag 422 with first tag 418 gives (422 - 418) / 4 = 1, the second tab. A sender that is not a
// node counts as the first tab.
int TabOf(engine::Ref* sender, int firstTag) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? (node->getTag() - firstTag) / 4 : 0;
}
}  // namespace

// Adds the tab index to the pair's first sub-screen, the reverse of the subtraction in
// UpdateBattleMenu. Tapping button 422 gives 5 + 1 = 6, the PvP rewards.
void NUiGameQuest::OnBattleMenuUp(engine::Ref* sender, unsigned) {
    SetSubUiType(static_cast<char>(eQUEST_SUB_PVP_RANK + TabOf(sender, 418)));
}

void NUiGameQuest::OnGuildRadeMenuUp(engine::Ref* sender, unsigned) {
    SetSubUiType(static_cast<char>(eQUEST_SUB_RAID_LIST + TabOf(sender, 468)));
}

void NUiGameQuest::OnGuildPvPMenuUp(engine::Ref* sender, unsigned) {
    SetSubUiType(static_cast<char>(eQUEST_SUB_GUILD_PVP_RANK + TabOf(sender, 514)));
}

// ---- monster preview ----

void NUiGameQuest::InitReadyMob() {
    const TblStage* round = GetStageTable(m_SelectRoundID);
    if (!round) return;
    // Loads the selected round's stage file into the shared g_pNStageInfo, which the loop below
    // reads. It has to come first, or the monsters would be those of whatever stage was loaded
    // before.
    g_pNStageInfo->LoadStage(NFormat::Str("%s.stage", round->szStageFile.c_str()).c_str());
    if (NUiText* t = Text(266)) t->SetTextTable(1075);
    // Each monster is listed once, in order of first appearance: waves of 3, 5 and then 5, 7 give
    // 3, 5, 7. Waves are numbered from 1 up to and including GetMaxRound().
    std::vector<int> ids;
    for (int w = 1; w <= g_pNStageInfo->GetMaxRound(); ++w)
        if (const NStageInfo::stRoundInfo* info = g_pNStageInfo->GetRoundInfo(w))
            for (const NStageInfo::stMobInfo& mob : info->MobList)
                if (std::find(ids.begin(), ids.end(), mob.nMobID) == ids.end()) ids.push_back(mob.nMobID);
    NUiPane* templ = GetFindTagUi(260);
    // Slots are kept between visits and only added when a stage needs more. Going from three
    // monsters to five copies the template twice; going back to three leaves two slots over.
    while (templ && m_MobSlots.size() < ids.size()) {
        int offset = 0;
        NUiPane* pane = m_MobSlots.empty() ? templ : Copy(templ, offset);
        if (!pane) break;
        auto slot = std::make_unique<stMobSlotUi>();
        slot->setUiPane(pane);
        slot->setUiBtn(Find<NUiButton>(pane, 261 + offset));
        slot->setUiPaneBg(GetFindTagUi(pane, 262 + offset));
        slot->setUiPaneImg(GetFindTagUi(pane, 263 + offset));
        slot->setUiPaneEdge(GetFindTagUi(pane, 264 + offset));
        m_MobSlots.push_back(std::move(slot));
    }
    float right = 0;
    for (size_t i = 0; i < m_MobSlots.size(); ++i) {
        NUiPane* pane = m_MobSlots[i]->getUiPane();
        const bool shown = i < ids.size();
        // Hides the slots left over from a stage with more monsters.
        pane->setVisible(shown);
        if (!shown) continue;
        const float w = templ->getContentSize().width;
        // Slot 0 is the template and stays in place, so it can anchor the others. With a width of
        // 80 the slots start 0, 85 and 170 to its right.
        pane->setPosition(templ->getPositionX() + i * (w + 5), templ->getPositionY());
        right = pane->getPositionX() + w;
        SetReadyMobInfo(m_MobSlots[i].get(), ids[i]);
    }
    if (auto* view = dynamic_cast<NUiScrollView*>(GetFindTagUi(258))) {
        engine::Size size = view->getContainerSize();
        // The container ends 10 past the last slot shown. It is set on each call, so it also
        // shrinks again for a stage with fewer monsters.
        size.width = right + 10;
        view->setContainerSize(size, false);
    }
}

// Fills one slot from the monster's table record. With an unknown ID the slot keeps its earlier ID
// and pictures.
void NUiGameQuest::SetReadyMobInfo(stMobSlotUi* slot, int mobID) {
    const TblMob* mob = g_pNTblMob->GetRecord(mobID);
    if (!slot || !mob) return;
    slot->m_nMobID = mobID;
    // Background frames start at 5, so attribute 2 takes frame 7. The edge below uses the
    // attribute directly as a frame of its own sheet.
    if (NUiPane* bg = slot->getUiPaneBg()) bg->SetSprIdx(mob->eAttribute + 5);
    if (NUiPane* edge = slot->getUiPaneEdge()) {
        edge->SetSamsFile("ui_ch_slot.nspr");
        edge->SetSprIdx(mob->eAttribute);
    }
    // The resource number is padded to four digits: 12 gives "ch_0012_S.nspr".
    const std::string sheet = NFormat::Str("ch_%04d_S.nspr", int(mob->nResID));
    // The texture is created only to find out whether the sheet can be loaded. If it can't, the
    // pane keeps the picture it had.
    if (NUiPane* img = slot->getUiPaneImg(); img && NSpriteTexture::createWithSamsFile(sheet.c_str(), false)) {
        img->SetSamsFile(sheet.c_str());
        img->SetSprIdx(0);
    }
}

// ---- friends met on a round ----

void NUiGameQuest::OnRoundFriendUp(int roundID) {
    // A round item's ID is -1 until it is given a round, and such an item opens no popup.
    if (roundID < 0) return;
    if (auto* popup = dynamic_cast<NUiGamePopUpStageFriend*>(
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_STAGE_FRIEND, nullptr, nullptr)))
        popup->SetStageTableID(roundID, true);
}
