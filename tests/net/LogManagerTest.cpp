/*
 * Checks the usage log from the call on g_pNLogMgr to the bytes that leave. Most tests use a
 * fixture that collects requests in sent, and Records() unpacks them into kind, user and inner
 * record. The last test has no fixture: it sends over a real connection to a local log server and
 * reads the file that server writes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/NMyInfo.h"
#include "net/NLogManager.h"
#include "support/NetTestFixture.h"
#include "tools/lib/StandInGameServer.h"

namespace {

class UsageLog : public testsupport::NetTestFixture {
protected:
    // One sent request taken apart: kind and uid come from the envelope, log is the inner record
    // after its own parse, and body keeps the raw bytes for checks on escaping.
    struct Record {
        int kind = -1;
        std::string uid;
        NJson::Value log;
        std::string body;
    };
    // The body is read in two layers. The six characters "param=" are cut off, the rest is parsed
    // as the envelope, and the envelope's "Log" is a string that has to be parsed a second time.
    // std::stoi throws if "protocol" is not numeric, which fails the test.
    std::vector<Record> Records() {
        std::vector<Record> out;
        for (auto& r : sent) {
            Record rec;
            rec.body.assign(r->getRequestData().begin(), r->getRequestData().end());
            EXPECT_EQ(rec.body.compare(0, 6, "param="), 0);
            NJson::Value envelope;
            EXPECT_TRUE(NJsonParse(rec.body.substr(6), envelope));
            rec.kind = std::stoi(envelope["protocol"].asString());
            rec.uid = envelope["UID"].asString();
            EXPECT_TRUE(envelope["Log"].isString());
            EXPECT_TRUE(NJsonParse(envelope["Log"].asString(), rec.log));
            out.push_back(rec);
        }
        return out;
    }
};

TEST_F(UsageLog, EnvelopeOnTheWire) {
    SetSetting(eSetting::LogServerUrl, "127.0.0.1:7070");
    // The expected values trace back to the arguments: 10 becomes DestSID, 200 becomes NewMoney
    // and the last 5 becomes NewBonus.
    g_pNLogMgr->LogEnhance(10, 11, 1, 3, 4, 500, 200, 0, 5);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->getUrl(), "http://127.0.0.1:7070/vxklog.aspx");
    EXPECT_EQ(sent[0]->getTag(), "POST LogMsg");
    EXPECT_GT(sent[0]->getMaxResponseSize(), 0u);  // an endless answer cannot fill the memory
    EXPECT_EQ(sent[0]->getFlag(), 0);
    EXPECT_EQ(sent[0]->getTarget(), nullptr);
    Record r = Records()[0];
    EXPECT_EQ(r.kind, 17);
    EXPECT_EQ(r.uid, std::to_string(g_pNMyInfo->GetUID()));
    EXPECT_EQ(r.log["DestSID"].asString(), "10");
    EXPECT_EQ(r.log["NewMoney"].asString(), "200");
    EXPECT_EQ(r.log["NewBonus"].asString(), "5");
    // The record travels as one string with its line breaks escaped.
    EXPECT_NE(r.body.find("\"Log\" : \"{\\n"), std::string::npos);
    // A log record is sent in the background, so it must not raise the waiting indicator.
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
}

TEST_F(UsageLog, TextInTheRecordStaysRawUtf8) {
    g_pNLogMgr->LogCouponUse("\xEC\xBF\xA0\xED\x8F\xB0-7");
    ASSERT_EQ(sent.size(), 1u);
    std::string uid = std::to_string(g_pNMyInfo->GetUID());
    std::string body(sent[0]->getRequestData().begin(), sent[0]->getRequestData().end());
    // The whole body is compared, so member order, both levels of escaping and the lack of
    // percent-encoding are fixed here. A line break of the inner record shows up as a backslash
    // and an n, while the Korean bytes stay as they are.
    EXPECT_EQ(body,
              "param={\n   \"Log\" : \"{\\n   \\\"Code\\\" : \\\"\xEC\xBF\xA0\xED\x8F\xB0-7\\\",\\n   "
              "\\\"UID\\\" : \\\"" +
                  uid + "\\\"\\n}\\n\",\n   \"UID\" : \"" + uid + "\",\n   \"protocol\" : \"43\"\n}\n");
}

TEST_F(UsageLog, LogHostIsTheGameServersUnlessSetApart) {
    // The host is looked up at each send: the first record goes to the web server's address, and
    // the second follows the log address set in between.
    SetSetting(eSetting::WebServerUrl, "127.0.0.1:6060");
    g_pNLogMgr->LogWebLogin();
    SetSetting(eSetting::LogServerUrl, "127.0.0.1:7070");
    g_pNLogMgr->LogWebLogin();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->getUrl(), "http://127.0.0.1:6060/vxklog.aspx");
    EXPECT_EQ(sent[1]->getUrl(), "http://127.0.0.1:7070/vxklog.aspx");
}

TEST_F(UsageLog, DrawsSendOneRecordPerMonster) {
    g_pNLogMgr->LogGotchaCash(100, 40, {7, 8, 9});
    auto rs = Records();
    ASSERT_EQ(rs.size(), 3u);
    // Record i carries the number of its own monster in the key: the second one has "MobID1" with
    // "8", while "Count" stays "3" in each.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rs[i].kind, 13);
        EXPECT_EQ(rs[i].log["Count"].asString(), "3");
        EXPECT_EQ(rs[i].log["MobID" + std::to_string(i)].asString(), std::to_string(7 + i));
        EXPECT_EQ(rs[i].log.size(), 4u);  // OldCash, NewCash, Count and its own MobID
    }
}

TEST_F(UsageLog, ListsByElementOrWhole) {
    g_pNLogMgr->LogResultGetItem({});
    g_pNLogMgr->LogResultGetMonster({});
    EXPECT_TRUE(sent.empty());
    // An empty purchase list still sends one record with the two money values, unlike the two
    // empty result lists above. With the two items that follow, three records are expected.
    g_pNLogMgr->LogBattleItemBuy({}, 10, 5);
    g_pNLogMgr->LogResultGetItem({{12, 1, 2}, {13, 0, 1}});
    auto rs = Records();
    ASSERT_EQ(rs.size(), 3u);
    EXPECT_EQ(rs[0].kind, 5);
    EXPECT_EQ(rs[0].log.getMemberNames(), (std::vector<std::string>{"NewMoney", "OldMoney"}));
    EXPECT_EQ(rs[2].kind, 28);
    EXPECT_EQ(rs[2].log["GetEvItemID1"].asString(), "13");
}

TEST_F(UsageLog, KindsByLinkAndFloatFormat) {
    g_pNLogMgr->LogFBConnect(false);
    g_pNLogMgr->LogFBConnect(true);
    g_pNLogMgr->LogGoogleConnect(false);
    g_pNLogMgr->LogGuildRaidStart(1, 2, 37.5f, 9, 8);
    // Five calls leave four records: the friend invite sends none.
    g_pNLogMgr->LogFriendInvite();
    auto rs = Records();
    ASSERT_EQ(rs.size(), 4u);
    EXPECT_EQ(rs[0].kind, 40);
    EXPECT_EQ(rs[1].kind, 39);
    EXPECT_EQ(rs[2].kind, 42);
    EXPECT_EQ(rs[3].log["HpPer"].asString(), "37.500000");
}

// Through the real transfer client to the stand-in log server.
TEST(UsageLogServer, RecordsArriveAsLines) {
    NHttpTransportReplace(nullptr);
    // The process id keeps test runs side by side from sharing a file, and the remove drops what
    // an earlier run with the same id may have left.
    std::string file = "/tmp/qb_log_" + std::to_string(getpid()) + ".txt";
    std::remove(file.c_str());
    testsupport::StandInLogServer server(file);
    ASSERT_TRUE(server.start());
    SetSetting(eSetting::LogServerUrl, server.hostAndPort().c_str());
    g_pNLogMgr->LogCouponUse("ABC-123");
    g_pNLogMgr->LogMissionDay(3, 1, 2);
    ASSERT_TRUE(server.waitForRequests(2, 5000));
    std::vector<std::string> lines;
    // A request can be counted before its line is in the file, so the file is polled for up to 500
    // times 10 ms. Each try reads it from the start, which is why lines is emptied first.
    for (int tries = 0; tries < 500 && lines.size() < 2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lines.clear();
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    server.stop();
    ASSERT_EQ(lines.size(), 2u);
    // The two lines are joined because the records may arrive in either order.
    std::string all = lines[0] + lines[1];
    EXPECT_NE(all.find("ABC-123"), std::string::npos);
    EXPECT_NE(all.find("\"protocol\":\"14\""), std::string::npos);
    // Setting, client and queue are process-wide and no fixture resets them here. The queue is
    // cleared after the client is gone, so that nothing queued before then runs in a later test.
    SetSetting(eSetting::LogServerUrl, nullptr);
    engine::HttpClient::destroyInstance();
    engine::MainQueue::getInstance().clear();
    std::remove(file.c_str());
}

}  // namespace
