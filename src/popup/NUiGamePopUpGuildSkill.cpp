/*
 * Draws a grid of guild skills, one row for each level and one slot for each kind, and sends the
 * request to buy one. InitSkill clones the layout's first row and collects the widgets into slots;
 * UpdateSkillInfo then gives each slot its table id and look, so it must run second. A tap goes
 * from the button through GetBtnTbID to a table row and ends in a tip or in the buy pane, which
 * leaves its choice in m_SelectSkillID for the two buy handlers. Those only send a request:
 * points, cash and owned levels are not changed here.
 */
#include "popup/NUiGamePopUpGuildSkill.h"

#include "engine/actions/ActionInstant.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiHelper.h"

namespace {
constexpr int kTipAbove = 1;
constexpr float kTipSeconds = 2.0f;
// Distance between the tags of two rows. It must exceed the largest tag inside a row, 40, so that
// the copies never share a tag: row 1 uses 1023 to 1040.
constexpr int kRowTagStep = 1000;

// Searches a copied row inside the copy itself and the first row, where copy is null, through the
// popup. A missing widget or one of another type gives null.
template <class T>
T* Find(NUiGame* game, NUiPane* copy, int tag) {
    return dynamic_cast<T*>(copy ? NUiGame::GetFindTagUi(copy, tag) : game->GetFindTagUi(tag));
}
}  // namespace

// Releases the widgets but leaves m_SkillID as it is; GetBtnTbID then no longer matches the slot,
// because its button is null.
void NUiGamePopUpGuildSkill::stGuildSkillSlot::Clear() {
    setUiBtn(nullptr);
    setUiPaneBg(nullptr);
    setUiPaneIcon(nullptr);
    setUiPaneLock(nullptr);
}

void NUiGamePopUpGuildSkill::stGuildSkillItem::Clear() {
    setUiPane(nullptr);
    for (auto& slot : m_Slot) slot.Clear();
}

NUiGamePopUpGuildSkill::~NUiGamePopUpGuildSkill() {
    NUiGamePopUpGuildSkill::Clear();
}

void NUiGamePopUpGuildSkill::Clear() {
    setUiPaneBuy(nullptr);
    setUiTextHavePoint(nullptr);
    setUiTextName(nullptr);
    setUiTextInfo(nullptr);
    setUiTextPricePoint(nullptr);
    setUiTextPriceCash(nullptr);
    setUiPaneIcon(nullptr);
    for (auto& item : m_SkillItem) item.Clear();
    m_Tip.Clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpGuildSkill::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpGuildSkill::OnCompleteClose(engine::Node* node) {
    NUiGamePopUpBase::OnCompleteClose(node);
}

void NUiGamePopUpGuildSkill::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    // Pairs of widget tag and string table id for the fixed captions.
    const std::pair<int, int> labels[] = {{5, 1543},  {10, 1508}, {8, 1078}, {63, 1078}, {58, 1508},
                                          {51, 1038}, {16, 13},   {18, 12},  {20, 9},    {22, 1039}};
    for (auto [tag, id] : labels)
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    setUiTextHavePoint(text(11));
    setUiPaneBuy(GetFindTagUi(44));
    setUiTextName(text(48));
    setUiTextInfo(text(60));
    setUiPaneIcon(GetFindTagUi(59));
    setUiTextPricePoint(text(57));
    setUiTextPriceCash(text(54));
    // Needs setUiPaneBuy before it, or there is no pane to hide. A pane left visible would also
    // block the grid, since OnSkillUp ignores taps while it shows.
    SetVisibleBuy(false);
    m_Tip.setUiPane(GetFindTagUi(41));
    m_Tip.setUiBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(42)));
    m_Tip.setUiText(text(43));
    if (NUiPane* tip = m_Tip.getUiPane()) tip->setVisible(false);

    // Connects a button's release to a member handler; a tag without a button is passed over.
    auto bind = [this](int tag, void (NUiGamePopUpGuildSkill::*handler)(engine::Ref*, unsigned)) {
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            button->addHandlerForControlEvents(
                [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
                eUI_EVENT_TOUCH_UP_INSIDE);
    };
    bind(6, &NUiGamePopUpGuildSkill::OnCloseUp);
    bind(61, &NUiGamePopUpGuildSkill::OnCloseBuyUp);
    bind(55, &NUiGamePopUpGuildSkill::OnBuyPoint);
    bind(49, &NUiGamePopUpGuildSkill::OnBuyCash);
    // The order matters: UpdateSkillInfo writes to widgets that InitSkill puts into the slots.
    InitSkill();
    UpdateSkillInfo();
}

void NUiGamePopUpGuildSkill::InitSkill() {
    NUiPane* area = GetFindTagUi(12);
    NUiPane* scrolled = GetFindTagUi(13);
    NUiPane* header = GetFindTagUi(14);
    if (!area || !scrolled || !header) return;
    NUiPane* first = GetFindTagUi(23);
    if (!first) return;
    // The content is made tall enough for ten rows with gaps of 10, plus the header. With rows 100
    // high and a header of 40, height is 110 * 10 + 40 + 10 = 1150; the header goes to 1105, row 0
    // to 1150 - 40 - 10 - 100 = 1000 and row 9 to 10.
    const float h14 = header->getContentSize().height;
    const float hr = first->getContentSize().height;
    const float height = (hr + 10) * kLevelCount + h14 + 10;
    scrolled->setContentSize(engine::Size(scrolled->getContentSize().width, height));
    header->setPositionY(height - h14 - 5);

    // Row 0 is the layout's own pane and the rest are copies of it. A copy that fails leaves its
    // item empty and its place blank, as each position depends on j alone.
    for (int j = 0; j < kLevelCount; ++j) {
        NUiPane* row = first;
        NUiPane* copy = nullptr;
        const int off = kRowTagStep * j;
        if (j > 0) {
            copy = NUiPane::createCopyNUi(first, off);
            if (!copy) continue;
            if (first->getParent()) first->getParent()->addChild(copy);
            row = copy;
        }
        stGuildSkillItem& item = m_SkillItem[j];
        item.setUiPane(row);
        // Rows count from 0 and levels from 1.
        if (auto* level = Find<NUiText>(this, copy, 24 + off))
            level->SetText(NFormat::Str("%s%d", g_pNTblString->GetString(66).c_str(), j + 1).c_str());
        for (int k = 0; k < kKindCount; ++k) {
            stGuildSkillSlot& slot = item.m_Slot[k];
            // Each slot takes four tags in a row: button, background, icon, lock. For kind 2 in
            // row 3 the base is 25 + 8 + 3000 = 3033, and the lock has 3036.
            const int base = 25 + 4 * k + off;
            slot.setUiBtn(Find<NUiButton>(this, copy, base));
            slot.setUiPaneBg(Find<NUiPane>(this, copy, base + 1));
            slot.setUiPaneIcon(Find<NUiPane>(this, copy, base + 2));
            slot.setUiPaneLock(Find<NUiPane>(this, copy, base + 3));
            if (NUiButton* button = slot.getUiBtn())
                button->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnSkillUp(s, e); },
                                                   eUI_EVENT_TOUCH_UP_INSIDE);
        }
        row->setPositionY((height - h14 - 10) - (j + 1) * hr - 10 * j);
    }
    // Shifts the content so that its upper end meets the top of the visible area and the list
    // opens at level 1. With 1150 of content in an area of 600 the position is -550.
    scrolled->setPositionY(-(scrolled->getContentSize().height - area->getContentSize().height));
}

void NUiGamePopUpGuildSkill::UpdateSkillInfo() {
    const stGuildInfo& guild = g_pNGuildInfo->m_MyGuild;
    if (NUiText* t = getUiTextHavePoint()) t->SetText(NHelper::GetCommaString(guild.nPoint).c_str());
    // Stays 0 for a kind whose id has no row or a row of another kind, so none of its levels
    // counts as owned.
    int owned[kKindCount] = {};
    for (int k = 0; k < kKindCount; ++k)
        if (const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(guild.nSkill[k]); row && row->eType == k)
            owned[k] = row->nLevel;
    for (int j = 0; j < kLevelCount; ++j)
        for (int k = 0; k < kKindCount; ++k) {
            // Kind 2 in row 3 gives 204. The smallest id is 1, which leaves 0 free to mark a slot
            // without a skill.
            const int id = 100 * k + j + 1;
            const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(id);
            // A skipped slot gets no id here, so one that never had any still holds 0 and a tap on
            // it does nothing.
            if (!row || row->eType != k) continue;
            stGuildSkillSlot& slot = m_SkillItem[j].m_Slot[k];
            slot.m_SkillID = id;
            const int level = row->nLevel;
            // The guild keeps one id for each kind, its highest level, and that level implies the
            // lower ones. With level 2 owned in a guild of level 4, levels 1 and 2 show their
            // icon, 3 and 4 show neither icon nor lock but can be tapped, and from 5 on the slot
            // is locked and its button disabled.
            const bool have = owned[k] >= level;
            if (NUiPane* lock = slot.getUiPaneLock()) lock->setVisible(guild.nLevel < level);
            if (NUiPane* icon = slot.getUiPaneIcon()) {
                icon->SetSprIdx(row->nResID);
                icon->setVisible(have);
            }
            if (NUiPane* bg = slot.getUiPaneBg()) bg->setVisible(have);
            if (NUiButton* button = slot.getUiBtn()) button->setEnabled(guild.nLevel >= level);
        }
}

void NUiGamePopUpGuildSkill::SetVisibleBuy(bool visible) {
    if (NUiPane* pane = getUiPaneBuy()) pane->setVisible(visible);
}

const TblGuildSKill* NUiGamePopUpGuildSkill::GetBtnTbID(engine::Ref* sender) const {
    // A null sender would equal the button of a slot that has none, so it must be turned away
    // before the search.
    if (!sender) return nullptr;
    for (const auto& item : m_SkillItem)
        for (const auto& slot : item.m_Slot)
            if (slot.getUiBtn() == sender)
                return slot.m_SkillID ? g_pNTblGuildSKill->GetRecord(slot.m_SkillID) : nullptr;
    return nullptr;
}

void NUiGamePopUpGuildSkill::OnSkillUp(engine::Ref* sender, unsigned) {
    // While the buy pane is open another tap is ignored, so m_SelectSkillID cannot drift from the
    // name and price on show.
    if (getUiPaneBuy() && getUiPaneBuy()->isVisible()) return;
    const TblGuildSKill* row = GetBtnTbID(sender);
    if (!row) return;
    const int id = row->nID;
    // Only the master, and only for a skill the guild lacks, gets the buy pane; for anyone else,
    // or for an owned skill, the tap shows the tip.
    if (g_pNGuildInfo->IsGuildMaster() && !g_pNGuildInfo->IsHaveSkill(id)) {
        SetVisibleBuy(true);
        if (NUiText* t = getUiTextName()) t->SetText(NHelper::GetGuildSkillString(row, true).c_str());
        if (NUiText* t = getUiTextInfo()) t->SetText(NHelper::GetGuildSkillString(row, false).c_str());
        if (NUiPane* icon = getUiPaneIcon()) icon->SetSprIdx(row->nResID);
        if (NUiText* t = getUiTextPricePoint())
            t->SetText(NHelper::GetCommaString(int(row->nPricePoint)).c_str());
        if (NUiText* t = getUiTextPriceCash())
            t->SetText(NHelper::GetCommaString(int(row->nPriceCash)).c_str());
        // Both buy handlers read this id, so it must be set whenever the pane is filled.
        m_SelectSkillID = id;
        return;
    }
    SetIconTip(dynamic_cast<NUiButton*>(sender), NHelper::GetGuildSkillString(row, false).c_str());
}

// The master's right is tested again at the press, as the guild model may have changed since the
// pane opened. The price is compared with the guild's points, while OnBuyCash looks at the
// player's own cash.
void NUiGamePopUpGuildSkill::OnBuyPoint(engine::Ref*, unsigned) {
    if (!g_pNGuildInfo->IsGuildMaster()) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1585);
        return;
    }
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(m_SelectSkillID);
    if (!row) return;
    // The flag selects the currency: false for points, true for cash. The pane stays open in
    // either outcome.
    if (g_pNGuildInfo->m_MyGuild.nPoint >= row->nPricePoint)
        g_Http->SendGuildSkillBuyReq(m_SelectSkillID, false);
    else
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1584);
}

void NUiGamePopUpGuildSkill::OnBuyCash(engine::Ref*, unsigned) {
    if (!g_pNGuildInfo->IsGuildMaster()) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1585);
        return;
    }
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(m_SelectSkillID);
    if (!row) return;
    if (g_pNMyInfo->m_Cash >= row->nPriceCash) {
        g_Http->SendGuildSkillBuyReq(m_SelectSkillID, true);
        return;
    }
    // Too little cash also closes this window, unlike too few points, where only a notice appears.
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_CASH_LOW, 176);
    SetUiVisible(false);
}

void NUiGamePopUpGuildSkill::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpGuildSkill::OnCloseBuyUp(engine::Ref*, unsigned) {
    SetVisibleBuy(false);
}

void NUiGamePopUpGuildSkill::SetIconTip(NUiButton* button, const char* text) {
    ShowGuildTip(m_Tip, button, text);
}

// Static and given the tip to work on, so that another popup can pass its own.
void NUiGamePopUpGuildSkill::ShowGuildTip(stUiTip& tip, NUiButton* button, const char* text) {
    // The fade runs on the tip pane itself, so hiding it at the end touches nothing that may be gone.
    NUiHelper::SetTip(tip, button, text, engine::CallFuncN::create(&NUiGamePopUpGuildSkill::OnTipActionEnd),
                      kTipAbove, kTipSeconds);
}

// Gets the pane the action ran on and needs no popup, which is what lets it serve as a plain
// callback.
void NUiGamePopUpGuildSkill::OnTipActionEnd(engine::Node* pane) {
    if (pane) pane->setVisible(false);
}
