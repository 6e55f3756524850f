#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/NetTestFixture.h"
#include "tools/lib/AnswerWriter.h"
#include "tools/lib/OneConnectionServer.h"
#include "tools/lib/StandInGameServer.h"

namespace {

// Requests through the engine's transfer client to the stand-in server on loopback.
class EndToEnd : public testsupport::NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        NHttpTransportReplace(nullptr);
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        NetTestFixture::TearDown();
    }
    // Drains the main queue (as the director does each frame) until the condition holds.
    bool Pump(const std::function<bool()>& done, int timeoutMs = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            engine::MainQueue::getInstance().drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST_F(EndToEnd, LogInAnswerReachesItsHandlerAndTheTokenGoesBack) {
    testsupport::StandInGameServer server("", GetPacketKey());
    server.setAnswer(110, "{\"Result\" : \"1\", \"OTP\" : \"e2e-token\", \"UID\" : \"9\"}");
    ASSERT_TRUE(server.start());
    g_Http->SetWebInfo(server.hostAndPort().c_str());

    NJson::Value login(NJson::objectValue);
    NHttpConnector::SetJsonString(login, "Account", "guest");
    g_Http->Send(eHttp_LoginGameAccount, login, true);
    EXPECT_FALSE(InputOn());
    ASSERT_TRUE(Pump([] { return !g_Http->m_OTP.empty(); }));
    EXPECT_EQ(g_Http->m_OTP, "e2e-token");
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_TRUE(InputOn());

    // The next request carries the token; the answer (an empty result) also releases the indicator.
    g_Http->SendVerReq();
    ASSERT_TRUE(Pump([] { return g_pNIndicator->GetCount() == 0; }));
    std::vector<NJson::Value> got = server.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["protocol"].asString(), "109");
    EXPECT_EQ(got[0]["OTP"].asString(), "");
    EXPECT_EQ(got[0]["Account"].asString(), "guest");
    EXPECT_EQ(got[1]["protocol"].asString(), "129");
    EXPECT_EQ(got[1]["OTP"].asString(), "e2e-token");
    server.stop();
}

TEST_F(EndToEnd, AnswersFromTheFolderAndOddBodies) {
    // ctest names the source folder; run by hand, this file's own path does.
    const char* source = std::getenv("QB_SOURCE_DIR");
    std::string folder =
        (source ? std::filesystem::path(source)
                : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path()) /
        "tools" / "answers";
    testsupport::StandInGameServer server(folder, GetPacketKey());
    std::vector<char> dup = {'-', '6', '6', '6'};
    server.setRawAnswer(130, dup);
    ASSERT_TRUE(server.start());
    g_Http->SetWebInfo(server.hostAndPort().c_str());

    NJson::Value login(NJson::objectValue);
    g_Http->Send(eHttp_LoginGameAccount, login, true);
    ASSERT_TRUE(Pump([] { return !g_Http->m_OTP.empty(); }));
    EXPECT_EQ(g_Http->m_OTP, "stand-in-token");  // tools/answers/110.json

    g_Http->SendVerReq();
    ASSERT_TRUE(Pump([this] { return host.Count("CreateMessageBox") == 1; }));
    EXPECT_EQ(host.calls.back().compare(0, 21, "CreateMessageBox(1|0|"), 0);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    server.stop();
}

TEST_F(EndToEnd, RefusedConnectionIsABusyFailure) {
    testsupport::StandInGameServer server("", GetPacketKey());
    ASSERT_TRUE(server.start());
    std::string host_ = server.hostAndPort();
    server.stop();  // nothing listens there any more
    g_Http->SetWebInfo(host_.c_str());
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_Http->SendNormalStageEventListReq();
    ASSERT_TRUE(Pump([] { return !g_Http->m_FailList.empty(); }, 20000));
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].type, 60);
}

TEST_F(EndToEnd, ATricklingAnswerTimesOutAsABusyFailure) {
    testsupport::TricklingServer slow;
    engine::HttpClient::getInstance()->setTimeoutForTransfer(1);
    g_Http->SetWebInfo(slow.hostAndPort().c_str());
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_Http->SendNormalStageEventListReq();
    EXPECT_GT(g_pNIndicator->GetCount(), 0);
    ASSERT_TRUE(Pump([] { return !g_Http->m_FailList.empty(); }, 5000));
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].type, 60);
}

}  // namespace
