/*
 * Exercises the lists held by the global g_pNMyInfo: mail, missions, Facebook friends, friends and
 * helpers, the PvP ranking and shop purchases. A fixture's SetUp fills the records or tables
 * first; a test then calls the model and checks both the stored records and what reached the http
 * and popups recorders. Steps within a test build on each other, because recorded requests, logs
 * and popups pile up and later counts include the earlier ones. Clock, host and screens are
 * replaced by settable or recording objects, so time and scene change just when a test says so.
 */
#include <memory>
#include <string>
#include <vector>

#include "ModelTestBase.h"
#include "engine/base/Clock.h"
#include "foundation/NTbl.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameShop.h"
#include "popup/NUiGamePopUpBase.h"
#include "support/PopUpLayouts.h"
#include "support/RecordingLists.h"
#include "support/RecordingNative.h"
#include "support/RecordingScreens.h"

namespace {

using testsupport::TblFixture;

// Adds nothing to ModelTest; it gives the fixtures below a common base and the plain tests a suite
// name of their own.
class NMyInfoListsTest : public ModelTest {};

// --- mail

class MailTest : public NMyInfoListsTest {
protected:
    // Kinds 0, 1, 0, 2 with mail indexes 1..4.
    void SetUp() override {
        // Overriding SetUp hides the base version, so it has to be called by hand or the base
        // preparation would be skipped.
        NMyInfoListsTest::SetUp();
        g_pNMyInfo->AddMailInfo(new stMailPointInfo(1, 10, 0, 0, 7, "a", 0, false));
        // The eighth argument is the minutes left. This reward starts at 1 and expires in the
        // countdown test, while mail 1 has 0 and never runs out.
        g_pNMyInfo->AddMailInfo(new stMailRewardInfo(2, 5, 1, 3, 0, 0, 0, 1, true));
        g_pNMyInfo->AddMailInfo(new stMailPointInfo(3, 10, 0, 0, 8, "b", 0, false));
        g_pNMyInfo->AddMailInfo(new stMailGiftInfo(4, 5, 1, 3, 0, 0, 9, 0, "c", "hi", 0, false));
    }
    // Lists mail indexes grouped by kind, not in order of arrival. The four mails from SetUp would
    // give 1, 3, 2, 4, so deleting mail 2 leaves 1, 3, 4.
    static std::vector<int> Indexes() {
        std::vector<int> out;
        for (int kind = 0; kind < 3; ++kind)
            for (int n = 0; n < g_pNMyInfo->GetMailInfoCount(kind); ++n)
                out.push_back(g_pNMyInfo->GetMailInfoIdx(n, kind)->nIdx);
        return out;
    }
};

TEST_F(MailTest, CountsAndLookupsByKind) {
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_POINT), 2);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL), 4);
    // The first argument is a position within the kind. Mails 1 and 3 are the point mails, so
    // position 1 is mail 3 and position 2 is already past the end.
    EXPECT_EQ(g_pNMyInfo->GetMailInfoIdx(1, 0)->nIdx, 3);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoIdx(2, 0), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoIdx(-1, 0), nullptr);
    // Index and kind must both match: mail 4 is a gift, so asking for it under kind 0 gives null
    // although the index exists.
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(4, 2)->nFromID, 9);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(4, 0), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(2, 1)->nFromID, -1);  // rewards have no sender
}

TEST_F(MailTest, DeleteOneOrAllOfAKind) {
    g_pNMyInfo->DeleteMailInfoServerIdx(2, true, eLOBBY_MAIL_TYPE_REWARD);
    EXPECT_EQ(Indexes(), (std::vector<int>{1, 3, 4}));
    g_pNMyInfo->DeleteMailInfoServerIdx(4, false, eLOBBY_MAIL_TYPE_POINT);  // wrong kind: nothing
    // Kind 3 lies above the three real kinds and counts across them: four mails less the deleted
    // reward make 3.
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(3), 3);
    // With the flag false just the named mail goes; mail 1 has the same kind and stays.
    g_pNMyInfo->DeleteMailInfoServerIdx(3, false, eLOBBY_MAIL_TYPE_POINT);
    EXPECT_EQ(Indexes(), (std::vector<int>{1, 4}));
}

TEST_F(MailTest, ExpiringMailCountsDownInTheLobbyAndGoesBelowZero) {
    auto* screen = testsupport::RecordingUiGameMail::create();
    Screens()->setUiGameMail(screen);
    g_pNMyInfo->PeriodMailTimeMinus();  // not the lobby scene
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(2, 1)->nRemainMin, 1);

    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    // Counting down and deleting are separate steps, called in this order. The first pair takes
    // mail 2 from 1 to 0 and keeps it; the second takes it to -1, removes it and refreshes the
    // open mail screen once.
    g_pNMyInfo->PeriodMailTimeMinus();
    g_pNMyInfo->PeriodMailDelete();
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(2, 1)->nRemainMin, 0);  // exactly 0 stays
    EXPECT_EQ(screen->reUpdateItemListCount, 0);

    g_pNMyInfo->PeriodMailTimeMinus();
    g_pNMyInfo->PeriodMailDelete();
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(2, 1), nullptr);
    EXPECT_EQ(screen->reUpdateItemListCount, 1);
    // The countdown skips mail without a period. Had mail 1 been counted too, it would have stood
    // at -1 by now and been deleted.
    EXPECT_EQ(g_pNMyInfo->GetMailInfoServerIdx(1, 0)->nRemainMin, 0);  // never expiring
}

// Needs no fixture, as the constructors alone decide this. Even with the last argument true,
// bPeriod is set only for positive minutes: 0 and -5 give false, 3 gives true.
TEST(MailRecord, ExpiresOnlyWithMinutesLeft) {
    EXPECT_FALSE(stMailRewardInfo(1, 0, 0, 0, 0, 0, 0, 0, true).bPeriod);
    EXPECT_FALSE(stMailRewardInfo(1, 0, 0, 0, 0, 0, 0, -5, true).bPeriod);
    EXPECT_TRUE(stMailRewardInfo(1, 0, 0, 0, 0, 0, 0, 3, true).bPeriod);
    EXPECT_EQ(stMailGiftInfo(1, 0, 0, 0, 0, 0, 0, 0, "", "", 0, false).nKind, eLOBBY_MAIL_TYPE_GIFT);
}

// --- missions

class MissionTest : public NMyInfoListsTest {
protected:
    // Kind 2 holds the sum missions. Its type 7 rows form a chain through nNextID, 5015 to 5020 to
    // 5030, while 6010 and 1010 stand alone in types 3 and 9.
    void SetUp() override {
        NMyInfoListsTest::SetUp();
        TblFixture<TblMission> t(4);
        // A row that leaves next out gets 0, an id that no row here has, so its chain ends there.
        auto add = [&t](int id, int kind, int type, int next = 0) {
            TblMission& r = t.Add();
            r.nID = id;
            r.eKind = static_cast<uint8_t>(kind);
            r.eMissionType = static_cast<uint8_t>(type);
            r.nNextID = next;
        };
        add(100, 0, 7);
        add(101, 0, 8);
        add(200, 1, 7);
        add(5015, 2, 7, 5020);
        add(5020, 2, 7, 5030);
        add(5030, 2, 7);
        add(6010, 2, 3);
        add(1010, 2, 9);
        // A fatal failure in SetUp keeps the test body from running, so no mission test goes on
        // without its table.
        ASSERT_TRUE(t.LoadInto(*g_pNTblMission));
    }
    // Sets just the id and state; the model has to fill in the kinds from the table. In these
    // tests state 1 is running, 2 waits for its reward and 3 is done.
    static void Put(int id, int state) {
        stMissionInfo m;
        m.nID = id;
        m.nState = state;
        g_pNMyInfo->AddMissionInfo(m);
    }
    static std::vector<int> Ids(int kind) {
        std::vector<int> out;
        for (int n = 0; n < g_pNMyInfo->GetMissionInfoCount(kind); ++n)
            out.push_back(g_pNMyInfo->GetMissionInfoIdx(n, kind)->nID);
        return out;
    }
    // Flattens the three id and count pairs so that one comparison covers both their values and
    // their places in the request.
    static std::vector<int> CountRequest(const testsupport::RecordedRequests::Request& r) {
        return {r.Int("ID1"), r.Int("Count1"), r.Int("ID2"), r.Int("Count2"), r.Int("ID3"), r.Int("Count3")};
    }
};

TEST_F(MissionTest, AddTakesKindFromTheTableAndOverwrites) {
    Put(200, 2);
    Put(999, 1);  // no row
    stMissionInfo* m = g_pNMyInfo->GetMissionInfoID(200, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->nKind, 1);
    EXPECT_EQ(m->nSubKind, 7);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(200, 0), nullptr);
    // A kind outside 0 to 2 is answered with null, just like a kind that does not hold the
    // mission.
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(200, 5), nullptr);
    Put(200, 1);
    // Adding a known id replaces its record: the count stays 1 and the state drops from 2 to 1, so
    // kind 1 no longer has a reward waiting.
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoCount(1), 1);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(200, 1)->nState, 1);
    EXPECT_FALSE(g_pNMyInfo->GetIsMissionReward(1));
}

TEST_F(MissionTest, SumListHidesDoneMissions) {
    Put(5015, 2);
    Put(6010, 1);
    Put(1010, 3);
    // Three records went in, but 1010 is done, so the count is 2 and position 2 is already past
    // the end.
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoCount(2), 2);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoIdx(1, 2)->nID, 6010);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoIdx(2, 2), nullptr);
    EXPECT_TRUE(g_pNMyInfo->GetIsMissionReward(2));
    // This lookup wants a running mission of the given type. 6010 has type 3 and state 1; 5015 has
    // type 7 but state 2, so it does not qualify.
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoCurSum(2, 3)->nID, 6010);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoCurSum(2, 7), nullptr);  // 5015 waits for its reward
}

TEST_F(MissionTest, InitAddsMissingDefaultsOnly) {
    Put(101, 2);
    g_pNMyInfo->InitMissioInfo();
    // Sorting puts the reward-ready mission first and the rest by id. That is why 101 leads 100,
    // and why the table order 5015, 6010, 1010 comes out as 1010, 5015, 6010.
    g_pNMyInfo->SortMissionInfo(eMISSION_KIND_ALL);
    EXPECT_EQ(Ids(0), (std::vector<int>{101, 100}));  // the reward-ready one kept and leading
    EXPECT_EQ(Ids(1), (std::vector<int>{200}));
    EXPECT_EQ(Ids(2), (std::vector<int>{1010, 5015, 6010}));  // the first sum row of each type
}

TEST_F(MissionTest, SumMissionRewardChainsToTheNextAndLogs) {
    testsupport::RecordingNative host;
    Put(5015, 1);
    Put(6010, 1);
    Put(5020, 3);  // an old record of the next mission is reset
    // Arguments are id, count and state. Moving 5015 to state 2 also follows its nNextID, so 5020
    // goes from done back to running and becomes the current mission of type 7.
    g_pNMyInfo->SetMissionInfoFromServer(5015, 30, 2);
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(5015, 2)->nCount, 30);
    stMissionInfo* next = g_pNMyInfo->GetMissionInfoID(5020, 2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->nState, 1);
    EXPECT_EQ(Ids(2), (std::vector<int>{5015, 5020, 6010}));  // reward first, then the running ones by id
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoCurSum(2, 7)->nID, 5020);
    EXPECT_EQ(host.Count("GP_UnlockAchievement"), 0);  // 5015 is not in the achievement set
    ASSERT_EQ(http.logs.size(), 1u);
    // The log protocol follows the kind: 16 for this sum mission, 14 for mission 100 of kind 0
    // below.
    EXPECT_EQ(http.logs[0].protocol, 16);
    EXPECT_EQ(http.logs[0].Int("ID"), 5015);
    EXPECT_EQ(http.logs[0].Int("OldCount"), 0);
    EXPECT_EQ(http.logs[0].Int("NewCount"), 30);

    g_pNMyInfo->SetMissionInfoFromServer(1010, 5, 2);  // created on the fly, in the set
    EXPECT_EQ(host.Count("GP_UnlockAchievement"), 1);
    EXPECT_NE(g_pNMyInfo->GetMissionInfoID(1010, 2), nullptr);
    g_pNMyInfo->SetMissionInfoFromServer(100, 2, 1);
    EXPECT_EQ(http.logs.back().protocol, 14);
    g_pNMyInfo->SetMissionInfoFromServer(4242, 5, 2);  // no row: nothing
    // One log each for 5015, 1010 and 100; the id without a row adds none.
    EXPECT_EQ(http.logs.size(), 3u);
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(MissionTest, CountReportSendsThreePairs) {
    g_pNMyInfo->AddMissionCountByType(5, 3);  // nothing of type 5
    Put(5015, 2);
    Put(5020, 1);
    g_pNMyInfo->AddMissionCountByType(7, 4);
    auto sent = http.Of(eHttp_MissionCount);
    ASSERT_EQ(sent.size(), 2u);
    // A report is sent even when no mission has the type; its three pairs are then zeros.
    EXPECT_EQ(CountRequest(sent[0]), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    // One pair for each kind. 100 and 200 are reported for type 7 although this test stored no
    // record for them. For kind 2 the running 5020 is taken, since 5015 already waits for its
    // reward.
    EXPECT_EQ(CountRequest(sent[1]), (std::vector<int>{100, 4, 200, 4, 5020, 4}));
    EXPECT_EQ(g_pNMyInfo->GetMissionInfoID(5020, 2)->nCount, 0);  // nothing changes locally
}

// --- Facebook friends

class FbTest : public NMyInfoListsTest {
protected:
    static stFBFriendInfo Fb(int uid, const char* account) {
        stFBFriendInfo f;
        f.nUID = uid;
        f.Account = account;
        return f;
    }
    static std::vector<std::string> Listed(const testsupport::RecordedRequests::Request& r) {
        std::vector<std::string> out;
        for (const auto& row : r.body["LIST"]) out.push_back(row["FBAccount"].asString());
        return out;
    }
};

// Entries are matched by account. B is on both sides and takes the server's user id 71, A is known
// just to the device and is added, and C is known just to the server and is removed.
TEST_F(FbTest, CompareMarksAddsAndRemovals) {
    for (stFBFriendInfo f : {Fb(0, "A"), Fb(0, "B")}) g_pNMyInfo->AddFbFriendInfo(f);
    for (stFBFriendInfo f : {Fb(71, "B"), Fb(72, "C")}) g_pNMyInfo->AddFbFriendListServer(f);
    g_pNMyInfo->CompareFbList();

    EXPECT_EQ(g_pNMyInfo->GetFbFriendInfoIdx(1)->nUID, 71);
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[0].protocol, eHttp_FBAddFriend);
    EXPECT_EQ(http.requests[1].protocol, eHttp_FBDelFriend);
    EXPECT_EQ(Listed(http.requests[0]), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Listed(http.requests[1]), (std::vector<std::string>{"C"}));
    EXPECT_EQ(g_pNMyInfo->GetFbFriendInfoIdx(0)->nCompare, 0);  // reset once sent
    EXPECT_EQ(g_pNMyInfo->GetFbFriendInfoUID(71)->Account, "B");
}

// An empty device list would make B and C look like removals. The loaded flag tells a list not
// read yet from one that is truly empty: the same lists send nothing before it is set and one
// removal request after.
TEST_F(FbTest, UnloadedDeviceListRemovesNobody) {
    for (stFBFriendInfo f : {Fb(71, "B"), Fb(72, "C")}) g_pNMyInfo->AddFbFriendListServer(f);
    g_pNMyInfo->CompareFbList();
    EXPECT_TRUE(http.requests.empty());
    EXPECT_EQ(g_pNMyInfo->GetFbFriendInfoServerIdx(0)->nCompare, 0);

    // A device that reports no friends at all is a loaded, empty list.
    g_pNMyInfo->SetFbFriendInfoLoaded(true);
    g_pNMyInfo->CompareFbList();
    ASSERT_EQ(http.Count(eHttp_FBDelFriend), 1);
    EXPECT_EQ(Listed(http.requests[0]), (std::vector<std::string>{"B", "C"}));
}

// --- friends, helpers, requests

TEST_F(NMyInfoListsTest, FriendsAndHelpers) {
    auto fr = [](int fid, int pm, const char* nick, int stage) {
        return stGameFriendInfo(fid, 0, pm, nick, 0, 0, 0, 0, stage, false, stPlayerInfo());
    };
    // Id 1 comes twice. The later "dup" is dropped rather than written over the first, so four
    // friends remain and id 1 is still "b".
    for (stGameFriendInfo f :
         {fr(3, 5, "c", 7), fr(1, 9, "b", 7), fr(2, 1, "a", 8), fr(1, 0, "dup", 7), fr(4, 2, "d", 7)})
        g_pNMyInfo->AddFriendInfo(f);
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoCount(), 4);
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoID(1)->NickName, "b");

    g_pNMyInfo->SortFriend(1);
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoIdx(0)->nFID, 1);
    // A sort type out of range falls back to 0, and the list is sorted by that type instead.
    g_pNMyInfo->SortFriend(5);
    EXPECT_EQ(g_pNMyInfo->m_FriendSortType, 0);
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoIdx(0)->NickName, "a");

    std::vector<stGameFriendInfo> onStage;
    // The second argument caps the result and -1 lifts the cap. Stage 7 has b, c and d, so a cap
    // of 2 returns b and c.
    g_pNMyInfo->GetFriendListOnStage(onStage, 2, 7);
    ASSERT_EQ(onStage.size(), 2u);
    EXPECT_EQ(onStage[0].NickName, "b");
    EXPECT_EQ(onStage[1].NickName, "c");
    onStage.clear();
    g_pNMyInfo->GetFriendListOnStage(onStage, -1, 7);
    EXPECT_EQ(onStage.size(), 3u);

    stHelperInfo h(55, 3, true, "helper", stPlayerInfo());
    g_pNMyInfo->AddHelperInfo(h);
    // A stored helper is not selected by itself; m_SelectHelperUID has to name its user id first.
    EXPECT_EQ(g_pNMyInfo->GetSelectHelperInfo(), nullptr);
    g_pNMyInfo->m_SelectHelperUID = 55;
    EXPECT_EQ(g_pNMyInfo->GetSelectHelperInfo()->NickName, "helper");

    // Requests may repeat a user: 5, 6, 5 gives three entries. Deleting 5 takes away one of them
    // and leaves two, and deleting -1 empties the list.
    for (int uid : {5, 6, 5}) {
        stAskInfo a(uid, 0, 0, "", stPlayerInfo());
        g_pNMyInfo->AddAskInfo(a);
    }
    g_pNMyInfo->DeleteAskInfo(5);
    EXPECT_EQ(g_pNMyInfo->GetAskInfoCount(), 2);
    g_pNMyInfo->DeleteAskInfo(-1);
    EXPECT_EQ(g_pNMyInfo->GetAskInfoCount(), 0);
    stAskInfo rec(8, 0, 0, "", stPlayerInfo());
    g_pNMyInfo->AddRecommendInfo(rec);
    EXPECT_FALSE(g_pNMyInfo->DeleteRecommendInfoID(9));
    EXPECT_TRUE(g_pNMyInfo->DeleteRecommendInfoID(8));
}

// Here a repeated user replaces the stored entry, unlike the friend list, which keeps the first
// one.
TEST_F(NMyInfoListsTest, PvPRankOverwritesByUser) {
    stPvPRankInfo a;
    a.nUID = 4;
    a.nScore = 10;
    g_pNMyInfo->AddPvPRankInfo(a);
    a.nScore = 20;
    g_pNMyInfo->AddPvPRankInfo(a);
    EXPECT_EQ(g_pNMyInfo->GetPvPRankInfoCount(), 1);
    EXPECT_EQ(g_pNMyInfo->GetPvPRankInfoID(4)->nScore, 20);
    g_pNMyInfo->Clear();
    EXPECT_EQ(g_pNMyInfo->GetPvPRankInfoCount(), 1);  // the ranking outlives a sign-out
}

// --- shop

class ShopTest : public NMyInfoListsTest {
protected:
    void SetUp() override {
        NMyInfoListsTest::SetUp();
        ASSERT_TRUE(testsupport::LoadStringTable({{1224, "Buy %s for %s?"},
                                                  {1645, "Hearts %s for %s?"},
                                                  {1220, "%d bonus"},
                                                  {1038, "Gem"},
                                                  {1039, "Gold"},
                                                  {1731, "Watch for %s x%d"},
                                                  {10, "Heart"}}));
        Row(1, 1, 1, 2500, 0, "Gems");   // gems, a bonus
        Row(2, 10, 0, 499, 0, "VIP");    // the VIP pack, real money
        Row(3, 4, 2, 300, 3, "Hearts");  // hearts for gold
        Row(4, 200, 1, 0, 0, "Ad hearts");
        Row(5, 201, 1, 0, 0, "Ad gems");
        Row(7, 100, 0, 99, 0, "Event");
        // The rows are added one by one, without a table load, so the flag that marks the table as
        // loaded must be set by hand.
        g_pNTblShop->SetLoadComplete(true);
    }
    // Price type 0 is real money in cents, so 499 shows as $4.99; 1 is gems and 2 is gold. The row
    // is moved into the table and must not be used here afterwards.
    static void Row(int id, int type, int priceType, int price, int bonus, const char* name) {
        auto row = std::make_unique<TblShop>();
        row->nID = id;
        row->eType = static_cast<uint8_t>(type);
        row->ePriceType = static_cast<uint8_t>(priceType);
        row->nPriceAND = price;
        row->nBonus = bonus;
        row->szName.Set(name);
        g_pNTblShop->AddTable(std::move(row));
    }
    // Call it only after a popup was asked for, because back() needs a non-empty container.
    std::string LastContents() const { return popups.asked.back().contents; }
    testsupport::ScopedPopUpLayouts layouts;  // the confirmation is a real message popup
};

TEST_F(ShopTest, BuyConfirmationTexts) {
    g_pNMyInfo->BuyItem(3);
    EXPECT_EQ(Asked(), (std::vector<int>{42}));
    // Row 3 uses the hearts text. Its first part joins the name and the bonus string, "Hearts + 3
    // bonus", and its second the currency name and price, "Gold 300".
    EXPECT_EQ(LastContents(), "Hearts Hearts + 3 bonus for Gold 300?");
    // The confirm action buys the row named by the popup's custom text.
    NUiGamePopUpBase* confirm = g_pNPopUpMgr->GetPopUp(static_cast<eUI_POPUP_TYPE>(42));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetCustomData(), "3");
    g_pNMyInfo->BuyItem(1);
    EXPECT_EQ(LastContents(), "Buy Gems for Gem 2,500?");
    g_pNMyInfo->BuyItem(2);
    EXPECT_EQ(LastContents(), "Buy VIP for $4.99?");
    g_pNMyInfo->BuyItem(4);
    // An ad row asks with popup 76 and its own text instead of the purchase popup 42.
    EXPECT_EQ(Asked().back(), 76);
    EXPECT_EQ(LastContents(), "Watch for Heart x1");
    g_pNMyInfo->BuyItem(99);
    EXPECT_EQ(Asked().size(), 4u);
}

TEST_F(ShopTest, BuyRefusesVipPackAndOldEventItems) {
    g_pNMyInfo->m_bVIP = true;
    g_pNMyInfo->BuyItem(2);
    g_pNMyInfo->m_LastEventShopID = 7;
    g_pNMyInfo->BuyItem(7);
    EXPECT_TRUE(Asked().empty());
    // Row 7 is refused while m_LastEventShopID is 7 and offered again once it is 6.
    g_pNMyInfo->m_LastEventShopID = 6;
    g_pNMyInfo->BuyItem(7);
    EXPECT_EQ(Asked(), (std::vector<int>{42}));
}

TEST_F(ShopTest, RewardedVideoOnlyWhenCooledDownAndAvailable) {
    testsupport::RecordingNative host;
    g_pNMyInfo->BuyItem(5);  // the host cannot show one
    host.canShowAds = true;
    g_pNMyInfo->m_CMCashSec = 3.0f;
    g_pNMyInfo->BuyItem(5);
    // The first call failed because the host had no video, the second because 3 seconds of
    // cooldown were left; both conditions must hold.
    EXPECT_EQ(host.Count("ShowUnityAds"), 0);
    g_pNMyInfo->m_CMCashSec = 0.0f;
    g_pNMyInfo->BuyItem(5);
    EXPECT_EQ(host.Count("ShowUnityAds"), 1);
    EXPECT_TRUE(Asked().empty());

    auto* shop = testsupport::CreateNode<NUiGameShop>();
    auto* list = new testsupport::CountingShopList();
    shop->setScroll(list);
    Screens()->setUiGameShop(shop);
    // The argument is the shop row's type, 201 for row 5, and not its id. The finish refreshes the
    // ad timers of the open shop and sends the reward request.
    g_pNMyInfo->OnUnityAdsPlayFinish(201);
    EXPECT_EQ(list->adsTimerCount, 1);
    ASSERT_EQ(http.Count(eHttp_UnityAdsReward), 1);
    EXPECT_EQ(http.Of(eHttp_UnityAdsReward)[0].Int("nType"), 201);
}

TEST_F(ShopTest, AffordabilityByPriceType) {
    g_pNMyInfo->m_Cash = 2499;
    EXPECT_FALSE(g_pNMyInfo->CanIBuyShop(1));
    ASSERT_EQ(Asked(), (std::vector<int>{15}));
    EXPECT_EQ(popups.asked[0].contentsId, 176);
    // A balance equal to the price is enough: 2500 buys row 1, while 2499 was refused.
    g_pNMyInfo->m_Cash = 2500;
    EXPECT_TRUE(g_pNMyInfo->CanIBuyShop(1));

    g_pNMyInfo->m_Gold = 10;
    EXPECT_FALSE(g_pNMyInfo->CanIBuyShop(3));
    EXPECT_EQ(popups.asked.back().type, 1);
    EXPECT_EQ(popups.asked.back().contentsId, 162);
    EXPECT_TRUE(g_pNMyInfo->CanIBuyShop(2));  // store purchase
    EXPECT_FALSE(g_pNMyInfo->CanIBuyShop(99));
}

TEST_F(ShopTest, StorePurchaseHandOffAndTimedOffer) {
    g_pNMyInfo->SendBuyItemPacket(7, "receipt-e");
    g_pNMyInfo->SendBuyItemPacket(2, "receipt-v");
    g_pNMyInfo->SendBuyItemPacket(99, "none");
    // The row's type picks the request: the event row and the VIP pack use different protocols,
    // and an unknown id sends nothing.
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[0].protocol, eHttp_GoogleEventShopBuyInApp);
    EXPECT_EQ(http.requests[1].protocol, eHttp_GoogleInapp);
    EXPECT_EQ(http.requests[1].Int("nID"), 2);

    engine::Clock::setTickSource([] { return 5000u; });
    // A deadline equal to the current tick has passed; at 5001 one tick is left and the offer
    // shows.
    g_pNMyInfo->m_EventShopTime = 5000;
    g_pNMyInfo->CheckEventCashPopup();
    EXPECT_TRUE(Asked().empty());
    g_pNMyInfo->m_EventShopTime = 5001;
    g_pNMyInfo->CheckEventCashPopup();
    EXPECT_EQ(Asked(), (std::vector<int>{64}));

    // Across the tick's wrap: a deadline past zero is still ahead, one just before the wrap has passed.
    engine::Clock::setTickSource([] { return 0xFFFFFF00u; });
    // In 32-bit arithmetic 0x100 minus 0xFFFFFF00 is 0x200, so the deadline is 512 ticks ahead. A
    // plain comparison would call it over. In the reverse case below the deadline lies 0x110, or
    // 272, ticks behind.
    g_pNMyInfo->m_EventShopTime = 0x100;
    g_pNMyInfo->CheckEventCashPopup();
    EXPECT_EQ(Asked(), (std::vector<int>{64, 64}));
    engine::Clock::setTickSource([] { return 0x10u; });
    g_pNMyInfo->m_EventShopTime = 0xFFFFFF00u;
    g_pNMyInfo->CheckEventCashPopup();
    g_pNMyInfo->m_EventShopTime = 0;
    g_pNMyInfo->CheckEventCashPopup();
    EXPECT_EQ(Asked(), (std::vector<int>{64, 64}));
    // The tick source is shared by the whole process, so it is reset here; otherwise later tests
    // would still read the fixed tick.
    engine::Clock::setTickSource(nullptr);
}

}  // namespace
