#include "app/bridge/NSocialBase.h"

#include "app/bridge/NNative.h"

NFacebook* g_pNFacebook = NSingleton<NFacebook>::GetInstance();
NGooglePlus* g_pNGooglePlus = NSingleton<NGooglePlus>::GetInstance();

void NGooglePlus::UnlockAchievement(const char* achievementId) {
    if (achievementId && *achievementId) NNative::GP_UnlockAchievement(achievementId);
}
