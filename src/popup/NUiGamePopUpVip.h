#pragma once

#include "popup/NUiGamePopUpBase.h"

// What the VIP and timed gem offers share: a close button with its label, a buy button for one shop row and
// three fixed texts.
class NUiGamePopUpOffer : public NUiGamePopUpBase {
public:
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnBuyUp(engine::Ref* sender, unsigned event);

protected:
    virtual const char* Layout() const = 0;
    // The string ids of tags 12, 4 and 7.
    virtual void Texts(int (&ids)[3]) const = 0;
    virtual int ShopRow() const = 0;
};

// The VIP pack; nothing in the game opens it.
class NUiGamePopUpVip : public NUiGamePopUpOffer {
public:
    static constexpr const char* kNgui = "gui_popup_vip.ngui";
    static constexpr int kShopRow = 1;

protected:
    const char* Layout() const override { return kNgui; }
    void Texts(int (&ids)[3]) const override {
        ids[0] = 1678;
        ids[1] = 1679;
        ids[2] = 1677;
    }
    int ShopRow() const override { return kShopRow; }
};
