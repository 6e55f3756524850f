// The result screens, from the result (or its answer) to the way back to the lobby, in each mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NUiGameResult.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "support/SampleBattle.h"
#include "tools/lib/AnswerWriter.h"
#include "tools/lib/NguiWriter.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiText.h"

namespace {

std::string Text(NUiGame* ui, int tag) {
    auto* t = dynamic_cast<NUiText*>(ui->GetFindTagUi(tag));
    return t && t->GetText() ? t->GetText() : "<none>";
}
bool Shown(NUiGame* ui, int tag) {
    NUiPane* p = ui->GetFindTagUi(tag);
    return p && p->isVisible();
}
// Sends the event through the button itself, so the handler wired to it in the layout is tested
// too. The assertion ends this helper and not the calling test, which goes on with a recorded
// failure.
void Press(NUiGame* ui, int tag) {
    auto* b = dynamic_cast<NUiButton*>(ui->GetFindTagUi(tag));
    ASSERT_NE(b, nullptr) << tag;
    b->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
}

class ResultTest : public testsupport::SampleBattleTest {
protected:
    void SetUp() override {
        SampleBattleTest::SetUp();
        // The connector is renewed before and after each test, so that no request or answer state
        // passes from one result screen to the next.
        CSingleton<NHttpConnector>::ResetInstance();
    }
    void TearDown() override {
        CSingleton<NHttpConnector>::ResetInstance();
        SampleBattleTest::TearDown();
    }
    // Leaving for the lobby shows itself as this request, so counting it tells how often a screen
    // sent the player back.
    int WaysBack() const { return recorded.Count(eHttp_NormalStageEventList); }
    int Sounds(const std::string& name) const {
        return static_cast<int>(
            std::count_if(audio.effects.begin(), audio.effects.end(),
                          [&](const std::string& f) { return f.find(name) != std::string::npos; }));
    }
};

TEST_F(ResultTest, QuestResultRevealsEverythingThenGoesBackByItsButtons) {
    Party({1, 4});
    StartBattle(eGAME_MODE_QUEST);
    const int need = static_cast<int>(g_pNTblPlayerLevel->GetRecord(5)->nExp);
    g_pNStage->SetGold(1234);
    // The sum fits a level 5 account that already holds 80 experience. If the level needed 200,
    // the gain would be 130, the total 210, and 10 would be left over in level 6.
    g_pNStage->SetExp(need - 80 + 10);  // one level up
    // Three pick-ups of two kinds: equal ones are stacked, so two rows appear and the first shows
    // the number 2.
    for (int kind : {12, 13, 12}) g_pNStage->AddEvoItem(kind);
    g_pNStage->AddCapItem(9, 1);
    g_pNStage->AddCapItem(11, 4);
    g_pNStage->GetUiBattleMgr()->SetVisibleNormalResult();
    NUiGameResult* ui = Result();
    EXPECT_FALSE(Basic()->isVisible());
    EXPECT_TRUE(ui->isVisible());
    EXPECT_TRUE(Shown(ui, 1));
    EXPECT_FALSE(Shown(ui, 105));
    EXPECT_EQ(ui->GetItemRowCount(), 2);
    EXPECT_EQ(ui->GetCapsuleRowCount(), 2);
    // The end buttons come last in the sequence, so waiting for them lets the counts, the level up
    // and the capsules finish first.
    ASSERT_TRUE(RunUntil([&] { return Shown(ui, 96); })) << "the end buttons never came";
    EXPECT_EQ(Text(ui, 6), "1,234");
    EXPECT_EQ(ui->GetPlayerLevel(), 6);
    EXPECT_EQ(Text(ui, 12), g_pNTblString->GetString(66) + "6");
    EXPECT_GE(Sounds("FX_levelup_01"), 1);
    EXPECT_EQ(Text(ui, 76), "2");  // two of the first material
    // The party's slots: background by element (+ 5), edge frame of the element, one star per grade step.
    for (int i = 0; i < 2; ++i) {
        // A party slot takes up 18 tags: the first starts at 16, the second at 34, and the unused
        // third at 52.
        const int base = 16 + 18 * i;
        const TblChar* row = g_pNTblChar->GetRecord(i == 0 ? 1 : 4);
        EXPECT_TRUE(Shown(ui, base));
        EXPECT_EQ(ui->GetFindTagUi(base + 2)->GetSprIdx(), row->eAttribute + 5) << i;
        EXPECT_EQ(ui->GetFindTagUi(base + 4)->GetSprIdx(), row->eAttribute) << i;
        // Compares pointers, which relies on the sheet being shared: asking for the same file
        // again must return the same texture.
        EXPECT_EQ(ui->GetFindTagUi(base + 4)->GetPaneSheet(),
                  NSpriteTexture::createWithSamsFile("ui_ch_slot.nspr", false))
            << i;
        EXPECT_TRUE(Shown(ui, base + 8)) << i;
        EXPECT_EQ(ui->GetFindTagUi(base + 8)->GetSprIdx(), NUiHelper::GetStarSprIdx(row->nGrade)) << i;
        // The first star is shown for any grade, the second from nGrade 1 on, so the field counts
        // from zero.
        EXPECT_EQ(Shown(ui, base + 9), row->nGrade >= 1) << i;
    }
    EXPECT_FALSE(Shown(ui, 16 + 36));  // no third monster
    EXPECT_TRUE(Shown(ui, 82));        // both capsules opened onto their monsters
    EXPECT_TRUE(Shown(ui, 1082));
    EXPECT_EQ(Sounds("FX_capsuleopen_02"), 2);
    // A capsule is opened once, however often it is asked for.
    ui->PlayNextCapsuleOpen(1);
    ui->PlayNextCapsuleOpen(2);
    EXPECT_EQ(Sounds("FX_capsuleopen_02"), 2);
    EXPECT_EQ(WaysBack(), 0);

    struct Case {
        int button, code;
    };
    for (Case c : {Case{97, 3}, Case{99, 4}, Case{101, 1}, Case{103, 0}}) {
        // Set to a value that no button uses, so a press that does nothing cannot pass on the code
        // of the one before.
        g_pNLobby->m_ReturnType = -1;
        Press(ui, c.button);
        EXPECT_EQ(g_pNLobby->m_ReturnType, c.code) << c.button;
    }
    // Every press sends the way back again: a lost answer never leaves the player here.
    EXPECT_EQ(WaysBack(), 4);
}

TEST_F(ResultTest, LevelFillsStopAtTheLevelCap) {
    Party({1});
    // Close to the top level, with far more experience than the remaining levels take, so the fill
    // has to stop at the cap and not when the experience runs out.
    g_pNMyInfo->m_Rank = 98;
    g_pNMyInfo->m_CurExp = 0;
    StartBattle(eGAME_MODE_QUEST);
    g_pNStage->SetExp(100000000);
    g_pNStage->GetUiBattleMgr()->SetVisibleNormalResult();
    NUiGameResult* ui = Result();
    ASSERT_TRUE(RunUntil([&] { return Shown(ui, 96); }));
    Frames(60);  // the fills take a second and may outlast the steps after them
    EXPECT_EQ(ui->GetPlayerLevel(), NUiGameResult::kTopPlayerLevel);
    // The unit's cap comes from its own table row and is separate from the player's top level.
    const int cap = g_pNTblChar->GetRecord(1)->nMaxLevel;
    EXPECT_EQ(ui->GetPartyLevel(0), cap);
}

TEST_F(ResultTest, AScreenWithoutItsTitleAndPanesStillEndsOnItsButtons) {
    // A layout holding only the quest layout and its buttons; no animation can start the sequence.
    const std::string dir = testsupport::FreshTestDir("qb_result_bare_");
    testsupport::NguiLayout layout;
    // The second argument is the tag: 1 is the quest layout, 96 the group of end buttons and 103
    // the one button in it. Everything else the sequence asks for is missing.
    testsupport::NguiWidget root = testsupport::NguiBox(0, 1, 0, 0, 600, 960);
    testsupport::NguiWidget btns = testsupport::NguiBox(0, 96, 0, 0, 600, 100);
    btns.children.push_back(testsupport::NguiBox(1, 103, 300, 50, 120, 60));
    root.children.push_back(btns);
    layout.widgets.push_back(root);
    ASSERT_TRUE(testsupport::WriteNguiFile(dir + "gui_qb_result.ngui", layout));
    // The test folder is searched first, so its layout hides the sample one of the same name while
    // all other files still come from the sample data.
    engine::FileUtils::getInstance().setSearchPaths({dir, ResDir()});
    Party({1});
    StartBattle(eGAME_MODE_QUEST);
    // A capsule is won but the layout has no row to open it in; that step must be passed over and
    // not waited for.
    g_pNStage->AddCapItem(9, 1);
    g_pNStage->GetUiBattleMgr()->SetVisibleNormalResult();
    NUiGameResult* ui = Result();
    // 120 frames are about two seconds, a tight limit that a sequence waiting for an animation
    // would miss.
    ASSERT_TRUE(RunUntil([&] { return Shown(ui, 96); }, 120));
    Press(ui, 103);
    EXPECT_EQ(g_pNLobby->m_ReturnType, 0);
    EXPECT_EQ(WaysBack(), 1);
}

// One duel outcome in widget tags and return codes. buttons is the group whose appearance ends the
// count, title, money and total are panes to check, and again and done are the buttons with the
// codes they must leave.
struct DuelCase {
    const char* name;
    eGAME_MODE mode;
    bool won;
    int titleMotion;
    int buttons, title, money, total;
    int again, againCode, done, doneCode;
};

class DuelResultTest : public ResultTest, public ::testing::WithParamInterface<DuelCase> {};

TEST_P(DuelResultTest, CountsItsValuesThenShowsItsButtons) {
    const DuelCase& c = GetParam();
    Party({1, 4, 7});
    // The guild duel draws on the guild party, which is set up in addition to the ordinary one.
    if (c.mode == eGAME_MODE_GUILD_PVP) RaidParty(3);
    StartBattle(c.mode);
    NUiGameBattleMgr* mgr = g_pNStage->GetUiBattleMgr();
    // Both entry points get the same values, so the expected texts hold for either mode and just
    // the tags differ.
    if (c.mode == eGAME_MODE_PVP)
        mgr->SetVisibleBattleResult(c.won, 1500, 20, 3, 12345);
    else
        mgr->SetVisibleGuildPvPResult(c.won, 1500, 20, 3, 12345);
    NUiGameResult* ui = Result();
    EXPECT_FALSE(Basic()->isVisible());
    EXPECT_FALSE(Shown(ui, 1));
    EXPECT_TRUE(Shown(ui, c.title));
    NKoAniAction* ani = c.mode == eGAME_MODE_PVP ? ui->getAniBattle() : ui->getAniGuildPvP();
    ASSERT_NE(ani, nullptr);
    // Checked before any frame runs, as the title's motion is chosen when the screen opens.
    EXPECT_EQ(ani->GetCurMotionIndex(), c.titleMotion);
    ASSERT_TRUE(RunUntil([&] { return Shown(ui, c.buttons); })) << c.name;
    EXPECT_EQ(Text(ui, c.money), "1,500");
    EXPECT_EQ(Text(ui, c.total), "12,345");
    Press(ui, c.again);
    EXPECT_EQ(g_pNLobby->m_ReturnType, c.againCode);
    Press(ui, c.done);
    EXPECT_EQ(g_pNLobby->m_ReturnType, c.doneCode);
    EXPECT_EQ(WaysBack(), 2);
}

// In the first row, motion 1 plays, group 168 ends the count, the title is 106, the money 157 and
// the total 167; button 171 must leave code 5 and button 173 code 6. The lambda turns the name
// into the test's suffix, so it must consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, DuelResultTest,
    ::testing::Values(DuelCase{"pvp_lost", eGAME_MODE_PVP, false, 1, 168, 106, 157, 167, 171, 5, 173, 6},
                      DuelCase{"pvp_won", eGAME_MODE_PVP, true, 0, 168, 106, 157, 167, 171, 5, 173, 6},
                      DuelCase{"guild_won", eGAME_MODE_GUILD_PVP, true, 1, 251, 217, 240, 250, 252, 9, 254,
                               10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTest, PvPInformationButtonOpensTheOpponentsPartyAndStays) {
    Party({1, 4, 7});
    StartBattle(eGAME_MODE_PVP);
    g_pNStage->GetUiBattleMgr()->SetVisibleBattleResult(true, 10, 1, 1, 1);
    NUiGameResult* ui = Result();
    ASSERT_TRUE(RunUntil([&] { return Shown(ui, 168); }));
    // Unlike its neighbours this button leaves the battle result open: it asks for a popup and
    // must not send the way back.
    Press(ui, 169);
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().type, 23);
    EXPECT_TRUE(ui->isVisible());
    EXPECT_EQ(WaysBack(), 0);
}

TEST_F(ResultTest, RaidAnswerOpensTheRaidResult) {
    Party({1});
    RaidParty(3);
    StartBattle(eGAME_MODE_GUILD_RAID);
    g_pNGuildInfo->m_RaidCount = 2;
    g_pNGuildInfo->m_RaidMapID = 1;
    g_pNGuildInfo->m_RaidRemainMin = 95;
    g_pNGuildInfo->m_RaidBossHpPer = 37.5f;
    // The answer carries the new total, not the gain. 1250 after 1000 must therefore be shown as
    // 250, which requires the old amount to be read before it is replaced.
    g_pNMyInfo->m_Gold = 1000;
    // An answer is handed in under the id of its request plus one. Parsing it directly opens the
    // screen as a real answer would.
    g_Http->parsing(eHttp_GuildRaidResult + 1,
                    NJsonWriteStyled(testsupport::AnswerWriter::Result({"Result", "1", "Gold", "1250"})));
    NUiGameResult* ui = Result();
    ASSERT_TRUE(ui->isVisible());
    EXPECT_TRUE(Shown(ui, 177));
    ASSERT_TRUE(RunUntil([&] { return Shown(ui, 209); }));
    EXPECT_EQ(Text(ui, 183), NFormat::Str(g_pNTblString->GetString(1605).c_str(), 2));  // the tries left
    EXPECT_EQ(Text(ui, 201), "250");
    EXPECT_TRUE(Shown(ui, 199));
    EXPECT_TRUE(Shown(ui, 202));
    // The boss panel: the raid's name, its remaining time, its colour frames and the bosses' share left.
    const TblGuildRaid* raid = g_pNTblGuildRaid->GetRecord(g_pNGuildInfo->m_RaidMapID);
    ASSERT_NE(raid, nullptr);
    EXPECT_EQ(Text(ui, 204), raid->szName.c_str());
    EXPECT_EQ(Text(ui, 205), NHelper::GetConvertMinToHourString(g_pNGuildInfo->m_RaidRemainMin));
    EXPECT_EQ(ui->GetFindTagUi(203)->GetSprIdx(), raid->nMapID);
    // The same map id picks both frames, once as it is and once moved up by 22.
    EXPECT_EQ(ui->GetFindTagUi(206)->GetSprIdx(), raid->nMapID + 22);
    EXPECT_EQ(Text(ui, 208), "37.50%");
    Press(ui, 210);
    EXPECT_EQ(g_pNLobby->m_ReturnType, 8);
    Press(ui, 212);
    EXPECT_EQ(g_pNLobby->m_ReturnType, 7);
}

TEST_F(ResultTest, RaidWithoutGoldKeepsItsGoldHidden) {
    Party({1});
    RaidParty(2);
    StartBattle(eGAME_MODE_GUILD_RAID);
    // With no gold the gold pane is skipped, yet the sequence must go on to the boss panel and the
    // buttons.
    g_pNStage->GetUiBattleMgr()->SetVisibleRaidResult(0);
    NUiGameResult* ui = Result();
    ASSERT_TRUE(RunUntil([&] { return Shown(ui, 209); }));
    EXPECT_FALSE(Shown(ui, 199));
    EXPECT_TRUE(Shown(ui, 202));
}

TEST_F(ResultTest, AFailedRaidAnswerGoesBackWithoutAResultScreen) {
    Party({1});
    RaidParty(2);
    StartBattle(eGAME_MODE_GUILD_RAID);
    // A negative result must open no screen. Without one there is no button to press, so the way
    // back has to be sent at once, and just once.
    g_Http->parsing(eHttp_GuildRaidResult + 1,
                    NJsonWriteStyled(testsupport::AnswerWriter::Result({"Result", "-1"})));
    EXPECT_FALSE(Result()->isVisible());
    EXPECT_EQ(WaysBack(), 1);
}

}  // namespace
