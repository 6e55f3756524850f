#pragma once

#include <deque>
#include <functional>
#include <string>

#include "app/bridge/NNative.h"

struct SDL_Window;

// The desktop's implementation of the host class: what a desktop can do it does (spinner flag, toasts,
// clipboard, message boxes, opening http/https pages in the browser); everything else says plainly on the
// console that it is not available and, where the game waits for an answer, answers as a failure so that
// nothing stays blocked.
class DesktopNative : public NNativeHost {
public:
    // A message box as the game asked for it: one button (label1) or two.
    struct Box {
        int type = -1, buttons = 1;
        int serial = 0;  // counts the boxes asked for, so that a window can tell two boxes apart
        std::string title, text, label1, label2;
    };
    // Shows the box natively and waits for it: true with the pressed button (0, 1, or -1 when closed
    // without one), false when the desktop cannot show it. SDL's box on the window by default.
    using NativeBox = std::function<bool(const Box& box, int& pressed)>;
    void SetNativeBox(NativeBox show) { m_nativeBox = std::move(show); }

    // The window that message boxes belong to; without one they are reported on the console only.
    void SetWindow(SDL_Window* window) { m_window = window; }

    // For the window to draw: the spinner while a busy request runs, the last toast and when it came.
    bool IsSpinnerShown() const { return m_spinner; }
    const std::string& GetToast() const { return m_toast; }
    unsigned GetToastTick() const { return m_toastTick; }

    // True when the text is an http or https URL that may be handed to the browser.
    static bool IsOpenableUrl(const std::string& url);
    // What a phone's host reports when the game starts: the device's id and its country. Run before the
    // game launches, so that the country only chooses the language of a first run and never overrides a
    // language the player saved.
    void ReportDevice();
    // The region of a locale name ("ja_JP.UTF-8" gives "JP"); empty for "C", "POSIX" or no region.
    static std::string CountryOfLocale(const char* locale);
    // A stable id of this machine for this game: a hash of the machine id, never the machine id itself;
    // empty when the machine has none.
    static std::string DeviceIdOfMachine(const std::string& machineId);
    // A box the desktop could not show natively (or any box without a window) waits here, drawn by the
    // host's overlay, until the player (or a scripted start) answers it; its type, or -1.
    int GetPendingBox() const { return m_pending.empty() ? -1 : m_pending.front().type; }
    // The front waiting box (a box of type -1 when none waits); later ones wait behind it.
    const Box& GetPendingBoxData() const { return m_pending.empty() ? m_none : m_pending.front(); }
    // Presses a button (0 or 1, the first when the box has one) of the waiting box; false when none waits.
    bool AnswerPendingBox(int button);

    void StartIndicator() override;
    void StopIndicator() override;
    void ShowToast(const char* text) override;
    void CopyString2ClipBoard(const char* text) override;
    void OnPellwickXSellPopup(const char* text1, const char* text2) override;
    bool GetOtherAudioPlaying() override { return false; }
    void CreateMessageBox(int type, int buttonFlag, const char* title, const char* text, const char* label1,
                          const char* label2) override;
    void ShowWebView(int x, int y, int width, int height) override;
    void UpdateURL(const char* page) override;
    void SendEmail(const char* address) override;
    void openURL(const char* page) override;
    void RemoveWebView() override;

    bool FB_Initialize() override;
    bool FB_GetHasToken() override { return false; }
    void FB_Login() override;
    void FB_Logout() override;
    void FB_Unregister() override;
    void FB_GetUserInfo() override;
    void FB_Invite_Friend() override;
    void FB_GetFriendInfo() override;
    bool GP_Initialize() override;
    bool GP_GetHasToken() override { return false; }
    void GP_Login() override;
    void GP_Logout() override;
    void GP_Unregister() override;
    void GP_GetUserInfo() override;
    void GP_ShowAchievement() override;
    void GP_UnlockAchievement(const char* id) override;
    void GP_IncrementAchievement(const char* id, int steps) override;
    void InitInApp(const char* publicKey) override;
    void InAppPurchase(const char* productId) override;
    bool GetCanShowUnityAds() override { return false; }
    void ShowUnityAds(const char* zone, int value) override;
    void SetVisivleBanner(int visible, int flag) override;

private:
    bool ShowNative(const Box& box, int& pressed) const;
    std::deque<Box> m_pending;
    int m_boxes = 0;
    Box m_none;
    NativeBox m_nativeBox;
    static void NotAvailable(const char* what);
    static bool OpenInBrowser(const std::string& url);

    SDL_Window* m_window = nullptr;
    bool m_spinner = false;
    std::string m_toast;
    unsigned m_toastTick = 0;
};

// Installs the desktop host (one per process) and returns it; the window may be set later.
DesktopNative& installDesktopNative(SDL_Window* window = nullptr);
