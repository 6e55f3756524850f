/*
 * Runs the quest screen on the compiled layout and tables and checks its sub-screens, from the
 * world map through stage lists, ready screen and helper choice to the PvP and guild pages. The
 * fixture loads the tables, fills the global player state and builds one NUiGameQuest, which tests
 * steer with SetSubUiType, the selection methods or simulated touches. Widgets are found by layout
 * tag, and outgoing requests and popups are read from the recorders of the base fixture. The
 * screen reads global state only when told to, so a test changes tables or player data first and
 * then calls the matching update. Slides, timers and touches need OnStage first and then frames to
 * pass.
 */
#include <filesystem>

#include "../net/FamilyTestBase.h"
#include "anim/NSpriteTexture.h"
#include "battle/NStageInfo.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGameConfig.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "popup/NUiGamePopUpStageFriend.h"
#include "support/Finger.h"
#include "support/TestDirs.h"
#include "tools/lib/TableWriter.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"

// The quest screen on the compiled sample layout and tables.
namespace {

// Takes the data directory from QB_BINARY_DIR and falls back to the working directory, which gives
// \"./Res/\" when the variable is not set.
std::string ResDir() {
    const char* bin = std::getenv("QB_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/Res/";
}

// Every test gets a fresh screen over freshly loaded global tables. Tables have to be in place
// before Init builds the screen, and they are cleared only after the screen has been let go.
class QuestScreen : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a data directory without
        // the layout is reported here by path and not as a string of null widgets later.
        ASSERT_TRUE(std::filesystem::exists(ResDir() + "gui_qb_quest.ngui")) << "no data set in " << ResDir();
        auto& files = engine::FileUtils::getInstance();
        m_SavedPaths = files.getSearchPaths();
        // A new directory for written files, so that nothing saved by an earlier test is read
        // back. The compiled data is still found through the search path set next.
        files.setDataRoot(testsupport::FreshTestDir("qb_quest_"));
        files.setSearchPaths({ResDir()});
        NTblClearAll();
        for (const NTblFile& f : g_NTblFiles) ASSERT_TRUE(f.load(f.name)) << f.name;
        NMyInfo* me = g_pNMyInfo;
        // The starting amounts that tests count from: for example, the battle item test expects
        // 10000 gold less the prices, and the start checks change one of these values at a time.
        me->m_CurStamina = 20;
        me->m_MaxStamina = 30;
        me->m_Gold = 10000;
        me->m_MaxCharSlot = 50;
        me->SetSelectPartyIdx(0);
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        quest = new NUiGameQuest();  // screen roots autorelease themselves
        // The extra reference keeps the screen alive when running frames drain the autorelease
        // pool. TearDown gives it back.
        quest->retain();
        ASSERT_TRUE(quest->Init());
    }
    void TearDown() override {
        // The pointer is still null when SetUp stopped before the screen was made, because
        // TearDown runs in that case too.
        if (quest) quest->release();
        // Objects that only the pool still holds are destroyed here, while the tables they may
        // refer to are still loaded.
        engine::AutoreleasePool::getInstance().clear();
        NTblClearAll();
        engine::FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        FamilyTest::TearDown();
    }

    // Records this one stage as cleared and leaves the ones before it alone. That is enough for
    // the screen's rules: Clear(108) by itself opens the world that starts at 109.
    static void Clear(int stageId) {
        stStageClearInfo c{stageId, 2};
        g_pNMyInfo->AddStageClearInfo(c);
    }
    // Fills the three slots of one party with species 1, 2 and 3, so its leader in slot 0 is
    // species 1. The server ids are 900 + 10 * party + slot, so party 2 gets 920, 921 and 922 and
    // no two parties share a character. The character is added before the slot refers to its id.
    void FillParty(int party) {
        for (int k = 0; k < 3; ++k) {
            stPlayerInfo m(1 + k, 5, 900 + 10 * party + k, 0, 0, 0, false, 0, 0, false);
            g_pNMyInfo->AddPlayerInfo(m);
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(party, k, 900 + 10 * party + k);
        }
    }
    // Counts the recorded requests of one protocol. The comparison adds 1 or 0 for each request.
    int Count(int protocol) const {
        int n = 0;
        for (const auto& r : http.requests) n += r.protocol == protocol;
        return n;
    }
    // Puts the screen on a running scene, so that its slides play as frames pass.
    void OnStage() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        scene->addChild(quest);
        // One frame lets the director take up the new scene before the test acts on it.
        Frames(1);
    }
    // Advances the game by a fixed sixtieth of a second per frame, independent of real time.
    // Frames(60) is one second of slides and timers.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    static std::string Str(int id) { return g_pNTblString->GetString(id); }
    // Exchanges the rows of a loaded global table for those built by the test. The screen is not
    // told, so the caller has to run the update that reads the table. SetUp loads the sample rows
    // again for the next test.
    template <class Table>
    static void Replace(Table* table, const tblw::TableWriter& rows) {
        table->Clear();
        std::vector<uint8_t> body = rows.Plain();
        ASSERT_TRUE(table->LoadTblBody(body.data(), body.size()));
    }
    // Gives null both when the tag does not exist and when the widget is not a text.
    NUiText* TextAt(int tag) const { return dynamic_cast<NUiText*>(quest->GetFindTagUi(tag)); }
    // Turns an absent widget or text into a marker string, so a comparison fails with a readable
    // message and does not dereference null.
    std::string TextOf(int tag) const {
        NUiText* t = TextAt(tag);
        return t && t->GetText() ? t->GetText() : "<none>";
    }
    // Looks at the pane's own flag and not at those of its parents. A tag that is not found counts
    // as hidden, so a false result does not prove that the pane exists.
    bool Shown(int tag) const {
        NUiPane* p = quest->GetFindTagUi(tag);
        return p && p->isVisible();
    }

    NUiGameQuest* quest = nullptr;
    std::vector<std::string> m_SavedPaths;
};

TEST_F(QuestScreen, WorldMapOpensAWorldOnlyAfterTheLastStageBeforeItIsCleared) {
    // Held by reference on purpose: the checks after UpdateWorldNormal read the updated items
    // through it.
    const auto& worlds = quest->GetNormalWorlds();
    ASSERT_EQ(worlds.size(), 3u);
    EXPECT_EQ(worlds[0].id, 100);
    EXPECT_EQ(worlds[1].id, 109);
    ASSERT_NE(worlds[1].lock, nullptr);
    EXPECT_FALSE(worlds[0].lock->isVisible());
    EXPECT_TRUE(worlds[1].lock->isVisible());

    // World 109 follows the last round of world 100, which is 108. With 108 not cleared, the
    // choice is refused with text 1225 and the sub-screen does not change.
    quest->SetSelectNormalWorld(109);
    EXPECT_EQ(AskedStrings(), (std::vector<int>{1225}));
    EXPECT_NE(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);

    Clear(108);
    // Adding the clear record does not touch the map. The locks change only when this update reads
    // the player data again.
    quest->UpdateWorldNormal();
    EXPECT_FALSE(worlds[1].lock->isVisible());
    EXPECT_TRUE(worlds[2].lock->isVisible());
    quest->SetSelectNormalWorld(109);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    EXPECT_TRUE(Shown(1));
    // The screen is not on a running scene here, so the map is hidden at once. On a scene it would
    // first slide out, as the slide test checks.
    EXPECT_FALSE(Shown(520));
}

TEST_F(QuestScreen, AnOpenedWorldPlaysItsUnlockOnTheMapWithInputHeldUntilItEnds) {
    OnStage();
    g_pNIndicator->Init();  // its timed stops run
    quest->setVisible(true);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_WORLD);
    // Time for the map to finish sliding in, so that the animation is looked at on a map that
    // stands still.
    Frames(40);
    const auto& worlds = quest->GetNormalWorlds();
    NKoAniAction* lock = worlds[1].lockAni.get();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetCurMotionIndex(), 0);  // a closed world's lock plays its waiting motion
    EXPECT_FALSE(lock->IsPause());

    Clear(108);
    quest->m_UnlockWorldID = 109;
    quest->UpdateWorldNormal();
    EXPECT_TRUE(worlds[1].lock->isVisible());  // drawn locked until the unlock has played
    // The indicator is a counter that others may hold as well, so the hold is checked as one more
    // than this value and its end as a return to it.
    const int before = g_pNIndicator->GetCount();
    // The unlock begins after a wait of one second. With 60 frames to the second, 61 frames lie
    // just past it: motion 1 runs and input is held.
    Frames(61);
    EXPECT_EQ(lock->GetCurMotionIndex(), 1);
    EXPECT_EQ(g_pNIndicator->GetCount(), before + 1);
    Frames(60);
    EXPECT_EQ(g_pNIndicator->GetCount(), before);
    // The marker is reset once the motion has ended, so a later update does not play the same
    // unlock again.
    EXPECT_EQ(quest->m_UnlockWorldID, -1);
    EXPECT_FALSE(worlds[1].lock->isVisible());
}

// An opened world marked while another sub-screen shows (a return to the ready screen) cannot play its
// unlock: it opens after the wait and never holds input for a motion that does not advance.
TEST_F(QuestScreen, AnUnlockOffTheMapOpensTheWorldWithoutHoldingInput) {
    OnStage();
    g_pNIndicator->Init();
    Clear(108);
    quest->m_UnlockWorldID = 109;
    quest->UpdateWorldNormal();  // the screen is still hidden
    const int before = g_pNIndicator->GetCount();
    // Seventy frames reach past the one-second wait after which the unlock would have begun. The
    // count is checked after each frame, because a short hold would be gone again by the end of
    // the loop.
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        ASSERT_EQ(g_pNIndicator->GetCount(), before) << "frame " << i;
    }
    EXPECT_EQ(quest->m_UnlockWorldID, -1);
    EXPECT_FALSE(quest->GetNormalWorlds()[1].lock->isVisible());
}

// Three worlds with pictures of their own: 1 (rounds 2, 3), 4 (round 5), 6 (round 7).
TEST_F(QuestScreen, WorldsShowTheirPictureAndTheLeaderOnlyOnTheNewestPlayableWorld) {
    tblw::TableWriter stages = tblw::Schema("tb_NormalStage.tbl");
    // The picture numbers differ from the list positions and rise and fall, so a screen that used
    // the index of the world would fail the check.
    const int maps[3] = {2, 4, 1};
    // A world is a header row with a name and a picture but no stage or round, followed by its
    // round rows. World ids are therefore header ids: 1, 4 and 6.
    stages.Row({{"nID", 1}, {"nWorld", 1}, {"szName", tblw::Langs("A")}, {"nMapID", maps[0]}})
        .Row({{"nID", 2}, {"nWorld", 1}, {"nStage", 1}, {"nRound", 1}})
        .Row({{"nID", 3}, {"nWorld", 1}, {"nStage", 1}, {"nRound", 2}})
        .Row({{"nID", 4}, {"nWorld", 2}, {"szName", tblw::Langs("B")}, {"nMapID", maps[1]}})
        .Row({{"nID", 5}, {"nWorld", 2}, {"nStage", 1}, {"nRound", 1}})
        .Row({{"nID", 6}, {"nWorld", 3}, {"szName", tblw::Langs("C")}, {"nMapID", maps[2]}})
        .Row({{"nID", 7}, {"nWorld", 3}, {"nStage", 1}, {"nRound", 1}});
    Replace(g_pNTblNormalStage, stages);
    FillParty(0);  // the leader is species 1
    OnStage();
    quest->UpdateWorldNormal();
    const auto& worlds = quest->GetNormalWorlds();
    ASSERT_EQ(worlds.size(), 3u);
    // Collects the ids of all worlds whose leader mark shows, so that comparing with a one-element
    // list also proves that no second mark is left on.
    auto leaderOn = [&] {
        std::vector<int> on;
        for (const auto& w : worlds)
            if (w.leader && w.leader->isVisible()) on.push_back(w.id);
        return on;
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(worlds[i].image, nullptr);
        EXPECT_EQ(worlds[i].image->GetSprIdx(), maps[i]) << "world " << worlds[i].id;
    }
    EXPECT_EQ(leaderOn(), (std::vector<int>{1}));  // nothing cleared: the first round's world
    NUiPane* mark = worlds[0].leader;
    ASSERT_NE(mark->GetPaneSheet(), nullptr);
    // The mark uses the sheet of the leader's species. FillParty puts species 1 in slot 0, which
    // leads to ch_0001_M.nspr.
    EXPECT_NE(std::string(mark->GetPaneSheet()->GetSheetPath()).find("ch_0001_M.nspr"), std::string::npos);
    EXPECT_EQ(mark->GetSprIdx(), 0);
    Frames(20);
    EXPECT_GT(mark->getPosition().y, worlds[0].leaderPos.y);  // bobbing

    Clear(3);  // the next playable round is 5, past world 4's header
    // After round 3 comes id 4, which is a header and cannot be played. The newest playable round
    // is therefore 5, and the mark must appear on world 4, the header before it.
    quest->UpdateWorldNormal();
    EXPECT_EQ(leaderOn(), (std::vector<int>{4}));
    // The mark of the world left behind must lose its running motion as well as its visibility;
    // otherwise the next check would find it off its resting place.
    EXPECT_EQ(mark->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(mark->getPosition(), worlds[0].leaderPos);  // stopped where it rests, not mid-bob
    EXPECT_GT(worlds[1].leader->getNumberOfRunningActions(), 0u);

    // Without a party there is no leader to draw, so the mark disappears from the map altogether.
    g_pNMyInfo->ClearParty(0);
    quest->UpdateWorldNormal();
    EXPECT_TRUE(leaderOn().empty());
}

TEST_F(QuestScreen, StageListShowsTheWorldsRoundsWithTheirClearState) {
    Clear(101);
    quest->SetSelectNormalWorld(100);
    // Hidden items are left out, because the list keeps round widgets that the current world does
    // not use.
    std::vector<int> shown;
    for (const auto& r : quest->GetRounds())
        if (r.pane->isVisible()) {
            shown.push_back(r.id);
            // Frame 62 marks a cleared round and 61 one that is not. Only 101 was cleared, so 102
            // to 108 have to show 61.
            EXPECT_EQ(r.image->GetSprIdx(), r.id == 101 ? 62 : 61) << r.id;
        }
    EXPECT_EQ(shown, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));

    // A round past the newest open one is refused; an open one leads to the ready screen.
    quest->OnRoundUp(108);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    // Round 101 is cleared, which makes 102 the newest open round. The call for 108 above
    // therefore changed nothing, while this one is accepted.
    quest->OnRoundUp(102);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_READY);
    EXPECT_EQ(quest->m_SelectRoundID, 102);

    // The shorter list of another world hides what the first one showed.
    Clear(108);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_WORLD);
    quest->SetSelectNormalWorld(109);
    int visible = 0;
    for (const auto& r : quest->GetRounds()) visible += r.pane->isVisible();
    EXPECT_EQ(visible, 8);
}

// Through the real touch path: rounds of one stage share a marker, and a copy made later lies in front,
// so a round it overlaps would never get its own tap.
TEST_F(QuestScreen, ATapOnARoundMarkerOpensThatRound) {
    for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, false);
    OnStage();
    quest->SetUiVisible(true);  // as the lobby shows it
    Clear(101);
    quest->SetSelectNormalWorld(100);
    Frames(60);  // the slides end
    engine::Director* d = engine::Director::getInstance();
    // With 101 cleared both rounds are open, so a failure for either one comes from the touch path
    // and not from a lock.
    for (int id : {101, 102}) {
        const NUiGameQuest::stRoundItem* round = nullptr;
        for (const auto& r : quest->GetRounds())
            if (r.id == id) round = &r;
        ASSERT_NE(round, nullptr);
        // Near the button's right edge, where a neighbour would overlap it.
        const engine::Size size = round->button->getContentSize();
        // The point lies two units inside the right edge at half height. It goes from button space
        // to world space and then to the screen coordinates that the touch handlers expect.
        const engine::Vec2 frame =
            d->convertToUI(round->button->convertToWorldSpace(engine::Vec2(size.width - 2, size.height / 2)));
        int touch = 1;
        float x = frame.x, y = frame.y;
        d->handleTouchesBegin(1, &touch, &x, &y);
        // Press and release are kept in separate frames, as with a real finger.
        Frames(1);
        d->handleTouchesEnd(1, &touch, &x, &y);
        Frames(1);
        EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_READY) << id;
        EXPECT_EQ(quest->m_SelectRoundID, id);
        quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
        // The list slides back in after the return from the ready screen. The next round's
        // position is taken only when it has come to rest.
        Frames(60);
    }
}

TEST_F(QuestScreen, SpecialWorldsShowTheirTimeAndGoWhenTheListEmpties) {
    stSpecialStageInfo gold{500, 90};
    stSpecialStageInfo unknown{777, 10};
    g_pNMyInfo->AddSpecialStageInfo(gold);
    g_pNMyInfo->AddSpecialStageInfo(unknown);
    quest->UpdateWorldSpecial();
    const auto& specials = quest->GetSpecialWorlds();
    // An entry unknown to the table still gets an item, so positions match the player's list, but
    // its pane stays hidden.
    ASSERT_EQ(specials.size(), 2u);
    EXPECT_TRUE(specials[0].pane->isVisible());
    EXPECT_FALSE(specials[1].pane->isVisible());  // not in the table
    // For a special world the lock member holds the text with the remaining time, hence the cast.
    // In the normal worlds the same member is the lock picture.
    auto* time = dynamic_cast<NUiText*>(specials[0].lock);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetText(), NHelper::GetConvertMinToHourString(90));

    g_pNMyInfo->ClearSpecialStageInfo();
    // The items outlive the list they were made for: the pane is hidden and its id set to -1, so
    // the reference taken above can still be read.
    quest->ReUpdateWorldSpecial();
    EXPECT_FALSE(specials[0].pane->isVisible());
    EXPECT_EQ(specials[0].id, -1);
}

// Headers of each kind, and one of a kind without a text.
TEST_F(QuestScreen, SpecialWorldsShowTheirKindAndPictureAndNoEvent) {
    tblw::TableWriter stages = tblw::Schema("tb_SpecialStage.tbl");
    // The kinds come in the order 1, 3, 2, 7, so a title chosen by list position would fail. Texts
    // 1594, 1595 and 1596 belong to kinds 1, 2 and 3; kind 7 has none and must give an empty
    // title.
    const struct {
        int id, kind, map;
        std::string title;
    } cases[] = {{600, 1, 3, Str(1594)}, {602, 3, 4, Str(1596)}, {604, 2, 0, Str(1595)}, {606, 7, 1, ""}};
    for (const auto& c : cases) {
        stages.Row(
            {{"nID", c.id}, {"eSpecialType", c.kind}, {"szName", tblw::Langs("W")}, {"nMapID", c.map}});
        // The round row that belongs to the header, with the next id, so that the world has
        // something to play.
        stages.Row({{"nID", c.id + 1}, {"nStage", 1}, {"nRound", 1}, {"eSpecialType", c.kind}});
        stSpecialStageInfo entry{c.id, 30};
        g_pNMyInfo->AddSpecialStageInfo(entry);
    }
    Replace(g_pNTblSpecialStage, stages);
    std::vector<int> missing;
    // Collects the ids of strings that were asked for but not found. An empty title alone would
    // not show whether kind 7 had caused a lookup for a text that does not exist.
    NTblString::SetMissingObserver([&](int id) { missing.push_back(id); });
    quest->UpdateWorldSpecial();
    // The observer refers to a local vector, so it is removed as soon as the update is done.
    NTblString::SetMissingObserver(nullptr);
    const auto& specials = quest->GetSpecialWorlds();
    ASSERT_EQ(specials.size(), std::size(cases));
    for (size_t i = 0; i < specials.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        const auto& w = specials[i];
        ASSERT_TRUE(w.title && w.image && w.event);
        EXPECT_EQ(w.id, cases[i].id);
        EXPECT_EQ(w.title->GetText(), cases[i].title);
        EXPECT_EQ(w.image->GetSprIdx(), cases[i].map);
        EXPECT_FALSE(w.event->isVisible());
    }
    EXPECT_TRUE(missing.empty());
}

TEST_F(QuestScreen, SpecialRoundsAreTheirOwnAndEveryListedRoundOpens) {
    // A normal world is opened first so that the normal round list is filled before the special
    // one. The parent check below then shows that the special rounds are not borrowed from it.
    quest->SetSelectNormalWorld(100);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_WORLD);
    quest->SetSelectSpecialWorld(500);
    NUiPane* specialPane = quest->GetFindTagUi(17);
    std::vector<int> shown;
    for (const auto& r : quest->GetSpecialRounds()) {
        bool inside = false;
        // Walks from the round up to the root and notes whether the pane of the special list is on
        // the way, however deeply the round is nested.
        for (engine::Node* n = r.pane; n; n = n->getParent()) inside |= n == specialPane;
        EXPECT_TRUE(inside) << r.id;
        if (r.pane->isVisible()) shown.push_back(r.id);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 501);
    // The last round is opened although nothing has been cleared. Special rounds do not have to be
    // won in order, unlike the normal ones.
    quest->OnSpecialRoundUp(shown.back());
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_READY);
    // The ready screen serves both kinds of list, so the one it was entered from has to be
    // remembered.
    EXPECT_EQ(quest->GetOldSubUiType(), NUiGameQuest::eQUEST_SUB_SPECIAL_STAGE);
}

TEST_F(QuestScreen, ReadyPagesShowEachPartyAndAPageScrollSelectsThatPartyOnce) {
    // Only party 2 has members, so its page must differ from the empty page of party 0.
    FillParty(2);
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    const NUiGameQuest::stReadyItem* page0 = quest->GetReadyItem(0);
    const NUiGameQuest::stReadyItem* page2 = quest->GetReadyItem(2);
    ASSERT_NE(page2, nullptr);
    ASSERT_NE(quest->GetReadyItem(4), nullptr);
    ASSERT_NE(page2->m_Slot[0].getUiTextLevel(), nullptr);
    EXPECT_TRUE(page2->m_Slot[0].getUiPaneImg()->isVisible());
    EXPECT_FALSE(page0->m_Slot[0].getUiPaneImg()->isVisible());  // party 0 is empty
    // Pages are copies of one layout pane. If a copy shared the button of the first, a tap on page
    // 2 would act on page 0.
    EXPECT_NE(page2->m_Slot[0].getUiBtn(), page0->m_Slot[0].getUiBtn());
    EXPECT_STRNE(page2->m_Status[0].getUiTextValue()->GetText(), "");
    EXPECT_TRUE(Shown(244));
    EXPECT_FALSE(Shown(248));
    EXPECT_FALSE(Shown(240));  // no page left of the first

    auto* scroll = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(170));
    ASSERT_NE(scroll, nullptr);
    const float w = page0->getUiPane()->getContentSize().width;
    // The container moves left as the pages advance, so two page widths to the left is page 2.
    // Moving it by hand does not select anything; the handler called next works out the page from
    // this position.
    scroll->getContainer()->setPositionX(-2 * w);
    quest->OnReadyScrollMoveEnd(true);
    quest->OnReadyScrollMoveEnd(true);  // ends on the same page: nothing more
    EXPECT_EQ(g_pNMyInfo->GetSelectPartyIdx(), 2);
    EXPECT_EQ(Count(17), 1);
    EXPECT_EQ(Last(17).Int("Slot"), 2);
    EXPECT_TRUE(Shown(248));
    EXPECT_FALSE(Shown(244));
    // Both arrows show, since page 2 of 0 to 4 has neighbours on either side.
    EXPECT_TRUE(Shown(240) && Shown(241));

    // The ready screen opens on the current party's page.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    // Puts the container back on page 0, so that the position checked below can only come from
    // opening the ready screen again.
    scroll->getContainer()->setPositionX(0);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    EXPECT_FLOAT_EQ(scroll->getContainer()->getPositionX(), -2 * w);
    // Still a single request: moving to the page of a party that is already selected does not
    // report a new selection.
    EXPECT_EQ(Count(17), 1);
}

TEST_F(QuestScreen, HelperChoiceTakesTheFirstHelperATapTakesAnotherAndTheStartCarriesIt) {
    FillParty(0);
    // The two helpers differ in id, name and friend flag, so the request sent at the end shows
    // which one was taken.
    stPlayerInfo a(1, 10, 0, 0, 0, 0, false, 0, 0, false), b(2, 12, 0, 0, 0, 0, false, 0, 0, false);
    stHelperInfo first(501, 7, true, "Ann", a), second(502, 9, false, "Bob", b);
    g_pNMyInfo->AddHelperInfo(first);
    g_pNMyInfo->AddHelperInfo(second);
    g_pNMyInfo->m_HelperSortType = 2;
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->OnGoFriendUp(nullptr, 0);
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_HELPER);
    EXPECT_EQ(TextOf(555), Str(52));  // the helper list's sort kind
    ASSERT_NE(g_pNMyInfo->GetSelectHelperInfo(), nullptr);
    // Opening the helper choice selects the first helper without a tap, so a start from here has a
    // helper to send.
    EXPECT_EQ(g_pNMyInfo->GetSelectHelperInfo()->nUID, 501);
    EXPECT_STREQ(dynamic_cast<NUiText*>(quest->GetFindTagUi(164))->GetText(), "-3");

    NUiScrollHelperList* list = quest->getUiScrollFriend();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetRow(1), nullptr);
    EXPECT_TRUE(list->GetRow(1)->getUiPane()->isVisible());
    // Two helpers fill rows 0 and 1. The list has more row views than that, and the spare ones are
    // hidden.
    EXPECT_FALSE(list->GetRow(2)->getUiPane()->isVisible());
    list->OnFriendUp(list->GetRow(1)->getUiBtn(), eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_EQ(g_pNMyInfo->GetSelectHelperInfo()->nUID, 502);

    quest->OnGoGameUp(nullptr, 0);
    // The request carries the helper tapped last. Bob was built with a false friend flag, which is
    // why bFriend is 0 below.
    EXPECT_EQ(Last(19).Int("FID"), 502);
    EXPECT_EQ(Last(19).Int("Stage"), 101);
    EXPECT_EQ(Last(19).Int("bFriend"), 0);
}

// Six helpers in a window of four and a half rows: a finger drags the list until the sixth helper's row
// stands wholly inside the window, and a tap there takes that helper.
TEST_F(QuestScreen, AFingerDragsTheHelperListToItsSixthHelper) {
    FillParty(0);
    // The helpers get the ids 501 to 506, so the sixth is the one the finger has to reach.
    for (int i = 0; i < 6; ++i) {
        stHelperInfo h(501 + i, 7, false, "H" + std::to_string(i),
                       stPlayerInfo(1, 10, 0, 0, 0, 0, false, 0, 0, false));
        g_pNMyInfo->AddHelperInfo(h);
    }
    OnStage();
    quest->SetUiVisible(true);  // as the lobby shows it
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    Frames(60);
    // The finger runs the given function to let frames pass, so its touches are spread over frames
    // and do not all arrive at one moment.
    testsupport::Finger finger([] { Frames(1); });
    finger.Tap(quest->GetFindTagUi(309));  // the ready screen's helper button
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_HELPER);
    Frames(60);
    NUiScrollHelperList* list = quest->getUiScrollFriend();
    const engine::Rect window = list->getUiScroll()->worldBoundingBox();
    // Finds the row by the helper's id among the visible rows, not by index, and looks it up anew
    // on each call, so the answer fits the present state of the list.
    auto sixth = [&]() -> stUiHelperListItem* {
        for (int r = 0; r < list->GetUiListCount(); ++r)
            if (list->GetRow(r)->getUiPane()->isVisible() && list->GetRow(r)->m_nHelperUID == 506)
                return list->GetRow(r);
        return nullptr;
    };
    // The row has to lie inside the window from edge to edge. Half a unit of tolerance absorbs the
    // rounding of the world transform.
    auto inside = [&] {
        stUiHelperListItem* row = sixth();
        if (!row) return false;
        const engine::Rect box = row->getUiPane()->worldBoundingBox();
        return box.getMinY() >= window.getMinY() - 0.5f && box.getMaxY() <= window.getMaxY() + 0.5f;
    };
    // Makes sure the drag is needed at all; with the row in view from the start the test would
    // prove nothing.
    ASSERT_FALSE(inside());
    const engine::Vec2 from(window.getMidX(), window.getMinY() + 60);
    // The drag starts 60 units above the lower edge and goes 400 units up in ten steps. Moving the
    // content upward brings the later rows in.
    finger.Slide(from, from + engine::Vec2(0, 400), 10);
    // Two seconds for the list to glide out and settle before positions are measured.
    Frames(120);
    ASSERT_TRUE(inside()) << "the sixth helper cannot be reached";
    finger.Tap(sixth()->getUiBtn());
    EXPECT_EQ(g_pNMyInfo->GetSelectHelperInfo()->nUID, 506);
}

TEST_F(QuestScreen, StartChecksStopBeforeAnyRequest) {
    FillParty(0);
    quest->m_SelectRoundID = 101;
    // Each case breaks one condition and keeps the others in order: stamina 2 is too little, 3
    // slots are full with the three characters of FillParty, and the last case has no helper.
    struct Case {
        int stamina, slots;
        bool helper;
        int popup, text;
    } cases[] = {{2, 50, true, 24, 1129}, {20, 3, true, 25, 1130}, {20, 50, false, 1, 1226}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The popups of the previous case are dropped, so the count of one below belongs to this
        // case alone.
        popups.asked.clear();
        g_pNMyInfo->m_CurStamina = c.stamina;
        g_pNMyInfo->m_MaxCharSlot = c.slots;
        g_pNMyInfo->ClearHelperInfo();
        // The chosen id is separate from the helper list, so both are reset; otherwise the last
        // case would still have the helper of the one before.
        g_pNMyInfo->m_SelectHelperUID = 0;
        if (c.helper) {
            stHelperInfo h(501, 7, true, "Ann", stPlayerInfo(1, 10, 0, 0, 0, 0, false, 0, 0, false));
            g_pNMyInfo->AddHelperInfo(h);
            g_pNMyInfo->m_SelectHelperUID = 501;
        }
        quest->OnGoGameUp(nullptr, 0);
        // One popup exactly: the first check that fails ends the start, and the request count
        // stays at zero.
        ASSERT_EQ(popups.asked.size(), 1u);
        EXPECT_EQ(popups.asked[0].type, c.popup);
        EXPECT_EQ(popups.asked[0].contentsId, c.text);
        EXPECT_EQ(Count(19), 0);
    }
}

TEST_F(QuestScreen, BattleItemsArePaidOnChoiceAndRefundedWhenTheReadyScreenIsLeftForAList) {
    // The screen selects items by their place in the table, while the player data asks for them by
    // id. Both items are read here to have the prices and ids at hand.
    const TblBattleItem* i0 = g_pNTblBattleItem->GetRecordOrder(0);
    const TblBattleItem* i1 = g_pNTblBattleItem->GetRecordOrder(1);
    ASSERT_TRUE(i0 && i1);
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->SetSelectBattleItem(0);
    quest->SetSelectBattleItem(1);
    // The price is taken when the item is chosen, not when the stage starts.
    EXPECT_EQ(g_pNMyInfo->m_Gold, 10000 - i0->nPrice - i1->nPrice);
    quest->SetSelectBattleItem(1);  // a second tap gives the price back
    EXPECT_EQ(g_pNMyInfo->m_Gold, 10000 - i0->nPrice);
    // Going on to the helper choice is still on the way to the stage, so the item stays chosen and
    // paid.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_HELPER);
    EXPECT_TRUE(g_pNMyInfo->GetIsBattleItem(i0->nID));
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    // Back in the stage list the run is given up. The one item still held is refunded, which
    // brings the gold back to 10000.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    EXPECT_FALSE(g_pNMyInfo->GetIsBattleItem(i0->nID));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 10000);

    // Leaving for the lobby (a failed start, the back key) refunds as well.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->SetSelectBattleItem(1);
    // The value -1 stands for no sub-screen at all, which is how the screen is left.
    quest->SetSubUiType(-1);
    EXPECT_FALSE(g_pNMyInfo->GetIsBattleItem(i1->nID));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 10000);

    // One gold less than the price is the largest amount that must be refused. The choice then
    // ends in text 162 and the item is not marked.
    g_pNMyInfo->m_Gold = i0->nPrice - 1;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->SetSelectBattleItem(0);
    EXPECT_EQ(AskedStrings(), (std::vector<int>{162}));
    EXPECT_FALSE(g_pNMyInfo->GetIsBattleItem(i0->nID));
}

TEST_F(QuestScreen, SubScreensSlideInAndOutAndTheTabPairsSwitchInPlace) {
    OnStage();
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_WORLD);
    Frames(40);
    ASSERT_TRUE(Shown(520) && Shown(521) && Shown(532));
    quest->SetSelectNormalWorld(100);
    // Straight after the switch the old pane is still visible, and one of its holders carries the
    // closing action. It is hidden only after the slide has ended.
    EXPECT_TRUE(Shown(520));  // the world map slides out first
    EXPECT_NE(quest->GetFindTagUi(521)->getActionByTag(NUiGame::kCloseActionTag), nullptr);
    Frames(40);
    EXPECT_FALSE(Shown(520));
    EXPECT_TRUE(Shown(1));
    // Back home: the holders come back to where the layout put them.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_WORLD);
    Frames(40);
    EXPECT_FALSE(Shown(1));
    // The slide moves the holder away, and the way back must end exactly at the stored start
    // position. An error here would add up with each visit.
    EXPECT_EQ(quest->GetFindTagUi(521)->getPosition(), quest->GetMoveUi(0).m_StartPos);

    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_PVP_RANK);
    Frames(40);
    NUiPane* pvp = quest->GetFindTagUi(374);
    ASSERT_TRUE(pvp && pvp->isVisible());
    // Ranking and reward share the pane with tag 374, so switching between them only exchanges the
    // inner panes 377 and 389. A slide would move the pane that both of them use.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_PVP_REWARD);
    EXPECT_EQ(pvp->getActionByTag(NUiGame::kOpenActionTag), nullptr);
    EXPECT_EQ(pvp->getActionByTag(NUiGame::kCloseActionTag), nullptr);
    EXPECT_TRUE(Shown(389));
    EXPECT_FALSE(Shown(377));
    // The lit tab is the sub-screen's; a tap on the other tab goes back.
    auto* rankTab = dynamic_cast<NUiResizePane*>(quest->GetFindTagUi(417));
    ASSERT_NE(rankTab, nullptr);
    EXPECT_EQ(TextOf(419), Str(1050));
    quest->GetFindTagUi(418)->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_PVP_RANK);
    // The lit tab is written in black and the other in the idle colour. The pair is checked after
    // going back, so both texts must have been recoloured.
    EXPECT_EQ(TextAt(419)->GetFontColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(TextAt(423)->GetFontColor(), engine::Color3B(163, 178, 33));
}

TEST_F(QuestScreen, PvPRankingShowsItsRowsThroughTwelveViewsAndRewardsFollowTheTable) {
    NMyInfo* me = g_pNMyInfo;
    // Thirty entries with falling scores: the first has rank 1 and 30 * 1000 = 30000 points, the
    // last has rank 30 and 1000 points.
    for (int i = 0; i < 30; ++i) {
        stPvPRankInfo r;
        r.nUID = 700 + i;
        r.nRank = i + 1;
        r.nScore = 1000 * (30 - i);
        r.NickName = "P" + std::to_string(i);
        r.nTableID = 1;
        me->AddPvPRankInfo(r);
    }
    // Rank 0 means not ranked yet and is shown as a dash, not as a number.
    me->m_PvPRank = 0;
    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_PVP_RANK);
    NUiGameQuest::NScrollPvPRank* list = quest->getUiScrollBattleRank();
    ASSERT_NE(list, nullptr);
    // Twelve row views serve all thirty entries, so a row view must not be taken for an entry.
    EXPECT_EQ(list->GetUiListCount(), 12);
    const NUiGameQuest::stUiPvPRankItem* top = list->GetRow(0);
    EXPECT_EQ(top->getUiTextRank()->GetText(), "1" + Str(1052));
    EXPECT_STREQ(top->getUiTextScore()->GetText(), "30,000");
    EXPECT_STREQ(top->getUiTextName()->GetText(), "P0");
    EXPECT_EQ(TextOf(402), "-");  // no rank of my own yet
    list->GetRow(3)->getUiBtnLeader()->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    // Row 3 shows the fourth entry, whose id is 700 + 3 = 703. The button has to use the entry now
    // bound to its row.
    EXPECT_EQ(Last(eHttp_GuildMemberParty).Int("DestUID"), 703);
    EXPECT_EQ(Last(eHttp_GuildMemberParty).Int("Type"), 6);

    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_PVP_REWARD);
    const auto& rewards = quest->GetBattleRewardItems();
    ASSERT_EQ(static_cast<int>(rewards.size()), g_pNTblPvPReward->GetCount());
    const TblPvPReward* second = g_pNTblPvPReward->GetRecordOrder(1);
    EXPECT_EQ(rewards[1]->getUiTextRank()->GetText(), second->szName.str());
    EXPECT_EQ(rewards[1]->getUiTextCount()->GetText(), NHelper::GetCommaString(int(second->nCount)));
    // The y axis points upward, so the first reward of the table must have the larger y to stand
    // on top.
    EXPECT_GT(rewards[0]->getUiPane()->getPositionY(), rewards[1]->getUiPane()->getPositionY());
}

TEST_F(QuestScreen, RaidAndGuildBattleSubScreensShowTheGuildsStanding) {
    NGuildInfo* g = g_pNGuildInfo;
    // Raid map 2 with three tries used and the boss at 42.5 percent. The checks below read these
    // values back as panel, tries left and hit points.
    g->m_RaidMapID = 2;
    g->m_RaidCount = 3;
    g->m_RaidGrade = 0;
    g->m_RaidBossHpPer = 42.5f;
    g_pNStage->SetGameMode(eGAME_MODE_GUILD_RAID);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_RAID_LIST);
    const auto& panels = quest->GetGuildRaidItems();
    ASSERT_EQ(static_cast<int>(panels.size()), g_pNTblGuildRaid->GetCount());
    EXPECT_EQ(panels[1]->m_nRaidID, 2);
    // The hit points are written with two decimals, so 42.5 becomes 42.50%.
    EXPECT_STREQ(panels[1]->getUiTextHp()->GetText(), "42.50%");
    EXPECT_TRUE(Shown(426));

    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_RAID_REWARD);
    EXPECT_FALSE(Shown(426));
    EXPECT_EQ(TextOf(454), "-");
    // The text shows tries left, not tries used: 5 less the 3 in m_RaidCount gives 2.
    EXPECT_EQ(TextOf(459), "2 / 5");
    EXPECT_EQ(TextOf(460), "42.50%");
    const auto& rewards = quest->GetGuildRaidRewardItems();
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards[0]->getUiTextTitle()->GetText(), "1" + Str(1619));

    // The member choice of a guild battle always has the master; the try marks count what is left.
    g_pNMyInfo->m_UID = 5;
    g->SetGuildMasterID(9);
    g->m_PvPCount = 2;
    g_pNStage->SetGameMode(eGAME_MODE_GUILD_PVP);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_RAID_MEMBER);
    // The player is 5 and the master is 9. The master was not picked by anyone, so an index of 0
    // or more shows that the screen itself added him.
    EXPECT_GE(g->GetRaidMemberIdxFromID(9), 0);
    EXPECT_EQ(TextOf(31), Str(1657));
    EXPECT_TRUE(Shown(112));
    EXPECT_FALSE(Shown(113));
    EXPECT_EQ(quest->GetFindTagUi(111)->GetSprIdx(), 8);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    EXPECT_EQ(g->GetRaidMemberCount(), 0);  // leaving the choice forgets it

    g->m_PvPMyRank = 4;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_GUILD_PVP_REWARD);
    EXPECT_EQ(TextOf(500), "4" + Str(1052));
    // Again the tries left: 5 less the 2 in m_PvPCount gives 3.
    EXPECT_EQ(TextOf(505), "3 / 5");
    EXPECT_TRUE(Shown(486));
    EXPECT_FALSE(Shown(477));
    EXPECT_EQ(static_cast<int>(quest->GetGuildPvPRewardItems().size()), g_pNTblGuildPvPReward->GetCount());
}

TEST_F(QuestScreen, MonsterPreviewShowsEachMonsterOfTheStageOnce) {
    quest->m_SelectRoundID = 102;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    std::vector<int> shown;
    for (const auto& slot : quest->GetMobSlots())
        if (slot->getUiPane()->isVisible()) shown.push_back(slot->m_nMobID);
    // The monsters stand in the order in which they first appear in the stage, not sorted by id:
    // 1001 comes after 1005.
    EXPECT_EQ(shown, (std::vector<int>{1002, 1003, 1004, 1005, 1001, 1021}));
    EXPECT_EQ(TextOf(266), Str(1075));

    // Another stage shows only its own monsters.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    // The expected list is worked out from the loaded stage itself. Rounds count from 1, and a
    // monster is added only at its first appearance, which keeps the order and drops repeats.
    std::vector<int> expected;
    for (int w = 1; w <= g_pNStageInfo->GetMaxRound(); ++w)
        for (const auto& mob : g_pNStageInfo->GetRoundInfo(w)->MobList)
            if (std::find(expected.begin(), expected.end(), mob.nMobID) == expected.end())
                expected.push_back(mob.nMobID);
    // The list still holds the monsters of stage 102 and has to be emptied before it is filled
    // from the same slots again.
    shown.clear();
    for (const auto& slot : quest->GetMobSlots())
        if (slot->getUiPane()->isVisible()) shown.push_back(slot->m_nMobID);
    EXPECT_EQ(shown, expected);
}

}  // namespace

TEST_F(QuestScreen, GuildModesPickAPartyByItsLeaderPage) {
    // Only party 1 gets members, so page 0 is the example of a party without a leader and page 1
    // of one with a leader.
    FillParty(1);
    g_pNStage->SetGameMode(eGAME_MODE_GUILD_RAID);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    EXPECT_TRUE(Shown(321));
    EXPECT_FALSE(Shown(168));
    const NUiGameQuest::stUiReadyLeaderItem* page0 = quest->GetReadyLeaderItem(0);
    const NUiGameQuest::stUiReadyLeaderItem* page1 = quest->GetReadyLeaderItem(1);
    ASSERT_NE(page1, nullptr);
    ASSERT_NE(quest->GetReadyLeaderItem(4), nullptr);
    // Only a party with a leader shows its bars; each copy has widgets of its own.
    EXPECT_FALSE(page0->getUiPaneStatus()->isVisible());
    EXPECT_TRUE(page1->getUiPaneStatus()->isVisible());
    EXPECT_TRUE(page1->m_Slot.getUiPaneImg()->isVisible());
    EXPECT_NE(page0->getUiBtn(), page1->getUiBtn());
    for (const auto& bar : page1->m_Status) EXPECT_STRNE(bar.getUiTextStatus()->GetText(), "");
    EXPECT_EQ(TextOf(347), Str(12));
    EXPECT_EQ(TextOf(355), Str(14));
    // A leader page has a single slot. Asking for slot 2 therefore gives the button of that slot,
    // where the quest pages below give the third of three.
    EXPECT_EQ(quest->GetReadyCharBtn(1, 2), page1->m_Slot.getUiBtn());
    EXPECT_EQ(TextOf(373), Str(48) + " 1/5");

    auto* scroll = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(323));
    ASSERT_NE(scroll, nullptr);
    scroll->getContainer()->setPositionX(-page0->getUiPane()->getContentSize().width);
    quest->OnReadyLeaderScrollMoveEnd(true);
    // The second call ends on the page already selected, which must not send the party change
    // again.
    quest->OnReadyLeaderScrollMoveEnd(true);
    EXPECT_EQ(Count(17), 1);
    EXPECT_EQ(g_pNMyInfo->GetSelectPartyIdx(), 1);
    // The page text counts from 1, so party index 1 reads 2/5.
    EXPECT_EQ(TextOf(373), Str(48) + " 2/5");
    EXPECT_TRUE(Shown(364) && !Shown(362));
    EXPECT_TRUE(Shown(358) && Shown(359));

    // A tap on the page changes the leader: the party window for slot 0.
    page1->getUiBtn()->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    ASSERT_EQ(popups.Types(), (std::vector<int>{3}));
    auto* change =
        dynamic_cast<NUiGamePopUpPartyChange*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_PARTY_CHANGE));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetReadySlot(), 0);

    // The quest ready screen keeps its three-member pages.
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    quest->m_SelectRoundID = 101;
    // The ready screen is left and entered again, since the kind of page is chosen on entering it
    // with the present game mode.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    EXPECT_TRUE(Shown(168));
    EXPECT_FALSE(Shown(321));
    EXPECT_EQ(quest->GetReadyCharBtn(1, 2), quest->GetReadyItem(1)->m_Slot[2].getUiBtn());
}

TEST_F(QuestScreen, RoundsShowUpToThreeFriendsLastSeenThereAndTheirButtonOpensThem) {
    NMyInfo* me = g_pNMyInfo;
    stPlayerInfo leader(1, 5, 0, 0, 0, 0, false, 0, 0, false);
    // Four friends on 102 (only three fit), one on 103 whose species the tables lack, one on 104.
    const struct {
        int fid, stage, species;
    } friends[] = {{1, 102, 1}, {2, 102, 2}, {3, 102, 1}, {4, 102, 1}, {5, 103, 99999}, {6, 104, 2}};
    // Each friend is a copy of the same leader with only the species changed, so the differing
    // results come from the stage and the species alone.
    for (const auto& f : friends) {
        stPlayerInfo m = leader;
        m.nTableID = f.species;
        stGameFriendInfo info(f.fid, 1, 0, "f", 0, 0, 0, 0, f.stage, false, m);
        me->AddFriendInfo(info);
    }
    Clear(104);
    quest->SetSelectNormalWorld(100);
    // Looks a round up by id. A reference has to be returned in any case, so an unknown id is
    // reported as a failure and the first round is handed back to let the test go on.
    auto round = [&](int id) -> const NUiGameQuest::stRoundItem& {
        for (const auto& r : quest->GetRounds())
            if (r.id == id) return r;
        ADD_FAILURE() << "no round " << id;
        return quest->GetRounds().front();
    };
    // Counts the portraits that are really drawn. A slot without a widget counts as none.
    auto portraits = [&](int id) {
        int n = 0;
        for (NUiPane* p : round(id).friends) n += p && p->isVisible();
        return n;
    };
    // Round 102 has four friends and shows three. Round 103 has one, but its species is not in the
    // tables, so neither a portrait nor the button may appear. Round 101 has no friend at all.
    struct {
        int round, portraits;
        bool button;
    } cases[] = {{101, 0, false}, {102, 3, true}, {103, 0, false}, {104, 1, true}};
    for (const auto& c : cases) {
        ASSERT_NE(round(c.round).friendButton, nullptr) << c.round;
        EXPECT_EQ(portraits(c.round), c.portraits) << c.round;
        EXPECT_EQ(round(c.round).friendButton->isVisible(), c.button) << c.round;
    }
    // The button keeps its place beside the marker (the row's offsets).
    EXPECT_FLOAT_EQ(round(102).friendButton->getPositionY(), round(102).button->getPositionY() - 40);

    round(102).friendButton->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    ASSERT_EQ(popups.Types(), (std::vector<int>{22}));
    auto* popup = dynamic_cast<NUiGamePopUpStageFriend*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_STAGE_FRIEND));
    ASSERT_NE(popup, nullptr);
    // The limit of three belongs to the marker only.
    EXPECT_EQ(popup->GetFriendItems().size(), 4u);  // the window lists every friend of the round
}

namespace {

// Tells whether a pane draws from the given sheet. The name is searched for inside the path, so a
// directory in front of it does not matter. A pane or sheet that is null counts as no match.
bool ShowsSheet(const NUiPane* pane, const std::string& name) {
    return pane && pane->GetPaneSheet() &&
           std::string(pane->GetPaneSheet()->GetSheetPath()).find(name) != std::string::npos;
}

}  // namespace

TEST_F(QuestScreen, StagePicturesFollowTheirFirstRowAndStackUpwardWithTheirRoundsOnThem) {
    quest->SetSelectNormalWorld(100);
    const auto& stages = quest->GetNormalStages();
    const int count = g_pNTblNormalStage->GetMaxStageCount(100);
    // There may be more stage items than this world has stages, since items are kept for reuse.
    // Only the first count of them are checked.
    ASSERT_GE(static_cast<int>(stages.size()), count);
    float y = 0;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const auto& stage = stages[i];
        const TblStage* first = g_pNTblNormalStage->GetStageRecord(100, i);
        ASSERT_TRUE(first && stage.image && stage.pane->isVisible());
        // A stage takes its id and picture from its first round row, which is why the record is
        // fetched by world and stage index and not by id.
        EXPECT_EQ(stage.id, int(first->nID));
        EXPECT_TRUE(ShowsSheet(stage.image, NFormat::Str("wmap_nm_%d.nspr", int(first->nMapID))));
        EXPECT_EQ(stage.image->GetSprIdx(), 0);
        EXPECT_EQ(stage.pane->getContentSize(), stage.image->getContentSize());
        EXPECT_FLOAT_EQ(stage.pane->getPositionY(), y);
        // Each picture overlaps the one below it by 2 units. With pictures 300 high, the second
        // would stand at 298 and the third at 596.
        y += stage.pane->getContentSize().height - 2;
        // Its rounds lie on its own picture, placed from the picture's top.
        for (const auto& r : quest->GetRounds()) {
            if (!r.pane->isVisible() || g_pNTblNormalStage->GetRecord(r.id)->nStage != first->nStage)
                continue;
            EXPECT_EQ(r.pane->getParent(), stage.pane) << r.id;
            // The table gives nPosY downward from the top of the picture, while positions in the
            // pane count upward from its bottom. The height less nPosY converts one into the
            // other.
            EXPECT_FLOAT_EQ(r.pane->getPositionY(), stage.pane->getContentSize().height -
                                                        float(g_pNTblNormalStage->GetRecord(r.id)->nPosY));
        }
    }
    auto* scroll = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(2));
    ASSERT_NE(scroll, nullptr);
    // After the loop y is the sum of all heights less 2 for each stage, and the scrollable height
    // has to end at the same value.
    EXPECT_FLOAT_EQ(scroll->getContainerSize().height, y);

    // The special list: one picture from the world's first stage row, and the world's name as title.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_WORLD);
    quest->SetSelectSpecialWorld(504);
    NUiPane* special = quest->GetFindTagUi(20);
    NUiPane* picture = quest->GetFindTagUi(21);
    EXPECT_TRUE(ShowsSheet(
        picture, NFormat::Str("wmap_sp_%d.nspr", int(g_pNTblSpecialStage->GetRecord(505)->nMapID))));
    EXPECT_EQ(special->getContentSize(), picture->getContentSize());
    auto* specialScroll = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(18));
    ASSERT_NE(specialScroll, nullptr);
    // A picture lower than the window must not make the container smaller than the window, so the
    // larger of the two heights counts.
    EXPECT_FLOAT_EQ(
        specialScroll->getContainerSize().height,
        std::max(special->getContentSize().height, specialScroll->getParent()->getContentSize().height));
    EXPECT_EQ(TextOf(27), g_pNTblSpecialStage->GetRecord(504)->szName.str());
}

TEST_F(QuestScreen, PlayerMarkSitsOnTheNewestRoundInItsWorldAndTheListScrollsToIt) {
    FillParty(0);
    Clear(101);  // the newest playable round is 102
    quest->SetSelectNormalWorld(100);
    NUiPane* mark = quest->GetNormalPlayer();
    ASSERT_NE(mark, nullptr);
    // A round widget that is kept but hidden may still carry an id, so only a visible one is
    // accepted.
    auto roundOf = [&](int id) -> const NUiGameQuest::stRoundItem* {
        for (const auto& r : quest->GetRounds())
            if (r.id == id && r.pane->isVisible()) return &r;
        return nullptr;
    };
    // The mark hangs in the pane of the round's stage, and the button in the pane of the round.
    // Their positions have different parents and are therefore compared in world space.
    auto onButton = [&](int id) {
        const auto* r = roundOf(id);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(mark->isVisible());
        EXPECT_EQ(mark->getParent(), quest->GetNormalStages()[r->stage].pane);
        const engine::Vec2 at = mark->getParent()->convertToWorldSpace(mark->getPosition());
        const engine::Vec2 button = r->button->getParent()->convertToWorldSpace(r->button->getPosition());
        EXPECT_NEAR(at.x, button.x, 0.01);
        EXPECT_NEAR(at.y, button.y, 0.01);
        // The position on the button alone would also hold far outside the window. These bounds
        // show that the list has scrolled to it.
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.y, 880);  // on screen, below the top bar
    };
    onButton(102);
    EXPECT_TRUE(ShowsSheet(quest->GetFindTagUi(15), "ch_0001_M.nspr"));

    // The last stage lies far up the list: it scrolls there.
    for (int id = 102; id <= 107; ++id) Clear(id);
    quest->UpdateNormal();
    // With 101 to 107 cleared the newest round is 108. The mark has to change its parent to that
    // round's stage and the list has to follow.
    onButton(108);

    // Another world than the newest round's: no mark, the list back at its start.
    quest->SetSelectWorldID(109, true);
    quest->UpdateNormal();
    EXPECT_FALSE(mark->isVisible());
    auto* scroll = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(2));
    // The scroll position found for the earlier world is of no use here, so the container goes
    // back to its origin.
    EXPECT_EQ(scroll->getContainer()->getPosition(), engine::Vec2(0, 0));

    // No leader, no mark.
    quest->SetSelectWorldID(100, true);
    g_pNMyInfo->ClearParty(0);
    quest->UpdateNormal();
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(QuestScreen, WorldScrollsGrowWithTheirWorldsAndTheMinuteRefreshKeepsThePlace) {
    tblw::TableWriter stages = tblw::Schema("tb_NormalStage.tbl");
    // Each world takes two ids, a header and one round: the first world has 1 and 2, the twelfth
    // 23 and 24.
    const int worlds = 12;
    for (int w = 0; w < worlds; ++w)
        stages.Row({{"nID", 2 * w + 1}, {"nWorld", w + 1}, {"szName", tblw::Langs("W")}})
            .Row({{"nID", 2 * w + 2}, {"nWorld", w + 1}, {"nStage", 1}, {"nRound", 1}});
    Replace(g_pNTblNormalStage, stages);
    quest->UpdateWorldNormal();
    auto* normal = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(523));
    auto* special = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(534));
    ASSERT_TRUE(normal && special);
    const float h = quest->GetFindTagUi(525)->getContentSize().height;
    // The height of the worlds and one more, 5 units between neighbours and 20 on top. For twelve
    // worlds that is 13 * h + 5 * 11 + 20 = 13 * h + 75.
    EXPECT_FLOAT_EQ(normal->getContainerSize().height, (worlds + 1) * h + 5 * (worlds - 1) + 20);

    // Few special worlds: the container is as tall as the view's parent; many: it grows.
    const float parent = special->getParent()->getContentSize().height;
    // The entries hold the id and the minutes left. The second one is added ten times below, since
    // the list takes the same world more than once.
    stSpecialStageInfo gold{500, 30}, temple{504, 30};
    g_pNMyInfo->AddSpecialStageInfo(gold);
    quest->UpdateWorldSpecial();
    EXPECT_FLOAT_EQ(special->getContainerSize().height, parent);
    for (int i = 0; i < 10; ++i) g_pNMyInfo->AddSpecialStageInfo(temple);
    quest->UpdateWorldSpecial();
    const float sh = quest->GetFindTagUi(536)->getContentSize().height;
    // One entry and ten more make eleven worlds: the height of eleven and one more, plus ten gaps
    // of 5.
    EXPECT_FLOAT_EQ(special->getContainerSize().height, 12 * sh + 5 * 10);

    special->getContainer()->setPosition(0, -150);
    // The refresh changes the remaining times while the player may be looking at the list, so it
    // must not throw the list back to its start.
    quest->ReUpdateWorldSpecial();
    EXPECT_EQ(special->getContainer()->getPosition(), engine::Vec2(0, -150));
}

// A stage added later is a copy of the first stage's pane, which by then carries more rounds and the mark.
TEST_F(QuestScreen, AStageAddedForABiggerWorldCarriesOnlyItsOwnRounds) {
    tblw::TableWriter stages = tblw::Schema("tb_NormalStage.tbl");
    // World 1 has one stage with three rounds, and world 5 has two stages with one round each.
    // Going from the first to the second makes the screen add a stage pane while the first one is
    // full.
    stages.Row({{"nID", 1}, {"nWorld", 1}, {"szName", tblw::Langs("A")}, {"nMapID", 1}})
        .Row({{"nID", 2}, {"nWorld", 1}, {"nStage", 1}, {"nRound", 1}, {"nMapID", 1}, {"nPosY", 150}})
        .Row({{"nID", 3}, {"nWorld", 1}, {"nStage", 1}, {"nRound", 2}, {"nMapID", 1}, {"nPosY", 150}})
        .Row({{"nID", 4}, {"nWorld", 1}, {"nStage", 1}, {"nRound", 3}, {"nMapID", 1}, {"nPosY", 150}})
        .Row({{"nID", 5}, {"nWorld", 2}, {"szName", tblw::Langs("B")}, {"nMapID", 2}})
        .Row({{"nID", 6}, {"nWorld", 2}, {"nStage", 1}, {"nRound", 1}, {"nMapID", 2}, {"nPosY", 150}})
        .Row({{"nID", 7}, {"nWorld", 2}, {"nStage", 2}, {"nRound", 1}, {"nMapID", 3}, {"nPosY", 150}});
    Replace(g_pNTblNormalStage, stages);
    FillParty(0);
    quest->SetSelectWorldID(1, true);
    quest->UpdateNormal();  // three rounds and the mark in the first stage
    ASSERT_TRUE(quest->GetNormalPlayer()->isVisible());
    quest->SetSelectWorldID(5, true);
    quest->UpdateNormal();
    const auto& items = quest->GetNormalStages();
    ASSERT_GE(items.size(), 2u);
    // What may hang in the second stage: its own picture and the rounds assigned to stage index 1.
    // Any other pane among its children was copied along from the first stage.
    std::vector<engine::Node*> own{items[1].image};
    for (const auto& r : quest->GetRounds())
        if (r.stage == 1) own.push_back(r.pane);
    for (engine::Node* c : items[1].pane->getChildren())
        if (dynamic_cast<NUiPane*>(c))
            EXPECT_TRUE(std::find(own.begin(), own.end(), c) != own.end())
                << "stray copy, tag " << c->getTag();
    std::vector<int> shown;
    for (const auto& r : quest->GetRounds())
        if (r.pane->isVisible()) shown.push_back(r.id);
    // The three rounds of the first world have to be hidden or taken over, so that only the two
    // rounds of world 5 remain in view.
    EXPECT_EQ(shown, (std::vector<int>{6, 7}));
}

namespace {

// A finger on the screen through the director, in design points of a node's own space.
struct Finger {
    // The same touch id is used for press, moves and release, because the director joins the
    // events of one finger by it.
    int id = 7;
    float x = 0, y = 0;
    // Takes a point in the node's own space and keeps the converted screen position, since Move
    // and Up continue from there. Down has to come first.
    void Down(engine::Node* node, engine::Vec2 at) {
        const engine::Vec2 p = engine::Director::getInstance()->convertToUI(node->convertToWorldSpace(at));
        x = p.x, y = p.y;
        engine::Director::getInstance()->handleTouchesBegin(1, &id, &x, &y);
    }
    // The step is added to the screen position and not measured in the node's space, so it stays
    // the same if the node moves along with the finger.
    void Move(float dx, float dy) {
        x += dx, y += dy;
        engine::Director::getInstance()->handleTouchesMove(1, &id, &x, &y);
    }
    void Up() { engine::Director::getInstance()->handleTouchesEnd(1, &id, &x, &y); }
};

}  // namespace

TEST_F(QuestScreen, EachRoundHasItsOwnMarkerAndClearedRoundsLookDifferent) {
    Clear(105);
    quest->SetSelectNormalWorld(100);
    const NUiGameQuest::stRoundItem* cleared = nullptr;
    const NUiGameQuest::stRoundItem* open = nullptr;
    for (const auto& r : quest->GetRounds()) {
        // Hidden widgets may belong to another world and would be compared with the wrong row.
        if (!r.pane->isVisible()) continue;
        const TblStage* row = g_pNTblNormalStage->GetRecord(r.id);
        ASSERT_NE(row, nullptr);
        // The marker stands where its own row puts it on the stage picture.
        const float height = quest->GetNormalStages()[r.stage].pane->getContentSize().height;
        // The x value is taken over as it is, while y is turned round, because the table measures
        // it from the top of the picture.
        EXPECT_EQ(r.pane->getPosition(), engine::Vec2(float(row->nPosX), height - float(row->nPosY))) << r.id;
        if (r.id == 105) cleared = &r;
        if (r.id == 106) open = &r;
    }
    ASSERT_TRUE(cleared && open);
    // Both frames come from a sheet, and they are not the same picture.
    ASSERT_NE(cleared->image->GetPaneSheet(), nullptr);
    ASSERT_NE(open->image->GetPaneSheet(), nullptr);
    EXPECT_EQ(cleared->image->GetSprIdx(), 62);
    EXPECT_EQ(open->image->GetSprIdx(), 61);
    const engine::Rect a = cleared->image->GetPaneSheet()->GetSpriteRect(62);
    const engine::Rect b = open->image->GetPaneSheet()->GetSpriteRect(61);
    // Both frames need a real size first. Two frames that were not found in the sheet could
    // otherwise take part in the comparison below.
    EXPECT_TRUE(a.size.width > 1 && b.size.width > 1);
    EXPECT_NE(a.origin, b.origin);
}

TEST_F(QuestScreen, ASpecialListShowsTheRoundsOfItsFirstStage) {
    tblw::TableWriter stages = tblw::Schema("tb_SpecialStage.tbl");
    // One world with two stages: rounds 11 and 12 belong to the first, 13 to the second. Round 13
    // has the same world and picture, so only its stage number keeps it off the list.
    stages
        .Row(
            {{"nID", 10}, {"nWorld", 1}, {"eSpecialType", 1}, {"szName", tblw::Langs("Gold")}, {"nMapID", 1}})
        .Row({{"nID", 11}, {"nWorld", 1}, {"nStage", 1}, {"nRound", 1}, {"nMapID", 1}, {"nPosY", 150}})
        .Row({{"nID", 12}, {"nWorld", 1}, {"nStage", 1}, {"nRound", 2}, {"nMapID", 1}, {"nPosY", 150}})
        .Row({{"nID", 13}, {"nWorld", 1}, {"nStage", 2}, {"nRound", 1}, {"nMapID", 1}, {"nPosY", 150}});
    Replace(g_pNTblSpecialStage, stages);
    quest->SetSelectSpecialWorld(10);
    std::vector<int> shown;
    for (const auto& r : quest->GetSpecialRounds())
        if (r.pane->isVisible()) shown.push_back(r.id);
    EXPECT_EQ(shown, (std::vector<int>{11, 12}));
}

// A round tapped while the list has begun to follow the finger: the ready screen opens and the list lets
// go of the finger instead of gliding on.
TEST_F(QuestScreen, ARoundTappedDuringADragLeavesTheListStill) {
    for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, true);
    OnStage();
    quest->SetUiVisible(true);
    quest->SetSelectNormalWorld(100);
    Frames(60);
    const NUiGameQuest::stRoundItem* round = nullptr;
    for (const auto& r : quest->GetRounds())
        if (r.id == 101) round = &r;
    ASSERT_NE(round, nullptr);
    // This is the scroll view that has to drop the touch when the round's button leads away from
    // the list.
    NUiScrollView* list = quest->GetScrollNormal();
    ASSERT_NE(list, nullptr);
    const engine::Vec2 before = list->getContentOffset();
    Finger f;
    f.Down(round->button, engine::Vec2(40, 30));
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 2 make 20 units in all: enough for the list to start dragging, yet the
        // finger is still on the button.
        f.Move(0, -2);  // slow steps: the list drags, the button keeps its press
        Frames(1);
    }
    // The precondition of the test. Without a drag under way the list would have nothing to let go
    // of, and the checks below would pass for no reason.
    ASSERT_TRUE(list->isDragging());
    f.Up();
    Frames(1);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_READY);
    // The list must have dropped the touch as well as the glide; a touch still tracked would make
    // it go on following a finger that is gone.
    EXPECT_EQ(list->getTrackedTouchCount(), 0u);
    EXPECT_FALSE(list->isDecelerating());
    const engine::Vec2 after = list->getContentOffset();
    Frames(30);
    // Half a second later the offset is the same, so nothing else is moving the list either.
    EXPECT_EQ(list->getContentOffset(), after);
    (void)before;
}

// The back button covers the top bar at its width for each title; after the ready screen the stage list's
// button still takes the player back from anywhere on it.
TEST_F(QuestScreen, BackButtonFollowsTheTitleAndLeadsBackFromTheStageList) {
    for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, true);
    OnStage();
    quest->SetUiVisible(true);
    quest->SetSelectNormalWorld(100);
    Frames(60);
    NUiPane* back = quest->GetFindTagUi(547);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getContentSize().width, 304.0f);
    // Half the width taken from x gives 161 - 152 = 9 here and 205 - 196 = 9 for the wide bar
    // below. The left edge stays in place and the bar grows to the right.
    EXPECT_EQ(back->getPositionX(), 161.0f);
    quest->OnRoundUp(101);
    Frames(60);
    EXPECT_EQ(back->getContentSize().width, 392.0f);
    EXPECT_EQ(back->getPositionX(), 205.0f);
    EXPECT_EQ(quest->GetFindTagUi(548)->getContentSize().width, 392.0f);
    EXPECT_EQ(quest->GetFindTagUi(549)->getContentSize().width, 288.0f);

    // Taps the bar at the given distance from its left end and then waits a second for the slide,
    // so the next check sees the finished sub-screen.
    auto tapBack = [&](float x) {
        Finger f;
        f.Down(back, engine::Vec2(x, back->getContentSize().height / 2));
        Frames(1);
        f.Up();
        Frames(60);
    };
    // At 380 the finger is inside the wide bar of 392 but outside the narrow one of 304, so this
    // tap works only if the touch area has grown with the picture.
    tapBack(380);  // the far end of the wide bar
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    EXPECT_EQ(back->getContentSize().width, 304.0f);
    // The bar is narrow again, and 290 lies close to its end of 304.
    tapBack(290);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_WORLD);
}

// The mark of the slot being replaced plays its motion only while it shows; the PvP win motion plays in
// the two battle modes against players only.
TEST_F(QuestScreen, ReplacementMarksAndThePvPWinPlayOnlyWhileTheyMatter) {
    FillParty(0);
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    const NUiGameQuest::stReadyItem* page = quest->GetReadyItem(0);
    ASSERT_NE(page, nullptr);
    NKoAniAction* mark = page->m_AniSelect[1].get();
    ASSERT_NE(mark, nullptr);
    // The mark is hidden at first, so its motion has to rest until the slot is chosen for
    // replacement.
    EXPECT_TRUE(mark->IsPause());
    // The arguments are on or off, the page, and the slot on it: slot 1 of party 0, the same one
    // the mark was taken from.
    quest->SetReadypartySelect(true, 0, 1);
    EXPECT_TRUE(page->m_UiPaneSelect[1]->isVisible());
    EXPECT_FALSE(mark->IsPause());
    quest->SetReadypartySelect(false, 0, 1);
    EXPECT_FALSE(page->m_UiPaneSelect[1]->isVisible());
    EXPECT_TRUE(mark->IsPause());

    // Goes back to the map before changing the mode, so that each call enters the ready screen
    // anew and the motion is decided for that mode. It answers true only if the motion exists, is
    // bound to pane 268 and is not paused.
    auto winPlays = [&](eGAME_MODE mode) {
        quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_WORLD);
        g_pNStage->SetGameMode(mode);
        quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
        NKoAniAction* ani = quest->getAniReadyBattle();
        return ani && ani->getOriginalTarget() == quest->GetFindTagUi(268) && !ani->IsPause();
    };
    EXPECT_FALSE(winPlays(eGAME_MODE_QUEST));
    EXPECT_TRUE(winPlays(eGAME_MODE_PVP));
    EXPECT_TRUE(winPlays(eGAME_MODE_GUILD_PVP));
    // A guild raid is fought against a boss and not against players, so the win motion stays still
    // although this is a guild mode as well.
    EXPECT_FALSE(winPlays(eGAME_MODE_GUILD_RAID));
}

namespace {

// A special-world list the title's chain filled is on the map as soon as the screen is made.
TEST_F(QuestScreen, TheSpecialWorldsKnownBeforeTheScreenIsMadeAreOnItsMapAtOnce) {
    stSpecialStageInfo gold{500, 90};
    g_pNMyInfo->AddSpecialStageInfo(gold);
    // The fixture's screen was made in SetUp, before the list had an entry. A second one is needed
    // to see what Init does with a list that is already there.
    engine::RefPtr<NUiGameQuest> fresh(new NUiGameQuest());  // screen roots autorelease themselves
    ASSERT_TRUE(fresh->Init());
    // Read straight after Init, without an update call from the test, so the item must have been
    // made by Init.
    ASSERT_EQ(fresh->GetSpecialWorlds().size(), 1u);
    EXPECT_EQ(fresh->GetSpecialWorlds()[0].id, 500);
}

// The members no flow reaches: the stage header taps find no button, and a sub-screen's layout pane is
// shown and hidden by the table of sub-screens.
TEST_F(QuestScreen, UnboundStageTapsDoNothingAndSubScreenPanesFollowTheirTable) {
    // A button that belongs to no stage gives -1. The two handlers below receive such a button and
    // must leave the sub-screen as it is.
    EXPECT_EQ(quest->GetNormalStageBtnIdx(nullptr), -1);
    EXPECT_EQ(quest->GetSpecialStageBtnIdx(nullptr), -1);
    const int sub = quest->m_SubUiType;
    quest->OnNormalStageUp(nullptr, 0);
    quest->OnSpecialStageUp(nullptr, 0);
    EXPECT_EQ(quest->m_SubUiType, sub);
    // Indexed by sub-screen, giving the layout pane. Sub-screens 5 and 6 share a layout, as do 7
    // and 8, and 10 and 11; entries 3 and 4 are crossed. Sub-screen 6, for example, has layout 5
    // and so the pane with tag 374.
    const int layoutOf[] = {0, 1, 2, 4, 3, 5, 5, 6, 6, 7, 8, 8};
    const int layoutTags[] = {520, 1, 17, 116, 166, 374, 424, 28, 474};
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(NUiGameQuest::GetConvertSubToLayout(char(s)), layoutOf[s]) << s;
        quest->ShowSubUi(char(s));
        EXPECT_TRUE(Shown(layoutTags[layoutOf[s]])) << s;
        // Closed again before the next step, so that a pane shared by two sub-screens has to be
        // shown anew for the second.
        quest->CloseSubUi(char(s));
        EXPECT_FALSE(Shown(layoutTags[layoutOf[s]])) << s;
    }
    // Twelve is the first value past the table, and -1 is what the screen uses for no sub-screen.
    // Both give -1, so callers have to test the result before using it as an index.
    EXPECT_EQ(NUiGameQuest::GetConvertSubToLayout(char(12)), -1);
    EXPECT_EQ(NUiGameQuest::GetConvertSubToLayout(char(-1)), -1);
}

}  // namespace
