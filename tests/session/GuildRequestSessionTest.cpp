#include <gtest/gtest.h>

#include <string>

#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGuild.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NGuildInfo.h"
#include "model/NModelUtil.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/LiveGame.h"
#include "ui/NUiButton.h"
#include "ui/NUiScrollGuildApproval.h"
#include "ui/NUiText.h"

namespace {

constexpr int kGuild = 2;         // a guild of the stand-in world that takes members by approval
constexpr int kApplicant = 1002;  // a stand-in player in no guild

// The master of a guild against the stand-in game server: a player who asks to join while the master is
// in the lobby is seen on the guild screen as it is opened again, and is taken in by a tap.
class GuildRequestSession : public testsupport::LiveGame {
protected:
    void SetUp() override {
        LiveGame::SetUp();
        if (HasFatalFailure()) return;
        server->withWorld([](testsupport::StandInWorld& w) {
            SeeEveryTutorial(w);
            FillFirstParty(w);
            NJson::Value& s = w.state();
            s["guild"] = kGuild;
            if (NJson::Value* g = Guild(s)) {
                (*g)["members"].append(s["uid"]);
                (*g)["masterUID"] = s["uid"];
            }
        });
    }

    static NJson::Value* Guild(NJson::Value& state) {
        for (NJson::Value& g : state["guilds"])
            if (g["GuildID"].asInt() == kGuild) return &g;
        return nullptr;
    }
    static bool HasUid(const NJson::Value& list, int uid) {
        for (const NJson::Value& v : list)
            if (v.asInt() == uid) return true;
        return false;
    }
    static NUiGameLobbyMgr* Screens() { return NModelUtil::LobbyMgr(); }
    static NUiGameGuild* Screen() { return Screens()->getUiGameGuild(); }
    static bool Shown(engine::Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }
    // The lobby's guild button, pressed by a finger, and the screen settled on its page.
    bool OpenFromLobby() {
        if (!Press(Screens()->getUiGameLobby()->GetFindTagUi(222))) return false;
        return Step(3, [] { return Screens()->m_CurUiType == eLOBBY_UI_GUILD; }) && Settle();
    }
    stUiGuildApprovalItem* ApplicantRow() {
        NUiScrollGuildApproval* list = Screen()->getScrollApproval();
        for (int i = 0; i < list->GetUiListCount(); ++i)
            if (list->GetRow(i)->m_nUID == kApplicant) return list->GetRow(i);
        return nullptr;
    }
};

TEST_F(GuildRequestSession, ARequestSentWhileTheMasterIsAwayIsSeenAndTakenIn) {
    ASSERT_TRUE(EnterLobby()) << LastWords();
    // The player puts away what the lobby start opened (the day's log-in reward).
    for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
    ASSERT_TRUE(Settle()) << LastWords();
    ASSERT_TRUE(g_pNGuildInfo->IsGuildMaster());
    ASSERT_TRUE(OpenFromLobby()) << LastWords();
    EXPECT_EQ(Screen()->m_SubUiType, NUiGameGuild::eSUB_MY_GUILD);
    EXPECT_FALSE(Shown(Screen()->getUiPaneApprovalNew())) << "no one has asked yet";

    // Back in the lobby, another player asks to join.
    ASSERT_TRUE(Press(Screen()->GetFindTagUi(154))) << LastWords();
    ASSERT_TRUE(Step(3, [] { return Screens()->m_CurUiType == eLOBBY_UI_LOBBY; }) && Settle());
    server->withWorld([](testsupport::StandInWorld& w) {
        if (NJson::Value* g = Guild(w.state())) (*g)["requests"].append(kApplicant);
    });

    // The screen opens again on the page it was left on, and its menu marks the request.
    ASSERT_TRUE(OpenFromLobby()) << LastWords();
    EXPECT_TRUE(Shown(Screen()->getUiPaneApprovalNew())) << LastWords();

    // The requests tab lists the player with the name the server knows.
    ASSERT_TRUE(Press(Screen()->GetFindTagUi(149))) << LastWords();
    ASSERT_TRUE(Settle()) << LastWords();
    ASSERT_EQ(Screen()->m_SubUiType, NUiGameGuild::eSUB_APPROVAL);
    stUiGuildApprovalItem* row = ApplicantRow();
    ASSERT_NE(row, nullptr) << "the request is not listed";
    ASSERT_TRUE(Shown(row->getUiPane()));
    EXPECT_STREQ(row->getUiTextName()->GetText(), testsupport::FindStandInPlayer(kApplicant)->nick);
    // Asked again as the tab opened, the list holds the player once.
    int listed = 0;
    for (int i = 0; i < g_pNGuildInfo->GetApprovalWaitCount(); ++i)
        listed += g_pNGuildInfo->GetApprovalWaintInfoIdx(i)->nUID == kApplicant;
    EXPECT_EQ(listed, 1);

    // Accepted by a tap: a member on the server and in the game, and the mark is gone.
    ASSERT_TRUE(Press(row->getUiBtnYes())) << LastWords();
    ASSERT_TRUE(Settle()) << LastWords();
    NJson::Value state = ServerState();
    const NJson::Value* guild = Guild(state);
    ASSERT_NE(guild, nullptr);
    EXPECT_TRUE(HasUid((*guild)["members"], kApplicant));
    EXPECT_FALSE(HasUid((*guild)["requests"], kApplicant));
    const stGuildMemberInfo* member = g_pNGuildInfo->GetMyGuildMemberUID(kApplicant);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->NickName, testsupport::FindStandInPlayer(kApplicant)->nick);
    EXPECT_EQ(g_pNGuildInfo->GetMyGuildMemberCount(), int((*guild)["members"].size()));
    EXPECT_EQ(g_pNGuildInfo->GetApprovalWaintInfoUID(kApplicant), nullptr);
    EXPECT_FALSE(Shown(Screen()->getUiPaneApprovalNew()));
}

}  // namespace
