/*
 * Passes the banner's two switches on to the host through NNative.
 */
#include "app/bridge/NAdmob.h"

#include "app/bridge/NNative.h"

NAdmob* g_pNAdmob = NSingleton<NAdmob>::GetInstance();

void NAdmob::SetVisibleBanner(bool visible, bool flag) {
    NNative::SetVisivleBanner(visible ? 1 : 0, flag ? 1 : 0);
}
