#pragma once

#include "popup/NUiGamePopUpBase.h"

// The capsule machine: the draw kind (0 friend points, 1 gems) and how many capsules it
// shows.
class NUiGamePopUpGotcha : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    virtual void SetGotchaType(int kind, int count) {
        m_GotchaType = kind;
        m_Count = count;
    }
    int GetGotchaType() const { return m_GotchaType; }
    int GetCount() const { return m_Count; }

private:
    int m_GotchaType = 0;
    int m_Count = 0;
};
