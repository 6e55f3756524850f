/*
 * Lists the articles of the current shop tab, drawn from g_pNTblShop. The tab's sub type selects a
 * start position and a count in the table, and FillRow adds the row index to that start.
 * SetItemInfo then writes texts, price and icon and stores the article ID, which OnInfoBtnUp uses
 * to buy and UpdateAdsTimer uses to find the rows with a countdown.
 */
#include "ui/NUiScrollShop.h"

#include <string>

#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameShop.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpShop.h"

namespace {

// Counts bytes, not characters.
constexpr size_t kInfoMax = 1023;

std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

// Article names come from the server: the information text is cut at a character boundary.
std::string Bounded(std::string text) {
    if (text.size() > kInfoMax) {
        // Steps back over UTF-8 continuation bytes. If a three-byte character starts at byte 1022,
        // byte 1023 is a continuation, so the cut moves to 1022 and the whole character is
        // dropped.
        size_t cut = kInfoMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

// Fractions are dropped before formatting: 59.9 is passed on as 59. Zero and negative times give
// "FREE".
std::string Cooldown(float seconds) {
    return seconds > 0 ? NHelper::GetConvertSecToTime(static_cast<int>(seconds), false) : "FREE";
}

// Only the low byte counts, read as signed: 0x102 gives 2 and 0xFF gives -1, which matches no tab.
// A missing shop gives 0.
int SubTypeOf(const NUiGameShop* shop) {
    return shop ? static_cast<signed char>(shop->m_SubUiType & 0xFF) : 0;
}

}  // namespace

void stUiShopItem::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiTextName(nullptr);
    setUiTextInfo(nullptr);
    setUiResizeBtnBgReal(nullptr);
    setUiResizeBtnBgCash(nullptr);
    setUiTextPriceReal(nullptr);
    setUiTextPriceCash(nullptr);
    setUiPaneAni(nullptr);
    setAniIcon(nullptr);
    setUiPaneFirst(nullptr);
    setUiTextFirstBonus(nullptr);
    setUiPaneCashIcon(nullptr);
}

// The shop lives in the lobby manager or, during battle, in a popup. Without that popup, and in
// other scenes, the result is 0, which selects the cash articles.
int NUiScrollShop::GetCurSubType() {
    switch (g_pNStage->GetSceneType()) {
        case eSCENE_TYPE_LOBBY:
            return SubTypeOf(g_pNLobby->GetUiGameLobbyMgr()->getUiGameShop());
        case eSCENE_TYPE_BATTLE:
            if (auto* popup = dynamic_cast<NUiGamePopUpShop*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(46))))
                return SubTypeOf(popup->getUiGameShop());
            return 0;
        default:
            return 0;
    }
}

// Its cases must match those of GetCurStartShopIdx, since the two together describe one run of the
// table: start 5 and count 4 mean positions 5 to 8. An unknown sub type gives an empty list.
int NUiScrollShop::GetCutMaxShopCount() {
    switch (GetCurSubType()) {
        case 0:
            return g_pNTblShop->GetCashMaxCn();
        case 1:
            return g_pNTblShop->GetSlotMaxCn();
        case 2:
            return g_pNTblShop->GetHeartMaxCn();
        default:
            return 0;
    }
}

int NUiScrollShop::GetCurStartShopIdx() {
    switch (GetCurSubType()) {
        case 0:
            return g_pNTblShop->GetCashStartIdx();
        case 1:
            return g_pNTblShop->GetSlotStartIdx();
        case 2:
            return g_pNTblShop->GetHeartStartIdx();
        default:
            return 0;
    }
}

void NUiScrollShop::AddItem() {
    const int n = GetUiListCount();
    const int off = GetRowTagOffset(n);
    NUiPane* root = MakeRowView(n, off);
    if (!root) return;
    auto row = std::make_unique<stUiShopItem>();
    row->setUiPane(root);
    row->setUiBtn(FindRow<NUiButton>(root, n, off, 19));
    row->setUiTextName(FindRow<NUiText>(root, n, off, 17));
    row->setUiTextInfo(FindRow<NUiText>(root, n, off, 18));
    row->setUiResizeBtnBgReal(FindRow<NUiResizePane>(root, n, off, 20));
    row->setUiResizeBtnBgCash(FindRow<NUiResizePane>(root, n, off, 22));
    row->setUiPaneCashIcon(FindRow<NUiPane>(root, n, off, 23));
    row->setUiTextPriceReal(FindRow<NUiText>(root, n, off, 21));
    row->setUiTextPriceCash(FindRow<NUiText>(root, n, off, 24));
    row->setUiPaneAni(FindRow<NUiPane>(root, n, off, 16));
    row->setUiPaneFirst(FindRow<NUiPane>(root, n, off, 25));
    row->setUiTextFirstBonus(FindRow<NUiText>(root, n, off, 27));
    BindButton(row->getUiBtn(), cccontrol_selector(NUiScrollShop::OnInfoBtnUp), eUI_EVENT_TOUCH_UP_INSIDE);
    if (NUiPane* pane = row->getUiPaneAni()) {
        if (NKoAniAction* ani = NKoAniAction::createForUi("ui_nqb_Shop_item.nani", pane)) {
            row->setAniIcon(ani);
            // Held still until SetItemInfo knows which motion the article needs.
            ani->PauseMotion();
        }
    }
    if (NUiText* caption = FindRow<NUiText>(root, n, off, 26)) caption->SetTextTable(1635);
    m_UiList.push_back(std::move(row));
}

// The index is relative to the tab, while SetItemInfo expects a position in the whole table.
void NUiScrollShop::FillRow(int row, int index) {
    SetItemInfo(GetRow(row), GetCurStartShopIdx() + index);
}

// Takes a position in table order, not an article ID; the ID is read from the record and kept in
// the row. A position outside the table or a table not yet loaded leaves the row unchanged.
void NUiScrollShop::SetItemInfo(stUiShopItem* row, int position) {
    if (!row || position < 0 || position >= g_pNTblShop->GetCount() || !g_pNTblShop->IsLoadComplete()) return;
    const TblShop* rec = g_pNTblShop->GetRecordOrder(position);
    if (!rec) return;
    NMyInfo* me = g_pNMyInfo;
    row->m_nID = rec->nID;

    if (NUiText* name = row->getUiTextName()) {
        std::string text;
        // Type 7 is worded from its count, so a count of 5 reads "Buy 5 Monster Box Slot". Type
        // 200 shows its name without "Buy".
        if (rec->eType == 7)
            text = NFormat::Str("%s %d %s", "Buy", rec->nCount, "Monster Box Slot");
        else if (rec->eType == 200)
            text = rec->szName.str();
        else
            text = NFormat::Str("%s %s", "Buy", rec->szName.str());
        name->SetText(Bounded(text).c_str());
    }

    std::string info;
    float width = 134;
    // Type 10 has three states: not bought, bought while m_bVIP is off, and active. The active one
    // shows m_VIPDay and needs the wider text box.
    if (rec->eType == 10) {
        if (!me->m_bVIPCash) {
            // String 1220 is itself a format pattern, so it is filled with 30 first and the result
            // goes into the outer text.
            info = NFormat::Str("%s\n+ `color;242;61;61;%s`", "100 Quirbo Gem",
                                NFormat::Str(Str(1220).c_str(), 30));
        } else if (!me->m_bVIP) {
            info = Str(1676);
        } else {
            info = NFormat::Str(Str(1675).c_str(), me->m_VIPDay);
            width = 330;
        }
    } else if (rec->eType == 200) {
        info = NFormat::Str(Str(1731).c_str(), Str(10), 1);
    } else if (rec->nBonus < 1) {
        info = rec->szName.str();
    } else {
        info = NFormat::Str("%s\n+ `color;242;61;61;%s`", rec->szName.str(),
                            NFormat::Str(Str(1220).c_str(), int(rec->nBonus)));
    }
    if (NUiText* text = row->getUiTextInfo()) {
        text->SetText(Bounded(info).c_str());
        // Width and font size are set at every fill, because a reused row could still have the 330
        // width of an active type 10 article.
        text->setContentSize(engine::Size(width, text->getContentSize().height));
        text->SetFontSize(rec->eType == 200 || rec->eType == 10 ? 17 : 20);
    }

    // 1 gems, 2 gold, anything else a store purchase.
    const bool store = rec->ePriceType != 1 && rec->ePriceType != 2;
    // These three types get the real-price background whatever their price type is.
    const bool video = rec->eType == 200 || rec->eType == 201 || rec->eType == 202;
    if (NUiResizePane* bg = row->getUiResizeBtnBgReal()) bg->setVisible(store || video);
    if (NUiResizePane* bg = row->getUiResizeBtnBgCash()) bg->setVisible(!store && !video);
    if (NUiPane* icon = row->getUiPaneCashIcon()) icon->SetSprIdx(rec->ePriceType == 2 ? 26 : 25);
    // Type 200 writes to the real-price text even when its price type is 1 or 2.
    const bool cashText = !store && rec->eType != 200;
    NUiText* price = cashText ? row->getUiTextPriceCash() : row->getUiTextPriceReal();
    if (price) {
        const int value = rec->GetPrice();
        // A negative store price becomes 0 before the cast; as unsigned, -1 would turn into
        // 4294967295.
        price->SetText((store ? NHelper::GetCommaStringShop(static_cast<unsigned>(value < 0 ? 0 : value))
                              : NHelper::GetCommaString(value))
                           .c_str());
        // Types 201 and 202 replace the price just written with their remaining wait or "FREE".
        if (rec->eType == 201) price->SetText(Cooldown(me->m_CMCashSec).c_str());
        if (rec->eType == 202) price->SetText(Cooldown(me->m_CMGoldSec).c_str());
    }
    // Set both ways, so the button comes back when the row is given another article.
    if (NUiButton* buy = row->getUiBtn()) buy->setVisible(!(rec->eType == 10 && me->m_bVIP));
    if (NKoAniAction* ani = row->getAniIcon()) {
        if (NUiPane* pane = row->getUiPaneAni()) {
            // Undoes the pause from AddItem before the article's motion starts.
            ani->ResumeMotion();
            ani->PlayMotion(rec->nResID, pane);
        }
    }
    if (NUiPane* first = row->getUiPaneFirst()) first->setVisible(false);
}

// Finds the row by comparing button pointers and buys the ID stored at its last fill, so the
// current tab plays no part.
void NUiScrollShop::OnInfoBtnUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_UiList) {
        if (row->getUiBtn() == sender) {
            g_pNMyInfo->BuyItem(row->m_nID);
            return;
        }
    }
}

// Rewrites only the countdown texts of types 201 and 202, without repeating the layout and motion
// calls of SetItemInfo.
void NUiScrollShop::UpdateAdsTimer() {
    for (auto& row : m_UiList) {
        const TblShop* rec = g_pNTblShop->GetRecord(row->m_nID);
        if (!rec) return;
        NUiText* price = row->getUiTextPriceReal();
        if (!price) continue;
        if (rec->eType == 201) price->SetText(Cooldown(g_pNMyInfo->m_CMCashSec).c_str());
        if (rec->eType == 202) price->SetText(Cooldown(g_pNMyInfo->m_CMGoldSec).c_str());
    }
}
