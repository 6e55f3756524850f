#pragma once

#include <string>
#include <vector>

#include "foundation/NSingleton.h"

// The web view bridge: the base keeps the busy indicator and the notice lists, NWebView adds the host calls.
class NWebViewBase {
public:
    struct stPopupNotice {
        std::string title;
        std::string contents;
        int value = 0;
    };

    NWebViewBase() { Clear(); }
    virtual ~NWebViewBase() = default;
    virtual void OpenURL(const char* page) {}
    virtual void SendEmail(const char* address) {}
    // Starts the busy indicator with the spinner; the host's page-opened event (or the time-out) stops it.
    // Seconds a shown page may take to be reported opened before the indicator is released anyway.
    static constexpr float kOpenTimeout = 10.0f;
    virtual void ShowWebView(const char* page, float x, float y, float width, float height);
    virtual void UpdateURL(const char* page) {}
    virtual bool RemoveWebView() { return false; }

    // The host reports the open page (empty: none); the first report after a show releases the indicator.
    void SetOpenedUrl(const char* page);
    const std::string& GetOpenedUrl() const { return m_OpenedUrl; }
    // Every frame: after a web view closed, shows the next page of the scene's list.
    void Update();
    void StartTitleNotice();
    void StartLobbyNotice();
    void StartPopupNotice();
    void Clear();
    void ReleaseIndicator();

    int m_NoticeMark = -1;
    std::string m_OpenedUrl;
    bool m_bIndicator = false;
    std::vector<std::string> m_TitleNotices;
    int m_TitleNoticeIdx = -1;
    std::vector<std::string> m_LobbyNotices;
    int m_LobbyNoticeIdx = -1;
    std::vector<stPopupNotice> m_PopupNotices;
    int m_PopupNoticeIdx = -1;
};

class NWebView : public NWebViewBase {
public:
    void OpenURL(const char* page) override;
    void SendEmail(const char* address) override;
    void ShowWebView(const char* page, float x, float y, float width, float height) override;
    void UpdateURL(const char* page) override;
    // False when no page is open; otherwise closes the web view and marks it for the notice step.
    bool RemoveWebView() override;
};

extern NWebView* g_pNWebView;
