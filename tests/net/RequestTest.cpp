/*
 * Drives the HTTP connector under a fixture that collects the requests in sent and records the
 * host calls and popups they cause. A test sends a request, may decode its body with the packet
 * key, then lets it fail or complete and looks at what the connector does next. Failed busy
 * requests wait in m_FailList for SendAgain, follow-up packets in m_ReservList for
 * SendReservPacket. Tests pick requests out of sent by index, so the order of sends matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/bridge/NPhotoMgr.h"
#include "app/shell/NTitleScene.h"
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "foundation/NHelper.h"
#include "net/NPacketCodec.h"
#include "support/NetTestFixture.h"
#include "support/RecordingScreens.h"
#include "tools/lib/AnswerWriter.h"

namespace {

using testsupport::AnswerWriter;

class Requests : public testsupport::NetTestFixture {
protected:
    // Undoes the body steps with the key in use and returns the JSON. The checks are EXPECT, so a
    // body that does not decode fails the test but still returns a value.
    NJson::Value Decode(engine::HttpRequest* r) {
        const std::vector<char>& data = r->getRequestData();
        std::string text;
        EXPECT_TRUE(
            NPacketCodec::DecodeRequestBody(std::string(data.begin(), data.end()), GetPacketKey(), text));
        NJson::Value v;
        EXPECT_TRUE(NJsonParse(text, v));
        return v;
    }
    // Puts a title layer in the given state under a running scene.
    void RunTitle(NTitleScene::eTitle_State state) {
        engine::Scene* scene = engine::Scene::create();
        NTitleScene* title = testsupport::RecordingTitleScene::create();
        scene->addChild(title, 0, NTitleScene::kTag);
        engine::Director::getInstance()->runWithScene(scene);
        // One pass with no elapsed time starts the scene. The state is set after it, so nothing
        // done during that pass can replace the state under test.
        engine::Director::getInstance()->mainLoop(0);
        title->SetTitleState(state);
    }
};

TEST_F(Requests, RequestOnTheWire) {
    g_Http->SetWebInfo("127.0.0.1:9");
    g_Http->SendVerReq();
    ASSERT_EQ(sent.size(), 1u);
    engine::HttpRequest* r = sent[0].get();
    EXPECT_EQ(r->getUrl(), "http://127.0.0.1:9/Main.aspx");
    EXPECT_EQ(r->getRequestType(), engine::HttpRequest::Type::POST);
    EXPECT_EQ(r->getTag(), "POST");
    // Flag 1 goes with the busy indicator counted below; the mission count and photo requests
    // carry 0.
    EXPECT_EQ(r->getFlag(), 1);
    NJson::Value v = Decode(r);
    EXPECT_EQ(v["protocol"].asString(), "129");
    EXPECT_EQ(v["OTP"].asString(), "");
    EXPECT_EQ(v["client"].asString(), "1.000000");
    EXPECT_EQ(v["os"].asString(), "2");
    // The text is the styled writer's, byte for byte.
    const std::vector<char>& data = r->getRequestData();
    std::string text;
    NPacketCodec::DecodeRequestBody(std::string(data.begin(), data.end()), GetPacketKey(), text);
    // Parsing the text and writing it again must give the same bytes, so spacing and member order
    // are covered too, which the value checks above cannot see.
    EXPECT_EQ(text, NJsonWriteStyled(v));
    EXPECT_EQ(host.Count("StartIndicator"), 1);
    // A trickling server gives the retry box within a time a player can wait, not after minutes.
    EXPECT_EQ(r->getTimeoutForTransfer(), NHttpConnector::kAnswerTimeout);
    EXPECT_EQ(NHttpConnector::kAnswerTimeout, 30);
    EXPECT_EQ(r->getMaxResponseSize(), NHttpConnector::kMaxAnswerSize);
}

TEST_F(Requests, TokenFromTheLogInAnswerGoesWithEveryLaterRequest) {
    g_Http->SendGetStaminaReq();
    EXPECT_EQ(Decode(sent[0].get())["OTP"].asString(), "");
    // Feeds the log-in answer straight to the parser. The request before it had an empty token,
    // the next one carries "abc". That next one is expected at sent[1], so the answer must not
    // send anything itself.
    g_Http->parsing(110, "{\"Result\" : \"1\", \"OTP\" : \"abc\"}", false);
    g_Http->SendGuildRankListReq(1, 200);
    NJson::Value v = Decode(sent[1].get());
    EXPECT_EQ(v["OTP"].asString(), "abc");
    EXPECT_EQ(v["Min"].asString(), "1");
    EXPECT_EQ(v["Max"].asString(), "200");
}

TEST_F(Requests, HostSettingAndFallback) {
    SetSetting(eSetting::WebServerUrl, "127.0.0.1:4242");
    g_Http->SetWebInfo("");
    EXPECT_EQ(g_Http->GetWebHost(), "127.0.0.1:4242");
    g_Http->SetWebInfo("10.0.0.1:80");
    EXPECT_EQ(g_Http->GetWebHost(), "10.0.0.1:80");
    // Null counts like an empty text: the setting comes back, and the host given just before is
    // not kept.
    g_Http->SetWebInfo(nullptr);
    EXPECT_EQ(g_Http->GetWebHost(), "127.0.0.1:4242");
}

TEST_F(Requests, SilentFailureShowsNothingAndIsNotKept) {
    g_Http->SendGetStaminaReq();
    g_Http->SendMissionCountReq(nullptr, nullptr);  // nothing without both arrays
    ASSERT_EQ(sent.size(), 1u);
    Fail(sent[0].get());
    EXPECT_TRUE(g_Http->m_FailList.empty());
    EXPECT_TRUE(popups.asked.empty());
    EXPECT_EQ(host.Count("CreateMessageBox"), 0);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    g_Http->SendAgain();
    EXPECT_EQ(sent.size(), 1u);
}

// SendAgain takes one request from the front of the list per call: first a, then b, and a third
// call finds nothing. The indicator is at 0 after both failures and goes up by one with each
// resend.
TEST_F(Requests, BusyFailuresAreRetriedOldestFirst) {
    g_Http->SendNormalStageEventListReq();
    g_Http->SendGuildRaidInfoReq();
    engine::HttpRequest* a = sent[0].get();
    engine::HttpRequest* b = sent[1].get();
    Fail(a);
    Fail(b);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_TRUE(InputOn());
    ASSERT_EQ(popups.asked.size(), 2u);  // one popup per failure
    EXPECT_EQ(popups.asked[0].type, 60);
    EXPECT_EQ(popups.asked[0].contents, "Please check your connection.");
    EXPECT_EQ(popups.asked[0].title, "");

    // Copied before the retry, since the retry sends the same object and comparing its body with
    // itself would prove nothing.
    std::vector<char> bodyA = a->getRequestData();
    g_Http->SendAgain();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].get(), a);  // the same request object, so the same body and token
    EXPECT_EQ(sent[2]->getRequestData(), bodyA);
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);
    g_Http->SendAgain();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3].get(), b);
    g_Http->SendAgain();
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_EQ(g_pNIndicator->GetCount(), 2);
}

// An answer past the client's bound is dropped like one that does not unpack: the busy indicator lets go,
// nothing is held for a retry (it would fetch the same answer), and the requests held before it are the
// ones a retry sends.
TEST_F(Requests, ACappedAnswerIsDroppedAndLeavesTheRetriesAsTheyWere) {
    g_Http->SendNormalStageEventListReq();
    g_Http->SendGuildRaidInfoReq();
    engine::HttpRequest* failed = sent[0].get();
    Fail(failed);
    ASSERT_EQ(g_Http->m_FailList.size(), 1u);
    const size_t windows = popups.asked.size();
    CapAnswer(sent[1].get());
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(popups.asked.size(), windows);
    ASSERT_EQ(g_Http->m_FailList.size(), 1u);
    g_Http->SendAgain();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].get(), failed);
    g_Http->SendAgain();
    EXPECT_EQ(sent.size(), 3u);
}

// The message box needs three things at once: a running title layer, the title scene type, and the
// CDN_START or PATCH state. The other rows miss at least one of them and get popup 60.
TEST_F(Requests, BoxOrPopupByTitleState) {
    struct Case {
        bool title;
        NTitleScene::eTitle_State state;
        eSCENE_TYPE scene;
        bool box;
    } cases[] = {
        {false, NTitleScene::eTITLE_STATE_NONE, eSCENE_TYPE_TITLE, false},
        {true, NTitleScene::eTITLE_STATE_CDN_START, eSCENE_TYPE_TITLE, true},
        {true, NTitleScene::eTITLE_STATE_PATCH, eSCENE_TYPE_TITLE, true},
        {true, NTitleScene::eTITLE_STATE_LOAD, eSCENE_TYPE_TITLE, false},
        {true, NTitleScene::eTITLE_STATE_PATCH, eSCENE_TYPE_LOBBY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        // The director, host calls and popups start over for each row, since the counts and back()
        // below must speak for this row only. sent is not cleared, which is why its last entry is
        // taken.
        engine::Director::getInstance()->resetForTests();
        host.Clear();
        popups.asked.clear();
        if (c.title) RunTitle(c.state);
        g_pNStage->SetSceneType(c.scene);
        g_Http->SendNormalStageEventListReq();
        Fail(sent.back().get());
        if (c.box) {
            EXPECT_EQ(host.Count("CreateMessageBox"), 1);
            EXPECT_EQ(host.calls.back(),
                      "CreateMessageBox(9|0|No response|Please check your connection.|Retry|취소)");
            EXPECT_TRUE(popups.asked.empty());
        } else {
            EXPECT_EQ(host.Count("CreateMessageBox"), 0);
            ASSERT_EQ(popups.asked.size(), 1u);
            EXPECT_EQ(popups.asked[0].type, 60);
        }
    }
}

TEST_F(Requests, FollowUpQueue) {
    g_Http->SendReservPacket();  // empty: nothing
    EXPECT_TRUE(sent.empty());
    for (int n : {137, 149, 177, 185}) g_Http->AddReservPacket(n);
    std::vector<std::string> protocols;
    // Each call takes one number off the front. 137 sends nothing here, which "-" records, yet it
    // still leaves the queue: four calls empty four entries.
    for (int i = 0; i < 4; ++i) {
        size_t before = sent.size();
        g_Http->SendReservPacket();
        protocols.push_back(sent.size() > before ? Decode(sent.back().get())["protocol"].asString() : "-");
    }
    EXPECT_EQ(protocols, (std::vector<std::string>{"-", "149", "177", "185"}));
    NJson::Value pvp = Decode(sent.back().get());
    EXPECT_EQ(pvp["Min"].asString(), "1");
    EXPECT_EQ(pvp["Max"].asString(), "200");
    EXPECT_TRUE(g_Http->m_ReservList.empty());
}

TEST_F(Requests, RequestKeysAreStrings) {
    // The middle slot is empty, and its ID still goes out as "0" instead of being left out.
    int ids[3] = {11, 0, 31};
    int counts[3] = {2, 0, 2};
    g_Http->SendMissionCountReq(ids, counts);
    g_Http->SendGuildApprovalReq(true, 77);
    g_Http->SendGuildMemberPartyReq(5, 3);
    NJson::Value m = Decode(sent[0].get());
    EXPECT_EQ(sent[0]->getFlag(), 0);
    EXPECT_EQ(m["protocol"].asString(), "91");
    EXPECT_EQ(m["ID1"].asString(), "11");
    EXPECT_EQ(m["Count3"].asString(), "2");
    EXPECT_EQ(m["ID2"].asString(), "0");
    NJson::Value a = Decode(sent[1].get());
    EXPECT_EQ(a["bOK"].asString(), "1");
    EXPECT_EQ(a["DestUID"].asString(), "77");
    NJson::Value p = Decode(sent[2].get());
    EXPECT_FALSE(p.isMember("UID"));
    EXPECT_EQ(p["Type"].asString(), "3");
}

// The setters store text and the getters convert it back. A member that is missing or holds a real
// number falls to the default, itself given as text: "n" holds 7 but reads as 3. A value that is
// no object, like the array, gives the default as well.
TEST(JsonHelpers, MembersReadAsTextsWithDefaults) {
    NJson::Value v(NJson::objectValue);
    NHttpConnector::SetJsonInt(v, "a", -12);
    NHttpConnector::SetJsonFloat(v, "f", 1.5f);
    NHttpConnector::SetJsonString(v, "s", "abc");
    v["n"] = 7;  // not a string: reads as the default
    EXPECT_EQ(v["a"].asString(), "-12");
    EXPECT_EQ(v["f"].asString(), "1.500000");
    EXPECT_EQ(NHttpConnector::GetJsonInt(v, "a", "0"), -12);
    EXPECT_EQ(NHttpConnector::GetJsonInt(v, "s", "0"), 0);
    EXPECT_EQ(NHttpConnector::GetJsonInt(v, "missing", "5"), 5);
    EXPECT_EQ(NHttpConnector::GetJsonInt(v, "n", "3"), 3);
    EXPECT_FLOAT_EQ(NHttpConnector::GetJsonFloat(v, "f", "0"), 1.5f);
    EXPECT_EQ(NHttpConnector::GetJsonString(v, "missing", ""), "");
    NJson::Value array(NJson::arrayValue);
    EXPECT_EQ(NHttpConnector::GetJsonInt(array, "a", "4"), 4);
}

// 30 - 29 leaves 1 and the call returns true; 1 - 1 reaches 0, so the call returns false and the
// counter is set back to 30.
TEST_F(Requests, UpdateCountsDownFromThirty) {
    EXPECT_TRUE(g_Http->Update(29.0f));
    EXPECT_FALSE(g_Http->Update(1.0f));
    EXPECT_FLOAT_EQ(g_Http->m_CountDown, 30.0f);
}

TEST_F(Requests, PhotoIsSavedInThePhotoFolder) {
    // The process id keeps runs side by side out of each other's folder. The cached paths are
    // dropped once the root has changed, or NHelper could still give the old folder.
    std::string root = "/tmp/qb_photo_" + std::to_string(getpid());
    engine::FileUtils::getInstance().setDataRoot(root);
    NHelper::ResetFilePathCache();
    // Larger than 32 bits can hold (4294967295), so an id narrowed on the way would show in the
    // request tag.
    long long id = 1234567890123LL;
    g_Http->RequsetPhoto("", id);
    EXPECT_TRUE(sent.empty());
    g_Http->RequsetPhoto("http://127.0.0.1:1/pics/p1.jpg", id);
    g_Http->RequsetPhoto("http://127.0.0.1:1/pics/..", id);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->getRequestType(), engine::HttpRequest::Type::GET);
    EXPECT_EQ(sent[0]->getTag(), "1234567890123");
    EXPECT_EQ(sent[0]->getFlag(), 0);
    EXPECT_EQ(sent[0]->getMaxResponseSize(), NHttpConnector::kMaxPhotoSize);
    NSingleton<NPhotoMgr>::ResetInstance();
    engine::TextureCache::getInstance().resetForTests();
    engine::RefPtr<NUiPane> pane(NUiPane::createNUi());
    // The pane is registered before either photo completes, because a finished photo starts
    // loading for a pane that is already waiting for its id.
    g_pNPhotoMgr->AddPhotoInfo(pane.get(), id);
    Complete(sent[0].get(), Bytes("JPEGDATA"));
    Complete(sent[1].get(), Bytes("evil"));  // an address ending in ".." still names a file inside the folder
    // The waiting pane starts loading each saved file (both carry its id).
    EXPECT_EQ(engine::TextureCache::getInstance().getPendingLoadCount(), 2u);
    const std::string first = NHelper::GetFileNameFromPhotoUrl("http://127.0.0.1:1/pics/p1.jpg");
    const std::string second = NHelper::GetFileNameFromPhotoUrl("http://127.0.0.1:1/pics/..");
    std::vector<uint8_t> data;
    ASSERT_TRUE(
        engine::FileUtils::getInstance().getFileData(NHelper::GetPhotoFilePath() + "/" + first, data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "JPEGDATA");
    // The folder is compared as a whole, so a file written under a third name would show. Both
    // lists are sorted because the order of a listing is not relied on.
    std::vector<std::string> files = engine::FileUtils::getInstance().listFolder(NHelper::GetPhotoFilePath());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    engine::TextureCache::getInstance().resetForTests();
    NSingleton<NPhotoMgr>::ResetInstance();
    std::string cmd = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    NHelper::ResetFilePathCache();
}

}  // namespace
