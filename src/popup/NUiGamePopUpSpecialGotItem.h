#pragma once

#include <string>

#include "popup/NUiGamePopUpBase.h"

// The special-draw result: the prize picture (a sheet and frame) and its text.
class NUiGamePopUpSpecialGotItem : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    void SetItemImage(const char* sheet, int frame) {
        m_ImageSheet = sheet ? sheet : "";
        m_ImageFrame = frame;
    }
    void SetTopText(const char* text) { m_TopText = text ? text : ""; }
    const std::string& GetImageSheet() const { return m_ImageSheet; }
    int GetImageFrame() const { return m_ImageFrame; }
    const std::string& GetTopText() const { return m_TopText; }

private:
    std::string m_ImageSheet;  // empty: no picture
    int m_ImageFrame = -1;
    std::string m_TopText;
};
