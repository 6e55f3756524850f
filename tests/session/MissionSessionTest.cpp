#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/NStage.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "support/LiveGame.h"

namespace {

// Each kind of event the game reports to the missions, against the sample mission table and the stand-in
// game server: the missions of that event's type count it (in the game's lists and on the server alike),
// and no mission of another type moves.
class MissionSession : public testsupport::LiveGame {
protected:
    void SetUp() override {
        LiveGame::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this return the
        // lines below would still run on a half-made session.
        if (HasFatalFailure()) return;
        server->withWorld([&](testsupport::StandInWorld& w) {
            SeeEveryTutorial(w);
            ClearFirstWorld(w);
            FillFirstParty(w);
            w.state()["gold"] = 60000;
            w.state()["friendPoint"] = 3000;
            base = w.AddMonster(4, 1)["SID"].asInt();
            material = w.AddMonster(7, 1)["SID"].asInt();
            NJson::Value& grown = w.AddMonster(1, 20);  // at its maximum level and enhancement
            grown["EnLev"] = 5;
            evolving = grown["SID"].asInt();
            w.AddItem(1, 2);
            w.AddItem(6, 1);
        });
    }

    // Every mission's count, in the game's lists; each must be the server's.
    std::map<int, int> Counts() {
        std::map<int, int> counts;
        const NJson::Value s = ServerState();
        for (int i = 0; i < g_pNTblMission->GetCount(); ++i) {
            const TblMission* row = g_pNTblMission->GetRecordOrder(i);
            const stMissionInfo* mine = g_pNMyInfo->GetMissionInfoID(int(row->nID), row->eKind);
            // Zero stands for a mission the server does not list, and a null mine counts as zero
            // below, so a mission absent on both sides agrees.
            int onServer = 0;
            for (const NJson::Value& m : s["missions"])
                if (m["ID"].asInt() == int(row->nID)) onServer = m["Count"].asInt();
            counts[int(row->nID)] = mine ? mine->nCount : 0;
            EXPECT_EQ(counts[int(row->nID)], onServer) << "mission " << int(row->nID);
        }
        return counts;
    }

    int base = 0, material = 0, evolving = 0;
};

TEST_F(MissionSession, EachEventCountsTheMissionsOfItsType) {
    ASSERT_TRUE(EnterLobby()) << LastWords();
    const struct {
        const char* what;
        std::function<void()> event;
        // An entry of 0 still matters: the size of this map is the number of count requests to
        // wait for, so the quest battle's {11, 0} makes that three while type 11 must not move.
        std::map<int, int> reported;     // mission type -> count the event reports
        std::set<std::string> missions;  // what the sample missions that count it are called
    } cases[] = {
        {"a friend-point draw",
         [] { g_Http->SendFriendGotchaReq(1); },
         {{6, 1}, {9, 1}},
         {"Daily Draw", "Collector"}},
        {"an enhancement",
         [&] { g_Http->SendEnhanceReq(base, material); },
         {{7, 1}},
         {"Daily Enhance", "Weekly Enhance"}},
        {"an evolution",
         [&] {
             g_pNLobby->m_EvolutionIdx = evolving;
             g_Http->SendEvolutionReq(evolving);
         },
         {{8, 1}},
         {"Evolver"}},
        {"stamina given to a friend",
         [] { g_Http->SendFriendGiveStaminaReq(1001); },
         {{4, 1}},
         {"Weekly Friends"}},
        {"a quest battle",
         [] {
             g_pNStage->SetStageID(101, true);
             g_Http->SendGameStartReq(true, 1001, true);
         },
         {{1, 1}, {5, 1}, {11, 0}},
         {"Daily Battles", "Weekly Battles", "Veteran"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<int, int> before = Counts();
        // Taken before the event, so that requests from earlier cases cannot end the wait.
        const size_t counted = RequestCount(eHttp_MissionCount);
        c.event();
        ASSERT_TRUE(
            Step(10, [&] { return RequestCount(eHttp_MissionCount) >= counted + c.reported.size(); }) &&
            Settle())
            << LastWords();
        const std::map<int, int> after = Counts();
        std::set<std::string> moved;
        for (int i = 0; i < g_pNTblMission->GetCount(); ++i) {
            const TblMission* row = g_pNTblMission->GetRecordOrder(i);
            auto it = c.reported.find(row->eMissionType);
            // The count stops at the goal: with a goal of 3, a count of 3 and a report of 1 give
            // min(3, 4) = 3. Such a mission would not move, so those named in a case must be below
            // their goal when it starts.
            const int expected = std::min(
                int(row->nGoal), before.at(int(row->nID)) + (it == c.reported.end() ? 0 : it->second));
            EXPECT_EQ(after.at(int(row->nID)), expected)
                << "mission " << int(row->nID) << " of type " << int(row->eMissionType);
            if (after.at(int(row->nID)) != before.at(int(row->nID))) moved.insert(row->szName.c_str());
        }
        EXPECT_EQ(moved, c.missions) << "the missions that count it";
    }
}

}  // namespace
