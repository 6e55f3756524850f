#pragma once

#include <deque>
#include <functional>
#include <string>

#include "app/bridge/NNative.h"

struct SDL_Window;

// The desktop's implementation of the host class: what a desktop can do it does (spinner flag, toasts,
// clipboard, message boxes, pages handed to the desktop's opener), and for the phone's services it has
// small stand-ins of its own, each drawn as a host box: a test store whose purchase data the stand-in game
// server verifies, a rewarded video that is a countdown, and a local test identity for the games-service
// and social log-ins. A service switched off (and whatever else the desktop lacks) answers through its
// failure path, so that nothing the game waits for stays blocked.
class DesktopNative : public NNativeHost {
public:
    // The stand-ins that answer as a phone's services would; off, a service answers as failed. A host
    // made in a test has them all off until it sets them.
    struct Services {
        bool store = false, video = false, login = false;
        bool pages = true;          // pages go to the desktop's opener; off, their address is shown
        bool storePending = false;  // every test-store payment is pending first, until the player settles it
        std::string storeKey;       // signs the test store's purchase data; without one the store fails
        float videoSeconds = 5;     // how long the rewarded video's countdown runs
    };
    void SetServices(Services services) { m_services = std::move(services); }
    const Services& GetServices() const { return m_services; }

    // The host's own boxes carry types of their own, apart from the game's box types (1 to 10).
    static constexpr int kBoxStore = 101, kBoxStorePending = 102, kBoxLogIn = 103, kBoxPage = 104,
                         kBoxVideo = 105;
    // What the test store answers through the game's purchase callback.
    static constexpr int kStoreFailed = 0, kStoreCancelled = 1, kStorePurchased = 2, kStorePending = 3;

    // A message box as the game asked for it (one button, label1, or two), or one of the host's own:
    // those answer through their own function and are always drawn by the overlay; one with a countdown
    // answers 0 when it runs out and 1 when the player closes it first.
    struct Box {
        int type = -1, buttons = 1;
        int serial = 0;  // counts the boxes asked for, so that a window can tell two boxes apart
        std::string title, text, label1, label2;
        std::function<void(int button)> answer;
        float countdown = 0;  // seconds left; the text tells them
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
    // Runs the front box's countdown on by the frame's time (its text tells the whole seconds left); the
    // box answers when it runs out.
    void AdvanceBoxes(float dt);

    // Pages the desktop's opener is handed; false when it cannot take the page (no opener). xdg-open by
    // default.
    using PageOpener = std::function<bool(const std::string& url)>;
    void SetPageOpener(PageOpener opener) { m_opener = std::move(opener); }
    // The box that shows a page's address, so that the player can copy it.
    void ShowPageBox(const std::string& url);

    // The local test identity of the log-ins, kept in the game's data folder: made on first use.
    struct Identity {
        std::string name, id;
        bool google = false, facebook = false;  // signed in with it (the phone's kept token)
    };
    static std::string IdentityPath();
    Identity LoadIdentity() const;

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
    enum class Network { Google, Facebook };
    void SocialLogin(Network network);
    void SocialUserInfo(Network network);
    void SocialSignOut(Network network, bool report);
    bool SocialToken(Network network) const;
    static void SocialEvent(Network network, int event, const char* text);
    void SaveIdentity(const Identity& identity) const;
    void StorePurchased(const std::string& productId);
    static void StoreAnswer(int code, const std::string& receipt = std::string());
    void OpenPage(const std::string& url);
    void PushHostBox(Box box);

    bool ShowNative(const Box& box, int& pressed) const;
    std::deque<Box> m_pending;
    int m_boxes = 0;
    Box m_none;
    NativeBox m_nativeBox;
    Services m_services;
    PageOpener m_opener;
    static void NotAvailable(const char* what);
    static bool OpenInBrowser(const std::string& url);

    SDL_Window* m_window = nullptr;
    bool m_spinner = false;
    std::string m_toast;
    unsigned m_toastTick = 0;
};

// Installs the desktop host (one per process) and returns it; the window may be set later.
DesktopNative& installDesktopNative(SDL_Window* window = nullptr);
