#pragma once

#include "popup/NUiGamePopUpBase.h"

// The rating window: one to five stars, reported; a high rating also opens the store page.
class NUiGamePopUpStarPoint : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_starpoint.ngui";
    static constexpr int kFrameStarOn = 125, kFrameStarOff = 124;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    void OnStarBtn(engine::Ref* sender, unsigned event);
    void OnSubmitBtn(engine::Ref* sender, unsigned event);
    int GetStarPoint() const { return m_StarPoint; }

    // Only web pages may be handed to the web view.
    static bool IsWebPage(const std::string& page);

private:
    void UpdateStar();

    int m_StarPoint = 0;
};
