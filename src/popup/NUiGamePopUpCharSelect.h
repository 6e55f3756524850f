#pragma once

#include "popup/NUiGamePopUpBase.h"

// Placeholder of the new-account popup (type 13): its nickname page and its starter-monster page come with
// the popup itself; here it only knows which page it is on.
class NUiGamePopUpCharSelect : public NUiGamePopUpBase {
public:
    // Moves to the starter-monster page.
    virtual void GoCharSelect() { m_bCharSelect = true; }
    bool IsCharSelect() const { return m_bCharSelect; }

private:
    bool m_bCharSelect = false;
};
