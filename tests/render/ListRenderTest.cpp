// Lists from the sample data set drawn off screen: the quest screen's helpers (rows in their places, the
// selected helper framed, the element colours of the slots, nothing below the last helper), the book, and
// every list of the game with each row shown and hidden.
#include <functional>

#include "RenderTestUtil.h"
#include "battle/NStage.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMission.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "support/ModelFixtures.h"
#include "tools/lib/StandInWorld.h"
#include "ui/NUiGame.h"
#include "ui/NUiScrollHelperList.h"
#include "ui/NUiScrollView.h"

using namespace engine;
using rendertest::Pixels;

namespace {

constexpr int kW = 600, kH = 960;

class ListRender : public rendertest::DataSetScreenTest {};

TEST_F(ListRender, HelperListFromTheDataSet) {
    // Three helpers of the sample species: fire, water, wood.
    const int species[3] = {1, 4, 7};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g_pNTblChar->GetRecord(species[i])) << species[i];
        stPlayerInfo monster;
        monster.nTableID = species[i];
        monster.nLevel = 10 + i;
        stHelperInfo h(700 + i, 20 + i, i == 0, "Helper " + std::to_string(i + 1), monster);
        g_pNMyInfo->AddHelperInfo(h);
    }
    auto* game = new NUiGame();
    RefPtr<NUiGame> keep(game);
    game->Init();
    ASSERT_TRUE(game->Load("gui_qb_quest.ngui"));
    RefPtr<NUiScrollHelperList> list(new NUiScrollHelperList());
    list->Init(game, dynamic_cast<NUiScrollView*>(game->GetFindTagUi(119)), game->GetFindTagUi(120),
               game->GetFindTagUi(121));
    list->CreateItem();
    list->UpdateList();
    list->SetSelectFriendIdx(1);

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    game->GetFindTagUi(119)->visit();  // the list alone: the rest of the screen is not this test's
    Pixels shot{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    m_context.writePNG(std::getenv("QB_BINARY_DIR")
                           ? std::string(std::getenv("QB_BINARY_DIR")) + "/render_helper_list.png"
                           : "/tmp/render_helper_list.png");

    // The view spans y 110 to 810; rows of 130 from its top, 10 below it.
    auto rowTop = [](int i) { return 810.0f - 10 - 130.0f * i; };
    EXPECT_PIXEL(shot, 300, rowTop(0) - 2, 46, 64, 83);    // an unselected row: no frame
    EXPECT_PIXEL(shot, 300, rowTop(1) - 2, 241, 196, 15);  // the selected row's frame
    EXPECT_PIXEL(shot, 300, rowTop(2) - 2, 46, 64, 83);
    // Each slot's background in its element's colour, under the portrait's edge.
    const int elements[3][3] = {{232, 80, 58}, {58, 142, 232}, {76, 184, 76}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Color4B edge = shot.at(40, rowTop(i) - 130 + 70);  // the left side of the slot's frame
        EXPECT_TRUE(rendertest::near(edge, elements[i][0], elements[i][1], elements[i][2], 40))
            << rendertest::describe(edge);
    }
    // Below the third helper the row views are hidden: nothing is drawn there.
    EXPECT_PIXEL(shot, 300, rowTop(3) - 60, 0, 0, 0);
}

}  // namespace

namespace {

// The monster book stretches the box over the whole page; its background follows, so no row of species is
// drawn on the page beside it.
TEST_F(ListRender, TheBookDrawsEveryRowOnItsBackground) {
    g_pNMyInfo->m_MaxCharSlot = 60;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    RefPtr<NUiGameMonster> screen(new NUiGameMonster());
    ASSERT_TRUE(screen->Init());
    scene->addChild(screen.get());
    screen->SetUiVisible(true);
    screen->SetSubUiType(9);
    for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    scene->visit();
    Pixels shot{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    const Rect view = screen->getUiScrollBox()->worldBoundingBox();
    // Beside the last slot of the top row and of the bottom row of the window: the box's own ground.
    for (float y : {view.getMaxY() - 60, view.getMinY() + 60}) {
        SCOPED_TRACE(y);
        // The page behind is a near shade: only an exact match tells them apart.
        const Color4B got = shot.at(595, y);
        EXPECT_TRUE(rendertest::near(got, 0x21, 0x2f, 0x3d, 2)) << rendertest::describe(got);
    }
    screen->removeFromParent();
}

}  // namespace

namespace {

// What a row adds to the frame: the pixels inside its box drawn with it and without it. A row hidden under
// a later row's ground, or under the list's own, adds nothing.
int PixelsTheRowAdds(OffscreenContext& context, Node* scene, NUiPane* row) {
    auto draw = [&] {
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        scene->visit();
        return Pixels{context.getWidth(), context.getHeight(), context.readPixels()};
    };
    const Pixels with = draw();
    row->setVisible(false);
    const Pixels without = draw();
    row->setVisible(true);
    const Rect box = row->worldBoundingBox();
    int differ = 0;
    for (int y = static_cast<int>(box.getMinY()) + 1; y < static_cast<int>(box.getMaxY()) - 1; ++y)
        for (int x = static_cast<int>(box.getMinX()) + 1; x < static_cast<int>(box.getMaxX()) - 1; ++x) {
            const Color4B a = with.at(x, y), b = without.at(x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return differ;
}

// Each shown row wholly inside its list's view adds pixels of its own; at least `least` rows are in sight.
void ExpectRowsInSightDrawn(OffscreenContext& context, Node* scene, const std::vector<NUiPane*>& rows,
                            int least = 2) {
    int inSight = 0;
    for (NUiPane* row : rows) {
        if (!row || !row->isVisible()) continue;
        const Rect box = row->worldBoundingBox();
        const NUiPane* list = row->GetIsScrollViewParne();
        const Rect sight = list ? list->GetViewRect() : Rect(0, 0, kW, kH);
        if (!sight.containsPoint(box.origin) || !sight.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
            continue;
        ++inSight;
        EXPECT_GT(PixelsTheRowAdds(context, scene, row), 0) << "row " << row->getTag();
    }
    EXPECT_GE(inSight, least);
}

template <class Rows>
std::vector<NUiPane*> PanesOf(const Rows& rows) {
    std::vector<NUiPane*> out;
    for (const auto& r : rows) out.push_back(r->getUiPane());
    return out;
}

std::vector<NUiPane*> PoolOf(NUiScrollBase* list) {
    std::vector<NUiPane*> out;
    for (int i = 0; list && i < list->GetUiListCount(); ++i) out.push_back(list->GetUiItem(i));
    return out;
}

// Every list of the quest screen, filled from the model and the tables: each row that stands wholly in
// sight inside its list adds its own pixels to the frame.
TEST_F(ListRender, EveryQuestListRowInSightIsDrawn) {
    NMyInfo* me = g_pNMyInfo;
    for (int i = 0; i < 30; ++i) {
        stPvPRankInfo r;
        r.nUID = 700 + i;
        r.nRank = i + 1;
        r.nScore = 1000 * (30 - i);
        r.NickName = "P" + std::to_string(i);
        r.nTableID = 1;
        me->AddPvPRankInfo(r);
        stGuildRankInfo g;
        g.nGuildID = 50 + i;
        g.nRank = i + 1;
        g.nValue = 100 * (30 - i);
        g.Name = "G" + std::to_string(i);
        g_pNGuildInfo->AddGuildPvPRankInfo(g);
    }
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    RefPtr<NUiGameQuest> quest(new NUiGameQuest());
    ASSERT_TRUE(quest->Init());
    scene->addChild(quest.get());
    quest->SetUiVisible(true);

    struct Case {
        const char* name;
        int mode;
        NUiGameQuest::eQUEST_SUB_TYPE sub;
        std::function<std::vector<NUiPane*>()> rows;
    };
    const Case cases[] = {
        {"PvP ranking", eGAME_MODE_PVP, NUiGameQuest::eQUEST_SUB_PVP_RANK,
         [&] { return PoolOf(quest->getUiScrollBattleRank()); }},
        {"PvP rewards", eGAME_MODE_PVP, NUiGameQuest::eQUEST_SUB_PVP_REWARD,
         [&] { return PanesOf(quest->GetBattleRewardItems()); }},
        {"raid rewards", eGAME_MODE_GUILD_RAID, NUiGameQuest::eQUEST_SUB_RAID_REWARD,
         [&] { return PanesOf(quest->GetGuildRaidRewardItems()); }},
        {"guild battle ranking", eGAME_MODE_GUILD_PVP, NUiGameQuest::eQUEST_SUB_GUILD_PVP_RANK,
         [&] { return PoolOf(quest->getScrollGuildPvP()); }},
        {"guild battle rewards", eGAME_MODE_GUILD_PVP, NUiGameQuest::eQUEST_SUB_GUILD_PVP_REWARD,
         [&] { return PanesOf(quest->GetGuildPvPRewardItems()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pNStage->SetGameMode(static_cast<eGAME_MODE>(c.mode));
        quest->SetSubUiType(c.sub);
        for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
        ExpectRowsInSightDrawn(m_context, scene, c.rows());
    }
    quest->removeFromParent();
}

// The friend list and the mailbox keep rings of rows of their own; the same holds for them.
TEST_F(ListRender, FriendAndMailRowsInSightAreDrawn) {
    stPlayerInfo leader;
    leader.nTableID = 1;
    leader.nLevel = 1;
    for (int i = 0; i < 8; ++i) {
        stGameFriendInfo f(100 + i, 1, 5, "Friend " + std::to_string(i), 0, 0, 0, 0, 0, false, leader);
        g_pNMyInfo->AddFriendInfo(f);
        g_pNMyInfo->AddMailInfo(new stMailPointInfo(30 + i, 20, 0, 1113, 100 + i, "Ann", 60, true));
    }
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    RefPtr<NUiGameFriend> friends(new NUiGameFriend());
    ASSERT_TRUE(friends->Init());
    RefPtr<NUiGameMail> mail(new NUiGameMail());
    ASSERT_TRUE(mail->Init());
    for (NUiGame* screen : {static_cast<NUiGame*>(friends.get()), static_cast<NUiGame*>(mail.get())}) {
        SCOPED_TRACE(screen == mail.get() ? "mail" : "friends");
        scene->addChild(screen);
        screen->SetUiVisible(true);
        for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
        ExpectRowsInSightDrawn(
            m_context, scene,
            screen == mail.get() ? PanesOf(mail->GetItems()) : PanesOf(friends->GetGameFrItems()));
        screen->removeFromParent();
    }
}

// The missions' ring, found as the game names its rows: the template's tag raised by a thousand a copy.
TEST_F(ListRender, MissionRowsInSightAreDrawn) {
    for (int id = 1; id <= 6; ++id) {
        stMissionInfo m;
        m.nID = id;
        m.nCount = 1;
        m.nState = 1;
        g_pNMyInfo->AddMissionInfo(m);
    }
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    RefPtr<NUiGameMission> missions(new NUiGameMission());
    ASSERT_TRUE(missions->Init());
    scene->addChild(missions.get());
    missions->SetUiVisible(true);
    for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    std::vector<NUiPane*> rows;
    for (int n = 0; n < 16; ++n)
        if (NUiPane* row = missions->GetFindTagUi(14 + 1000 * n)) rows.push_back(row);
    ExpectRowsInSightDrawn(m_context, scene, rows);
    missions->removeFromParent();
}

// The shop's one list on each of its tabs, and the monster box on its party page and as the book.
TEST_F(ListRender, ShopAndBoxRowsInSightAreDrawn) {
    for (int i = 0; i < 12; ++i) {
        stPlayerInfo monster(i % 2 ? 4 : 7, 1 + i, 500 + i, 0, 0, 0, false, 0, 0, false);
        g_pNMyInfo->AddPlayerInfo(monster);
    }
    g_pNMyInfo->m_MaxCharSlot = 60;
    // The articles the game server's shop answer lists.
    for (const testsupport::StandInArticle& a : testsupport::StandInShop()) {
        auto row = std::make_unique<TblShop>();
        row->nID = a.id;
        row->eType = static_cast<uint8_t>(a.type);
        row->ePriceType = static_cast<uint8_t>(a.priceType);
        row->nPriceAND = a.price;
        row->nBonus = a.bonus;
        row->nCount = a.count;
        row->nResID = a.resId;
        row->szName.Set(a.name.en);
        g_pNTblShop->AddTable(std::move(row));
    }
    g_pNTblShop->SetLoadComplete(true);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The list asks the lobby's shop for its page.
    RefPtr<NUiGameShop> shop(NUiGameShop::create());
    ASSERT_NE(shop, nullptr);
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameShop(shop.get());
    RefPtr<NUiGameMonster> box(new NUiGameMonster());
    ASSERT_TRUE(box->Init());
    auto boxRows = [&] {
        std::vector<NUiPane*> rows;
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r)
            rows.push_back(box->GetBoxItem(r)->getUiPane());
        return rows;
    };
    const struct {
        const char* name;
        NUiGame* screen;
        int sub;
        int least;  // rows the sample data puts in sight
        std::function<std::vector<NUiPane*>()> rows;
    } cases[] = {
        {"the gem tab", shop.get(), 0, 2, [&] { return PoolOf(shop->getScroll()); }},
        {"the box-slot tab", shop.get(), 1, 1, [&] { return PoolOf(shop->getScroll()); }},
        {"the stamina tab", shop.get(), 2, 1, [&] { return PoolOf(shop->getScroll()); }},
        {"the monster box", box.get(), 0, 2, boxRows},
        {"the monster book", box.get(), 9, 2, boxRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.screen->getParent()) {
            scene->removeAllChildren();
            scene->addChild(c.screen);
            c.screen->SetUiVisible(true);
        }
        c.screen->SetSubUiType(static_cast<char>(c.sub));
        for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
        ExpectRowsInSightDrawn(m_context, scene, c.rows(), c.least);
    }
    scene->removeAllChildren();
}

}  // namespace
