#pragma once

#include <memory>
#include <vector>

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

struct TblEventShop;

// The event shop: the offers of the event-shop answer, one row each with its goods, bought strictly in
// order. Nothing in the game opens it.
class NUiGamePopUpEventShop : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_event_shop.ngui";
    static constexpr int kRowTagStep = 1000;
    static constexpr int kGoodTagBase = 10000;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void Clear() override;
    ~NUiGamePopUpEventShop() override;

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnInfoBtnUp(engine::Ref* sender, unsigned event);
    void OnCharBtnUp(engine::Ref* sender, unsigned event);

    // Offer `index` (table order, id `id`) may be bought now.
    static bool IsBuyable(int index, int id, int lastBoughtId);

    std::vector<std::unique_ptr<stUiEventShopItem>> m_ShopItem;

private:
    struct CharGood {
        engine::RefPtr<NUiButton> button;
        int species = 0;
    };
    void InitItem();
    void SetItem(stUiEventShopItem* row, const TblEventShop* offer, int rowOffset);
    // rowOffset: the tag offset of the row the goods belong to.
    void AddGoods(stUiEventShopItem* row, const TblEventShop* offer, int rowOffset);

    std::vector<CharGood> m_CharGoods;
};
