// The shop, helper and guild lists on the sample data set's layouts: what a row shows and what its buttons
// do.
#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "battle/NStage.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "support/ModelFixtures.h"
#include "support/RecordingPopUpMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollGuildApproval.h"
#include "ui/NUiScrollGuildMember.h"
#include "ui/NUiScrollHelperList.h"
#include "ui/NUiScrollRaidMember.h"
#include "ui/NUiScrollShop.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"
#include "ui/NuiScrollGuildRank.h"

namespace {

// UID given to the local player in SetUp; guild tests use it to tell my own row and party place
// from other members'.
constexpr int kMe = 100;

// Fixture for lists bound to real screens. Each test starts from a reset model with just the
// strings and characters loaded in SetUp, so an expected text can be worked out from that table
// and the test's own records.
class ListRowsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Without QB_BINARY_DIR the data set is looked for under ./Res/ of the working directory.
        const char* build = std::getenv("QB_BINARY_DIR");
        res = std::string(build ? build : ".") + "/Res/";
        engine::FileUtils::getInstance().setSearchPaths({m_Dir, res});
        // The reset comes before the UID and the tables are set, so that it cannot undo them.
        testsupport::ResetModelState();
        CSingleton<NHttpConnector>::ResetInstance();
        g_pNMyInfo->m_UID = kMe;
        // The expected row texts are built from these entries: 1082 turns 10 points into "10 FP",
        // 1220 turns a bonus of 30 into "30 Bonus", and 1675 turns 12 days into "VIP 12 days
        // left".
        ASSERT_TRUE(testsupport::LoadStringTable({{12, "HP"},
                                                  {13, "ATK"},
                                                  {14, "MOVE"},
                                                  {66, "Lv"},
                                                  {1052, "."},
                                                  {1082, " FP"},
                                                  {1220, "%d Bonus"},
                                                  {1635, "First buy"},
                                                  {1675, "VIP %d days left"}}));
        // IDs 1 and 2 are the ones the helpers' monsters use (1 + i % 2).
        ASSERT_TRUE(testsupport::LoadCharTable({{1, 3, 0}, {2, 1, 2}}));
    }
    // The singletons outlive a test, so they are reset here as well, before the base fixture goes
    // down.
    void TearDown() override {
        testsupport::ResetModelState();
        CSingleton<NHttpConnector>::ResetInstance();
        UiTest::TearDown();
    }

    // The screen's compiled layout from the data set, shown.
    NUiGame* Screen(const char* name) {
        auto* game = new NUiGame();  // the screen base puts itself into the pool
        game->Init();
        // A failed load returns null before the screen joins the scene; the pool still holds the
        // object, so it is not deleted here. Callers assert on the result before they use it.
        if (!game->Load(name)) return nullptr;
        scene->addChild(game);
        return game;
    }
    // Builds a list over the widgets with the given tags: scroll view, container box and template
    // row. The list is kept by `keep`, which has room for one, so binding a second list this way
    // lets go of the first.
    template <typename List>
    List* Bind(List* list, NUiGame* game, int view, int box, int row) {
        keep = list;
        list->Init(game, dynamic_cast<NUiScrollView*>(game->GetFindTagUi(view)), game->GetFindTagUi(box),
                   game->GetFindTagUi(row));
        return list;
    }
    // A missing widget yields a text that matches no expectation, so the check fails with a
    // readable message instead of crashing.
    static const char* Text(NUiText* t) { return t ? t->GetText() : "(no text)"; }
    // Sends the control event straight to the button, with no touch or hit test. The ASSERT leaves
    // only this helper, so a test goes on after a null button.
    static void Press(NUiButton* b, unsigned event = eUI_EVENT_TOUCH_UP_INSIDE) {
        ASSERT_TRUE(b);
        b->sendActionsForControlEvents(event);
    }

    std::string res;
    // Keeps the bound list alive for the test, since the tests themselves hold it only by raw
    // pointer.
    engine::RefPtr<engine::Node> keep;
    // Requests the lists send, looked up by their numeric code; Clear() starts the count again.
    testsupport::RecordedRequests http;
    testsupport::RecordingPopUpMgr popups;
};

// Adds one shop article and hands its ownership to the table. The type and price type are stored
// in 8 bits, which the largest type used here, 202, still fits.
void AddArticle(int id, int type, int priceType, int price, int bonus, const char* name) {
    auto row = std::make_unique<TblShop>();
    row->nID = id;
    row->eType = static_cast<uint8_t>(type);
    row->ePriceType = static_cast<uint8_t>(priceType);
    row->nPriceAND = price;
    row->nBonus = bonus;
    row->szName.Set(name);
    g_pNTblShop->AddTable(std::move(row));
}

// One article for each kind of row. IDs run from 1 in list order, so row i must hold article i +
// 1.
TEST_F(ListRowsTest, ShopRowsShowTheirArticlePriceKindAndVideoCooldown) {
    AddArticle(1, 1, 0, 1200, 30, "Gem Pack");
    AddArticle(2, 1, 2, 5000, 0, "Gold Gems");
    AddArticle(3, 10, 0, 990, 0, "VIP");
    AddArticle(4, 201, 0, 0, 0, "Video");
    AddArticle(5, 202, 0, 0, 0, "Gold Video");
    g_pNTblShop->SetLoadComplete(true);
    g_pNMyInfo->m_bVIP = g_pNMyInfo->m_bVIPCash = true;
    g_pNMyInfo->m_VIPDay = 12;
    // No cooldown left makes the gem video "FREE", while the gold video still shows its remaining
    // time.
    g_pNMyInfo->m_CMCashSec = 0;
    g_pNMyInfo->m_CMGoldSec = 75.9f;

    NUiGame* game = Screen("gui_qb_shop.ngui");
    ASSERT_TRUE(game);
    auto* list = Bind(new NUiScrollShop(), game, 12, 13, 14);
    list->CreateItem();
    list->UpdateList();
    ASSERT_EQ(list->GetMaxUiItemCount(), 5);
    EXPECT_STREQ(Text(dynamic_cast<NUiText*>(game->GetFindTagUi(26 + 3000))), "First buy");

    // What each row must show. Store prices are in hundredths, so 1200 reads "$12.00" and 990
    // reads "$9.90"; a gold price is the plain amount with separators, so 5000 reads "5,000". A
    // null price stands for the running cooldown, whose text is computed below.
    struct Want {
        const char* name;
        const char* info;
        bool gemPrice;  // the gem-price background and text rather than the store's
        const char* price;
        bool buy;
    } want[] = {
        {"Buy Gem Pack", "Gem Pack\n+ `color;242;61;61;30 Bonus`", false, "$12.00", true},
        {"Buy Gold Gems", "Gold Gems", true, "5,000", true},
        {"Buy VIP", "VIP 12 days left", false, "$9.90", false},
        {"Buy Video", "Video", false, "FREE", true},
        {"Buy Gold Video", "Gold Video", false, nullptr, true},
    };
    // The cooldown was set to 75.9 and the row must show 75 seconds: the fraction is dropped, not
    // rounded.
    const std::string gold = NHelper::GetConvertSecToTime(75, false);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        stUiShopItem* row = list->GetRow(i);
        EXPECT_EQ(row->m_nID, i + 1);
        EXPECT_STREQ(Text(row->getUiTextName()), want[i].name);
        EXPECT_STREQ(Text(row->getUiTextInfo()), want[i].info);
        EXPECT_EQ(row->getUiResizeBtnBgCash()->isVisible(), want[i].gemPrice);
        EXPECT_EQ(row->getUiResizeBtnBgReal()->isVisible(), !want[i].gemPrice);
        // Just one of the two price texts is checked, the one whose background is visible.
        NUiText* price = want[i].gemPrice ? row->getUiTextPriceCash() : row->getUiTextPriceReal();
        EXPECT_EQ(Text(price), std::string(want[i].price ? want[i].price : gold.c_str()));
        EXPECT_EQ(row->getUiBtn()->isVisible(), want[i].buy);
        EXPECT_FALSE(row->getUiPaneFirst()->isVisible());
    }
    // A gold price shows the gold mark, not the gem's.
    EXPECT_EQ(list->GetRow(1)->getUiPaneCashIcon()->GetSprIdx(), 26);
    EXPECT_EQ(list->GetRow(2)->getUiTextInfo()->getContentSize().width, 330);

    // The timers run down without a refill; the walk stops at a row whose article has gone.
    g_pNMyInfo->m_CMCashSec = 3;
    // Both timers now differ from what the rows show. Article 4 is then deleted, so the walk ends
    // at row 3: that row keeps "FREE" despite its new 3 seconds, and row 4 keeps its old time
    // although its cooldown is now 0.
    g_pNMyInfo->m_CMGoldSec = 0;
    g_pNTblShop->DeleteTable(4);
    list->UpdateAdsTimer();
    EXPECT_STREQ(Text(list->GetRow(3)->getUiTextPriceReal()), "FREE");
    EXPECT_STREQ(Text(list->GetRow(4)->getUiTextPriceReal()), gold.c_str());

    // Comparing the whole list of popups also proves that the press opened a single one.
    Press(list->GetRow(0)->getUiBtn());
    ASSERT_EQ(popups.Types(), std::vector<int>{42});
}

TEST_F(ListRowsTest, HelperRowsSelectOneHelperAndShowFriendPoints) {
    // Helper i has UID 500 + i, level 10 + i and a monster of level 5 + i. Only helper 1 is a
    // friend, which is why it alone shows the icon and gives 20 points instead of 10.
    for (int i = 0; i < 3; ++i) {
        stPlayerInfo monster;
        monster.nTableID = 1 + i % 2;
        monster.nLevel = 5 + i;
        stHelperInfo h(500 + i, 10 + i, i == 1, "helper" + std::to_string(i), monster);
        g_pNMyInfo->AddHelperInfo(h);
    }
    NUiGame* game = Screen("gui_qb_quest.ngui");
    ASSERT_TRUE(game);
    auto* list = Bind(new NUiScrollHelperList(), game, 119, 120, 121);
    // Copies take the tag count of the screen's root at their making plus 10000, not 1000.
    const int offset = NUiGame::GetChildCount(game->GetFindTagUi(0)) + 10000;
    // The offset above has to be read before this call, because the copies take the tag count as
    // it stands when they are made.
    list->CreateItem();
    list->UpdateList();
    // The number of row views is fixed and does not follow the three helpers.
    ASSERT_EQ(list->GetUiListCount(), 12);
    EXPECT_EQ(list->GetRow(1)->getUiBtn()->getTag(), 122 + offset);
    // A fixed label inside a copied row also gets its string, found by its shifted tag.
    EXPECT_STREQ(Text(dynamic_cast<NUiText*>(game->GetFindTagUi(140 + offset))), "ATK");

    EXPECT_STREQ(Text(list->GetRow(0)->getUiTextPoint()), "10 FP");
    EXPECT_STREQ(Text(list->GetRow(1)->getUiTextPoint()), "20 FP");
    EXPECT_FALSE(list->GetRow(0)->getUiPaneFriendIcon()->isVisible());
    EXPECT_TRUE(list->GetRow(1)->getUiPaneFriendIcon()->isVisible());
    EXPECT_STREQ(Text(list->GetRow(2)->getUiTextFriendRank()), "Lv12");
    EXPECT_STREQ(Text(list->GetRow(2)->getUiTextFriendName()), "helper2");

    Press(list->GetRow(2)->getUiBtn());
    // All twelve views are checked, including those without a helper, so a stray highlight on an
    // unused view fails too.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(list->GetRow(i)->getUiResizeSelect()->isVisible(), i == 2) << i;
    // Helper 2 has UID 500 + 2 and a monster of level 5 + 2; the press must store both the UID and
    // the monster.
    EXPECT_EQ(g_pNMyInfo->m_SelectHelperUID, 502);
    EXPECT_EQ(g_pNMyInfo->m_SelectHelperPlayer.nLevel, 7);
    // A refill keeps the highlight where the selected helper is.
    list->UpdateList();
    EXPECT_TRUE(list->GetRow(2)->getUiResizeSelect()->isVisible());
    EXPECT_FALSE(list->GetRow(0)->getUiResizeSelect()->isVisible());
}

// Adds the lobby scene to the base fixture, set after the base SetUp has reset the model.
class GuildListTest : public ListRowsTest {
protected:
    void SetUp() override {
        ListRowsTest::SetUp();
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    }
    // Adds a guild member. Position 1 gives the row the master's mark; the master ID is set apart
    // from it through SetGuildMasterID, so a test can change one without the other.
    static void Member(int uid, int pos) {
        stGuildMemberInfo m;
        m.nUID = uid;
        m.nPos = pos;
        m.nLeaderID = 1;
        m.nUserLev = 7;
        m.NickName = "m" + std::to_string(uid);
        g_pNGuildInfo->AddMyGuildMember(m);
    }
};

TEST_F(GuildListTest, MemberRowsSendTheirViewCodes) {
    Member(kMe, 1);
    Member(200, 2);
    NUiGame* game = Screen("gui_qb_guild.ngui");
    ASSERT_TRUE(game);
    auto* list = Bind(new NUiScrollGuildMember(), game, 95, 96, 97);
    list->CreateItem();
    list->UpdateList();
    // The order of the rows is not assumed: my row is found by UID, and 1 - me is the other one.
    const int me = list->GetRow(0)->m_nUID == kMe ? 0 : 1;
    EXPECT_TRUE(list->GetRow(me)->getUiPaneIcon()->isVisible());  // the master's mark
    EXPECT_FALSE(list->GetRow(1 - me)->getUiPaneIcon()->isVisible());

    struct Case {
        int master;
        int row;
        int view;
    } cases[] = {{kMe, me, 3}, {kMe, 1 - me, 2}, {200, 1 - me, 3}, {200, me, 3}};
    for (const Case& c : cases) {
        // The list is not refilled between cases, so the handler has to read the master at the
        // time of the press.
        g_pNGuildInfo->SetGuildMasterID(c.master);
        // Dropping earlier requests lets each case expect exactly one.
        http.Clear();
        Press(list->GetRow(c.row)->getUiBtnInfo());
        ASSERT_EQ(http.Count(155), 1);
        EXPECT_EQ(http.Of(155)[0].Int("DestUID"), list->GetRow(c.row)->m_nUID);
        EXPECT_EQ(http.Of(155)[0].Int("Type"), c.view) << "master " << c.master << " row " << c.row;
    }
}

TEST_F(GuildListTest, RankRowsApprovalsAndTheirRequests) {
    stGuildRankInfo rank;
    rank.nGuildID = 77;
    rank.nRank = 3;
    rank.nValue = 1234567;
    rank.Name = "Seven";
    g_pNGuildInfo->AddGuildRankInfo(rank);
    stGuildApprovalWaitInfo wait;
    wait.nUID = 300;
    wait.nLeaderID = 2;
    wait.NickName = "waits";
    g_pNGuildInfo->AddApprovalWaitInfo(wait);
    NUiGame* game = Screen("gui_qb_guild.ngui");
    ASSERT_TRUE(game);
    auto* ranks = Bind(new NuiScrollGuildRank(), game, 5, 6, 7);
    ranks->CreateItem();
    ranks->UpdateList();
    // The rank is followed by string 1052, a dot. The score has no thousands separators, unlike
    // the shop's gold price.
    EXPECT_STREQ(Text(ranks->GetRow(0)->getUiTextLevel()), "3.");
    EXPECT_STREQ(Text(ranks->GetRow(0)->getUiTextScore()), "1234567");
    Press(ranks->GetRow(0)->getUiBtn());
    ASSERT_EQ(http.Count(143), 1);
    EXPECT_EQ(http.Of(143)[0].Int("GuildID"), 77);

    // `keep` still holds the rank list, so this second list needs its own reference.
    engine::RefPtr<NUiScrollGuildApproval> approval(new NUiScrollGuildApproval());
    approval->Init(game, dynamic_cast<NUiScrollView*>(game->GetFindTagUi(114)), game->GetFindTagUi(115),
                   game->GetFindTagUi(116));
    approval->CreateItem();
    approval->UpdateList();
    EXPECT_STREQ(Text(approval->GetRow(0)->getUiTextName()), "waits");
    // No sends bOK 0 and Yes sends bOK 1, recorded in the order pressed. The first press leaves
    // the row bound to UID 300, so the second still names that player. The row's own button asks
    // for the player's info with view code 5.
    Press(approval->GetRow(0)->getUiBtnNo());
    Press(approval->GetRow(0)->getUiBtnYes());
    Press(approval->GetRow(0)->getUiBtn());
    ASSERT_EQ(http.Count(163), 2);
    EXPECT_EQ(http.Of(163)[0].Int("bOK"), 0);
    EXPECT_EQ(http.Of(163)[1].Int("bOK"), 1);
    EXPECT_EQ(http.Of(163)[1].Int("DestUID"), 300);
    ASSERT_EQ(http.Count(155), 1);
    EXPECT_EQ(http.Of(155)[0].Int("Type"), 5);
}

TEST_F(GuildListTest, RaidPicksStopAtTheModesLimitAndKeepTheMaster) {
    // Members 201.. besides me; the raid party starts with me and `picked` of them.
    struct Case {
        eGAME_MODE mode;
        int picked;
        bool added;
    } cases[] = {{eGAME_MODE_GUILD_RAID, 7, true},
                 {eGAME_MODE_GUILD_RAID, 8, false},
                 {eGAME_MODE_GUILD_PVP, 5, true},
                 {eGAME_MODE_GUILD_PVP, 6, false}};
    NUiGame* game = Screen("gui_qb_quest.ngui");
    ASSERT_TRUE(game);
    auto* list = Bind(new NUiScrollRaidMember(), game, 32, 33, 34);
    list->CreateItem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        // Each case starts with an empty guild, while the screen and the row views are reused and
        // only refilled by UpdateList.
        NGuildInfo::ResetInstance();
        g_pNStage->SetGameMode(c.mode);
        for (int i = 0; i < 10; ++i) Member(201 + i, 2);  // members other than me are raid candidates
        g_pNGuildInfo->AddRaidMemberUID(kMe);
        for (int i = 0; i < c.picked; ++i) g_pNGuildInfo->AddRaidMemberUID(201 + i);
        list->UpdateList();
        ASSERT_EQ(list->GetMaxUiItemCount(), 3);  // ten members in rows of four
        // Picks show their place in the party plus one; I stand first, so they start at 2.
        EXPECT_STREQ(Text(list->GetRow(0)->m_Slot[0].getUiTextNum()), "2");
        // Row 2, slot 3 is place 11, past the ten members, so it stays hidden.
        EXPECT_FALSE(list->GetRow(2)->m_Slot[3].m_CharSlotUi.getUiPane()->isVisible());

        // The first member not yet picked. With 7 picks this is row 1, slot 3 (UID 208); with 8 it
        // is row 2, slot 0 (UID 209).
        stUiRaidMemberSlot& next = list->GetRow(c.picked / 4)->m_Slot[c.picked % 4];
        ASSERT_EQ(next.m_nUID, 201 + c.picked);
        Press(next.m_CharSlotUi.getUiBtn());
        // A negative index means that the member is not in the party.
        EXPECT_EQ(g_pNGuildInfo->GetRaidMemberIdxFromID(201 + c.picked) >= 0, c.added);
        EXPECT_EQ(next.getUiPaneNum()->isVisible(), c.added);
    }

    // In the guild battle a member cannot take the master out; the master can.
    g_pNStage->SetGameMode(eGAME_MODE_GUILD_PVP);
    // The last case left 201 in the party and in row 0, slot 0. As the master, 201 must survive my
    // press.
    g_pNGuildInfo->SetGuildMasterID(201);
    Press(list->GetRow(0)->m_Slot[0].m_CharSlotUi.getUiBtn());
    EXPECT_GE(g_pNGuildInfo->GetRaidMemberIdxFromID(201), 0);
    // With the master ID moved to me, the same press takes 201 out.
    g_pNGuildInfo->SetGuildMasterID(kMe);
    Press(list->GetRow(0)->m_Slot[0].m_CharSlotUi.getUiBtn());
    EXPECT_LT(g_pNGuildInfo->GetRaidMemberIdxFromID(201), 0);
}

}  // namespace
