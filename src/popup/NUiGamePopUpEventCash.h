#pragma once

#include <string>

#include "popup/NUiGamePopUpVip.h"

// The timed gem offer: counts down to the event deadline and closes itself when it is reached.
class NUiGamePopUpEventCash : public NUiGamePopUpOffer {
public:
    static constexpr const char* kNgui = "gui_popup_evcash.ngui";
    static constexpr int kShopRow = 300;
    static constexpr int kCountdownTag = 14;

    void CustomizeByType() override;
    void UpdateTimeProc(float dt);

    // "mm:ss" of the time left; minutes run past 59.
    static std::string CountdownText(uint32_t msLeft);
    // The time left before the deadline on the millisecond tick, 0 once it has passed. The tick wraps
    // after 49 days, so the difference is taken modulo 2^32 and a deadline in the past reads as 0.
    static uint32_t TimeLeft(uint32_t deadline, uint32_t now);

protected:
    const char* Layout() const override { return kNgui; }
    void Texts(int (&ids)[3]) const override {
        ids[0] = 1686;
        ids[1] = 1685;
        ids[2] = 1677;
    }
    int ShopRow() const override { return kShopRow; }
};
