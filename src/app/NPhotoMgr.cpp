/*
 * Defines the global pointer to the NPhotoMgr that NSingleton hands out.
 */
#include "app/NPhotoMgr.h"

NPhotoMgr* g_pNPhotoMgr = NSingleton<NPhotoMgr>::GetInstance();
