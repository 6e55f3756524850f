/*
 * Serves the deployment values from one table of slots, indexed by eSetting. A lookup takes the
 * first source that has a value: the text from SetSetting, then a non-empty environment variable,
 * then the configured entry. The log host is looked up differently and falls back to the web host.
 * The environment is read again on every call that has no SetSetting text, so nothing is cached.
 */
#include "app/startup/NSettings.h"

#include <cstdlib>
#include <string>

namespace {

struct Setting {
    const char* env;
    const char* configured;
    std::string override;
    bool overridden = false;
};

Setting& Slot(eSetting which) {
    // The entries must stand in the order of eSetting, because the enum value is the index; a new
    // setting goes to the same place in both.
    static Setting settings[] = {
        {"QB_WEB_HOST", "127.0.0.1:18080", {}},
        {"QB_LOG_HOST", "127.0.0.1:18080", {}},
        {"QB_CDN_URL", "ftp://127.0.0.1:18021/quirbos", {}},
        {"QB_UPDATE_PAGE", "http://127.0.0.1:18080/update", {}},
        {"QB_REVIEW_PAGE", "http://127.0.0.1:18080/update", {}},
        {"QB_PACKET_KEY", "h7q2w5t9b4n6c1v8z3j5g2y7s4p9e", {}},
        {"QB_STORE_KEY", "", {}},
        {"QB_TERMS_PAGE", "http://127.0.0.1:18080/terms", {}},
        {"QB_QA_PAGE", "http://127.0.0.1:18080/help/qa", {}},
        {"QB_GUIDE_PAGE", "http://127.0.0.1:18080/help/guide", {}},
        {"QB_SUPPORT_MAIL", "support@quirbos.invalid", {}},
    };
    return settings[int(which)];
}

// What SetSetting or the environment put in place of the setting, or null.
const char* Replaced(const Setting& s) {
    if (s.overridden) return s.override.c_str();
    // An environment variable set to "" counts as absent, whereas SetSetting("") does replace the
    // value with an empty text.
    if (const char* env = std::getenv(s.env); env && *env) return env;
    return nullptr;
}

const char* Get(eSetting which) {
    const Setting& s = Slot(which);
    const char* replaced = Replaced(s);
    return replaced ? replaced : s.configured;
}

}  // namespace

const char* GetWebServerUrl() {
    return Get(eSetting::WebServerUrl);
}
// The log endpoint lives on the game server's host unless it is configured apart.
const char* GetLogServerUrl() {
    // Replaced is asked instead of Get, so that without a log host of its own a replaced web host
    // carries over to the log.
    const char* replaced = Replaced(Slot(eSetting::LogServerUrl));
    return replaced ? replaced : GetWebServerUrl();
}
const char* GetCDNUrl() {
    return Get(eSetting::CDNUrl);
}
const char* GetUpdatePage() {
    return Get(eSetting::UpdatePage);
}
const char* GetReviewPage() {
    return Get(eSetting::ReviewPage);
}
const char* GetQAPage() {
    return Get(eSetting::QAPage);
}
const char* GetGuidePage() {
    return Get(eSetting::GuidePage);
}
const char* GetSupportMail() {
    return Get(eSetting::SupportMail);
}
int GetMarket() {
    return 3;
}
const char* GetGameVer() {
    return "1.00";
}
const char* GetTermsPage() {
    return Get(eSetting::TermsPage);
}
const char* GetPacketKey() {
    return Get(eSetting::PacketKey);
}

const char* GetStorePublicKey() {
    return Get(eSetting::StoreKey);
}
unsigned GetChatFixedWord() {
    return 0x51C4A7E3u;
}
const stJvCipherSettings& GetJvCipherSettings() {
    // An odd factor keeps the generator from ever reaching 0.
    static const stJvCipherSettings settings{0x6D3Bu,
                                             0x8A55u,
                                             0x9Du,
                                             {0x2F81C0D5u, 0x7A13E946u, 0xC45B0E27u, 0x19D6F3A8u},
                                             {0x5E0A97B1u, 0xB3C2186Du, 0x0847DA5Fu, 0xE61F4C93u}};
    return settings;
}

void SetSetting(eSetting which, const char* value) {
    Setting& s = Slot(which);
    // The flag tells an empty replacement from none. Changing the text may invalidate a pointer
    // that a getter returned for this setting earlier.
    s.overridden = value != nullptr;
    s.override = value ? value : "";
}
