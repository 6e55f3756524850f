#include "tools/lib/LiveSession.h"

#include <chrono>
#include <thread>

#include "app/bridge/NIndicator.h"
#include "app/bridge/NWebView.h"
#include "app/shell/NLobbyScene.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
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
    g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
    NTblClearAll();
    NHelper::ResetFilePathCache();
    SetSetting(eSetting::WebServerUrl, nullptr);
    SetSetting(eSetting::LogServerUrl, nullptr);
    SetSetting(eSetting::CDNUrl, nullptr);
}

LiveSession::LiveSession() = default;

LiveSession::~LiveSession() {
    Close();
}

bool LiveSession::Open(const std::string& resDir, const std::string& tablesDir, const std::string& scratchDir,
                       std::string& error) {
    auto& files = engine::FileUtils::getInstance();
    files.setDataRoot(scratchDir + "data/");
    files.setSearchPaths({resDir + "/"});
    engine::Director::getInstance()->resetForTests();
    engine::TextureCache::getInstance().resetForTests();
    ResetLiveGlobals();
    g_pNGameConfig->SetFirst(false);  // no language window before the log-in

    m_Server = std::make_unique<StandInGameServer>("", GetPacketKey());
    if (!m_Server->openState(scratchDir + "account.json", tablesDir)) {
        error = "the stand-in cannot build an account from " + tablesDir;
        return false;
    }
    if (!m_Server->start()) {
        error = "the stand-in cannot listen on loopback";
        return false;
    }
    // Nothing may reach a real host: the game server and its log records go to the stand-in, and the
    // download steps are not taken.
    SetSetting(eSetting::WebServerUrl, m_Server->hostAndPort().c_str());
    SetSetting(eSetting::LogServerUrl, m_Server->hostAndPort().c_str());
    SetSetting(eSetting::CDNUrl, "http://127.0.0.1:1");
    g_Http->SetWebInfo(m_Server->hostAndPort().c_str());
    NHttpTransportReplace(nullptr);
    return true;
}

void LiveSession::Close() {
    if (!m_Server) return;
    engine::Director::getInstance()->resetForTests();
    engine::HttpClient::destroyInstance();
    m_Server->stop();
    engine::MainQueue::getInstance().clear();
    engine::AutoreleasePool::getInstance().clear();
    ResetLiveGlobals();
    engine::TextureCache::getInstance().resetForTests();
    engine::FileUtils::getInstance().setSearchPaths({});
    m_Server.reset();
}

bool LiveSession::Step(float maxSeconds, const std::function<bool()>& done) {
    auto* d = engine::Director::getInstance();
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (float t = 0; t < maxSeconds; t += 1.0f / 60.0f) {
        if (done && done()) return true;
        if (std::chrono::steady_clock::now() > wallEnd) return done ? done() : true;
        d->mainLoop(1.0f / 60.0f);
        // Answers arrive on the transfer thread in real time.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done ? done() : true;
}

bool LiveSession::Settle(float maxSeconds) {
    size_t seen = m_Server->requests().size();
    int quiet = 0;
    return Step(maxSeconds, [&] {
        const size_t now = m_Server->requests().size();
        const bool idle = g_pNIndicator->GetCount() == 0 && g_Http->m_ReservList.empty() && now == seen;
        seen = now;
        quiet = idle ? quiet + 1 : 0;
        return quiet >= 30;
    });
}

bool LiveSession::InLobby() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByTag(NLobbyScene::kTag) &&
           g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby() != nullptr;
}

bool LiveSession::EnterLobby(std::string& error) {
    auto* d = engine::Director::getInstance();
    d->runWithScene(NTitleScene::scene());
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
    g_Http->SendCreateGuestAccountReq();  // the guest button
    auto newAccount = [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_CHAR_SELECT) != nullptr; };
    if (!Step(30, [&] { return InLobby() || newAccount(); })) {
        error = "neither the new-account window nor the lobby came" + LastWords();
        return false;
    }
    if (!InLobby()) {
        // What the new-account window's buttons send: a nickname, the first starter, then the welcome's
        // done button.
        g_Http->SendSetNickNameReq("Player", "");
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
    if (!Settle()) {
        error = "the lobby does not settle" + LastWords();
        return false;
    }
    return true;
}

std::vector<NJson::Value> LiveSession::Requests(int protocol) const {
    std::vector<NJson::Value> out;
    for (const NJson::Value& r : m_Server->requests())
        if (r["protocol"].asString() == std::to_string(protocol)) out.push_back(r);
    return out;
}

NJson::Value LiveSession::ServerState() {
    NJson::Value copy;
    m_Server->withWorld([&](StandInWorld& world) { copy = world.state(); });
    return copy;
}

std::string LiveSession::LastWords() const {
    const std::vector<NJson::Value> got = m_Server->requests();
    return "; last request: " + (got.empty() ? std::string("none") : got.back()["protocol"].asString()) +
           "; indicator " + std::to_string(g_pNIndicator->GetCount());
}

}  // namespace testsupport
