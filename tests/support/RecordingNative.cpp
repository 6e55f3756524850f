/*
 * Turns each call on the native bridge into one line of text in the public call list and answers
 * queries from plain fields. Construction makes the object the current host, so code under test
 * reaches it through the bridge. Each override passes its name and arguments to Record, and
 * nothing is forwarded to a platform service. Tests set the answer fields beforehand, then read
 * the lines or use Count.
 */
#include "support/RecordingNative.h"

#include <algorithm>

namespace testsupport {

namespace {
// Building a std::string from a null pointer is undefined, so null is written as a visible marker.
// An empty text stays empty: UpdateURL("") gives "UpdateURL()".
std::string S(const char* text) {
    return text ? text : "(null)";
}
std::string I(int v) {
    return std::to_string(v);
}
}  // namespace

RecordingNative::RecordingNative() {
    NNative::Install(this);
}

// Uninstalls only while this object is still the host, so a recorder installed later stays in
// place when this one goes first.
RecordingNative::~RecordingNative() {
    if (NNative::GetHost() == this) NNative::Install(nullptr);
}

// With no arguments the brackets are left out too. CopyString2ClipBoard("abc") gives
// "CopyString2ClipBoard(abc)", while StopIndicator() gives just "StopIndicator".
void RecordingNative::Record(const std::string& name, const std::vector<std::string>& args) {
    std::string line = name;
    if (!args.empty()) {
        line += "(";
        for (size_t i = 0; i < args.size(); ++i) line += (i ? "|" : "") + args[i];
        line += ")";
    }
    calls.push_back(line);
}

// The opening bracket is part of the compared prefix, so a name never matches a longer one:
// "FB_Login" counts "FB_Login" but "FB_Log" does not.
int RecordingNative::Count(const std::string& name) const {
    return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
        return c == name || c.compare(0, name.size() + 1, name + "(") == 0;
    }));
}

void RecordingNative::StartIndicator() {
    Record("StartIndicator");
}
void RecordingNative::StopIndicator() {
    Record("StopIndicator");
}
void RecordingNative::ShowToast(const char* text) {
    Record("ShowToast", {S(text)});
}
void RecordingNative::CopyString2ClipBoard(const char* text) {
    Record("CopyString2ClipBoard", {S(text)});
}
void RecordingNative::OnPellwickXSellPopup(const char* a, const char* b) {
    Record("OnPellwickXSellPopup", {S(a), S(b)});
}
bool RecordingNative::GetOtherAudioPlaying() {
    Record("GetOtherAudioPlaying");
    return otherAudioPlaying;
}
void RecordingNative::CreateMessageBox(int type, int flag, const char* title, const char* text,
                                       const char* l1, const char* l2) {
    Record("CreateMessageBox", {I(type), I(flag), S(title), S(text), S(l1), S(l2)});
}
void RecordingNative::ShowWebView(int x, int y, int w, int h) {
    Record("ShowWebView", {I(x), I(y), I(w), I(h)});
}
void RecordingNative::UpdateURL(const char* page) {
    Record("UpdateURL", {S(page)});
}
void RecordingNative::SendEmail(const char* address) {
    Record("SendEmail", {S(address)});
}
void RecordingNative::openURL(const char* page) {
    Record("openURL", {S(page)});
}
void RecordingNative::RemoveWebView() {
    Record("RemoveWebView");
}
// Answers from hasToken alone. With only facebookToken set, this returns false while
// FB_GetHasToken returns true.
bool RecordingNative::FB_Initialize() {
    Record("FB_Initialize");
    return hasToken;
}
bool RecordingNative::FB_GetHasToken() {
    Record("FB_GetHasToken");
    return hasToken || facebookToken;
}
void RecordingNative::FB_Login() {
    Record("FB_Login");
}
void RecordingNative::FB_Logout() {
    Record("FB_Logout");
}
void RecordingNative::FB_Unregister() {
    Record("FB_Unregister");
}
void RecordingNative::FB_GetUserInfo() {
    Record("FB_GetUserInfo");
}
void RecordingNative::FB_Invite_Friend() {
    Record("FB_Invite_Friend");
}
void RecordingNative::FB_GetFriendInfo() {
    Record("FB_GetFriendInfo");
}
bool RecordingNative::GP_Initialize() {
    Record("GP_Initialize");
    return hasToken;
}
// Either field is enough, so googleToken signs in this network without changing what
// FB_GetHasToken answers.
bool RecordingNative::GP_GetHasToken() {
    Record("GP_GetHasToken");
    return hasToken || googleToken;
}
void RecordingNative::GP_Login() {
    Record("GP_Login");
}
void RecordingNative::GP_Logout() {
    Record("GP_Logout");
}
void RecordingNative::GP_Unregister() {
    Record("GP_Unregister");
}
void RecordingNative::GP_GetUserInfo() {
    Record("GP_GetUserInfo");
}
void RecordingNative::GP_ShowAchievement() {
    Record("GP_ShowAchievement");
}
void RecordingNative::GP_UnlockAchievement(const char* id) {
    Record("GP_UnlockAchievement", {S(id)});
}
void RecordingNative::GP_IncrementAchievement(const char* id, int steps) {
    Record("GP_IncrementAchievement", {S(id), I(steps)});
}
void RecordingNative::InitInApp(const char* key) {
    Record("InitInApp", {S(key)});
}
void RecordingNative::InAppPurchase(const char* product) {
    Record("InAppPurchase", {S(product)});
}
// The query itself is recorded as well, so a comparison of the whole call list has to expect it
// ahead of any ShowUnityAds line.
bool RecordingNative::GetCanShowUnityAds() {
    Record("GetCanShowUnityAds");
    return canShowAds;
}
void RecordingNative::ShowUnityAds(const char* zone, int value) {
    Record("ShowUnityAds", {S(zone), I(value)});
}
void RecordingNative::SetVisivleBanner(int visible, int flag) {
    Record("SetVisivleBanner", {I(visible), I(flag)});
}

}  // namespace testsupport
