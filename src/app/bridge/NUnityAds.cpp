/*
 * Hands the rewarded-video calls to NNative, replacing a null zone with an empty string.
 */
#include "app/bridge/NUnityAds.h"

#include "app/bridge/NNative.h"

NUnityAds* g_pNUnityAds = NSingleton<NUnityAds>::GetInstance();

bool NUnityAds::GetCanShowAds() {
    return NNative::GetCanShowUnityAds();
}

void NUnityAds::ShowAds(const char* zone, int id) {
    NNative::ShowUnityAds(zone ? zone : "", id);
}
