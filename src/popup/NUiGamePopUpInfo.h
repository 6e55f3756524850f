#pragma once

#include "popup/NUiGamePopUpBase.h"

// The monster card: the lock state it shows.
class NUiGamePopUpInfo : public NUiGamePopUpBase {
public:
    virtual void SetLock(bool locked) { m_bLock = locked; }
    bool IsLock() const { return m_bLock; }

private:
    bool m_bLock = false;
};
