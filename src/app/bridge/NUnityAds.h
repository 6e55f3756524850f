#pragma once

#include "foundation/NSingleton.h"

// The rewarded-video bridge: both calls go straight to the host.
class NUnityAds {
public:
    // Whether the host can play a rewarded video now.
    bool GetCanShowAds();
    // The host reports the id back when the video ends (NMyInfo::OnUnityAdsPlayFinish).
    void ShowAds(const char* zone, int id);
};

extern NUnityAds* g_pNUnityAds;
