// Battles on the sample data set, played through the battle scene frame by frame with aimed touches: what
// the arena and the display show after the battle's own turns, pick-ups and deaths.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "anim/NKoAniAction.h"
#include "app/bridge/NIndicator.h"
#include "app/shell/NGameApp.h"
#include "battle/NEffectMgr.h"
#include "battle/NGameScene.h"
#include "battle/NItemMgr.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Item.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NUiGameBasic.h"
#include "engine/scene/Touch.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/AimedShot.h"
#include "support/Finger.h"
#include "support/FrameShapes.h"
#include "support/ReadableUi.h"
#include "support/SampleBattle.h"
#include "support/TutorialArrow.h"
#include "tools/lib/AnswerWriter.h"
#include "ui/NUiButton.h"
#include "ui/NUiResizePane.h"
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
bool IsSensor(const NBattleAttribute* a) {
    return a && a->pBody && a->pBody->GetFixtureList() && a->pBody->GetFixtureList()->IsSensor();
}

class SampleBattlePlayTest : public testsupport::SampleBattleTest {
protected:
    void SetUp() override {
        SampleBattleTest::SetUp();
        CSingleton<NHttpConnector>::ResetInstance();
        // An account past its tutorials: a shown step pauses the battle until the player taps.
        for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, false);
        g_pNMyInfo->m_MaxCharSlot = 100;
        g_pNMyInfo->m_UID = 100;
        // The battle scene seeds its chance from the wall clock.
        engine::Clock::setWallSource([] { return std::time_t(1000); });
    }
    void TearDown() override {
        engine::Clock::setWallSource(nullptr);
        SampleBattleTest::TearDown();
        CSingleton<NHttpConnector>::ResetInstance();
    }

    // The battle scene over the running scene, in the mode set up before.
    void Open() {
        engine::Scene* battle = NGameScene::scene();
        ASSERT_NE(battle, nullptr);
        engine::Director::getInstance()->runWithScene(battle);
    }
    void Quest(int stage) {
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        ASSERT_TRUE(g_pNStage->SetStageID(stage, true));
        Open();
    }
    // The guild battle's start answer: three enemies of one species, the first of them the master.
    void GuildBattle(int enemySpecies) {
        g_pNGuildInfo->m_MyGuild.nGuildID = 9;
        g_pNGuildInfo->m_MyGuild.nMasterUID = 900;
        NJson::Value answer = testsupport::AnswerWriter::Result(
            {"Result", "1", "GameKey", "gvg-key", "DestGuildName", "Rivals", "DestGuildLev", "3", "nID",
             std::to_string(enemySpecies), "UID", "800", "Lev", "5", "NickName", "Boss"});
        NJson::Value others(NJson::arrayValue);
        for (const char* uid : {"801", "802"})
            others.append(testsupport::AnswerWriter::Result(
                {"nID", std::to_string(enemySpecies), "UID", uid, "Lev", "5"}));
        answer["MONSTER"] = others;
        g_Http->parsing(eHttp_GuildPvPStart + 1, NJsonWriteStyled(answer), false);
    }

    bool Shoot() { return testsupport::ShootAtNearestEnemy(); }
    // Plays frame by frame, aiming whenever the party may, until `done` holds; whether it did.
    bool Play(const std::function<bool()>& done, int limit = 60 * 300) {
        if (done()) return true;
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (done()) return true;
            Shoot();
        }
        return false;
    }
    // Frames until the party may aim (without shooting).
    bool UntilAim(int limit = 60 * 60) {
        return RunUntil([] { return g_pNStage->GetPlayerMgr()->CanAim(); }, limit);
    }
    static int State() { return g_pNStage->GetStageState(); }
    static NObject_Monster* FirstMonster() { return g_pNStage->GetMonsterMgr()->GetMonsterAtIndex(0); }
    static std::vector<NObject_Effect*> Effects(int id) {
        std::vector<NObject_Effect*> found;
        for (const auto& e : g_pNStage->GetEffectMgr()->GetEffectArray())
            if (e->nObjID == id && e->bLive) found.push_back(e.get());
        return found;
    }
};

TEST_F(SampleBattlePlayTest, LootCountersFollowWhatTheBattleGets) {
    Party({1, 4, 7});
    Quest(101);
    NUiGameBasic* ui = Basic();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Text(ui, 13), "0");
    // Monsters' drops fly into their counters by themselves, long before the reward phase; each one
    // taken shows at once.
    ASSERT_TRUE(Play([] {
        return g_pNStage->GetGold() > 0 || g_pNStage->GetEvoItemCount() > 0 ||
               g_pNStage->GetCapItemCount() > 0;
    })) << "nothing was got, state "
        << State();
    EXPECT_NE(State(), eSTAGE_STATE_REWARD);
    EXPECT_NE(State(), eSTAGE_STATE_REWARD_EAT);
    EXPECT_EQ(Text(ui, 13), NHelper::GetCommaString(g_pNStage->GetGold()));
    EXPECT_EQ(Text(ui, 15), NHelper::GetCommaString(g_pNStage->GetEvoItemTotalGetCount()));
    int caps = 0;
    for (int kind : {9, 10, 11}) caps += g_pNStage->GetCapItemTotalGetCount(kind);
    EXPECT_EQ(Text(ui, 17), NHelper::GetCommaString(caps));
    EXPECT_TRUE(g_pNStage->GetEffectMgr()->GetGuildBattleWalls().empty());  // walls are the guild battle's
}

TEST_F(SampleBattlePlayTest, ABlackHoleEndsAfterItsLastTurnWithinTheRound) {
    Party({1, 4, 7});
    Quest(102);
    // The middle boss of the second round casts the black-hole skill of the sample table: two holes of
    // three turns, which last while it does.
    ASSERT_TRUE(Play([&] { return g_pNStage->GetMonsterMgr()->GetBossMonster() != nullptr; }));
    ASSERT_TRUE(UntilAim());
    engine::RefPtr<NObject_Monster> boss(g_pNStage->GetMonsterMgr()->GetBossMonster());
    ASSERT_NE(boss.get(), nullptr);
    boss->FireActiveSkill(18);
    // The party only grazes it, so that the caster outlives its holes.
    for (int i = 0; i < g_pNStage->GetPlayerMgr()->GetPlayerCount(); ++i)
        g_pNStage->GetPlayerMgr()->GetPlayerAtIndex(i)->nAttack = 1;
    std::vector<NObject_Effect*> holes = Effects(68);
    ASSERT_EQ(holes.size(), 2u);
    engine::RefPtr<NObject_Effect> hole(holes[0]);
    const int turns = hole->nLifeTurn;
    ASSERT_GT(turns, 0);
    // Every turn end of either side counts the holes down.
    int turnEnds = 0, last = State();
    ASSERT_TRUE(Play([&] {
        if (State() == eSTAGE_STATE_TURN_CHECK && last != eSTAGE_STATE_TURN_CHECK) ++turnEnds;
        last = State();
        return !hole->bLive;
    })) << "the hole outlived "
        << turnEnds << " turn ends";
    ASSERT_TRUE(boss->bLive) << "the hole went with its caster";
    EXPECT_EQ(turnEnds, turns);
    EXPECT_NE(State(), eSTAGE_STATE_ROUND_CLEAR);
    EXPECT_TRUE(Effects(68).empty());
}

TEST_F(SampleBattlePlayTest, APassThroughShotGoesThroughCircleWallsAndTheTurnEndsUnselected) {
    Party({4, 1, 7});  // species 4 passes through, species 1 does not
    Quest(101);
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    // A monster raises its circle walls while the first turn's banner shows.
    ASSERT_TRUE(RunUntil(
        [&] {
            return State() == eSTAGE_STATE_TURN_PLAYER && party->GetAttackState() == eATTACK_STATE_BANNER;
        },
        60 * 60));
    FirstMonster()->FireActiveSkill(19);
    std::vector<NObject_Effect*> walls = Effects(63);
    ASSERT_FALSE(walls.empty());
    engine::RefPtr<NObject_Effect_Atk> wall(dynamic_cast<NObject_Effect_Atk*>(walls[0]));
    ASSERT_NE(wall.get(), nullptr);
    ASSERT_TRUE(UntilAim());
    ASSERT_EQ(party->GetTurnPlayer()->nPassThrough, 1);
    EXPECT_TRUE(IsSensor(wall.get()));
    EXPECT_TRUE(Shown(Basic(), 42));  // the turn unit's slot is marked
    ASSERT_TRUE(Shoot());
    ASSERT_TRUE(RunUntil([&] { return State() != eSTAGE_STATE_TURN_PLAYER; }, 60 * 60));
    EXPECT_FALSE(Shown(Basic(), 42));  // nobody is marked between turns
    // The next unit does not pass through: the walls stand solid for it.
    ASSERT_TRUE(Play([&] { return party->CanAim(); }))
        << "state " << State() << ", party attack state " << party->GetAttackState() << ", monsters' "
        << g_pNStage->GetMonsterMgr()->GetAttackState();
    ASSERT_EQ(party->GetTurnPlayer()->nPassThrough, 0);
    if (wall->bLive) {
        EXPECT_FALSE(IsSensor(wall.get()));
    }
}

TEST_F(SampleBattlePlayTest, ATurnItemBesideTheShooterIsTakenAndFliesToItsCounter) {
    Party({1, 4, 7});
    Quest(101);
    ASSERT_TRUE(UntilAim());
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    NObject_Player* unit = party->GetTurnPlayer();
    unit->SetCurTurn(7);
    // The item lies beside the unit: its picture overlaps the unit, its anchor does not.
    const engine::Rect body = unit->boundingBox();
    engine::RefPtr<NObject_Item> item(g_pNStage->GetItemMgr()->CreateItem(4, engine::Vec2(), engine::Vec2()));
    ASSERT_NE(item.get(), nullptr);
    const engine::Size size = item->getContentSize();
    ASSERT_GT(size.width, 8);  // the animation's picture, not a point
    item->setPosition(engine::Vec2(body.getMaxX() + size.width * 0.3f, body.getMidY()));
    ASSERT_FALSE(body.containsPoint(item->getPosition()));
    ASSERT_TRUE(Shoot());
    ASSERT_TRUE(RunUntil([&] { return item->bEaten; }, 30)) << "the item was not taken";
    EXPECT_EQ(item->nEaterTag, unit->getTag());
    // It flies to the taker's turn counter, then counts the turns down.
    NUiPane* counter = Basic()->GetFindTagUi(48 + NUiGameBasic::kSlotTagStep * unit->getTag());
    ASSERT_NE(counter, nullptr);
    engine::Node* display = g_pNStage->GetDisplayLayer();
    const engine::Rect box = counter->worldBoundingBox();
    const engine::Vec2 target = (display->convertToNodeSpace(engine::Vec2(box.getMinX(), box.getMinY())) +
                                 display->convertToNodeSpace(engine::Vec2(box.getMaxX(), box.getMaxY()))) *
                                0.5f;
    // However short the way, the flight takes 0.4 s at least.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, unit->GetCurTurn() == 2; }, 120)) << "the item never arrived";
    EXPECT_GE(frames, 24);
    EXPECT_NEAR(item->getPositionX(), target.x, 1.0f);
    EXPECT_NEAR(item->getPositionY(), target.y, 1.0f);
    EXPECT_GT(target.y, 50);  // on the unit's slot, not the screen's corner
}

TEST_F(SampleBattlePlayTest, AMiddleBossWearsItsAuraAndTakesItsBarWithIt) {
    Party({1, 4, 7});
    Quest(102);  // the middle boss comes in the second round
    NObject_Monster* boss = nullptr;
    ASSERT_TRUE(Play([&] {
        boss = g_pNStage->GetMonsterMgr()->GetBossMonster();
        return boss != nullptr;
    })) << "no boss came, state "
        << State();
    engine::RefPtr<NObject_Monster> held(boss);
    EXPECT_EQ(boss->eMobType, 1);
    ASSERT_NE(boss->getAniBossAura(), nullptr);
    EXPECT_EQ(boss->getChildByTag(0), boss->getAniBossAura()->getTarget());
    // The glow stands round the boss's middle.
    engine::Node* aura = boss->getChildByTag(0);
    ASSERT_EQ(aura->getChildrenCount(), 1u);
    const engine::Rect glow = aura->getChildren()[0]->worldBoundingBox();
    const engine::Vec2 middle = boss->convertToWorldSpace(
        engine::Vec2(boss->getContentSize().width * 0.5f, boss->getContentSize().height * 0.5f));
    EXPECT_NEAR(glow.getMidX(), middle.x, 2.0f);
    EXPECT_NEAR(glow.getMidY(), middle.y, 2.0f);
    for (int i = 0; i < g_pNStage->GetMonsterMgr()->GetMonsterCount(); ++i) {
        NObject_Monster* mob = g_pNStage->GetMonsterMgr()->GetMonsterAtIndex(i);
        if (mob != boss) {
            EXPECT_EQ(mob->getAniBossAura(), nullptr);
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Shown(Basic(), 62); }, 120));
    // The boss falls to the party's shots; its bar goes while the round goes on.
    boss->SetCurHP(1);
    ASSERT_TRUE(Play([&] { return held->GetCurHP() < 1; })) << "the boss never fell";
    EXPECT_FALSE(Shown(Basic(), 62));
}

TEST_F(SampleBattlePlayTest, GuildBattleWallsStandAndComeBackAfterFourTurnEnds) {
    Party({1});
    RaidParty(3);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    GuildBattle(2);
    NEffectMgr* effects = g_pNStage->GetEffectMgr();
    ASSERT_TRUE(RunUntil([&] { return g_pNStage->GetPlayerMgr()->CanAim(); }, 60 * 60))
        << "no turn came, state " << State();
    const auto& walls = effects->GetGuildBattleWalls();
    ASSERT_EQ(walls.size(), 3u);  // the sample wall skill makes three
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(walls[i].Pos, engine::Vec2(150.0f * (i + 1), 570)) << i;
        NObject_Effect* wall = effects->GetEffectAtTag(walls[i].nTag);
        ASSERT_NE(wall, nullptr) << i;
        EXPECT_EQ(wall->nObjID, 66);
        EXPECT_EQ(wall->getPosition(), walls[i].Pos);
    }
    // The opponents wear the aura that bosses wear.
    NObject_Monster* foe = FirstMonster();
    ASSERT_NE(foe, nullptr);
    EXPECT_NE(foe->getAniBossAura(), nullptr);

    const int fallen = walls[1].nTag;
    effects->GetEffectAtTag(fallen)->DestroyProc();
    ASSERT_EQ(walls[1].nRegenCount, 4);
    int turnEnds = 0, last = State();
    ASSERT_TRUE(Play([&] {
        if (State() == eSTAGE_STATE_TURN_CHECK && last != eSTAGE_STATE_TURN_CHECK) ++turnEnds;
        last = State();
        return walls[1].nTag != fallen || State() == eSTAGE_STATE_STAGE_CLEAR ||
               State() == eSTAGE_STATE_STAGE_FAIL;
    })) << "state "
        << State();
    ASSERT_NE(walls[1].nTag, fallen) << "the battle ended after " << turnEnds << " turn ends";
    EXPECT_EQ(turnEnds, 4);
    engine::RefPtr<NObject_Effect> back(effects->GetEffectAtTag(walls[1].nTag));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->nObjID, 66);
    // It drops in again where it stood.
    ASSERT_TRUE(RunUntil([&] { return !back->getActionByTag(1); }, 120));
    EXPECT_LT(back->getPosition().distance(engine::Vec2(300, 570)), 12.0f);  // bodies may have nudged it
    EXPECT_EQ(walls[1].nRegenCount, -1);
}

namespace {

// A duel against a rival of three monsters, started by the server's answer as the duel's start request gets
// it.
void StartDuel() {
    NJson::Value answer = testsupport::AnswerWriter::Result(
        {"Result", "1", "GameKey", "pvp-key", "FID", "77", "NickName", "Rival", "Score", "12"});
    NJson::Value monsters(NJson::arrayValue);
    for (const char* species : {"2", "5", "8"})
        monsters.append(testsupport::AnswerWriter::Result({"nID", species, "Lev", "5"}));
    answer["MONSTER"] = monsters;
    g_Http->parsing(eHttp_PvPStart + 1, NJsonWriteStyled(answer), false);
}

}  // namespace

TEST_F(SampleBattlePlayTest, DuelOpponentsStandClearOfTheHeaderAndTheirBar) {
    Party({1, 4, 7});
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    StartDuel();
    ASSERT_TRUE(UntilAim()) << "state " << State();
    NUiGameBasic* ui = Basic();
    ASSERT_TRUE(Shown(ui, 79));
    ASSERT_TRUE(Shown(ui, 70));
    const engine::Rect header = ui->GetFindTagUi(79)->worldBoundingBox();
    const engine::Rect bar = ui->GetFindTagUi(70)->worldBoundingBox();
    NMonsterMgr* foes = g_pNStage->GetMonsterMgr();
    ASSERT_EQ(foes->GetMonsterCount(), 3);
    for (int i = 0; i < 3; ++i) {
        NObject_Monster* foe = foes->GetMonsterAtIndex(i);
        EXPECT_NE(foe->getAniBossAura(), nullptr) << i;
        engine::Node* body = foe->getChildByTag(2);
        ASSERT_NE(body, nullptr) << i;
        const engine::Rect box = body->worldBoundingBox();
        EXPECT_FALSE(box.intersectsRect(header)) << i;
        EXPECT_FALSE(box.intersectsRect(bar)) << i;
    }
}

// A duel has no pause window: the back key asks the game's exit question, and its words say that the
// confirm ends the game (the battle then counts as lost).
TEST_F(SampleBattlePlayTest, TheDuelsBackKeyAsksToExitTheGameAndItsConfirmEndsIt) {
    Party({1, 4, 7});
    Frames(1);
    StartDuel();
    ASSERT_TRUE(UntilAim()) << "state " << State();
    engine::Director::getInstance()->handleKeyBack();
    Frames(30);
    auto* question = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(2));
    ASSERT_NE(question, nullptr);
    const std::string words = Text(question, 5);
    EXPECT_EQ(words, g_pNTblString->GetString(1703));
    EXPECT_NE(words.find("Exit the game"), std::string::npos) << words;
    testsupport::Finger finger([this] { Frames(1); });
    finger.Tap(question->GetFindTagUi(6));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(SampleBattlePlayTest, ALongPressOnASlotShowsTheUnitsSkills) {
    Party({4, 1, 7});
    Quest(101);
    ASSERT_TRUE(UntilAim());
    NUiGameBasic* ui = Basic();
    auto* slot = dynamic_cast<NUiButton*>(ui->GetFindTagUi(41));
    ASSERT_NE(slot, nullptr);
    slot->sendActionsForControlEvents(eUI_EVENT_LONG_PRESS);
    ASSERT_TRUE(Shown(ui, 24));
    const TblChar* row = g_pNTblChar->GetRecord(4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ui->GetFindTagUi(32)->GetSprIdx(), row->eAttackType);
    const TblFriendSkill* friendSkill = g_pNTblFriendSkill->GetRecord(row->nFriendSkillID);
    ASSERT_NE(friendSkill, nullptr);
    EXPECT_EQ(ui->GetFindTagUi(33)->GetSprIdx(),
              NHelper::GetFriendSkillIconSprIdx(friendSkill->eType, row->eAttribute));
    const TblLeaderSkill* leader = g_pNTblLeaderSkill->GetRecord(row->nLeaderSkillID);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(Text(ui, 28), g_pNTblString->GetString(81) + " : " + leader->szName.c_str());
    const TblActiveSkill* active = g_pNTblActiveSkill->GetRecord(row->nActiveSkillID);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(Text(ui, 29),
              NFormat::Str(g_pNTblString->GetString(1099).c_str(), active->szName.str(), row->nTurn));
    EXPECT_EQ(Text(ui, 31), active->szDesc.c_str());
    slot->sendActionsForControlEvents(eUI_EVENT_DRAG_EXIT);
    EXPECT_FALSE(Shown(ui, 24));
}

}  // namespace

namespace {

using testsupport::Shape;

// A new player's first battle on a frame of each shape, played by aimed shots; each tutorial step the
// battle shows is read and passed as the player passes it, by a touch through the director.
class BattleTutorialArrows : public SampleBattlePlayTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        SampleBattlePlayTest::SetUp();
        if (HasFatalFailure()) return;
        NGameApp::ApplyFrameSize(float(GetParam().width), float(GetParam().height));
        g_pNMyInfo->ClearTutorialInfo();
        // A busy request another battle left unanswered would hold every touch off.
        NSingleton<NIndicator>::ResetInstance();
    }
    void TearDown() override {
        SampleBattlePlayTest::TearDown();
        NSingleton<NIndicator>::ResetInstance();
    }
    static NUiGamePopUpTutorial* Overlay() {
        auto* t = dynamic_cast<NUiGamePopUpTutorial*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_TUTORIAL));
        return t && t->IsShow() && !t->IsClosing() ? t : nullptr;
    }
    // What the arrow of a step points at, in world points, and how far above its top the arrow stands.
    static bool Target(NUiGamePopUpTutorial* t, int step, engine::Rect* box, float* raise) {
        NUiGameBasic* ui = Basic();
        *raise = 0;
        switch (step) {
            case 6: {
                // Drawn by the overlay in its own space.
                NUiResizePane* frame = t->getpRectBg();
                *box = engine::Rect(t->convertToWorldSpace(frame->getPosition()), frame->getContentSize());
                return true;
            }
            case 7:
                *raise = 20;
                *box = testsupport::WorldBox(ui->getpPaneEvo());
                return true;
            case 10:
                *box = testsupport::WorldBox(g_pNStage->GetMonsterMgr()->GetTurnMonster());
                return true;
            case 11:
                *raise = 30;
                *box = testsupport::WorldBox(ui->getpBarHP());
                return true;
            case 14:
                *box = engine::Rect(t->convertToWorldSpace(t->GetHole().origin), t->GetHole().size);
                return true;
            default:
                return false;
        }
    }
};

TEST_P(BattleTutorialArrows, EachStepsArrowPointsAtWhatItExplains) {
    Party({1, 4, 7});
    Quest(101);
    testsupport::Finger finger([this] { Frames(1); });
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    std::set<int> pointed;
    // Up to the clear, before the result's request holds the busy indicator for an answer nobody sends.
    for (int i = 0; i < 60 * 400 && State() != eSTAGE_STATE_STAGE_CLEAR; ++i) {
        NUiGamePopUpTutorial* t = Overlay();
        if (!t) {
            Frames(1);
            Shoot();
            continue;
        }
        const int step = int(t->GetTutorialType());
        SCOPED_TRACE("step " + std::to_string(step));
        engine::Rect box;
        float raise = 0;
        engine::Vec2 tip;
        if (testsupport::TutorialArrowTip(t, &tip)) {
            EXPECT_TRUE(Target(t, step, &box, &raise)) << "an arrow where none belongs";
            pointed.insert(step);
            EXPECT_TRUE(tip.x >= box.getMinX() && tip.x <= box.getMaxX() &&
                        tip.y >= box.getMaxY() + raise - 2 && tip.y <= box.getMaxY() + raise + 16)
                << "the tip at (" << tip.x << ", " << tip.y << "), the target (" << box.origin.x << ", "
                << box.origin.y << ", " << box.size.width << " x " << box.size.height << ")";
        }
        if (t->GetHole().size.width > 0) {
            const engine::Rect hole(t->convertToWorldSpace(t->GetHole().origin), t->GetHole().size);
            EXPECT_FALSE(testsupport::TutorialBubbleBox(t).intersectsRect(hole))
                << "the text box covers the hole";
            finger.Tap(engine::Vec2(hole.getMidX(), hole.getMidY()));
        } else {
            RunUntil([t] { return t->IsWaitOver(); }, 90);
            finger.Tap(engine::Vec2(visible.width / 2, 20));
        }
        Frames(1);
    }
    // The first battle's steps that point at something: the arena's frame, the evolution counter, the
    // monster whose turn it is, the party's hit points and the slot of a unit whose break shot is ready.
    for (int step : {6, 7, 10, 11, 14})
        EXPECT_TRUE(pointed.count(step)) << "step " << step << " never pointed";
}

INSTANTIATE_TEST_SUITE_P(FrameShapes, BattleTutorialArrows, testsupport::FrameShapes(),
                         testsupport::ShapeName);

}  // namespace
