#pragma once

#include "popup/NUiGamePopUpBase.h"

// The new-account popup: whether it has reached its welcome page.
class NUiGamePopUpCharSelect : public NUiGamePopUpBase {
public:
    virtual void OnGoWelcome() { m_bWelcome = true; }
    bool IsWelcome() const { return m_bWelcome; }

private:
    bool m_bWelcome = false;
};
