#pragma once

#include <cstdint>

// Built-in settings. The hosts, pages and the packet key are deployment values: each getter returns the
// value the build is configured with, unless the environment (QB_WEB_HOST, QB_LOG_HOST, QB_CDN_URL,
// QB_UPDATE_PAGE, QB_REVIEW_PAGE, QB_PACKET_KEY, QB_STORE_KEY,
// QB_QA_PAGE, QB_GUIDE_PAGE, QB_SUPPORT_MAIL) or SetSetting replaced it.
const char* GetWebServerUrl();  // host[:port] of the game server, no scheme
// host[:port] of the log server, no scheme; the game server's host unless set of its own
const char* GetLogServerUrl();
const char* GetCDNUrl();  // base URL of the download server, no trailing "/"
const char* GetUpdatePage();
const char* GetReviewPage();
// The publisher's full terms page, opened from the terms window (QB_TERMS_PAGE).
const char* GetTermsPage();
// The help pages and the support address the option screen opens.
const char* GetQAPage();
const char* GetGuidePage();
const char* GetSupportMail();
int GetMarket();
const char* GetGameVer();
// The 29-character key of the request cipher, shared with the game server.
const char* GetPacketKey();

// The store's public key for this application (one line of base64), handed to the host's billing. It is
// deployment data: QB_STORE_KEY, empty when not configured.
const char* GetStorePublicKey();
// The fixed word of every chat frame, shared with the chat server.
unsigned GetChatFixedWord();

// The byte cipher's constants, shared with the chat server: the generator's seed and factor, the factor
// of the length, and the key words of the chat socket's cipher and of the spare cipher object.
struct stJvCipherSettings {
    uint16_t seed;
    uint16_t stateFactor;
    uint32_t lengthFactor;
    uint32_t tcpKeyWords[4];
    uint32_t encryptKeyWords[4];
};
const stJvCipherSettings& GetJvCipherSettings();

enum class eSetting {
    WebServerUrl,
    LogServerUrl,
    CDNUrl,
    UpdatePage,
    ReviewPage,
    PacketKey,
    StoreKey,
    TermsPage,
    QAPage,
    GuidePage,
    SupportMail,
};
// Replaces a setting for this process; null restores the configured value.
void SetSetting(eSetting which, const char* value);
