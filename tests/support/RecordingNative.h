#pragma once

#include <string>
#include <vector>

#include "app/bridge/NNative.h"

namespace testsupport {

// A host that records every call as one line, "Name" or "Name(arg|arg)", and answers queries with
// settable values. Install it for the life of a test; the destructor uninstalls it.
class RecordingNative : public NNativeHost {
public:
    RecordingNative();
    ~RecordingNative() override;

    std::vector<std::string> calls;
    int Count(const std::string& name) const;  // calls with that name
    void Clear() { calls.clear(); }

    bool otherAudioPlaying = false;
    bool canShowAds = false;
    bool hasToken = false;
    // One network's token only (hasToken answers for both).
    bool facebookToken = false, googleToken = false;

    void StartIndicator() override;
    void StopIndicator() override;
    void ShowToast(const char* text) override;
    void CopyString2ClipBoard(const char* text) override;
    void OnPellwickXSellPopup(const char* text1, const char* text2) override;
    bool GetOtherAudioPlaying() override;
    void CreateMessageBox(int type, int buttonFlag, const char* title, const char* text, const char* label1,
                          const char* label2) override;
    void ShowWebView(int x, int y, int width, int height) override;
    void UpdateURL(const char* page) override;
    void SendEmail(const char* address) override;
    void openURL(const char* page) override;
    void RemoveWebView() override;
    bool FB_Initialize() override;
    bool FB_GetHasToken() override;
    void FB_Login() override;
    void FB_Logout() override;
    void FB_Unregister() override;
    void FB_GetUserInfo() override;
    void FB_Invite_Friend() override;
    void FB_GetFriendInfo() override;
    bool GP_Initialize() override;
    bool GP_GetHasToken() override;
    void GP_Login() override;
    void GP_Logout() override;
    void GP_Unregister() override;
    void GP_GetUserInfo() override;
    void GP_ShowAchievement() override;
    void GP_UnlockAchievement(const char* id) override;
    void GP_IncrementAchievement(const char* id, int steps) override;
    void InitInApp(const char* publicKey) override;
    void InAppPurchase(const char* productId) override;
    bool GetCanShowUnityAds() override;
    void ShowUnityAds(const char* zone, int value) override;
    void SetVisivleBanner(int visible, int flag) override;

private:
    void Record(const std::string& name, const std::vector<std::string>& args = {});
};

}  // namespace testsupport
