/*
 * Answers the game's calls for phone services on a desktop: message boxes, pages, device facts,
 * log-ins, purchases and rewarded videos. Results return to the game through the Java_ callbacks.
 * A question to the player becomes a Box; the game's own boxes try the native dialog first, while
 * those made by the host go straight into the m_pending queue. The front box is settled by
 * AnswerPendingBox, or by AdvanceBoxes when its countdown ends, and only then does its answer
 * function or the game's callback run. m_services says which test services are on.
 */
#include "DesktopNative.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "net/NJsonText.h"
#include "tools/lib/StoreReceipt.h"

// POSIX leaves this declaration to the program. The opener is given the same environment, so it
// finds the user's desktop session.
extern char** environ;

void DesktopNative::NotAvailable(const char* what) {
    std::fprintf(stderr, "[host] %s is not available on the desktop\n", what);
}

// Accepts lower-case http and https prefixes only, so an accepted URL cannot start with a dash and
// be taken for an option by the opener. Spaces and control characters are refused; bytes above
// 0x7F pass.
bool DesktopNative::IsOpenableUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// The URL is one argument of xdg-open, never a shell's input. An opener that finds nothing to show the page
// with says so by its exit status: the address is shown then, at the next frame.
bool DesktopNative::OpenInBrowser(const std::string& url) {
    char program[] = "xdg-open";
    // The argument array wants writable strings, hence the local copies; the child has its own
    // once it is started.
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    // False means the opener did not start. True says only that it did: a later failure arrives
    // through the thread below.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // Waiting blocks until the opener ends, so it is done off the main thread, and it also reaps
    // the child. The URL is captured by value because the caller's string may be gone by then.
    std::thread([pid, url] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        // The box queue has no lock, so the box is pushed from the main queue. The host is looked
        // up at that moment, and nothing is shown if another kind is installed.
        engine::MainQueue::getInstance().post([url] {
            if (auto* host = dynamic_cast<DesktopNative*>(NNative::GetHost())) host->ShowPageBox(url);
        });
    }).detach();
    return true;
}

// Takes the two letters after the underscore, in upper case: "de_AT.UTF-8" gives "AT". "C" has no
// underscore and "es_419" has digits there, so both give an empty string.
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

// Only the hex digits of the id count, so hyphens and line ends do not change the result. An id
// without any gives an empty string, which the caller takes as none.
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
    // Sixteen digits and the closing zero. The padding keeps leading zeros, so the text has the
    // same length for every hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

void DesktopNative::ReportDevice() {
    // The first file that yields an id wins; one that is absent, empty or without hex digits
    // passes the turn to the next.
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
        // A variable set to nothing counts as unset.
        if (!value || !*value) continue;
        std::string country = CountryOfLocale(value);
        if (!country.empty())
            Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 2, country.c_str(), 0);
        // The first variable with a value decides, even when it names no country: with LC_ALL=C
        // and LANG=de_DE nothing is reported.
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

// True means the box was shown and closed, with the button in pressed; false leaves it to the
// caller to show the box another way. An installed m_nativeBox takes the place of SDL's dialog,
// and without a window there is no dialog at all.
bool DesktopNative::ShowNative(const Box& box, int& pressed) const {
    if (m_nativeBox) return m_nativeBox(box, pressed);
    if (!m_window) return false;
    // Both buttons are filled in, and numbuttons below tells SDL how many to use. The ids 0 and 1
    // are the button numbers the game is told.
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
    // Blocks until the box is closed. The texts are pointers into box, which the caller keeps
    // alive for that time.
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
    // Only a flag of 1 asks for two buttons; any other value gives one.
    box.buttons = buttonFlag == 1 ? 2 : 1;
    box.title = title ? title : "";
    box.text = text ? text : "";
    box.label1 = label1 ? label1 : "";
    box.label2 = label2 ? label2 : "";
    // Stays outside the button numbers unless a button is pressed, which is how a box closed
    // without one is recognised below.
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

// For the host's own boxes, which skip the native dialog. The serial comes from the same counter
// as the game's boxes, so no two share a number.
void DesktopNative::PushHostBox(Box box) {
    box.serial = ++m_boxes;
    std::fprintf(stderr, "[host] %s: %s\n", box.title.c_str(), box.text.c_str());
    m_pending.push_back(std::move(box));
}

bool DesktopNative::AnswerPendingBox(int button) {
    if (m_pending.empty()) return false;
    // Taken out of the queue before its answer runs, because the answer may push another box, as a
    // pending payment does.
    Box box = std::move(m_pending.front());
    m_pending.pop_front();
    // Any press on a box with a countdown counts as closing it early. On a box with one button
    // every number becomes 0, so an answer of 1 cannot report a button that is not there.
    if (box.countdown > 0)
        button = 1;  // closed before its end
    else if (button != 0 && (button != 1 || box.buttons < 2))
        button = 0;
    std::fprintf(stderr, "[host] box %d answered with button %d\n", box.type, button);
    // A host box carries its own answer function; a box of the game has none and is reported by
    // its type.
    if (box.answer)
        box.answer(button);
    else
        Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(nullptr, nullptr, box.type, button);
    return true;
}

namespace {

std::string VideoText(float secondsLeft) {
    // Rounded up, so 4.2 shows as 5 and the text does not reach 0 while the video still runs.
    const int whole = static_cast<int>(std::ceil(secondsLeft));
    return "A video is playing: " + std::to_string(whole) + " s left.\nClosed early, it gives no reward.";
}

}  // namespace

// Only the front box counts down: a video queued behind another box keeps its full time until it
// is in front. With 1 s left and steps of 0.4 s, the third step brings it below zero and finishes
// it.
void DesktopNative::AdvanceBoxes(float dt) {
    if (m_pending.empty() || m_pending.front().countdown <= 0) return;
    Box& box = m_pending.front();
    box.countdown -= dt;
    if (box.countdown > 0) {
        box.text = VideoText(box.countdown);
        return;
    }
    // Moved out first, since pop_front destroys the element box refers to. The answer 0 can come
    // to a countdown box only from here, and it means watched to the end.
    Box done = std::move(box);
    m_pending.pop_front();
    if (done.answer) done.answer(0);
}

void DesktopNative::ShowPageBox(const std::string& url) {
    Box box;
    box.type = kBoxPage;
    box.buttons = 2;
    box.title = "Page";
    box.text = "This page cannot be shown here. Its address:\n" + url;
    box.label1 = "Copy";
    box.label2 = "Close";
    // The box outlives this call, so the answer keeps its own copy of the address.
    box.answer = [this, url](int button) {
        if (button != 0) return;
        CopyString2ClipBoard(url.c_str());
        ShowToast("The address is copied.");
    };
    PushHostBox(std::move(box));
}

// A refused URL leaves only a line in the log. For an accepted one, pages switched off or an
// opener that does not start lead to the box with the address.
void DesktopNative::OpenPage(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        std::fprintf(stderr, "[host] refusing to open a page that is not an http or https URL\n");
        return;
    }
    // With pages switched off neither opener is called; m_opener, when set, replaces the browser.
    const bool opened = m_services.pages && (m_opener ? m_opener(url) : OpenInBrowser(url));
    if (!opened) ShowPageBox(url);
}

// No page can be embedded: the page goes to the browser, and the web view reports itself opened and
// closed at once so that the busy indicator it holds is released.
void DesktopNative::ShowWebView(int, int, int, int) {}

void DesktopNative::UpdateURL(const char* page) {
    std::string url = page ? page : "";
    OpenPage(url);
    // Both reports are sent whatever became of the page, opened (0) before closed (1); without
    // them the game's indicator would stay.
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 0, url.c_str(), 0);
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 1, "", 0);
}

void DesktopNative::SendEmail(const char*) {
    NotAvailable("the e-mail composer");
}
void DesktopNative::openURL(const char* page) {
    OpenPage(page ? page : "");
}
void DesktopNative::RemoveWebView() {}

std::string DesktopNative::IdentityPath() {
    return engine::FileUtils::getInstance().getWritablePath() + "test-identity.json";
}

// Reads the file on every call, so a change saved a moment ago is seen at once. The id must be a
// non-empty string and the name a string, or a new identity replaces the file; a log-in flag that
// is absent or not a boolean counts as signed out.
DesktopNative::Identity DesktopNative::LoadIdentity() const {
    Identity identity;
    std::ifstream in(IdentityPath(), std::ios::binary);
    NJson::Value kept;
    if (in &&
        NJsonParse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), kept) &&
        kept.isObject() && kept["id"].isString() && !kept["id"].asString().empty() &&
        kept["name"].isString()) {
        identity.id = kept["id"].asString();
        identity.name = kept["name"].asString();
        identity.google = kept["google"].isBool() && kept["google"].asBool();
        identity.facebook = kept["facebook"].isBool() && kept["facebook"].asBool();
        return identity;
    }
    // None yet (or one that cannot be read): a new one, kept for the next runs.
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    identity.id = "test-";
    for (int i = 0; i < 12; ++i) identity.id += "0123456789abcdef"[digit(device)];
    // The prefix is five characters long, so this takes the first four random digits:
    // "test-3fa90c12be47" becomes "Test player 3fa9".
    identity.name = "Test player " + identity.id.substr(5, 4);
    SaveIdentity(identity);
    return identity;
}

void DesktopNative::SaveIdentity(const Identity& identity) const {
    NJson::Value kept(NJson::objectValue);
    kept["name"] = identity.name;
    kept["id"] = identity.id;
    kept["google"] = identity.google;
    kept["facebook"] = identity.facebook;
    const std::string path = IdentityPath(), aside = path + ".new";
    {
        // Written beside the real file, so a failed write leaves the old identity in place. The
        // flush is part of the check because an error at closing would go unnoticed, and the block
        // closes the stream before the rename.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out || !(out << NJsonWriteStyled(kept)) || !out.flush()) {
            std::fprintf(stderr, "[host] cannot keep the test identity in %s\n", path.c_str());
            return;
        }
    }
    // On POSIX the rename replaces the old file in one step, so a reader finds either the old
    // identity or the new one, whole.
    std::rename(aside.c_str(), path.c_str());
}

void DesktopNative::SocialEvent(Network network, int event, const char* text) {
    if (network == Network::Google)
        Java_com_Torvelin_vx_NNative_nativeGooglePlusCallback(nullptr, nullptr, event, 0, text);
    else
        Java_com_Torvelin_vx_NNative_nativeFacebookCallback(nullptr, nullptr, event, 0, text);
}

// With log-in switched off there is no token, whatever the identity file says.
bool DesktopNative::SocialToken(Network network) const {
    if (!m_services.login) return false;
    const Identity identity = LoadIdentity();
    return network == Network::Google ? identity.google : identity.facebook;
}

// The events a phone's services report: 0 signed in, 1 not, 4 the account was cleared, 6 the user's
// account id, 7 none to be had.
void DesktopNative::SocialLogin(Network network) {
    const char* service = network == Network::Google ? "Games service" : "Social log-in";
    if (!m_services.login) {
        std::fprintf(stderr, "[host] %s: switched off, the log-in fails\n", service);
        SocialEvent(network, 1, "");
        return;
    }
    const Identity identity = LoadIdentity();
    Box box;
    box.type = kBoxLogIn;
    box.buttons = 2;
    box.title = service;
    box.text = "Sign in as " + identity.name + "?\nA local test identity (id " + identity.id + ").";
    box.label1 = "Sign in";
    box.label2 = "Cancel";
    // Nothing is reported until the player answers; cancelling gives the same event as a log-in
    // that is switched off.
    box.answer = [this, network](int button) {
        if (button != 0) {
            SocialEvent(network, 1, "");
            return;
        }
        // Read again, since the box may have waited while the other network signed in; saving the
        // copy from before would undo that flag.
        Identity signedIn = LoadIdentity();
        (network == Network::Google ? signedIn.google : signedIn.facebook) = true;
        // Saved before the event, so that a token asked for from inside the callback is already
        // there.
        SaveIdentity(signedIn);
        SocialEvent(network, 0, "");
    };
    PushHostBox(std::move(box));
}

void DesktopNative::SocialUserInfo(Network network) {
    if (!SocialToken(network)) {
        SocialEvent(network, 7, "");
        return;
    }
    // The temporary identity lives until the end of this statement, so the pointer holds for the
    // length of the callback only.
    SocialEvent(network, 6, LoadIdentity().id.c_str());
}

// Without a token nothing happens, and no event is sent even when report is set. Logging out is
// silent; unregistering reports that the account was cleared.
void DesktopNative::SocialSignOut(Network network, bool report) {
    if (!SocialToken(network)) return;
    Identity identity = LoadIdentity();
    (network == Network::Google ? identity.google : identity.facebook) = false;
    SaveIdentity(identity);
    if (report) SocialEvent(network, 4, "");
}

bool DesktopNative::FB_Initialize() {
    return m_services.login;
}
bool DesktopNative::FB_GetHasToken() {
    return SocialToken(Network::Facebook);
}
void DesktopNative::FB_Login() {
    SocialLogin(Network::Facebook);
}
void DesktopNative::FB_Logout() {
    SocialSignOut(Network::Facebook, false);
}
void DesktopNative::FB_Unregister() {
    SocialSignOut(Network::Facebook, true);
}
void DesktopNative::FB_GetUserInfo() {
    SocialUserInfo(Network::Facebook);
}
void DesktopNative::FB_Invite_Friend() {
    NotAvailable("Facebook invitations");
}
void DesktopNative::FB_GetFriendInfo() {
    NotAvailable("Facebook friends");
}
bool DesktopNative::GP_Initialize() {
    return m_services.login;
}
bool DesktopNative::GP_GetHasToken() {
    return SocialToken(Network::Google);
}
void DesktopNative::GP_Login() {
    SocialLogin(Network::Google);
}
void DesktopNative::GP_Logout() {
    SocialSignOut(Network::Google, false);
}
void DesktopNative::GP_Unregister() {
    SocialSignOut(Network::Google, true);
}
void DesktopNative::GP_GetUserInfo() {
    SocialUserInfo(Network::Google);
}
void DesktopNative::GP_ShowAchievement() {
    NotAvailable("achievements");
}
void DesktopNative::GP_UnlockAchievement(const char*) {}
void DesktopNative::GP_IncrementAchievement(const char*, int) {}

// The test store keeps its own signing key; the game's public key is a real store's business.
void DesktopNative::InitInApp(const char*) {}

// Kind 3 is the store's answer: the code travels in the last argument and the signed receipt in
// the text.
void DesktopNative::StoreAnswer(int code, const std::string& receipt) {
    Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, receipt.c_str(), code);
}

void DesktopNative::StorePurchased(const std::string& productId) {
    testsupport::StoreReceipt receipt;
    // A new order id for each purchase, so buying the same article twice gives two distinct
    // receipts.
    receipt.orderId = testsupport::NewTestOrderId();
    receipt.productId = productId;
    // Milliseconds since the Unix epoch.
    receipt.purchaseTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    StoreAnswer(kStorePurchased, testsupport::SignStoreReceipt(m_services.storeKey, receipt));
}

namespace {

// The article of a shop table (the shop's and the event shop's rows carry the same fields).
template <typename Table>
bool FindArticle(const Table* table, const std::string& productId, std::string& name, std::string& price) {
    // A null table ends the loop at once. The first row with the product id wins, and without a
    // match name and price stay untouched.
    for (int i = 0; table && i < table->GetCount(); ++i) {
        const auto* row = table->GetRecordOrder(i);
        if (!row || productId != row->GetProductID()) continue;
        name = row->szName.str();
        price = NHelper::GetCommaStringShop(static_cast<unsigned>(row->GetPrice()));
        return true;
    }
    return false;
}

// The article as the game's shop lists it, and its price in the shop's own form.
void ArticleOf(const std::string& productId, std::string& name, std::string& price) {
    // The shop is searched before the event shop, so its row wins when both list the product. An
    // unknown product is still offered, under its id and with "?" as its price.
    if (FindArticle(g_pNTblShop, productId, name, price) ||
        FindArticle(g_pNTblEventShop, productId, name, price))
        return;
    name = productId;
    price = "?";
}

}  // namespace

void DesktopNative::InAppPurchase(const char* productId) {
    const std::string product = productId ? productId : "";
    // A store without a signing key could not sign a receipt, so it fails the purchase just as one
    // that is switched off.
    if (!m_services.store || m_services.storeKey.empty()) {
        std::fprintf(stderr, "[host] the test store is %s: the purchase fails\n",
                     m_services.store ? "without a signing key" : "switched off");
        StoreAnswer(kStoreFailed);
        return;
    }
    std::string name, price;
    ArticleOf(product, name, price);
    Box box;
    box.type = kBoxStore;
    box.buttons = 2;
    box.title = "Test store";
    box.text = "Test store: buy " + name + " for " + price + "? Nothing is charged.";
    box.label1 = "Buy";
    box.label2 = "Cancel";
    // Captured by value: the box is answered long after the caller's product string may be gone.
    box.answer = [this, product, name](int button) {
        if (button != 0) {
            StoreAnswer(kStoreCancelled);
            return;
        }
        if (!m_services.storePending) {
            StorePurchased(product);
            return;
        }
        // The payment is on its way; the player settles it when it suits.
        StoreAnswer(kStorePending);
        Box pending;
        pending.type = kBoxStorePending;
        pending.buttons = 2;
        pending.title = "Test store";
        pending.text = "Test store: the payment for " + name + " is pending. Nothing is charged.";
        pending.label1 = "Complete";
        pending.label2 = "Decline";
        pending.answer = [this, product](int settled) {
            if (settled == 0)
                StorePurchased(product);
            else
                StoreAnswer(kStoreFailed);
        };
        PushHostBox(std::move(pending));
    };
    PushHostBox(std::move(box));
}

bool DesktopNative::GetCanShowUnityAds() {
    if (!m_services.video) return false;
    // Looks through the whole queue, so a video still waiting behind other boxes also blocks a
    // second one.
    for (const Box& box : m_pending)
        if (box.type == kBoxVideo) return false;  // one video at a time
    return true;
}

// A video asked for while the service is off never finishes, so no reward is claimed.
void DesktopNative::ShowUnityAds(const char*, int value) {
    if (!GetCanShowUnityAds()) {
        NotAvailable("a rewarded video");
        return;
    }
    Box box;
    box.type = kBoxVideo;
    box.title = "Rewarded video";
    // Never zero: a box without a countdown would not advance, and its Close button would answer
    // 0, which counts as watched.
    box.countdown = m_services.videoSeconds > 0 ? m_services.videoSeconds : 1;
    box.text = VideoText(box.countdown);
    box.label1 = "Close";
    box.answer = [value](int button) {
        // The reward value goes back to the game only for a video that ran out; closing it early
        // sends nothing.
        if (button == 0) Java_com_Torvelin_vx_NNative_nativeUnityAdsCallback(nullptr, nullptr, value);
    };
    PushHostBox(std::move(box));
}
void DesktopNative::SetVisivleBanner(int, int) {}

// One host for the whole process, so the pointer given to NNative and the ones held by waiting
// answers stay valid. A second call only changes the window and installs the same host again.
DesktopNative& installDesktopNative(SDL_Window* window) {
    static DesktopNative host;
    host.SetWindow(window);
    NNative::Install(&host);
    return host;
}
