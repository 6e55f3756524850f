// The in-battle display, the monster bars, buff slots and pause window, built from the sample data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/NKoAniAction.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NUiGameBuff.h"
#include "battle/NUiGameMobHp.h"
#include "battle/NUiGamePause.h"
#include "lobby/NLobby.h"
#include "support/SampleBattle.h"
#include "ui/NUiButton.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

namespace {

using testsupport::SampleBattleTest;

std::string Text(NUiGame* ui, int tag) {
    auto* t = dynamic_cast<NUiText*>(ui->GetFindTagUi(tag));
    return t && t->GetText() ? t->GetText() : "<none>";
}
// Reads the pane's own flag and not its parents'; OnScreen below covers the whole chain. A missing
// pane counts as not shown, so expecting false here does not prove that the tag exists.
bool Shown(NUiGame* ui, int tag) {
    NUiPane* p = ui->GetFindTagUi(tag);
    return p && p->isVisible();
}
// A missing bar gives -1, which lies outside the 0 to 1 range of a fill and so cannot match an
// expected rate.
float Rate(NUiGame* ui, int tag) {
    auto* b = dynamic_cast<NUiProgressBar*>(ui->GetFindTagUi(tag));
    return b ? b->GetRate() : -1;
}
// Matches by substring, so the folder and extension of the recorded effect do not matter. The
// count runs over everything recorded so far in the test, not since the last call.
int Sounds(const testsupport::RecordingStageAudio& audio, const std::string& name) {
    return static_cast<int>(
        std::count_if(audio.effects.begin(), audio.effects.end(),
                      [&](const std::string& f) { return f.find(name) != std::string::npos; }));
}

// Shown with all its parents and wholly inside the 600 x 960 screen.
bool OnScreen(engine::Node* node) {
    if (!node) return false;
    // A node can be flagged visible under a hidden parent, so the walk goes up to the root and
    // stops at the first hidden one.
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // The world box takes in the position and scale of the parents, which a shrunken slot needs to
    // be measured as it is drawn. A box that touches an edge still counts as inside.
    const engine::Rect box = node->worldBoundingBox();
    return box.getMinX() >= 0 && box.getMaxX() <= 600 && box.getMinY() >= 0 && box.getMaxY() <= 960;
}

class DisplayTest : public SampleBattleTest {};

TEST_F(DisplayTest, QuestBattleShowsItsStageHitPointsAndOneSlotPerUnit) {
    // The numbers are record ids of the character table, in party order.
    Party({1, 4, 7});
    StartBattle(eGAME_MODE_QUEST);
    NUiGameBasic* ui = Basic();
    EXPECT_TRUE(ui->isVisible());
    EXPECT_EQ(Text(ui, 7), "1-1 Cinder Road");
    EXPECT_TRUE(Shown(ui, 18));   // pause
    EXPECT_FALSE(Shown(ui, 79));  // no duel header
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    ASSERT_EQ(party->GetPlayerCount(), 3);
    // The battle starts at full hit points, so the same number stands on both sides of the slash.
    const std::string hp = std::to_string(party->GetMaxHP());
    EXPECT_EQ(Text(ui, 23), hp + " / " + hp);
    // The widgets of a slot repeat with 1000 added to the tag: slot 0 has 41, slot 1 has 1041,
    // slot 3 has 3041. A quest lays out four slots although three units are present, and tag 4041
    // must not exist.
    for (int slot = 0; slot < 4; ++slot) EXPECT_NE(ui->GetFindTagUi(41 + 1000 * slot), nullptr) << slot;
    EXPECT_EQ(ui->GetFindTagUi(41 + 4000), nullptr);
    // Each unit's counter shows in its own slot; nobody is marked before the first turn.
    EXPECT_EQ(Text(ui, 51), std::to_string(party->GetPlayerAtIndex(0)->GetCurTurn()));
    EXPECT_FALSE(Shown(ui, 42));
    EXPECT_FALSE(Shown(ui, 62));  // the first round has no boss
    // Hit points taken show at once in the text and the bar.
    party->SetCurHP(party->GetMaxHP() / 2);
    // No frame runs after SetCurHP, so the fill has to be set by the call itself. The tolerance
    // covers an odd maximum, whose half is rounded down.
    EXPECT_NEAR(Rate(ui, 20), 0.5f, 0.01f);
    // The pause window and the result screen wait hidden.
    EXPECT_FALSE(Pause()->isVisible());
    EXPECT_FALSE(Result()->isVisible());
}

TEST_F(DisplayTest, DuelShowsBothSidesAndThreeSlots) {
    Party({1, 4, 7});
    // The opponent's name and units go into the account model before the battle starts, so that
    // they are there when the duel header is filled.
    g_pNMyInfo->m_BattleNickName = "Rival";
    stPlayerInfo foe;
    foe.nTableID = 10;
    g_pNMyInfo->AddBattlePlayerInfo(foe);
    StartBattle(eGAME_MODE_PVP);
    NUiGameBasic* ui = Basic();
    EXPECT_FALSE(Shown(ui, 18));
    EXPECT_FALSE(Shown(ui, 5));
    EXPECT_FALSE(Shown(ui, 12));
    EXPECT_EQ(Text(ui, 84), "Tester");
    EXPECT_EQ(Text(ui, 88), "Rival");
    // Three slots stand 120 apart from x 118, which puts them at 118, 238 and 358.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ui->GetFindTagUi(41 + 1000 * i)->getPositionX(), 118 + 120 * i);
    EXPECT_EQ(ui->GetFindTagUi(41 + 3000), nullptr);
    // The stage bar does not move in a duel.
    ui->SetRound(2, 3);
    // In a quest SetRound sets the bar moving, and IsAutoRate stays true until it arrives. Here
    // the call must leave it at rest.
    EXPECT_FALSE(ui->getpBarStage()->IsAutoRate());
}

TEST_F(DisplayTest, GuildModesAddALargeSlotForTheUnitWhoseTurnItIs) {
    RaidParty(7);
    StartBattle(eGAME_MODE_GUILD_RAID);
    NUiGameBasic* ui = Basic();
    // Seven units get seven small slots plus the large one, so the large slot has index 7 and its
    // button has tag 7041.
    EXPECT_EQ(ui->GetSlotCount(), 8);
    NUiPane* last = ui->GetFindTagUi(41 + 7000);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->getScale(), 1.0f);
    // The large slot keeps full size while the small ones are scaled down; the scale tells the two
    // kinds apart.
    EXPECT_FLOAT_EQ(ui->GetFindTagUi(41)->getScale(), 0.58f);
    // Slot 5 starts the second row.
    EXPECT_FLOAT_EQ(ui->GetFindTagUi(41 + 4000)->getPositionY(), ui->GetFindTagUi(41)->getPositionY());
    // Slots 0 to 4 share one height and slot 5 drops to the next row, so the break comes after
    // five.
    EXPECT_LT(ui->GetFindTagUi(41 + 5000)->getPositionY(), ui->GetFindTagUi(41 + 4000)->getPositionY());
    EXPECT_FLOAT_EQ(ui->GetFindTagUi(41 + 5000)->getPositionX(), 172);  // the template's own x
    for (int slot = 0; slot < 8; ++slot) EXPECT_TRUE(OnScreen(ui->GetFindTagUi(41 + 1000 * slot))) << slot;
    // A raid has no rounds to count: the round counter stays off screen with the stage bar.
    ui->OnStageBarAutoEnd(nullptr, 0);
    // OnScreen is used instead of Shown because the counter's own flag may still be set while a
    // parent is hidden or the pane lies outside the screen.
    EXPECT_FALSE(OnScreen(ui->GetFindTagUi(11)));
    EXPECT_TRUE(Shown(ui, 18));
    EXPECT_FALSE(Shown(ui, 12));
    // The last slot follows the turn unit.
    ui->SetPlayerOrder(2);
    EXPECT_TRUE(Shown(ui, 42 + 7000));
    EXPECT_TRUE(Shown(ui, 42 + 2000));
    ui->SetPlayerOrder(-1);
    EXPECT_FALSE(Shown(ui, 42 + 7000));
    EXPECT_FALSE(Shown(ui, 42 + 2000));
}

TEST_F(DisplayTest, GuildBattleSlotsStayOnScreen) {
    RaidParty(4);
    StartBattle(eGAME_MODE_GUILD_PVP);
    NUiGameBasic* ui = Basic();
    // Four units and the large slot make five. The count is asserted first so that the loop covers
    // exactly the slots that were laid out.
    ASSERT_EQ(ui->GetSlotCount(), 5);
    for (int slot = 0; slot < 5; ++slot) EXPECT_TRUE(OnScreen(ui->GetFindTagUi(41 + 1000 * slot))) << slot;
}

TEST_F(DisplayTest, ComboSlidesInPicksItsPictureAndSlidesOut) {
    Party({1});
    StartBattle(eGAME_MODE_QUEST);
    NUiGameBasic* ui = Basic();
    NUiPane* pane = ui->getpPaneCombo();
    ui->SetCombo(0);  // already out: nothing runs
    // The slide runs as an action under this tag, so a null result shows that no movement was
    // started for a combo that is already out of view.
    EXPECT_EQ(pane->getActionByTag(NUiGameBasic::kComboActionTag), nullptr);
    // The frame is compared only when a picture is expected; -1 is a filler for the case without
    // one.
    struct Case {
        int combo;
        bool picture;
        int frame;
    };
    // The values sit on the borders: 4 has no picture and 5 has the first, 14 still shows frame 12
    // and 15 moves to 13. 40 shows that the last picture is kept for higher combos.
    for (Case c : {Case{4, false, -1}, Case{5, true, 11}, Case{14, true, 12}, Case{15, true, 13},
                   Case{40, true, 13}}) {
        // No frame runs between the cases, so the later calls arrive while the slide in is still
        // under way. The pane must nevertheless come to rest exactly at kComboInX.
        ui->SetCombo(c.combo);
        EXPECT_EQ(ui->getpNumCombo()->GetNumber(), c.combo);
        EXPECT_EQ(ui->getpPaneComboImg()->isVisible(), c.picture) << c.combo;
        if (c.picture) {
            EXPECT_EQ(ui->getpPaneComboImg()->GetSprIdx(), c.frame) << c.combo;
        }
    }
    Frames(40);
    EXPECT_FLOAT_EQ(pane->getPositionX(), NUiGameBasic::kComboInX);
    // The number moves as well when the combo changes, so its resting height is checked once the
    // actions had time to finish.
    EXPECT_FLOAT_EQ(ui->getpNumCombo()->getPositionY(), 13);
    ui->SetCombo(0);
    Frames(40);
    EXPECT_FLOAT_EQ(pane->getPositionX(), NUiGameBasic::kComboOutX);
}

TEST_F(DisplayTest, BossBarsByMode) {
    RaidParty(3);
    StartBattle(eGAME_MODE_GUILD_RAID);
    NUiGameBasic* ui = Basic();
    // The two arguments choose the frame and the boss picture: 2 and 1 give frames 23 and 5. A
    // first argument of 0, used at the end, takes the whole boss pane away.
    ui->SetMobHpType(2, 1);
    EXPECT_TRUE(Shown(ui, 62));
    EXPECT_EQ(ui->getpPaneBossHP()->GetSprIdx(), 23);
    EXPECT_EQ(ui->getpPaneBoss()->GetSprIdx(), 5);
    struct Case {
        int cur, max;
        float rates[4];  // -1: hidden
        const char* text;
    };
    // Four stacked bars hold a quarter of the hit points each. 60 of 100 is 2.4 quarters: two full
    // bars, one at 0.4 and the fourth hidden. 10 of 100 is 0.4 of the first bar. 0 of 0 must not
    // divide by zero and leaves the first bar shown but empty.
    const Case cases[] = {
        {60, 100, {1, 1, 0.4f, -1}, "60.00%"},
        {100, 100, {1, 1, 1, 1}, "100.00%"},  // four of four bars: the last is full, none read past it
        {250, 100, {1, 1, 1, 1}, "100.00%"},  // server hit points above the table's maximum
        {10, 100, {0.4f, -1, -1, -1}, "10.00%"},
        {0, 0, {0, -1, -1, -1}, "0.00%"},
    };
    // All cases run on the same display, so going from 250 down to 10 also checks that bars shown
    // earlier are hidden again.
    for (const Case& c : cases) {
        ui->SetMobHp(c.cur, c.max);
        EXPECT_EQ(Text(ui, 69), c.text) << c.cur;
        for (int i = 0; i < 4; ++i) {
            // A hidden bar is checked for its visibility alone, since its fill carries no meaning.
            if (c.rates[i] < 0) {
                EXPECT_FALSE(Shown(ui, 63 + i)) << c.cur << " bar " << i;
            } else {
                EXPECT_TRUE(Shown(ui, 63 + i)) << c.cur << " bar " << i;
                EXPECT_NEAR(Rate(ui, 63 + i), c.rates[i], 0.001f) << c.cur << " bar " << i;
            }
        }
    }
    ui->SetMobHpType(0, 0);
    EXPECT_FALSE(Shown(ui, 62));
}

TEST_F(DisplayTest, QuestBossBarIsOneLayer) {
    Party({1});
    StartBattle(eGAME_MODE_QUEST);
    NUiGameBasic* ui = Basic();
    ui->SetMobHpType(1, 0);
    EXPECT_EQ(ui->getpPaneBoss()->GetSprIdx(), 6);
    // A quest boss has a single bar for the whole amount, so 30 of 120 fills it to 0.25 and the
    // second layer stays hidden. The text gives the plain numbers, not the raid's percentage.
    ui->SetMobHp(30, 120);
    EXPECT_EQ(Text(ui, 69), "30 / 120");
    EXPECT_NEAR(Rate(ui, 63), 0.25f, 0.001f);
    EXPECT_FALSE(Shown(ui, 64));
}

TEST_F(DisplayTest, StageBarCountsRoundsAndPutsOutItsLightInTheLast) {
    Party({1});
    StartBattle(eGAME_MODE_QUEST);
    NUiGameBasic* ui = Basic();
    const int last = g_pNStageInfo->GetMaxRound();
    // With a single round the first would also be the last, and the light could not be seen both
    // on and off.
    ASSERT_GE(last, 2);
    // The stage's own round is set along with the display's, so the two agree whichever of them is
    // read when the bar arrives.
    g_pNStage->SetRound(1);
    ui->SetRound(1, last);
    // The counter and the light are checked after the bar has come to rest, because the handler
    // for its arrival takes part in updating them.
    ASSERT_TRUE(RunUntil([&] { return !ui->getpBarStage()->IsAutoRate(); }, 120));
    EXPECT_EQ(Text(ui, 11), "1/" + std::to_string(last));
    EXPECT_TRUE(ui->getpPaneStageLight()->isVisible());
    g_pNStage->SetRound(last);
    ui->SetRound(last, last);
    ASSERT_TRUE(RunUntil([&] { return !ui->getpBarStage()->IsAutoRate(); }, 120));
    EXPECT_EQ(Text(ui, 11), std::to_string(last) + "/" + std::to_string(last));
    EXPECT_FALSE(ui->getpPaneStageLight()->isVisible());
    EXPECT_FLOAT_EQ(ui->getpBarStage()->GetRate(), 1.0f);
}

TEST_F(DisplayTest, SlotCounterMarkers) {
    Party({1, 4});
    StartBattle(eGAME_MODE_QUEST);
    NUiGameBasic* ui = Basic();
    NObject_Player* unit = g_pNStage->GetPlayerMgr()->GetPlayerAtIndex(1);
    ASSERT_NE(unit, nullptr);
    // The marker's animation is an action with tag 100 on the pane. If none is running the result
    // is -1, which is no motion index.
    auto readyMotion = [&] {
        auto* a = dynamic_cast<NKoAniAction*>(ui->GetFindTagUi(1049)->getActionByTag(100));
        return a ? a->GetCurMotionIndex() : -1;
    };
    // A counter of 7 uses pane 1048 and a counter of 3 the animated pane 1049, never both
    // together. No frame has run yet, so the scale of 1.5 is the start of the pop.
    unit->SetCurTurn(7);
    EXPECT_TRUE(Shown(ui, 1048));
    EXPECT_FALSE(Shown(ui, 1049));
    EXPECT_FLOAT_EQ(ui->GetFindTagUi(1048)->getScale(), 1.5f);
    EXPECT_EQ(Text(ui, 1051), "7");
    unit->SetCurTurn(3);
    EXPECT_TRUE(Shown(ui, 1049));
    EXPECT_FALSE(Shown(ui, 1048));
    EXPECT_EQ(readyMotion(), 5);
    EXPECT_EQ(Text(ui, 1051), "3");
    // At zero the number gives way to "OK" and the same animated pane changes from motion 5 to
    // motion 3.
    unit->SetCurTurn(0);
    EXPECT_EQ(Text(ui, 1051), "OK");
    EXPECT_EQ(readyMotion(), 3);
    // The flag is set on the unit before the slot is refreshed. The armed look then replaces the
    // counter text, so 1051 has to disappear.
    unit->bUseTurn = true;
    ui->SetPlayerTurn(1, 1);
    EXPECT_TRUE(Shown(ui, 1044));
    EXPECT_TRUE(Shown(ui, 1050));
    EXPECT_FALSE(Shown(ui, 1051));
    // Slot 0 was left alone.
    EXPECT_EQ(Text(ui, 51), std::to_string(g_pNStage->GetPlayerMgr()->GetPlayerAtIndex(0)->GetCurTurn()));
}

TEST_F(DisplayTest, TappingASlotArmsOnlyTheReadyTurnUnit) {
    Party({1, 4});
    StartBattle(eGAME_MODE_QUEST);
    NUiGameBasic* ui = Basic();
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    // The stage and attack states are set by hand, since no frame runs here to bring the battle to
    // the point where a tap may arm a unit.
    g_pNStage->SetStageState(eSTAGE_STATE_TURN_PLAYER);
    party->SetAttackState(eATTACK_STATE_READY);
    NObject_Player* turn = party->GetPlayerAtIndex(0);
    auto* mine = dynamic_cast<NUiButton*>(ui->GetFindTagUi(41));
    auto* other = dynamic_cast<NUiButton*>(ui->GetFindTagUi(1041));
    ASSERT_TRUE(mine && other);
    EXPECT_EQ(ui->GetPlayerIndexFromBtn(other), 1);

    // The other unit is made ready on purpose: with its counter at 0, the refusal can come only
    // from its not having the turn.
    party->GetPlayerAtIndex(1)->SetCurTurn(0);
    ui->OnPlayerBtn(other, eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_FALSE(party->GetPlayerAtIndex(1)->bUseTurn);

    turn->SetCurTurn(2);
    ui->OnPlayerBtn(mine, eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_FALSE(turn->bUseTurn);
    // Exactly one such sound means that the tap on the other unit's slot did not play it, as the
    // count covers both taps.
    EXPECT_EQ(Sounds(audio, "FX_monsterslot_01"), 1);

    turn->SetCurTurn(0);
    ui->CheckShowOKArrow();
    EXPECT_TRUE(ui->getpArrowNode()->isVisible());
    // The tap is a switch. The first arms the unit and takes the arrow away, the second disarms it
    // and brings the arrow back.
    ui->OnPlayerBtn(mine, eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_TRUE(turn->bUseTurn);
    EXPECT_EQ(Sounds(audio, "FX_quirboshot_01"), 1);
    EXPECT_FALSE(ui->getpArrowNode()->isVisible());  // no arrow over an armed unit
    ui->OnPlayerBtn(mine, eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_FALSE(turn->bUseTurn);
    EXPECT_TRUE(ui->getpArrowNode()->isVisible());
}

TEST_F(DisplayTest, RefusedAutoPlayShowsItsTipAndKeepsTheSwitch) {
    Party({1});
    StartBattle(eGAME_MODE_QUEST);  // stage 101 was never cleared
    NUiGameBasic* ui = Basic();
    ui->OnAiBtn(ui->getpBtnAi(), eUI_EVENT_TOUCH_UP_INSIDE);
    // A refusal must leave both the party's mode and the button's animation off, or the display
    // would promise play that does not happen.
    EXPECT_FALSE(g_pNStage->GetPlayerMgr()->GetAiMode());
    EXPECT_FALSE(ui->getpPaneAiAni()->isVisible());
    NUiPane* tip = ui->getUiPaneNoAiTip();
    EXPECT_TRUE(tip->isVisible());
    Frames(80);  // 1.33 s: still up
    EXPECT_TRUE(tip->isVisible());
    // That makes 130 frames, about 2.17 s, so the tip has to go away by itself between 1.33 s and
    // then.
    Frames(50);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(DisplayTest, PauseWindowButtons) {
    Party({1});
    StartBattle(eGAME_MODE_QUEST);
    NUiGamePause* pause = Pause();
    // Four buttons stand 144 apart, starting at x 84.
    for (auto [tag, x] : {std::pair{3, 84.0f}, {5, 228.0f}, {7, 372.0f}, {9, 516.0f}})
        EXPECT_FLOAT_EQ(pause->GetFindTagUi(tag)->getPositionX(), x) << tag;
    Basic()->OnPauseBtn(Basic()->getpBtnPause(), eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_TRUE(g_pNStage->IsPause());
    EXPECT_TRUE(pause->isVisible());
    popups.asked.clear();  // the pause tutorial
    // These three buttons just ask for a confirmation. The type and contents id tell the questions
    // apart, and the size is asserted before the list is indexed.
    pause->OnExitBtn(nullptr, eUI_EVENT_TOUCH_UP_INSIDE);
    pause->OnWorld(nullptr, eUI_EVENT_TOUCH_UP_INSIDE);
    pause->OnLobby(nullptr, eUI_EVENT_TOUCH_UP_INSIDE);
    ASSERT_EQ(popups.asked.size(), 3u);
    EXPECT_EQ(popups.asked[0].type, 36);
    EXPECT_EQ(popups.asked[0].contentsId, 1161);
    EXPECT_EQ(popups.asked[1].type, 38);
    EXPECT_EQ(popups.asked[1].contentsId, 1296);
    EXPECT_EQ(popups.asked[2].type, 37);
    EXPECT_EQ(popups.asked[2].contentsId, 1163);
    // None of the questions was answered, and continuing must still lift the pause and close the
    // window together.
    pause->OnContinueBtn(nullptr, eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_FALSE(g_pNStage->IsPause());
    EXPECT_FALSE(pause->isVisible());
}

TEST_F(DisplayTest, RaidPauseHasNoWorldButton) {
    RaidParty(2);
    StartBattle(eGAME_MODE_GUILD_RAID);
    NUiGamePause* pause = Pause();
    EXPECT_FALSE(Shown(pause, 7));
    // With the world button gone the other three are spread again, 180 apart from x 120, instead
    // of leaving a gap.
    for (auto [tag, x] : {std::pair{3, 120.0f}, {5, 300.0f}, {9, 480.0f}})
        EXPECT_FLOAT_EQ(pause->GetFindTagUi(tag)->getPositionX(), x) << tag;
}

// Builds single widgets under a node of the scene, without starting a battle, so a test can drive
// them by their own methods.
class OverlayTest : public SampleBattleTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the scene that receives the node belongs to it.
        SampleBattleTest::SetUp();
        root = engine::Node::create();
        // The widgets must hang in the running scene, or Frames and RunUntil would not advance
        // their actions.
        scene->addChild(root);
    }
    engine::Node* root = nullptr;
};

TEST_F(OverlayTest, BuffSlotsAndTheirEffect) {
    NUiGameBuff* buff = NUiGameBuff::create();
    root->addChild(buff);
    NUiPane* shield = buff->GetSlot(0).getUiPane();
    ASSERT_NE(shield, nullptr);
    buff->SetVisibleBuff(0, 3);
    EXPECT_TRUE(shield->isVisible());
    EXPECT_EQ(buff->GetSlot(0).getUiNumTrun()->GetNumber(), 3);
    // Zero turns hide the slot but leave its number as it was, so visibility and not the number
    // tells whether the buff is on.
    buff->SetVisibleBuff(0, 0);
    EXPECT_FALSE(shield->isVisible());
    EXPECT_EQ(buff->GetSlot(0).getUiNumTrun()->GetNumber(), 3);
    buff->SetVisibleBuff(1, 2);
    EXPECT_TRUE(buff->GetSlot(1).getUiPane()->isVisible());
    // Index 2 is accepted as a buff but has no slot, so the call must neither reach past the slots
    // nor show another one.
    buff->SetVisibleBuff(2, 5);  // no slot for the move buff
    EXPECT_FALSE(shield->isVisible());

    NUiPane* eff = buff->getUiPaneEff();
    NKoAniAction* ani = buff->getAniBuff();
    ASSERT_TRUE(eff && ani);
    // A shield hit shows its effect for a second, then its closing motion, then nothing.
    buff->SetVisibleBuffEff(0, 1.0f);
    EXPECT_TRUE(eff->isVisible());
    EXPECT_EQ(ani->GetCurMotionIndex(), 1);
    buff->SetHideBuffEff(2);  // not the effect that runs
    EXPECT_EQ(ani->GetCurMotionIndex(), 1);
    // The effect's time is fed in by hand: 0.6 s of the 1.0 s leaves motion 1 running, and the
    // next 0.4 s uses up the rest and starts the closing motion 2.
    buff->TickBuffEff(0.6f);
    EXPECT_EQ(ani->GetCurMotionIndex(), 1);
    buff->TickBuffEff(0.4f);
    EXPECT_EQ(ani->GetCurMotionIndex(), 2);
    // The closing motion plays on scene frames, not on TickBuffEff. Its end hides the pane and
    // pauses the animation.
    ASSERT_TRUE(RunUntil([&] { return !eff->isVisible(); }, 120));
    EXPECT_TRUE(ani->IsPause());
    // The move buff runs until it is removed.
    buff->SetVisibleBuffEff(2, 0);
    buff->TickBuffEff(5.0f);
    EXPECT_EQ(ani->GetCurMotionIndex(), 7);
    buff->SetHideBuffEff(2);
    EXPECT_EQ(ani->GetCurMotionIndex(), 8);
    // The power buff has no effect: a running one is put away.
    buff->SetVisibleBuffEff(1, 1.0f);
    EXPECT_FALSE(eff->isVisible());
}

TEST_F(OverlayTest, MonsterBarCountersInBothStyles) {
    NUiGameMobHp* bar = NUiGameMobHp::create();
    ASSERT_TRUE(bar->Init());
    root->addChild(bar);
    EXPECT_FALSE(bar->getpPaneTurnMain()->isVisible());
    bar->SetHp(25, 100);
    EXPECT_NEAR(bar->getUiBarHp()->GetRate(), 0.25f, 0.001f);
    // The plain number pops from 1.5 back to 1 in 0.2 s.
    bar->SetTurn(3);
    EXPECT_EQ(bar->getUiNumTurn()->GetNumber(), 3);
    EXPECT_FLOAT_EQ(bar->getUiNumTurn()->getScale(), 1.5f);
    // 15 frames are 0.25 s, a little more than the pop needs.
    Frames(15);
    EXPECT_FLOAT_EQ(bar->getUiNumTurn()->getScale(), 1.0f);

    // An opponent's unit shows the battle-turn mark.
    bar->SetVisibleTurn(false);
    bar->SetVisibleBtTurn(true);
    auto readyMotion = [&] {
        auto* a = dynamic_cast<NKoAniAction*>(bar->getpPaneOkAni()->getActionByTag(100));
        return a ? a->GetCurMotionIndex() : -1;
    };
    bar->SetTurn(0);
    EXPECT_EQ(std::string(bar->getpTextTurn()->GetText()), "OK");
    EXPECT_EQ(readyMotion(), 3);
    bar->SetTurn(4);
    EXPECT_EQ(std::string(bar->getpTextTurn()->GetText()), "4");
    EXPECT_EQ(readyMotion(), 5);
    EXPECT_FALSE(bar->getpPaneCircle()->isVisible());
    // A large counter swaps the animated pane for the circle, which starts its pop at 1.5. At 4
    // the animated pane was still in use.
    bar->SetTurn(12);
    EXPECT_TRUE(bar->getpPaneCircle()->isVisible());
    EXPECT_FALSE(bar->getpPaneOkAni()->isVisible());
    EXPECT_FLOAT_EQ(bar->getpPaneCircle()->getScale(), 1.5f);
    // Once the unit acts, the go animation takes the place of the counter text, whatever number
    // was set before.
    bar->SetTurnGo(true);
    EXPECT_TRUE(bar->getpPaneGoAni()->isVisible());
    EXPECT_FALSE(bar->getpTextTurn()->isVisible());
}

TEST_F(DisplayTest, MonstersCarryHitPointBarsAndBossesUseTheDisplay) {
    Party({1, 4});
    StartBattle(eGAME_MODE_QUEST);
    // Monsters are put on the field while the round starts, so frames have to run until the
    // monster layer has a child.
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
    ASSERT_TRUE(
        RunUntil([] { return g_pNStage->GetMonsterMgr()->GetMonsterLayer()->getChildrenCount() > 0; }));
    auto* mob =
        dynamic_cast<NObject_Monster*>(g_pNStage->GetMonsterMgr()->GetMonsterLayer()->getChildren()[0]);
    ASSERT_NE(mob, nullptr);
    ASSERT_NE(mob->getUiHp(), nullptr);
    // A monster of type 0 carries its own bar. The others hide it, as their hit points are shown
    // by the boss bar of the display.
    EXPECT_EQ(mob->getUiHp()->getUiPaneHp()->isVisible(), mob->eMobType == 0);
    mob->SetCurHP(mob->GetMaxHP() / 2);
    // Which monster comes first depends on the sample stage, so the fill is checked only if the
    // bar is in use.
    if (mob->eMobType == 0) {
        EXPECT_NEAR(mob->getUiHp()->getUiBarHp()->GetRate(), 0.5f, 0.02f);
    }
    // The turn counter is not tied to the bar: it must follow for a boss too.
    mob->SetCurTurn(2);
    EXPECT_EQ(mob->getUiHp()->getUiNumTurn()->GetNumber(), 2);
}

}  // namespace
