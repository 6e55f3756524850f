#include <string>
#include <vector>

#include "LobbyScreenTest.h"
#include "app/bridge/NIndicator.h"
#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGuild.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "support/ModelFixtures.h"
#include "tools/lib/AnswerWriter.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"

namespace {

constexpr int kMe = 100;

enum class Role { None, Member, Master };

class GuildScreenTest : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        g_pNMyInfo->m_UID = kMe;
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    }

    NUiGameGuild* Make() {
        auto* screen = new NUiGameGuild();  // in the autorelease pool; the scene keeps it
        if (!screen->Init()) return nullptr;
        scene->addChild(screen);
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameGuild(screen);
        return screen;
    }
    NUiGameGuild* Open() {
        NUiGameGuild* screen = Make();
        if (screen) screen->SetUiVisible(true);
        AnswerJoinRequests();
        return screen;
    }
    // A member's pages ask for the waiting join requests as they are shown; the server adds none.
    void AnswerJoinRequests() {
        if (http.Count(161) == 0) return;
        http.AnswerLast(161, Obj({}));
        std::erase_if(http.requests, [](const auto& r) { return r.protocol == 161; });
    }

    static NJson::Value Obj(const std::vector<std::string>& keysAndValues) {
        return testsupport::AnswerWriter::Result(keysAndValues);
    }
    static NJson::Value MemberJson(int uid, int pos, const char* nick) {
        return Obj({"UID", std::to_string(uid), "GuildID", "7", "pos", std::to_string(pos), "LeaderID", "1",
                    "UserLev", "20", "NickName", nick});
    }
    static void Answer(int number, const NJson::Value& result) {
        g_Http->parsing(number, NJsonWriteStyled(result));
    }
    // Guild 7 "Seven" at level 2 with the player and member 200 (master 100 or 200 by the role).
    static void JoinAs(Role role) {
        if (role == Role::None) return;
        const int master = role == Role::Master ? kMe : 200;
        NJson::Value mine = Obj(
            {"GuildID", "7",         "lev",    "2",     "exp",     "500", "masterUID", std::to_string(master),
             "Name",    "Seven",     "point",  "12345", "maxuser", "30",  "Rank",      "4",
             "noti",    "Hello all", "skill1", "2",     "skill2",  "999"});
        NJson::Value list(NJson::arrayValue);
        list.append(MemberJson(kMe, master == kMe ? 1 : 2, "me"));
        list.append(MemberJson(200, master == 200 ? 1 : 2, "bo"));
        mine["LIST"] = list;
        Answer(142, mine);
    }
    static void Waiting(int uid) {
        stGuildApprovalWaitInfo a;
        a.nUID = uid;
        a.NickName = "cy";
        g_pNGuildInfo->AddApprovalWaitInfo(a);
    }
    static bool Shown(NUiPane* pane) { return pane && pane->isVisible(); }
    static bool PageShown(NUiGameGuild* s, int page) { return Shown(s->m_SubUiPane[page].get()); }
    std::vector<int> Sent() const {
        std::vector<int> out;
        for (const auto& r : http.requests) out.push_back(r.protocol);
        return out;
    }

    testsupport::RecordedRequests http;
};

TEST_F(GuildScreenTest, OpensByRole) {
    struct Case {
        Role role;
        int page;
        bool create, guestTabs, memberTabs, rankTip;
        int manage;
        bool approveButtons;
    } cases[] = {
        {Role::None, 0, true, true, false, true, 0, false},
        {Role::Member, 2, false, false, true, false, 1539, false},
        {Role::Master, 2, false, false, true, false, 1528, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        testsupport::ResetModelState();
        g_pNMyInfo->m_UID = kMe;
        JoinAs(c.role);
        Waiting(300);
        NUiGameGuild* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_SubUiType, c.page);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(PageShown(screen, p), p == c.page) << p;
        EXPECT_EQ(Text(screen->getUiTextTopBack()), Str(1501));
        EXPECT_EQ(Shown(screen->getUiBtnTopCreate()), c.create);
        EXPECT_EQ(Shown(screen->getUiPaneMenuGuest()), c.guestTabs);
        EXPECT_EQ(Shown(screen->getUiPaneMenuMember()), c.memberTabs);
        // A member sees the approval mark while someone waits; a guest never does.
        EXPECT_EQ(Shown(screen->getUiPaneApprovalNew()), c.memberTabs);
        if (c.manage) EXPECT_EQ(Text(screen->getUiTextGuildManage()), Str(c.manage));

        if (c.role != Role::None) {
            Tap(screen->GetFindTagUi(149));
            EXPECT_EQ(screen->m_SubUiType, 3);
            auto* row = screen->getScrollApproval()->GetRow(0);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(Shown(row->getUiPane()));
            // Answering a join request is the master's; the others do not get the buttons.
            EXPECT_EQ(Shown(row->getUiBtnYes()), c.approveButtons);
            EXPECT_EQ(Shown(row->getUiBtnNo()), c.approveButtons);
        }
        Tap(screen->GetFindTagUi(c.role == Role::None ? 131 : 145));
        EXPECT_EQ(Shown(screen->getUiPaneRankTip()), c.rankTip);
        NUiScrollView* view = screen->getScrollRank()->getUiScroll();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getContentSize().height, c.rankTip ? 512 : 696);
        EXPECT_EQ(view->getPositionY(), c.rankTip ? 217 : 33);
        EXPECT_EQ(screen->getUiResizeRankBg()->getContentSize().height, c.rankTip ? 540 : 724);
        screen->removeFromParent();
        g_pNLobby->GetUiGameLobbyMgr()->setUiGameGuild(nullptr);
    }
}

TEST_F(GuildScreenTest, TabsReachOnlyTheirPagesAndDrawTheSelection) {
    NUiGameGuild* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Guest tabs.
    EXPECT_EQ(screen->m_GuestMenu[0].getUiResizeBg()->GetResizeSprIdx(0), 5);
    EXPECT_EQ(screen->m_GuestMenu[1].getUiResizeBg()->GetResizeSprIdx(0), 18);
    Tap(screen->GetFindTagUi(135));
    EXPECT_EQ(screen->m_SubUiType, 1);
    EXPECT_EQ(screen->m_GuestMenu[0].getUiResizeBg()->GetResizeSprIdx(2), 19);
    EXPECT_EQ(screen->m_GuestMenu[1].getUiResizeBg()->GetResizeSprIdx(2), 7);
    EXPECT_EQ(screen->m_GuestMenu[1].getUiText()->GetFontColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(screen->m_GuestMenu[0].getUiText()->GetFontColor(), engine::Color3B(163, 178, 33));

    // The page already shown is not drawn again.
    g_pNGuildInfo->m_RequestGuildID = 9;
    Tap(screen->GetFindTagUi(135));
    EXPECT_FALSE(Shown(screen->getUiBtnMyRequest()));
    screen->UpdateRecommand();
    EXPECT_TRUE(Shown(screen->getUiBtnMyRequest()));

    // Back asks the lobby driver for the main screen, leaving the page as it was.
    g_pNLobby->m_NextUiType = eLOBBY_UI_GUILD;
    Tap(screen->GetFindTagUi(154));
    EXPECT_EQ(g_pNLobby->m_NextUiType, eLOBBY_UI_LOBBY);
    EXPECT_EQ(screen->m_SubUiType, 1);
    NSingleton<NIndicator>::ResetInstance();  // the switch's indicator level is the driver's
}

TEST_F(GuildScreenTest, MyGuildPage) {
    JoinAs(Role::Master);
    NUiGameGuild* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Text(screen->getUiTextMyName()), NFormat::Str(Str(1106).c_str(), 2, "Seven"));
    EXPECT_EQ(Text(screen->getUiTextMyRank()), "4");
    EXPECT_EQ(Text(screen->getUiTextMyPoint()), "12,345");
    EXPECT_EQ(Text(screen->getUiTextMyNotice()), "Hello all");
    EXPECT_EQ(Text(screen->getUiTextMyMasterName()), "me");
    EXPECT_EQ(Text(screen->m_MemberCount.getUiTextCount()), "2/30");
    EXPECT_EQ(Text(screen->m_ApprovalCount.getUiTextCount()), "2/30");
    // Level 2 needs 2000 in the sample table.
    EXPECT_EQ(Text(screen->getUiTextMyExp()), "500 / 2000");
    EXPECT_FLOAT_EQ(screen->getUiBarMyExp()->GetRate(), 0.25f);
    // Skill 1 holds row 2; skill 2 a row the table lacks, which shows level 0.
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(screen->m_SkillText[0].get()), Str(66) + std::to_string(int(row->nLevel)));
    EXPECT_EQ(Text(screen->m_SkillText[1].get()), Str(66) + "0");
    auto* first = screen->getScrollMember()->GetRow(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first->getUiTextName()), "me");
    EXPECT_TRUE(Shown(screen->getScrollMember()->GetRow(1)->getUiPane()));
    EXPECT_FALSE(Shown(screen->getScrollMember()->GetRow(2)->getUiPane()));

    // A level the table lacks leaves the experience as it was drawn.
    g_pNGuildInfo->m_MyGuild.nLevel = 99;
    g_pNGuildInfo->m_MyGuild.nExp = 1;
    screen->UpdateMyGuild();
    EXPECT_EQ(Text(screen->getUiTextMyExp()), "500 / 2000");
}

// The master's pages ask for the waiting join requests each time they show; the answer marks the menu
// and fills the approval page, and in the lobby no chain follows it.
TEST_F(GuildScreenTest, TheMastersPagesAskForTheWaitingRequests) {
    JoinAs(Role::Master);
    NUiGameGuild* screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->SetUiVisible(true);
    ASSERT_EQ(http.Count(161), 1);
    NJson::Value waiting = Obj({});
    waiting["LIST"].append(Obj({"UID", "300", "LeaderID", "1", "UserLev", "9", "NickName", "cy"}));
    http.AnswerLast(161, waiting);
    EXPECT_TRUE(Shown(screen->getUiPaneApprovalNew()));
    EXPECT_EQ(http.Count(175), 0) << "a notice request followed the lobby's answer";
    // Asked again as the requests tab opens: the same applicant is listed once.
    Tap(screen->GetFindTagUi(149));
    ASSERT_EQ(http.Count(161), 2);
    http.AnswerLast(161, waiting);
    EXPECT_EQ(g_pNGuildInfo->GetApprovalWaitCount(), 1);
    EXPECT_EQ(Text(screen->getScrollApproval()->GetRow(0)->getUiTextName()), "cy");
    // A guest's pages ask for nothing.
    testsupport::ResetModelState();
    g_pNMyInfo->m_UID = kMe;
    http.Clear();
    NUiGameGuild* guest = Make();
    ASSERT_NE(guest, nullptr);
    guest->SetUiVisible(true);
    EXPECT_EQ(http.Count(161), 0);
}

TEST_F(GuildScreenTest, ButtonsOpenTheirWindows) {
    JoinAs(Role::Member);
    NUiGameGuild* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap(screen->GetFindTagUi(88));  // a member leaves
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().type, 55);
    EXPECT_EQ(popups.asked.back().contents, NFormat::Str(Str(1540).c_str(), "Seven"));
    Tap(screen->GetFindTagUi(85));
    EXPECT_EQ(popups.asked.back().type, 52);
    Tap(screen->GetFindTagUi(67));
    EXPECT_EQ(popups.asked.back().type, 1);
    EXPECT_EQ(popups.asked.back().titleId, 1559);
    EXPECT_EQ(popups.asked.back().contentsId, 1560);

    g_pNGuildInfo->SetGuildMasterID(kMe);
    Tap(screen->GetFindTagUi(88));  // the master edits
    EXPECT_EQ(popups.asked.back().type, 51);

    // Skill 2's row is missing: the tooltip names the bare skill; it hides itself after two seconds.
    Tap(screen->GetFindTagUi(71));
    EXPECT_TRUE(Shown(screen->m_Tip.getUiPane()));
    EXPECT_EQ(Text(screen->m_Tip.getUiText()), NHelper::GetGuildSkillString(1, false));
    Tap(screen->GetFindTagUi(68));
    EXPECT_EQ(Text(screen->m_Tip.getUiText()),
              NHelper::GetGuildSkillString(g_pNTblGuildSKill->GetRecord(2), false));
    Frames(130);
    EXPECT_FALSE(Shown(screen->m_Tip.getUiPane()));
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(GuildScreenTest, SearchRefreshAndCancelGoThroughTheRequests) {
    NUiGameGuild* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap(screen->GetFindTagUi(135));
    engine::EditBox* box = screen->getEditSearch();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), nullptr);

    // An empty label sends nothing: the request refuses an empty name.
    Tap(screen->GetFindTagUi(34));
    EXPECT_EQ(http.Count(153), 0);

    box->setText("Seven");
    screen->editBoxTextChanged(box, "Seven");
    EXPECT_EQ(Text(screen->getUiTextSearch()), "Seven");
    screen->editBoxReturn(box);
    ASSERT_EQ(http.Count(153), 1);
    EXPECT_EQ(http.Of(153)[0].body["Name"].asString(), "Seven");
    // A name longer than a guild name is cut before it is sent.
    box->setText("ABCDEFGHIJKLMNOPQRST");
    screen->editBoxReturn(box);
    EXPECT_EQ(http.Of(153)[1].body["Name"].asString(), "ABCDEFGHIJKL");

    Tap(screen->GetFindTagUi(35));
    Tap(screen->GetFindTagUi(27));
    EXPECT_EQ(http.Count(151), 1);
    EXPECT_EQ(http.Count(165), 1);

    // The answers redraw the page: a search hit, a pending request and its cancellation.
    Answer(154, Obj({"Result", "1", "GuildID", "9", "lev", "3", "mark", "2", "Name", "Nine"}));
    EXPECT_EQ(Text(screen->getScrollRecommand()->GetRow(0)->getUiTextName()), "Nine");
    Answer(140, Obj({"Result", "2", "GuildID", "9", "lev", "3", "mark", "2", "Name", "Nine"}));
    EXPECT_TRUE(Shown(screen->getUiBtnMyRequest()));
    EXPECT_EQ(Text(screen->getUiTextMyRequestLevel()), Str(66) + "3");
    EXPECT_EQ(Text(screen->getUiTextMyRequestName()), "Nine");
    EXPECT_EQ(screen->getUiPaneMyRequestIcon()->GetSprIdx(), 2);
    Answer(166, Obj({"Result", "1"}));
    EXPECT_FALSE(Shown(screen->getUiBtnMyRequest()));
}

TEST_F(GuildScreenTest, GuildLifeThroughTheAnswers) {
    g_pNMyInfo->SetCash(100);
    NUiGameGuild* screen = Open();
    ASSERT_NE(screen, nullptr);

    // A refused creation keeps the guest view.
    Answer(138, Obj({"Result", "-3"}));
    EXPECT_EQ(screen->m_SubUiType, 0);
    // A made guild shows its page with the member tabs.
    NJson::Value made = Obj({"Result", "1", "Cash", "50", "GuildID", "7", "lev", "1", "masterUID", "100",
                             "Name", "Seven", "maxuser", "30"});
    made["LIST"].append(MemberJson(kMe, 1, "me"));
    Answer(138, made);
    AnswerJoinRequests();
    EXPECT_EQ(screen->m_SubUiType, 2);
    // The new guild's place comes with the ranking the creation asks for.
    NJson::Value ranking = Obj({});
    ranking["LIST"].append(Obj({"GuildID", "3", "Rank", "1", "exp", "900", "Name", "Three"}));
    ranking["LIST"].append(Obj({"GuildID", "7", "Rank", "2", "exp", "0", "Name", "Seven"}));
    Answer(150, ranking);
    EXPECT_EQ(Text(screen->getUiTextMyRank()), "2");
    EXPECT_TRUE(PageShown(screen, 2));
    EXPECT_FALSE(Shown(screen->getUiBtnTopCreate()));
    EXPECT_TRUE(Shown(screen->getUiPaneMenuMember()));
    EXPECT_EQ(Text(screen->getUiTextGuildManage()), Str(1528));

    // A join request is approved; the mark goes with the last one waiting.
    Waiting(300);
    screen->UpdateMenu();
    EXPECT_TRUE(Shown(screen->getUiPaneApprovalNew()));
    Answer(164, Obj({"Result", "1", "UID", "300", "GuildID", "7", "pos", "2", "NickName", "cy"}));
    EXPECT_FALSE(Shown(screen->getUiPaneApprovalNew()));
    EXPECT_EQ(Text(screen->m_MemberCount.getUiTextCount()), "2/30");

    // Expelling an id the guild does not hold changes nothing; a held one leaves the list.
    Answer(172, Obj({"Result", "1", "DestUID", "555"}));
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberCount(), 2);
    Answer(172, Obj({"Result", "1", "DestUID", "300"}));
    EXPECT_EQ(Text(screen->m_MemberCount.getUiTextCount()), "1/30");

    // Handing the guild over: the former master now leaves instead of managing.
    Waiting(301);
    Answer(164, Obj({"Result", "1", "UID", "301", "GuildID", "7", "pos", "2", "NickName", "dd"}));
    Answer(170, Obj({"Result", "1", "DestUID", "301"}));
    EXPECT_EQ(Text(screen->getUiTextGuildManage()), Str(1539));
    Tap(screen->GetFindTagUi(88));
    EXPECT_EQ(popups.asked.back().type, 55);

    // Leaving brings the guest view back.
    Answer(158, Obj({"Result", "1"}));
    EXPECT_EQ(screen->m_SubUiType, 0);
    EXPECT_TRUE(Shown(screen->getUiPaneMenuGuest()));
    EXPECT_FALSE(Shown(screen->getUiPaneMenuMember()));
    EXPECT_TRUE(Shown(screen->getUiBtnTopCreate()));
    EXPECT_TRUE(Shown(screen->getUiPaneRankTip()));
}

// A finger on a button that lies on a list row acts once: the row's own button under it stays up.
TEST_F(GuildScreenTest, AFingerOnARowsButtonSendsOnlyThatButtonsRequest) {
    JoinAs(Role::Master);
    Waiting(300);
    NUiGameGuild* screen = Open();
    ASSERT_NE(screen, nullptr);
    Frames(30);
    Tap(screen->GetFindTagUi(149));
    AnswerJoinRequests();
    Frames(30);
    auto* applicant = screen->getScrollApproval()->GetRow(0);
    ASSERT_NE(applicant, nullptr);
    struct Case {
        const char* what;
        NUiPane* button;
        std::vector<int> sent;
    } cases[] = {
        {"accept", applicant->getUiBtnYes(), {163}},
        {"refuse", applicant->getUiBtnNo(), {163}},
        {"applicant's row", applicant->getUiBtn(), {155}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http.requests.clear();
        Slide(c.button, 0, 0, 0);
        Frames(2);
        EXPECT_EQ(Sent(), c.sent);
        // An answer that changes nothing lets the next tap through the busy indicator.
        if (!c.sent.empty()) http.AnswerLast(c.sent.back(), Obj({"Result", "0"}));
        Frames(2);
    }
    http.requests.clear();
    Tap(screen->GetFindTagUi(141));  // my guild with its members
    AnswerJoinRequests();
    Frames(30);
    auto* member = screen->getScrollMember()->GetRow(1);
    ASSERT_NE(member, nullptr);
    http.requests.clear();
    Slide(member->getUiBtnInfo(), 0, 0, 0);
    Frames(2);
    EXPECT_EQ(Sent(), std::vector<int>{155});
}

TEST_F(GuildScreenTest, NamesAndNoticesAreBoundedAndMaskedBeforeTheyGo) {
    testsupport::TblFixture<TblProhibit> words(2);
    TblProhibit& w = words.Add();
    w.nID = 1;
    w.szWord.Set("darn");
    ASSERT_TRUE(words.LoadInto(*g_pNTblProhibit));
    // However the edit box was left, what goes out is the request's.
    g_Http->SendGuildEditReq(10, 1, 2, "a darn notice");
    ASSERT_EQ(http.Count(145), 1);
    EXPECT_EQ(http.Of(145)[0].body["Noti"].asString(), "a *** notice");
    g_Http->SendCreateGuildReq("darn guild names", 1, 0, 0, "");
    ASSERT_EQ(http.Count(137), 1);
    EXPECT_EQ(http.Of(137)[0].body["Name"].asString(), "*** guild n");
}

}  // namespace
