/*
 * Runs the offer's countdown from a scheduled callback, which rewrites the text until the deadline
 * and then stops itself and closes the window.
 */
#include "popup/NUiGamePopUpEventCash.h"

#include "foundation/CMyTime.h"
#include "foundation/NFormat.h"
#include "model/NMyInfo.h"
#include "ui/NUiText.h"

namespace {
constexpr const char* kTimeKey = "NUiGamePopUpEventCash::UpdateTimeProc";
}

void NUiGamePopUpEventCash::CustomizeByType() {
    NUiGamePopUpOffer::CustomizeByType();
    schedule([this](float dt) { UpdateTimeProc(dt); }, kTimeKey);
}

uint32_t NUiGamePopUpEventCash::TimeLeft(uint32_t deadline, uint32_t now) {
    // With now at 0xFFFFFFFB and a deadline of 5 this gives 10. A deadline of 1000 at 1500 wraps
    // to 0xFFFFFE0C, which is in the upper half and reads as 0.
    const uint32_t left = deadline - now;
    return left < 0x80000000u ? left : 0;
}

std::string NUiGamePopUpEventCash::CountdownText(uint32_t msLeft) {
    // Part seconds are dropped: 3725900 ms is 3725 s, shown as "62:05".
    const int s = static_cast<int>(msLeft / 1000);
    return NFormat::Str("%02d:%02d", s / 60, s % 60);
}

void NUiGamePopUpEventCash::UpdateTimeProc(float) {
    auto* text = dynamic_cast<NUiText*>(GetFindTagUi(kCountdownTag));
    if (!text || IsClosing()) return;
    const uint32_t left = TimeLeft(g_pNMyInfo->m_EventShopTime, GetTickCount());
    if (left == 0) {
        // Stopped first, so the callback does not close the window again.
        unschedule(kTimeKey);
        SetUiVisible(false);
        return;
    }
    text->SetText(CountdownText(left).c_str());
}
