/*
 * Defines the global pointer to the NPatch that NSingleton hands out.
 */
#include "app/NPatch.h"

NPatch* g_pNPatch = NSingleton<NPatch>::GetInstance();
