/*
 * Exercises the rest of the g_pNMyInfo model: parties, the monster box and its sell selection,
 * stage progress, battle items, tutorials, ad cooldowns and the top bar. The fixture loads three
 * character rows and five owned monsters, and the tests address those by server index, box
 * position or table id, three numbers that must not be mixed up. Changes are checked in the model,
 * in the recorded requests and in counters on the recording screens. Setters that carry the
 * server's own values store them silently, while a player's party change sends a request.
 */
#include <string>
#include <vector>

#include "ModelTestBase.h"
#include "foundation/NTbl.h"
#include "lobby/NUiGameGuild.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/RecordingLists.h"
#include "support/RecordingScreens.h"

namespace {

using testsupport::TblFixture;

class NMyInfoTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Row 1 supplies the numbers for later sums: it sells for 100 plus 10 for each level above
        // the first and gains 5 HP per enhancement.
        ASSERT_TRUE(testsupport::LoadCharTable({
            {.id = 1, .grade = 1, .sell = 100, .sellPer = 10, .enhHp = 5},
            {.id = 2, .grade = 3, .sell = 1000},
            {.id = 3, .grade = 2},
        }));
        // Box positions follow this order, from 11 at position 0 to 15 at position 4. Mon takes
        // the server index and table id, then optionally level, enhancement and lock.
        Own({Mon(11, 1), Mon(12, 1, 3), Mon(13, 2), Mon(14, 3), Mon(15, 1)});
    }

    // The three server indexes of each party-change request, with its party number.
    std::vector<std::vector<int>> PartyRequests() const {
        std::vector<std::vector<int>> out;
        for (const auto& r : http.Of(eHttp_PartyChangeInfo))
            out.push_back({r.Int("Slot"), r.Int("SID1"), r.Int("SID2"), r.Int("SID3")});
        return out;
    }
    // Party changes take a box position, not a server index, so the tests convert first. A monster
    // that is not owned gives -1, which the party setter refuses.
    static int Pos(int sid) { return g_pNMyInfo->GetPlayerHaveIdxFromServerIdx(sid); }
};

TEST_F(NMyInfoTest, PartyChangeWritesSlotAndSendsParty) {
    EXPECT_TRUE(g_pNMyInfo->SetParyPlayerIdx(1, 0, Pos(11)));
    EXPECT_TRUE(g_pNMyInfo->SetParyPlayerIdx(1, 1, Pos(12)));
    // Each change sends the whole party, not just the slot written: the second request repeats 11
    // from the first, and slots never filled go out as 0.
    EXPECT_EQ(PartyRequests(), (std::vector<std::vector<int>>{{1, 11, 0, 0}, {1, 11, 12, 0}}));
    EXPECT_EQ(http.Of(eHttp_PartyChangeInfo)[0].Int("UID"), kMyUID);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(1, 1), 12);
}

// Valid are parties 0 to 4, slots 0 to 2 and positions inside the box. With five monsters position
// 5 is one past the end. A refused call sends no request.
TEST_F(NMyInfoTest, PartyChangeRefusesBadArguments) {
    EXPECT_FALSE(g_pNMyInfo->SetParyPlayerIdx(5, 0, 0));
    EXPECT_FALSE(g_pNMyInfo->SetParyPlayerIdx(-1, 0, 0));
    EXPECT_FALSE(g_pNMyInfo->SetParyPlayerIdx(0, 3, 0));
    EXPECT_FALSE(g_pNMyInfo->SetParyPlayerIdx(0, 0, -1));
    EXPECT_FALSE(g_pNMyInfo->SetParyPlayerIdx(0, 0, 5));
    EXPECT_FALSE(g_pNMyInfo->SetExChangeSameParyIdx(0, 0, 3));
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(NMyInfoTest, MonsterAlreadyInPartySwapsAndRefreshesGuildLeader) {
    // In a guild, party 0 current, my member record and a guild screen with its member list.
    g_pNGuildInfo->m_MyGuild.nGuildID = 7;
    stGuildMemberInfo me;
    me.nUID = kMyUID;
    g_pNGuildInfo->AddMyGuildMember(me);
    auto* guild = testsupport::CreateNode<NUiGameGuild>();
    auto* members = new testsupport::CountingGuildMemberList();
    guild->setScrollMember(members);
    Screens()->setUiGameGuild(guild);
    g_pNMyInfo->SetSelectPartyIdx(0);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 12);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 2, 13);
    EXPECT_TRUE(http.requests.empty());  // the server's own values send nothing

    // 12 already sits in slot 0, so it trades places instead of appearing twice: 12, 0, 13 becomes
    // 13, 0, 12. Slot 0 is the leader, so the guild record changes as well.
    EXPECT_TRUE(g_pNMyInfo->SetParyPlayerIdx(0, 2, Pos(12)));
    EXPECT_EQ(PartyRequests(), (std::vector<std::vector<int>>{{0, 13, 0, 12}}));
    const stGuildMemberInfo* mine = g_pNGuildInfo->GetMyGuildMemberUID(kMyUID);
    // The leader is stored as a table id; monster 13 was made from row 2.
    EXPECT_EQ(mine->nLeaderID, 2);  // monster 13 is now the leader
    EXPECT_EQ(members->updateListCount, 1);

    // A slot swapped with itself changes nothing but still sends.
    EXPECT_TRUE(g_pNMyInfo->SetParyPlayerIdx(0, 0, Pos(13)));
    EXPECT_EQ(PartyRequests().size(), 2u);
    EXPECT_EQ(PartyRequests()[1], (std::vector<int>{0, 13, 0, 12}));

    // Another party's slot 0 is not the leader.
    EXPECT_TRUE(g_pNMyInfo->SetParyPlayerIdx(2, 0, Pos(14)));
    // The second refresh came from the self-swap in slot 0 of the current party; the change in
    // party 2 added none.
    EXPECT_EQ(members->updateListCount, 2);
}

TEST_F(NMyInfoTest, PartyOutSendsOnePerPartyHoldingIt) {
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(1, 2, 15);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(3, 0, 15);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(3, 1, 11);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(4, 0, 11);
    g_pNMyInfo->SetPartyPlayerOut(15);
    // A slot emptied this way holds -1, while one never filled stays 0. Party 3 goes from 15, 11,
    // 0 to -1, 11, 0; party 4 does not hold 15 and sends nothing.
    EXPECT_EQ(PartyRequests(), (std::vector<std::vector<int>>{{1, 0, 0, -1}, {3, -1, 11, 0}}));
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(4, 0), 11);
    EXPECT_FALSE(g_pNMyInfo->IsPartyPlayerByServerIdx(15));

    g_pNMyInfo->ClearParty(3);
    // Clearing writes 0 into the slots, not -1, and sends one request. Party 5 does not exist, so
    // the total stays at three.
    EXPECT_EQ(PartyRequests().back(), (std::vector<int>{3, 0, 0, 0}));
    g_pNMyInfo->ClearParty(5);
    EXPECT_EQ(PartyRequests().size(), 3u);
}

TEST_F(NMyInfoTest, PartyLookups) {
    g_pNMyInfo->SetSelectPartyIdx(2);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(2, 0, 11);
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(2, 1, 99);  // no longer owned
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(2, 2, 13);
    // The three slots are filled, but 99 is not in the box, so the party does not count as full
    // and the lookup of slot 1 gives -1.
    EXPECT_FALSE(g_pNMyInfo->IsFullParty());
    EXPECT_EQ(g_pNMyInfo->GetCurPartyPlayerServerIdx(1), -1);
    EXPECT_EQ(g_pNMyInfo->GetCurPartyPlayerTbID(2), 2);
    EXPECT_TRUE(g_pNMyInfo->IsCurPartyPlayerByServerIdx(13));
    EXPECT_FALSE(g_pNMyInfo->IsCurPartyPlayerByServerIdx(12));

    g_pNMyInfo->m_SelectHelperPlayer = Mon(500, 3);
    EXPECT_EQ(g_pNMyInfo->GetpPartyPlayerInfo(4, 3)->nServerIdx, 500);  // the helper is slot 3 of every party
    EXPECT_EQ(g_pNMyInfo->GetCurPartyPlayerTbID(3), 3);
    EXPECT_EQ(g_pNMyInfo->GetpPartyPlayerInfo(5, 3), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetpPartyPlayerInfo(0, 4), nullptr);

    // The outputs start at -7 to show that a failed lookup leaves them untouched. Callers must set
    // their own defaults first.
    int party = -7, slot = -7;
    g_pNMyInfo->GetPlayerPartyInfo(13, party, slot);
    EXPECT_EQ(party, 2);
    EXPECT_EQ(slot, 2);
    party = slot = -7;
    g_pNMyInfo->GetPlayerPartyInfo(14, party, slot);
    EXPECT_EQ(party, -7);
    EXPECT_EQ(slot, -7);
}

TEST_F(NMyInfoTest, SellSelectionRefusals) {
    // More monsters than the selection can hold, so that the limit of 20 is what refuses the last
    // one.
    for (int i = 0; i < 25; ++i) {
        stPlayerInfo m = Mon(1000 + i, 1);
        g_pNMyInfo->AddPlayerInfo(m);
    }
    stPlayerInfo locked = Mon(16, 1, 1, 0, true);
    g_pNMyInfo->AddPlayerInfo(locked);
    // Party 4 is used to show that membership in a party blocks selling.
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(4, 1, 15);

    EXPECT_FALSE(g_pNMyInfo->AddSellSID(16));   // locked
    EXPECT_FALSE(g_pNMyInfo->AddSellSID(15));   // in a party
    EXPECT_FALSE(g_pNMyInfo->AddSellSID(777));  // not owned
    EXPECT_TRUE(g_pNMyInfo->AddSellSID(1000));
    EXPECT_FALSE(g_pNMyInfo->AddSellSID(1000));  // already chosen
    // 1000 is already chosen; 1001 to 1019 bring the selection to exactly 20.
    for (int i = 1; i < 20; ++i) EXPECT_TRUE(g_pNMyInfo->AddSellSID(1000 + i));
    EXPECT_FALSE(g_pNMyInfo->AddSellSID(1020));  // the 21st
    EXPECT_EQ(g_pNMyInfo->GetSellSIDList().size(), 20u);
    g_pNMyInfo->DelSellSID(1005);
    EXPECT_FALSE(g_pNMyInfo->IsSellSID(1005));
    // Deselecting 1005 left 19, so 1020, refused before, now fits.
    EXPECT_TRUE(g_pNMyInfo->AddSellSID(1020));
}

TEST_F(NMyInfoTest, ManySellMessage) {
    ASSERT_TRUE(testsupport::LoadStringTable({{1706, "Sell %d for %s?"}, {1707, "Rare!"}}));
    g_pNMyInfo->AddSellSID(11);  // 100
    g_pNMyInfo->AddSellSID(12);  // 100 + 2 * 10
    g_pNMyInfo->AddSellSID(15);
    // The selection still names 15, but the message looks monsters up in the box, so it counts two
    // and adds 100 and 120.
    g_pNMyInfo->DeletePlayerServerIdx(15);  // sold meanwhile: skipped
    EXPECT_EQ(g_pNMyInfo->GetManySellPopUpMsg(), "Sell 2 for 220?");
    g_pNMyInfo->AddSellSID(13);  // grade 3, 1000
    // 220 plus 1000 gives 1,220, with a thousands separator, and the grade 3 monster appends the
    // warning from string 1707.
    EXPECT_EQ(g_pNMyInfo->GetManySellPopUpMsg(), "Sell 3 for 1,220? \n\n Rare!");
}

TEST_F(NMyInfoTest, BoxRecordsAndPositions) {
    EXPECT_EQ(g_pNMyInfo->GetPlayerHaveIdxFromServerIdx(11), 0);
    EXPECT_EQ(g_pNMyInfo->GetPlayerHaveIdxFromServerIdx(99), -1);  // absent is not position 0
    EXPECT_EQ(g_pNMyInfo->GetPlayerHaveServerIdxFromIdx(4), 15);
    EXPECT_EQ(g_pNMyInfo->GetPlayerHaveServerIdxFromIdx(5), -1);

    stPlayerInfo better = Mon(12, 1, 9, 2);
    g_pNMyInfo->AddPlayerInfo(better);  // same server index: overwrites
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 5);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(12)->nLevel, 9);
    // The bonus is worked out anew when the record is overwritten: enhancement 2 times 5 HP gives
    // 10.
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(12)->nHpBonus, 10);

    // Returns the position the monster had, 3 for server index 14, or -1 if it is not there.
    EXPECT_EQ(g_pNMyInfo->DeletePlayerServerIdx(14), 3);
    EXPECT_EQ(g_pNMyInfo->DeletePlayerServerIdx(14), -1);
    // Takes a table id. Row 2 is still owned through 13, but 14 was the one monster of row 3.
    EXPECT_TRUE(g_pNMyInfo->IsHavePlayer(2));
    EXPECT_FALSE(g_pNMyInfo->IsHavePlayer(3));
    g_pNMyInfo->m_MaxCharSlot = 5;
    // Four monsters are left for five slots.
    EXPECT_TRUE(g_pNMyInfo->GetIsEmptySlot());
}

TEST_F(NMyInfoTest, DrawResultsMoveIntoTheBox) {
    // Drawn monsters wait in a list of their own until UpdateGetPlayerList moves them into the
    // box, keeping their new mark.
    stPlayerInfo a = Mon(21, 3, 1, 0), b = Mon(22, 1, 1, 1);
    a.bNew = b.bNew = true;
    g_pNMyInfo->AddGetPlayerInfo(a);
    g_pNMyInfo->AddGetPlayerInfo(b);
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoIdx(0)->nCapsuleID, 10);  // grade 2
    // The capsule follows the grade of the table row: 9 for grade 1 and 10 for grade 2.
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoIdx(1)->nCapsuleID, 9);
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoIdx(1)->PlayerInfo.nHpBonus, 5);

    // The chosen order is remembered, and the move below sorts the box by it again, so new
    // monsters do not just land at the end.
    g_pNMyInfo->SortPlayer(eMOB_SORT_GRADE);
    g_pNMyInfo->UpdateGetPlayerList();
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoCount(), 0);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 7);
    EXPECT_EQ(g_pNMyInfo->GetNewPlayerCount(), 2);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoIdx(0)->nServerIdx, 13);  // grade 3 first after the re-sort
    // Monster 14 and the drawn 21 both come from row 3 and share grade 2, so the table id is
    // compared and their order is left open.
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoIdx(1)->nTableID, 3);
    g_pNMyInfo->ClearNewPlayer();
    EXPECT_EQ(g_pNMyInfo->GetNewPlayerCount(), 0);
}

TEST_F(NMyInfoTest, NewAbleRound) {
    TblFixture<TblStage> normal(4);
    for (int id = 10; id <= 14; ++id) {
        TblStage& r = normal.Add();
        r.nID = id;
        r.nStage = static_cast<uint16_t>(id == 12 ? 0 : 1);  // 12 is a world header
    }
    ASSERT_TRUE(normal.LoadInto(*g_pNTblNormalStage));
    TblFixture<TblStage> special(4);
    special.Add().nID = 500;
    ASSERT_TRUE(special.LoadInto(*g_pNTblSpecialStage));

    // Nothing cleared: the first round of the table, whatever its id.
    EXPECT_EQ(g_pNMyInfo->GetNewAbleRoundID(), 10);
    // State 2 means cleared; any other state used here leaves the round open.
    auto clear = [](int id, int state) {
        stStageClearInfo c;
        c.nID = id;
        c.nState = state;
        g_pNMyInfo->AddStageClearInfo(c);
    };
    clear(10, 2);
    EXPECT_EQ(g_pNMyInfo->GetNewAbleRoundID(), 11);
    clear(13, 1);  // not cleared
    clear(11, 2);
    // The round after 11 would be 12, but a header cannot be played, so the search moves on to 13.
    EXPECT_EQ(g_pNMyInfo->GetNewAbleRoundID(), 13);  // 12 is a header
    clear(14, 2);
    // The highest cleared round decides, not the first gap: 13 is still open, yet the answer stays
    // at the last row.
    EXPECT_EQ(g_pNMyInfo->GetNewAbleRoundID(), 14);  // no row 15

    clear(500, 2);
    clear(600, 2);  // in neither table
    // The table that holds the id decides which list gets the record: 500 goes to the special
    // stages, and 600 is dropped.
    EXPECT_NE(g_pNMyInfo->GetSpecialStageClearInfo(500), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetStageClearInfo(500), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetStageClearInfo(600), nullptr);
    clear(13, 2);  // overwrites the state
    EXPECT_EQ(g_pNMyInfo->GetStageClearInfo(13)->nState, 2);
}

TEST_F(NMyInfoTest, BattleItemsAndTheirValues) {
    TblFixture<TblBattleItem> items(2);
    auto add = [&items](int id, int type, int value) {
        TblBattleItem& r = items.Add();
        r.nID = static_cast<uint16_t>(id);
        r.eType = static_cast<uint8_t>(type);
        r.nValue = value;
    };
    add(1, 0, 10);
    add(2, 1, 20);
    add(3, 1, 30);
    ASSERT_TRUE(items.LoadInto(*g_pNTblBattleItem));

    g_pNMyInfo->AddBattleItem(9);  // no row: skipped
    g_pNMyInfo->AddBattleItem(3);
    g_pNMyInfo->AddBattleItem(2);
    g_pNMyInfo->AddBattleItem(3);
    // Repeats are kept, so 3, 2 and 3 count as three items.
    EXPECT_EQ(g_pNMyInfo->GetBattleItemCount(), 3);
    EXPECT_EQ(g_pNMyInfo->GetHaveBattleItemValue(eBATTLE_ITEM_HP_PER), 30);  // the first chosen
    EXPECT_EQ(g_pNMyInfo->GetHaveBattleItemValue(eBATTLE_ITEM_OFFENCE_PER), 0);
    EXPECT_EQ(g_pNMyInfo->GetBattleItemIDFromIdx(1), 3);
    EXPECT_EQ(g_pNMyInfo->GetBattleItemIDFromIdx(3), -1);
    g_pNMyInfo->DeleteBattleItem(3);
    EXPECT_EQ(g_pNMyInfo->GetIsBattleItem(3), 0);
    // With item 3 gone, the value passes to item 2, which has the same type and gives 20.
    EXPECT_EQ(g_pNMyInfo->GetHaveBattleItemValue(eBATTLE_ITEM_HP_PER), 20);
}

TEST_F(NMyInfoTest, Tutorials) {
    // Steps run from 0 to 36. One outside that range counts as already done, so it can neither
    // start nor be stored or sent.
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(37));
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(-1));
    EXPECT_FALSE(g_pNMyInfo->StartTutorial(37));
    EXPECT_FALSE(g_pNMyInfo->StartTutorial(-1));
    g_pNMyInfo->SetAlreadyTutorial(40, true);
    g_pNMyInfo->SetAlreadyTutorial(-3, true);
    EXPECT_TRUE(http.requests.empty());

    g_pNMyInfo->SetAlreadyTutorial(3, true);
    g_pNMyInfo->SetAlreadyTutorial(4, false);
    // Both steps are marked done, but the second argument decides about the request: 3 is reported
    // to the server and 4 is kept locally.
    ASSERT_EQ(http.Count(eHttp_AlreadyTutorial), 1);
    EXPECT_EQ(http.Of(eHttp_AlreadyTutorial)[0].Int("nID"), 3);
    EXPECT_TRUE(g_pNMyInfo->AlreadyTutorial(4));
    EXPECT_FALSE(g_pNMyInfo->StartTutorial(3));
    EXPECT_TRUE(Asked().empty());

    EXPECT_TRUE(g_pNMyInfo->StartTutorial(36));
    EXPECT_EQ(Asked(), (std::vector<int>{43}));
    g_pNMyInfo->ClearTutorialInfo();
    EXPECT_FALSE(g_pNMyInfo->AlreadyTutorial(3));
}

TEST_F(NMyInfoTest, TutorialOverlayGetsItsStepAndBlocksAnother) {
    constexpr auto kTutorial = static_cast<eUI_POPUP_TYPE>(43);
    ASSERT_TRUE(g_pNMyInfo->StartTutorial(5));
    auto* overlay = dynamic_cast<NUiGamePopUpTutorial*>(g_pNPopUpMgr->GetPopUp(kTutorial));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetTutorialType(), 5);

    // A refused start does not mark step 6 as done, so it can start later. Hiding the overlay is
    // enough for that; it need not be removed.
    EXPECT_FALSE(g_pNMyInfo->StartTutorial(6));  // one is showing
    EXPECT_EQ(Asked().size(), 1u);
    overlay->SetShow(false);
    EXPECT_TRUE(g_pNMyInfo->StartTutorial(6));
    EXPECT_EQ(Asked().size(), 2u);
}

TEST_F(NMyInfoTest, VideoCooldownEndsAtZeroAndRefreshesShopOnce) {
    auto* lobby = testsupport::RecordingUiGameLobby::create();
    Screens()->setUiGameLobby(lobby);
    g_pNMyInfo->m_CMCashSec = 0.5f;
    g_pNMyInfo->m_CMGoldSec = 2.0f;
    g_pNMyInfo->Update(0.7f);
    // 0.5 minus 0.7 would be negative, so the timer is held at exactly 0 and the lobby's shop mark
    // is refreshed once. Gold runs 2.0, 1.3, 0.6, 0 and triggers the second refresh at its own
    // end.
    EXPECT_EQ(g_pNMyInfo->m_CMCashSec, 0.0f);
    EXPECT_FLOAT_EQ(g_pNMyInfo->m_CMGoldSec, 1.3f);
    EXPECT_EQ(lobby->updateShopNewCount, 1);
    g_pNMyInfo->Update(0.7f);
    EXPECT_EQ(g_pNMyInfo->m_CMCashSec, 0.0f);
    EXPECT_EQ(lobby->updateShopNewCount, 1);
    g_pNMyInfo->Update(1.0f);
    EXPECT_EQ(g_pNMyInfo->m_CMGoldSec, 0.0f);
    EXPECT_EQ(lobby->updateShopNewCount, 2);
}

TEST_F(NMyInfoTest, VideoTimersOfTheShopFirstTab) {
    auto* shop = testsupport::CreateNode<NUiGameShop>();
    auto* list = new testsupport::CountingShopList();
    Screens()->setUiGameShop(shop);
    // The shop has no list yet here, and Update must cope with that.
    g_pNMyInfo->Update(0.1f);
    shop->setScroll(list);
    g_pNMyInfo->Update(0.1f);
    EXPECT_EQ(list->adsTimerCount, 1);
    // The timers are redrawn while the shop is visible on tab 0. Another tab and a hidden shop are
    // tried in turn, and the count stays at 1.
    shop->SetSubUiType(1);
    g_pNMyInfo->Update(0.1f);
    shop->SetSubUiType(0);
    shop->setVisible(false);
    g_pNMyInfo->Update(0.1f);
    EXPECT_EQ(list->adsTimerCount, 1);
}

TEST_F(NMyInfoTest, TopBarOnlyInTheLobbyScene) {
    auto* lobby = testsupport::RecordingUiGameLobby::create();
    auto* quest = testsupport::RecordingUiGameQuest::create();
    g_pNMyInfo->SetMoney(10);  // no screen yet
    Screens()->setUiGameLobby(lobby);
    Screens()->setUiGameQuest(quest);
    // Outside the lobby scene the setters leave the screens alone, even though they exist by now.
    g_pNMyInfo->SetMoney(20);  // title scene
    g_pNMyInfo->SetRemainBattleEnd(30);
    EXPECT_EQ(lobby->setMoneyCount, 0);
    EXPECT_EQ(quest->updateMyBattleInfoCount, 0);

    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_pNMyInfo->SetMoney(1234);
    g_pNMyInfo->SetCash(56);
    g_pNMyInfo->SetRemainStaminaTime(4, 30);
    g_pNMyInfo->SetStamina(7, 20);
    g_pNMyInfo->SetRemainBattleEnd(30);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 1234);
    EXPECT_EQ(lobby->shownMoney, 1234);
    EXPECT_EQ(lobby->shownCash, 56);
    // The time left and the stamina value each redraw the stamina display, and the second redraw
    // still shows the 4:30 set before.
    EXPECT_EQ(lobby->setStaminaCount, 2);
    EXPECT_EQ(lobby->shownStamina, 7);
    EXPECT_EQ(lobby->shownStaminaMin, 4);
    EXPECT_EQ(lobby->shownStaminaSec, 30);
    EXPECT_EQ(g_pNMyInfo->m_MaxStamina, 20);
    EXPECT_EQ(quest->updateMyBattleInfoCount, 1);
}

TEST_F(NMyInfoTest, ClearForgetsTheAccountButKeepsParties) {
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 11);
    g_pNMyInfo->SetAlreadyTutorial(2, false);
    g_pNMyInfo->AddSellSID(12);
    g_pNMyInfo->m_EventShopTime = 99;
    g_pNMyInfo->Clear();
    EXPECT_EQ(g_pNMyInfo->GetUID(), 0);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 0);
    EXPECT_TRUE(g_pNMyInfo->GetSellSIDList().empty());
    EXPECT_FALSE(g_pNMyInfo->AlreadyTutorial(2));
    EXPECT_EQ(g_pNMyInfo->m_EventShopTime, 0u);
    // The party still names 11 although the box is empty. Lookups that need an owned monster will
    // not find it until the box is filled again.
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 0), 11);
}

}  // namespace
