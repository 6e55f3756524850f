#include <gtest/gtest.h>

#include "battle/NObject_Monster.h"
#include "battle/NStage.h"
#include "battle/NStageBattle.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGuild.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "support/LiveGame.h"
#include "ui/NUiText.h"

namespace {

using LiveGuild = testsupport::LiveGame;

NUiGameGuild* GuildScreen() {
    return g_pNLobby->GetUiGameLobbyMgr()->getUiGameGuild();
}

// A new guild made as the creation window sends it, its screen as the master sees it, and a raid started
// and finished against the stand-in's raid of the week.
TEST_F(LiveGuild, CreateOpenAsMasterAndRunARaid) {
    ASSERT_TRUE(EnterLobby());
    ASSERT_GE(ServerState()["cash"].asInt(), 50) << "the sample account cannot pay for a guild";

    const size_t rankings = Requests(eHttp_GuildRankList).size();
    const size_t raids = Requests(eHttp_GuildRaidInfo).size();
    g_Http->SendCreateGuildReq("Quirbs", 1, 0, 3, "Raid on sunday");
    ASSERT_TRUE(Settle()) << LastWords();
    ASSERT_TRUE(g_pNGuildInfo->IsInGuild()) << LastWords();
    NJson::Value state = ServerState();
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nGuildID, state["guild"].asInt());
    EXPECT_TRUE(g_pNGuildInfo->IsGuildMaster());
    EXPECT_EQ(g_pNMyInfo->m_Cash, state["cash"].asInt());
    // The creation fetched the ranking, then the raid and the guild battle one after another.
    EXPECT_EQ(Requests(eHttp_GuildRankList).size(), rankings + 1);
    EXPECT_EQ(Requests(eHttp_GuildRaidInfo).size(), raids + 1);
    EXPECT_EQ(Requests(eHttp_GuildPvPInfo).size(), 2u);

    g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_GUILD, false);
    ASSERT_TRUE(Step(3, [] { return GuildScreen() && GuildScreen()->isVisible(); })) << LastWords();
    ASSERT_TRUE(Settle()) << LastWords();
    NUiGameGuild* screen = GuildScreen();
    EXPECT_EQ(screen->m_SubUiType, NUiGameGuild::eSUB_MY_GUILD);
    EXPECT_TRUE(screen->getUiPaneMenuMember()->isVisible());
    EXPECT_FALSE(screen->getUiBtnTopCreate()->isVisible());
    EXPECT_STREQ(screen->getUiTextGuildManage()->GetText(), g_pNTblString->GetString(1528).c_str());
    EXPECT_STREQ(screen->getUiTextMyNotice()->GetText(), "Raid on sunday");
    EXPECT_STREQ(screen->getUiTextMyMasterName()->GetText(), g_pNMyInfo->m_NickName.c_str());
    // The row of the master's name is labelled as the other guild's window labels its master; the guild's
    // level stands in the name line.
    auto* masterLabel = dynamic_cast<NUiText*>(screen->GetFindTagUi(87));
    ASSERT_NE(masterLabel, nullptr);
    EXPECT_STREQ(masterLabel->GetText(), g_pNTblString->GetString(1510).c_str());
    EXPECT_EQ(std::string(screen->getUiTextMyName()->GetText()),
              NFormat::Str(g_pNTblString->GetString(1106).c_str(), 1, "Quirbs"));

    // The raid, as the quest screen starts it.
    const int entries = state["raid"]["count"].asInt();
    ASSERT_GT(entries, 0);
    g_pNStage->SetRaidStageID(g_pNGuildInfo->m_RaidMapID);
    g_Http->SendGuildRaidStartReq();
    ASSERT_TRUE(Step(30,
                     [] {
                         stGuildRaidMobInfo* boss = g_pNGuildInfo->GetRaidMobInfoIdx(0);
                         return g_pNStage->GetSceneType() == eSCENE_TYPE_BATTLE && boss &&
                                boss->getpMonster();
                     }))
        << LastWords() << "; scene " << g_pNStage->GetSceneType() << ", bosses "
        << g_pNGuildInfo->GetRaidMobCount();
    EXPECT_EQ(g_pNStage->GetGameMode(), eGAME_MODE_GUILD_RAID);
    EXPECT_EQ(g_pNGuildInfo->m_RaidCount, entries - 1);
    EXPECT_EQ(ServerState()["battle"]["mode"].asInt(), 2);

    // The first boss took damage; the stage ends the battle and reports it.
    stGuildRaidMobInfo* boss = g_pNGuildInfo->GetRaidMobInfoIdx(0);
    const int bossIdx = boss->nIdx;
    const int hpLeft = boss->getpMonster()->GetCurHP() / 2;
    boss->getpMonster()->SetCurHP(hpLeft);
    g_pNStage->SetVisilbeResult(eGAME_RESULT_CLEAR);
    ASSERT_TRUE(Settle()) << LastWords();
    const std::vector<NJson::Value> results = Requests(eHttp_GuildRaidResult);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["GiveUp"].asString(), "0");

    state = ServerState();
    EXPECT_TRUE(state["battle"].empty() || !state["battle"].isMember("key"));
    EXPECT_EQ(state["raid"]["count"].asInt(), entries - 1);
    int reported = 0;
    for (const NJson::Value& b : state["raid"]["bosses"])
        if (b["idx"].asInt() == bossIdx) {
            EXPECT_EQ(b["nMobHP"].asInt(), hpLeft);
            ++reported;
        }
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(g_pNMyInfo->m_Gold, state["gold"].asInt());
}

}  // namespace
