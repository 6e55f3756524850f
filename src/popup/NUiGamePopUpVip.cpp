/*
 * Runs one shop offer from three hooks of the derived class: the layout, the text ids and the shop
 * row. CustomizeByType connects the widgets by tag; a buy press hands the row to g_pNMyInfo and
 * does not itself hide the popup.
 */
#include "popup/NUiGamePopUpVip.h"

#include "model/NMyInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

bool NUiGamePopUpOffer::Init(eUI_POPUP_TYPE type) {
    SetNguiName(Layout());
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpOffer::CustomizeByType() {
    // A missing tag or a widget of another type gives null here and is skipped.
    if (auto* close = dynamic_cast<NUiButton*>(GetFindTagUi(8)))
        close->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnCloseUp(s, e); },
                                          eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* label = dynamic_cast<NUiText*>(GetFindTagUi(10))) label->SetTextTable(1078);
    if (auto* buy = dynamic_cast<NUiButton*>(GetFindTagUi(5)))
        buy->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnBuyUp(s, e); },
                                        eUI_EVENT_TOUCH_UP_INSIDE);
    int ids[3] = {};
    Texts(ids);
    // Paired by position with ids: NUiGamePopUpVip puts 1678 on tag 12, 1679 on tag 4 and 1677 on
    // tag 7.
    const int tags[3] = {12, 4, 7};
    for (int k = 0; k < 3; ++k)
        if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(tags[k]))) text->SetTextTable(ids[k]);
}

void NUiGamePopUpOffer::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpOffer::OnBuyUp(engine::Ref*, unsigned) {
    g_pNMyInfo->BuyItem(ShopRow());
}
