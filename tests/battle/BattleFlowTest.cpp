// Whole battles played headless: the battle scene runs the stage frame by frame under a fixed dt and a
// seeded random source.
#include "BattleTestUtil.h"
#include "battle/NGameScene.h"
#include "battle/NItemMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"
#include "support/PopUpLayouts.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/StageWriter.h"

using namespace battletest;

namespace {

// Taken from the stage when the loop in Play ends. The state and frame count go into the failure
// message of a battle that got stuck, and the frames and gold serve to compare two runs.
struct Outcome {
    int frames = 0;
    int state = 0;
    int gold = 0;
    int kills = 0;
};

class BattleFlowTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The account, guild and other models outlive a test, so they are put back before any
        // table or party is filled in.
        testsupport::ResetModelState();
        NSingleton<NGuildInfo>::ResetInstance();
        // A fixed wall time keeps the real date out of the battle, so that a run can be repeated
        // exactly.
        engine::Clock::setWallSource([] { return std::time_t(1000); });
        // An account past its tutorials: a shown step pauses the battle until the player taps.
        for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, false);
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        ASSERT_TRUE(engine::Image::writePNG(Path("unit.png"), px.data(), 64, 64));
        // The resurrection offer of a lost battle is a message popup.
        ASSERT_TRUE(testsupport::WriteNguiFile(Path("gui_popup_msg.ngui"), testsupport::MsgPopUpLayout()));
        // One sheet of three equal sprites serves the whole cast: every character and monster row
        // has nResID 1, which leads to ch_0001_M.nspr.
        testsupport::NsprSheet sheet;
        sheet.image = "unit.png";
        testsupport::NsprSprite s;
        s.w = s.h = 60;
        sheet.sprites = {s, s, s};
        ASSERT_TRUE(testsupport::WriteNsprFile(Path("ch_0001_M.nspr"), sheet));
        ASSERT_TRUE(testsupport::WriteNsprFile(Path("select.nspr"), sheet));
    }
    void TearDown() override {
        // The wall source is static and would stay in force for later tests, so it is cleared even
        // before the base class tears down.
        engine::Clock::setWallSource(nullptr);
        BattleTest::TearDown();
    }

    // Party species 1 and 2, monsters 100 (ordinary) and 101 (boss); special stage 1 with the layout.
    void Tables(int mobHp, int mobOffence, int partyHp, int gold) {
        tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
        // The two species differ only in eAttribute, 0 for species 1 and 1 for species 2.
        for (int id : {1, 2})
            chars.Row({{"nID", id},
                       {"nHP", partyHp},
                       {"nOffence", 40},
                       {"nDensity", 1},
                       {"nMoveDist", 1500},
                       {"nTurn", 3},
                       {"nResID", 1},
                       {"eAttribute", id - 1}});
        Load(g_pNTblChar, chars);
        tblw::TableWriter mobs = tblw::Schema("tb_Mob.tbl");
        // The ordinary monster gives its 7 gold on every kill, which lets the test demand a
        // minimum sum.
        mobs.Row({{"nID", 100},
                  {"nHP", mobHp},
                  {"nOffence", mobOffence},
                  {"nDensity", 1},
                  {"nMoveDist", 1000},
                  {"nTurn", 2},
                  {"nResID", 1},
                  {"nDropPer", 100},
                  {"nGoldDropPer", 100},
                  {"nGold", 7}});
        // The boss has twice the hit points, 120 for a mobHp of 60, and no gold of its own, so it
        // does not count towards that minimum.
        mobs.Row({{"nID", 101},
                  {"eMobType", 1},
                  {"nHP", mobHp * 2},
                  {"nOffence", mobOffence},
                  {"nDensity", 1},
                  {"nMoveDist", 1000},
                  {"nTurn", 3},
                  {"nResID", 1}});
        Load(g_pNTblMob, mobs);
        tblw::TableWriter stages = tblw::Schema("tb_SpecialStage.tbl");
        stages.Row(
            {{"nID", 1}, {"nWorld", 2}, {"nStage", 1}, {"szStageFile", "st"}, {"nGold", gold}, {"nExp", 50}});
        Load(g_pNTblSpecialStage, stages);
        // Each inner list is a round and each entry starts with the monster id. Two ordinary
        // monsters come first, then one ordinary and the boss: four kills, three of them with
        // gold.
        ASSERT_TRUE(testsupport::WriteStageFile(
            Path("st.stage"), {{{100, 200, 700}, {100, 400, 700}}, {{100, 300, 650}, {101, 300, 800}}}));
    }
    void Party(int units) {
        for (int i = 0; i < units; ++i) {
            // Species alternate 1, 2, 1, and the server ids count up from 500. The same id ties
            // the unit to its party place below, and a result request reports it as SID1 to SID3.
            stPlayerInfo p(1 + i % 2, 1, 500 + i, 0, 0, 0, false, 0, 0, false);
            g_pNMyInfo->AddPlayerInfo(p);
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, i, 500 + i);
        }
        g_pNMyInfo->SetSelectPartyIdx(0);
        g_pNMyInfo->m_MaxCharSlot = 100;
    }
    // Runs the battle scene until a result request goes out (or the frame limit).
    Outcome Play(int limitFrames = 60 * 900) {
        // Mode, stage and auto play are set before the scene is created, as the scene starts the
        // battle from them.
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        EXPECT_TRUE(g_pNStage->SetStageID(1, false));
        g_pNGameConfig->SetAutoPlay(true);
        // Seeded before the scene exists, so that whatever is drawn while it is built repeats too.
        engine::Random::seed(11);
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = NGameScene::scene();
        EXPECT_NE(scene, nullptr);
        director->runWithScene(scene);
        Outcome o;
        // The first recorded result request ends the loop. A request left over from an earlier run
        // would therefore end it before a single frame.
        for (; o.frames < limitFrames && Results() == 0; ++o.frames) {
            director->mainLoop(kDt);
            // The failed state alone is not enough: the offer has to be open before it can be
            // declined. Without the answer the battle would wait until the frame limit.
            if (g_pNStage->GetStageState() == eSTAGE_STATE_STAGE_FAIL && g_pNPopUpMgr->GetPopUp(Popup(12)))
                g_pNStage->NotResurrectionProc();  // the resurrection popup's cancel
        }
        o.state = g_pNStage->GetStageState();
        o.gold = g_pNStage->GetGold();
        o.kills = g_pNStage->GetKillMonster() + g_pNStage->GetKillBoss();
        return o;
    }
    // Counts the result requests the game has sent out; no answer to them is needed.
    int Results() const { return recorded.Count(eHttp_GameResult); }
    static eUI_POPUP_TYPE Popup(int t) { return static_cast<eUI_POPUP_TYPE>(t); }

    testsupport::RecordedRequests recorded;
};

TEST_F(BattleFlowTest, AutoPlayClearsTwoRoundsAndReportsWhatWasGot) {
    Tables(60, 1, 500, 100);
    Party(3);
    Outcome o = Play();
    // Asserted before the request is read, because front() needs at least one entry.
    ASSERT_EQ(Results(), 1) << "stuck in state " << o.state << " after " << o.frames << " frames";
    EXPECT_EQ(o.state, eSTAGE_STATE_RESULT);
    EXPECT_EQ(o.kills, 4);
    EXPECT_EQ(g_pNStage->GetExp(), 50);
    const auto body = recorded.Of(eHttp_GameResult).front();
    EXPECT_EQ(body.Int("bClear"), 1);
    EXPECT_EQ(body.Int("Stage"), 1);
    EXPECT_EQ(body.Int("StageType"), 1);
    EXPECT_EQ(body.Int("SID1"), 500);
    EXPECT_EQ(body.Int("SID3"), 502);
    // The sum sent must be the stage's own total, whatever the random drops added to it.
    EXPECT_EQ(body.Int("DROPMONEY"), o.gold);
    // Three ordinary monsters drop 7 gold each; the reward coins add to that.
    EXPECT_GE(o.gold, 21);
    // The item list goes only when the battle picked items up.
    EXPECT_EQ(body.body.isMember("ITEM"), g_pNStage->GetEvoItemCount() > 0);
    // 0 is the return code after a cleared stage; the lost battle below leaves 1.
    EXPECT_EQ(g_pNLobby->m_ReturnType, 0);
}

// With nobody else on the field between rounds, auto play shoots at the field instead of waiting for a
// target that cannot come.
TEST_F(BattleFlowTest, AutoPlayOfALoneUnitGetsThroughTheRewardPhase) {
    Tables(60, 1, 500, 100);
    // A party of one leaves the field empty once a round's monsters are gone.
    Party(1);
    Outcome o = Play();
    ASSERT_EQ(Results(), 1) << "stuck in state " << o.state << " after " << o.frames << " frames";
    EXPECT_EQ(o.state, eSTAGE_STATE_RESULT);
    EXPECT_EQ(o.kills, 4);
}

TEST_F(BattleFlowTest, SameSeedSameBattle) {
    Tables(60, 1, 500, 100);
    Party(3);
    Outcome first = Play();
    ASSERT_EQ(Results(), 1);
    // The director is put back so that the second battle starts from a new scene. The records are
    // cleared as well, since Play would otherwise find the first result and stop at frame 0.
    // Tables and party stay the same for both runs.
    engine::Director::getInstance()->resetForTests();
    recorded.Clear();
    Outcome second = Play();
    ASSERT_EQ(Results(), 1);
    // An equal frame count is the sharper check: one different random draw on the way would most
    // likely shift the end of the battle.
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.gold, second.gold);
}

TEST_F(BattleFlowTest, AWipedOutPartyDeclinesTheReviveAndLoses) {
    // The odds are set so that the party cannot win: 10 hit points a unit against an offence of
    // 400, and an offence of 40 against 5000 hit points.
    Tables(5000, 400, 10, 100);
    Party(2);
    Outcome o = Play();
    ASSERT_EQ(Results(), 1) << "stuck in state " << o.state << " after " << o.frames << " frames";
    // After the declined offer the stage stays in the failed state and reports from there, without
    // passing to the result state.
    EXPECT_EQ(o.state, eSTAGE_STATE_STAGE_FAIL);
    const auto body = recorded.Of(eHttp_GameResult).front();
    EXPECT_EQ(body.Int("bClear"), 0);
    // A defeat leaves the gold out of the request altogether; it is not sent as 0.
    EXPECT_FALSE(body.body.isMember("DROPMONEY"));
    EXPECT_EQ(g_pNLobby->m_ReturnType, 1);
}

}  // namespace
