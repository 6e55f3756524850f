#pragma once

#include "popup/NUiGamePopUpBase.h"

// Placeholder of the guild-creation window (the catalogue opens nothing for it yet): its mode, creating a
// guild or editing the player's own.
class NUiGamePopUpGuildCreate : public NUiGamePopUpBase {
public:
    virtual void SetCreateMode(bool create) { m_bCreateMode = create; }
    bool GetCreateMode() const { return m_bCreateMode; }

private:
    bool m_bCreateMode = true;
};
