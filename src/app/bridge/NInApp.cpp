#include "app/bridge/NInApp.h"

NInApp* g_pNInApp = NSingleton<NInApp>::GetInstance();
