#pragma once

#include "engine/scene/Node.h"

// The shop list: only the refresh of the rewarded-video timers, counted.
class NUiScrollShop : public engine::Node {
public:
    void UpdateAdsTimer() { ++m_UpdateAdsTimerCount; }
    // Rebuilds the rows after a purchase changed them; nothing until the list is built.
    virtual void ReUpdateList() {}

    int m_UpdateAdsTimerCount = 0;
};
