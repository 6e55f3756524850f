#pragma once

#include "engine/scene/Node.h"

// Placeholder of the shop list: only the refresh of the rewarded-video timers.
class NUiScrollShop : public engine::Node {
public:
    void UpdateAdsTimer() { ++m_UpdateAdsTimerCount; }

    int m_UpdateAdsTimerCount = 0;
};
