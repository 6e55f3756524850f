#include <gtest/gtest.h>

#include "TblTestUtil.h"

namespace {

void AddStage(tblw::TableWriter& w, int id, int world, int stage) {
    w.Row({{"nID", id}, {"nWorld", world}, {"nStage", stage}, {"szName", tblw::Langs("s")}});
}

}  // namespace

class NTblGroupTest : public TblTest {
protected:
    void LoadStages() {
        tblw::TableWriter w = tblw::Schema("tb_NormalStage.tbl");
        AddStage(w, 100, 1, 0);
        for (int id : {101, 102, 103}) AddStage(w, id, 1, 1);
        for (int id : {104, 105}) AddStage(w, id, 1, 2);
        AddStage(w, 106, 2, 0);
        AddStage(w, 107, 2, 1);
        Put("tb_NormalStage.tbl", w);
        ASSERT_TRUE(g_pNTblNormalStage->LoadTbl("tb_NormalStage.tbl"));
    }
    void LoadMissions(std::initializer_list<int> kinds) {
        tblw::TableWriter w = tblw::Schema("tb_Mission.tbl");
        int id = 1;
        for (int kind : kinds) w.Row({{"nID", id++}, {"eKind", kind}, {"eMissionType", id % 3}});
        Put("tb_Mission.tbl", w);
        ASSERT_TRUE(g_pNTblMission->LoadTbl("tb_Mission.tbl"));
    }
    void FillShop(std::initializer_list<int> types) {
        g_pNTblShop->Clear();
        int id = 1;
        for (int type : types) {
            auto row = std::make_unique<TblShop>();
            row->nID = id++;
            row->eType = static_cast<uint8_t>(type);
            g_pNTblShop->AddTable(std::move(row));
        }
        g_pNTblShop->SetLoadComplete(true);
    }
};

TEST_F(NTblGroupTest, StagesFindWorldsStagesAndRounds) {
    LoadStages();
    NTblNormalStage& t = *g_pNTblNormalStage;
    EXPECT_EQ(t.GetWorldID(105), 100);
    EXPECT_EQ(t.GetWorldID(100), 100);
    EXPECT_EQ(t.GetWorldID(107), 106);
    EXPECT_EQ(t.GetWorldID(999), 0);
    EXPECT_EQ(t.GetMaxRoundCount(101), 3);
    EXPECT_EQ(t.GetMaxRoundCount(102), 2);
    EXPECT_EQ(t.GetMaxRoundCount(104), 2);
    EXPECT_EQ(t.GetMaxRoundCount(999), 1);
    EXPECT_EQ(t.GetMaxStageCount(100), 2);
    EXPECT_EQ(t.GetMaxStageCount(106), 1);
    EXPECT_EQ(t.GetMaxStageCount(999), 0);
    EXPECT_EQ(Val(t.GetStageRecord(100, 0)->nID), 101);
    EXPECT_EQ(Val(t.GetStageRecord(100, 1)->nID), 104);
    EXPECT_EQ(t.GetStageRecord(100, 2), nullptr);
    EXPECT_EQ(t.GetStageRecord(999, 0), nullptr);
    EXPECT_EQ(t.GetMaxWorldCount(), 2);
    EXPECT_EQ(Val(t.GetWorldRecord(1)->nID), 106);
    EXPECT_EQ(t.GetWorldRecord(2), nullptr);
}

TEST_F(NTblGroupTest, AWalkThatLeavesTheRowsStopsWhereItEnds) {
    tblw::TableWriter w = tblw::Schema("tb_SpecialStage.tbl");
    AddStage(w, 51, 1, 1);  // rounds without a world header
    AddStage(w, 52, 1, 1);
    Put("sp.tbl", w);
    ASSERT_TRUE(g_pNTblSpecialStage->LoadTbl("sp.tbl"));
    EXPECT_EQ(g_pNTblSpecialStage->GetWorldID(52), 50);
    EXPECT_EQ(g_pNTblSpecialStage->GetMaxRoundCount(51), 2);
}

TEST_F(NTblGroupTest, CountsCachedBeforeALoadAreCountedAgainAfterIt) {
    EXPECT_EQ(g_pNTblNormalStage->GetMaxWorldCount(), 0);
    EXPECT_EQ(g_pNTblMission->GetDayCount(), 0);
    LoadStages();
    EXPECT_EQ(g_pNTblNormalStage->GetMaxWorldCount(), 2);
    LoadMissions({0, 0, 1});
    EXPECT_EQ(g_pNTblMission->GetDayCount(), 2);
    g_pNTblMission->Clear();
    EXPECT_EQ(g_pNTblMission->GetDayCount(), 0);
}

TEST_F(NTblGroupTest, MissionGroupsBoundTheirLookups) {
    LoadMissions({0, 0, 1, 1, 1, 2});
    NTblMission& t = *g_pNTblMission;
    EXPECT_EQ(t.GetDayCount(), 2);
    EXPECT_EQ(t.GetWeekCount(), 3);
    EXPECT_EQ(t.GetSumCount(), 1);
    // Row ids 1..6 carry mission types (id + 1) % 3: 2, 0, 1, 2, 0, 1.
    EXPECT_EQ(Val(t.GetRecordDay(0, 2)->nID), 1);
    EXPECT_EQ(Val(t.GetRecordDay(0, 0)->nID), 2);
    EXPECT_EQ(t.GetRecordDay(0, 1), nullptr);
    EXPECT_EQ(Val(t.GetRecordWeek(1, 1)->nID), 3);
    EXPECT_EQ(Val(t.GetRecordWeek(1, 0)->nID), 5);
    EXPECT_EQ(t.GetRecordDay(1, 1), nullptr);  // weekly rows lie outside the daily positions
    EXPECT_EQ(Val(t.GetRecordSum(2, 1)->nID), 6);
    EXPECT_EQ(t.GetRecordSum(2, 0), nullptr);
}

TEST_F(NTblGroupTest, MissionGroupsNeedNotStartAtTheFront) {
    LoadMissions({2, 1, 1, 0, 0, 0});
    EXPECT_EQ(g_pNTblMission->GetDayCount(), 3);
    EXPECT_EQ(Val(g_pNTblMission->GetRecordDay(0, 2)->nID), 4);
    EXPECT_EQ(Val(g_pNTblMission->GetRecordDay(0, 1)->nID), 6);
    // Where each group starts; another kind starts nowhere.
    EXPECT_EQ(g_pNTblMission->GetStartIdx(0), 3);
    EXPECT_EQ(g_pNTblMission->GetStartIdx(1), 1);
    EXPECT_EQ(g_pNTblMission->GetStartIdx(2), 0);
    EXPECT_EQ(g_pNTblMission->GetStartIdx(3), 0);
}

TEST_F(NTblGroupTest, ShopGroupsFindStartsAndRuns) {
    FillShop({1, 1, 10, 7, 7, 4, 4, 200});
    NTblShop& t = *g_pNTblShop;
    EXPECT_EQ(t.GetCashStartIdx(), 0);
    EXPECT_EQ(t.GetCashMaxCn(), 3);
    EXPECT_EQ(t.GetSlotStartIdx(), 3);
    EXPECT_EQ(t.GetSlotMaxCn(), 2);
    EXPECT_EQ(t.GetHeartStartIdx(), 5);
    EXPECT_EQ(t.GetHeartMaxCn(), 2);

    FillShop({7, 200, 4});
    EXPECT_EQ(t.GetHeartStartIdx(), 1);
    EXPECT_EQ(t.GetHeartMaxCn(), 0);
    EXPECT_EQ(t.GetCashStartIdx(), -1);
    EXPECT_EQ(t.GetCashMaxCn(), 0);
}

TEST_F(NTblGroupTest, ShopCountsFollowDeletions) {
    FillShop({1, 1, 10, 7});
    EXPECT_EQ(g_pNTblShop->GetCashMaxCn(), 3);
    g_pNTblShop->DeleteTable(2);
    g_pNTblShop->initCashIdxAndMaxCn();
    EXPECT_EQ(g_pNTblShop->GetCashStartIdx(), 0);
    EXPECT_EQ(g_pNTblShop->GetCashMaxCn(), 2);
    g_pNTblShop->DeleteTable(1);
    EXPECT_EQ(g_pNTblShop->GetCashMaxCn(), 1);
    EXPECT_EQ(g_pNTblShop->GetSlotStartIdx(), 1);
}
