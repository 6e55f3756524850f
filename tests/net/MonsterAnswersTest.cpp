/*
 * Tests the monster side of the protocol: enhancing, evolving, selling, drawing, parties, locks
 * and the title chain. A typical test puts monsters in the box with Own, injects an answer and
 * then checks the model, the pop-ups, the follow-up requests and the log records. Answers are
 * injected here under the number of the request they belong to, so Answer(33, ...) answers request
 * 33. Screens are recording doubles that have to be registered before the answer comes. Windows
 * that load a layout need the search path or a written layout file in place before they open.
 */
#include <cstdlib>
#include <functional>

#include "engine/base/FileUtils.h"
#include "foundation/NTblText.h"
#include "net/AnswerTestBase.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpEat.h"
#include "popup/NUiGamePopUpGotcha.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpSpecialGotItem.h"
#include "support/PopUpLayouts.h"

namespace {

using testsupport::RecordingUiGameGotcha;
using testsupport::RecordingUiGameMonster;

class MonsterAnswers : public AnswerTest {
protected:
    // The draw windows open with their layouts from the compiled data set, for the life of this object.
    struct ScopedRes {
        // The search paths belong to a process-wide object, so the old list is kept in saved and
        // put back by the destructor, even when an ASSERT leaves the test early. Without
        // QB_BINARY_DIR the data is looked for under the current directory.
        ScopedRes() : saved(engine::FileUtils::getInstance().getSearchPaths()) {
            const char* bin = std::getenv("QB_BINARY_DIR");
            engine::FileUtils::getInstance().setSearchPaths({std::string(bin ? bin : ".") + "/Res/"});
        }
        ~ScopedRes() { engine::FileUtils::getInstance().setSearchPaths(saved); }
        std::vector<std::string> saved;
    };
    // Call it before the answer under test: calls made before the screen is registered are not
    // recorded. The returned pointer is for reading the counters.
    RecordingUiGameMonster* MonsterScreen() {
        auto* screen = RecordingUiGameMonster::create();
        Screens()->setUiGameMonster(screen);
        return screen;
    }
};

TEST_F(MonsterAnswers, RequestsCarryTheirMembers) {
    // Mon takes the server number first and the table id second, so these are monsters 7 and 8,
    // both of table row 1.
    Own({Mon(7, 1), Mon(8, 1)});
    struct Case {
        std::function<void()> send;
        int protocol;
        // A row names just the members it checks, so a request may carry more than these.
        std::vector<std::pair<const char*, int>> members;
    } cases[] = {
        {[] { g_Http->SendEnhanceReq(7, 8); }, 33, {{"UID", kMyUID}, {"SID", 7}, {"SID1", 8}}},
        {[] { g_Http->SendEvolutionReq(7); }, 31, {{"UID", kMyUID}, {"SID", 7}}},
        {[] { g_Http->SendSellCharReq(7); }, 35, {{"SID", 7}}},
        {[] { g_Http->SendCharLockReq(7, true); }, 103, {{"SID", 7}, {"bLock", 1}}},
        {[] { g_Http->SendFriendGotchaReq(10); }, 23, {{"Count", 10}}},
        {[] { g_Http->SendRareGotchaReq(1); }, 25, {{"Count", 1}}},
        {[] { g_Http->SendSelectParty(3); }, 17, {{"Slot", 3}}},
        {[] { g_Http->SendPartyChangeInfoReq(2, 7, -1, 0); },
         15,
         {{"Slot", 2}, {"SID1", 7}, {"SID2", -1}, {"SID3", 0}}},
        {[] { g_Http->SendCharSelectReq(3); }, 9, {{"nID", 3}}},
        {[] { g_Http->SendCheckCharNewReq(7); }, 39, {{"SID", 7}}},
        {[] { g_Http->SendEventGotChaReq(); }, 217, {{"UID", kMyUID}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        // Emptied before each send, so a size of 1 proves that the call sent exactly one request.
        http.Clear();
        c.send();
        ASSERT_EQ(http.requests.size(), 1u);
        EXPECT_EQ(Last().protocol, c.protocol);
        for (auto [key, value] : c.members) EXPECT_EQ(Last().Int(key), value) << key;
    }
}

TEST_F(MonsterAnswers, RequestsThatSendNothing) {
    Own({Mon(7, 1)});
    g_Http->SendCharLockReq(99, true);  // not in the box
    g_Http->SendSellManyCharReq();      // empty selection
    EXPECT_TRUE(http.requests.empty());

    // Own adds to the box, so monster 7 from above is still there. They are picked as 8 then 7,
    // against the order they were added, to show that the list on the wire keeps the order of
    // picking.
    Own({Mon(8, 1)});
    ASSERT_TRUE(g_pNMyInfo->AddSellSID(8));
    ASSERT_TRUE(g_pNMyInfo->AddSellSID(7));
    g_Http->SendSellManyCharReq();
    ASSERT_EQ(http.Count(213), 1);
    const NJson::Value& list = Last().body["LIST"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["SID"].asString(), "8");
    EXPECT_EQ(list[1]["SID"].asString(), "7");
}

// The model can change under an open confirmation: what is no longer free to go is not sent.
TEST_F(MonsterAnswers, SaleAndFeedSkipMonstersThatJoinedAPartyOrWereLockedSincePicked) {
    Own({Mon(7, 1), Mon(8, 1), Mon(9, 1)});
    for (int sid : {7, 8, 9}) ASSERT_TRUE(g_pNMyInfo->AddSellSID(sid));
    // Monster 7 joins the first party after it was picked, and 8 is locked on the next line. That
    // leaves 9 as the one still free to sell.
    g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, 0, 7);
    g_pNMyInfo->GetPlayerInfoServerIdx(8)->bLock = true;
    g_Http->SendSellManyCharReq();
    ASSERT_EQ(http.Count(213), 1);
    ASSERT_EQ(Last().body["LIST"].size(), 1u);
    EXPECT_EQ(Last().body["LIST"][0]["SID"].asString(), "9");
    // The skipped monsters also leave the stored selection, so it matches what was sent.
    EXPECT_EQ(g_pNMyInfo->GetSellSIDList(), std::vector<int>{9});

    for (int material : {7, 8, 9, 99}) g_Http->SendEnhanceReq(9, material);
    ASSERT_EQ(http.Count(33), 0);  // a member, a locked one, the base itself, one not owned
    // Being in a party rules a monster out as material but not as base: 7 is still a member here
    // and may be enhanced with 9.
    g_Http->SendEnhanceReq(7, 9);
    EXPECT_EQ(http.Count(33), 1);
}

TEST_F(MonsterAnswers, DrawRequestEmptiesTheDrawList) {
    // The list is emptied when the request goes out, without waiting for the answer, so monsters
    // of an earlier draw cannot be taken for new ones.
    stPlayerInfo old = Mon(5, 1);
    g_pNMyInfo->AddGetPlayerInfo(old);
    g_Http->SendRareGotchaReq(1);
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoCount(), 0);
}

TEST_F(MonsterAnswers, EnhancementAppliesGoldMaterialAndBase) {
    Own({Mon(10, 1), Mon(11, 2)});
    g_pNMyInfo->m_Gold = 500;
    RecordingUiGameMonster* screen = MonsterScreen();
    // "DSID" is the material, which is used up, and "SID" the base, which takes the new level and
    // bonus. "Gold" is the total left, so 500 becomes 300 and the log holds both.
    Answer(33,
           Result({"Result", "1", "Gold", "300", "DSID", "11", "SID", "10", "EnLev", "2", "EnBonus", "40"}));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 300);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(11), nullptr);
    const stPlayerInfo* base = g_pNMyInfo->GetPlayerInfoServerIdx(10);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->nEnhanceLevel, 2);
    EXPECT_EQ(base->nEnhanceBonus, 40);
    EXPECT_EQ(screen->enhanceTold, (std::vector<std::pair<bool, int>>{{true, 0}}));
    // Request 91 reports mission progress, and one enhancement counts once.
    EXPECT_EQ(http.Count(91), 1);
    auto logs = Logs(17);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Int("OldMoney"), 500);
    EXPECT_EQ(logs[0].Int("NewMoney"), 300);
}

// An answer naming the base as its own material is dropped: the base is not taken as the material.
TEST_F(MonsterAnswers, AnEnhancementWhoseMaterialIsTheBaseIsDropped) {
    Own({Mon(10, 1)});
    g_pNMyInfo->m_Gold = 500;
    // The answer is dropped as a whole: neither the gold of 300 nor level 2 is applied, and
    // monster 10 is not deleted.
    Answer(33, Result({"Result", "1", "Gold", "300", "DSID", "10", "SID", "10", "EnLev", "2"}));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 500);
    ASSERT_NE(g_pNMyInfo->GetPlayerInfoServerIdx(10), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(10)->nEnhanceLevel, Mon(10, 1).nEnhanceLevel);
}

TEST_F(MonsterAnswers, FailedEnhancementIsStillAppliedAndMissingGoldStays) {
    Own({Mon(10, 1, 1, 1), Mon(11, 2)});
    g_pNMyInfo->m_Gold = 500;
    RecordingUiGameMonster* screen = MonsterScreen();
    // Result 0 means the attempt failed, not that the request was refused. The material is lost,
    // the bonus rises to 15 and the mission counts it, while values left out of the answer keep
    // what was stored.
    Answer(33, Result({"Result", "0", "DSID", "11", "SID", "10", "EnBonus", "15"}));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 500);  // no "Gold": the gold stays
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(11), nullptr);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(10)->nEnhanceLevel, 1);  // no "EnLev" either
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(10)->nEnhanceBonus, 15);
    ASSERT_EQ(screen->enhanceTold.size(), 1u);
    EXPECT_FALSE(screen->enhanceTold[0].first);
    EXPECT_EQ(http.Count(91), 1);
}

TEST_F(MonsterAnswers, EnhancementRefusedOrNamingAnUnknownMonsterChangesNothing) {
    // Both monsters have to be looked up before anything is applied: the last two answers report
    // success, yet their gold of 1 must not get through. Codes -1 and -2 open pop-up 1, and -5 is
    // passed over without one.
    struct Case {
        std::vector<std::string> answer;
        std::vector<int> popups;
    } cases[] = {
        {{"Result", "-1", "Gold", "1", "DSID", "11", "SID", "10"}, {1}},
        {{"Result", "-2", "Gold", "1", "DSID", "11", "SID", "10"}, {1}},
        {{"Result", "-5", "Gold", "1", "DSID", "11", "SID", "10"}, {}},
        {{"Result", "1", "Gold", "1", "DSID", "11", "SID", "99"}, {}},  // base not held
        {{"Result", "1", "Gold", "1", "DSID", "98", "SID", "10"}, {}},  // material not held
    };
    for (const Case& c : cases) {
        // These are the values of "Result", "DSID" and "SID", which tell the cases apart in a
        // failure message.
        SCOPED_TRACE(c.answer[1] + c.answer[5] + c.answer[7]);
        // The cases share one test, so the model is reset by hand. Table and monsters have to be
        // set up again after the reset.
        testsupport::ResetModelState();
        ASSERT_TRUE(testsupport::LoadCharTable({{.id = 1}, {.id = 2}}));
        Own({Mon(10, 1), Mon(11, 2)});
        g_pNMyInfo->m_Gold = 500;
        http.Clear();
        popups.asked.clear();
        Answer(33, Result(c.answer));
        EXPECT_EQ(g_pNMyInfo->m_Gold, 500);
        EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 2);
        EXPECT_EQ(popups.Types(), c.popups);
        EXPECT_TRUE(http.requests.empty());
    }
}

TEST_F(MonsterAnswers, EvolutionReplacesTheMonsterAndItems) {
    Own({Mon(10, 1)});
    // Five of item 6 are held. The answer's "nCount" of 2 is what remains, not what was spent, so
    // the log shows 5 and then 2.
    stEvItemInfo held{6, 5};
    g_pNMyInfo->AddEvItemInfo(held);
    g_pNLobby->m_EvolutionIdx = 10;
    NJson::Value answer = Result({"Result", "1", "Gold", "90"});
    answer["ITEM"] = Rows({{"nID", "6", "nCount", "2"}});
    // The evolved monster keeps server number 10 and changes its table id from 1 to 2, which is
    // why the box still holds one. The date has no leading zeros and must still give 2015 * 10000
    // + 3 * 100 + 4 = 20150304.
    answer["MONSTER"] = Rows({{"SID", "10", "nID", "2", "Lev", "1", "GetTime", "2015-3-4  5:6:7"}});
    Answer(31, answer);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 90);
    EXPECT_EQ(g_pNMyInfo->GetEvItemCountID(6), 2);
    ASSERT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 1);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(10)->nTableID, 2);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(10)->nGetDay, 20150304);
    auto* eat = Popup<NUiGamePopUpEat>(11);
    ASSERT_NE(eat, nullptr);
    EXPECT_EQ(eat->m_ResultIdx, 10);
    // The window shows what was used up by table id. This is the old id 1, which has to be read
    // before the monster is replaced.
    EXPECT_EQ(eat->GetDeleteIDs(), std::vector<int>{1});
    auto logs = Logs(18);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Int("EvItemOldCount0"), 5);
    EXPECT_EQ(logs[0].Int("EvItemNewCount0"), 2);
}

TEST_F(MonsterAnswers, EvolutionOfAMonsterNotHeldIsDropped) {
    // The lobby still waits for monster 10, but the box is empty. Gold, box and pop-ups must all
    // stay untouched, so the check comes before the first change.
    g_pNLobby->m_EvolutionIdx = 10;
    g_pNMyInfo->m_Gold = 100;
    NJson::Value answer = Result({"Result", "1", "Gold", "90"});
    answer["MONSTER"] = Rows({{"SID", "10", "nID", "2"}});
    Answer(31, answer);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 100);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 0);
    EXPECT_TRUE(popups.asked.empty());
}

TEST_F(MonsterAnswers, SaleRemovesWhatItNamesAndKeepsGoldWhenNoneIsSent) {
    Own({Mon(10, 1), Mon(11, 1)});
    g_pNMyInfo->m_Gold = 70;
    g_pNLobby->m_SellIdx = 10;
    RecordingUiGameMonster* screen = MonsterScreen();
    // The monster's card is opened first so that the answer has something to close.
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr);
    NJson::Value answer(NJson::objectValue);
    // An unknown number is skipped without giving up the rest: 10 goes, 11 stays, and the one log
    // record is for 10.
    answer["DEL"] = Rows({{"SID", "10"}, {"SID", "55"}});  // 55 is not held
    Answer(35, answer);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 70);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 1);
    EXPECT_EQ(g_pNLobby->m_SellIdx, -1);
    EXPECT_EQ(popups.closed, std::vector<int>{6});
    EXPECT_EQ(screen->reUpdateBoxCount, 1);
    auto logs = Logs(19);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Int("SID"), 10);
}

TEST_F(MonsterAnswers, SellManyEmptiesTheSelection) {
    Own({Mon(10, 1), Mon(11, 1)});
    g_pNMyInfo->AddSellSID(10);
    g_pNMyInfo->AddSellSID(11);
    RecordingUiGameMonster* screen = MonsterScreen();
    NJson::Value answer = Result({"Gold", "900"});
    answer["DEL"] = Rows({{"SID", "10"}, {"SID", "11"}});
    Answer(213, answer);
    EXPECT_EQ(g_pNMyInfo->m_Gold, 900);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 0);
    EXPECT_TRUE(g_pNMyInfo->GetSellSIDList().empty());
    EXPECT_EQ(screen->updateSellModeCountCount, 1);
    // Two monsters are sold, but the sale is logged as one record.
    EXPECT_EQ(Logs(19).size(), 1u);
}

TEST_F(MonsterAnswers, GemDrawPutsMonstersInTheBoxAtOnce) {
    // Needed before the answer, because handling it opens the draw window and loads its layout.
    ScopedRes res;
    g_pNMyInfo->m_Cash = 50;
    auto* gotcha = RecordingUiGameGotcha::create();
    Screens()->setUiGameGotcha(gotcha);
    NJson::Value answer = Result({"Result", "1", "Cash", "20", "FreeCard", "2"});
    answer["MONSTER"] = Rows({{"SID", "1", "nID", "1"}, {"SID", "2", "nID", "2"}, {"SID", "3", "nID", "3"}});
    Answer(25, answer);
    EXPECT_EQ(g_pNMyInfo->m_Cash, 20);
    EXPECT_EQ(g_pNMyInfo->m_FreeCard, 2);
    EXPECT_EQ(g_pNMyInfo->GetGetPlayerInfoCount(), 3);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 3);  // not waiting for the machine to close
    // The drawn monsters are still in the draw list as well, so merging that list into the box
    // must recognise them by then and leave the count at 3.
    g_pNMyInfo->UpdateGetPlayerList();
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 3);  // and not twice when it does
    auto* machine = Popup<NUiGamePopUpGotcha>(8);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetGotchaType(), 1);
    EXPECT_EQ(machine->GetCount(), 3);
    EXPECT_EQ(gotcha->updateGotchaMainCount, 1);
    // Three monsters lead to two mission requests but three log records, one for each monster.
    EXPECT_EQ(http.Count(91), 2);
    EXPECT_EQ(Logs(13).size(), 3u);
}

TEST_F(MonsterAnswers, FriendDrawAndDrawsWithoutMonsters) {
    ScopedRes res;
    g_pNMyInfo->m_FriendPoint = 300;
    auto* gotcha = RecordingUiGameGotcha::create();
    Screens()->setUiGameGotcha(gotcha);
    Answer(23, Result({"Result", "1", "FriendPoint", "100"}));  // no "MONSTER": nothing at all
    EXPECT_EQ(g_pNMyInfo->m_FriendPoint, 300);
    EXPECT_TRUE(popups.asked.empty());

    NJson::Value answer = Result({"Result", "1", "FriendPoint", "100"});
    answer["MONSTER"] = Rows({{"SID", "4", "nID", "1", "HP", "9", "Len", "250"}});
    Answer(23, answer);
    EXPECT_EQ(g_pNMyInfo->m_FriendPoint, 100);
    EXPECT_EQ(g_pNMyInfo->GetPlayerInfoCount(), 1);
    // The window has type 0 for a friend draw and 1 for a gem draw. A friend draw also leaves the
    // draw screen alone, where the gem draw updated it once.
    EXPECT_EQ(Popup<NUiGamePopUpGotcha>(8)->GetGotchaType(), 0);
    EXPECT_EQ(gotcha->updateGotchaMainCount, 0);

    popups.asked.clear();
    // Each kind of draw has its own refusal window: 14 for friend points and 15 for gems.
    Answer(23, Result({"Result", "-9"}));
    Answer(25, Result({"Result", "-1"}));
    EXPECT_EQ(popups.Types(), (std::vector<int>{14, 15}));
}

TEST_F(MonsterAnswers, EventDrawCountsEveryEvolutionItemTheTableKnows) {
    ScopedRes res;
    // Rows 6 and 14 are loaded and 12 is left out. The unknown item adds nothing, yet its prize
    // window still opens, with an empty sheet name.
    testsupport::TblFixture<TblEvItem> items(2);
    items.Add().nID = 6;
    items.Add().nID = 14;
    ASSERT_TRUE(items.LoadInto(*g_pNTblEvItem));
    struct Case {
        int id;
        int heldAfter;
        std::string sheet;
    } cases[] = {{6, 3, "item_evolution.nspr"}, {14, 3, "item_evolution.nspr"}, {12, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The window of the case before has to go, or Popup would find that one instead of the new
        // one.
        g_pNPopUpMgr->Clear();
        std::string id = std::to_string(c.id);
        Answer(217, Result({"Result", "1", "Cash", "5", "ItemType", "3", "ItemID", id, "ItemCount", "3"}));
        EXPECT_EQ(g_pNMyInfo->GetEvItemCountID(c.id), c.heldAfter);
        auto* prize = Popup<NUiGamePopUpSpecialGotItem>(73);
        ASSERT_NE(prize, nullptr);
        EXPECT_EQ(prize->GetImageSheet(), c.sheet);
    }
    EXPECT_EQ(g_pNMyInfo->m_Cash, 5);

    g_pNMyInfo->m_Gold = 1;
    g_pNPopUpMgr->Clear();
    // "Gold" is the total after the prize and "ItemCount" the prize itself. The result has to be
    // 800, since adding the prize to the 1 held would give 801.
    Answer(217, Result({"Result", "1", "ItemType", "2", "Gold", "800", "ItemID", "0", "ItemCount", "800"}));
    EXPECT_EQ(g_pNMyInfo->m_Gold, 800);
    EXPECT_EQ(Popup<NUiGamePopUpSpecialGotItem>(73)->GetImageFrame(), 26);
}

TEST_F(MonsterAnswers, RefusedPartyChangeIsUndone) {
    Own({Mon(10, 1), Mon(11, 1), Mon(12, 1)});
    NJson::Value parties(NJson::objectValue);
    // A -1 marks an empty place, so the party starts as 10, 11 and nobody.
    parties["PARTY"] = Rows({{"SlotNum", "0", "SID1", "10", "SID2", "11", "SID3", "-1"}});
    Answer(11, parties);
    EXPECT_EQ(LastProtocol(), 13);

    // This setter takes a position in the box and not a server number, hence the conversion of 12.
    ASSERT_TRUE(g_pNMyInfo->SetParyPlayerIdx(0, 2, g_pNMyInfo->GetPlayerHaveIdxFromServerIdx(12)));
    // Acceptance makes 10, 11, 12 the party to fall back on. The swap below turns it into 11, 10,
    // 12, and the refusal has to bring back 10, 11, 12 rather than the party first loaded.
    Answer(15, Result({"Result", "1"}));
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 2), 12);

    ASSERT_TRUE(g_pNMyInfo->SetExChangeSameParyIdx(0, 0, 1));
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 0), 11);
    RecordingUiGameMonster* screen = MonsterScreen();
    Answer(15, Result({"Result", "-1"}));
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 0), 10);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 1), 11);
    EXPECT_EQ(g_pNMyInfo->GetPartyServerIdx(0, 2), 12);  // the accepted change stays
    EXPECT_EQ(screen->reUpdateBoxCount, 1);
}

TEST_F(MonsterAnswers, TitleChainLinks) {
    NJson::Value monsters(NJson::objectValue);
    monsters["MONSTER"] = Rows({{"SID", "3", "nID", "2", "bLock", "1", "IsNew", "1"}});
    // Each answer of the chain sends the next request: 13 leads to 27, 27 to 29 and 29 to 41. A
    // link that sent nothing would leave the title waiting.
    Answer(13, monsters);
    EXPECT_EQ(LastProtocol(), 27);
    ASSERT_NE(g_pNMyInfo->GetPlayerInfoServerIdx(3), nullptr);
    EXPECT_TRUE(g_pNMyInfo->GetPlayerInfoServerIdx(3)->bLock);
    Answer(27, NJson::Value(NJson::objectValue));
    EXPECT_EQ(LastProtocol(), 29);
    // The same rows now fill the book, which goes by table id: "nID" 2 is what IsBook(2) finds.
    Answer(29, monsters);
    EXPECT_EQ(LastProtocol(), 41);
    EXPECT_TRUE(g_pNMyInfo->IsBook(2));

    http.Clear();
    Answer(11, NJson::Value(NJson::objectValue));  // no "PARTY": the chain stops
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(MonsterAnswers, LockCardAndWelcome) {
    Own({Mon(10, 1)});
    // The card opens with its layout from the compiled data set.
    auto& files = engine::FileUtils::getInstance();
    const std::vector<std::string> saved = files.getSearchPaths();
    const char* bin = std::getenv("QB_BINARY_DIR");
    files.setSearchPaths({std::string(bin ? bin : ".") + "/Res/"});
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr);
    // The paths can go back at once, because the layout is read while the window opens.
    files.setSearchPaths(saved);
    ASSERT_NE(Popup<NUiGamePopUpInfo>(6), nullptr);
    Answer(103, Result({"SID", "10", "bLock", "1"}));
    EXPECT_TRUE(g_pNMyInfo->IsLockPlayer(10));
    EXPECT_TRUE(Popup<NUiGamePopUpInfo>(6)->IsLock());
    Answer(103, Result({"SID", "77", "bLock", "0"}));  // not held: the card keeps its state
    EXPECT_TRUE(Popup<NUiGamePopUpInfo>(6)->IsLock());

    // The new-account window needs its confirm (40) and welcome (53) layouts.
    testsupport::ScopedPopUpLayouts layouts;
    testsupport::NguiLayout charSelect;
    charSelect.widgets = {testsupport::NguiBox(0, 40, 0, 0, 50, 50),
                          testsupport::NguiBox(0, 53, 60, 0, 50, 50)};
    // Has to be written before the window is opened, as that is when the file is read.
    layouts.Write(NUiGamePopUpCharSelect::kNgui, charSelect);
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(13), nullptr, nullptr);
    // Result -3 brings up the welcome pane of the window already open, so the window must exist
    // before the answer arrives.
    Answer(9, Result({"Result", "-3"}));
    auto* welcome = Popup<NUiGamePopUpCharSelect>(13)->getUiPaneWelcomeMsgLayout();
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
}

}  // namespace
