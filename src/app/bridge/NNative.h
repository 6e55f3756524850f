#pragma once

#include <string>

// The host class "com/Torvelin/vx/NNative": every static method the library calls. A host (the desktop
// program, a test) installs an NNativeHost; a method the host does not override, or any call while no
// host is installed, does nothing, and a query then answers false.
class NNativeHost {
public:
    virtual ~NNativeHost() = default;

    virtual void StartIndicator() {}
    virtual void StopIndicator() {}
    virtual void ShowToast(const char* text) {}
    virtual void CopyString2ClipBoard(const char* text) {}
    virtual void OnPellwickXSellPopup(const char* text1, const char* text2) {}
    virtual bool GetOtherAudioPlaying() { return false; }
    virtual void CreateMessageBox(int type, int buttonFlag, const char* title, const char* text,
                                  const char* label1, const char* label2) {}
    virtual void ShowWebView(int x, int y, int width, int height) {}
    virtual void UpdateURL(const char* page) {}
    virtual void SendEmail(const char* address) {}
    virtual void openURL(const char* page) {}
    virtual void RemoveWebView() {}

    virtual bool FB_Initialize() { return false; }
    virtual bool FB_GetHasToken() { return false; }
    virtual void FB_Login() {}
    virtual void FB_Logout() {}
    virtual void FB_Unregister() {}
    virtual void FB_GetUserInfo() {}
    virtual void FB_Invite_Friend() {}
    virtual void FB_GetFriendInfo() {}

    virtual bool GP_Initialize() { return false; }
    virtual bool GP_GetHasToken() { return false; }
    virtual void GP_Login() {}
    virtual void GP_Logout() {}
    virtual void GP_Unregister() {}
    virtual void GP_GetUserInfo() {}
    virtual void GP_ShowAchievement() {}
    virtual void GP_UnlockAchievement(const char* id) {}
    virtual void GP_IncrementAchievement(const char* id, int steps) {}

    virtual void InitInApp(const char* publicKey) {}
    virtual void InAppPurchase(const char* productId) {}
    virtual bool GetCanShowUnityAds() { return false; }
    virtual void ShowUnityAds(const char* zone, int value) {}
    virtual void SetVisivleBanner(int visible, int flag) {}

    // The device's vibration (the engine's device service, carried out by the host; not a method of the
    // host class). Reached through NNative::GetHost by the stage.
    virtual void Vibrate(long long milliseconds) {}
};

class NNative {
public:
    // The host is not owned; null uninstalls.
    static void Install(NNativeHost* host);
    static NNativeHost* GetHost();
    // The push token of the general callback (type 4).

    static void StartIndicator();
    static void StopIndicator();
    static void ShowToast(const char* text);
    static void CopyString2ClipBoard(const char* text);
    static void OnPellwickXSellPopup(const char* text1, const char* text2);
    static bool GetOtherAudioPlaying();
    static void CreateMessageBox(int type, int buttonFlag, const char* title, const char* text,
                                 const char* label1, const char* label2);
    static void ShowWebView(int x, int y, int width, int height);
    static void UpdateURL(const char* page);
    static void SendEmail(const char* address);
    static void openURL(const char* page);
    static void RemoveWebView();

    static bool FB_Initialize();
    static bool FB_GetHasToken();
    static void FB_Login();
    static void FB_Logout();
    static void FB_Unregister();
    static void FB_GetUserInfo();
    static void FB_Invite_Friend();
    static void FB_GetFriendInfo();

    static bool GP_Initialize();
    static bool GP_GetHasToken();
    static void GP_Login();
    static void GP_Logout();
    static void GP_Unregister();
    static void GP_GetUserInfo();
    static void GP_ShowAchievement();
    static void GP_UnlockAchievement(const char* id);
    static void GP_IncrementAchievement(const char* id, int steps);

    static void InitInApp(const char* publicKey);
    static void InAppPurchase(const char* productId);
    static bool GetCanShowUnityAds();
    static void ShowUnityAds(const char* zone, int value);
    static void SetVisivleBanner(int visible, int flag);
};

// Formats into at most 255 bytes and hands the text to the host.
void ShowToast(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Copies the formatted text (at most 255 bytes) and shows string 157 as a toast with the copied text.
void CopyString2ClipBoard(const char* format, ...) __attribute__((format(printf, 1, 2)));
void OnPellwickXSellPopup(const char* text1, const char* text2);
bool GetOtherAudioPlaying();

// The six native callbacks the host calls. The first two parameters stand for the host's environment and
// class. Each is handed to the rendering thread and handled at the start of the next frame.
extern "C" {
void Java_com_Torvelin_vx_NNative_nativeFacebookCallback(void* env, void* cls, int event, int value,
                                                         const char* text);
void Java_com_Torvelin_vx_NNative_nativeGooglePlusCallback(void* env, void* cls, int event, int value,
                                                           const char* text);
void Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(void* env, void* cls, int type, const char* text,
                                                        int value);
void Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(void* env, void* cls, int type, int button);
void Java_com_Torvelin_vx_NNative_nativeDeviceIDCallback(void* env, void* cls, const char* text);
void Java_com_Torvelin_vx_NNative_nativeUnityAdsCallback(void* env, void* cls, int value);
}
