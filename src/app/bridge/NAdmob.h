#pragma once

#include "foundation/NSingleton.h"

// The banner advertisement bridge: the lobby, the quest screen and the battle show and hide the banner.
class NAdmob {
public:
    // Both values go to the host as integers.
    void SetVisibleBanner(bool visible, bool flag);
};

extern NAdmob* g_pNAdmob;
