/*
 * Feeds server answers to the client's friend code and checks the requests it sends, the lists it
 * keeps in g_pNMyInfo, and the popups and screen refreshes it causes. A test fills the shared
 * state, passes an answer to Answer, then reads that state and the recorded traffic. An answer is
 * fed here under its request's own number: 107 is both the party request and its answer. Some
 * answers lead to a further request, so tests also check which protocol went out last. Recorded
 * requests and popups pile up within a test, so they are cleared between steps or counted as
 * running totals.
 */
#include "net/AnswerTestBase.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "support/PopUpLayouts.h"

namespace {

using testsupport::RecordingUiGameFriend;

class FriendAnswers : public AnswerTest {
protected:
    // Registers the screen before returning it, so the friend code finds it when an answer
    // arrives. Call it before Answer in a test that reads the refresh counters or the dirty flag,
    // since those are kept on this object.
    RecordingUiGameFriend* FriendScreen() {
        auto* screen = RecordingUiGameFriend::create();
        Screens()->setUiGameFriend(screen);
        return screen;
    }
    // fid is also the first argument of Mon, so the friend's monster follows its id. sm decides
    // about stamina gifts: with 5 a friend is passed over, with 0 or -1 it can take one.
    static void Friend(int fid, const char* name, int sm = 0) {
        stGameFriendInfo f(fid, 1, 0, name, 0, 0, 0, sm, 0, false, Mon(fid, 1));
        g_pNMyInfo->AddFriendInfo(f);
    }
};

TEST_F(FriendAnswers, RequestMembers) {
    g_Http->SendFriendAskReq(7);
    EXPECT_EQ(Last().Int("FROM_UID"), kMyUID);
    EXPECT_EQ(Last().Int("TO_UID"), 7);
    EXPECT_FALSE(Last().body.isMember("UID"));
    // The answer keeps the direction of the ask: 8 asked, so 8 stays FROM_UID and the player
    // becomes TO_UID.
    g_Http->SendFriendAnswerReq(8, false);
    EXPECT_EQ(Last().Int("FROM_UID"), 8);
    EXPECT_EQ(Last().Int("TO_UID"), kMyUID);
    EXPECT_EQ(Last().Int("bOK"), 0);
    g_Http->SendFriendDelReq(9);
    EXPECT_EQ(Last().Int("FID"), 9);
    g_Http->SendFriendPartyInfoReq(9);
    EXPECT_EQ(Last().protocol, 107);
    EXPECT_EQ(Last().Int("FID"), 9);
}

TEST_F(FriendAnswers, SearchTextIsBoundedAndEmptySendsNothing) {
    g_Http->SendFriendFindReq("");
    g_Http->SendFriendFindReq(nullptr);
    EXPECT_TRUE(http.requests.empty());
    // Twelve letters go in and ten come out.
    g_Http->SendFriendFindReq("abcdefghijKL");
    EXPECT_EQ(Last().body["Nick"].asString(), "abcdefghij");
    EXPECT_FALSE(Last().body.isMember("UID"));
    // Here 33 bytes become 30, ten whole characters. A limit of ten bytes would keep three
    // characters and cut into the fourth, which starts at the tenth byte.
    g_Http->SendFriendFindReq("가나다라마바사아자차카");  // eleven characters of three bytes
    EXPECT_EQ(Last().body["Nick"].asString(), "가나다라마바사아자차");
}

TEST_F(FriendAnswers, ManyStaminaGoesOnlyToFriendsThatCanTakeIt) {
    Friend(1, "a", 5);
    // The only friend cannot take stamina, so nothing is sent at all, not even a request with an
    // empty LIST.
    g_Http->SendSendManyStaminaReq();
    EXPECT_TRUE(http.requests.empty());
    Friend(2, "b", 0);
    Friend(3, "c", -1);
    g_Http->SendSendManyStaminaReq();
    const NJson::Value& list = Last().body["LIST"];
    // Friend 1 is still listed, so two rows prove that it was skipped.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["UID"].asString(), "2");
    EXPECT_EQ(list[1]["UID"].asString(), "3");
}

TEST_F(FriendAnswers, FriendListKeepsTheFirstOfTwinsSortedByName) {
    NJson::Value answer(NJson::objectValue);
    // Id 5 comes twice: "zed" stays and "again" is dropped, which leaves two friends. "amy" is
    // sent second but gets index 0 through the sort.
    answer["FRIEND"] = Rows({{"FID", "5", "NickName", "zed", "SM", "3", "JoinTime", "2014-1-2  3:4:5"},
                             {"FID", "6", "NickName", "amy"},
                             {"FID", "5", "NickName", "again"}});
    Answer(59, answer);
    ASSERT_EQ(g_pNMyInfo->GetFriendInfoCount(), 2);
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoIdx(0)->NickName, "amy");
    const stGameFriendInfo* zed = g_pNMyInfo->GetFriendInfoID(5);
    EXPECT_EQ(zed->NickName, "zed");
    EXPECT_EQ(zed->nSM, 3);
    // The date is packed as year * 10000 + month * 100 + day: 20140000 + 100 + 2. The single
    // digits and the double space in JoinTime must not upset the parsing.
    EXPECT_EQ(zed->nJoinDay, 20140102);
    EXPECT_EQ(LastProtocol(), 51);
}

TEST_F(FriendAnswers, ChainListsReplaceAndLeadOn) {
    // The links checked here are 55 to 59, 81 to 11 and 51 to 75; the friend list test checks 59
    // to 51. Each next request comes from handling the answer before it, so a handler that stops
    // early ends the chain there.
    NJson::Value asks(NJson::objectValue);
    asks["ORDER"] = Rows({{"FROM_UID", "11", "M", "4", "nID", "2", "Lev", "3"}});
    Answer(55, asks);
    ASSERT_NE(g_pNMyInfo->GetAskInfoID(11), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetAskInfoID(11)->PlayerInfo.nLevel, 3);
    EXPECT_EQ(LastProtocol(), 59);

    NJson::Value recommend(NJson::objectValue);
    recommend["LIST"] = Rows({{"UID", "12", "PM", "9", "EnLev", "2", "nID", "1"}});
    Answer(81, recommend);  // title: party info next
    EXPECT_EQ(g_pNMyInfo->GetRecommendInfoID(12)->PlayerInfo.nEnhanceLevel, 2);
    EXPECT_EQ(LastProtocol(), 11);

    NJson::Value helpers(NJson::objectValue);
    // Both lists go into one helper list, where bFriend records which of them a row came from.
    helpers["HELPER"] = Rows({{"UID", "20", "nID", "1"}});
    helpers["FRIEND"] = Rows({{"FID", "21", "nID", "2", "EnLev", "1"}});
    Answer(51, helpers);
    ASSERT_EQ(g_pNMyInfo->GetHelperInfoCount(), 2);
    EXPECT_FALSE(g_pNMyInfo->GetHelperInfoID(20)->bFriend);
    EXPECT_TRUE(g_pNMyInfo->GetHelperInfoID(21)->bFriend);
    EXPECT_EQ(LastProtocol(), 75);
    EXPECT_EQ(Last().Int("Max"), 200);

    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    RecordingUiGameFriend* screen = FriendScreen();
    // Without this the check for no requests below would see the ones from the earlier steps.
    http.Clear();
    // An answer without LIST still replaces the old list, so player 12 is gone. In the lobby it
    // refreshes the screen where it asked for 11 before.
    Answer(81, NJson::Value(NJson::objectValue));
    EXPECT_EQ(g_pNMyInfo->GetRecommendInfoCount(), 0);
    EXPECT_EQ(screen->updateSearchCount, 1);
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(FriendAnswers, SearchReplacesRecommendationsOrSaysNotFound) {
    stAskInfo old(3, 1, 0, "old", Mon(3, 1));
    g_pNMyInfo->AddRecommendInfo(old);
    // The refusal carries UID 9, yet the stored player 3 stays and only the message appears.
    Answer(63, Result({"Result", "0", "UID", "9"}));
    EXPECT_EQ(popups.asked.at(0).contentsId, 1027);
    EXPECT_EQ(g_pNMyInfo->GetRecommendInfoCount(), 1);
    Answer(63, Result({"Result", "1", "UID", "9", "NickName", "nine"}));
    // The count is still 1 because "nine" takes the place of the old entry.
    ASSERT_EQ(g_pNMyInfo->GetRecommendInfoCount(), 1);
    EXPECT_EQ(g_pNMyInfo->GetRecommendInfoIdx(0)->NickName, "nine");
}

TEST_F(FriendAnswers, FriendRequestAnswerTextAndRefusals) {
    ASSERT_TRUE(testsupport::LoadStringTable({{1143, "Sent to %s."}}));
    RecordingUiGameFriend* screen = FriendScreen();
    // m_AskFrom tells the answer which list to update. With the search value, player 9 leaves the
    // recommendations and the search list is redrawn; the field then goes back to NONE.
    screen->m_AskFrom = NUiGameFriend::eASK_FROM_SEARCH;
    stAskInfo found(9, 1, 0, "nine", Mon(9, 1));
    g_pNMyInfo->AddRecommendInfo(found);
    Answer(53, Result({"Result", "1", "TO_UID", "9", "NickName", "nine"}));
    EXPECT_EQ(popups.asked.at(0).contents, "Sent to nine.");
    EXPECT_EQ(screen->m_AskFrom, NUiGameFriend::eASK_FROM_NONE);
    EXPECT_EQ(g_pNMyInfo->GetRecommendInfoCount(), 0);
    EXPECT_EQ(screen->reUpdateSearchCount, 1);

    screen->m_AskFrom = NUiGameFriend::eASK_FROM_FACEBOOK;  // no such Facebook friend: nothing more
    popups.asked.clear();
    Answer(53, Result({"Result", "1", "TO_UID", "44"}));
    EXPECT_TRUE(popups.asked.empty());

    // The text is 1025 in both scenes and only the popup type follows the scene.
    for (eSCENE_TYPE scene : {eSCENE_TYPE_BATTLE, eSCENE_TYPE_LOBBY}) {
        g_pNStage->SetSceneType(scene);
        popups.asked.clear();
        Answer(53, Result({"Result", "-4"}));
        ASSERT_EQ(popups.asked.size(), 1u);
        EXPECT_EQ(popups.asked[0].type, scene == eSCENE_TYPE_BATTLE ? 16 : 1);
        EXPECT_EQ(popups.asked[0].contentsId, 1025);
    }
}

TEST_F(FriendAnswers, AcceptingARequestTheListHolds) {
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    RecordingUiGameFriend* screen = FriendScreen();
    // Only player 30 is on the ask list, so the answer about 31 must change nothing.
    stAskInfo ask(30, 1, 0, "thirty", Mon(30, 1));
    g_pNMyInfo->AddAskInfo(ask);
    Answer(57, Result({"Result", "1", "FID", "31", "NickName", "stranger"}));  // not asked: dropped
    EXPECT_FALSE(g_pNMyInfo->GetIsGameFriend(31));
    EXPECT_TRUE(Logs(21).empty());

    // The player moves from the ask list to the friends, the helper list is marked dirty, and the
    // single record 21 shows that the dropped answer logged nothing.
    Answer(57, Result({"Result", "1", "FID", "30", "NickName", "thirty", "nID", "2"}));
    EXPECT_TRUE(g_pNMyInfo->GetIsGameFriend(30));
    EXPECT_EQ(g_pNMyInfo->GetAskInfoCount(), 0);
    EXPECT_TRUE(screen->m_bHelperListDirty);
    EXPECT_EQ(screen->reUpdateAgreeFriendCount, 1);
    EXPECT_EQ(Logs(21).size(), 1u);
}

TEST_F(FriendAnswers, DeletingNeedsAListedFriendAndEveryGiftCounts) {
    Friend(40, "forty", 0);
    RecordingUiGameFriend* screen = FriendScreen();
    Answer(61, Result({"FID", "41"}));
    EXPECT_TRUE(Logs(22).empty());

    // Popup 27 is opened so that there is a window for the answer to close.
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(27), nullptr, nullptr);
    // The refusal leaves nSM at 0 and sends no 91: the count is still only one after the accepted
    // gift that follows.
    Answer(87, Result({"Result", "-1", "FID", "40", "SM", "60"}));
    EXPECT_EQ(popups.closed, (std::vector<int>{27, 23}));  // closed also on a refusal
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoID(40)->nSM, 0);
    Answer(87, Result({"Result", "1", "FID", "40", "SM", "60"}));
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoID(40)->nSM, 60);
    EXPECT_EQ(http.Count(91), 1);
    // A friend no longer listed here was given stamina all the same: the mission counts it.
    Answer(87, Result({"Result", "1", "FID", "49", "SM", "60"}));
    EXPECT_EQ(http.Count(91), 2);

    Answer(61, Result({"FID", "40"}));
    EXPECT_FALSE(g_pNMyInfo->GetIsGameFriend(40));
    EXPECT_TRUE(screen->m_bHelperListDirty);
    EXPECT_EQ(Logs(22).size(), 1u);
}

TEST_F(FriendAnswers, ManyStaminaAnswerCountsEveryAcceptedGift) {
    Friend(1, "a");
    Friend(2, "b");
    RecordingUiGameFriend* screen = FriendScreen();
    NJson::Value answer(NJson::objectValue);
    // Friend 1 is refused and 77 is accepted without being a friend here. One mission request
    // still goes out, so it depends on Result and not on the friend list.
    answer["LIST"] = Rows({{"Result", "0", "FID", "1", "SM", "9"}, {"Result", "1", "FID", "77", "SM", "9"}});
    Answer(215, answer);
    ASSERT_EQ(http.Count(91), 1);
    EXPECT_EQ(Last().Int("Count1"), 0);
    EXPECT_EQ(screen->reUpdateGameFriendCount, 1);
    answer["LIST"] = Rows({{"Result", "1", "FID", "2", "SM", "9"}});
    Answer(215, answer);
    EXPECT_EQ(g_pNMyInfo->GetFriendInfoID(2)->nSM, 9);
    // No LIST means no gift: the total of two comes from the two answers before.
    Answer(215, NJson::Value(NJson::objectValue));
    EXPECT_EQ(http.Count(91), 2);
}

TEST_F(FriendAnswers, OtherPlayersPartyShowsAtMostThree) {
    // The layout has to be written before the answer arrives, since the window opens while the
    // answer is handled. One box is enough, as the checks read only data from the window.
    testsupport::ScopedPopUpLayouts layouts;
    testsupport::NguiLayout bare;
    bare.widgets = {testsupport::NguiBox(0, 0, 0, 0, 600, 960)};
    layouts.Write("gui_qb_friend_party.ngui", bare);
    Friend(50, "fifty");
    NJson::Value answer = Result({"FID", "50"});
    Answer(107, answer);  // no "MONSTER": no window
    EXPECT_TRUE(popups.asked.empty());
    answer["MONSTER"] = Rows({{"nID", "1", "Lev", "4"}, {"nID", "2"}});
    Answer(107, answer);
    auto* window = Popup<NUiGamePopUpFriendInfo>(23);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetUID(), 50);
    EXPECT_EQ(window->GetPartyInfo(0).nLevel, 4);
    EXPECT_EQ(window->GetPartyInfo(2).nTableID, 0);  // only two sent
}

TEST_F(FriendAnswers, FacebookListComparesAndEndsTheChain) {
    // b1 and b30 together give reward level 4.
    NJson::Value answer = Result({"b1", "1", "b30", "1"});
    answer["LIST"] = Rows({{"FID", "70", "FBAccount", "fb-a"}});
    Answer(223, answer);  // the device list is not loaded: nobody is removed
    EXPECT_EQ(g_pNMyInfo->m_FBRewardLevel, 4);
    EXPECT_EQ(http.Count(227), 0);
    EXPECT_EQ(g_pNMyInfo->GetFbFriendInfoServerCount(), 1);

    // The device now knows fb-b and the server fb-a, so the same answer leads to two requests: 225
    // carries fb-b, which the server lacks, and 227 carries fb-a, which the device lacks. Were an
    // empty device list taken as "no friends", the first answer would already have sent fb-a with
    // 227.
    stFBFriendInfo device;
    device.Account = "fb-b";
    g_pNMyInfo->AddFbFriendInfo(device);
    Answer(223, answer);
    ASSERT_EQ(http.Count(225), 1);
    ASSERT_EQ(http.Count(227), 1);
    EXPECT_EQ(http.Of(225)[0].body["LIST"][0]["FBAccount"].asString(), "fb-b");
    EXPECT_EQ(http.Of(227)[0].body["LIST"][0]["FBAccount"].asString(), "fb-a");
    EXPECT_EQ(g_pNMyInfo->GetFbFriendInfoIdx(0)->nCompare, 0);
}

TEST_F(FriendAnswers, FacebookListWithoutListOffersTheRetry) {
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    // b1 is set, yet the level stays 0: without LIST the answer counts as failed and its rewards
    // are not stored.
    Answer(223, Result({"b1", "1"}));
    EXPECT_EQ(g_pNMyInfo->m_FBRewardLevel, 0);
    EXPECT_EQ(popups.Types(), std::vector<int>{60});
    // The request is only kept for now and goes out when SendAgain runs.
    ASSERT_EQ(g_Http->m_FailList.size(), 1u);
    EXPECT_TRUE(http.requests.empty());
    g_Http->SendAgain();
    EXPECT_EQ(LastProtocol(), 223);
}

}  // namespace
