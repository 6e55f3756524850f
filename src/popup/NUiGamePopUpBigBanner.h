#pragma once

#include "popup/NUiGamePopUpBase.h"

// The lobby's big banner: the picture the banner answer chose; a tap opens its page and leaves the window
// open.
class NUiGamePopUpBigBanner : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_banner.ngui";

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnBannerUp(engine::Ref* sender, unsigned event);
};
