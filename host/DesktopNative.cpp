#include "DesktopNative.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

void DesktopNative::NotAvailable(const char* what) {
    std::fprintf(stderr, "[host] %s is not available on the desktop\n", what);
}

bool DesktopNative::IsOpenableUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// The URL is one argument of xdg-open, never a shell's input.
bool DesktopNative::OpenInBrowser(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        std::fprintf(stderr, "[host] refusing to open a page that is not an http or https URL\n");
        return false;
    }
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "[host] cannot start xdg-open to show %s\n", url.c_str());
        return false;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string DesktopNative::CountryOfLocale(const char* locale) {
    if (!locale) return std::string();
    const char* p = std::strchr(locale, '_');
    if (!p) return std::string();
    std::string country;
    for (++p; *p && *p != '.' && *p != '@'; ++p) {
        if (!std::isalpha(static_cast<unsigned char>(*p))) return std::string();
        country += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return country.size() == 2 ? country : std::string();
}

std::string DesktopNative::DeviceIdOfMachine(const std::string& machineId) {
    std::string id;
    for (char c : machineId)
        if (std::isxdigit(static_cast<unsigned char>(c))) id += c;
    if (id.empty()) return std::string();
    // FNV-1a over the game's own prefix and the id: the server sees a value of this game only.
    uint64_t h = 14695981039346656037ull;
    for (char c : std::string("quirbos-device:") + id) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

void DesktopNative::ReportDevice() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string line;
        if (!file || !std::getline(file, line)) continue;
        std::string id = DeviceIdOfMachine(line);
        if (id.empty()) continue;
        Java_com_Torvelin_vx_NNative_nativeDeviceIDCallback(nullptr, nullptr, id.c_str());
        break;
    }
    // The locale's order of precedence for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string country = CountryOfLocale(value);
        if (!country.empty())
            Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 2, country.c_str(), 0);
        break;
    }
}

void DesktopNative::StartIndicator() {
    m_spinner = true;
}
void DesktopNative::StopIndicator() {
    m_spinner = false;
}

void DesktopNative::ShowToast(const char* text) {
    m_toast = text ? text : "";
    m_toastTick = SDL_GetTicks();
    std::fprintf(stderr, "[toast] %s\n", m_toast.c_str());
}

void DesktopNative::CopyString2ClipBoard(const char* text) {
    if (SDL_SetClipboardText(text ? text : "") != 0)
        std::fprintf(stderr, "[host] clipboard not available: %s\n", SDL_GetError());
}

void DesktopNative::OnPellwickXSellPopup(const char*, const char*) {
    NotAvailable("the cross-sell offer");
}

bool DesktopNative::ShowNative(const Box& box, int& pressed) const {
    if (m_nativeBox) return m_nativeBox(box, pressed);
    if (!m_window) return false;
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, box.label1.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, box.label2.c_str()},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = m_window;
    data.title = box.title.c_str();
    data.message = box.text.c_str();
    data.numbuttons = box.buttons;
    data.buttons = buttons;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "[host] no native message box (%s): the window shows it\n", SDL_GetError());
        return false;
    }
    return true;
}

void DesktopNative::CreateMessageBox(int type, int buttonFlag, const char* title, const char* text,
                                     const char* label1, const char* label2) {
    Box box;
    box.type = type;
    box.serial = ++m_boxes;
    box.buttons = buttonFlag == 1 ? 2 : 1;
    box.title = title ? title : "";
    box.text = text ? text : "";
    box.label1 = label1 ? label1 : "";
    box.label2 = label2 ? label2 : "";
    int pressed = -1;
    if (ShowNative(box, pressed)) {
        // Closed without a button: nothing is reported, as on the phone.
        if (pressed == 0 || (pressed == 1 && box.buttons == 2))
            Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(nullptr, nullptr, type, pressed);
        return;
    }
    // Nobody would see a box the desktop cannot show, and the game would wait for ever on it: the
    // overlay draws it instead, one after the other.
    std::fprintf(stderr, "[host] message box %d: %s / %s\n", type, box.title.c_str(), box.text.c_str());
    m_pending.push_back(std::move(box));
}

bool DesktopNative::AnswerPendingBox(int button) {
    if (m_pending.empty()) return false;
    const int type = m_pending.front().type;
    if (button != 0 && (button != 1 || m_pending.front().buttons < 2)) button = 0;
    m_pending.pop_front();
    std::fprintf(stderr, "[host] message box %d answered with button %d\n", type, button);
    Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(nullptr, nullptr, type, button);
    return true;
}

// No page can be embedded: the page goes to the browser, and the web view reports itself opened and
// closed at once so that the busy indicator it holds is released.
void DesktopNative::ShowWebView(int, int, int, int) {}

void DesktopNative::UpdateURL(const char* page) {
    std::string url = page ? page : "";
    OpenInBrowser(url);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 0, url.c_str(), 0);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 1, "", 0);
}

void DesktopNative::SendEmail(const char*) {
    NotAvailable("the e-mail composer");
}
void DesktopNative::openURL(const char* page) {
    OpenInBrowser(page ? page : "");
}
void DesktopNative::RemoveWebView() {}

bool DesktopNative::FB_Initialize() {
    NotAvailable("Facebook");
    return false;
}
// Social log-in fails at once, through the same events a phone reports, so no busy indicator stays up.
void DesktopNative::FB_Login() {
    NotAvailable("Facebook log-in");
    Java_com_Torvelin_vx_NNative_nativeFacebookCallback(nullptr, nullptr, 1, 0, "");
}
void DesktopNative::FB_Logout() {
    NotAvailable("Facebook log-out");
}
void DesktopNative::FB_Unregister() {
    NotAvailable("Facebook");
}
void DesktopNative::FB_GetUserInfo() {
    NotAvailable("Facebook user information");
    Java_com_Torvelin_vx_NNative_nativeFacebookCallback(nullptr, nullptr, 7, 0, "");
}
void DesktopNative::FB_Invite_Friend() {
    NotAvailable("Facebook invitations");
}
void DesktopNative::FB_GetFriendInfo() {
    NotAvailable("Facebook friends");
}
bool DesktopNative::GP_Initialize() {
    NotAvailable("the games service");
    return false;
}
void DesktopNative::GP_Login() {
    NotAvailable("games-service log-in");
    Java_com_Torvelin_vx_NNative_nativeGooglePlusCallback(nullptr, nullptr, 1, 0, "");
}
void DesktopNative::GP_Logout() {
    NotAvailable("games-service log-out");
}
void DesktopNative::GP_Unregister() {
    NotAvailable("the games service");
}
void DesktopNative::GP_GetUserInfo() {
    NotAvailable("games-service user information");
    Java_com_Torvelin_vx_NNative_nativeGooglePlusCallback(nullptr, nullptr, 7, 0, "");
}
void DesktopNative::GP_ShowAchievement() {
    NotAvailable("achievements");
}
void DesktopNative::GP_UnlockAchievement(const char*) {}
void DesktopNative::GP_IncrementAchievement(const char*, int) {}
void DesktopNative::InitInApp(const char*) {
    NotAvailable("the store");
}

// The purchase object waits for a result: it gets a failure at once.
void DesktopNative::InAppPurchase(const char*) {
    NotAvailable("the store");
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, "", 0);
}

// No advertisement fills on the desktop: GetCanShowUnityAds answers false, and a video asked for anyway
// never finishes, so no reward is claimed.
void DesktopNative::ShowUnityAds(const char*, int) {
    NotAvailable("rewarded videos");
}
void DesktopNative::SetVisivleBanner(int, int) {}

DesktopNative& installDesktopNative(SDL_Window* window) {
    static DesktopNative host;
    host.SetWindow(window);
    NNative::Install(&host);
    return host;
}
