#pragma once

#include "popup/NUiGamePopUpBase.h"

// Placeholder of the new-account popup (type 13): its nickname, starter-monster and welcome pages come with
// the popup itself; here it only knows which page it has reached.
class NUiGamePopUpCharSelect : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    // Moves to the starter-monster page.
    virtual void GoCharSelect() { m_bCharSelect = true; }
    // Moves to the welcome page once the starter is chosen.
    virtual void OnGoWelcome() { m_bWelcome = true; }
    bool IsCharSelect() const { return m_bCharSelect; }
    bool IsWelcome() const { return m_bWelcome; }

private:
    bool m_bCharSelect = false;
    bool m_bWelcome = false;
};
