/*
 * Defines the global pointer to the NInApp that NSingleton hands out.
 */
#include "app/NInApp.h"

NInApp* g_pNInApp = NSingleton<NInApp>::GetInstance();
