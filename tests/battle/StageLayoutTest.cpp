/*
 * Checks how stage layouts are read, first as bytes and files through g_pNStageInfo, then through
 * the stage table row that names the file. The tests build layouts with the stage writer, change
 * or cut the bytes where needed, and read the result back from the same global object. That object
 * keeps its last layout between loads, so several tests load a good one first to prove that a
 * failed load empties it.
 */
#include <cstring>

#include "BattleTestUtil.h"
#include "tools/lib/StageWriter.h"

using namespace battletest;
using testsupport::StageMob;
using testsupport::StageRound;
using testsupport::WriteStage;

namespace {

// Callers often pass a temporary that is gone by the next statement, so the layout read afterwards
// must not point into these bytes.
bool Parse(const std::vector<uint8_t>& bytes) {
    return g_pNStageInfo->LoadStageFromData(bytes.data(), bytes.size());
}

TEST_F(BattleTest, LayoutRoundsInFileOrder) {
    ASSERT_TRUE(
        testsupport::WriteStageFile(Path("s1.stage"), {{{7, 100, 400}, {8, 300.5f, 650}}, {}, {{9, 0, 0}}}));
    ASSERT_TRUE(g_pNStageInfo->LoadStage("s1.stage"));
    ASSERT_EQ(g_pNStageInfo->GetMaxRound(), 3);
    const auto* r1 = g_pNStageInfo->GetRoundInfo(1);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->nRound, 1);
    ASSERT_EQ(r1->MobList.size(), 2u);
    EXPECT_EQ(r1->MobList[1].nMobID, 8);
    EXPECT_EQ(r1->MobList[1].Pos, engine::Vec2(300.5f, 650));
    // The empty round keeps its place, so the third one in the file is still number 3. Numbers
    // start at 1, and both 0 and 4 give null.
    EXPECT_TRUE(g_pNStageInfo->GetRoundInfo(2)->MobList.empty());
    EXPECT_EQ(g_pNStageInfo->GetRoundInfo(3)->nRound, 3);
    EXPECT_EQ(g_pNStageInfo->GetRoundInfo(0), nullptr);
    EXPECT_EQ(g_pNStageInfo->GetRoundInfo(4), nullptr);

    EXPECT_FALSE(g_pNStageInfo->LoadStage("missing.stage"));  // a new load starts empty
    EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 0);
}

TEST_F(BattleTest, LayoutWithoutRoundsAndDroppedEntries) {
    ASSERT_TRUE(Parse(WriteStage({})));
    EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 0);
    EXPECT_EQ(g_pNStageInfo->GetRoundInfo(1), nullptr);

    // An entry with a negative coordinate is dropped without failing the load: 1 falls for its x
    // and 3 for its y. Zero is still valid, so 2 stays beside 4.
    ASSERT_TRUE(Parse(WriteStage({{{1, -1, 500}, {2, 0, 0}, {3, 10, -0.5f}, {4, 580, 900}}})));
    const auto* r = g_pNStageInfo->GetRoundInfo(1);
    ASSERT_EQ(r->MobList.size(), 2u);
    EXPECT_EQ(r->MobList[0].nMobID, 2);
    EXPECT_EQ(r->MobList[1].nMobID, 4);

    std::vector<uint8_t> negative = WriteStage({});
    int32_t minusOne = -1;
    // Bytes 4 to 7 hold the round count. A negative one reads as no rounds, unlike a negative
    // entry count, which is refused.
    std::memcpy(negative.data() + 4, &minusOne, 4);
    EXPECT_TRUE(Parse(negative));
    EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 0);
    EXPECT_TRUE(Parse({1, 2, 3}));  // shorter than the header: nothing read
    EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 0);
}

TEST_F(BattleTest, DamagedLayoutsAreRefusedWhole) {
    std::vector<uint8_t> good = WriteStage({{{1, 10, 10}, {2, 20, 20}}, {{3, 30, 30}}});
    ASSERT_TRUE(Parse(good));
    // Starts just past the 8-byte header, because data shorter than the header is accepted as an
    // empty layout. Even a cut that leaves the first round whole must leave no rounds behind.
    for (size_t cut = 9; cut < good.size(); ++cut) {
        std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_FALSE(Parse(part)) << cut;
        EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 0) << cut;
    }
    // Works on a fresh copy, so a case has just one wrong count: offset 4 is the number of rounds,
    // 8 the number of entries in the first.
    auto withCount = [&](size_t offset, int32_t count) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &count, 4);
        return bytes;
    };
    EXPECT_FALSE(Parse(withCount(4, 0x7FFFFFFF)));  // rounds past the data
    EXPECT_FALSE(Parse(withCount(8, 0x7FFFFFFF)));  // entries past the data
    EXPECT_FALSE(Parse(withCount(8, -3)));
    EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 0);
}

class StageLoadTest : public BattleTest {
protected:
    void StageRow(const char* file) {
        tblw::TableWriter stages = tblw::Schema("tb_NormalStage.tbl");
        stages.Row({{"nID", 5}, {"nStage", 1}, {"szStageFile", file}, {"nMapID", 10}});
        Load(g_pNTblNormalStage, stages);
        // The id is looked up in the table, so the row must be loaded first. A failed ASSERT here
        // leaves only this helper; the test itself goes on.
        ASSERT_TRUE(g_pNStage->SetStageID(5, true));
    }
};

TEST_F(StageLoadTest, LoadsTheLayoutOfTheStageRow) {
    StageRow("st_0105");
    ASSERT_TRUE(testsupport::WriteStageFile(Path("st_0105.stage"), {{{7, 100, 400}}, {{8, 100, 400}}}));
    EXPECT_TRUE(g_pNStage->LoadStage());
    EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 2);
    EXPECT_EQ(g_pNStage->GetRound(), 1);

    // In this mode there is no current stage row, so there is no file name to load from.
    g_pNStage->SetGameMode(eGAME_MODE_PVP);
    EXPECT_EQ(g_pNStage->GetCurStageTable(), nullptr);
    EXPECT_FALSE(g_pNStage->LoadStage());
}

TEST_F(StageLoadTest, TableNamesMustBePlainFileNames) {
    const char* bad[] = {"../secret", "sub/st", "a\\b", "..", ""};
    for (const char* name : bad) {
        NTblClearAll();
        StageRow(name);
        ASSERT_TRUE(testsupport::WriteStageFile(Path("ok.stage"), {{{7, 1, 1}}}));
        // A valid layout goes in first, so the 0 rounds below show that a refused name clears the
        // old one too.
        ASSERT_TRUE(g_pNStageInfo->LoadStage("ok.stage"));
        EXPECT_FALSE(g_pNStage->LoadStage()) << name;
        EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 0) << name;
    }
    NTblClearAll();
    StageRow(std::string(122, 'a').c_str());
    EXPECT_FALSE(g_pNStage->LoadStage());
    NTblClearAll();
    // With ".stage" the name comes to 121 + 6 = 127 characters, 128 with the closing zero; this
    // length must still load.
    std::string longest(121, 'b');
    StageRow(longest.c_str());
    ASSERT_TRUE(testsupport::WriteStageFile(Path(longest + ".stage"), {{}}));
    EXPECT_TRUE(g_pNStage->LoadStage());
    EXPECT_EQ(g_pNStageInfo->GetMaxRound(), 1);
}

}  // namespace
