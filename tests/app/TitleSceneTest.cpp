#include <gtest/gtest.h>

#include <cstdlib>

#include "app/bridge/NMessageBox.h"
#include "app/shell/NTitleScene.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ParticleSystem.h"
#include "support/NetTestFixture.h"

namespace {

TEST(CdnInfo, FieldsNoticeAndUntrustedValues) {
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
    NTitleScene* Run() {
        engine::Scene* scene = NTitleScene::scene();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
        return NTitleScene::GetRunningTitle();
    }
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
        engine::Director::getInstance()->resetForTests();
        sent.clear();
        host.Clear();
        const std::string before = g_Http->GetWebHost();
        Run();
        Complete(sent.back().get(), Bytes(c.body), c.ok);
        EXPECT_EQ(host.calls.back(), c.box);
        EXPECT_EQ(sent.size(), 1u);  // no version request
        EXPECT_EQ(g_Http->GetWebHost(), before);
    }
    // Retry of box 3 asks for the file again although the state is already 2.
    g_pNMsgBox->NMessageBoxEventCallback(eMESSAGEBOX_TYPE_CDN_FAIL, 0);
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
    for (int i = 0; i < 1200 && title->GetTitleState() == NTitleScene::eTITLE_STATE_LOGO; ++i)
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(particle->isVisible());
    files.setSearchPaths(saved);
}

}  // namespace
