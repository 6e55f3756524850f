#include <gtest/gtest.h>

#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "support/LiveGame.h"

namespace {

using LiveLobby = testsupport::LiveGame;

// A new player's guest log-in runs the whole request chain against the stand-in and lands in the lobby
// with the server's account in the model.
TEST_F(LiveLobby, GuestLogInReachesTheLobbyWithTheServersAccount) {
    ASSERT_TRUE(EnterLobby());
    const NJson::Value state = ServerState();
    EXPECT_EQ(g_pNMyInfo->m_Gold, state["gold"].asInt());
    EXPECT_EQ(g_pNMyInfo->m_Cash, state["cash"].asInt());
    EXPECT_FALSE(g_Http->m_OTP.empty());
    EXPECT_FALSE(Requests(eHttp_PartyInfo).empty());
    EXPECT_FALSE(Requests(eHttp_GuildPvPInfo).empty());  // the last of the chain
}

}  // namespace

namespace {

using LiveLaunch = testsupport::LiveWholeGame;

// The host's start: the opening, the information file and the patches from the download stand-in, the
// mobile-data warning answered, the tables, the guest log-in, and usage records on the log stand-in.
TEST_F(LiveLaunch, TheLaunchDownloadsItsPatchesAndReachesTheLobby) {
    ASSERT_TRUE(LaunchIntoLobby());
    EXPECT_FALSE(Requests(eHttp_Ver).empty());
    EXPECT_GT(g_pNGameConfig->GetResVersion(), 0);  // a patch was unpacked
    EXPECT_TRUE(session.Step(2));
    EXPECT_FALSE(session.LogLines().empty());
}

}  // namespace
