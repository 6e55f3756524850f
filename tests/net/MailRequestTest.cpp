/*
 * Tests the mail box, coupon and reward traffic: which requests leave, and what the answers do to
 * g_pNMyInfo, the pop-ups and the log records. FillMailBox feeds a mail list through answer 66,
 * the route a server's list takes, and the tests then take, delete or expire those mails. Answers
 * are injected under their own numbers, one above the matching request, as 67 and 68. Requests
 * gather in http and pop-ups in popups, so a test that counts them in stages clears them in
 * between.
 */
#include "FamilyTestBase.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameMail.h"
#include "support/PopUpLayouts.h"

namespace {

class MailRequests : public FamilyTest {
protected:
    // One mail of each kind: gift 11, reward 21, point 31.
    void FillMailBox(const char* giftMinutes = "0") {
        // The list goes through the real answer handler, so the box is filled just as in play.
        // Requests set off by that answer are cleared at the end, and counts in a test therefore
        // start from zero.
        NJson::Value list(NJson::objectValue);
        list["GIFT"] = List({Obj({"i", "11", "ItemType", "1", "ItemID", "0", "ItemCount", "50", "EM",
                                  giftMinutes, "from_name", "Ann", "msg", "hi"})});
        list["REWARD"] =
            List({Obj({"i", "21", "ItemType", "6", "ItemID", "3", "ItemCount", "1", "StageID", "7"})});
        list["POINT"] = List({Obj({"i", "31", "ItemCount", "20", "from_nID", "4"})});
        Answer(66, list);
        http.Clear();
    }
};

TEST_F(MailRequests, RequestsCarryTheirKeys) {
    FillMailBox();
    // The whole key list is compared, so an extra member fails as well as a missing one. Names
    // stand in byte order, capitals before small letters: "UID", "bAll", "index".
    struct Case {
        int protocol;
        void (*send)();
        std::vector<std::string> keys;
    } cases[] = {
        {65, [] { g_Http->SendMailListReq(); }, {"UID"}},
        {67, [] { g_Http->SendMailGiftRecvReq(11); }, {"UID", "index"}},
        {69, [] { g_Http->SendMailDeleteReq(11, true); }, {"UID", "bAll", "index"}},
        {83, [] { g_Http->SendMailRewardRecvReq(21); }, {"UID", "index"}},
        {85, [] { g_Http->SendMailPointRecvPreq(31); }, {"UID", "index"}},
        {127, [] { g_Http->SendCreditGiftReq(); }, {"UID"}},
        {173, [] { g_Http->SendCouponReq("AB12-CD"); }, {"CouponNum", "UID"}},
        {193, [] { g_Http->SendReviewRewardReq(4); }, {"UID", "count"}},
        {219, [] { g_Http->SendVorlaCouponReq("XY9"); }, {"CouponCode", "DeviceID"}},
        {221, [] { g_Http->SendFyberRewardReq(); }, {"UID"}},
        {229, [] { g_Http->SendUnityAdsRewardReq(201); }, {"UID", "nType"}},
    };
    // Has to be set before the loop, since request 219 identifies the player by device and carries
    // no "UID".
    g_pNMyInfo->m_DeviceID = "dev-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        c.send();
        EXPECT_EQ(Keys(Last(c.protocol)), c.keys);
        if (c.protocol != 219) EXPECT_EQ(Last(c.protocol).Int("UID"), kMyUID);
    }
    EXPECT_EQ(Last(69).Int("bAll"), 1);
    EXPECT_EQ(Last(83).Int("index"), 21);
    EXPECT_EQ(Last(173).body["CouponNum"].asString(), "AB12-CD");
    EXPECT_EQ(Last(219).body["DeviceID"].asString(), "dev-1");
}

TEST_F(MailRequests, CouponCodesAreBoundedBeforeTheyAreSent) {
    // One code each for a space, a semicolon, letters outside ASCII and a length of 34 characters.
    // Four codes through two senders make the eight pop-ups expected below.
    const char* refused[] = {"a b", "code;DROP", "\xC3\xA9t\xC3\xA9", "0123456789012345678901234567890123"};
    for (const char* code : refused) {
        g_Http->SendCouponReq(code);
        g_Http->SendVorlaCouponReq(code);
    }
    EXPECT_EQ(http.requests.size(), 0u);
    EXPECT_EQ(popups.asked.size(), 8u);
    g_Http->SendCouponReq(nullptr);
    EXPECT_EQ(http.requests.size(), 0u);
    // An empty code is the server's to answer.
    g_Http->SendCouponReq("");
    EXPECT_EQ(http.Count(173), 1);
}

TEST_F(MailRequests, MailListReplacesTheBoxAndBadgesOnlyWhenItGrows) {
    // The recording screen has to be in place before the list is answered, or the badge update
    // would go uncounted.
    auto* lobby = testsupport::RecordingUiGameLobby::create();
    Screens()->setUiGameLobby(lobby);
    FillMailBox("30");
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL), 3);
    auto* gift = static_cast<stMailGiftInfo*>(g_pNMyInfo->GetMailInfoServerIdx(11, eLOBBY_MAIL_TYPE_GIFT));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->nCount, 50);
    EXPECT_EQ(gift->FromName, "Ann");
    EXPECT_TRUE(gift->bPeriod);
    auto* point = static_cast<stMailPointInfo*>(g_pNMyInfo->GetMailInfoServerIdx(31, eLOBBY_MAIL_TYPE_POINT));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->FromName, "0");  // a missing text reads "0"
    EXPECT_FALSE(point->bPeriod);

    // A list without any of the three groups is a valid answer and empties the box from 3 to 0.
    Answer(66, NJson::Value(NJson::objectValue));
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL), 0);
    EXPECT_EQ(lobby->updateMailNewCount, 1);  // only the first list raised the count
}

// The lobby's mail poll (no flow starts it): an unchanged list is no news, a longer one ends the poll.
TEST_F(MailRequests, WhileTheLobbyPollsOnlyALongerListCountsAndEndsThePoll) {
    g_pNLobby->StartCallbackIga();
    EXPECT_TRUE(g_pNMyInfo->m_bMailPoll);
    // The box goes from 0 to 0 mails, so the poll stays on and request 55, the next link of the
    // title chain, is held back.
    Answer(66, NJson::Value(NJson::objectValue));
    EXPECT_EQ(http.Count(55), 0);
    EXPECT_TRUE(g_pNMyInfo->m_bMailPoll);
    FillMailBox();
    EXPECT_FALSE(g_pNMyInfo->m_bMailPoll);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL), 3);
    // Without the poll the title chain goes on as before.
    Answer(66, NJson::Value(NJson::objectValue));
    EXPECT_EQ(http.Count(55), 1);
}

TEST_F(MailRequests, TakingAMailAppliesItsItemOnceAndLogsIt) {
    // Reward mail 21 brings the monster with table id 3, so the character table needs that row.
    testsupport::LoadCharTable({{3, 0, 0}});
    g_pNMyInfo->m_Cash = 10;
    g_pNMyInfo->m_MaxCharSlot = 30;
    FillMailBox();

    g_Http->SendMailGiftRecvReq(11);
    // While the first take waits for its answer, a second one is not sent.
    g_Http->SendMailGiftRecvReq(11);  // a double tap
    EXPECT_EQ(http.Count(67), 1);
    NJson::Value gift(NJson::objectValue);
    // "Cash" is the new total and not the gain: 10 becomes 60, not 70, and the log notes 10 as old
    // and 60 as new.
    gift["GIFT"] = List({Obj({"index", "11", "ItemType", "1", "Cash", "60"})});
    Answer(68, gift);
    EXPECT_EQ(g_pNMyInfo->m_Cash, 60);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_GIFT), 0);
    ASSERT_NE(LastLog(26), nullptr);
    EXPECT_EQ(LastLog(26)->Int("SIdx"), 11);
    EXPECT_EQ(LastLog(26)->Int("OldCount"), 10);
    EXPECT_EQ(LastLog(26)->Int("NewCount"), 60);

    // The same answer again finds no mail and gives nothing.
    gift["GIFT"] = List({Obj({"index", "11", "ItemType", "1", "Cash", "110"})});
    Answer(68, gift);
    EXPECT_EQ(g_pNMyInfo->m_Cash, 60);
    EXPECT_EQ(LogCount(26), 1);

    // A monster: into the box, one count for mission type 6, logged 0 / table id.
    NJson::Value box(NJson::objectValue);
    // "index" names the mail that is used up, while "SID" is the server number the monster is
    // stored under.
    box["BOX"] = List({Obj({"index", "21", "ItemType", "6", "SID", "900", "nID", "3", "Lev", "5", "IsNew",
                            "1", "GetTime", "2026-12-29  09:30:00"})});
    Answer(84, box);
    stPlayerInfo* mon = g_pNMyInfo->GetPlayerInfoServerIdx(900);
    ASSERT_NE(mon, nullptr);
    EXPECT_EQ(mon->nLevel, 5);
    EXPECT_TRUE(mon->bNew);
    // The date is packed as year, month and day, 2026 * 10000 + 12 * 100 + 29, and the time as 9 *
    // 10000 + 30 * 100 + 0. The two spaces between them in the text must not upset the reading.
    EXPECT_EQ(mon->nGetDay, 20261229);
    EXPECT_EQ(mon->nGetTime, 93000);
    EXPECT_EQ(http.Count(91), 1);
    ASSERT_NE(LastLog(25), nullptr);
    EXPECT_EQ(LastLog(25)->Int("OldCount"), 0);
    EXPECT_EQ(LastLog(25)->Int("NewCount"), 3);
    // A monster reward takes a place in the box but must leave the number of places alone.
    EXPECT_EQ(g_pNMyInfo->m_MaxCharSlot, 30);
}

TEST_F(MailRequests, PointAnswerCountsFriendPointsWhateverTheType) {
    g_pNMyInfo->m_FriendPoint = 5;
    FillMailBox();
    g_Http->SendMailPointRecvPreq(31);
    NJson::Value points(NJson::objectValue);
    // The same ItemType 1 made the gift answer set the cash. Here the 999 has to be ignored and
    // the friend points set to the total of 25.
    points["POINT"] = List({Obj({"index", "31", "ItemType", "1", "FriendPoint", "25", "Cash", "999"})});
    Answer(86, points);
    EXPECT_EQ(g_pNMyInfo->m_FriendPoint, 25);
    EXPECT_EQ(g_pNMyInfo->m_Cash, 0);
    ASSERT_NE(LastLog(24), nullptr);
    EXPECT_EQ(LastLog(24)->Int("OldPoint"), 5);
    EXPECT_EQ(LastLog(24)->Int("NewPoint"), 25);
    // The take is over: another point mail may be taken.
    FillMailBox();
    g_Http->SendMailPointRecvPreq(31);
    EXPECT_EQ(http.Count(85), 1);
}

TEST_F(MailRequests, MissingMembersLeaveStoredValues) {
    g_pNMyInfo->m_Gold = 70;
    g_pNMyInfo->m_MaxCharSlot = 40;
    NJson::Value list(NJson::objectValue);
    // Types 2 and 7 would set the gold and the box size, but the answer below carries neither
    // value. Both mails are still used up, while 70 and 40 stay.
    list["GIFT"] = List({Obj({"i", "1", "ItemType", "2"}), Obj({"i", "2", "ItemType", "7"})});
    Answer(66, list);
    NJson::Value gift(NJson::objectValue);
    gift["GIFT"] = List({Obj({"index", "1", "ItemType", "2"}), Obj({"index", "2", "ItemType", "7"})});
    Answer(68, gift);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 70);
    EXPECT_EQ(g_pNMyInfo->m_MaxCharSlot, 40);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_GIFT), 0);
}

TEST_F(MailRequests, ExpiredOrUnknownMailIsNotAskedFor) {
    FillMailBox("1");
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_pNMyInfo->PeriodMailTimeMinus();  // the gift's last minute runs out
    g_Http->SendMailGiftRecvReq(11);
    // No mail has index 99, so nothing is sent. The gift above is refused for another reason: its
    // one minute has run out.
    g_Http->SendMailRewardRecvReq(99);
    g_Http->SendMailPointRecvPreq(-1);  // all point mails: there is one
    EXPECT_EQ(http.Count(67), 0);
    EXPECT_EQ(http.Count(83), 0);
    EXPECT_EQ(http.Count(85), 1);
    EXPECT_EQ(Last(85).Int("index"), -1);
}

TEST_F(MailRequests, ResultCodesOpenTheirMessages) {
    // mailList is the number of mail list requests (65) the answer must set off: a coupon accepted
    // with code 1 asks for the list again, a refused one does not.
    struct Case {
        int answer;
        const char* key;
        const char* code;
        int stringId;
        int mailList;
    } cases[] = {
        {174, "Result", "1", 1561, 1},      {174, "Result", "-1", 1562, 0},
        {174, "Result", "-2", 1563, 0},     {174, "Result", "-3", 1592, 0},
        {220, "ResultCode", "1", 1561, 1},  {220, "ResultCode", "3100", 1563, 0},
        {220, "ResultCode", "-1", 1562, 0}, {194, "Result", "1", 1670, 0},
        {194, "Result", "2", 1684, 0},      {194, "Result", "-1", 1672, 0},
        {128, "Result", "-1", 1291, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + " " + c.code);
        // Emptied for each case so that asked[0] and the request count belong to this answer
        // alone.
        popups.asked.clear();
        http.Clear();
        Answer(c.answer, Obj({c.key, c.code}));
        ASSERT_EQ(popups.asked.size(), 1u);
        EXPECT_EQ(popups.asked[0].contentsId, c.stringId);
        EXPECT_EQ(http.Count(65), c.mailList);
    }
    EXPECT_TRUE(g_pNMyInfo->m_bReview);  // set even by the error answer
    popups.asked.clear();
    // A code with no message of its own opens nothing.
    Answer(194, Obj({"Result", "-7"}));
    EXPECT_TRUE(popups.asked.empty());
}

TEST_F(MailRequests, CouponUseIsLoggedWhileItsPopupIsOpen) {
    testsupport::ScopedPopUpLayouts layouts;
    // The layout file has to exist before the pop-up is opened, because opening fails without it.
    layouts.Write("gui_popup_coupon.ngui", {});
    g_Http->SendCouponReq("CODE1");
    ASSERT_NE(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(53), nullptr, nullptr), nullptr);
    // The answer holds just a result, so the logged "CODE1" has to come from what was kept when
    // the request went out.
    Answer(174, Obj({"Result", "1"}));
    ASSERT_NE(LastLog(43), nullptr);
    EXPECT_EQ(LastLog(43)->body["Code"].asString(), "CODE1");
}

TEST_F(MailRequests, RewardedVideoSetsItsCoolDownAndFormatsTheGain) {
    // Text 1730 is a format that takes the reward's name and the gain. The answer sends the total,
    // so the gain is worked out as 15 - 5 and reads "Gems +10".
    testsupport::LoadStringTable({{1730, "%s +%d"}, {1038, "Gems"}, {1039, "Gold"}});
    g_pNMyInfo->m_Cash = 5;
    g_pNMyInfo->m_CMCashSec = 12.0f;
    Answer(230, Obj({"Result", "1", "nType", "201", "Cash", "15"}));
    EXPECT_EQ(g_pNMyInfo->m_Cash, 15);
    EXPECT_FLOAT_EQ(g_pNMyInfo->m_CMCashSec, 600.0f);
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].contents, "Gems +10");

    // The gold's wait starts even though no total came with the answer, as the check on
    // m_CMGoldSec shows.
    Answer(230, Obj({"Result", "1", "nType", "202"}));  // no "Gold": the gold stays
    EXPECT_EQ(g_pNMyInfo->m_Gold, 0);
    EXPECT_FLOAT_EQ(g_pNMyInfo->m_CMGoldSec, 600.0f);

    popups.asked.clear();
    Answer(230, Obj({"Result", "-1"}));
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].contents, "Error : Server Time(code:1100)");
}

TEST_F(MailRequests, DeleteRemovesFromTheShownTab) {
    FillMailBox();
    auto* mail = testsupport::RecordingUiGameMail::create();
    // The answer names a mail by index without its kind, so the tab on show has to be the reward
    // tab for mail 21 to be found.
    mail->m_SubUiType = eLOBBY_MAIL_TYPE_REWARD;
    Screens()->setUiGameMail(mail);
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    Answer(70, Obj({"index", "21", "bAll", "0"}));
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_REWARD), 0);
    EXPECT_EQ(g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_GIFT), 1);
    EXPECT_EQ(mail->reUpdateItemListCount, 1);
}

TEST_F(MailRequests, FyberAnswerDeclinesTheReviveInBattleElseAsksForMail) {
    Answer(222, Obj({}));
    EXPECT_EQ(http.Count(65), 1);
    g_pNStage->SetSceneType(eSCENE_TYPE_BATTLE);
    // In battle the same answer sends no list request, so the count stays at the 1 from before.
    Answer(222, Obj({}));
    EXPECT_EQ(http.Count(65), 1);
}

}  // namespace
