#include "app/startup/NPatch.h"

NPatch* g_pNPatch = NSingleton<NPatch>::GetInstance();
