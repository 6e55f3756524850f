/*
 * Builds the event shop's list from the offer table by cloning one template row, and inside each
 * row one template goods icon. InitItem sizes the scrolled pane, clones the rows and fills them
 * through SetItem and AddGoods. Clones are told apart by tag offsets, which every lookup has to
 * add again. The rows kept in m_ShopItem link a buy button to its offer id, and m_CharGoods links
 * a monster icon to its species; the tap handlers search these lists for the sender.
 */
#include "popup/NUiGamePopUpEventShop.h"

#include <algorithm>

#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

constexpr int kView = 9, kScrolled = 10, kFooter = 11, kRow = 14;
constexpr int kTitle = 17, kBg = 18, kGoodsBase = 19, kPrice = 39, kBuy = 37;
// The widgets of one goods icon, under the goods base.
constexpr int kOther = 20, kOtherIcon = 21, kOtherCount = 22;
constexpr int kChar = 23, kCharBtn = 24, kCharBg = 25, kCharImg = 26, kCharEdge = 27, kCharLevel = 28;
// Goods of this type get a tap handler that opens the monster's card.
constexpr int kMonsterKind = 6;
constexpr float kContentMargin = 20;

const engine::Color3B kBuyable{255, 255, 255}, kLocked{127, 127, 127};

using NUiNode::H;

}  // namespace

NUiGamePopUpEventShop::~NUiGamePopUpEventShop() {
    m_ShopItem.clear();
}

// The rows and the button references are dropped before the base clears the window they belong to.
void NUiGamePopUpEventShop::Clear() {
    m_ShopItem.clear();
    m_CharGoods.clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpEventShop::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

// Before any purchase just the first row is open. Afterwards it is the row whose id follows the
// last bought one: after 301 that is 302. The order therefore rests on consecutive ids in the
// table.
bool NUiGamePopUpEventShop::IsBuyable(int index, int id, int lastBoughtId) {
    return lastBoughtId <= 0 ? index == 0 : id == lastBoughtId + 1;
}

void NUiGamePopUpEventShop::CustomizeByType() {
    if (auto* close = dynamic_cast<NUiButton*>(GetFindTagUi(6)))
        close->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnCloseUp(s, e); },
                                          eUI_EVENT_TOUCH_UP_INSIDE);
    const int texts[3][2] = {{8, 22}, {5, 1689}, {12, 1690}};
    for (const auto& [tag, id] : texts)
        if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(tag))) text->SetTextTable(id);
    // The period texts come from the server: they are arguments, never the format.
    if (auto* period = dynamic_cast<NUiText*>(GetFindTagUi(13)))
        period->SetText(
            NFormat::Str("%s ~ %s", g_pNMyInfo->m_EventShopStartTime, g_pNMyInfo->m_EventShopEndTime).c_str());
    InitItem();
}

// Nothing is built if the view, the scrolled pane, the footer or the template row is missing,
// since the layout below is computed from all four.
void NUiGamePopUpEventShop::InitItem() {
    m_ShopItem.clear();
    m_CharGoods.clear();
    auto* view = dynamic_cast<NUiScrollView*>(GetFindTagUi(kView));
    NUiPane* scrolled = GetFindTagUi(kScrolled);
    NUiPane* footer = GetFindTagUi(kFooter);
    NUiPane* first = GetFindTagUi(kRow);
    if (!view || !scrolled || !footer || !first || !first->getParent()) return;
    const int r = g_pNTblEventShop->GetCount();
    const float hr = H(first), hf = H(footer), h10 = H(scrolled), hv = H(view);
    // Three rows of 100 with a footer of 50 need 300 + 20 + 50 = 370. A short list is stretched to
    // the height of the view.
    const float content = std::max(r * hr + kContentMargin + hf, hv);
    scrolled->setPositionY(-(content - h10));
    view->setContainerSize(engine::Size(view->getContainerSize().width, content), false);
    // Template row and footer move up by the growth of the content, which keeps their distance
    // from its top edge.
    first->setPositionY(first->getPositionY() + (content - h10));
    footer->setPositionY(footer->getPositionY() + (content - h10));

    const int last = g_pNMyInfo->m_LastEventShopID;
    int lastBuyable = 0;
    // Every row is copied from the untouched template before any is filled: a filled row holds goods
    // icons of its own that a copy must not take along.
    std::vector<NUiPane*> panes{first};
    for (int k = 1; k < r; ++k) {
        // The copy's tags are shifted by 1000 for each row, so the price text, tag 39, is 2039 in
        // row 2. If a copy fails, the list ends there and the rows made so far are still filled.
        NUiPane* pane = NUiPane::createCopyNUi(first, kRowTagStep * k);
        if (!pane) break;
        first->getParent()->addChild(pane);
        panes.push_back(pane);
    }
    for (int k = 0; k < static_cast<int>(panes.size()); ++k) {
        const TblEventShop* offer = g_pNTblEventShop->GetRecordOrder(k);
        if (!offer) continue;
        const int off = kRowTagStep * k;
        NUiPane* pane = panes[k];
        // With a content height of 370, a footer of 50 and rows of 100, rows 0, 1 and 2 land at
        // 220, 120 and 20.
        pane->setPositionY((content - hf) - (k + 1) * hr);
        // Row 0 is the template itself and keeps its plain tags. The others are searched inside
        // their own pane with the row's offset added.
        auto find = [&](int tag) { return k == 0 ? GetFindTagUi(tag) : GetFindTagUi(pane, tag + off); };
        auto row = std::make_unique<stUiEventShopItem>();
        row->setUiPane(pane);
        row->setUiTextTitle(dynamic_cast<NUiText*>(find(kTitle)));
        row->setUiPaneBg(find(kBg));
        row->setUiPaneItemBase(find(kGoodsBase));
        row->setUiTextPrice(dynamic_cast<NUiText*>(find(kPrice)));
        row->setUiBtnBuy(dynamic_cast<NUiButton*>(find(kBuy)));
        // The offer id that OnInfoBtnUp passes on when this row's button is tapped.
        row->m_nData = offer->nID;
        if (NUiButton* buy = row->getUiBtnBuy())
            buy->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnInfoBtnUp(s, e); },
                                            eUI_EVENT_TOUCH_UP_INSIDE);
        SetItem(row.get(), offer, off);
        const bool buyable = IsBuyable(k, offer->nID, last);
        if (buyable) lastBuyable = k;
        // Locked rows stay in the list but are greyed, and their buy button is disabled.
        pane->setColor(buyable ? kBuyable : kLocked);
        if (NUiButton* buy = row->getUiBtnBuy()) buy->setEnabled(buyable);
        m_ShopItem.push_back(std::move(row));
    }
    // The last row that can be bought comes to the top as far as the content allows.
    const float b = h10 - hv - lastBuyable * hr;
    scrolled->setPositionY(b < 0 ? 0 : -b);
}

void NUiGamePopUpEventShop::SetItem(stUiEventShopItem* row, const TblEventShop* offer, int rowOffset) {
    if (NUiText* title = row->getUiTextTitle()) title->SetText(offer->szName.str().c_str());
    if (NUiText* price = row->getUiTextPrice()) {
        const int cents = offer->GetPrice();
        // A negative price is shown as 0; cast to unsigned directly, it would turn into a huge
        // number.
        price->SetText(NHelper::GetCommaStringShop(static_cast<unsigned>(cents < 0 ? 0 : cents)).c_str());
    }
    AddGoods(row, offer, rowOffset);
}

// Fills the row's strip with one icon per item. The first item uses the template icon and the rest
// use copies. Copies are made after the template was filled, so SetEventShopItemIcon is called for
// each of them with its own item.
void NUiGamePopUpEventShop::AddGoods(stUiEventShopItem* row, const TblEventShop* offer, int rowOffset) {
    NUiPane* base = row->getUiPaneItemBase();
    NUiPane* strip = base ? dynamic_cast<NUiPane*>(base->getParent()) : nullptr;
    if (!base || !strip) return;
    // Only the entries that hold something are shown, side by side in table order.
    // Read field by field: the table row is packed.
    std::vector<stEventShopItem> goods;
    for (int k = 0; k < TblEventShop::kItemCount; ++k) {
        stEventShopItem entry;
        entry.eItemType = offer->stItem[k].eItemType;
        entry.nItemID = offer->stItem[k].nItemID;
        entry.nItemCount = offer->stItem[k].nItemCount;
        // Item types below 1 mark unused entries. Skipping them here leaves no gaps between the
        // icons.
        if (entry.eItemType >= 1) goods.push_back(entry);
    }
    const float w = base->getContentSize().width;
    for (size_t i = 0; i < goods.size(); ++i) {
        NUiPane* icon = base;
        int off = 0;
        if (i > 0) {
            // The offset is worked out anew for each copy from the window's current child count.
            // It starts at 10000 to stay clear of the row offsets of the first ten rows.
            off = kGoodTagBase + NUiGame::GetChildCount(GetFindTagUi(0));
            icon = NUiPane::createCopyNUi(base, off);
            if (!icon) break;
            strip->addChild(icon);
        }
        icon->setPositionX(i * w);
        // A copied icon carries both offsets. In row 1, with a child count of 250, the count text
        // is 22 + 1000 + 10250 = 11272. The first icon has an off of 0.
        auto find = [&](int tag) { return GetFindTagUi(icon, tag + rowOffset + off); };
        auto good = std::make_unique<stUiEventShopGoodItem>();
        good->setUiPaneItem(icon);
        good->setUiPaneOther(find(kOther));
        good->setUiPaneOtherIcon(find(kOtherIcon));
        good->setUiTextOtherCn(dynamic_cast<NUiText*>(find(kOtherCount)));
        stCharSlotUi& slot = good->m_CharSlotUi;
        slot.setUiPane(find(kChar));
        slot.setUiBtn(dynamic_cast<NUiButton*>(find(kCharBtn)));
        slot.setUiPaneCharBg(find(kCharBg));
        slot.setUiPaneCharImg(find(kCharImg));
        slot.setUiPaneCharEdge(find(kCharEdge));
        slot.setUiTextCharLevel(dynamic_cast<NUiText*>(find(kCharLevel)));
        const stEventShopItem entry = goods[i];
        NUiHelper::SetEventShopItemIcon(good.get(), entry.eItemType, entry.nItemID, entry.nItemCount);
        if (entry.eItemType == kMonsterKind && slot.getUiBtn()) {
            slot.getUiBtn()->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnCharBtnUp(s, e); },
                                                        eUI_EVENT_TOUCH_UP_INSIDE);
            // Remembers which species the button stands for, because the handler receives just the
            // sender.
            m_CharGoods.push_back({slot.getUiBtn(), entry.nItemID});
        }
        row->m_GoodItems.push_back(std::move(good));
    }
    // The strip is made as wide as its icons and centred in the row: 3 icons of 80 give 240, and
    // in a row of 600 it starts at 300 - 120 = 180.
    const float stripWidth = goods.size() * w;
    strip->setContentSize(engine::Size(stripWidth, strip->getContentSize().height));
    if (NUiPane* pane = row->getUiPane()) strip->setPositionX(pane->getContentSize().width * 0.5f - stripWidth * 0.5f);
}

void NUiGamePopUpEventShop::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

// Finds the row by comparing button pointers and buys by the offer's table id, not by its position
// in the list.
void NUiGamePopUpEventShop::OnInfoBtnUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_ShopItem)
        if (row->getUiBtnBuy() == sender) {
            g_pNMyInfo->BuyItem(row->m_nData);
            return;
        }
}

// The offered monster is not one the player owns, so a temporary record with nothing but its
// species set is handed to the card.
void NUiGamePopUpEventShop::OnCharBtnUp(engine::Ref* sender, unsigned) {
    for (const CharGood& good : m_CharGoods)
        if (good.button.get() == sender) {
            auto* card = dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_INFO, nullptr, nullptr));
            if (!card) return;
            stPlayerInfo monster;
            monster.nTableID = good.species;
            card->SetInfo(monster, false, true, false);
            return;
        }
}
