/*
 * Fills the banner layout from the account model. The picture frame is read once, while the window
 * is being set up, but the page address is read at the tap, so a later change of the address takes
 * effect and one of the picture does not.
 */
#include "popup/NUiGamePopUpBigBanner.h"

#include "app/bridge/NWebView.h"
#include "model/NMyInfo.h"
#include "lobby/NUiGameOption.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

bool NUiGamePopUpBigBanner::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpBigBanner::CustomizeByType() {
    // The handlers capture this window, so the buttons must not fire after it is gone.
    if (auto* close = dynamic_cast<NUiButton*>(GetFindTagUi(4)))
        close->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnCloseUp(s, e); },
                                          eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* label = dynamic_cast<NUiText*>(GetFindTagUi(6))) label->SetTextTable(1078);
    if (auto* banner = dynamic_cast<NUiButton*>(GetFindTagUi(7))) {
        banner->SetSprIdx(g_pNMyInfo->m_BannerIcon);
        banner->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnBannerUp(s, e); },
                                           eUI_EVENT_TOUCH_UP_INSIDE);
    }
}

void NUiGamePopUpBigBanner::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

// The page comes from the server: like the option screen's banner, only a web page goes to the browser.
void NUiGamePopUpBigBanner::OnBannerUp(engine::Ref*, unsigned) {
    const std::string& page = g_pNMyInfo->m_BannerURL;
    // An address that IsWebPage refuses makes the tap do nothing.
    if (NUiGameOption::IsWebPage(page)) g_pNWebView->OpenURL(page.c_str());
}
