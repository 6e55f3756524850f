#pragma once

#include "anim/NKoAniAction.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

// One shop row.
struct stUiShopItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiText, UiTextInfo)
    NUI_HOLD(NUiResizePane, UiResizeBtnBgReal)
    NUI_HOLD(NUiResizePane, UiResizeBtnBgCash)
    NUI_HOLD(NUiText, UiTextPriceReal)
    NUI_HOLD(NUiText, UiTextPriceCash)
    NUI_HOLD(NUiPane, UiPaneAni)
    NUI_HOLD(NKoAniAction, AniIcon)
    NUI_HOLD(NUiPane, UiPaneFirst)
    NUI_HOLD(NUiText, UiTextFirstBonus)
    // The currency mark beside a game-currency price: gems and gold differ.
    NUI_HOLD(NUiPane, UiPaneCashIcon)
public:
    virtual ~stUiShopItem() { Clear(); }
    void Clear();
    int m_nID = 0;
};

// The shop list: the articles of the shop tab shown (gems, monster-box slots, hearts).
class NUiScrollShop : public NUiScrollList<stUiShopItem> {
public:
    using stUiShopItem = ::stUiShopItem;

    int GetCurSubType();
    int GetCutMaxShopCount();
    int GetCurStartShopIdx();
    void SetItemInfo(stUiShopItem* row, int position);
    void OnInfoBtnUp(engine::Ref* sender, unsigned event);
    virtual void UpdateAdsTimer();

    int GetMaxUiItemCount() override { return GetCutMaxShopCount(); }
    void AddItem() override;

protected:
    void FillRow(int row, int index) override;
};
