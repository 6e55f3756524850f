/*
 * Takes the title scene from parsing the information file to choosing a log-in route, with no real
 * network. Requests the title makes are captured in sent, and a test answers the newest one by
 * hand, which moves the title on and may add the next request. Native message boxes and account
 * calls are recorded in host, so the tests check the title's state, its windows and these two
 * lists. A plain fixture covers the first request and its failures; a derived one adds the sample
 * tables and a first-run configuration for the later steps. Tables, configuration and search paths
 * are process-wide, so the derived fixture resets them on both sides of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/bridge/NMessageBox.h"
#include "app/bridge/NSocialBase.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiGameLang.h"
#include "app/shell/NUiGameLogin.h"
#include "app/shell/NUiGameTerm.h"
#include "app/startup/NSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ParticleSystem.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/NJsonText.h"
#include "net/NPacketCodec.h"
#include "popup/NUiGamePopUp.h"
#include "support/NetTestFixture.h"
#include "support/TestDirs.h"
#include "ui/NUiText.h"

namespace {

TEST(CdnInfo, FieldsNoticeAndUntrustedValues) {
    // Fields end at a semicolon: the second is the host, the fourth the page, and a terminated
    // fifth makes the file a notice even when it is empty, as in "a;h;b;p;;". Missing fields are
    // no error, so "a;;" and an empty text are both accepted. A host may carry a port but no
    // scheme, path or space, and 99999 is above the highest port, 65535.
    struct Case {
        const char* text;
        stCdnInfo::eResult result;
        const char* host;
        const char* page;
    } cases[] = {
        {"label;game.example:8080;x;https://store.example/app;", stCdnInfo::eOK, "game.example:8080",
         "https://store.example/app"},
        {"a;host;b;page", stCdnInfo::eOK, "host", ""},  // an unterminated field is not read
        {"a;;", stCdnInfo::eOK, "", ""},
        {"a;h;b;p;We are updating.;", stCdnInfo::eNOTICE, "", ""},
        {"a;h;b;p;;", stCdnInfo::eNOTICE, "", ""},
        {"a;http://evil.example;x;;", stCdnInfo::eMALFORMED, "", ""},
        {"a;host/path;x;;", stCdnInfo::eMALFORMED, "", ""},
        {"a;ho st;x;;", stCdnInfo::eMALFORMED, "", ""},
        {"a;host:99999;x;;", stCdnInfo::eMALFORMED, "", ""},
        {"a;host;x;javascript:alert(1);", stCdnInfo::eMALFORMED, "", ""},
        {"a;host;x;http://a b;", stCdnInfo::eMALFORMED, "", ""},
        {"", stCdnInfo::eOK, "", ""},
    };
    for (const Case& c : cases) {
        stCdnInfo info;
        EXPECT_EQ(NTitleScene::ParseCdnInfo(c.text, info), c.result) << c.text;
        // Host and page are compared for accepted files only; in the other rows those two columns
        // are not checked.
        if (c.result == stCdnInfo::eOK) {
            EXPECT_EQ(info.host, c.host) << c.text;
            EXPECT_EQ(info.page, c.page) << c.text;
        }
    }
    stCdnInfo info;
    NTitleScene::ParseCdnInfo("a;h;b;p;We are updating.;", info);
    EXPECT_EQ(info.notice, "We are updating.");
}

// The real title layer in a running scene, its transfers captured.
class Title : public testsupport::NetTestFixture {
protected:
    // The zero-length frame puts the scene on the stage without advancing its timers. The result
    // is null when no title is running, so callers test it before use.
    NTitleScene* Run() {
        engine::Scene* scene = NTitleScene::scene();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
        return NTitleScene::GetRunningTitle();
    }
    // Completes the newest request, so a follow-up request it triggers becomes the new
    // sent.back(). The assertion leaves only this function; the calling test goes on.
    void Answer(const std::string& body) {
        ASSERT_FALSE(sent.empty());
        Complete(sent.back().get(), Bytes(body));
    }
};

TEST_F(Title, WithoutItsOpeningAnimationTheTitleAsksForTheInformationFile) {
    NTitleScene* title = Run();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_CDN_START);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0]->getUrl().find("/cdn_test_and.txt"), std::string::npos);

    // Information file read: host and page taken, then the version request to that host.
    Answer("quirbos;127.0.0.1:9;-;https://store.example/app;");
    EXPECT_EQ(g_Http->GetWebHost(), "127.0.0.1:9");
    EXPECT_EQ(g_Http->m_UpdatePage, "https://store.example/app");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]->getUrl(), "http://127.0.0.1:9/Main.aspx");
}

TEST_F(Title, BadOrMissingFilesAskToRetryAndANoticeStops) {
    // Three ways to stop: a failed transfer, a file that arrives but has a malformed host, and a
    // notice. The first two must show the same retry box.
    struct Case {
        const char* body;
        bool ok;
        const char* box;
    } cases[] = {
        {"", false, "CreateMessageBox(3|1|Failed to download|Network is unstable.\n Try again?|Retry|End)"},
        {"a;http://x/;b;;", true,
         "CreateMessageBox(3|1|Failed to download|Network is unstable.\n Try again?|Retry|End)"},
        {"a;h;b;p;Closed for now;", true, "CreateMessageBox(4|0||Closed for now|End|취소)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Each pass starts with a reset director and empty records, so that back() and size()
        // speak of this case alone.
        engine::Director::getInstance()->resetForTests();
        sent.clear();
        host.Clear();
        const std::string before = g_Http->GetWebHost();
        Run();
        Complete(sent.back().get(), Bytes(c.body), c.ok);
        EXPECT_EQ(host.calls.back(), c.box);
        EXPECT_EQ(sent.size(), 1u);  // no version request
        // The notice row names a well-formed host, "h", and still must not change the current one.
        EXPECT_EQ(g_Http->GetWebHost(), before);
    }
    // Retry of box 3 asks for the file again although the state is already 2.
    g_pNMsgBox->NMessageBoxEventCallback(eMESSAGEBOX_TYPE_CDN_FAIL, 0);
    // The last case's title is still running with one request made, so the retry brings the count
    // to two.
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(Title, BackKeyBeforeTheTablesAsksNatively) {
    NTitleScene* title = Run();
    title->keyBackClicked();
    EXPECT_EQ(host.calls.back(), "CreateMessageBox(8|1|Exit Game|Do you want to exit the game?|End|Cancel)");
}

// With the sample data set: the opening's particle is made hidden at the bottom middle and shows with the
// animation's first trigger.
TEST_F(Title, TheOpeningShowsItsParticleAtItsFirstTrigger) {
    auto& files = engine::FileUtils::getInstance();
    // setSearchPaths replaces the whole list, so the old one is kept to be put back at the end.
    const std::vector<std::string> saved = files.getSearchPaths();
    const char* bin = std::getenv("QB_BINARY_DIR");
    files.setSearchPaths({std::string(bin ? bin : ".") + "/Res/"});
    NTitleScene* title = Run();
    ASSERT_NE(title, nullptr);
    engine::ParticleSystem* particle = title->getMainPar();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getParent(), title);
    EXPECT_FALSE(particle->isVisible());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(particle->getPosition(), engine::Vec2(visible.width / 2, 0));
    ASSERT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGO);
    // Stops as soon as the state changes, and after 1200 frames of 1/60 second, 20 seconds, at the
    // latest, so an animation that never ends cannot hang the test.
    for (int i = 0; i < 1200 && title->GetTitleState() == NTitleScene::eTITLE_STATE_LOGO; ++i)
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(particle->isVisible());
    files.setSearchPaths(saved);
}

// The title from its opening animation on, with the compiled sample data set and a configuration of the
// test's own: the information file and the version answer come as the servers send them (no patch due),
// then the tables, the language, the terms and the log-in route.
class TitleFlow : public Title {
protected:
    void SetUp() override {
        Title::SetUp();
        auto& files = engine::FileUtils::getInstance();
        m_SavedPaths = files.getSearchPaths();
        m_Dir = testsupport::FreshTestDir("qb_title_");
        files.setDataRoot(m_Dir + "data/");
        // Earlier paths win, so a file a test writes to front/ hides the sample file of the same
        // name.
        files.setSearchPaths({m_Dir + "front/", std::string(std::getenv("QB_BINARY_DIR")) + "/Res/"});
        // File paths found under the previous search paths must not be reused, so the cache is
        // emptied after the paths change and before anything is loaded.
        NHelper::ResetFilePathCache();
        NTblClearAll();
        NMyInfo::ResetInstance();
        NGameConfig::ResetInstance();
        g_pNGameConfig->Init();  // no file yet: a first run
    }
    void TearDown() override {
        Title::TearDown();
        // These objects outlive the test; without the resets the next one would start with this
        // one's language, tables and path cache.
        NTblClearAll();
        NMyInfo::ResetInstance();
        NGameConfig::ResetInstance();
        NHelper::ResetFilePathCache();
        engine::FileUtils::getInstance().setSearchPaths(m_SavedPaths);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // A title from its opening animation to the end of the version answer: a new one, or the one running.
    NTitleScene* PastTheVersion(NTitleScene* title = nullptr) {
        if (!title) title = Run();
        // Relies on the order of the states: those before the information file compare lower. The
        // limit is 600 frames, or 10 seconds.
        for (int i = 0; i < 600 && title && title->GetTitleState() < NTitleScene::eTITLE_STATE_CDN_START; ++i)
            Frames(1);
        if (!title || title->GetTitleState() != NTitleScene::eTITLE_STATE_CDN_START || sent.empty())
            return nullptr;
        Complete(sent.back().get(), Bytes("quirbos;127.0.0.1:9;-;;"));
        // Answering the information file must have produced the version request; otherwise the
        // answer below would go to the wrong one.
        if (ProtocolOf(sent.back().get()) != eHttp_Ver) return nullptr;
        // An answer carries the request's number plus one.
        Complete(sent.back().get(), NPacketCodec::WrapAnswer(eHttp_Ver + 1, R"({"game":"0","res":"0"})"));
        return NTitleScene::GetRunningTitle();
    }
    // The protocol number of a captured game-server request, -1 for anything else.
    static int ProtocolOf(engine::HttpRequest* request) {
        const std::vector<char>& data = request->getRequestData();
        std::string text;
        NJson::Value v;
        // The order matters: the body is decoded, then parsed, and the member is looked up only
        // once the value is known to be an object. A body with "protocol":"5" gives 5.
        if (!NPacketCodec::DecodeRequestBody(std::string(data.begin(), data.end()), GetPacketKey(), text) ||
            !NJsonParse(text, v) || !v.isObject() || !v["protocol"].isString())
            return -1;
        return std::atoi(v["protocol"].asCString());
    }
    // A node's own flag is not enough, since a hidden ancestor hides it too, so the walk goes up
    // to the root. Null counts as not shown, which lets the tests ask about a window that was
    // never made.
    static bool Shown(engine::Node* node) {
        for (engine::Node* n = node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return node != nullptr;
    }

    // Holds data/, the data root, and front/, which is searched before the sample data.
    std::string m_Dir;
    std::vector<std::string> m_SavedPaths;
};

TEST_F(TitleFlow, ATableThatDoesNotLoadStopsWithItsBoxAndNoWindows) {
    // A broken character table ahead of the sample one.
    std::filesystem::create_directories(m_Dir + "front");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // title reads it. The directory is made first because a stream does not create one.
    std::ofstream(m_Dir + "front/tb_Char.tbl") << "not a table";
    NTitleScene* title = PastTheVersion();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_LOAD);
    EXPECT_EQ(host.calls.back(), "CreateMessageBox(7|0|ERROR|Table Load Error|확인|취소)");
    // Null rather than merely hidden: neither window is built when a table fails.
    EXPECT_EQ(title->getUiGameLogin(), nullptr);
    EXPECT_EQ(title->getUiGameLang(), nullptr);
}

TEST_F(TitleFlow, AFirstRunChoosesTheLanguageAndTheTitleStartsAgainInIt) {
    ASSERT_TRUE(g_pNGameConfig->GetFirst());
    NTitleScene* title = PastTheVersion();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGIN_READY);
    ASSERT_TRUE(Shown(title->getUiGameLang()));
    EXPECT_FALSE(Shown(title->getUiGameLogin()));
    EXPECT_EQ(ProtocolOf(sent.back().get()), eHttp_Ver);  // no log-in yet

    // The window's own buttons: open the list, pick the second language, confirm.
    auto press = [](engine::Node* node) {
        auto* button = dynamic_cast<NUiButton*>(node);
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    };
    NUiGameLang* lang = title->getUiGameLang();
    press(lang->getBtnSelect());
    press(lang->GetFindTagUi(11));
    auto* ask =
        dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(NUiGameLang::kConfirmPopUp)));
    ASSERT_NE(ask, nullptr);
    press(ask->getUiBtnRight());
    // The choice is in the configuration as soon as it is confirmed, before the title restarts.
    EXPECT_FALSE(g_pNGameConfig->GetFirst());
    // Languages count from 0, so the second one is 1.
    EXPECT_EQ(g_pNGameConfig->GetLanguage(), 1);

    // A new title after the fade: the information file again, the tables in the new language, and the
    // log-in window without the language window.
    auto restartedTitle = [title] {
        NTitleScene* running = NTitleScene::GetRunningTitle();
        return running && running != title;
    };
    for (int i = 0; i < 600 && !restartedTitle(); ++i) Frames(1);
    NTitleScene* again = NTitleScene::GetRunningTitle();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, title);
    // Passing the running title keeps the helper from starting another. Requests of the first
    // title are still in sent, but the helper waits for the information file state and then
    // answers the newest.
    NTitleScene* restarted = PastTheVersion(again);
    ASSERT_EQ(restarted, again);
    EXPECT_EQ(restarted->GetTitleState(), NTitleScene::eTITLE_STATE_LOGIN_SELECT);
    EXPECT_EQ(NTblCurrentLanguage(), 1);
    EXPECT_TRUE(Shown(restarted->getUiGameLogin()));
    EXPECT_FALSE(Shown(restarted->getUiGameLang()));
}

TEST_F(TitleFlow, TheLogInTakesTheFirstRouteThatApplies) {
    // Each row offers its own route together with those after it, so it proves precedence as well
    // as the route: the first has all three, the second still has a Google token that must be
    // passed over.
    struct Case {
        const char* name;
        bool facebook, account, google;
        const char* hostCall;  // the host asked for the account's details, or null
        int request;           // the log-in request sent, or -1
    } cases[] = {
        {"Facebook token", true, true, true, "FB_GetUserInfo", -1},
        {"stored account", false, true, true, nullptr, eHttp_LoginGameAccount},
        {"Google token", false, false, true, "GP_GetUserInfo", -1},
        {"none", false, false, false, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->resetForTests();
        ResetAll();
        NTblClearAll();
        sent.clear();
        host.Clear();
        // Set after the resets, so that the values hold for the title about to start. With the
        // first run marked as done, the language window does not come between the tables and the
        // log-in.
        g_pNGameConfig->SetFirst(false);
        g_pNGameConfig->SetGameAccount(c.account ? "qb12345" : "", c.account ? "secret" : "");
        host.facebookToken = c.facebook;
        host.googleToken = c.google;
        NTitleScene* title = PastTheVersion();
        ASSERT_NE(title, nullptr);
        if (c.hostCall) {
            EXPECT_EQ(host.Count(c.hostCall), 1);
            EXPECT_EQ(g_pNIndicator->GetCount(), 1);  // until the host reports
            EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGIN_START);
        }
        if (c.request >= 0) {
            EXPECT_EQ(ProtocolOf(sent.back().get()), c.request);
            EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGIN_START);
        }
        if (!c.hostCall && c.request < 0) {
            // The newest request is still the version request, so no log-in was sent and the
            // player has to choose.
            EXPECT_EQ(ProtocolOf(sent.back().get()), eHttp_Ver);
            EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGIN_SELECT);
            EXPECT_TRUE(Shown(title->getUiGameLogin()));
            EXPECT_FALSE(Shown(title->getUiGameTerm()));
        }
        EXPECT_FALSE(Shown(title->getUiGameLang()));
    }
}

TEST_F(TitleFlow, KoreanShowsTheTermsWindowInPlaceOfTheLogIn) {
    g_pNGameConfig->SetLanguage(eLANGUAGE_TYPE_KR, false);
    g_pNGameConfig->SetFirst(false);
    NTitleScene* title = PastTheVersion();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGIN_SELECT);
    EXPECT_TRUE(Shown(title->getUiGameTerm()));
    EXPECT_FALSE(Shown(title->getUiGameLogin()));
    // The terms read at their own size, wrapped inside their box, not shrunk to one line across it.
    NUiText* contents = title->getUiGameTerm()->getpTextServiceContents();
    ASSERT_NE(contents, nullptr);
    engine::LabelTTF* label = contents->getTextLabel();
    ASSERT_NE(label, nullptr);
    // An empty label would pass the width check below without proving anything.
    ASSERT_FALSE(label->getString().empty());
    // A scale of 1 means the text was not shrunk, and it also makes the label's content size
    // comparable with the box.
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_LE(label->getContentSize().width, contents->getContentSize().width);
    // One line is about as high as its font size, so more than 1.5 times that needs at least two
    // lines: at size 20 the text must be higher than 30.
    EXPECT_GT(label->getContentSize().height, 1.5f * label->getFontSize());
}

}  // namespace
