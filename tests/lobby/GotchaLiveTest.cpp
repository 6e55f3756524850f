#include <gtest/gtest.h>

#include <string>

#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpGotcha.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpOpenCapsule.h"
#include "support/LiveGame.h"

namespace {

class LiveGotcha : public testsupport::LiveGame {
protected:
    static NUiGamePopUpBase* Shown(int type) { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(type)); }

    // The gacha screen, opened from the lobby as its menu does.
    NUiGameGotcha* OpenScreen() {
        NUiGameLobbyMgr* screens = g_pNLobby->GetUiGameLobbyMgr();
        screens->SetLobbyUiVisible(eLOBBY_UI_GOTCHA, false);
        Step(5, [&] { return screens->getUiGameGotcha() && screens->getUiGameGotcha()->isVisible(); });
        return screens->getUiGameGotcha();
    }
    // A single friend-point draw from its button through the question to the capsule machine.
    NUiGamePopUpGotcha* DrawOne(NUiGameGotcha* screen) {
        Tap(screen->GetFindTagUi(14));
        NUiGamePopUpBase* ask = Shown(30);
        if (!ask) return nullptr;
        Tap(ask->GetFindTagUi(6));
        Step(10, [] { return Shown(8) != nullptr; });
        return dynamic_cast<NUiGamePopUpGotcha*>(Shown(8));
    }
    static int FindSid(const NJson::Value& monsters, int sid) {
        for (const NJson::Value& m : monsters)
            if (m["SID"].asInt() == sid) return m["nID"].asInt();
        return -1;
    }
};

// Drawn from the screen, flung into the machine, revealed: the monster is in the account model's box and
// in the server's account, and the friend points agree.
TEST_F(LiveGotcha, AFriendDrawEndsInTheBoxAndOnTheServer) {
    ASSERT_TRUE(EnterLobby());
    NUiGameGotcha* screen = OpenScreen();
    ASSERT_NE(screen, nullptr) << AskedFor();
    const int boxed = g_pNMyInfo->GetPlayerInfoCount();

    NUiGamePopUpGotcha* machine = DrawOne(screen);
    ASSERT_NE(machine, nullptr) << LastWords();
    ASSERT_EQ(Requests(eHttp_FriendGotcha).size(), 1u);
    ASSERT_EQ(g_pNMyInfo->GetGetPlayerInfoCount(), 1);
    const stPlayerInfo drawn = g_pNMyInfo->GetGetPlayerInfoIdx(0)->PlayerInfo;

    ASSERT_TRUE(Step(10, [&] { return machine->getUiBtnTouch()->isVisible(); }));
    machine->getUiBtnTouch()->sendActionsForControlEvents(eUI_EVENT_TOUCH_DOWN);
    Step(0.3f);
    Tap(machine->getUiBtnTouch());
    ASSERT_TRUE(Step(10, [] { return Shown(9) != nullptr; })) << AskedFor();
    auto* reveal = dynamic_cast<NUiGamePopUpOpenCapsule*>(Shown(9));
    EXPECT_EQ(reveal->m_GetInfo.PlayerInfo.nServerIdx, drawn.nServerIdx);
    ASSERT_TRUE(Step(10, [&] { return reveal->getUiBtnEnd()->isVisible(); }));
    Tap(reveal->getUiBtnEnd());
    ASSERT_TRUE(Step(5, [] { return !Shown(8) && !Shown(9); }));

    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), boxed + 1);
    stPlayerInfo* boxedMonster = g_pNMyInfo->GetPlayerInfoServerIdx(drawn.nServerIdx);
    ASSERT_NE(boxedMonster, nullptr);
    EXPECT_TRUE(g_pNMyInfo->IsBook(drawn.nTableID));
    const NJson::Value state = ServerState();
    EXPECT_EQ(FindSid(state["monsters"], drawn.nServerIdx), drawn.nTableID);
    EXPECT_EQ(g_pNMyInfo->m_FriendPoint, state["friendPoint"].asInt());

    // A popup manager cleared in the middle of a draw loses nothing: the answer put the monster in the box.
    machine = DrawOne(screen);
    ASSERT_NE(machine, nullptr) << LastWords();
    const int sid = g_pNMyInfo->GetGetPlayerInfoIdx(0)->PlayerInfo.nServerIdx;
    g_pNPopUpMgr->Clear();
    Settle();
    EXPECT_NE(g_pNMyInfo->GetPlayerInfoServerIdx(sid), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), boxed + 2);
    EXPECT_GE(FindSid(ServerState()["monsters"], sid), 0);
}

}  // namespace
