#include "tools/lib/LiveSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/bridge/NIndicator.h"
#include "app/bridge/NWebView.h"
#include "app/shell/NGameApp.h"
#include "app/shell/NLobbyScene.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NPatch.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "popup/NUiGamePopUpMgr.h"

namespace testsupport {

// Run by both Open and Close, so a session neither starts from the state of an earlier one nor
// leaves its own behind.
void ResetLiveGlobals() {
    NMyInfo::ResetInstance();
    NGuildInfo::ResetInstance();
    NLobby::ResetInstance();
    NSingleton<NUiGamePopUpMgr>::ResetInstance();
    CSingleton<NHttpConnector>::ResetInstance();
    NSingleton<NIndicator>::ResetInstance();
    NSingleton<NStage>::ResetInstance();
    NSingleton<NWebView>::ResetInstance();
    NGameConfig::ResetInstance();
    // Set after the NStage reset above, which would otherwise discard it.
    g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
    NTblClearAll();
    NHelper::ResetFilePathCache();
    SetSetting(eSetting::WebServerUrl, nullptr);
    SetSetting(eSetting::LogServerUrl, nullptr);
    SetSetting(eSetting::CDNUrl, nullptr);
}

LiveSession::LiveSession() = default;

// Close does nothing on a session that is already closed or was never opened, so callers may close
// early.
LiveSession::~LiveSession() {
    Close();
}

// scratchDir must end in a separator, because names are appended to it directly: "out/" gives
// "out/data/" and "out/account.json". resDir gets its separator here. After a failure m_Server
// stays set, so Close still undoes what was begun.
bool LiveSession::Open(const std::string& resDir, const std::string& scratchDir, std::string& error) {
    auto& files = engine::FileUtils::getInstance();
    files.setDataRoot(scratchDir + "data/");
    files.setSearchPaths({resDir + "/"});
    engine::Director::getInstance()->resetForTests();
    engine::TextureCache::getInstance().resetForTests();
    ResetLiveGlobals();
    g_pNGameConfig->SetFirst(false);  // no language window before the log-in
    ClearLongestWait();

    m_Server = std::make_unique<StandInGameServer>("", GetPacketKey());
    if (!m_Server->openState(scratchDir + "account.json", resDir)) {
        error = "the stand-in cannot build an account from the tables in " + resDir;
        return false;
    }
    if (!m_Server->start()) {
        error = "the stand-in cannot listen on loopback";
        return false;
    }
    // Nothing may reach a real host: the game server and its log records go to the stand-in, and the
    // download steps are not taken.
    SetSetting(eSetting::WebServerUrl, m_Server->hostAndPort().c_str());
    // Log records go to the game server here; OpenWhole later replaces this with a log server of
    // its own.
    SetSetting(eSetting::LogServerUrl, m_Server->hostAndPort().c_str());
    // A download that is tried all the same stays on this machine. OpenWhole puts the address of
    // its download server here.
    SetSetting(eSetting::CDNUrl, "http://127.0.0.1:1");
    g_Http->SetWebInfo(m_Server->hostAndPort().c_str());
    NHttpTransportReplace(nullptr);
    return true;
}

// Needs what Open needs and builds on it, then replaces the log and download addresses Open had
// set. It works on a copy of cdnDir, so the information file can be rewritten without touching the
// source.
bool LiveSession::OpenWhole(const std::string& resDir, const std::string& cdnDir,
                            const std::string& scratchDir, std::string& error) {
    if (!Open(resDir, scratchDir, error)) return false;
    m_LogFile = scratchDir + "usage_log.txt";
    m_Log = std::make_unique<StandInLogServer>(m_LogFile);
    m_Chat = std::make_unique<StandInChatServer>();
    if (!m_Log->start() || !m_Chat->start()) {
        error = "the log or chat stand-in cannot listen on loopback";
        return false;
    }
    // The newest version is the number of patch folders the download server holds.
    int versions = 0;
    // With an error code a folder that cannot be opened counts as version 0 instead of throwing.
    // Plain files are not counted: the folders patch_1 and patch_2 beside a file patch_3.txt give
    // 2.
    std::error_code listed;
    for (const auto& entry : std::filesystem::directory_iterator(cdnDir + "/patch_test_and", listed))
        if (entry.is_directory() && entry.path().filename().string().rfind("patch_", 0) == 0) ++versions;
    // The chat server was started above, so its port can be handed to the world here.
    m_Server->withWorld([&](StandInWorld& w) {
        w.SetChatServer("127.0.0.1", m_Chat->port());
        w.SetResourceVersion(versions);
    });
    SetSetting(eSetting::LogServerUrl, m_Log->hostAndPort().c_str());

    // The download server's folder, its information file naming this game server (the second field).
    namespace fs = std::filesystem;
    const fs::path served = fs::path(scratchDir) / "ftp" / "quirbos";
    std::error_code ec;
    fs::create_directories(served, ec);
    fs::copy(cdnDir, served, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + cdnDir + ": " + ec.message();
        return false;
    }
    const fs::path info = served / "cdn_test_and.txt";
    std::ifstream in(info);
    std::stringstream text;
    text << in.rdbuf();
    std::string line = text.str();
    // The host lies between the first two semicolons. In "1;host:21;x" they are at 1 and 9, so the
    // seven characters from 2 are replaced. With fewer than two semicolons, or a file that could
    // not be read, b is npos and the session is refused.
    const size_t a = line.find(';'), b = a == std::string::npos ? a : line.find(';', a + 1);
    if (b == std::string::npos) {
        error = "the information file in " + cdnDir + " has no host field";
        return false;
    }
    line.replace(a + 1, b - a - 1, m_Server->hostAndPort());
    // The temporary stream closes at the end of this statement, so the new text is written out
    // before the download server starts.
    std::ofstream(info, std::ios::trunc) << line;

    m_Ftp = std::make_unique<LoopbackFtpServer>();
    // The server's root is the ftp folder, one level above the copied data, which is why the
    // address below names the subfolder.
    if (!m_Ftp->start((fs::path(scratchDir) / "ftp").string())) {
        error = "the download stand-in does not start";
        return false;
    }
    SetSetting(eSetting::CDNUrl, m_Ftp->url("/quirbos").c_str());
    return true;
}

// Reads the file anew at each call. After Open alone m_LogFile is empty, the stream does not open
// and the list comes back empty.
std::vector<std::string> LiveSession::LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(m_LogFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// m_Server marks an open session, so a second call returns at once. The client's scenes and
// transfers are ended before the servers they talk to, and m_Server is released last.
void LiveSession::Close() {
    if (!m_Server) return;
    engine::Director::getInstance()->resetForTests();
    engine::HttpClient::destroyInstance();
    m_Server->stop();
    // These three exist only after OpenWhole, and perhaps not all of them if it failed halfway.
    if (m_Ftp) m_Ftp->stop();
    if (m_Chat) m_Chat->stop();
    if (m_Log) m_Log->stop();
    m_Ftp.reset();
    m_Chat.reset();
    m_Log.reset();
    // Work this session left in the queue is dropped before the globals are reset, so that it
    // cannot run in the next session.
    engine::MainQueue::getInstance().clear();
    engine::AutoreleasePool::getInstance().clear();
    ResetLiveGlobals();
    engine::TextureCache::getInstance().resetForTests();
    engine::FileUtils::getInstance().setSearchPaths({});
    m_Server.reset();
}

// Holds back the next frame while something is under way in the background and nothing is ready to
// be handled, so that slow real time does not use up game frames. The time spent is taken from the
// caller's budget: a wait of 0.25 s leaves 59.75 of 60.
void LiveSession::AwaitArrivals(double& budgetSeconds) {
    engine::HttpClient* http = engine::HttpClient::getInstance();
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    const engine::MainQueue& queue = engine::MainQueue::getInstance();
    // Once a result is in the main queue the wait ends even if other transfers go on, because a
    // frame is needed to take it.
    auto waiting = [&] {
        // An archive unpacking beside the frames is an arrival too: its result comes through the queue.
        return (http->pendingTransfers() > 0 || textures.getPendingLoadCount() > 0 ||
                (g_pNPatch && g_pNPatch->IsUnpacking())) &&
               queue.pending() == 0;
    };
    if (budgetSeconds <= 0 || !waiting()) return;
    const auto start = std::chrono::steady_clock::now();
    while (waiting()) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (spent >= budgetSeconds) {
            // With the budget at zero, later calls return at once and the frames run on without
            // waiting.
            budgetSeconds = 0;
            return;
        }
    }
    budgetSeconds -= std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs frames until done holds or the time is used up. maxSeconds is game time, while waiting for
// arrivals has its own budget of 60 real seconds per call. Without a condition the full number of
// frames runs and the result is true.
bool LiveSession::Step(float maxSeconds, const std::function<bool()>& done) {
    auto* d = engine::Director::getInstance();
    // Part of a frame counts as a whole one, so 0.01 s is one frame and 5 s are 300. The small
    // amount taken off keeps a product that rounding left just above a whole number from adding a
    // frame.
    const long frames = std::lround(std::ceil(maxSeconds * 60.0f - 1e-3f));
    const double budget = 60;
    double waitBudget = budget;
    m_LastFrames = 0;
    m_LastWaited = 0;
    // The two records are brought up to date after each completed frame, so they are also right
    // when the condition ends the loop early; LastWords prints them.
    for (long frame = 0; frame < frames; ++frame, m_LastFrames = frame, m_LastWaited = budget - waitBudget) {
        // Asked before the frame, so a condition that already holds costs none; the return after
        // the loop asks again for the last frame's effect.
        if (done && done()) return true;
        AwaitArrivals(waitBudget);
        d->mainLoop(1.0f / 60.0f);
        const bool fading = dynamic_cast<engine::TransitionScene*>(d->getRunningScene()) != nullptr;
        // Counts the game time in which touches are off and no scene transition explains it: 30
        // such frames in a row make 0.5 s. The count is not cleared at the start of a step, so a
        // wait spanning two steps is measured as one.
        m_Waiting = d->isTouchDispatchEnabled() || fading ? 0 : m_Waiting + 1.0f / 60.0f;
        m_LongestWait = std::max(m_LongestWait, m_Waiting);
    }
    return done ? done() : true;
}

// Waits for 30 idle checks in a row, about half a second of game time, since a single idle frame
// may lie between an answer and the request that follows it. Idle means no indicator, an empty
// m_ReservList and no request since the previous check; anything else sets the count back to 0.
bool LiveSession::Settle(float maxSeconds) {
    size_t seen = m_Server->requestCount();
    int quiet = 0;
    return Step(maxSeconds, [&] {
        const size_t now = m_Server->requestCount();
        const bool idle = g_pNIndicator->GetCount() == 0 && g_Http->m_ReservList.empty() && now == seen;
        // Updated at each check, so a new request interrupts the quiet once and not for good.
        seen = now;
        quiet = idle ? quiet + 1 : 0;
        return quiet >= 30;
    });
}

// The lobby scene alone is not enough: its user interface must exist too, since callers go on to
// use it.
bool LiveSession::InLobby() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByTag(NLobbyScene::kTag) &&
           g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby() != nullptr;
}

// The short way in, which sets up the title scene directly and skips the app launch and the patch
// step; Open is enough for it.
bool LiveSession::EnterLobby(std::string& error) {
    auto* d = engine::Director::getInstance();
    d->runWithScene(NTitleScene::scene());
    // The title is looked up only after a frame has run with the new scene.
    d->mainLoop(1.0f / 60.0f);
    NTitleScene* title = NTitleScene::GetRunningTitle();
    if (!title) {
        error = "the title scene does not run";
        return false;
    }
    // The data set is in place already, as after the patch step.
    title->SetTitleState(NTitleScene::eTITLE_STATE_LOAD);
    if (!Step(5, [&] { return title->GetTitleState() == NTitleScene::eTITLE_STATE_LOGIN_SELECT; })) {
        error = "the title stopped in state " + std::to_string(int(title->GetTitleState())) + LastWords();
        return false;
    }
    return LogInAsGuest(error);
}

// The long way in, through the app's own launch. answerBoxes is called from the step's condition,
// so before each frame, and lets the caller deal with windows that would hold the title up.
bool LiveSession::LaunchIntoLobby(std::string& error, const std::function<void()>& answerBoxes) {
    NGameApp app;
    app.applicationDidFinishLaunching();
    // The language was confirmed on an earlier run: the log-in window comes without the language window.
    g_pNGameConfig->SetFirst(false);
    NTitleScene* title = nullptr;
    auto loginShown = [&] {
        if (answerBoxes) answerBoxes();
        // Looked up afresh each time instead of being kept across frames. The last result also
        // serves the error text, where -1 means that no title was running.
        title = NTitleScene::GetRunningTitle();
        return title && title->GetTitleState() == NTitleScene::eTITLE_STATE_LOGIN_SELECT;
    };
    if (!Step(60, loginShown)) {
        error = "the title did not reach its log-in window (state " +
                std::to_string(title ? int(title->GetTitleState()) : -1) + ")" + LastWords();
        return false;
    }
    return LogInAsGuest(error);
}

// Expects the title at its log-in window. A new account has to pass the nickname and starter
// choice, while one the server already knows goes straight to the lobby; both ways end in the same
// wait.
bool LiveSession::LogInAsGuest(std::string& error) {
    g_Http->SendCreateGuestAccountReq();  // the guest button
    auto newAccount = [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_CHAR_SELECT) != nullptr; };
    // Either outcome ends the wait, and the test below tells which one it was.
    if (!Step(30, [&] { return InLobby() || newAccount(); })) {
        error = "neither the new-account window nor the lobby came" + LastWords();
        return false;
    }
    if (!InLobby()) {
        // What the new-account window's buttons send: a nickname, the first starter, then the welcome's
        // done button.
        g_Http->SendSetNickNameReq("Player", "");
        // Each request is answered before the next is sent, so a failure can be named by its step.
        if (!Settle()) {
            error = "the nickname is not answered" + LastWords();
            return false;
        }
        g_Http->SendCharSelectReq(1);
        if (!Settle()) {
            error = "the starter choice is not answered" + LastWords();
            return false;
        }
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_CHAR_SELECT);
        g_Http->SendGetUserInfoReq();
    }
    if (!Step(30, &LiveSession::InLobby)) {
        error = "the lobby was not reached" + LastWords();
        return false;
    }
    // The lobby sends requests of its own on arrival; letting them finish keeps them apart from
    // what the caller does next.
    if (!Settle()) {
        error = "the lobby does not settle" + LastWords();
        return false;
    }
    return true;
}

// Protocols are compared as text. The result holds copies in the order in which the server lists
// the requests.
std::vector<NJson::Value> LiveSession::Requests(int protocol) const {
    std::vector<NJson::Value> out;
    for (const NJson::Value& r : m_Server->requests())
        if (r["protocol"].asString() == std::to_string(protocol)) out.push_back(r);
    return out;
}

size_t LiveSession::RequestCount(int protocol) const {
    return m_Server->requestCount(protocol);
}

NJson::Value LiveSession::ServerState() {
    NJson::Value copy;
    // The state is copied inside withWorld, so the caller's value does not change as the server
    // goes on.
    m_Server->withWorld([&](StandInWorld& world) { copy = world.state(); });
    return copy;
}

// Describes where the client stands when a step fails. It begins with a semicolon because it is
// added to the end of an error text.
std::string LiveSession::LastWords() const {
    const std::vector<NJson::Value> got = m_Server->requests();
    std::string last;
    // Starts at the sixth request from the end: with 10 requests i begins at 4. The size test
    // keeps the unsigned subtraction from wrapping when there are fewer than six.
    for (size_t i = got.size() > 6 ? got.size() - 6 : 0; i < got.size(); ++i)
        last += (last.empty() ? "" : " ") + got[i]["protocol"].asString();
    return "; last requests: " + (last.empty() ? std::string("none") : last) + "; indicator " +
           std::to_string(g_pNIndicator->GetCount()) + "; scene " +
           std::to_string(int(g_pNStage->GetSceneType())) + "; transfers " +
           std::to_string(engine::HttpClient::getInstance()->pendingTransfers()) + "; images " +
           std::to_string(engine::TextureCache::getInstance().getPendingLoadCount()) +
           (dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene())
                ? "; fading"
                : "") +
           "; last step " + std::to_string(m_LastFrames) + " frames, " + std::to_string(m_LastWaited) +
           " s waited";
}

}  // namespace testsupport
