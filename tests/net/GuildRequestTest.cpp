/*
 * Covers the guild requests and the answers that build, change or clear the player's guild in
 * g_pNGuildInfo. A test either sends a request and compares its recorded members, or feeds an
 * answer, numbered one above its request, and checks the guild, popups, logs and follow-up
 * requests. Refusals and answers about unknown members must leave the guild as it was. Follow-ups
 * depend on the scene: on the title screen the own-guild answer starts the ranking request itself,
 * while in the lobby requests come from a queue that earlier answers filled.
 */
#include "FamilyTestBase.h"
#include "lobby/NUiGameGuild.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "support/PopUpLayouts.h"

namespace {

class GuildRequests : public FamilyTest {
protected:
    // pos 1 is the master and 2 an ordinary member; a master who hands over the guild drops to 2.
    // Leader 3 at level 9 is the same for each member, so a test can tell whether the sent level
    // was taken over.
    static NJson::Value Member(int uid, int pos, const char* nick) {
        return Obj({"UID", std::to_string(uid), "GuildID", "7", "pos", std::to_string(pos), "LeaderID", "3",
                    "LeaderLev", "9", "UserLev", "20", "NickName", nick});
    }
    // The player (100) in guild 7 with member 200; its master is the player.
    static void JoinGuild7() {
        NJson::Value mine =
            Obj({"GuildID", "7", "lev", "2", "masterUID", "100", "Name", "Seven", "point", "1000"});
        mine["LIST"] = List({Member(100, 1, "me"), Member(200, 2, "bo")});
        // The scene must be set before the answer, which on the title screen would empty the
        // ranking and send 149. It stays set, so later answers in the calling test are also
        // handled in the lobby.
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
        Answer(142, mine);
    }
    // The word is masked in guild notices but not in searches.
    static void LoadProhibited(const char* word) {
        testsupport::TblFixture<TblProhibit> t(2);
        TblProhibit& r = t.Add();
        r.nID = 1;
        r.szWord.Set(word);
        ASSERT_TRUE(t.LoadInto(*g_pNTblProhibit));
    }
};

TEST_F(GuildRequests, RequestsCarryTheirKeys) {
    struct Case {
        int protocol;
        void (*send)();
        // A list names the whole body, sorted with capitals before small letters. SendGuildDelReq
        // takes a guild id, yet its body names only the player, and the guild search does not name
        // the player at all.
        std::vector<std::string> keys;
    } cases[] = {
        {137,
         [] { g_Http->SendCreateGuildReq("Name", 5, 1, 2, "hello"); },
         {"Limit", "Mark", "Name", "Noti", "Status", "UID"}},
        {139, [] { g_Http->SendGuildJoinReq(7); }, {"GuildID", "UID"}},
        {141, [] { g_Http->SendGuildMyInfoReq(); }, {"UID"}},
        {143, [] { g_Http->SendGuildOtherInfoReq(7); }, {"GuildID"}},
        {145, [] { g_Http->SendGuildEditReq(5, 1, 2, "n"); }, {"Limit", "Mark", "Noti", "Status", "UID"}},
        {147, [] { g_Http->SendGuildDelReq(7); }, {"UID"}},
        {149, [] { g_Http->SendGuildRankListReq(1, 200); }, {"Max", "Min", "UID"}},
        {151, [] { g_Http->SendGuildRecommandReq(); }, {"UID"}},
        {153, [] { g_Http->SendGuildSearchReq("Sev"); }, {"Name"}},
        {155, [] { g_Http->SendGuildMemberPartyReq(200, 3); }, {"DestUID", "Type"}},
        {157, [] { g_Http->SendGuildOutReq(); }, {"UID"}},
        {159, [] { g_Http->SendGuildMyRequestListReq(); }, {"UID"}},
        {161, [] { g_Http->SendGuildGuildRequestedListReq(); }, {"UID"}},
        {163, [] { g_Http->SendGuildApprovalReq(true, 300); }, {"DestUID", "UID", "bOK"}},
        {165, [] { g_Http->SendGuildJoinCancelReq(); }, {"UID"}},
        {167, [] { g_Http->SendGuildSkillBuyReq(4, true); }, {"UID", "bCash", "nID"}},
        {169, [] { g_Http->SendGuildMasterChangeReq(200); }, {"DestUID", "UID"}},
        {171, [] { g_Http->SendGuildMemberOutReq(200); }, {"DestUID", "UID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        c.send();
        EXPECT_EQ(Keys(Last(c.protocol)), c.keys);
    }
    // The bool arguments go out as the number 1.
    EXPECT_EQ(Last(163).Int("bOK"), 1);
    EXPECT_EQ(Last(167).Int("bCash"), 1);
}

TEST_F(GuildRequests, NamesAndNoticesAreBoundedAndFilteredBeforeSending) {
    LoadProhibited("bad");
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // break, the "a" after \x80 would become part of the escape.
    g_Http->SendCreateGuildReq(
        "\xED\x95\x9C\xEA\xB8\x80"
        "abcdefghijklmn",
        1, 1, 1, "a bad notice");
    // Two characters of three bytes and fourteen letters make sixteen characters; the first twelve
    // are the two and the letters a to j. A cut at twelve bytes would keep only six letters.
    const auto& r = Last(137);
    // Twelve characters, cut between characters, never inside one.
    EXPECT_EQ(r.body["Name"].asString(),
              "\xED\x95\x9C\xEA\xB8\x80"
              "abcdefghij");
    EXPECT_EQ(r.body["Noti"].asString(), "a *** notice");
    // Of 300 characters 100 are kept, so a notice has a limit of its own, apart from the name's.
    // An edit applies it too.
    g_Http->SendGuildEditReq(1, 1, 1, std::string(300, 'x').c_str());
    EXPECT_EQ(Last(145).body["Noti"].asString().size(), 100u);
    // Neither call sends anything, since both lack a name: 137 keeps its count of one from the
    // first creation and 153 stays at zero.
    g_Http->SendCreateGuildReq("", 1, 1, 1, "");
    g_Http->SendGuildSearchReq(nullptr);
    EXPECT_EQ(http.Count(137), 1);
    EXPECT_EQ(http.Count(153), 0);
    // A search is for the name as typed: masking it would look for another guild.
    g_Http->SendGuildSearchReq("badgers");
    EXPECT_EQ(Last(153).body["Name"].asString(), "badgers");
}

TEST_F(GuildRequests, FailedCreationKeepsTheGuildThePlayerHad) {
    JoinGuild7();
    // A recommendation is added as well, because a refusal must spare it just like the player's
    // guild.
    stGuildRecommandInfo rec;
    rec.nGuildID = 9;
    g_pNGuildInfo->AddGuildRecommandInfo(rec);
    // "0" is a refusal too; only a positive result creates a guild. The four codes together leave
    // three texts.
    for (const char* code : {"-1", "-2", "-3", "0"}) {
        SCOPED_TRACE(code);
        Answer(138, Obj({"Result", code}));
        EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nGuildID, 7);
        EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberCount(), 2);
        EXPECT_EQ(g_pNGuildInfo->GetGuildRecommandCount(), 1);
    }
    EXPECT_EQ(AskedStrings(), (std::vector<int>{1567, 176, 1564}));
    // The second message, 176, has popup type 15, the type a refused skill purchase also uses.
    EXPECT_EQ(popups.asked[1].type, 15);
}

TEST_F(GuildRequests, CreationFillsTheGuildAndQueuesTheFollowUps) {
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_pNMyInfo->m_Cash = 500;
    NJson::Value made =
        Obj({"Result", "1", "Cash", "300", "GuildID", "8", "masterUID", "100", "Name", "Eight", "Rank", "4"});
    made["LIST"] = List({Member(100, 1, "me")});
    Answer(138, made);
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nGuildID, 8);
    // The answer says Rank 4, but a guild just created starts without a rank until the ranking is
    // asked for.
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nRank, 0);
    // Cash is the balance after paying, so 300 replaces 500.
    EXPECT_EQ(g_pNMyInfo->m_Cash, 300);
    // The ranking is requested at once. The requests after it wait in the queue, and one goes out
    // as each answer arrives.
    EXPECT_EQ(http.Count(149), 1);
    EXPECT_EQ(LogCount(30), 1);
    // The ranking answer takes the raid information from the queue, the raid answer the guild battle.
    Answer(150, Obj({}));
    EXPECT_EQ(http.Count(177), 1);
    Answer(178, Obj({}));
    EXPECT_EQ(http.Count(185), 1);
}

TEST_F(GuildRequests, OwnGuildAnswerByScene) {
    // This entry shows whether an answer emptied the ranking: it survives in the lobby and is gone
    // after the title answer.
    stGuildRankInfo rank;
    g_pNGuildInfo->AddGuildRankInfo(rank);
    JoinGuild7();  // in the lobby: the ranking stays, no chain request
    EXPECT_EQ(g_pNGuildInfo->GetGuildRankCount(), 1);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(200)->nLeaderLev, 9);
    EXPECT_EQ(http.Count(149), 0);

    g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
    // GuildID 0 means no guild, so the name in the same answer is not stored. Guild 7 from before
    // is cleared as well.
    Answer(142, Obj({"GuildID", "0", "Name", "ignored"}));
    EXPECT_FALSE(g_pNGuildInfo->IsInGuild());
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.Name, "");
    EXPECT_EQ(g_pNGuildInfo->GetGuildRankCount(), 0);
    EXPECT_EQ(http.Count(149), 1);
}

TEST_F(GuildRequests, JoinResults) {
    testsupport::LoadStringTable({{1532, "%s is full"}});
    // No guild window is open, so the word "Guild" takes the place of the name.
    Answer(140, Obj({"Result", "-2"}));
    EXPECT_EQ(popups.asked.back().contents, "Guild is full");
    testsupport::ScopedPopUpLayouts layouts;  // the guild window needs a layout to open
    layouts.Write(NUiGamePopUpGuildInfo::kNgui, testsupport::MsgPopUpLayout());
    auto* shown =
        dynamic_cast<NUiGamePopUpGuildInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(50), nullptr, nullptr));
    ASSERT_NE(shown, nullptr);
    stGuildInfo other;
    other.Name = "%s%n";  // a name is a value, never a format
    shown->SetGuildInfo(other);
    // With window 50 open, the name comes from the guild it shows. If the finished text were used
    // as a format again, its %s and %n would be read as directives.
    Answer(140, Obj({"Result", "-2"}));
    EXPECT_EQ(popups.asked.back().contents, "%s%n is full");

    // Result 2 means that the join is still waiting: the guild is only noted in m_RequestGuildID.
    Answer(140, Obj({"Result", "2", "GuildID", "9", "lev", "3", "Name", "Nine"}));
    EXPECT_EQ(g_pNGuildInfo->m_RequestGuildID, 9);
    EXPECT_EQ(popups.asked.back().contentsId, 1575);

    NJson::Value joined = Obj({"Result", "1", "GuildID", "9", "Name", "Nine"});
    joined["LIST"] = List({Member(100, 2, "me")});
    // Joining clears the noted id, sends the raid information request and leaves one more
    // follow-up in the queue.
    Answer(140, joined);
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nGuildID, 9);
    EXPECT_EQ(g_pNGuildInfo->m_RequestGuildID, 0);
    EXPECT_EQ(http.Count(177), 1);
    EXPECT_EQ(g_Http->m_ReservList.size(), 1u);
}

TEST_F(GuildRequests, ApplicantsAreListedOnceAndApprovalsRemoveThem) {
    auto* screen = new NUiGameGuild();
    Screens()->setUiGameGuild(screen);
    NJson::Value waiting(NJson::objectValue);
    waiting["LIST"] = List({Obj({"UID", "300", "NickName", "cy"}), Obj({"UID", "301"})});
    Answer(162, waiting);
    // The same answer again must not add 300 and 301 a second time. Each answer still sends its
    // own 175, so that count does reach two.
    Answer(162, waiting);
    EXPECT_EQ(g_pNGuildInfo->GetApprovalWaitCount(), 2);
    EXPECT_EQ(http.Count(175), 2);

    // The turned-down applicant is named by DestUID and leaves the list without a message.
    Answer(164, Obj({"Result", "0", "DestUID", "300"}));
    EXPECT_EQ(g_pNGuildInfo->GetApprovalWaitCount(), 1);
    EXPECT_TRUE(popups.asked.empty());
    // The accepted applicant is named by UID, since this answer describes the new member. It has
    // no LeaderLev, so the level becomes 1.
    Answer(164,
           Obj({"Result", "1", "UID", "301", "GuildID", "7", "pos", "2", "LeaderID", "3", "NickName", "dd"}));
    EXPECT_EQ(g_pNGuildInfo->GetApprovalWaitCount(), 0);
    ASSERT_NE(g_pNGuildInfo->GetMyGuildMemberUID(301), nullptr);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(301)->nLeaderLev, 1);
    // 999 never applied; the failure still shows its message.
    Answer(164, Obj({"Result", "-1", "DestUID", "999"}));
    EXPECT_EQ(popups.asked.back().contentsId, 1579);
}

// Another guild's members come without their leader's level: it stays 1, whatever the answer carries.
TEST_F(GuildRequests, AnotherGuildsMembersKeepTheirLeaderLevel) {
    NJson::Value answer = Obj({"GuildID", "9", "Name", "other"});
    // Row 400 sends LeaderLev 9 and row 401 no leader members, yet both must end with the same
    // values.
    answer["LIST"] = List({Obj({"UID", "400", "LeaderID", "3", "LeaderLev", "9", "NickName", "ee"}),
                           Obj({"UID", "401", "NickName", "ff"})});
    Answer(144, answer);
    // The popup type, 50, also serves as the tag under which the manager holds the window.
    auto* window = dynamic_cast<NUiGamePopUpGuildInfo*>(g_pNPopUpMgr->getChildByTag(50));
    ASSERT_NE(window, nullptr);
    for (int uid : {400, 401}) {
        ASSERT_NE(window->GetGuildMemberUID(uid), nullptr) << uid;
        EXPECT_EQ(window->GetGuildMemberUID(uid)->nLeaderLev, 1) << uid;
        EXPECT_EQ(window->GetGuildMemberUID(uid)->nLeaderEnLev, 0) << uid;
    }
}

TEST_F(GuildRequests, MembersTheListDoesNotHoldAreDropped) {
    JoinGuild7();
    // The server reports success, but 555 is not in the member list. Taking it over would leave
    // the guild with a master that no lookup can find.
    Answer(170, Obj({"Result", "1", "DestUID", "555"}));
    EXPECT_EQ(g_pNGuildInfo->GetGuildMasterUID(), 100);
    Answer(172, Obj({"Result", "1", "DestUID", "555"}));
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberCount(), 2);

    // A handover changes two members: 200 becomes the master and the player drops to position 2.
    Answer(170, Obj({"Result", "1", "DestUID", "200"}));
    EXPECT_EQ(g_pNGuildInfo->GetGuildMasterUID(), 200);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(100)->nPos, 2);
    Answer(172, Obj({"Result", "1", "DestUID", "200"}));
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberUID(200), nullptr);
}

TEST_F(GuildRequests, SkillPurchase) {
    JoinGuild7();
    g_pNMyInfo->m_Cash = 50;
    // The refusal has no Cash member, and the balance must stay at 50 rather than fall to zero.
    Answer(168, Obj({"Result", "-2"}));
    EXPECT_EQ(popups.asked.back().type, 15);
    EXPECT_EQ(g_pNMyInfo->m_Cash, 50);
    // The keys count from one and the array from zero, so skill2 lands in nSkill[1]. Cash and
    // point are new totals.
    Answer(168, Obj({"Result", "1", "Cash", "40", "point", "900", "skill2", "6", "nID", "6"}));
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nSkill[1], 6);
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nPoint, 900);
    EXPECT_EQ(g_pNMyInfo->m_Cash, 40);
    ASSERT_NE(LastLog(32), nullptr);
}

TEST_F(GuildRequests, PartyViewerOpensOnlyWithMonsters) {
    // Without MONSTER there is nothing to show, so no window opens.
    Answer(156, Obj({"DestUID", "5"}));
    EXPECT_TRUE(popups.asked.empty());
    NJson::Value party = Obj({"DestUID", "5", "Type", "4"});
    NJson::Value five(NJson::arrayValue);
    // Five rows still open a single window.
    for (int i = 0; i < 5; ++i) five.append(Obj({"nID", "3", "Lev", "2"}));
    party["MONSTER"] = five;
    Answer(156, party);
    ASSERT_EQ(popups.asked.size(), 1u);
    EXPECT_EQ(popups.asked[0].type, 23);
}

TEST_F(GuildRequests, DeleteAndLeave) {
    JoinGuild7();
    Answer(148, Obj({"Result", "1"}));
    EXPECT_FALSE(g_pNGuildInfo->IsInGuild());
    EXPECT_EQ(http.Count(151), 1);
    ASSERT_NE(LastLog(31), nullptr);
    // The record names guild 7 although the guild is already cleared, so the id has to be taken
    // before the clearing.
    EXPECT_EQ(LastLog(31)->Int("GuildID"), 7);
    Answer(152, Obj({}));  // in the lobby the recommendations take the ranking from the queue
    EXPECT_EQ(http.Count(149), 1);

    // The deletion emptied the guild, so leaving needs a new one. The refused attempt comes first
    // because the accepted one clears it.
    JoinGuild7();
    Answer(158, Obj({"Result", "-1"}));
    EXPECT_TRUE(g_pNGuildInfo->IsInGuild());
    Answer(158, Obj({"Result", "1"}));
    EXPECT_FALSE(g_pNGuildInfo->IsInGuild());
}

}  // namespace
