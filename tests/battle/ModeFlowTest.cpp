// Whole battles of the other game modes, from the start answer to the result request, played headless under
// a fixed dt. The party is aimed by touches (auto play is a quest-only switch), always at the nearest enemy.
#include <functional>
#include <string>

#include "BattleTestUtil.h"
#include "battle/NGameScene.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/AimedShot.h"
#include "support/ModelFixtures.h"
#include "tools/lib/AnswerWriter.h"
#include "tools/lib/NsprWriter.h"

using namespace battletest;

namespace {

constexpr int kMyUID = 100;
constexpr int kStrong = 1, kWeak = 2;  // species
constexpr int kBoss = 101;             // raid boss

// What one battle came to. Tests compare two of these to show that the same battle runs the same
// way twice. An empty result means that the request was not sent exactly once.
struct Outcome {
    int frames = 0;
    int state = 0;
    int shots = 0;
    std::string result;  // the result request's body, without its envelope
};

// Each test fills the tables, sets up its own side with Party or Guild, and hands Play a function
// that delivers the server's start answer. The battle then runs by itself until the result request
// is recorded, and the test reads that request and the stage it left behind.
class ModeFlowTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The connector and the models are singletons that outlive a test, so they are reset
        // before anything is filled in. Otherwise units or guild members of an earlier battle
        // would still be there.
        CSingleton<NHttpConnector>::ResetInstance();
        testsupport::ResetModelState();
        NSingleton<NGuildInfo>::ResetInstance();
        g_pNMyInfo->m_UID = kMyUID;
        // An account past its tutorials: a shown step pauses the battle until the player taps.
        for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, false);
        g_pNMyInfo->m_Rank = 1;
        // The wall clock stands still at 1000, so nothing read from it can differ between two runs
        // of a battle. TearDown takes the source away again.
        engine::Clock::setWallSource([] { return std::time_t(1000); });
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        ASSERT_TRUE(engine::Image::writePNG(Path("unit.png"), px.data(), 64, 64));
        testsupport::NsprSheet sheet;
        sheet.image = "unit.png";
        testsupport::NsprSprite s;
        s.w = s.h = 60;
        // Three equal frames of 60 by 60 are enough, as these tests check no pictures.
        sheet.sprites = {s, s, s};
        ASSERT_TRUE(testsupport::WriteNsprFile(Path("ch_0001_M.nspr"), sheet));
        ASSERT_TRUE(testsupport::WriteNsprFile(Path("select.nspr"), sheet));
    }
    void TearDown() override {
        engine::Clock::setWallSource(nullptr);
        BattleTest::TearDown();
        CSingleton<NHttpConnector>::ResetInstance();
    }

    // Species 1 hits hard and species 2 is frail, on either side; the raid boss has `bossHp` in its row.
    void Tables(int strongOffence, int bossHp = 3000) {
        tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
        chars.Row({{"nID", kStrong},
                   {"nHP", 900},
                   {"nOffence", strongOffence},
                   {"nDensity", 1},
                   {"nMoveDist", 1500},
                   {"nTurn", 3},
                   {"nResID", 1}});
        chars.Row({{"nID", kWeak},
                   {"nHP", 60},
                   {"nOffence", 200},
                   {"nDensity", 1},
                   {"nMoveDist", 1200},
                   {"nTurn", 2},
                   {"nResID", 1},
                   {"eAttribute", 1}});
        Load(g_pNTblChar, chars);
        tblw::TableWriter mobs = tblw::Schema("tb_Mob.tbl");
        mobs.Row({{"nID", kBoss},
                  {"eMobType", 2},
                  {"eSizeType", 2},
                  {"nHP", bossHp},
                  {"nOffence", 150},
                  {"nDensity", 1},
                  {"nMoveDist", 1000},
                  {"nTurn", 2},
                  {"nResID", 1}});
        Load(g_pNTblMob, mobs);
        tblw::TableWriter raids = tblw::Schema("tb_GuildRaid.tbl");
        // The ID has to match the one that RaidStart selects. Week 12 comes back in the result
        // request.
        raids.Row({{"nID", 3}, {"nWeek", 12}, {"nGold", 200}});
        Load(g_pNTblGuildRaid, raids);
    }
    // My party of the quest and PvP modes: `units` of one species.
    void Party(int species, int units) {
        for (int i = 0; i < units; ++i) {
            // The server index ties a unit to its place in the party: three units get 500, 501 and
            // 502, and the party slots refer to them by those numbers.
            stPlayerInfo p(species, 1, 500 + i, 0, 0, 0, false, 0, 0, false);
            g_pNMyInfo->AddPlayerInfo(p);
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, i, 500 + i);
        }
        // Party 0 is the one filled above, so it must also be the selected one.
        g_pNMyInfo->SetSelectPartyIdx(0);
        g_pNMyInfo->m_MaxCharSlot = 100;
    }
    // The guild modes take their party from the raid members' leaders: me and, when asked, one more.
    void Guild(int leader, bool mate) {
        g_pNGuildInfo->m_MyGuild.nGuildID = 9;
        g_pNGuildInfo->m_MyGuild.nMasterUID = kMyUID;
        stGuildMemberInfo me;
        me.nUID = kMyUID;
        me.nLeaderID = leader;
        g_pNGuildInfo->AddMyGuildMember(me);
        if (!mate) return;
        // The mate is a copy of me with another UID, so both bring the same leader species. The
        // mate is entered both as a guild member and as a raid member.
        stGuildMemberInfo other = me;
        other.nUID = kMyUID + 1;
        g_pNGuildInfo->AddMyGuildMember(other);
        g_pNGuildInfo->AddRaidMemberUID(other.nUID);
    }

    bool Shoot() { return testsupport::ShootAtNearestEnemy(); }

    // Delivers the start answer over a running lobby-like scene, then plays until the result request.
    Outcome Play(const std::function<void()>& start, int resultRequest, int limitFrames = 60 * 900) {
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(engine::Scene::create());
        // One frame is run before the answer arrives, so that the scene is already running when
        // start replaces it with a battle.
        director->mainLoop(kDt);
        start();
        Outcome o;
        // The loop ends in the very frame that records the request, so the state read below is the
        // one the battle was in when it reported.
        for (; o.frames < limitFrames && recorded.Count(resultRequest) == 0; ++o.frames) {
            director->mainLoop(kDt);
            // Aiming is tried on every frame, but only the tries that return true are counted as
            // shots.
            if (Shoot()) ++o.shots;
        }
        o.state = g_pNStage->GetStageState();
        // A request sent twice is treated like none: the result stays empty and the caller's first
        // assertion fails.
        if (recorded.Count(resultRequest) == 1) {
            NJson::Value body = recorded.Of(resultRequest).front().body;
            // The OTP is taken out so that comparing two runs rests on the battle's own figures.
            // This changes only a copy; the recorded request keeps it.
            body.removeMember("OTP");
            o.result = NJsonWriteStyled(body);
        }
        return o;
    }
    const testsupport::RecordedRequests::Request Sent(int request) const {
        // There has to be a recorded request, as front() on an empty list is undefined. The tests
        // make sure of that by asserting a filled result first.
        return recorded.Of(request).front();
    }
    // A fresh world for a second run of the same battle.
    void Again() {
        TearDown();
        // With the old request still recorded, Play would stop before its first frame. Clearing
        // after TearDown also drops whatever was recorded while tearing down. The caller has to
        // fill the tables and its party again, as SetUp resets them.
        recorded.Clear();
        SetUp();
    }

    testsupport::RecordedRequests recorded;
};

// Each inner list holds names and values in turn, for example "nID", "2", "Lev", "1", and becomes
// one object of the array.
NJson::Value Rows(std::initializer_list<std::vector<std::string>> rows) {
    NJson::Value list(NJson::arrayValue);
    for (const auto& r : rows) list.append(testsupport::AnswerWriter::Result(r));
    return list;
}

// --- player versus player

void PvPStart(int opponentSpecies) {
    NJson::Value answer = testsupport::AnswerWriter::Result(
        {"Result", "1", "GameKey", "pvp-key", "FID", "77", "NickName", "Rival", "Score", "12"});
    NJson::Value monsters(NJson::arrayValue);
    for (int i = 0; i < 3; ++i)
        monsters.append(
            testsupport::AnswerWriter::Result({"nID", std::to_string(opponentSpecies), "Lev", "1"}));
    answer["MONSTER"] = monsters;
    g_Http->parsing(eHttp_PvPStart + 1, NJsonWriteStyled(answer), false);
}

TEST_F(ModeFlowTest, PvPAgainstTheStartAnswersPartyIsWonByAimedShots) {
    Tables(2000);
    Party(kStrong, 3);
    Outcome o = Play([] { PvPStart(kWeak); }, eHttp_PvPResult);
    ASSERT_FALSE(o.result.empty()) << "stuck in state " << o.state << " after " << o.frames << " frames";
    EXPECT_EQ(o.state, eSTAGE_STATE_RESULT);
    EXPECT_GE(o.shots, 1);
    // The opposing party came from the answer: three units of its species.
    NMonsterMgr* other = g_pNStage->GetMonsterMgr();
    // Three units with the 60 hit points of their row make 180, so level 1 adds nothing to them.
    EXPECT_EQ(other->GetMaxHP(), 3 * 60);
    EXPECT_EQ(other->GetCurHP(), 0);
    const auto sent = Sent(eHttp_PvPResult);
    EXPECT_EQ(sent.body["KEY"].asString(), "pvp-key");
    EXPECT_EQ(sent.Int("bWin"), 1);
    EXPECT_EQ(sent.Int("UID"), kMyUID);

    Again();
    Tables(2000);
    Party(kStrong, 3);
    Outcome second = Play([] { PvPStart(kWeak); }, eHttp_PvPResult);
    // Equal frames, shots and body show that the battle depends only on its input and the fixed
    // time step.
    EXPECT_EQ(second.frames, o.frames);
    EXPECT_EQ(second.shots, o.shots);
    EXPECT_EQ(second.result, o.result);
}

TEST_F(ModeFlowTest, PvPLostGoesToTheResultWithoutARevive) {
    Tables(2000);
    // The same numbers as in the won battle with the sides changed over: 60 hit points a unit now
    // face an offence of 2000.
    Party(kWeak, 3);
    Outcome o = Play([] { PvPStart(kStrong); }, eHttp_PvPResult);
    ASSERT_FALSE(o.result.empty()) << "stuck in state " << o.state << " after " << o.frames << " frames";
    EXPECT_EQ(o.state, eSTAGE_STATE_STAGE_FAIL);
    EXPECT_EQ(Sent(eHttp_PvPResult).Int("bWin"), 0);
    EXPECT_EQ(g_pNLobby->m_ReturnType, 6);
    EXPECT_EQ(g_pNPopUpMgr->GetPopUp(static_cast<eUI_POPUP_TYPE>(12)), nullptr);
}

// --- guild raid

void RaidStart(int bossHp) {
    g_pNStage->SetRaidStageID(3);
    g_pNGuildInfo->m_RaidMapID = 3;
    NJson::Value answer =
        testsupport::AnswerWriter::Result({"Result", "1", "GameKey", "raid-key", "cnt", "2"});
    NJson::Value bosses(NJson::arrayValue);
    bosses.append(testsupport::AnswerWriter::Result({"idx", "41", "nMobID", std::to_string(kBoss), "nMobHP",
                                                     std::to_string(bossHp), "PosX", "300", "PosY", "700"}));
    answer["MONSTER"] = bosses;
    g_Http->parsing(eHttp_GuildRaidStart + 1, NJsonWriteStyled(answer), false);
}

TEST_F(ModeFlowTest, RaidBossesFromTheStartAnswerAreBeatenAndTheRewardIsReported) {
    Tables(2000);
    Guild(kStrong, true);
    Outcome o = Play([] { RaidStart(400); }, eHttp_GuildRaidResult);
    ASSERT_FALSE(o.result.empty()) << "stuck in state " << o.state << " after " << o.frames << " frames";
    EXPECT_EQ(o.state, eSTAGE_STATE_RESULT);
    EXPECT_TRUE(g_pNStage->GetbRewardDone());  // the raid row's 200 gold is over the reward line
    const auto sent = Sent(eHttp_GuildRaidResult);
    EXPECT_EQ(sent.body["KEY"].asString(), "raid-key");
    EXPECT_EQ(sent.Int("GiveUp"), 0);
    EXPECT_EQ(sent.Int("Week"), 12);
    // Compared with the stage's own gold instead of a fixed number, as the point is that the
    // request reports what the battle earned.
    EXPECT_EQ(sent.Int("Money"), g_pNStage->GetGold());
    ASSERT_EQ(sent.body["MONSTER"].size(), 1u);
    // The list entries carry their numbers as text, so they are converted before comparing. The 41
    // is the idx that the start answer gave this boss.
    EXPECT_EQ(std::atoi(sent.body["MONSTER"][0]["idx"].asCString()), 41);
    EXPECT_EQ(std::atoi(sent.body["MONSTER"][0]["nMobHP"].asCString()), 0);

    Again();
    Tables(2000);
    Guild(kStrong, true);
    Outcome second = Play([] { RaidStart(400); }, eHttp_GuildRaidResult);
    EXPECT_EQ(second.frames, o.frames);
    EXPECT_EQ(second.result, o.result);
}

TEST_F(ModeFlowTest, ALostRaidCarriesTheBossesRemainingHitPoints) {
    // One unit with 60 hit points meets a boss with an offence of 150. The table gives the boss
    // 9000 hit points but the answer 5000, and the checks below measure against 5000.
    Tables(30, 9000);
    Guild(kWeak, false);
    Outcome o = Play([] { RaidStart(5000); }, eHttp_GuildRaidResult);
    ASSERT_FALSE(o.result.empty()) << "stuck in state " << o.state << " after " << o.frames << " frames";
    EXPECT_EQ(o.state, eSTAGE_STATE_STAGE_FAIL);
    const auto sent = Sent(eHttp_GuildRaidResult);
    EXPECT_EQ(sent.Int("GiveUp"), 0);
    ASSERT_EQ(sent.body["MONSTER"].size(), 1u);
    int left = std::atoi(sent.body["MONSTER"][0]["nMobHP"].asCString());
    // The party hurt the boss before it fell; what is left goes to the server and stays in the model.
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 5000);
    // The model must hold the same figure that was sent.
    EXPECT_EQ(g_pNGuildInfo->GetRaidMobInfoIdx(0)->nMobHP, left);
    EXPECT_EQ(g_pNLobby->m_ReturnType, 0);
}

// --- guild battle

void GuildPvPStart(int enemySpecies) {
    NJson::Value answer = testsupport::AnswerWriter::Result(
        {"Result", "1", "GameKey", "gvg-key", "DestGuildName", "Rivals", "DestGuildLev", "3", "nID",
         std::to_string(enemySpecies), "UID", "900", "Lev", "1", "NickName", "Boss"});
    answer["MONSTER"] = Rows({{"nID", std::to_string(enemySpecies), "UID", "901", "Lev", "1"},
                              {"nID", std::to_string(enemySpecies), "UID", "902", "Lev", "1"}});
    g_Http->parsing(eHttp_GuildPvPStart + 1, NJsonWriteStyled(answer), false);
}

TEST_F(ModeFlowTest, GuildBattleAgainstTheAnswersGuildIsWonAndReported) {
    Tables(2000);
    Guild(kStrong, true);
    Outcome o = Play([] { GuildPvPStart(kWeak); }, eHttp_GuildPvPResult);
    ASSERT_FALSE(o.result.empty()) << "stuck in state " << o.state << " after " << o.frames << " frames";
    EXPECT_EQ(o.state, eSTAGE_STATE_RESULT);
    // Three opponents with doubled hit points; my side is my leader and the other raid member's.
    EXPECT_EQ(g_pNStage->GetMonsterMgr()->GetMaxHP(), 3 * 60 * 2);
    EXPECT_EQ(g_pNStage->GetPlayerMgr()->GetMaxHP(), 2 * 900 * 2);
    const auto sent = Sent(eHttp_GuildPvPResult);
    EXPECT_EQ(sent.body["KEY"].asString(), "gvg-key");
    EXPECT_EQ(sent.Int("bWin"), 1);

    Again();
    Tables(2000);
    Guild(kStrong, true);
    Outcome second = Play([] { GuildPvPStart(kWeak); }, eHttp_GuildPvPResult);
    // The whole setup was repeated after Again, so equal frames and an equal body show that
    // nothing of the first battle leaks into the second.
    EXPECT_EQ(second.frames, o.frames);
    EXPECT_EQ(second.result, o.result);
}

}  // namespace
