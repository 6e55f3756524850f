#include <filesystem>

#include "../net/FamilyTestBase.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "foundation/NHelper.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGameConfig.h"
#include "support/TestDirs.h"
#include "ui/NUiScrollView.h"

// The quest screen on the compiled sample layout and tables.
namespace {

std::string ResDir() {
    const char* bin = std::getenv("QB_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/Res/";
}

class QuestScreen : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(ResDir() + "gui_qb_quest.ngui")) << "no data set in " << ResDir();
        auto& files = engine::FileUtils::getInstance();
        m_SavedPaths = files.getSearchPaths();
        files.setDataRoot(testsupport::FreshTestDir("qb_quest_"));
        files.setSearchPaths({ResDir()});
        NTblClearAll();
        for (const NTblFile& f : g_NTblFiles) ASSERT_TRUE(f.load(f.name)) << f.name;
        NMyInfo* me = g_pNMyInfo;
        me->m_CurStamina = 20;
        me->m_MaxStamina = 30;
        me->m_Gold = 10000;
        me->m_MaxCharSlot = 50;
        me->SetSelectPartyIdx(0);
        quest = new NUiGameQuest();  // screen roots autorelease themselves
        quest->retain();
        ASSERT_TRUE(quest->Init());
    }
    void TearDown() override {
        if (quest) quest->release();
        engine::AutoreleasePool::getInstance().clear();
        NTblClearAll();
        engine::FileUtils::getInstance().setSearchPaths(m_SavedPaths);
        FamilyTest::TearDown();
    }

    static void Clear(int stageId) {
        stStageClearInfo c{stageId, 2};
        g_pNMyInfo->AddStageClearInfo(c);
    }
    void FillParty(int party) {
        for (int k = 0; k < 3; ++k) {
            stPlayerInfo m(1 + k, 5, 900 + 10 * party + k, 0, 0, 0, false, 0, 0, false);
            g_pNMyInfo->AddPlayerInfo(m);
            g_pNMyInfo->SetParyPlayerServerIdxFromServer(party, k, 900 + 10 * party + k);
        }
    }
    int Count(int protocol) const {
        int n = 0;
        for (const auto& r : http.requests) n += r.protocol == protocol;
        return n;
    }
    bool Shown(int tag) const {
        NUiPane* p = quest->GetFindTagUi(tag);
        return p && p->isVisible();
    }

    NUiGameQuest* quest = nullptr;
    std::vector<std::string> m_SavedPaths;
};

TEST_F(QuestScreen, WorldMapOpensAWorldOnlyAfterTheLastStageBeforeItIsCleared) {
    const auto& worlds = quest->GetNormalWorlds();
    ASSERT_EQ(worlds.size(), 3u);
    EXPECT_EQ(worlds[0].id, 100);
    EXPECT_EQ(worlds[1].id, 109);
    ASSERT_NE(worlds[1].lock, nullptr);
    EXPECT_FALSE(worlds[0].lock->isVisible());
    EXPECT_TRUE(worlds[1].lock->isVisible());

    quest->SetSelectNormalWorld(109);
    EXPECT_EQ(AskedStrings(), (std::vector<int>{1225}));
    EXPECT_NE(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);

    Clear(108);
    quest->UpdateWorldNormal();
    EXPECT_FALSE(worlds[1].lock->isVisible());
    EXPECT_TRUE(worlds[2].lock->isVisible());
    quest->SetSelectNormalWorld(109);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(520));
}

TEST_F(QuestScreen, StageListShowsTheWorldsRoundsWithTheirClearState) {
    Clear(101);
    quest->SetSelectNormalWorld(100);
    std::vector<int> shown;
    for (const auto& r : quest->GetRounds())
        if (r.pane->isVisible()) {
            shown.push_back(r.id);
            EXPECT_EQ(r.image->GetSprIdx(), r.id == 101 ? 62 : 61) << r.id;
        }
    EXPECT_EQ(shown, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));

    // A round past the newest open one is refused; an open one leads to the ready screen.
    quest->OnRoundUp(108);
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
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

TEST_F(QuestScreen, SpecialWorldsShowTheirTimeAndGoWhenTheListEmpties) {
    stSpecialStageInfo gold{500, 90};
    stSpecialStageInfo unknown{777, 10};
    g_pNMyInfo->AddSpecialStageInfo(gold);
    g_pNMyInfo->AddSpecialStageInfo(unknown);
    quest->UpdateWorldSpecial();
    const auto& specials = quest->GetSpecialWorlds();
    ASSERT_EQ(specials.size(), 2u);
    EXPECT_TRUE(specials[0].pane->isVisible());
    EXPECT_FALSE(specials[1].pane->isVisible());  // not in the table
    auto* time = dynamic_cast<NUiText*>(specials[0].lock);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetText(), NHelper::GetConvertMinToHourString(90));

    g_pNMyInfo->ClearSpecialStageInfo();
    quest->ReUpdateWorldSpecial();
    EXPECT_FALSE(specials[0].pane->isVisible());
    EXPECT_EQ(specials[0].id, -1);
}

TEST_F(QuestScreen, ReadyPagesShowEachPartyAndAPageScrollSelectsThatPartyOnce) {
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
    EXPECT_NE(page2->m_Slot[0].getUiBtn(), page0->m_Slot[0].getUiBtn());
    EXPECT_STRNE(page2->m_Status[0].getUiTextValue()->GetText(), "");
    EXPECT_TRUE(Shown(244));
    EXPECT_FALSE(Shown(248));
    EXPECT_FALSE(Shown(240));  // no page left of the first

    auto* scroll = dynamic_cast<NUiScrollView*>(quest->GetFindTagUi(170));
    ASSERT_NE(scroll, nullptr);
    const float w = page0->getUiPane()->getContentSize().width;
    scroll->getContainer()->setPositionX(-2 * w);
    quest->OnReadyScrollMoveEnd(true);
    quest->OnReadyScrollMoveEnd(true);  // ends on the same page: nothing more
    EXPECT_EQ(g_pNMyInfo->GetSelectPartyIdx(), 2);
    EXPECT_EQ(Count(17), 1);
    EXPECT_EQ(Last(17).Int("Slot"), 2);
    EXPECT_TRUE(Shown(248));
    EXPECT_FALSE(Shown(244));
    EXPECT_TRUE(Shown(240) && Shown(241));

    // The ready screen opens on the current party's page.
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    scroll->getContainer()->setPositionX(0);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    EXPECT_FLOAT_EQ(scroll->getContainer()->getPositionX(), -2 * w);
    EXPECT_EQ(Count(17), 1);
}

TEST_F(QuestScreen, HelperChoiceTakesTheFirstHelperATapTakesAnotherAndTheStartCarriesIt) {
    FillParty(0);
    stPlayerInfo a(1, 10, 0, 0, 0, 0, false, 0, 0, false), b(2, 12, 0, 0, 0, 0, false, 0, 0, false);
    stHelperInfo first(501, 7, true, "Ann", a), second(502, 9, false, "Bob", b);
    g_pNMyInfo->AddHelperInfo(first);
    g_pNMyInfo->AddHelperInfo(second);
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->OnGoFriendUp(nullptr, 0);
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_HELPER);
    ASSERT_NE(g_pNMyInfo->GetSelectHelperInfo(), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetSelectHelperInfo()->nUID, 501);
    EXPECT_STREQ(dynamic_cast<NUiText*>(quest->GetFindTagUi(164))->GetText(), "-3");

    NUiScrollHelperList* list = quest->getUiScrollFriend();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetRow(1), nullptr);
    EXPECT_TRUE(list->GetRow(1)->getUiPane()->isVisible());
    EXPECT_FALSE(list->GetRow(2)->getUiPane()->isVisible());
    list->OnFriendUp(list->GetRow(1)->getUiBtn(), eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_EQ(g_pNMyInfo->GetSelectHelperInfo()->nUID, 502);

    quest->OnGoGameUp(nullptr, 0);
    EXPECT_EQ(Last(19).Int("FID"), 502);
    EXPECT_EQ(Last(19).Int("Stage"), 101);
    EXPECT_EQ(Last(19).Int("bFriend"), 0);
}

TEST_F(QuestScreen, StartChecksStopBeforeAnyRequest) {
    FillParty(0);
    quest->m_SelectRoundID = 101;
    struct Case {
        int stamina, slots;
        bool helper;
        int popup, text;
    } cases[] = {{2, 50, true, 24, 1129}, {20, 3, true, 25, 1130}, {20, 50, false, 1, 1226}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        popups.asked.clear();
        g_pNMyInfo->m_CurStamina = c.stamina;
        g_pNMyInfo->m_MaxCharSlot = c.slots;
        g_pNMyInfo->ClearHelperInfo();
        g_pNMyInfo->m_SelectHelperUID = 0;
        if (c.helper) {
            stHelperInfo h(501, 7, true, "Ann", stPlayerInfo(1, 10, 0, 0, 0, 0, false, 0, 0, false));
            g_pNMyInfo->AddHelperInfo(h);
            g_pNMyInfo->m_SelectHelperUID = 501;
        }
        quest->OnGoGameUp(nullptr, 0);
        ASSERT_EQ(popups.asked.size(), 1u);
        EXPECT_EQ(popups.asked[0].type, c.popup);
        EXPECT_EQ(popups.asked[0].contentsId, c.text);
        EXPECT_EQ(Count(19), 0);
    }
}

TEST_F(QuestScreen, BattleItemsArePaidOnChoiceAndRefundedWhenTheReadyScreenIsLeftForAList) {
    const TblBattleItem* i0 = g_pNTblBattleItem->GetRecordOrder(0);
    const TblBattleItem* i1 = g_pNTblBattleItem->GetRecordOrder(1);
    ASSERT_TRUE(i0 && i1);
    quest->m_SelectRoundID = 101;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->SetSelectBattleItem(0);
    quest->SetSelectBattleItem(1);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 10000 - i0->nPrice - i1->nPrice);
    quest->SetSelectBattleItem(1);  // a second tap gives the price back
    EXPECT_EQ(g_pNMyInfo->m_Gold, 10000 - i0->nPrice);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_HELPER);
    EXPECT_TRUE(g_pNMyInfo->GetIsBattleItem(i0->nID));
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    EXPECT_FALSE(g_pNMyInfo->GetIsBattleItem(i0->nID));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 10000);

    g_pNMyInfo->m_Gold = i0->nPrice - 1;
    quest->SetSubUiType(NUiGameQuest::eQUEST_SUB_READY);
    quest->SetSelectBattleItem(0);
    EXPECT_EQ(AskedStrings(), (std::vector<int>{162}));
    EXPECT_FALSE(g_pNMyInfo->GetIsBattleItem(i0->nID));
}

}  // namespace
