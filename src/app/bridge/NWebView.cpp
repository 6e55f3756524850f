/*
 * Shows web pages through the host and walks through the notice lists one page at a time.
 * RemoveWebView sets a mark, and the next Update takes it and starts the following notice of the
 * current scene. Input is held by the busy indicator from a show until the host reports a page or
 * the time-out runs out.
 */
#include "app/bridge/NWebView.h"

#include "app/bridge/NIndicator.h"
#include "app/bridge/NNative.h"
#include "battle/NStage.h"
#include "popup/NUiGamePopUpMgr.h"

NWebView* g_pNWebView = NSingleton<NWebView>::GetInstance();

namespace {
const char* const kTimeoutKey = "webview";
}

void NWebViewBase::ShowWebView(const char* page, float x, float y, float width, float height) {
    // One hold however many pages are shown before the host answers, and a host that never answers
    // releases it after a while, so input never stays blocked.
    if (!m_bIndicator) g_pNIndicator->StartIndicator(true);
    m_bIndicator = true;
    // Dropping the old timer restarts the wait for the newest page: shows at 0 s and 6 s with no
    // answer release at 16 s, not at 10 s.
    g_pNIndicator->unschedule(kTimeoutKey);
    g_pNIndicator->scheduleOnce([this](float) { ReleaseIndicator(); }, kTimeoutKey, kOpenTimeout);
}

void NWebViewBase::ReleaseIndicator() {
    // The host's report and the time-out can both get here; the flag lets one start be matched by
    // one stop.
    if (!m_bIndicator) return;
    m_bIndicator = false;
    g_pNIndicator->unschedule(kTimeoutKey);
    g_pNIndicator->StopIndicator();
}

void NWebViewBase::SetOpenedUrl(const char* page) {
    m_OpenedUrl = page ? page : "";
    ReleaseIndicator();
}

void NWebViewBase::Update() {
    if (m_NoticeMark == -1) return;
    m_NoticeMark = -1;
    if (g_pNStage->GetSceneType() == eSCENE_TYPE_TITLE)
        StartTitleNotice();
    else
        StartLobbyNotice();
}

// The index starts at -1 and is raised before use. With two pages, the first two calls show pages
// 0 and 1, and the third goes on to the popup notices.
void NWebViewBase::StartTitleNotice() {
    if (!m_TitleNotices.empty()) {
        ++m_TitleNoticeIdx;
        if (m_TitleNoticeIdx < (int)m_TitleNotices.size()) {
            ShowWebView(m_TitleNotices[m_TitleNoticeIdx].c_str(), 0, 0, 600, 960);
            return;
        }
    }
    StartPopupNotice();
}

// Unlike the title list, this one simply ends and doesn't go on to the popups.
void NWebViewBase::StartLobbyNotice() {
    if (m_LobbyNotices.empty()) return;
    ++m_LobbyNoticeIdx;
    if (m_LobbyNoticeIdx < (int)m_LobbyNotices.size())
        ShowWebView(m_LobbyNotices[m_LobbyNoticeIdx].c_str(), 0, 0, 600, 960);
}

void NWebViewBase::StartPopupNotice() {
    ++m_PopupNoticeIdx;
    if (m_PopupNoticeIdx >= 0 && m_PopupNoticeIdx < (int)m_PopupNotices.size()) {
        const stPopupNotice& n = m_PopupNotices[m_PopupNoticeIdx];
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), n.title.c_str(), n.contents.c_str());
    }
}

void NWebViewBase::Clear() {
    m_bIndicator = false;
    m_TitleNotices.clear();
    m_LobbyNotices.clear();
    m_PopupNotices.clear();
    m_NoticeMark = -1;
    // -1 makes the first step of each list land on entry 0.
    m_TitleNoticeIdx = -1;
    m_LobbyNoticeIdx = -1;
    m_PopupNoticeIdx = -1;
}

void NWebView::OpenURL(const char* page) {
    NNative::openURL(page ? page : "");
}

void NWebView::SendEmail(const char* address) {
    NNative::SendEmail(address ? address : "");
}

void NWebView::ShowWebView(const char* page, float x, float y, float width, float height) {
    NWebViewBase::ShowWebView(page, x, y, width, height);
    // Fractions are cut off here, so 599.9 becomes 599.
    NNative::ShowWebView(int(x), int(y), int(width), int(height));
    UpdateURL(page);
}

void NWebView::UpdateURL(const char* page) {
    NNative::UpdateURL(page ? page : "");
}

bool NWebView::RemoveWebView() {
    // A page that was shown but not yet reported open also counts as none, so it is neither closed
    // nor followed by a notice.
    if (m_OpenedUrl.empty()) return false;
    SetOpenedUrl("");
    NNative::RemoveWebView();
    m_NoticeMark = 1;
    return true;
}
