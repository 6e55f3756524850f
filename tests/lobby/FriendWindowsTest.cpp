/*
 * Checks the friend windows: the row of friends on a stage, the opponent's party, the friend's
 * party and the friend request. A test fills the global account model first, then opens a window,
 * because the windows take their contents from that model when opened or filled. It then reads
 * widgets by tag and taps them. Results show up as recorded requests, asked popups or a closing
 * window. FriendRequestTest builds on the first fixture and adds a selected helper and the stage's
 * scene and mode.
 */
#include <string>

#include "LobbyScreenTest.h"
#include "battle/NStage.h"
#include "engine/base/Ref.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpBattleInfo.h"
#include "popup/NUiGamePopUpFriendRequest.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpStageFriend.h"
#include "ui/NUiScrollView.h"

namespace {

// Request numbers, used to look up what a tap sent in the recorded requests.
constexpr int kFriendAsk = 53, kPartyInfo = 107, kStageEventList = 49;
constexpr int kStage = 101;  // round 1 of stage 1-1 in the sample tables

class FriendWindowsTest : public lobbytest::LobbyScreenTest {
protected:
    static stPlayerInfo Monster(int species, int level) {
        stPlayerInfo m;
        m.nTableID = species;
        m.nLevel = level;
        return m;
    }
    // The stage passed here decides whether the stage window lists the friend. The species only
    // fills the friend's monster, at level 5.
    static void Friend(int uid, int stage, int species = 1) {
        stGameFriendInfo f(uid, 1, 0, "f" + std::to_string(uid), 0, 0, 0, 0, stage, false,
                           Monster(species, 5));
        g_pNMyInfo->AddFriendInfo(f);
    }
    // The record is used without a check, so the species must exist in the loaded table.
    static int Attribute(int species) { return g_pNTblChar->GetRecord(species)->eAttribute; }
    // Each test gets its own fixture and so its own recorder, and counts start at zero.
    testsupport::RecordedRequests http;
};

TEST_F(FriendWindowsTest, StageFriendsLineUpAndAskForTheTappedParty) {
    for (int uid : {11, 12, 13, 14}) Friend(uid, kStage);
    // A friend one round further on must be left out, which is why five friends give four items.
    Friend(15, kStage + 1);
    auto* w = dynamic_cast<NUiGamePopUpStageFriend*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_STAGE_FRIEND, 0));
    ASSERT_NE(w, nullptr);
    w->SetStageTableID(kStage, false);

    EXPECT_EQ(Text(w->GetFindTagUi(11)), "1-1 " + Str(1077));
    const auto& items = w->GetFriendItems();
    ASSERT_EQ(items.size(), 4u);
    NUiButton* first = items[0]->getUiBtn();
    // The first friend takes the layout's own button, tag 7. Later ones are copies whose tags grow
    // by 1000, so the third has 2007.
    ASSERT_EQ(first, w->GetFindTagUi(7));
    // Buttons stand 5 points apart: the fourth sits three times width plus 5 to the right of the
    // first.
    const float step = first->boundingBox().size.width + 5;
    for (int n = 0; n < 4; ++n) {
        NUiButton* b = items[n]->getUiBtn();
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(b->getTag(), 7 + 1000 * n);
        EXPECT_FLOAT_EQ(b->getPositionX(), first->getPositionX() + n * step) << n;
        EXPECT_FLOAT_EQ(b->getPositionY(), first->getPositionY()) << n;
        EXPECT_EQ(b->getParent(), first->getParent());
        EXPECT_EQ(b->m_SoundType, 2);
    }
    // The scroll area has to reach past the last button. With a centred anchor the sum is that
    // button's right edge plus a margin of 10.
    NUiButton* last = items[3]->getUiBtn();
    EXPECT_FLOAT_EQ(w->getUiScroll()->getContainerSize().width,
                    last->getPositionX() + last->getContentSize().width * last->getAnchorPoint().x + 10);

    Tap(items[2]->getUiBtn());
    ASSERT_EQ(http.Count(kPartyInfo), 1);
    // Items keep the order in which the friends were added, so index 2 of 11, 12, 13, 14 is 13.
    EXPECT_EQ(http.Of(kPartyInfo)[0].Int("FID"), 13);
    w->OnFriendUp(NUiButton::createNUi(), 32);  // not one of its buttons
    EXPECT_EQ(http.Count(kPartyInfo), 1);
    // Asking for a party leaves the window open.
    EXPECT_FALSE(w->IsClosing());
}

// Two empty outcomes that differ: a known stage with no friends on it closes the window, while a
// stage number absent from the tables leaves it open with no items.
TEST_F(FriendWindowsTest, StageFriendsWithoutFriendsOrStage) {
    Friend(11, kStage + 1);
    auto* none =
        dynamic_cast<NUiGamePopUpStageFriend*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_STAGE_FRIEND, 0));
    ASSERT_NE(none, nullptr);
    none->SetStageTableID(kStage, false);
    EXPECT_TRUE(none->IsClosing());
    g_pNPopUpMgr->Clear();

    auto* missing =
        dynamic_cast<NUiGamePopUpStageFriend*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_STAGE_FRIEND, 0));
    ASSERT_NE(missing, nullptr);
    missing->SetStageTableID(99999, false);
    EXPECT_FALSE(missing->IsClosing());
    EXPECT_TRUE(missing->GetFriendItems().empty());
}

TEST_F(FriendWindowsTest, StageFriendsFilledTwiceKeepOneRow) {
    for (int uid : {11, 12, 13}) Friend(uid, kStage);
    auto* w = dynamic_cast<NUiGamePopUpStageFriend*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_STAGE_FRIEND, 0));
    ASSERT_NE(w, nullptr);
    w->SetStageTableID(kStage, false);
    w->SetStageTableID(kStage, false);
    ASSERT_EQ(w->GetFriendItems().size(), 3u);
    // Counting the parent's children as well shows that the first fill's buttons left the scroll
    // tree, not just the item list. Leftovers would make more than 3.
    EXPECT_EQ(w->GetFriendItems()[0]->getUiBtn()->getParent()->getChildrenCount(), 3u);
}

// Monsters of one attribute share an offence row, while HP is one total for the whole party. Here
// species 1 and 2 add up in row 0, species 4 stands alone in row 1, and row 2 has nothing to show.
TEST_F(FriendWindowsTest, OpponentPartySumsOffencePerAttribute) {
    const int fire = 1, fire2 = 2, water = 4;
    // The expected sums hold only if the sample tables give these species such attributes, so that
    // is asserted first.
    ASSERT_NE(Attribute(fire), Attribute(water));
    ASSERT_EQ(Attribute(fire), Attribute(fire2));
    for (stPlayerInfo m : {Monster(fire, 3), Monster(water, 4), Monster(fire2, 5)})
        g_pNMyInfo->AddBattlePlayerInfo(m);
    auto* w = dynamic_cast<NUiGamePopUpBattleInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_BATTLE_INFO, 0));
    ASSERT_NE(w, nullptr);

    auto off = [](int species, int level) { return NHelper::GetLevelOffence(species, level); };
    auto hp = [](int species, int level) { return NHelper::GetLevelHp(species, level); };
    // The bonuses come from the entries the model holds, in the order added: 0 and 2 are the fire
    // monsters, 1 is the water one.
    const stPlayerInfo* p[3] = {g_pNMyInfo->GetBattlePlayerInfoIdx(0), g_pNMyInfo->GetBattlePlayerInfoIdx(1),
                                g_pNMyInfo->GetBattlePlayerInfoIdx(2)};
    const int fireSum = off(fire, 3) + p[0]->nOffenceBonus + off(fire2, 5) + p[2]->nOffenceBonus;
    const int waterSum = off(water, 4) + p[1]->nOffenceBonus;
    const int hpSum =
        hp(fire, 3) + hp(water, 4) + hp(fire2, 5) + p[0]->nHpBonus + p[1]->nHpBonus + p[2]->nHpBonus;
    EXPECT_EQ(Text(w->GetHp().getUiTextValue()), NHelper::GetCommaString(hpSum));
    EXPECT_EQ(Text(w->GetOffence(0).getUiTextValue()), NHelper::GetCommaString(fireSum));
    // Attribute icons in the totals start at sprite 7, whereas a slot's background starts at 5 and
    // its edge at 0.
    EXPECT_EQ(w->GetOffence(0).getUiPaneAttr()->GetSprIdx(), Attribute(fire) + 7);
    EXPECT_EQ(Text(w->GetOffence(1).getUiTextValue()), NHelper::GetCommaString(waterSum));
    EXPECT_EQ(w->GetOffence(1).getUiPaneAttr()->GetSprIdx(), Attribute(water) + 7);
    EXPECT_FALSE(w->GetOffence(2).getUiPane()->isVisible());

    EXPECT_EQ(w->GetDeckChar(1).getUiPaneBg()->GetSprIdx(), Attribute(water) + 5);
    EXPECT_EQ(w->GetDeckChar(1).getUiPaneEdge()->GetSprIdx(), Attribute(water));
    EXPECT_EQ(Text(w->GetDeckChar(1).getUiTextLevel()), Str(66) + ".4");
    // The totals' labels name what they add up.
    EXPECT_EQ(Text(w->GetFindTagUi(41)), "Total HP");
    EXPECT_EQ(Text(w->GetFindTagUi(52)), "Total attack");

    Tap(w->GetFindTagUi(60));
    EXPECT_TRUE(w->IsClosing());
}

// Two monsters of the same species fill one offence row and leave the third slot empty.
TEST_F(FriendWindowsTest, OpponentPartyWithTwoMonstersShowsAnEmptySlot) {
    for (stPlayerInfo m : {Monster(1, 3), Monster(1, 3)}) g_pNMyInfo->AddBattlePlayerInfo(m);
    auto* w = dynamic_cast<NUiGamePopUpBattleInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_BATTLE_INFO, 0));
    ASSERT_NE(w, nullptr);
    const auto& empty = w->GetDeckChar(2);
    // An empty slot has a background sprite of its own, and hides its image and level.
    EXPECT_EQ(empty.getUiPaneBg()->GetSprIdx(), 17);
    EXPECT_FALSE(empty.getUiPaneImg()->isVisible());
    EXPECT_FALSE(empty.getUiTextLevel()->isVisible());
    EXPECT_TRUE(w->GetOffence(0).getUiPane()->isVisible());
    EXPECT_FALSE(w->GetOffence(1).getUiPane()->isVisible());
    Tap(w->GetFindTagUi(64));  // friend request and battle again do nothing
    Tap(w->GetFindTagUi(66));
    EXPECT_FALSE(w->IsClosing());
    // The whole list is checked, so opening the window must not send a request either.
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(FriendWindowsTest, PartyWindowLabelsItsTotals) {
    auto* w = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_FRIEND_INFO, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->GetFindTagUi(61)), "Total attack");
    EXPECT_EQ(Text(w->GetFindTagUi(65)), "Total HP");
}

class FriendRequestTest : public FriendWindowsTest {
protected:
    // Builds the window directly instead of through AddPopUp. Being a child of the manager keeps
    // the autoreleased window alive between frames. SetInfo runs only after a successful Init; on
    // failure the caller gets null.
    NUiGamePopUpFriendRequest* Open(bool pvp) {
        auto* w = new NUiGamePopUpFriendRequest();  // autoreleased by its base
        g_pNPopUpMgr->addChild(w);
        if (!w->Init(eUI_POPUP_TYPE_NONE)) return nullptr;
        w->SetInfo(pvp);
        return w;
    }
    // Adding the helper is not enough: the window shows the one whose UID is selected, so both are
    // set to 77.
    static void Helper() {
        stHelperInfo h(77, 3, false, "Stranger", Monster(4, 9));
        g_pNMyInfo->AddHelperInfo(h);
        g_pNMyInfo->m_SelectHelperUID = 77;
    }
    // The stage object is global and outlives the fixture, so the scene and mode set by the cancel
    // test are put back for later tests.
    void TearDown() override {
        g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        FriendWindowsTest::TearDown();
    }
};

// The flag given to Open picks the source: false reads the selected helper, level 9, and true
// reads the battle nickname and the first battle monster, level 12. Both are in the model at once,
// so a mix-up would show.
TEST_F(FriendRequestTest, ShowsTheHelperOrTheOpponent) {
    Helper();
    g_pNMyInfo->m_BattleNickName = "Rival";
    stPlayerInfo first = Monster(1, 12);
    g_pNMyInfo->AddBattlePlayerInfo(first);
    NUiGamePopUpFriendRequest* helper = Open(false);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(Text(helper->getUiTextName()), "Stranger");
    EXPECT_EQ(Text(helper->getUiTextLevel()), Str(11) + " `color;255;220;80;9`");
    EXPECT_EQ(helper->GetSlot().getUiPaneCharBg()->GetSprIdx(), Attribute(4) + 5);
    EXPECT_EQ(Text(helper->GetFindTagUi(10)), NFormat::Str(Str(159).c_str(), 10));
    NUiGamePopUpFriendRequest* pvp = Open(true);
    ASSERT_NE(pvp, nullptr);
    EXPECT_EQ(Text(pvp->getUiTextName()), "Rival");
    EXPECT_EQ(Text(pvp->getUiTextLevel()), Str(11) + " `color;255;220;80;12`");
}

TEST_F(FriendRequestTest, DoneAsksTheHelperUnlessTheListIsFull) {
    Helper();
    // One friend with one slot makes the list full: the tap brings the refusal popup and no
    // request.
    g_pNMyInfo->m_MaxFriendSlot = 1;
    Friend(5, 0);
    NUiGamePopUpFriendRequest* full = Open(false);
    ASSERT_NE(full, nullptr);
    Tap(full->GetFindTagUi(12));
    EXPECT_EQ(http.Count(kFriendAsk), 0);
    ASSERT_FALSE(popups.asked.empty());
    EXPECT_EQ(popups.asked.back().type, eUI_POPUP_TYPE_FRIEND_REFUSED);
    EXPECT_EQ(popups.asked.back().contentsId, 1025);

    // With two slots the same single friend leaves room, so the request goes out to the helper and
    // the window closes.
    g_pNMyInfo->m_MaxFriendSlot = 2;
    NUiGamePopUpFriendRequest* room = Open(false);
    ASSERT_NE(room, nullptr);
    Tap(room->GetFindTagUi(12));
    ASSERT_EQ(http.Count(kFriendAsk), 1);
    EXPECT_EQ(http.Of(kFriendAsk)[0].Int("TO_UID"), 77);
    EXPECT_TRUE(room->IsClosing());
}

// Cancel closes the window in each case, but goes on to the lobby only from a battle scene in
// quest or guild raid mode. The last case has quest mode outside battle, and so shows that the
// mode alone is not enough.
TEST_F(FriendRequestTest, CancelLeavesAQuestOrRaidResultForTheLobby) {
    const struct {
        eSCENE_TYPE scene;
        eGAME_MODE mode;
        bool leaves;
    } cases[] = {{eSCENE_TYPE_BATTLE, eGAME_MODE_QUEST, true},
                 {eSCENE_TYPE_BATTLE, eGAME_MODE_GUILD_RAID, true},
                 {eSCENE_TYPE_BATTLE, eGAME_MODE_PVP, false},
                 {eSCENE_TYPE_LOBBY, eGAME_MODE_QUEST, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode) * 10 + int(c.scene));
        // Requests of the previous case would otherwise be counted in this one.
        http.Clear();
        g_pNStage->SetSceneType(c.scene);
        g_pNStage->SetGameMode(c.mode);
        NUiGamePopUpFriendRequest* w = Open(true);
        ASSERT_NE(w, nullptr);
        Tap(w->GetFindTagUi(14));
        EXPECT_TRUE(w->IsClosing());
        // Leaving is seen by its request for the stage event list.
        EXPECT_EQ(http.Count(kStageEventList), c.leaves ? 1 : 0);
    }
}

}  // namespace
