#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "FamilyTestBase.h"
#include "engine/base/FileUtils.h"
#include "support/ModelFixtures.h"
#include "support/PackedField.h"

namespace {

class ShopRequests : public FamilyTest {
protected:
    static void AddShopRow(int id, int kind) {
        auto row = std::make_unique<TblShop>();
        row->nID = id;
        row->eType = static_cast<uint8_t>(kind);
        g_pNTblShop->AddTable(std::move(row));
        g_pNTblShop->SetLoadComplete(true);
    }
    // Missions: 10 a cumulative one followed by 11, 11 followed by 12, 12 the last; 20 a day mission.
    static void LoadMissions() {
        testsupport::TblFixture<TblMission> t(4);
        auto add = [&t](int id, int kind, int type, int next) {
            TblMission& r = t.Add();
            r.nID = id;
            r.eKind = static_cast<uint8_t>(kind);
            r.eMissionType = static_cast<uint8_t>(type);
            r.nNextID = next;
        };
        add(10, 2, 7, 11);
        add(11, 2, 7, 12);
        add(12, 2, 7, 0);
        add(20, 0, 7, 0);
        ASSERT_TRUE(t.LoadInto(*g_pNTblMission));
    }
    static void HoldMission(int id, int state) {
        stMissionInfo m;
        m.nID = id;
        m.nState = state;
        g_pNMyInfo->AddMissionInfo(m);
    }
    static NJson::Value Counts(std::initializer_list<NJson::Value> rows) {
        NJson::Value v(NJson::objectValue);
        v["LIST"] = List(rows);
        return v;
    }
};

TEST_F(ShopRequests, RequestsCarryTheirKeys) {
    LoadMissions();
    HoldMission(20, eMISSION_STATE_REWARD);
    struct Case {
        int protocol;
        void (*send)();
        std::vector<std::string> keys;
    } cases[] = {
        {77, [] { g_Http->SendShopInfoReq(); }, {}},
        {79, [] { g_Http->SendBuyShopItemReq(5); }, {"UID", "nID"}},
        {89, [] { g_Http->SendMissionListReq(); }, {"UID"}},
        {93, [] { g_Http->SendMissionRewardReq(20); }, {"ID", "UID"}},
        {99, [] { g_Http->SendAlreadyTutorialListReq(); }, {"UID"}},
        {101, [] { g_Http->SendAlreadyTutorialReq(3); }, {"UID", "nID"}},
        {125, [] { g_Http->SendGoogleInappReq(5, "receipt-a"); }, {"UID", "data", "nID"}},
        {175, [] { g_Http->SendNoticeReq(); }, {"OS", "mid"}},
        {195, [] { g_Http->SendBannerReq(); }, {"mid", "os"}},
        {203, [] { g_Http->SendEventShopInfoReq(); }, {"UID"}},
        {207, [] { g_Http->SendGoogleEventShopBuyInAppReq(8, "receipt-b"); }, {"UID", "data", "nID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        c.send();
        EXPECT_EQ(Keys(Last(c.protocol)), c.keys);
    }
    EXPECT_EQ(Last(175).Int("OS"), 2);
    EXPECT_EQ(Last(125).body["data"].asString(), "receipt-a");
    int counts[3] = {0, 0, 0}, ids[3] = {10, 0, 20};
    g_Http->SendMissionCountReq(ids, counts);
    EXPECT_EQ(Keys(Last(91)),
              (std::vector<std::string>{"Count1", "Count2", "Count3", "ID1", "ID2", "ID3", "UID"}));
    EXPECT_EQ(Last(91).Int("ID3"), 20);
}

TEST_F(ShopRequests, ShopListBuildsRowsOnceAndLeavesOutTheVipPack) {
    g_pNMyInfo->m_bVIP = true;
    NJson::Value shop(NJson::objectValue);
    shop["SHOP"] = List(
        {Obj({"nID", "1", "eType", "1", "nPriceAND", "199", "szName_EN", "Pile", "szProductIDAND", "p1"}),
         Obj({"nID", "2", "eType", "10"}), Obj({"nID", "1", "eType", "4"})});
    Answer(78, shop);
    EXPECT_TRUE(g_pNTblShop->IsLoadComplete());
    EXPECT_EQ(g_pNTblShop->GetCount(), 1);
    const TblShop* row = g_pNTblShop->GetRecord(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->eType, 1);  // the first row of an id stays
    EXPECT_EQ(Val(row->nPriceAND), 199);
    EXPECT_STREQ(row->GetProductID(), "p1");
    EXPECT_STREQ(row->szName.c_str(), "Pile");

    g_pNTblShop->Clear();
    g_pNMyInfo->m_bVIPCash = true;
    Answer(78, shop);
    EXPECT_NE(g_pNTblShop->GetRecord(2), nullptr);

    g_pNTblShop->Clear();
    Answer(78, Obj({}));
    EXPECT_TRUE(g_pNTblShop->IsLoadComplete());
}

TEST_F(ShopRequests, GemPurchaseWritesOnlyWhatItsArticleChanges) {
    testsupport::LoadStringTable({{1289, "+%d slots (%d)"}, {1290, "+%d hearts (%d)"}});
    AddShopRow(4, 4);
    AddShopRow(7, 7);
    NMyInfo* me = g_pNMyInfo;
    me->m_Cash = 100;
    me->m_MaxCharSlot = 30;
    me->m_CurStamina = 3;

    // A stamina article: the box size stays even though the answer carries it as 0.
    Answer(80, Obj({"Result", "1", "nID", "4", "Cash", "90", "CurStamina", "13", "MaxCharSlot", "0", "M", "2",
                    "S", "5"}));
    EXPECT_EQ(me->m_Cash, 90);
    EXPECT_EQ(me->m_CurStamina, 13);
    EXPECT_EQ(me->m_MaxCharSlot, 30);
    EXPECT_EQ(me->m_RemainStaminaMin, 2);
    ASSERT_NE(LastLog(3), nullptr);
    EXPECT_EQ(popups.asked.back().contents, "+10 hearts (13)");

    // A slot article without "CurStamina": the stamina stays.
    Answer(80, Obj({"Result", "1", "nID", "7", "Cash", "80", "MaxCharSlot", "35"}));
    EXPECT_EQ(me->m_MaxCharSlot, 35);
    EXPECT_EQ(me->m_CurStamina, 13);
    ASSERT_NE(LastLog(2), nullptr);
    EXPECT_EQ(LastLog(2)->Int("OldSlot"), 30);
    EXPECT_EQ(LastLog(2)->Int("NewSlot"), 35);
    EXPECT_EQ(popups.asked.back().contents, "+5 slots (35)");

    Answer(80, Obj({"Result", "-1"}));
    EXPECT_EQ(popups.asked.back().type, 15);
    EXPECT_EQ(popups.asked.back().contentsId, 176);
}

TEST_F(ShopRequests, StorePurchaseIsConfirmedOnce) {
    testsupport::LoadStringTable({{1288, "+%d gems"}});
    AddShopRow(5, 1);
    g_pNMyInfo->m_Cash = 10;
    g_Http->SendGoogleInappReq(5, "receipt-1");
    g_Http->SendGoogleInappReq(5, "receipt-1");  // the store reported it twice
    EXPECT_EQ(http.Count(125), 1);

    Answer(126, Obj({"Result", "1", "nID", "5", "Cash", "110"}));
    EXPECT_EQ(g_pNMyInfo->m_Cash, 110);
    EXPECT_TRUE(g_pNMyInfo->m_bBuyCash);
    EXPECT_EQ(popups.asked.back().contents, "+100 gems");
    ASSERT_EQ(LogCount(1), 1);
    for (const auto& l : http.logs) EXPECT_EQ(l.body.toStyledString().find("receipt-1"), std::string::npos);

    // A late copy of the answer changes nothing; the same receipt is not confirmed again.
    size_t asked = popups.asked.size();
    Answer(126, Obj({"Result", "1", "nID", "5", "Cash", "210"}));
    EXPECT_EQ(g_pNMyInfo->m_Cash, 110);
    EXPECT_EQ(popups.asked.size(), asked);
    EXPECT_EQ(LogCount(1), 1);
    g_Http->SendGoogleInappReq(5, "receipt-1");
    EXPECT_EQ(http.Count(125), 1);

    // A refused purchase leaves nothing waiting: the next one goes out.
    g_Http->SendGoogleInappReq(5, "receipt-2");
    Answer(126, Obj({"Result", "-2"}));
    EXPECT_EQ(popups.asked.back().contentsId, 1293);
    g_Http->SendGoogleInappReq(5, "receipt-3");
    EXPECT_EQ(http.Count(125), 3);
}

// A store receipt stays on disk until the server has answered for it: an answer that is lost or cannot be
// read frees the next purchase, and the receipt goes out again at the next start; a late answer after the
// retry is still credited.
TEST_F(ShopRequests, AStoreReceiptIsKeptUntilTheServerAnsweredForIt) {
    testsupport::LoadStringTable({{1288, "+%d gems"}});
    AddShopRow(5, 1);
    g_pNMyInfo->m_Cash = 10;
    g_Http->SendGoogleInappReq(5, "receipt-1");
    g_Http->SendGoogleInappReq(5, "receipt-2");  // waits for the first confirmation
    ASSERT_EQ(http.Count(125), 1);
    http.CompleteLast(125, {'?'});  // unreadable
    ASSERT_EQ(http.Count(125), 2);  // the next one goes out
    EXPECT_EQ(Last(125).body["data"].asString(), "receipt-2");
    http.CompleteLast(125, {}, false);  // the transfer fails: held for the retry
    ASSERT_EQ(popups.asked.back().type, 60);
    g_Http->SendAgain();
    ASSERT_EQ(http.Count(125), 3);
    http.AnswerLast(125, Obj({"Result", "1", "nID", "5", "Cash", "110"}));
    EXPECT_EQ(g_pNMyInfo->m_Cash, 110);
    EXPECT_EQ(popups.asked.back().contents, "+100 gems");

    // The next start: the receipt nobody answered for goes out once, and is dropped when answered.
    CSingleton<NHttpConnector>::ResetInstance();
    http.Clear();
    g_Http->SendHeldReceipts();
    g_Http->SendHeldReceipts();
    ASSERT_EQ(http.Count(125), 1);
    EXPECT_EQ(Last(125).body["data"].asString(), "receipt-1");
    http.AnswerLast(125, Obj({"Result", "-3"}));  // the server had it already
    CSingleton<NHttpConnector>::ResetInstance();
    http.Clear();
    g_Http->SendHeldReceipts();
    EXPECT_EQ(http.Count(125), 0);
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(NHttpConnector::HeldReceiptsPath()));
}

// The held receipts as the file has them.
std::vector<NHttpConnector::stHeldReceipt> FileReceipts() {
    std::vector<NHttpConnector::stHeldReceipt> list;
    std::vector<uint8_t> bytes =
        engine::FileUtils::getInstance().getFileData(NHttpConnector::HeldReceiptsPath());
    NHttpConnector::ParseHeldReceipts(bytes, list);
    return list;
}

// Two game processes buying at once on one data folder: every receipt of both is held at the end.
TEST_F(ShopRequests, TwoProcessesHoldingReceiptsKeepEachOthers) {
    // Turns on the lock, not its time-out, are what this shows: a loaded machine may stall a writer long.
    auto& fu = engine::FileUtils::getInstance();
    const double timeout = fu.getLockTimeout();
    fu.setLockTimeout(60);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < 150; ++i) g_Http->SendGoogleInappReq(5, ("child-" + std::to_string(i)).c_str());
        ::_exit(0);
    }
    for (int i = 0; i < 150; ++i) g_Http->SendGoogleInappReq(5, ("parent-" + std::to_string(i)).c_str());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fu.setLockTimeout(timeout);
    ASSERT_TRUE(WIFEXITED(status));
    std::set<std::string> held;
    for (const auto& r : FileReceipts()) {
        held.insert(r.data);
        EXPECT_EQ(r.uid, kMyUID);
    }
    EXPECT_EQ(held.size(), 300u);
    EXPECT_EQ(std::filesystem::status(NHttpConnector::HeldReceiptsPath()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A receipts file that cannot be read is kept aside under a name of its own, never written over; the new
// purchase is held in a new file.
TEST_F(ShopRequests, ADamagedReceiptsFileIsKeptAside) {
    const std::string path = NHttpConnector::HeldReceiptsPath();
    for (const char* damaged : {"[{\"data\": \"lost-1\", \"protocol\"", "{\"not\": \"a list\"}"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(path, std::ios::trunc) << damaged;
        g_Http->SendGoogleInappReq(5, damaged);
        const std::vector<NHttpConnector::stHeldReceipt> list = FileReceipts();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].data, damaged);
        CSingleton<NHttpConnector>::ResetInstance();
    }
    auto& fu = engine::FileUtils::getInstance();
    EXPECT_EQ(fu.getFileData(path + ".damaged").size(), std::strlen("[{\"data\": \"lost-1\", \"protocol\""));
    EXPECT_EQ(fu.getFileData(path + ".damaged-2").size(), std::strlen("{\"not\": \"a list\"}"));
}

// A purchase whose receipt cannot be written (a full disk) is not sent: the player is told, and nothing is
// left that a later start would send in its place.
TEST_F(ShopRequests, APurchaseWhoseReceiptCannotBeSavedIsNotSent) {
    g_Http->SendGoogleInappReq(5, "receipt-old");
    http.AnswerLast(125, Obj({"Result", "0"}));  // no word on it: still held
    ASSERT_EQ(FileReceipts().size(), 1u);
    const size_t requests = http.requests.size();
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    g_Http->SendGoogleInappReq(5, "receipt-new");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(http.requests.size(), requests);
    EXPECT_EQ(popups.asked.back().contentsId, 9041);
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    const std::vector<NHttpConnector::stHeldReceipt> list = FileReceipts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].data, "receipt-old");
    for (const std::string& name :
         engine::FileUtils::getInstance().listFolder(engine::FileUtils::getInstance().getWritablePath()))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// A held receipt goes out again only under the account that bought it; one saved before receipts named
// their account is taken by the first account that loads it.
TEST_F(ShopRequests, AHeldReceiptIsSentOnlyUnderItsAccount) {
    std::ofstream(NHttpConnector::HeldReceiptsPath())
        << R"([{"protocol": 125, "nID": 5, "data": "of-7", "UID": 7},
               {"protocol": 125, "nID": 5, "data": "of-none"}])";
    g_Http->SendHeldReceipts();
    ASSERT_EQ(http.Count(125), 1);
    EXPECT_EQ(Last(125).body["data"].asString(), "of-none");
    EXPECT_EQ(Last(125).Int("UID"), kMyUID);
    http.AnswerLast(125, Obj({"Result", "-3"}));
    EXPECT_EQ(http.Count(125), 1);  // the other account's receipt stays held

    CSingleton<NHttpConnector>::ResetInstance();
    g_pNMyInfo->m_UID = 7;
    g_Http->SendHeldReceipts();
    ASSERT_EQ(http.Count(125), 2);
    EXPECT_EQ(Last(125).body["data"].asString(), "of-7");
    EXPECT_EQ(Last(125).Int("UID"), 7);
}

// Many receipts held from an earlier run are settled off the player's way: no busy indicator, and one
// window for all the gems they brought instead of one each.
TEST_F(ShopRequests, HeldReceiptsAreSettledInOneBatchOfWindows) {
    testsupport::LoadStringTable({{1288, "Got %d gems"}});
    AddShopRow(5, 1);
    std::vector<NHttpConnector::stHeldReceipt> held;
    for (int i = 0; i < 40; ++i) held.push_back({125, 5, "held-" + std::to_string(i), kMyUID});
    held.push_back({125, 5, "used", kMyUID});
    const std::string text = NHttpConnector::WriteHeldReceipts(held);
    std::ofstream(NHttpConnector::HeldReceiptsPath()) << text;
    g_pNMyInfo->m_Cash = 0;
    const size_t windows = popups.asked.size();
    g_Http->SendHeldReceipts();
    for (int i = 0; i < 41; ++i) {
        ASSERT_EQ(http.Count(125), i + 1);
        EXPECT_EQ(g_pNIndicator->GetCount(), 0);
        const bool used = Last(125).body["data"].asString() == "used";
        http.AnswerLast(125, used ? Obj({"Result", "-3"})
                                  : Obj({"Result", "1", "nID", "5", "Cash", std::to_string(10 * (i + 1))}));
        if (i < 40) EXPECT_EQ(popups.asked.size(), windows);
    }
    ASSERT_EQ(popups.asked.size(), windows + 2);
    EXPECT_EQ(popups.asked[windows].contents, "Got 400 gems");
    EXPECT_EQ(popups.asked[windows + 1].contentsId, 1294);
    EXPECT_EQ(g_pNMyInfo->m_Cash, 400);
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(NHttpConnector::HeldReceiptsPath()));
    // A purchase of this run still shows its own window at once, behind the busy indicator.
    g_Http->SendGoogleInappReq(5, "fresh");
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);
    http.AnswerLast(125, Obj({"Result", "1", "nID", "5", "Cash", "410"}));
    EXPECT_EQ(popups.asked.back().contents, "Got 10 gems");
}

TEST_F(ShopRequests, VipPackByStore) {
    AddShopRow(9, 10);
    g_Http->SendGoogleInappReq(9, "r-google");
    Answer(126, Obj({"Result", "1", "nID", "9", "Cash", "0"}));
    EXPECT_TRUE(g_pNMyInfo->m_bVIP);
    EXPECT_EQ(g_pNMyInfo->m_VIPDay, 1);
    EXPECT_EQ(popups.asked.back().contentsId, 1680);
    EXPECT_EQ(http.Count(65), 1);

    g_Http->SendAppleInappReq(9, "r-apple");
    Answer(124, Obj({"Result", "1", "nID", "9"}));
    EXPECT_EQ(g_pNTblShop->GetRecord(9), nullptr);  // VIP-cash clear: the pack is taken off
}

TEST_F(ShopRequests, EventShopPurchaseGoesToMail) {
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_Http->SendGoogleEventShopBuyInAppReq(3, "r-e");
    Answer(208, Obj({"Result", "1", "nID", "3"}));
    EXPECT_EQ(g_pNMyInfo->m_LastEventShopID, 3);
    EXPECT_EQ(http.Count(65), 1);
    EXPECT_EQ(popups.asked.back().contentsId, 1696);
    Answer(208, Obj({"Result", "1", "nID", "4"}));  // nothing waits for it
    EXPECT_EQ(g_pNMyInfo->m_LastEventShopID, 3);
}

TEST_F(ShopRequests, MissionCountAnswerFollowsEachChainOnce) {
    LoadMissions();
    HoldMission(10, eMISSION_STATE_RUN);
    // 10 finishes: its next mission goes to the server with count 0.
    Answer(92, Counts({Obj({"ID", "10", "Count", "5", "State", "2"})}));
    ASSERT_EQ(http.Count(91), 1);
    EXPECT_EQ(Last(91).Int("ID1"), 11);
    EXPECT_EQ(Last(91).Int("Count1"), 0);
    EXPECT_EQ(Last(91).Int("ID2"), 0);
    // The server keeps saying 10 is finished: nothing more goes out.
    Answer(92, Counts({Obj({"ID", "10", "Count", "5", "State", "2"})}));
    EXPECT_EQ(http.Count(91), 1);
    // The last of the chain has no next mission.
    Answer(92, Counts({Obj({"ID", "12", "Count", "1", "State", "2"})}));
    EXPECT_EQ(http.Count(91), 1);
    // Only the first three elements count.
    Answer(92, Counts({Obj({"ID", "20", "State", "1"}), Obj({"ID", "20", "State", "1"}),
                       Obj({"ID", "20", "State", "1"}), Obj({"ID", "11", "Count", "9", "State", "2"})}));
    EXPECT_EQ(http.Count(91), 1);
    EXPECT_NE(g_pNMyInfo->GetMissionInfoID(11, 2)->nState, eMISSION_STATE_REWARD);
}

TEST_F(ShopRequests, MissionRewardIsTakenOnce) {
    LoadMissions();
    HoldMission(20, eMISSION_STATE_REWARD);
    HoldMission(12, eMISSION_STATE_RUN);
    g_Http->SendMissionRewardReq(12);  // not ready
    g_Http->SendMissionRewardReq(20);
    g_Http->SendMissionRewardReq(20);  // a double tap
    EXPECT_EQ(http.Count(93), 1);
    Answer(94, Obj({"Result", "1", "ID", "20"}));
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(20, 0)->nState, eMISSION_STATE_DONE);
    EXPECT_EQ(http.Count(65), 1);
    Answer(94, Obj({"Result", "1", "ID", "20"}));  // repeated
    EXPECT_EQ(http.Count(65), 1);
    g_Http->SendMissionRewardReq(20);
    EXPECT_EQ(http.Count(93), 1);
    Answer(94, Obj({"Result", "-1"}));
    EXPECT_EQ(popups.asked.back().contentsId, 1229);
}

TEST_F(ShopRequests, TitleChainLinks) {
    struct Case {
        int answer;
        NJson::Value result;
        eSCENE_TYPE scene;
        int next;  // 0: nothing is sent
    } cases[] = {
        {90, Obj({}), eSCENE_TYPE_TITLE, 203},
        {90, Obj({}), eSCENE_TYPE_LOBBY, 0},
        {100, Obj({}), eSCENE_TYPE_LOBBY, 77},
        {204, Obj({"Result", "-1"}), eSCENE_TYPE_TITLE, 195},
        {204, Obj({"Result", "1"}), eSCENE_TYPE_LOBBY, 0},
        {196, Obj({}), eSCENE_TYPE_TITLE, 49},
        {176, Obj({}), eSCENE_TYPE_TITLE, 177},
        {176, Obj({}), eSCENE_TYPE_LOBBY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        http.Clear();
        g_pNStage->SetSceneType(c.scene);
        Answer(c.answer, c.result);
        ASSERT_EQ(http.requests.size(), c.next ? 1u : 0u);
        if (c.next) EXPECT_EQ(http.requests[0].protocol, c.next);
    }
}

TEST_F(ShopRequests, TutorialNoticeBannerAndEventShop) {
    NJson::Value tut(NJson::objectValue);
    tut["LIST"] = List({Obj({"nID", "3"}), Obj({}), Obj({"nID", "40"})});
    Answer(100, tut);
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(3));
    EXPECT_FALSE(g_pNMyInfo->AlreadyTutorial(0));
    EXPECT_EQ(http.Count(101), 0);

    NJson::Value notes(NJson::objectValue);
    notes["LIST"] = List({Obj({"title", "T"}), Obj({"msg", "M"})});
    Answer(176, notes);
    Answer(176, notes);
    ASSERT_EQ(g_pNMyInfo->GetNoticeInfoCount(), 2);
    EXPECT_EQ(g_pNMyInfo->GetNoticeInfoIdx(0)->Msg, "");

    Answer(196, Obj({"icon", "4", "bOpen", "1"}));
    EXPECT_EQ(g_pNMyInfo->m_BannerIcon, 4);
    EXPECT_TRUE(g_pNMyInfo->m_bBannerOpen);
    EXPECT_EQ(g_pNMyInfo->m_BannerURL, "0");

    NJson::Value ev = Obj({"Result", "1", "StartTime", "a", "nID", "6"});
    ev["SHOP"] = NJson::Value(NJson::arrayValue);
    Answer(204, ev);
    EXPECT_EQ(g_pNMyInfo->m_EventShopStartTime, "a");
    EXPECT_EQ(g_pNMyInfo->m_EventShopEndTime, "0");
    EXPECT_FALSE(g_pNTblEventShop->IsLoadComplete());
    ev["SHOP"] = List({Obj({"nID", "2", "eItemType_4", "6", "nItemCount_4", "3"})});
    Answer(204, ev);
    ASSERT_TRUE(g_pNTblEventShop->IsLoadComplete());
    EXPECT_EQ(g_pNTblEventShop->GetRecord(2)->stItem[4].nItemCount, 3);
}

}  // namespace
