/*
 * Hands the banner's two switches to NNative as 1 or 0.
 */
#include "app/NAdmob.h"

#include "app/NNative.h"

NAdmob* g_pNAdmob = NSingleton<NAdmob>::GetInstance();

void NAdmob::SetVisibleBanner(bool visible, bool flag) {
    NNative::SetVisivleBanner(visible ? 1 : 0, flag ? 1 : 0);
}
