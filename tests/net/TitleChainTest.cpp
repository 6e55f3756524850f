#include <gtest/gtest.h>

#include "app/bridge/NMessageBox.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Scene.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/NJsonText.h"
#include "net/NPacketCodec.h"
#include "support/NetTestFixture.h"
#include "support/RecordingScreens.h"
#include "support/TestDirs.h"
#include "tools/lib/AnswerWriter.h"

namespace {

using testsupport::AnswerWriter;

// The log-in answers and the chain after the profile, on a title layer that records its states.
class TitleChain : public testsupport::NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // The log-in answer saves the account: keep it in a folder of this test.
        engine::FileUtils::getInstance().setDataRoot(testsupport::FreshTestDir("qb_chain_"));
        NSingleton<NGameConfig>::ResetInstance();
        engine::Scene* scene = engine::Scene::create();
        m_Title = testsupport::RecordingTitleScene::create();
        scene->addChild(m_Title, 0, NTitleScene::kTag);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
    }
    int Protocol(engine::HttpRequest* request) {
        const std::vector<char>& data = request->getRequestData();
        std::string text;
        EXPECT_TRUE(
            NPacketCodec::DecodeRequestBody(std::string(data.begin(), data.end()), GetPacketKey(), text));
        NJson::Value v;
        EXPECT_TRUE(NJsonParse(text, v));
        return std::atoi(v["protocol"].asCString());
    }
    // Answers the last request with the result text and returns the number of the request that followed.
    int AnswerLast(const std::string& result) {
        engine::HttpRequest* last = sent.back().get();
        const size_t before = sent.size();
        Complete(last, AnswerWriter::AnswerText(Protocol(last) + 1, result));
        followed = sent.size() - before;
        return sent.size() > before ? Protocol(sent.back().get()) : -1;
    }

    void TearDown() override {
        NSingleton<NGameConfig>::ResetInstance();
        NetTestFixture::TearDown();
    }

    testsupport::RecordingTitleScene* m_Title = nullptr;
    size_t followed = 0;  // requests sent by the last answer
};

TEST_F(TitleChain, ProfileThenTwentySixRequestsInOrderThenTheLobby) {
    g_Http->SendGetUserInfoReq();
    int next = AnswerLast(R"({"NickName":"Ari","bSelect":"1","Gold":"500","Cash":"7","MaxStamina":"20",
                              "CurStamina":"12","MaxCharSlot":"30"})");
    EXPECT_EQ(g_pNMyInfo->m_NickName, "Ari");
    EXPECT_EQ(g_pNMyInfo->m_Gold, 500);
    EXPECT_EQ(g_pNMyInfo->m_MaxCharSlot, 30);
    std::vector<int> order;
    while (next > 0 && order.size() < 40) {
        order.push_back(next);
        next = AnswerLast(next == eHttp_PartyInfo ? R"({"PARTY":[]})" : "{}");
        // A link sent twice (by its handler and by the chain) would show here and not in the order.
        if (next > 0) EXPECT_EQ(followed, 1u) << "after the answer to " << order.back();
    }
    const std::vector<int> expected = {99, 77, 81, 11, 13, 27,  29,  41,  89,  203, 195, 49,  47,
                                       65, 55, 59, 51, 75, 141, 149, 151, 159, 161, 175, 177, 185};
    // The last answer ends the chain: the chat-server list goes out and the lobby scene is on its way.
    ASSERT_GE(order.size(), 1u);
    EXPECT_EQ(order.back(), eHttp_GetServerList);
    order.pop_back();
    EXPECT_EQ(order, expected);
    // The lobby scene holds the busy indicator until its entering transition ends.
    for (int i = 0; i < 120; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
}

TEST_F(TitleChain, AMissingPartyOrAnUnreadableLinkAsksToRetryThatLink) {
    g_Http->SendPartyInfoReq();
    m_Title->SetTitleState(NTitleScene::eTITLE_STATE_USER_INFO);
    EXPECT_EQ(AnswerLast("{}"), -1);
    ASSERT_EQ(popups.Types(), std::vector<int>{60});
    g_Http->SendAgain();
    EXPECT_EQ(Protocol(sent.back().get()), eHttp_PartyInfo);
    EXPECT_EQ(AnswerLast(R"({"PARTY":[]})"), eHttp_CharList);

    // An answer that does not unpack ("-999") before the patch step gives box 9.
    m_Title->SetTitleState(NTitleScene::eTITLE_STATE_CDN_START);
    g_Http->SendVerReq();
    Complete(sent.back().get(), Bytes("-999"));
    EXPECT_EQ(host.calls.back(),
              "CreateMessageBox(9|0|No response|Please check your connection.|Retry|취소)");
    g_pNMsgBox->NMessageBoxEventCallback(eMESSAGEBOX_TYPE_NO_RESPONSE, 0);
    EXPECT_EQ(Protocol(sent.back().get()), eHttp_Ver);
}

TEST_F(TitleChain, ProfileWithoutNicknameOrStarterOpensTheNewAccountPopup) {
    g_Http->SendGetUserInfoReq();
    EXPECT_EQ(AnswerLast(R"({"NickName":""})"), -1);
    g_Http->SendGetUserInfoReq();
    EXPECT_EQ(AnswerLast(R"({"NickName":"Ari","bSelect":"0"})"), -1);
    EXPECT_EQ(popups.Types(), (std::vector<int>{13, 13}));
}

TEST_F(TitleChain, LogInAnswers) {
    g_Http->SendLoginGameAccountReq();
    EXPECT_EQ(AnswerLast(R"({"Result":"-9","why":"cheating","BlockTime":"2030-01-01"})"), -1);
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].type, 1);
    EXPECT_EQ(m_Title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGO);

    // Refused (an account the server no longer knows): the message, and the log-in window again so the
    // player is not left on the title with no way in.
    g_Http->SendLoginGameAccountReq();
    EXPECT_EQ(AnswerLast(R"({"Result":"0"})"), -1);
    EXPECT_EQ(popups.asked.back().contentsId, 1284);
    EXPECT_EQ(m_Title->GetTitleState(), NTitleScene::eTITLE_STATE_LOGIN_SELECT);
    EXPECT_EQ(m_Title->enterCount[NTitleScene::eTITLE_STATE_LOGIN_SELECT], 1);

    g_Http->SendCreateGuestAccountReq();
    EXPECT_EQ(AnswerLast(R"({"gid":""})"), -1);
    EXPECT_EQ(popups.asked.back().contentsId, 1279);

    g_Http->SendLoginGameAccountReq();
    AnswerLast(R"({"Result":"1","UID":"42","OTP":"tok","Account":"guest7","Pass":"pw","bCoupon":"1"})");
    EXPECT_EQ(g_pNMyInfo->GetUID(), 42);
    EXPECT_EQ(g_Http->m_OTP, "tok");
    EXPECT_STREQ(g_pNGameConfig->GetGameAccount(), "guest7");
    EXPECT_EQ(m_Title->enterCount[NTitleScene::eTITLE_STATE_USER_INFO], 1);
}

}  // namespace
