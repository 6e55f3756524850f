/*
 * Carries calls between the game and its host in both directions. Outgoing calls pass through
 * NNative's static methods to the one installed host; the free functions in front of them format
 * text or replace null first. Incoming calls enter through the extern "C" functions, which post a
 * task to the main queue, and that task calls the global object concerned. Results of logins,
 * purchases and message boxes thus come back later through a callback, not as the return value of
 * the call that started them.
 */
#include "app/bridge/NNative.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/bridge/NInApp.h"
#include "app/bridge/NMessageBox.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NWebView.h"
#include "battle/NStage.h"
#include "engine/base/MainQueue.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"

namespace {

// Outgoing calls go straight through this pointer, so a host must be uninstalled before it is
// destroyed.
NNativeHost* s_host = nullptr;
// The push token the host reported; nothing reads it.

// vsnprintf into 256 bytes, without leaving half a UTF-8 character at the cut.
std::string FormatShort(const char* format, va_list args) {
    char buffer[256];
    // The return value is the length the whole text needs, not the length written: above 255 it
    // means the text was cut. A negative value is a formatting error and gives an empty string.
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (n < 0) return std::string();
    size_t len = std::min<size_t>(size_t(n), sizeof(buffer) - 1);
    if (size_t(n) > len) {
        // Steps back over the continuation bytes to the lead byte and ends the text in front of
        // it. Example: 300 bytes are needed, so len is 255, and the last two bytes kept are 0xED
        // 0x99, the start of a three-byte character. cut goes from 255 to 254, the byte before it
        // is the lead byte 0xED, and len becomes 253. If the last byte is plain ASCII, len stays
        // 255.
        size_t cut = len;
        while (cut > 0 && (static_cast<unsigned char>(buffer[cut - 1]) & 0xC0) == 0x80) --cut;
        if (cut > 0 && static_cast<unsigned char>(buffer[cut - 1]) >= 0xC0) len = cut - 1;
    }
    return std::string(buffer, len);
}

// A table text used as a format: only a format with exactly one "%s" (and "%%") is filled; any other
// text is not trusted as a format and the argument is shown alone.
std::string FillOneText(const std::string& format, const std::string& arg) {
    // With the argument "abc", the format "50%% %s" gives "50% abc", while "%d" gives just "abc".
    std::string out;
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (i + 1 < format.size() && format[i + 1] == 's') {
            out += arg;
            ++conversions;
            ++i;
        } else {
            // Any other conversion, also "%5s" or a single "%" at the end, gives up on the format
            // at once.
            return arg;
        }
    }
    // A format without "%s" would hide the argument and one with two would repeat it, so both fall
    // back to the argument.
    return conversions == 1 ? out : arg;
}

// Null becomes an empty string. The result owns its bytes, so a posted task can still read them
// after the host's own buffer is gone.
std::string Copy(const char* text) {
    return text ? text : "";
}

}  // namespace

// Replaces the current host; the previous one is neither notified nor deleted.
void NNative::Install(NNativeHost* host) {
    s_host = host;
}
// Can be null, so a caller that uses the host directly has to test it first.
NNativeHost* NNative::GetHost() {
    return s_host;
}

// The do-while makes the macro a single statement, so it stays whole under an if without braces.
// The call's arguments are not evaluated while no host is installed.
#define NNATIVE_CALL(call)        \
    do {                          \
        if (s_host) s_host->call; \
    } while (0)
// An expression instead of a statement, so that it can stand in a return.
#define NNATIVE_QUERY(call) (s_host ? s_host->call : false)

void NNative::StartIndicator() {
    NNATIVE_CALL(StartIndicator());
}
void NNative::StopIndicator() {
    NNATIVE_CALL(StopIndicator());
}
// Takes finished text, not a format; the free ShowToast below does the formatting.
void NNative::ShowToast(const char* text) {
    NNATIVE_CALL(ShowToast(text));
}
void NNative::CopyString2ClipBoard(const char* text) {
    NNATIVE_CALL(CopyString2ClipBoard(text));
}
void NNative::OnPellwickXSellPopup(const char* t1, const char* t2) {
    NNATIVE_CALL(OnPellwickXSellPopup(t1, t2));
}
bool NNative::GetOtherAudioPlaying() {
    return NNATIVE_QUERY(GetOtherAudioPlaying());
}
void NNative::CreateMessageBox(int type, int flag, const char* title, const char* text, const char* l1,
                               const char* l2) {
    NNATIVE_CALL(CreateMessageBox(type, flag, title, text, l1, l2));
}
void NNative::ShowWebView(int x, int y, int w, int h) {
    NNATIVE_CALL(ShowWebView(x, y, w, h));
}
void NNative::UpdateURL(const char* page) {
    NNATIVE_CALL(UpdateURL(page));
}
void NNative::SendEmail(const char* address) {
    NNATIVE_CALL(SendEmail(address));
}
void NNative::openURL(const char* page) {
    NNATIVE_CALL(openURL(page));
}
void NNative::RemoveWebView() {
    NNATIVE_CALL(RemoveWebView());
}

bool NNative::FB_Initialize() {
    return NNATIVE_QUERY(FB_Initialize());
}
bool NNative::FB_GetHasToken() {
    return NNATIVE_QUERY(FB_GetHasToken());
}
void NNative::FB_Login() {
    NNATIVE_CALL(FB_Login());
}
void NNative::FB_Logout() {
    NNATIVE_CALL(FB_Logout());
}
void NNative::FB_Unregister() {
    NNATIVE_CALL(FB_Unregister());
}
void NNative::FB_GetUserInfo() {
    NNATIVE_CALL(FB_GetUserInfo());
}
void NNative::FB_Invite_Friend() {
    NNATIVE_CALL(FB_Invite_Friend());
}
void NNative::FB_GetFriendInfo() {
    NNATIVE_CALL(FB_GetFriendInfo());
}

bool NNative::GP_Initialize() {
    return NNATIVE_QUERY(GP_Initialize());
}
bool NNative::GP_GetHasToken() {
    return NNATIVE_QUERY(GP_GetHasToken());
}
void NNative::GP_Login() {
    NNATIVE_CALL(GP_Login());
}
void NNative::GP_Logout() {
    NNATIVE_CALL(GP_Logout());
}
void NNative::GP_Unregister() {
    NNATIVE_CALL(GP_Unregister());
}
void NNative::GP_GetUserInfo() {
    NNATIVE_CALL(GP_GetUserInfo());
}
void NNative::GP_ShowAchievement() {
    NNATIVE_CALL(GP_ShowAchievement());
}
void NNative::GP_UnlockAchievement(const char* id) {
    NNATIVE_CALL(GP_UnlockAchievement(id));
}
void NNative::GP_IncrementAchievement(const char* id, int steps) {
    NNATIVE_CALL(GP_IncrementAchievement(id, steps));
}

void NNative::InitInApp(const char* key) {
    NNATIVE_CALL(InitInApp(key));
}
void NNative::InAppPurchase(const char* product) {
    NNATIVE_CALL(InAppPurchase(product));
}
bool NNative::GetCanShowUnityAds() {
    return NNATIVE_QUERY(GetCanShowUnityAds());
}
void NNative::ShowUnityAds(const char* zone, int value) {
    NNATIVE_CALL(ShowUnityAds(zone, value));
}
void NNative::SetVisivleBanner(int visible, int flag) {
    NNATIVE_CALL(SetVisivleBanner(visible, flag));
}

void ShowToast(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatShort(format, args);
    va_end(args);
    // The text lives only until this function returns, so a host that shows it later needs its own
    // copy.
    NNative::ShowToast(text.c_str());
}

void CopyString2ClipBoard(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatShort(format, args);
    va_end(args);
    // The clipboard gets the bare text; the wording of string 157 is only for the toast.
    NNative::CopyString2ClipBoard(text.c_str());
    std::string format157 = g_pNTblString->GetString(157);
    std::string toast = FillOneText(format157, text);
    // Goes through "%s" because the copied text may itself contain a percent sign, which must not
    // be read as a conversion. The 255-byte limit applies again here, now with the wording around
    // the text included.
    ShowToast("%s", toast.c_str());
}

void OnPellwickXSellPopup(const char* text1, const char* text2) {
    NNative::OnPellwickXSellPopup(text1 ? text1 : "", text2 ? text2 : "");
}

bool GetOtherAudioPlaying() {
    return NNative::GetOtherAudioPlaying();
}

// The host may call from any thread: each callback copies its values and runs on the rendering thread at
// the start of the next frame.
extern "C" {

void Java_com_Torvelin_vx_NNative_nativeFacebookCallback(void*, void*, int event, int value,
                                                         const char* text) {
    engine::MainQueue::getInstance().post(
        [event, value, t = Copy(text)] { g_pNFacebook->nativeEventCallback(event, value, t.c_str()); });
}

void Java_com_Torvelin_vx_NNative_nativeGooglePlusCallback(void*, void*, int event, int value,
                                                           const char* text) {
    engine::MainQueue::getInstance().post(
        [event, value, t = Copy(text)] { g_pNGooglePlus->nativeEventCallback(event, value, t.c_str()); });
}

// One entry for several unrelated messages: type picks the receiver, and each case uses text,
// value, both or neither. Here text comes before value, the reverse of the two callbacks above.
// Types without a case, such as 5, are dropped.
void Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(void*, void*, int type, const char* text, int value) {
    engine::MainQueue::getInstance().post([type, value, t = Copy(text)] {
        switch (type) {
            case 0:
                g_pNWebView->SetOpenedUrl(t.c_str());
                break;
            case 1:
                g_pNWebView->RemoveWebView();
                break;
            case 2:
                g_pNGameConfig->SetSystemLanguage(t);
                break;
            case 3:
                // Value is the store's result code and text the receipt that is kept with it.
                g_pNInApp->nativeInAppCallback(value, t.c_str());
                break;
            case 4:
                g_pNGameConfig->SetPushToken(t);
                break;
            case 6:
                g_pNStage->SetCallState(value);
                break;
            default:
                break;
        }
    });
}

// Type is the number that CreateMessageBox gave the host, which must return it unchanged for the
// right action to follow.
void Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(void*, void*, int type, int button) {
    engine::MainQueue::getInstance().post(
        [type, button] { g_pNMsgBox->NMessageBoxEventCallback(type, button); });
}

void Java_com_Torvelin_vx_NNative_nativeDeviceIDCallback(void*, void*, const char* text) {
    // The ID changes only when the task runs, so code that runs before it still sees the old one.
    // A null text stores an empty ID.
    engine::MainQueue::getInstance().post([t = Copy(text)] { g_pNMyInfo->m_DeviceID = t; });
}

void Java_com_Torvelin_vx_NNative_nativeUnityAdsCallback(void*, void*, int value) {
    engine::MainQueue::getInstance().post([value] { g_pNMyInfo->OnUnityAdsPlayFinish(value); });
}

}  // extern "C"
