#include "app/bridge/NPhotoMgr.h"

NPhotoMgr* g_pNPhotoMgr = NSingleton<NPhotoMgr>::GetInstance();
