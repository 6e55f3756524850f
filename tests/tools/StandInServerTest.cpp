#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/scene/Scene.h"
#include "foundation/NPrice.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NPacketCodec.h"
#include "support/NetTestFixture.h"
#include "support/RecordingScreens.h"
#include "support/TestDirs.h"
#include "tools/lib/StandInGameServer.h"
#include "tools/lib/StoreReceipt.h"

namespace {

using testsupport::SignStoreReceipt;
using testsupport::StandInGameServer;
using testsupport::StandInWorld;

// The compiled tables the game reads and the stand-in builds its account from.
std::string Tables() {
    const char* build = std::getenv("QB_BINARY_DIR");
    return std::string(build ? build : ".") + "/Res";
}

// Asks the stand-in directly and reads its answer as the client's unwrapping does.
NJson::Value Ask(StandInGameServer& server, int protocol,
                 NJson::Value request = NJson::Value(NJson::objectValue)) {
    request["protocol"] = std::to_string(protocol);
    if (!request.isMember("OTP"))
        server.withWorld([&](StandInWorld& w) { request["OTP"] = w.state()["token"].asString(); });
    std::vector<char> body;
    EXPECT_TRUE(server.Answer(request, body));
    int number = 0;
    std::string result;
    EXPECT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), number, result),
              NPacketCodec::eUnpack::Ok);
    EXPECT_EQ(number, protocol + 1);
    NJson::Value out;
    EXPECT_TRUE(NJsonParse(result, out));
    return out;
}

int I(const NJson::Value& v, const char* key) {
    return std::atoi(v[key].asCString());
}

NJson::Value Obj(std::initializer_list<std::pair<const char*, std::string>> members) {
    NJson::Value v(NJson::objectValue);
    for (const auto& [k, s] : members) v[k] = s;
    return v;
}

// The real client (connector, engine transfer client, title layer) against the stand-in on loopback.
class StandInServer : public testsupport::NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        NHttpTransportReplace(nullptr);
        m_Dir = testsupport::FreshTestDir("qb_standin_");
        engine::FileUtils::getInstance().setDataRoot(m_Dir + "client/");
        NSingleton<NGameConfig>::ResetInstance();
        NewTitle();
    }
    // The client as a new process finds it: a fresh account model on a running title.
    void NewTitle() {
        NMyInfo::ResetInstance();
        NGuildInfo::ResetInstance();
        engine::Scene* scene = engine::Scene::create();
        m_Title = testsupport::RecordingTitleScene::create();
        scene->addChild(m_Title, 0, NTitleScene::kTag);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
    }
    void TearDown() override {
        if (m_Server) m_Server->stop();
        engine::HttpClient::destroyInstance();
        NSingleton<NGameConfig>::ResetInstance();
        NMyInfo::ResetInstance();
        NGuildInfo::ResetInstance();
        NetTestFixture::TearDown();
    }
    std::string StatePath() const { return m_Dir + "state.json"; }
    void Start() {
        if (m_Server) m_Server->stop();
        m_Server = std::make_unique<StandInGameServer>("", GetPacketKey());
        ASSERT_TRUE(m_Server->openState(StatePath(), Tables()));
        ASSERT_TRUE(m_Server->start());
        g_Http->SetWebInfo(m_Server->hostAndPort().c_str());
    }
    bool Pump(const std::function<bool()>& done, int timeoutMs = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            engine::MainQueue::getInstance().drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Runs frames as the game does (scene transitions end, the lobby starts) until the condition holds.
    bool Frames(const std::function<bool()>& done, int timeoutMs = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
            engine::MainQueue::getInstance().drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Sends through the client and waits for its answer to be handled.
    bool SendAndWait(enHttpProtocol number, NJson::Value request) {
        size_t before = m_Server->requests().size();
        g_Http->Send(number, request, true);
        return Pump([&] { return m_Server->requests().size() > before && g_pNIndicator->GetCount() == 0; });
    }
    bool SawRequest(int protocol) const {
        for (const NJson::Value& r : m_Server->requests())
            if (std::atoi(r["protocol"].asCString()) == protocol) return true;
        return false;
    }
    std::vector<int> Protocols() const {
        std::vector<int> out;
        for (const NJson::Value& r : m_Server->requests())
            out.push_back(std::atoi(r["protocol"].asCString()));
        return out;
    }
    // From a fresh state: guest account, nickname, starter, then the whole chain to the lobby switch.
    void FirstLogIn() {
        g_Http->SendCreateGuestAccountReq();
        ASSERT_TRUE(Pump([&] { return m_Title->enterCount[NTitleScene::eTITLE_STATE_USER_INFO] == 1; }));
        g_Http->SendGetUserInfoReq();
        ASSERT_TRUE(Pump([&] { return popups.asked.size() == 1; }));
        EXPECT_EQ(popups.asked[0].type, 13);  // no nickname yet: the new-account popup
        ASSERT_TRUE(Pump([] { return g_pNIndicator->GetCount() == 0; }));
        g_Http->SendSetNickNameReq("Tester", "");
        ASSERT_TRUE(Pump([&] { return SawRequest(eHttp_SetNickName) && g_pNIndicator->GetCount() == 0; }));
        ASSERT_TRUE(SendAndWait(eHttp_CharSelect, Obj({{"nID", "1"}})));
        g_Http->SendGetUserInfoReq();
        ASSERT_TRUE(Pump([&] { return SawRequest(eHttp_GetServerList); }));
        // The lobby holds the busy indicator until its entering transition ends.
        ASSERT_TRUE(Frames([] { return g_pNIndicator->GetCount() == 0; }));
    }

    std::string m_Dir;
    std::unique_ptr<StandInGameServer> m_Server;
    testsupport::RecordingTitleScene* m_Title = nullptr;
};

TEST_F(StandInServer, AFreshAccountTakesTheNewAccountPathThenTheWholeChainToTheLobby) {
    Start();
    FirstLogIn();
    std::vector<int> got = Protocols();
    got.resize(std::min<size_t>(got.size(), 33));  // the lobby asks for more of its own once it runs
    const std::vector<int> expected = {105, 109, 7,   5,   9,   7,   99,  77,  81,  11,  13,
                                       27,  29,  41,  89,  203, 195, 49,  47,  65,  55,  59,
                                       51,  75,  141, 149, 151, 159, 161, 175, 177, 185, 135};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(g_pNMyInfo->m_NickName, "Tester");
    EXPECT_FALSE(g_Http->m_OTP.empty());
    EXPECT_EQ(std::string(g_pNGameConfig->GetGameAccount()).compare(0, 6, "guest-"), 0);
    // The sample account as the client now holds it: the profile, the starter mail and the missions.
    EXPECT_EQ(g_pNMyInfo->m_Gold, 5000);
    EXPECT_EQ(g_pNMyInfo->m_MaxCharSlot, 30);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL), 3);
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nGuildID, 0);
    m_Server->withWorld([](StandInWorld& w) {
        EXPECT_EQ(w.state()["nick"].asString(), "Tester");
        // The starter leads a full first party of grade-0 monsters.
        ASSERT_EQ(w.state()["monsters"].size(), 3u);
        EXPECT_EQ(w.state()["monsters"][0]["nID"].asInt(), 1);
        for (int slot = 0; slot < 3; ++slot) {
            const NJson::Value& m = w.state()["monsters"][slot];
            EXPECT_EQ(w.state()["parties"][0][slot].asInt(), m["SID"].asInt());
            EXPECT_EQ(w.tables().species.at(m["nID"].asInt()).grade, 0);
        }
        EXPECT_EQ(w.state()["stamina"].asInt(), w.state()["maxStamina"].asInt());
    });
    EXPECT_TRUE(g_pNMyInfo->IsFullParty());
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
}

TEST_F(StandInServer, TheAccountSurvivesARestartAndLogsInWithTheStoredAccount) {
    Start();
    FirstLogIn();
    int gems = 0;
    m_Server->withWorld([&](StandInWorld& w) { gems = w.state()["cash"].asInt(); });
    // Taking the gem mail changes the account; a restart must find it taken.
    int gift = -1;
    m_Server->withWorld([&](StandInWorld& w) {
        for (const NJson::Value& m : w.state()["mails"])
            if (m["kind"].asString() == "gift" && m["ItemType"].asInt() == 1) gift = m["i"].asInt();
    });
    g_Http->SendMailGiftRecvReq(gift);
    ASSERT_TRUE(Frames([&] { return SawRequest(eHttp_MailGiftRecv) && g_pNIndicator->GetCount() == 0; }));
    EXPECT_EQ(g_pNMyInfo->m_Cash, gems + 10);

    // A new server process on the same state file, and a new client that reads its stored account.
    m_Server->stop();
    engine::Director::getInstance()->resetForTests();
    ResetAll();
    NHttpTransportReplace(nullptr);
    NSingleton<NGameConfig>::ResetInstance();
    ASSERT_TRUE(g_pNGameConfig->LoadConfig());
    NewTitle();
    Start();
    g_Http->SendLoginGameAccountReq();
    ASSERT_TRUE(Pump([&] { return !g_Http->m_OTP.empty(); }));
    g_Http->SendGetUserInfoReq();
    ASSERT_TRUE(Pump([&] { return SawRequest(eHttp_GetServerList); }));
    EXPECT_EQ(g_pNMyInfo->m_NickName, "Tester");
    EXPECT_EQ(g_pNMyInfo->m_Cash, gems + 10);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL), 2);
}

// Each damage (a cut file, a field of the wrong kind at the top or inside a record) is kept aside under a
// name of its own, and the server starts on a fresh account that answers.
TEST_F(StandInServer, EachDamagedStateIsKeptAsideAndAFreshAccountMade) {
    Start();
    m_Server->stop();
    std::ifstream in(StatePath());
    NJson::Value fresh;
    ASSERT_TRUE(NJsonParse(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), fresh));
    auto with = [&](const std::function<void(NJson::Value&)>& change) {
        NJson::Value v = fresh;
        change(v);
        NJson::StreamWriterBuilder builder;
        return NJson::writeString(builder, v);
    };
    const std::string cases[] = {
        "{\"version\": 1, \"monsters\": [",
        with([](NJson::Value& v) { v["account"] = NJson::Value(NJson::objectValue); }),
        with([](NJson::Value& v) { v["loginDay"] = "abc"; }),
        with([](NJson::Value& v) { v["parties"][0] = 7; }),
        with([](NJson::Value& v) { v["guilds"][0]["members"] = "none"; }),
        with([](NJson::Value& v) { v.removeMember("gold"); }),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::ofstream(StatePath(), std::ios::trunc) << cases[i];
        Start();
        const std::string aside = StatePath() + ".damaged" + (i ? "-" + std::to_string(i + 1) : "");
        std::ifstream kept(aside);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
                  cases[i]);
        std::string gid = Ask(*m_Server, eHttp_CreateGuestAccount)["gid"].asString();
        EXPECT_EQ(I(Ask(*m_Server, eHttp_LoginGameAccount, Obj({{"Account", gid}})), "Result"), 1);
        NJson::Value profile = Ask(*m_Server, eHttp_GetUserInfo);
        EXPECT_EQ(profile["Gold"].asString(), "5000");
        m_Server->stop();
    }
}

// A record inside the account (whose kind a fresh account cannot show) found damaged while answering: the
// account is kept aside and a fresh one made, and the server goes on answering.
TEST_F(StandInServer, ADamagedRecordFoundWhileAnsweringStartsAFreshAccount) {
    Start();
    std::string gid = Ask(*m_Server, eHttp_CreateGuestAccount)["gid"].asString();
    ASSERT_EQ(I(Ask(*m_Server, eHttp_LoginGameAccount, Obj({{"Account", gid}})), "Result"), 1);
    m_Server->withWorld([](StandInWorld& w) { w.state()["monsters"].append("not a monster"); });
    Ask(*m_Server, eHttp_CharList);
    EXPECT_TRUE(std::filesystem::exists(StatePath() + ".damaged"));
    m_Server->withWorld([](StandInWorld& w) { EXPECT_EQ(w.state()["monsters"].size(), 0u); });
    gid = Ask(*m_Server, eHttp_CreateGuestAccount)["gid"].asString();
    EXPECT_EQ(I(Ask(*m_Server, eHttp_LoginGameAccount, Obj({{"Account", gid}})), "Result"), 1);
}

TEST_F(StandInServer, PurchasesAndTheGuildGoThroughTheClient) {
    Start();
    FirstLogIn();
    int gems = g_pNMyInfo->m_Cash;
    m_Server->withWorld([](StandInWorld& w) { w.SetReceiptKey("store-key"); });
    g_Http->SendGoogleInappReq(2, SignStoreReceipt("store-key", {"order-1", "qb.gems.50", 0}).c_str());
    ASSERT_TRUE(Frames([&] { return SawRequest(eHttp_GoogleInapp) && g_pNIndicator->GetCount() == 0; }));
    EXPECT_EQ(g_pNMyInfo->m_Cash, gems + 55);

    // The open guild takes the player at once; the guild model then holds it with its members.
    g_Http->SendGuildJoinReq(1);
    ASSERT_TRUE(Frames([&] { return SawRequest(eHttp_GuildJoin) && g_pNIndicator->GetCount() == 0; }));
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nGuildID, 1);
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.Name, "Stand-In Knights");
    m_Server->withWorld([](StandInWorld& w) { EXPECT_EQ(w.state()["guild"].asInt(), 1); });
}

// The families against the account, asked directly: each change shows in the next answer.
class StandInFamilies : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.openState("", Tables()));
        std::string gid = Ask(server, eHttp_CreateGuestAccount)["gid"].asString();
        ASSERT_EQ(I(Ask(server, eHttp_LoginGameAccount, Obj({{"Account", gid}, {"Pass", ""}})), "Result"), 1);
        Ask(server, eHttp_SetNickName, Obj({{"Nick", "Tester"}}));
        ASSERT_EQ(I(Ask(server, eHttp_CharSelect, Obj({{"nID", "1"}})), "Result"), 1);
        NJson::Value list = Ask(server, eHttp_CharList)["MONSTER"];
        ASSERT_EQ(list.size(), 3u);
        leader = I(list[0], "SID");
        second = I(list[1], "SID");
    }
    NJson::Value Profile() { return Ask(server, eHttp_GetUserInfo); }

    StandInGameServer server{"", GetPacketKey()};
    int leader = 0, second = 0;
};

TEST_F(StandInFamilies, OnlyTheLastLogInsTokenIsAnswered) {
    std::vector<char> body;
    NJson::Value stale = Obj({{"protocol", "7"}, {"OTP", "not-the-token"}});
    ASSERT_TRUE(server.Answer(stale, body));
    EXPECT_EQ(std::string(body.begin(), body.end()), "-666");
    // A log-in with the wrong account is refused and keeps the token it had.
    NJson::Value refused = Ask(server, eHttp_LoginGameAccount, Obj({{"Account", "someone-else"}}));
    EXPECT_EQ(I(refused, "Result"), -1);
    EXPECT_EQ(Profile()["NickName"].asString(), "Tester");
}

TEST_F(StandInFamilies, AStarterIsChosenOnce) {
    EXPECT_EQ(I(Ask(server, eHttp_CharSelect, Obj({{"nID", "1"}})), "Result"), -1);
    EXPECT_EQ(Ask(server, eHttp_CharList)["MONSTER"].size(), 3u);
    EXPECT_EQ(I(Profile(), "bSelect"), 1);
}

TEST_F(StandInFamilies, ASoldMonsterIsGoneAndAPartyMemberIsKept) {
    // The whole first party sits in party 0: take the others out first.
    Ask(server, eHttp_PartyChangeInfo,
        Obj({{"Slot", "0"}, {"SID1", std::to_string(leader)}, {"SID2", "-1"}, {"SID3", "-1"}}));
    int gold = I(Profile(), "Gold");
    NJson::Value sold = Ask(server, eHttp_SellChar, Obj({{"SID", std::to_string(second)}}));
    ASSERT_EQ(sold["DEL"].size(), 1u);
    EXPECT_GT(I(sold, "Gold"), gold);
    EXPECT_EQ(I(Profile(), "Gold"), I(sold, "Gold"));
    EXPECT_EQ(Ask(server, eHttp_CharList)["MONSTER"].size(), 2u);
    EXPECT_EQ(Ask(server, eHttp_SellChar, Obj({{"SID", std::to_string(second)}}))["DEL"].size(), 0u);
    EXPECT_EQ(Ask(server, eHttp_SellChar, Obj({{"SID", std::to_string(leader)}}))["DEL"].size(), 0u);
}

TEST_F(StandInFamilies, EnhancementUsesTheMaterialAndChangesTheBase) {
    NJson::Value draw = Ask(server, eHttp_RareGotcha, Obj({{"Count", "1"}}));
    ASSERT_EQ(I(draw, "Result"), 1);
    int material = I(draw["MONSTER"][0], "SID");
    NJson::Value a = Ask(server, eHttp_Enhance,
                         Obj({{"SID", std::to_string(leader)}, {"SID1", std::to_string(material)}}));
    ASSERT_GE(I(a, "Result"), 0);
    EXPECT_EQ(I(a, "DSID"), material);
    NJson::Value box = Ask(server, eHttp_CharList)["MONSTER"];
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(I(box[0], "EnLev"), I(a, "EnLev"));
    EXPECT_EQ(I(box[0], "EnBonus"), I(a, "EnBonus"));
    EXPECT_EQ(I(a, "Result") == 1 ? I(a, "EnLev") : I(a, "EnBonus"), I(a, "Result") == 1 ? 1 : 10);
    // The material is gone: a second try with it is refused and changes nothing.
    EXPECT_LT(I(Ask(server, eHttp_Enhance,
                    Obj({{"SID", std::to_string(leader)}, {"SID1", std::to_string(material)}})),
                "Result"),
              0);
}

TEST_F(StandInFamilies, DrawsAddMonstersFromTheSampleSpeciesAndCost) {
    server.withWorld([](StandInWorld& w) { w.state()["cash"] = 500; });
    NJson::Value before = Profile();
    NJson::Value free = Ask(server, eHttp_RareGotcha, Obj({{"Count", "1"}}));
    EXPECT_EQ(I(free, "FreeCard"), I(before, "FreeCard") - 1);
    EXPECT_EQ(I(free, "Cash"), I(before, "Cash"));
    NJson::Value ten = Ask(server, eHttp_RareGotcha, Obj({{"Count", "10"}}));
    ASSERT_EQ(ten["MONSTER"].size(), 10u);
    EXPECT_EQ(I(ten, "Cash"), I(before, "Cash") - 10 * NPrice::kGotchaCash);
    NJson::Value points = Ask(server, eHttp_FriendGotcha, Obj({{"Count", "1"}}));
    ASSERT_EQ(points["MONSTER"].size(), 1u);
    EXPECT_EQ(I(points, "FriendPoint"), I(before, "FriendPoint") - NPrice::kGotchaFriendPoints);
    EXPECT_TRUE(points["MONSTER"][0].isMember("HP"));  // the short form
    EXPECT_EQ(Ask(server, eHttp_CharList)["MONSTER"].size(), 15u);
    for (const NJson::Value& m : ten["MONSTER"]) EXPECT_GE(I(m, "nID"), 1);
    // A box that cannot take ten more refuses the draw.
    server.withWorld([](StandInWorld& w) { w.state()["maxCharSlot"] = 15; });
    EXPECT_EQ(I(Ask(server, eHttp_RareGotcha, Obj({{"Count", "10"}})), "Result"), -9);
}

TEST_F(StandInFamilies, AStageSpendsStaminaAndItsResultCountsOnce) {
    server.withWorld([](StandInWorld& w) { w.SetNow(1800000000); });
    int stamina = I(Ask(server, eHttp_GetStamina), "CurStamina");
    NJson::Value start = Ask(server, eHttp_GameStart,
                             Obj({{"Stage", "101"}, {"StageType", "0"}, {"FID", "1001"}, {"bFriend", "1"}}));
    ASSERT_EQ(I(start, "Result"), 1);
    EXPECT_EQ(I(start, "CurStamina"), stamina - 3);
    NJson::Value result = NJson::Value(Obj({{"KEY", start["GameKey"].asString()},
                                            {"bClear", "1"},
                                            {"DROPMONEY", "40"},
                                            {"SID1", std::to_string(leader)}}));
    result["MONSTER"] = NJson::Value(NJson::arrayValue);
    result["MONSTER"].append(Obj({{"NID", "4"}}));
    NJson::Value first = Ask(server, eHttp_GameResult, result);
    ASSERT_EQ(I(first, "Result"), 1);
    EXPECT_EQ(I(first, "State"), 2);
    EXPECT_EQ(I(first, "GetGold"), 140);
    EXPECT_EQ(first["MONSTER"].size(), 1u);
    EXPECT_EQ(I(Ask(server, eHttp_GameResult, result), "Result"), -1);  // the key was used
    EXPECT_EQ(Ask(server, eHttp_CharList)["MONSTER"].size(), 4u);
    NJson::Value stages = Ask(server, eHttp_GetStageInfo)["STAGE"];
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(I(stages[0], "nID"), 101);
    // Stamina comes back with time, a point per five minutes.
    server.withWorld([](StandInWorld& w) { w.SetNow(1800000000 + 2 * StandInWorld::kStaminaSeconds); });
    EXPECT_EQ(I(Ask(server, eHttp_GetStamina), "CurStamina"), stamina - 1);
    server.withWorld([](StandInWorld& w) { w.state()["stamina"] = 0; });
    EXPECT_EQ(I(Ask(server, eHttp_GameStart, Obj({{"Stage", "101"}, {"StageType", "0"}})), "Result"), -1);
}

TEST_F(StandInFamilies, MailAndMissionRewardsAreTakenOnce) {
    NJson::Value mails = Ask(server, eHttp_MailList);
    ASSERT_EQ(mails["GIFT"].size(), 2u);
    std::string index = mails["GIFT"][0]["i"].asString();
    NJson::Value got = Ask(server, eHttp_MailGiftRecv, Obj({{"index", index}}));
    ASSERT_EQ(got["GIFT"].size(), 1u);
    EXPECT_EQ(I(got["GIFT"][0], "Gold"), 6000);
    EXPECT_EQ(Ask(server, eHttp_MailGiftRecv, Obj({{"index", index}}))["GIFT"].size(), 0u);
    EXPECT_EQ(I(Profile(), "Gold"), 6000);

    NJson::Value count = Ask(server, eHttp_MissionCount, Obj({{"ID1", "1"}, {"Count1", "5"}}));
    ASSERT_EQ(count["LIST"].size(), 1u);
    EXPECT_EQ(I(count["LIST"][0], "State"), 2);
    EXPECT_EQ(I(Ask(server, eHttp_MissionReward, Obj({{"ID", "1"}})), "Result"), 1);
    EXPECT_EQ(I(Ask(server, eHttp_MissionReward, Obj({{"ID", "1"}})), "Result"), -1);
    // The mission's reward comes as a gift, whose text the game has (a reward mail is a stage's).
    mails = Ask(server, eHttp_MailList);
    EXPECT_EQ(mails["GIFT"].size(), 2u);
    EXPECT_EQ(mails["REWARD"].size(), 0u);
    for (const NJson::Value& m : mails["GIFT"]) EXPECT_GT(I(m, "msgID"), 0);
}

// Purchase data counts only when the store signed it with the server's key, for the article bought, and
// once per order.
TEST_F(StandInFamilies, AStoreReceiptAddsGemsOnce) {
    server.withWorld([](StandInWorld& w) { w.SetReceiptKey("store-key"); });
    int gems = I(Profile(), "Cash");
    const std::string signed_ = SignStoreReceipt("store-key", {"order-7", "qb.gems.10", 1});
    EXPECT_EQ(I(Ask(server, eHttp_GoogleInapp, Obj({{"nID", "1"}, {"data", signed_}})), "Cash"), gems + 10);
    std::string forged = signed_;
    forged.replace(forged.find("qb.gems.10"), 10, "qb.gems.99");
    struct Case {
        const char* id;
        std::string data;
        int result;
    };
    for (const Case& c :
         {Case{"1", signed_, -2}, Case{"1", SignStoreReceipt("store-key", {"order-7", "qb.gems.10", 2}), -2},
          Case{"1", "", -1}, Case{"1", "order-8", -1}, Case{"1", forged, -1},
          Case{"1", SignStoreReceipt("other-key", {"order-8", "qb.gems.10", 1}), -1},
          Case{"3", SignStoreReceipt("store-key", {"order-9", "qb.gems.10", 1}), -1},
          Case{"5", SignStoreReceipt("store-key", {"order-10", "0", 1}), -1}})
        EXPECT_EQ(I(Ask(server, eHttp_GoogleInapp, Obj({{"nID", c.id}, {"data", c.data}})), "Result"),
                  c.result)
            << c.id << " " << c.data;
    EXPECT_EQ(I(Profile(), "Cash"), gems + 10);
    // Without a key of its own the server takes no purchase data at all.
    server.withWorld([](StandInWorld& w) { w.SetReceiptKey(""); });
    EXPECT_EQ(
        I(Ask(server, eHttp_GoogleInapp,
              Obj({{"nID", "1"}, {"data", SignStoreReceipt("store-key", {"order-11", "qb.gems.10", 1})}})),
          "Result"),
        -1);
    // Gem articles cost gems and do what they say.
    NJson::Value slot = Ask(server, eHttp_BuyShopItem, Obj({{"nID", "5"}}));
    EXPECT_EQ(I(slot, "MaxCharSlot"), 35);
    EXPECT_EQ(I(slot, "Cash"), gems);
}

TEST_F(StandInFamilies, FriendsRequestsAndStaminaGifts) {
    EXPECT_EQ(Ask(server, eHttp_FriendList)["FRIEND"].size(), 3u);
    NJson::Value asks = Ask(server, eHttp_FriendAskList)["ORDER"];
    ASSERT_EQ(asks.size(), 1u);
    NJson::Value yes =
        Ask(server, eHttp_FriendAnswer, Obj({{"FROM_UID", asks[0]["FROM_UID"].asString()}, {"bOK", "1"}}));
    EXPECT_EQ(I(yes, "Result"), 1);
    EXPECT_EQ(Ask(server, eHttp_FriendList)["FRIEND"].size(), 4u);
    EXPECT_EQ(Ask(server, eHttp_FriendAskList)["ORDER"].size(), 0u);
    NJson::Value gift = Ask(server, eHttp_FriendGiveStamina, Obj({{"FID", "1001"}}));
    EXPECT_EQ(I(gift, "Result"), 1);
    EXPECT_GT(I(gift, "SM"), 0);
    EXPECT_EQ(I(Ask(server, eHttp_FriendGiveStamina, Obj({{"FID", "1001"}})), "Result"), -1);
    NJson::Value helpers = Ask(server, eHttp_HelperList);
    EXPECT_EQ(helpers["FRIEND"].size(), 4u);
    EXPECT_GE(helpers["HELPER"].size(), 1u);
    EXPECT_EQ(I(Ask(server, eHttp_FriendDel, Obj({{"FID", "1001"}})), "FID"), 1001);
    EXPECT_EQ(Ask(server, eHttp_FriendList)["FRIEND"].size(), 3u);
}

// The guilds of the stand-in world show experience within their level: at least the level below's need
// and short of their own, as the guild table sets them.
TEST_F(StandInFamilies, TheGuildsLevelsFitTheirExperience) {
    NTblChart<TblGuild> levels;
    ASSERT_TRUE(testsupport::ReadCompiledTable(Tables() + "/tb_Guild.tbl", levels));
    NJson::Value ranking = Ask(server, eHttp_GuildRankList, Obj({{"Min", "1"}, {"Max", "200"}}))["LIST"];
    ASSERT_FALSE(ranking.empty());
    for (const NJson::Value& row : ranking) {
        NJson::Value g = Ask(server, eHttp_GuildOtherInfo, Obj({{"GuildID", row["GuildID"].asString()}}));
        SCOPED_TRACE(g["Name"].asString());
        const TblGuild* level = levels.GetRecord(I(g, "lev"));
        ASSERT_NE(level, nullptr);
        EXPECT_LT(I(g, "exp"), int(level->nExp));
        if (const TblGuild* below = levels.GetRecord(I(g, "lev") - 1))
            EXPECT_GE(I(g, "exp"), int(below->nExp));
    }
}

// A master's answers to join requests carry what the game reads: the new member on a yes, the applicant
// alone on a no.
TEST_F(StandInFamilies, JoinRequestsAreAnsweredAsTheGameReadsThem) {
    ASSERT_EQ(I(Ask(server, eHttp_CreateGuild,
                    Obj({{"Name", "Askers"}, {"Limit", "1"}, {"Status", "1"}, {"Mark", "0"}, {"Noti", ""}})),
                "Result"),
              1);
    server.withWorld([](StandInWorld& w) {
        for (NJson::Value& g : w.state()["guilds"])
            if (g["GuildID"].asInt() == w.state()["guild"].asInt()) g["requests"].append(1004);
    });
    NJson::Value asks = Ask(server, eHttp_GuildGuildRequestedList)["LIST"];
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0]["NickName"].asString(), "Briar");

    NJson::Value yes = Ask(server, eHttp_GuildApproval, Obj({{"DestUID", "1002"}, {"bOK", "1"}}));
    EXPECT_EQ(I(yes, "Result"), 1);
    EXPECT_EQ(I(yes, "UID"), 1002);
    EXPECT_EQ(I(yes, "GuildID"), I(Ask(server, eHttp_GuildMyInfo), "GuildID"));
    EXPECT_EQ(I(yes, "pos"), 2);
    EXPECT_EQ(yes["NickName"].asString(), "Briar");
    NJson::Value no = Ask(server, eHttp_GuildApproval, Obj({{"DestUID", "1004"}, {"bOK", "0"}}));
    EXPECT_EQ(I(no, "Result"), 0);
    EXPECT_EQ(I(no, "DestUID"), 1004);
    EXPECT_FALSE(no.isMember("UID"));
    EXPECT_EQ(Ask(server, eHttp_GuildMyInfo)["LIST"].size(), 2u);
    EXPECT_EQ(Ask(server, eHttp_GuildGuildRequestedList)["LIST"].size(), 0u);
    // An applicant already answered is no longer waiting.
    EXPECT_EQ(I(Ask(server, eHttp_GuildApproval, Obj({{"DestUID", "1004"}, {"bOK", "1"}})), "Result"), -1);
}

TEST_F(StandInFamilies, ARaidLosesBossHealthAndGuildBattlesHaveAnOpponent) {
    EXPECT_EQ(I(Ask(server, eHttp_GuildRaidStart), "Result"), -4);  // not in a guild yet
    ASSERT_EQ(I(Ask(server, eHttp_GuildJoin, Obj({{"GuildID", "1"}})), "Result"), 1);
    NJson::Value mine = Ask(server, eHttp_GuildMyInfo);
    EXPECT_EQ(mine["LIST"].size(), 4u);
    // The player's own member card: the current party and the account's level and score, not zeros.
    NJson::Value me;
    for (const NJson::Value& m : mine["LIST"])
        if (m["NickName"].asString() == Profile()["NickName"].asString()) me = m;
    ASSERT_TRUE(me.isObject());
    NJson::Value card =
        Ask(server, eHttp_GuildMemberParty, Obj({{"DestUID", me["UID"].asString()}, {"Type", "3"}}));
    EXPECT_EQ(card["MONSTER"].size(), 3u);
    EXPECT_GE(I(card, "UserLevel"), 1);
    EXPECT_GE(I(card, "Rank"), 1);
    EXPECT_EQ(I(card, "Score"), I(Ask(server, eHttp_PvPRank), "Score"));
    NJson::Value info = Ask(server, eHttp_GuildRaidInfo);
    EXPECT_EQ(I(info, "HPPer"), 100);
    EXPECT_EQ(I(info, "cnt"), 5);  // of 5
    // The raid named is a row of the raid table, and its bosses are of that row's element, the overlord
    // first, at their table hit points.
    NTblChart<TblGuildRaid> raids;
    NTblChart<TblMob> mobs;
    ASSERT_TRUE(testsupport::ReadCompiledTable(Tables() + "/tb_GuildRaid.tbl", raids));
    ASSERT_TRUE(testsupport::ReadCompiledTable(Tables() + "/tb_Mob.tbl", mobs));
    const TblGuildRaid* raid = raids.GetRecord(I(info, "nMapID"));
    ASSERT_NE(raid, nullptr) << "raid " << info["nMapID"].asString() << " is no row of the raid table";
    NJson::Value start = Ask(server, eHttp_GuildRaidStart);
    ASSERT_EQ(I(start, "Result"), 1);
    ASSERT_EQ(start["MONSTER"].size(), 2u);
    for (NJson::ArrayIndex i = 0; i < 2; ++i) {
        const TblMob* boss = mobs.GetRecord(I(start["MONSTER"][i], "nMobID"));
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(int(boss->eAttribute), int(raid->nMapID));
        EXPECT_EQ(int(boss->eMobType), i == 0 ? 2 : 1);
        EXPECT_EQ(int(boss->nHP), I(start["MONSTER"][i], "nMobHP"));
    }
    const int bossHp = I(start["MONSTER"][0], "nMobHP");
    NJson::Value result = Obj({{"KEY", start["GameKey"].asString()}, {"GiveUp", "0"}, {"Money", "10"}});
    result["MONSTER"] = NJson::Value(NJson::arrayValue);
    result["MONSTER"].append(Obj({{"idx", "0"}, {"nMobHP", std::to_string(bossHp / 4)}}));
    result["MONSTER"].append(Obj({{"idx", "1"}, {"nMobHP", "999999"}}));  // no healing
    EXPECT_EQ(I(Ask(server, eHttp_GuildRaidResult, result), "Result"), 1);
    EXPECT_EQ(I(Ask(server, eHttp_GuildRaidResult, result), "Result"), -2);
    info = Ask(server, eHttp_GuildRaidInfo);
    EXPECT_DOUBLE_EQ(std::stod(info["HPPer"].asString()), 25.0);  // the overlord's share left
    EXPECT_EQ(I(info, "cnt"), 4);

    NJson::Value battle = Ask(server, eHttp_GuildPvPStart);
    ASSERT_EQ(I(battle, "Result"), 1);
    EXPECT_FALSE(battle["DestGuildName"].asString().empty());
    EXPECT_GE(I(battle, "nID"), 1);  // the opposing master on the answer itself
    NJson::Value won =
        Ask(server, eHttp_GuildPvPResult, Obj({{"KEY", battle["GameKey"].asString()}, {"bWin", "1"}}));
    EXPECT_EQ(I(won, "GuildScore"), 30);
    EXPECT_EQ(I(won, "WinScore"), 1);  // shown as wins in a row
    NJson::Value pvp = Ask(server, eHttp_GuildPvPInfo);
    EXPECT_EQ(I(pvp, "scroe"), 30);
    EXPECT_EQ(I(pvp, "win"), 1);
    // The ranking in score order, ranked from 1.
    ASSERT_GE(pvp["LIST"].size(), 2u);
    for (NJson::ArrayIndex i = 0; i < pvp["LIST"].size(); ++i) {
        EXPECT_EQ(I(pvp["LIST"][i], "Rank"), int(i) + 1);
        if (i > 0) EXPECT_GE(I(pvp["LIST"][i - 1], "score"), I(pvp["LIST"][i], "score"));
    }
    NJson::Value lost =
        Ask(server, eHttp_GuildPvPResult,
            Obj({{"KEY", Ask(server, eHttp_GuildPvPStart)["GameKey"].asString()}, {"bWin", "0"}}));
    EXPECT_EQ(I(lost, "WinScore"), 0);
}

TEST_F(StandInFamilies, FixedAnswersStillWinOverTheAccount) {
    server.setAnswer(8, R"({"NickName":"Fixed","bSelect":"1"})");
    EXPECT_EQ(Profile()["NickName"].asString(), "Fixed");
    EXPECT_EQ(Ask(server, eHttp_PartyInfo)["PARTY"].size(), 5u);
}

}  // namespace
