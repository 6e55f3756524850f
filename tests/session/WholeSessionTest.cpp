#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/shell/NGameApp.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NModelUtil.h"
#include "net/NAnswerRead.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/LiveGame.h"

namespace {

// One player's session through the whole game, headless, against the game, log, chat and download
// stand-ins. Anything a player would be stuck on fails it: no touch possible for 10 simulated seconds
// outside a scene fade, a file of the data set that is not there, or an answer the game drops.
// With QB_GALLERY_DIR set it also draws off screen and writes a picture of every screen and window into
// that folder, with an index page (scripts/gallery).
class WholeSession : public testsupport::LiveWholeGame {
protected:
    void SetUp() override {
        engine::Random::seed(20261229u);
        engine::FileUtils::getInstance().setMissingFileObserver([this](const std::string& name) {
            // The label's font falls back to the system's by design.
            if (name.find(".otf") == std::string::npos && name.find(".ttf") == std::string::npos)
                missing.insert(name);
        });
        NAnswerRead::SetDropObserver([this](const std::string& what) { dropped.push_back(what); });
        LiveWholeGame::SetUp();
        if (const char* dir = std::getenv("QB_GALLERY_DIR"); dir && *dir) {
            std::string error;
            ASSERT_TRUE(context.create(600, 960, &error)) << error;
            NGameApp::ApplyFrameSize(600, 960);
            engine::Director::getInstance()->onSurfaceCreated();
            gallery = dir;
        }
    }
    void TearDown() override {
        LiveWholeGame::TearDown();
        NAnswerRead::SetDropObserver(nullptr);
        engine::FileUtils::getInstance().setMissingFileObserver(nullptr);
        if (gallery.empty()) return;
        std::ofstream index(gallery + "/index.html");
        index << "<!doctype html><meta charset=\"utf-8\"><title>Quirbos screens</title>\n"
                 "<style>figure{display:inline-block;margin:8px}img{width:300px;border:1px solid #888}"
                 "</style>\n<h1>Every screen and window</h1>\n";
        for (const auto& [file, title] : shots)
            index << "<figure><a href=\"" << file << "\"><img src=\"" << file << "\"></a><figcaption>" << title
                  << "</figcaption></figure>\n";
        context.destroy();
    }

    // A picture of what is on screen now, for the gallery.
    void Shot(const std::string& file, const std::string& title) {
        if (gallery.empty()) return;
        Step(0.1f);
        if (context.writePNG(gallery + "/" + file)) shots.emplace_back(file, title);
    }

    // After each step of the session: nothing stuck, nothing dropped, and the step's own check.
    void Check(const std::string& where, bool ok) {
        EXPECT_TRUE(ok) << where << " did not come to rest" << LastWords();
        EXPECT_LT(session.LongestWait(), 10.0f) << where << ": no touch possible for "
                                                << session.LongestWait() << " s" << LastWords();
        EXPECT_TRUE(dropped.empty()) << where << ": dropped " << (dropped.empty() ? "" : dropped.front())
                                     << LastWords();
        session.ClearLongestWait();
        dropped.clear();
    }

    std::set<std::string> missing;
    std::vector<std::string> dropped;
    engine::OffscreenContext context;
    std::string gallery;
    std::vector<std::pair<std::string, std::string>> shots;
};

const char* const kScreenNames[] = {"Lobby", "Quest", "Monsters", "Shop", "Capsule draw", "Friends",
                                    "Mail", "Missions", "Guild", "Options", "Chat"};

TEST_F(WholeSession, EveryScreenAndWindowFromTheLaunch) {
    // A player who has been through the tutorial: its overlay waits for touches on its targets and is
    // walked through by its own tests.
    server->withWorld([](testsupport::StandInWorld& w) {
        for (int step = 0; step <= 36; ++step) w.state()["tutorials"].append(step);
    });
    ASSERT_TRUE(LaunchIntoLobby());
    Check("the launch", true);
    Shot("lobby_start.png", "Lobby at the start (daily log-in calendar)");
    // The player confirms what the lobby start opened.
    for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
    Check("the start's windows closed", Settle());
    Shot("lobby.png", "Lobby");

    // Every lobby screen, each from the main screen and back, as its menu button and back button do.
    NUiGameLobbyMgr* screens = NModelUtil::LobbyMgr();
    for (int id = eLOBBY_UI_QUEST; id <= eLOBBY_UI_CHAT; ++id) {
        const std::string where = "screen " + std::to_string(id);
        screens->SetLobbyUiVisible(static_cast<char>(id), false);
        Check(where, Settle() && screens->m_CurUiType == id);
        Shot("screen_" + std::to_string(id) + ".png", kScreenNames[id]);
        screens->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        Check(where + " and back", Settle() && screens->m_CurUiType == eLOBBY_UI_LOBBY);
    }

    // Every window of the catalogue opens and closes, each on its own.
    auto holds = [](engine::Node* popup) {
        for (engine::Node* child : g_pNPopUpMgr->getChildren())
            if (child == popup) return true;
        return false;
    };
    for (int type = 1; type <= eUI_POPUP_TYPE_MAX; ++type) {
        const std::string where = "popup " + std::to_string(type);
        for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
        NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), nullptr, nullptr);
        EXPECT_NE(popup, nullptr) << where << " opens nothing";
        Check(where, Step(1));
        if (popup) Shot("popup_" + std::to_string(type) + ".png", "Popup " + std::to_string(type));
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(type));
        Check(where + " closed", Settle());
        if (holds(popup)) {
            std::string open;
            for (engine::Node* child : g_pNPopUpMgr->getChildren())
                if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child))
                    open += " " + std::to_string(int(p->GetPopUpType())) + (p->IsShow() ? "" : "(closed)") +
                            (p == popup ? "*" : "");
            ADD_FAILURE() << where << " does not close; open:" << open;
        }
    }

    for (const std::string& name : missing) ADD_FAILURE() << "missing from the data set: " << name;
}

}  // namespace
