#include <ctime>
#include <string>
#include <tuple>

#include "LobbyScreenTest.h"
#include "anim/NSpriteTexture.h"
#include "app/bridge/NIndicator.h"
#include "app/shell/NLobbyScene.h"
#include "battle/NParticle.h"
#include "engine/base/Clock.h"
#include "engine/scene/Transition.h"
#include "foundation/NFormat.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"
#include "ui/NUiScrollView.h"

// The lobby as a player meets it: the lobby scene on the stage with its driver and main screen, over the
// sample data set; touches and keys go through the director.
namespace {

class LobbyScene : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        NSingleton<NIndicator>::ResetInstance();
    }
    void TearDown() override {
        engine::Director::getInstance()->resetForTests();
        g_pNLobby->Clear();
        g_pNLobby->removeFromParent();
        NSingleton<NIndicator>::ResetInstance();
        LobbyScreenTest::TearDown();
    }
    // Owns a monster of the species and puts it into the party slot.
    static void Member(int party, int slot, int species, int level = 5) {
        const int sid = 1000 + 10 * party + slot;
        stPlayerInfo m(species, level, sid, 0, 0, 0, false, 0, 0, false);
        g_pNMyInfo->AddPlayerInfo(m);
        g_pNMyInfo->SetParyPlayerServerIdxFromServer(party, slot, sid);
    }
    void Start() {
        // A player past the tutorials: their overlay holds the back key for its own steps.
        for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, true);
        engine::Director::getInstance()->replaceScene(NLobbyScene::scene());
        Frames(2);
        lobby = Mgr()->getUiGameLobby();
        ASSERT_NE(lobby, nullptr);
        http.Clear();
    }
    NUiGameLobbyMgr* Mgr() { return g_pNLobby->GetUiGameLobbyMgr(); }
    // A finger on the middle of the control, through the director's dispatch; then the switch it asked for.
    static void Press(NUiPane* control) {
        Slide(control, 0, 0, 1);
        Frames(30);
    }
    static std::string SheetOf(const NUiPane* pane) {
        return pane && pane->GetPaneSheet() ? pane->GetPaneSheet()->GetSheetPath() : "";
    }
    static bool EndsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    // A finger that goes down on the carousel, moves by dx and lifts; then the snap runs out, and a
    // select-party request is answered (input waits for it).
    void Swipe(float dx) {
        const int asked = http.Count(eHttp_SelectParty);
        Slide(lobby->getUiScrollCharInfo(), dx, 0, 4);
        Frames(40);
        if (http.Count(eHttp_SelectParty) > asked)
            g_Http->parsing(eHttp_SelectParty + 1, "{\"Result\" : \"1\"}");
    }
    // The shown stars of a carousel member.
    static int Stars(const NUiGameLobby::stLobbyCharInfo& m) {
        int n = 0;
        for (NUiPane* star : m.UiStar) n += star && star->isVisible();
        return n;
    }
    static void Back() {
        engine::Director::getInstance()->handleKeyBack();
        Frames(30);
    }

    testsupport::RecordedRequests http;
    NUiGameLobby* lobby = nullptr;
};

TEST_F(LobbyScene, CarouselShowsTheNeighbourPartiesAndASwipeSelectsOne) {
    // Party 0 full (grades 0, 1 and 2), party 1 one water monster, party 4 one monster of grade 1.
    Member(0, 0, 1);
    Member(0, 1, 2, 12);
    Member(0, 2, 3);
    Member(1, 0, 4);
    Member(4, 0, 2);
    g_pNMyInfo->SetSelectPartyIdx(0);
    Start();
    NUiScrollView* view = lobby->getUiScrollCharInfo();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentOffset().x, -700.0f);

    struct Shown {
        int page, slot;
        bool visible;
        std::string name;
        int stars;
    };
    auto check = [&](std::initializer_list<Shown> rows) {
        for (const Shown& r : rows) {
            SCOPED_TRACE(testing::Message() << "page " << r.page << " slot " << r.slot);
            const NUiGameLobby::stLobbyCharInfo& m = lobby->GetPartyPage(r.page).Member[r.slot];
            ASSERT_NE(m.UiPane, nullptr);
            EXPECT_EQ(m.UiPane->isVisible(), r.visible);
            if (!r.visible) continue;
            EXPECT_EQ(Text(m.UiTextName), r.name);
            EXPECT_EQ(Stars(m), r.stars);
            const TblChar* row = nullptr;
            for (int id = 1; id <= 30 && !row; ++id)
                if (const TblChar* c = g_pNTblChar->GetRecord(id); c && c->szName.str() == r.name) row = c;
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(EndsWith(SheetOf(m.UiPaneCharImg), NFormat::Str("ch_%04d_I.nspr", int(row->nResID))));
            EXPECT_EQ(m.UiPaneEle->GetSprIdx(), row->eAttribute + 7);
            // The star row spans the shown stars and sits in the middle of the member.
            const float w = m.UiPaneStar->getContentSize().width;
            EXPECT_FLOAT_EQ(w, 14.0f * r.stars);
            EXPECT_FLOAT_EQ(m.UiPaneStar->getPositionX(), (m.UiPane->getContentSize().width - w) / 2);
        }
    };
    const std::string pup = g_pNTblChar->GetRecord(1)->szName.str();
    const std::string pup2 = g_pNTblChar->GetRecord(2)->szName.str();
    const std::string king = g_pNTblChar->GetRecord(3)->szName.str();
    const std::string drake = g_pNTblChar->GetRecord(4)->szName.str();
    check({{0, 0, true, pup2, 2},
           {0, 1, false, "", 0},
           {0, 2, false, "", 0},
           {1, 0, true, pup, 1},
           {1, 1, true, pup2, 2},
           {1, 2, true, king, 3},
           {2, 0, true, drake, 1},
           {2, 1, false, "", 0}});
    EXPECT_EQ(Text(lobby->GetPartyPage(1).Member[1].UiTextLevel), Str(66) + "12");
    EXPECT_TRUE(EndsWith(SheetOf(lobby->getUiPaneTopLeader()), "ch_0001_S.nspr"));

    // A short drag falls back onto the middle page and asks for nothing.
    Swipe(60);
    EXPECT_EQ(http.Count(17), 0);
    EXPECT_EQ(view->getContentOffset().x, -700.0f);

    // To the right: the previous party (0 wraps to 4), one request, the carousel centred on it again.
    Swipe(400);
    ASSERT_EQ(http.Count(17), 1);
    EXPECT_EQ(http.Of(17)[0].Int("Slot"), 4);
    EXPECT_EQ(g_pNMyInfo->GetSelectPartyIdx(), 4);
    EXPECT_EQ(view->getContentOffset().x, -700.0f);
    check({{1, 0, true, pup2, 2}, {1, 1, false, "", 0}, {2, 0, true, pup, 1}});
    EXPECT_TRUE(EndsWith(SheetOf(lobby->getUiPaneTopLeader()),
                         NFormat::Str("ch_%04d_S.nspr", int(g_pNTblChar->GetRecord(2)->nResID))));

    // To the left from 4 wraps to 0.
    Swipe(-400);
    ASSERT_EQ(http.Count(17), 2);
    EXPECT_EQ(http.Of(17)[1].Int("Slot"), 0);
    EXPECT_EQ(g_pNMyInfo->GetSelectPartyIdx(), 0);

    // A party without a leader shows the empty picture at the top left.
    Swipe(-400);
    Swipe(-400);
    EXPECT_EQ(g_pNMyInfo->GetSelectPartyIdx(), 2);
    EXPECT_TRUE(EndsWith(SheetOf(lobby->getUiPaneTopLeader()), "ui_nqb_lobby.nspr"));
    EXPECT_EQ(lobby->getUiPaneTopLeader()->GetSprIdx(), 25);
}

TEST_F(LobbyScene, LeavingTheMonsterScreenClearsTheNewMarksOnce) {
    Member(0, 0, 1);
    stPlayerInfo fresh(2, 1, 77, 0, 0, 0, false, 0, 0, true);
    g_pNMyInfo->AddPlayerInfo(fresh);
    Start();
    EXPECT_TRUE(lobby->GetFindTagUi(209)->isVisible());
    Tap(lobby->GetFindTagUi(207));  // Monsters
    Frames(30);
    ASSERT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_MONSTER);
    EXPECT_EQ(http.Count(131), 0);
    Back();
    EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
    EXPECT_EQ(http.Count(131), 1);
    // The answer takes the marks and the badge away.
    g_Http->parsing(132, "{}");
    EXPECT_EQ(g_pNMyInfo->GetNewPlayerCount(), 0);
    EXPECT_FALSE(lobby->GetFindTagUi(209)->isVisible());

    // Without new monsters nothing is sent.
    Tap(lobby->GetFindTagUi(207));
    Frames(30);
    Back();
    EXPECT_EQ(http.Count(131), 1);
}

// The back key, through the scene's key dispatch, from every screen: where it lands and what it clears.
TEST_F(LobbyScene, BackKeyTakesEachScreensOwnWayBack) {
    Member(0, 0, 1);
    Member(0, 1, 2);
    Member(0, 2, 3);
    stPlayerInfo spare(4, 1, 90, 0, 0, 0, false, 0, 0, false);
    g_pNMyInfo->AddPlayerInfo(spare);
    g_pNMyInfo->m_Gold = 5000;
    g_pNMyInfo->m_MaxCharSlot = 50;
    Start();
    struct Case {
        const char* what;
        int button;      // the lobby button that opens the screen
        int sub;         // sub-screen set after it opened; -2 none
        int landScreen;  // the lobby screen current after the key
        int landSub;     // its sub-screen; -2 not checked
    } cases[] = {
        {"quest world map", 170, -2, eLOBBY_UI_LOBBY, -2},
        {"quest stage list", 170, 1, eLOBBY_UI_QUEST, 0},
        {"quest ready", 170, 3, eLOBBY_UI_QUEST, 1},
        {"monster parties", 207, -2, eLOBBY_UI_LOBBY, -2},
        {"monster sell", 207, 3, eLOBBY_UI_MONSTER, 0},
        {"monster enhance", 207, 4, eLOBBY_UI_MONSTER, 0},
        {"monster book", 5, -2, eLOBBY_UI_LOBBY, -2},
        {"shop", 211, -2, eLOBBY_UI_LOBBY, -2},
        {"draw", 216, -2, eLOBBY_UI_LOBBY, -2},
        {"friends", 203, -2, eLOBBY_UI_LOBBY, -2},
        {"mail", 9, -2, eLOBBY_UI_LOBBY, -2},
        {"missions", 218, -2, eLOBBY_UI_LOBBY, -2},
        {"guild", 222, -2, eLOBBY_UI_LOBBY, -2},
        {"option", 7, -2, eLOBBY_UI_LOBBY, -2},
        {"chat", 13, -2, eLOBBY_UI_LOBBY, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tap(lobby->GetFindTagUi(c.button));
        Frames(30);
        ASSERT_NE(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
        // The option screen asks for the notices and holds input until they come.
        if (Mgr()->m_CurUiType == eLOBBY_UI_OPTION) g_Http->parsing(eHttp_Notice + 1, "{\"NOTICE\" : []}");
        NUiGame* screen = dynamic_cast<NUiGame*>(Mgr()->GetScreen(Mgr()->m_CurUiType));
        ASSERT_NE(screen, nullptr);
        if (c.sub != -2) {
            if (Mgr()->m_CurUiType == eLOBBY_UI_QUEST) {
                NUiGameQuest* q = Mgr()->getUiGameQuest();
                q->SetSelectNormalWorld(100);
                if (c.sub == 3) {
                    q->OnRoundUp(101);
                    Tap(q->GetFindTagUi(284));  // a battle item, paid at once
                    EXPECT_LT(g_pNMyInfo->m_Gold, 5000);
                }
            } else if (c.sub == 3) {
                screen->SetSubUiType(3);
                EXPECT_TRUE(g_pNMyInfo->AddSellSID(90));
            } else {
                screen->SetSubUiType(static_cast<char>(c.sub));
                g_pNLobby->m_EnhanceBaseIdx = 1000;
                g_pNLobby->m_EnhanceSrcIdx = 90;
            }
            Frames(30);
        }
        const size_t asked = popups.asked.size();
        Back();
        EXPECT_EQ(Mgr()->m_CurUiType, c.landScreen);
        if (c.landSub != -2) {
            auto* landed = dynamic_cast<NUiGame*>(Mgr()->GetScreen(c.landScreen));
            ASSERT_NE(landed, nullptr);
            EXPECT_EQ(landed->m_SubUiType, c.landSub);
        }
        EXPECT_EQ(popups.asked.size(), asked) << "no exit question";
        // Nothing picked on the way is kept: sell picks, enhancement picks, battle items.
        EXPECT_TRUE(g_pNMyInfo->GetSellSIDList().empty());
        EXPECT_EQ(g_pNLobby->m_EnhanceBaseIdx, -1);
        EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, -1);
        EXPECT_EQ(g_pNMyInfo->m_Gold, 5000);
        // Back to the lobby main screen for the next case.
        for (int i = 0; i < 4 && Mgr()->m_CurUiType != eLOBBY_UI_LOBBY; ++i) Back();
        ASSERT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
    }

    // On the lobby main screen the key asks whether to leave; with that question open it only closes it.
    Back();
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().type, 2);
    EXPECT_EQ(popups.asked.back().contents, "Do you want to exit the game?");
    EXPECT_NE(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(2)), nullptr);
    const size_t asked = popups.asked.size();
    Back();
    EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(2)), nullptr);
    EXPECT_EQ(popups.asked.size(), asked);
}

// Agreeing to buy stamina or box slots opens the shop on that page, also when it was never made before.
class ShopDetour : public LobbyScene, public ::testing::WithParamInterface<std::tuple<int, bool, int>> {};

TEST_P(ShopDetour, OpensTheShopOnThePageItAsksFor) {
    const auto [type, cancel, page] = GetParam();
    Start();
    ASSERT_EQ(Mgr()->getUiGameShop(), nullptr);
    auto* popup = dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), 171));
    ASSERT_NE(popup, nullptr);
    Frames(30);
    Press(cancel ? popup->getUiBtnLeft() : popup->getUiBtnRight());
    ASSERT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_SHOP);
    ASSERT_NE(Mgr()->getUiGameShop(), nullptr);
    EXPECT_TRUE(Mgr()->getUiGameShop()->isVisible());
    EXPECT_EQ(Mgr()->getUiGameShop()->m_SubUiType, page);
}

INSTANTIATE_TEST_SUITE_P(StaminaAndBoxSlots, ShopDetour,
                         ::testing::Values(std::tuple{7, false, 2}, std::tuple{24, false, 2},
                                           std::tuple{14, false, 1}, std::tuple{25, true, 1}));

// The members no button or action is bound to.
TEST_F(LobbyScene, UnboundLobbyMembersOpenTheEventShopAndHideWhatTheyAreGiven) {
    Start();
    lobby->OnEventShopUp(nullptr, 0);
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().type, eUI_POPUP_TYPE_EVENT_SHOP);
    const size_t asked = popups.asked.size();
    lobby->OnNoticeUp(nullptr, 0);
    EXPECT_EQ(popups.asked.size(), asked);
    NUiPane* tip = lobby->GetFindTagUi(227);
    ASSERT_NE(tip, nullptr);
    tip->setVisible(true);
    lobby->OnToolTipEnd(tip);
    EXPECT_FALSE(tip->isVisible());
    lobby->OnToolTipEnd(nullptr);
}

TEST_F(LobbyScene, TheBoxSlotsButtonOpensANewShopOnItsBoxSlotsPage) {
    Start();
    Press(lobby->GetFindTagUi(207));
    ASSERT_NE(Mgr()->getUiGameMonster(), nullptr);
    ASSERT_EQ(Mgr()->getUiGameShop(), nullptr);
    Press(Mgr()->getUiGameMonster()->GetFindTagUi(259));
    ASSERT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_SHOP);
    ASSERT_NE(Mgr()->getUiGameShop(), nullptr);
    EXPECT_EQ(Mgr()->getUiGameShop()->m_SubUiType, 1);
}

TEST_F(LobbyScene, AShopLeftByTheBackKeyForgetsWhereItWasOpenedFrom) {
    Start();
    // The monster box's slot button opens the shop, which returns there.
    Tap(lobby->GetFindTagUi(207));
    Frames(30);
    g_pNMyInfo->m_ShopReturnUiType = eLOBBY_UI_MONSTER;
    Tap(Mgr()->getUiGameMonster()->GetFindTagUi(259));
    Frames(30);
    ASSERT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_SHOP);
    Back();
    EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_MONSTER);
    EXPECT_EQ(g_pNMyInfo->m_ShopReturnUiType, -1);
    Back();
    // The shop opened from the lobby goes back to the lobby.
    Tap(lobby->GetFindTagUi(211));
    Frames(30);
    Back();
    EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
}

}  // namespace

namespace {

// The lobby's own timers, as the scene's frames run them.
TEST_F(LobbyScene, MinuteAndHourlyTimersCountDownAndAskForTheSpecialWorldsAgain) {
    // 12:59 local time: the hourly refresh is due after one minute.
    std::tm at{};
    at.tm_year = 126, at.tm_mon = 11, at.tm_mday = 29, at.tm_hour = 12, at.tm_min = 59, at.tm_isdst = -1;
    const std::time_t start = std::mktime(&at);
    double elapsed = 0;
    engine::Clock::setWallSource([&] { return start + std::time_t(elapsed); });
    NMyInfo* me = g_pNMyInfo;
    me->m_RemainBattleEnd = 30;
    stSpecialStageInfo gold{500, 90}, ending{504, 0};
    me->AddSpecialStageInfo(gold);
    me->AddSpecialStageInfo(ending);
    Start();
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.5f) {
            elapsed += 0.5;
            engine::Director::getInstance()->mainLoop(0.5f);
        }
    };
    run(59);
    EXPECT_EQ(me->m_RemainBattleEnd, 30);
    EXPECT_FALSE(g_pNLobby->m_bRefreshSpecialStage);
    run(2);
    EXPECT_EQ(me->m_RemainBattleEnd, 29);
    EXPECT_EQ(me->GetSpecialStageInfoID(500)->nRemainMin, 89);
    EXPECT_EQ(me->GetSpecialStageInfoID(504)->nRemainMin, 0);  // never below 0
    EXPECT_TRUE(g_pNLobby->m_bRefreshSpecialStage);

    // While the refresh is due, Adventure first asks for the special worlds and opens nothing.
    Tap(lobby->GetFindTagUi(170));
    Frames(2);
    EXPECT_EQ(http.Count(49), 1);
    EXPECT_EQ(Mgr()->m_CurUiType, eLOBBY_UI_LOBBY);
    engine::Clock::setWallSource(nullptr);
}

}  // namespace

namespace {

// Entered through the one-second fade the game uses: the popups are there from the fade's start, and
// every motion of the screen plays once it is up.
TEST_F(LobbyScene, PopupsJoinAtTheFadesStartAndTheScreensMotionsPlay) {
    for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) g_pNMyInfo->SetAlreadyTutorial(step, true);
    engine::Scene* next = NLobbyScene::scene();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, next));
    Frames(2);
    engine::Node* layer = next->getChildByTag(NLobbyScene::kTag);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(g_pNPopUpMgr->getParent(), layer);
    Frames(80);
    lobby = Mgr()->getUiGameLobby();
    ASSERT_NE(lobby, nullptr);
    for (int tag : {1, 171, 165, 168, 17, 212}) {
        NUiPane* node = lobby->GetFindTagUi(tag);
        ASSERT_NE(node, nullptr) << tag;
        EXPECT_GT(node->getNumberOfRunningActions(), 0u) << tag;
    }
    bool particle = false;
    for (engine::Node* c : lobby->GetFindTagUi(2)->getChildren())
        particle |= dynamic_cast<NParticle*>(c) != nullptr;
    EXPECT_TRUE(particle);

    // The quest screen's: the back mark, the trophies and the battle items; the PvP win plays in PvP only.
    Tap(lobby->GetFindTagUi(164));  // PvP
    Frames(30);
    NUiGameQuest* quest = Mgr()->getUiGameQuest();
    ASSERT_NE(quest, nullptr);
    for (int tag : {550, 270, 274, 400, 452, 498, 285, 290, 295, 268}) {
        NUiPane* node = quest->GetFindTagUi(tag);
        ASSERT_NE(node, nullptr) << tag;
        EXPECT_GT(node->getNumberOfRunningActions(), 0u) << tag;
    }
}

// The guild buttons of the quest screen tell why they cannot start yet: the lobby's tip moves over the quest
// screen, stands on the button as a full-width bubble and hides itself when its two seconds are up.
TEST_F(LobbyScene, GuildButtonsThatCannotStartShowTheLobbyTipAboveThemselves) {
    Start();
    g_pNGuildInfo->m_RaidMapID = 0;
    g_pNGuildInfo->m_bPvPOpen = false;
    const struct {
        eGAME_MODE mode;
        int sub, button, text;
    } cases[] = {
        {eGAME_MODE_GUILD_RAID, NUiGameQuest::eQUEST_SUB_RAID_LIST, 462, 1650},
        {eGAME_MODE_GUILD_PVP, NUiGameQuest::eQUEST_SUB_GUILD_PVP_RANK, 508, 1651},
    };
    Tap(lobby->GetFindTagUi(170));  // Quest
    Frames(30);
    NUiGameQuest* quest = Mgr()->getUiGameQuest();
    ASSERT_NE(quest, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        g_pNStage->SetGameMode(c.mode);
        quest->SetSubUiType(static_cast<char>(c.sub));
        Frames(30);
        auto* button = dynamic_cast<NUiButton*>(quest->GetFindTagUi(c.button));
        ASSERT_NE(button, nullptr);
        Tap(button);
        NUiPane* tip = lobby->GetUiTip().getUiPane();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->getParent(), button->GetTooltipParentUi());
        EXPECT_EQ(Text(lobby->GetUiTip().getUiText()), Str(c.text));
        const engine::Rect box = tip->worldBoundingBox();
        const engine::Rect at = button->worldBoundingBox();
        EXPECT_FLOAT_EQ(box.getMinX(), 0);
        EXPECT_FLOAT_EQ(box.size.width, 600);
        EXPECT_NEAR(box.getMinY(), at.getMaxY(), 0.5f);
        Frames(130);
        EXPECT_FALSE(tip->isVisible());
    }
    EXPECT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_GUILD_PVP_RANK);
}

}  // namespace
