/*
 * Runs the evolution scene and the enhancement windows on the sample data set, up to the popup
 * that follows each. Tests put monsters in the player's list, open a popup by its type number,
 * give it its data, then run frames or press buttons. The evolution scene takes its data in
 * UpdateInfo, so its ids must be set before that call. The fixture loads the tables anew for each
 * test and drops the language setting at the end.
 */
#include <cstdlib>
#include <string>

#include "PopUpTestUtil.h"
#include "anim/NSpriteTexture.h"
#include "app/startup/NSettings.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpEat.h"
#include "popup/NUiGamePopUpEnhanceInfo.h"
#include "popup/NUiGamePopUpEnhanceTarget.h"
#include "popup/NUiGamePopUpInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

namespace {

using popuptest::PopUpTest;

// The sample data set's layouts, animations, sheets and tables under the popup manager. Species 1 evolves
// into 2 with the materials 1 and 6.
class SamplePopUpTest : public PopUpTest {
protected:
    // The search path comes before the load loop, since the tables are read from the Res folder.
    // Without QB_BINARY_DIR that folder is looked for under the working directory.
    void SetUp() override {
        PopUpTest::SetUp();
        const char* bin = std::getenv("QB_BINARY_DIR");
        engine::FileUtils::getInstance().addSearchPath(std::string(bin ? bin : ".") + "/Res/");
        NTblClearAll();
        g_pNGameConfig->SetLanguage(eLANGUAGE_TYPE_EN, true);
        for (const NTblFile& f : g_NTblFiles) ASSERT_TRUE(f.load(f.name)) << f.name;
    }
    void TearDown() override {
        PopUpTest::TearDown();
        NGameConfig::ResetInstance();
    }
    // The order differs from stPlayerInfo, which takes the table id first and the server index
    // third. Own(3, 1, 5) is the monster with server index 3, species 1, level 5.
    static void Own(int sid, int tableId, int level = 1, int exp = 0) {
        stPlayerInfo m(tableId, level, sid, exp, 0, 0, false, 0, 0, false);
        g_pNMyInfo->AddPlayerInfo(m);
    }
    // An absent tag, a widget of another type and a null text give the same placeholder. An empty
    // text comes back empty, so a test against the placeholder proves presence, not content.
    static std::string Text(NUiGamePopUpBase* popup, int tag) {
        auto* t = dynamic_cast<NUiText*>(popup->GetFindTagUi(tag));
        return t && t->GetText() ? t->GetText() : "<none>";
    }
    static std::string Str(int id) { return g_pNTblString->GetString(id); }
    template <class T>
    static T* Open(int type) {
        return dynamic_cast<T*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), nullptr, nullptr));
    }
    // Frames of 1/60 s until the popup has closed, at most `limit`; the number run.
    int RunUntilClosed(NUiGamePopUpBase* popup, int limit) {
        // A return equal to limit means the popup never closed, hence the checks for less than
        // 600. The popup is read after each frame, so the caller should hold a reference that
        // outlives its removal by the manager.
        int n = 0;
        while (n < limit && popup->IsShow() && !popup->IsClosing()) {
            Frames(1);
            ++n;
        }
        return n;
    }
    NUiGamePopUpInfo* Card() const { return dynamic_cast<NUiGamePopUpInfo*>(Get(6)); }
};

using EvolutionScene = SamplePopUpTest;

TEST_F(EvolutionScene, PlaysTheOldAndNewMonsterWithTheStonesThenOpensTheNewCard) {
    Own(7, 2);
    engine::RefPtr<NUiGamePopUpEat> scene(Open<NUiGamePopUpEat>(11));
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->IsBackKeyClose());
    // The two ids are of different kinds: 1 is the species before the evolution, 7 the server
    // index of the owned monster it became, which Own gave species 2.
    scene->AddDeleteID(1);
    scene->m_ResultIdx = 7;
    scene->UpdateInfo();
    NKoAniAction* ani = scene->getAni();
    ASSERT_NE(ani, nullptr);
    EXPECT_FALSE(ani->IsPause());

    auto sheetOf = [&](const char* layer) {
        engine::Sprite* s = ani->GetLayerSprite(layer);
        auto* sheet = s ? dynamic_cast<NSpriteTexture*>(s->getTexture()) : nullptr;
        return sheet ? std::string(sheet->GetSheetPath()) : std::string("<none>");
    };
    EXPECT_NE(sheetOf("CH").find("ch_0001_I"), std::string::npos);
    EXPECT_NE(sheetOf("CH2").find("ch_0001_I"), std::string::npos);
    EXPECT_NE(sheetOf("NEXT_CH").find("ch_0002_I"), std::string::npos);
    // The stones of species 1 in order; its third material is empty and keeps what the file draws.
    NSpriteTexture* stones = NSpriteTexture::createWithSamsFile("item_evolution.nspr", false);
    ASSERT_NE(stones, nullptr);
    EXPECT_EQ(ani->GetLayerSprite("Slot2-1")->getTextureRect(),
              stones->GetSpriteRect(g_pNTblEvItem->GetRecord(1)->nResID));
    EXPECT_EQ(ani->GetLayerSprite("Slot3-1")->getTextureRect(),
              stones->GetSpriteRect(g_pNTblEvItem->GetRecord(6)->nResID));
    EXPECT_FALSE(ani->GetLayer("Slot4-1")->m_bCustomSprite);

    const int frames = RunUntilClosed(scene.get(), 600);
    EXPECT_GT(frames, 60);  // it plays before it ends
    EXPECT_LT(frames, 600);
    EXPECT_EQ(audio.effects, (std::vector<std::string>{"FX_evolution_01.ogg", "FX_levelup_01.ogg"}));
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->GetInfo().nServerIdx, 7);
    EXPECT_EQ(Card()->GetInfo().nTableID, 2);
    Settle();
    EXPECT_EQ(Get(11), nullptr);
}

// Whatever the answer left out, the scene ends by itself: nothing else can close it.
TEST_F(EvolutionScene, ClosesAlsoWhenSomethingIsMissing) {
    // The card opens when m_ResultIdx names an owned monster. Only 7 is owned, so 8 gives no card,
    // while a missing old species or pane still does.
    struct Case {
        const char* name;
        int deleteId;  // 0: none handed over
        int resultIdx;
        bool bareLayout;  // a layout without the pane the scene plays on
        bool card;
    } cases[] = {
        {"no monster before", 0, 7, false, true},
        {"species not in the table", 999, 7, false, true},
        {"evolved monster not owned", 1, 8, false, false},
        {"no pane to play on", 1, 7, true, true},
    };
    Own(7, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Card() looks up popup 6 in the manager, so a card left by the previous case would pass
        // for the result of this one.
        g_pNPopUpMgr->Clear();
        // Nothing in the loop restores the layout, so this case has to stay last.
        if (c.bareLayout) {
            testsupport::NguiLayout bare;
            bare.widgets.push_back(testsupport::NguiBox(0, 5, 0, 0, 600, 960));
            layouts.Write(NUiGamePopUpEat::kNgui, bare);
        }
        engine::RefPtr<NUiGamePopUpEat> scene(Open<NUiGamePopUpEat>(11));
        ASSERT_NE(scene, nullptr);
        if (c.deleteId) scene->AddDeleteID(c.deleteId);
        scene->m_ResultIdx = c.resultIdx;
        scene->UpdateInfo();
        EXPECT_LT(RunUntilClosed(scene.get(), 600), 600);
        EXPECT_EQ(Card() != nullptr, c.card);
    }
}

TEST_F(EvolutionScene, EnhancementModePlaysNothingAndHandsItsEndToTheEnhancementWindow) {
    // The enhancement window has to be open with its result set before the scene ends, because
    // OnAniEnd starts that window's paused animation. Type 10 opens the same class as type 11, but
    // in enhancement mode, and no card follows.
    auto* info = Open<NUiGamePopUpEnhanceInfo>(5);
    ASSERT_NE(info, nullptr);
    stPlayerInfo m(1, 2, 3, 0, 0, 0, false, 0, 0, false);
    info->SetResultMobInfo(0, m, m);
    engine::RefPtr<NUiGamePopUpEat> scene(Open<NUiGamePopUpEat>(10));
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->IsEvolution());
    scene->UpdateInfo();
    EXPECT_EQ(scene->getAni(), nullptr);
    EXPECT_TRUE(scene->IsShow());
    scene->OnAniEnd(nullptr, nullptr);
    EXPECT_TRUE(scene->IsClosing());
    EXPECT_FALSE(info->getAniResult()->IsPause());
    EXPECT_EQ(Get(6), nullptr);
}

using EnhanceWindows = SamplePopUpTest;

TEST_F(EnhanceWindows, TargetShowsTheBaseAndConfirmGoesOnToTheEnhancementWindow) {
    Own(3, 1, 5);
    auto* target = Open<NUiGamePopUpEnhanceTarget>(4);
    ASSERT_NE(target, nullptr);
    target->SetTargetInfo(3);
    EXPECT_EQ(target->m_TargetIdx, 3);
    EXPECT_EQ(Text(target, 16), Str(87));
    EXPECT_EQ(Text(target, 50), Str(111));
    EXPECT_NE(Text(target, 14).find('5'), std::string::npos);  // the level
    EXPECT_NE(Text(target, 28), "<none>");                     // HP
    EXPECT_NE(Text(target, 20), "<none>");                     // leader skill

    // Sending the event through the button, not calling the handler, also checks that the two are
    // connected.
    target->GetFindTagUi(48)->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_TRUE(target->IsClosing());
    EXPECT_EQ(g_pNLobby->m_EnhanceBaseIdx, 3);
    auto* info = dynamic_cast<NUiGamePopUpEnhanceInfo*>(Get(5));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Text(info, 18), Str(87));
    EXPECT_FALSE(info->GetFindTagUi(1)->isVisible());  // the result group waits
    // A long press on the base slot opens the card of that monster; a tap on a source slot closes
    // the window.
    info->GetTargetSlot().getUiBtn()->sendActionsForControlEvents(eUI_EVENT_LONG_PRESS);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->GetInfo().nServerIdx, 3);
    info->GetSrcSlot(2).getUiBtn()->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_TRUE(info->IsClosing());
}

TEST_F(EnhanceWindows, ResultCountsTheLevelUpToTheMaximumText) {
    const int maxLevel = g_pNTblChar->GetRecord(1)->nMaxLevel;
    stPlayerInfo before(1, maxLevel - 2, 3, 50, 0, 0, false, 0, 0, false);
    stPlayerInfo after = before;
    after.nLevel = maxLevel;
    after.nEnhanceLevel = 1;
    // The copy still holds the old stats after its levels are set by hand, so they are worked out
    // again here; the HP gain checked below comes from that difference.
    NHelper::UpdateEnhanceStat(&after);
    auto* info = Open<NUiGamePopUpEnhanceInfo>(5);
    ASSERT_NE(info, nullptr);
    info->SetResultMobInfo(1, before, after);
    EXPECT_FALSE(info->GetFindTagUi(56)->isVisible());
    EXPECT_TRUE(info->GetFindTagUi(1)->isVisible());
    ASSERT_NE(info->getAniResult(), nullptr);
    EXPECT_EQ(info->getAniResult()->GetCurMotionIndex(), 1);
    EXPECT_TRUE(info->getAniResult()->IsPause());
    // Text 29 is the level that counts up and starts at the old one; text 3 shows the final level
    // at once. With a maximum of 30 they would read 28 and 30.
    EXPECT_EQ(Text(info, 29), Str(66) + "." + std::to_string(maxLevel - 2));
    EXPECT_EQ(Text(info, 3), Str(66) + "." + std::to_string(maxLevel));
    EXPECT_TRUE(info->GetStatusUi()[0].getUiTextStatusEnadd()->isVisible());  // the HP gain

    info->PlayResult();
    EXPECT_FALSE(info->getAniResult()->IsPause());
    // Two levels take 1 s, or 60 frames, so 90 leave half a second to spare. At the maximum, text
    // 29 changes from the level number to string 67.
    Frames(90);  // two levels of 0.5 s
    EXPECT_EQ(info->GetShownLevel(), maxLevel);
    EXPECT_EQ(Text(info, 29), Str(67));
}

}  // namespace
