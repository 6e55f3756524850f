#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TblTestUtil.h"
#include "foundation/NTblSettings.h"
#include "foundation/NTblText.h"

namespace {

tblw::TableWriter Strings() {
    tblw::TableWriter w = tblw::Schema("tb_String.tbl");
    w.Row({{"nID", 1}, {"szString", tblw::Langs("one")}});
    w.Row({{"nID", 2}, {"szString", tblw::Langs("two")}});
    w.Row({{"nID", 40000}, {"szString", tblw::Langs("big")}});
    return w;
}

std::vector<std::pair<int, std::string>> Rows(const NTblString& t) {
    std::vector<std::pair<int, std::string>> out;
    for (int i = 0; const TblString* r = t.GetRecordOrder(i); ++i)
        out.emplace_back(r->nID, r->szString.str());
    return out;
}

}  // namespace

using NTblChartTest = TblTest;

TEST_F(NTblChartTest, ScrambledAndPlainFilesGiveTheSameRows) {
    Put("a.tbl", Strings(), true);
    Put("b.tbl", Strings(), false);
    ASSERT_TRUE(g_pNTblString->LoadTbl("a.tbl"));
    auto scrambled = Rows(*g_pNTblString);
    EXPECT_FALSE(Exists(Cache("a.enc")));
    g_pNTblString->Clear();
    ASSERT_TRUE(g_pNTblString->LoadTbl("b.tbl"));
    EXPECT_EQ(Rows(*g_pNTblString), scrambled);
    EXPECT_FALSE(Exists(Cache("b.enc")));
    ASSERT_EQ(scrambled.size(), 3u);
    EXPECT_EQ(scrambled[2], std::make_pair(40000, std::string("big_EN")));
    EXPECT_TRUE(g_pNTblString->IsFromFile());
}

TEST_F(NTblChartTest, LoadAnswersAtOnceWhenLoadedAndFailsWithoutAFile) {
    EXPECT_FALSE(g_pNTblString->LoadTbl(nullptr));
    EXPECT_FALSE(g_pNTblString->LoadTbl(""));
    EXPECT_FALSE(g_pNTblString->LoadTbl("missing.tbl"));
    Put("a.tbl", Strings());
    ASSERT_TRUE(g_pNTblString->LoadTbl("a.tbl"));
    std::filesystem::remove(Res("a.tbl"));
    EXPECT_TRUE(g_pNTblString->LoadTbl("a.tbl"));
    EXPECT_EQ(g_pNTblString->GetCount(), 3);
}

TEST_F(NTblChartTest, ExtraColumnsAreReadPastAndACellPastTheRowIsNotStored) {
    // TblLevel is 6 bytes: the third column (4 bytes at 4) would end at 8, so it is skipped.
    tblw::TableWriter w("nLevel:u16 low:u16 high:i32 extra:i32 note:text");
    w.RowValues({7, 0x1234, -1, 99, "note"});
    w.RowValues({8, 5, 6, 7, "x"});
    Put("level.tbl", w);
    ASSERT_TRUE(g_pNTblLevel->LoadTbl("level.tbl"));
    ASSERT_EQ(g_pNTblLevel->GetCount(), 2);
    EXPECT_EQ(Val(g_pNTblLevel->GetRecord(7)->nExp), 0x1234u);  // bytes 4 and 5 stay zero
    EXPECT_EQ(Val(g_pNTblLevel->GetRecord(8)->nExp), 5u);
}

TEST_F(NTblChartTest, TooNarrowColumnsFailKeepTheCopyAndAGoodLoadRemovesIt) {
    size_t live = NTblTextPool::Instance().LiveCount();
    tblw::TableWriter bad("nID:u16 a:text b:text c:text d:text e:text");
    bad.RowValues({1, "a", "b", "c", "d", "e"});
    Put("tb_String.tbl", bad);
    EXPECT_FALSE(g_pNTblString->LoadTbl("tb_String.tbl"));
    EXPECT_FALSE(g_pNTblString->IsLoadComplete());
    EXPECT_EQ(g_pNTblString->GetCount(), 0);
    EXPECT_FALSE(g_pNTblString->IsFromFile());
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live);
    ASSERT_TRUE(Exists(Cache("tb_String.enc")));
    EXPECT_EQ(engine::FileUtils::getInstance().getFileData(Cache("tb_String.enc")), bad.Plain());

    Put("tb_String.tbl", Strings());
    EXPECT_TRUE(g_pNTblString->LoadTbl("tb_String.tbl"));
    EXPECT_FALSE(Exists(Cache("tb_String.enc")));
}

TEST_F(NTblChartTest, DecryptFileWritesTheCopyOnlyForScrambledFiles) {
    Put("s.tbl", Strings(), true);
    Put("p.tbl", Strings(), false);
    EXPECT_TRUE(g_pNTblString->DecryptFile("s.tbl"));
    EXPECT_EQ(engine::FileUtils::getInstance().getFileData(Cache("s.enc")), Strings().Plain());
    EXPECT_FALSE(g_pNTblString->DecryptFile("p.tbl"));
    EXPECT_FALSE(g_pNTblString->DecryptFile("missing.tbl"));
    EXPECT_FALSE(Exists(Cache("p.enc")));
    // A copy that cannot be written is not reported as written.
    Put("u.tbl", Strings(), true);
    std::filesystem::create_directories(Cache("u.enc.lock"));  // its writer cannot take its turn
    EXPECT_FALSE(g_pNTblString->DecryptFile("u.tbl"));
    EXPECT_FALSE(Exists(Cache("u.enc")));
}

TEST_F(NTblChartTest, TheHeaderIsNotRead) {
    std::vector<uint8_t> body = Strings().Plain();
    std::fill(body.begin(), body.begin() + 32, 0xEE);
    PutBytes("h.tbl", tblw::ScrambleBody(body));
    ASSERT_TRUE(g_pNTblString->LoadTbl("h.tbl"));
    EXPECT_EQ(g_pNTblString->GetCount(), 3);
}

TEST_F(NTblChartTest, TextCellsIncludingEmptyOnesAreOwnedCopies) {
    size_t live = NTblTextPool::Instance().LiveCount();
    tblw::TableWriter w = tblw::Schema("tb_Prohibit.tbl");
    w.RowValues({1, ""});
    w.RowValues({2, "bad word"});
    Put("p.tbl", w);
    ASSERT_TRUE(g_pNTblProhibit->LoadTbl("p.tbl"));
    const TblProhibit* empty = g_pNTblProhibit->GetRecord(1);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->szWord.get(), nullptr);
    EXPECT_STREQ(empty->szWord.get(), "");
    EXPECT_STREQ(g_pNTblProhibit->GetRecord(2)->szWord, "bad word");
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live + 2);
    g_pNTblProhibit->Clear();
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live);
}

TEST_F(NTblChartTest, TextsOfEveryLengthComeBackWholeFromScrambledAndPlainFiles) {
    // Lengths around the word sizes the unscrambling steps by, with no two neighbouring bytes alike.
    tblw::TableWriter w = tblw::Schema("tb_Prohibit.tbl");
    std::vector<std::string> words;
    for (int n = 0; n <= 40; ++n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('!' + (i * 7 + n) % 90);
        words.push_back(s);
        w.RowValues({n + 1, s});
    }
    for (bool scrambled : {true, false}) {
        Put("w.tbl", w, scrambled);
        ASSERT_TRUE(g_pNTblProhibit->LoadTbl("w.tbl"));
        for (int n = 0; n <= 40; ++n)
            EXPECT_EQ(g_pNTblProhibit->GetRecord(n + 1)->szWord.str(), words[n]) << n;
        g_pNTblProhibit->Clear();
    }
}

TEST_F(NTblChartTest, AReloadIntoTheStorageOfTheLastTableStartsFromEmptyRows) {
    const size_t live = NTblTextPool::Instance().LiveCount();
    tblw::TableWriter three = tblw::Schema("tb_NormalStage.tbl");
    for (int i = 1; i <= 3; ++i)
        three.Row({{"nID", i}, {"szName", tblw::Langs("S" + std::to_string(i))}, {"szStageFile", "f"}});
    const std::vector<uint8_t> body = three.Plain();
    // A load that fails part way, into rows that held the texts of the last table, frees only what it made:
    // a text made in between (in a slot those rows' texts had) stays.
    for (size_t n = 0; n < body.size(); ++n) {
        ASSERT_TRUE(g_pNTblNormalStage->LoadTblBody(body.data(), body.size()));
        g_pNTblNormalStage->Clear();
        NTblText keep;
        keep.Set("keep");
        ASSERT_FALSE(g_pNTblNormalStage->LoadTblBody(body.data(), n)) << n;
        ASSERT_STREQ(keep.c_str(), "keep") << n;
        ASSERT_EQ(NTblTextPool::Instance().LiveCount(), live + 1) << n;
        keep.Free();
    }
    // A smaller table in another language after it: its own row and texts only.
    tblw::TableWriter one = tblw::Schema("tb_NormalStage.tbl");
    one.Row({{"nID", 9}, {"szName", tblw::Langs("Nine")}});
    Put("one.tbl", one);
    SetLanguage(1);
    ASSERT_TRUE(g_pNTblNormalStage->LoadTbl("one.tbl"));
    ASSERT_EQ(g_pNTblNormalStage->GetCount(), 1);
    EXPECT_EQ(g_pNTblNormalStage->GetRecord(1), nullptr);
    const TblStage* r = g_pNTblNormalStage->GetRecord(9);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->szName.str(), "Nine_JP");
    EXPECT_STREQ(r->szStageFile, "");
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live + 2);
    g_pNTblNormalStage->Clear();
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live);
}

struct LanguageCase {
    int language;
    const char* suffix;
};

class NTblLanguageTest : public TblTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(NTblLanguageTest, RowsKeepOnlyTheTextOfTheLanguage) {
    SetLanguage(GetParam().language);
    size_t live = NTblTextPool::Instance().LiveCount();
    tblw::TableWriter w = tblw::Schema("tb_NormalStage.tbl");
    w.Row({{"nID", 1}, {"szName", tblw::Langs("Forest")}, {"szStageFile", "stage_01"}});
    Put("st.tbl", w);
    ASSERT_TRUE(g_pNTblNormalStage->LoadTbl("st.tbl"));
    TblStage* r = g_pNTblNormalStage->GetRecord(1);
    EXPECT_EQ(r->szName.str(), std::string("Forest") + GetParam().suffix);
    EXPECT_FALSE(r->szName_KR.IsSet() || r->szName_EN.IsSet() || r->szName_JP.IsSet() ||
                 r->szName_CHNTRD.IsSet() || r->szName_CHNSIM.IsSet());
    EXPECT_STREQ(r->szStageFile, "stage_01");
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live + 2);
    // A second switch finds the language cells empty and keeps the current text.
    g_pNTblNormalStage->SetLoadComplete(true);
    EXPECT_EQ(r->szName.str(), std::string("Forest") + GetParam().suffix);
}

INSTANTIATE_TEST_SUITE_P(Languages, NTblLanguageTest,
                         ::testing::Values(LanguageCase{0, "_EN"}, LanguageCase{1, "_JP"},
                                           LanguageCase{2, "_CHNSIM"}, LanguageCase{3, "_CHNTRD"},
                                           LanguageCase{4, "_KR"}, LanguageCase{7, "_EN"},
                                           LanguageCase{-1, "_EN"}));

TEST_F(NTblChartTest, LookupsAnswerNothingOutsideTheRows) {
    EXPECT_EQ(g_pNTblString->GetRecord(1), nullptr);  // not loaded
    EXPECT_EQ(g_pNTblString->GetRecordOrder(0), nullptr);
    tblw::TableWriter w = tblw::Schema("tb_String.tbl");
    w.Row({{"nID", 5}, {"szString", tblw::Langs("first")}});
    w.Row({{"nID", 5}, {"szString", tblw::Langs("second")}});
    Put("s.tbl", w);
    ASSERT_TRUE(g_pNTblString->LoadTbl("s.tbl"));
    EXPECT_STREQ(g_pNTblString->GetRecord(5)->szString, "first_EN");  // equal keys: the first wins
    EXPECT_EQ(g_pNTblString->GetRecord(-1), nullptr);
    EXPECT_EQ(g_pNTblString->GetRecord(6), nullptr);
    EXPECT_EQ(g_pNTblString->GetRecordOrder(-1), nullptr);
    EXPECT_EQ(g_pNTblString->GetRecordOrder(2), nullptr);
    EXPECT_NE(g_pNTblString->GetRecordOrder(1), nullptr);
    g_pNTblString->SetLoadComplete(false);
    EXPECT_EQ(g_pNTblString->GetRecord(5), nullptr);
}

TEST_F(NTblChartTest, ServerRowsAnswerAfterLoadCompleteAndRejectDuplicates) {
    size_t live = NTblTextPool::Instance().LiveCount();
    auto make = [](int id, int type) {
        auto r = std::make_unique<TblShop>();
        r->nID = id;
        r->eType = static_cast<uint8_t>(type);
        r->szName_EN.Set("name" + std::to_string(id));
        r->szName_KR.Set("kr");
        r->szProductIDAND.Set("prod" + std::to_string(id));
        return r;
    };
    EXPECT_TRUE(g_pNTblShop->AddTable(make(10, 1)));
    EXPECT_TRUE(g_pNTblShop->AddTable(make(11, 1)));
    EXPECT_TRUE(g_pNTblShop->AddTable(make(12, 7)));
    EXPECT_EQ(g_pNTblShop->GetRecord(10), nullptr);
    EXPECT_FALSE(g_pNTblShop->AddTable(make(10, 4)));  // refused even before the table is marked loaded
    g_pNTblShop->SetLoadComplete(true);
    ASSERT_NE(g_pNTblShop->GetRecord(11), nullptr);
    EXPECT_STREQ(g_pNTblShop->GetRecord(11)->szName, "name11");
    EXPECT_STREQ(g_pNTblShop->GetRecord(11)->GetProductID(), "prod11");
    EXPECT_FALSE(g_pNTblShop->AddTable(make(11, 4)));
    EXPECT_EQ(g_pNTblShop->GetCount(), 3);

    g_pNTblShop->SetLoadComplete(true);  // the shop answers do this after every answer
    EXPECT_STREQ(g_pNTblShop->GetRecord(11)->szName, "name11");

    g_pNTblShop->DeleteTable(99);
    g_pNTblShop->DeleteTable(-1);
    EXPECT_EQ(g_pNTblShop->GetCount(), 3);
    g_pNTblShop->DeleteTable(10);
    ASSERT_EQ(g_pNTblShop->GetCount(), 2);
    EXPECT_EQ(Val(g_pNTblShop->GetRecordOrder(0)->nID), 11);
    EXPECT_EQ(Val(g_pNTblShop->GetRecordOrder(1)->nID), 12);
    g_pNTblShop->Clear();
    EXPECT_EQ(g_pNTblShop->GetCount(), 0);
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live);
}

TEST_F(NTblChartTest, CryptDecryptIsItsOwnInverse) {
    char text[] = "Hello, tables";
    char copy[sizeof text];
    std::memcpy(copy, text, sizeof text);
    EXPECT_EQ(NTblString::CryptDecrypt(text, 13), 1);
    EXPECT_NE(std::memcmp(text, copy, 13), 0);
    NTblString::CryptDecrypt(text, 13);
    EXPECT_STREQ(text, copy);
    NTblString::CryptDecrypt(text, 0);
    EXPECT_STREQ(text, copy);
}

// --- bad files

namespace {

void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// A valid one-row string table; the cases below break it in one place.
std::vector<uint8_t> GoodBody() {
    tblw::TableWriter w = tblw::Schema("tb_String.tbl");
    w.Row({{"nID", 1}, {"szString", tblw::Langs("t")}});
    return w.Plain();
}

struct BadCase {
    const char* what;
    std::vector<uint8_t> body;
};

std::vector<BadCase> BadCases() {
    std::vector<BadCase> cases;
    const size_t columns = 7;
    const size_t rowCountAt = 36 + 4 * columns;
    auto edit = [&](const char* what, auto fn) {
        std::vector<uint8_t> b = GoodBody();
        fn(b);
        cases.push_back({what, b});
    };
    edit("shorter than the header", [](auto& b) { b.resize(20); });
    edit("no column count", [](auto& b) { b.resize(34); });
    edit("zero columns", [](auto& b) { PutI32(b, 32, 0); });
    edit("negative columns", [](auto& b) { PutI32(b, 32, -3); });
    edit("columns past the end", [](auto& b) { PutI32(b, 32, 0x10000000); });
    edit("rows past the end", [&](auto& b) { PutI32(b, rowCountAt, 0x7fffffff); });
    edit("negative rows", [&](auto& b) { PutI32(b, rowCountAt, -1); });
    edit("type code 11", [](auto& b) { PutI32(b, 40, 11); });
    edit("type code 20", [](auto& b) { PutI32(b, 40, 20); });
    edit("negative type code", [](auto& b) { PutI32(b, 40, -7); });
    edit("first column wider than 4", [](auto& b) { PutI32(b, 36, tblw::kI64); });
    edit("text on a number field", [](auto& b) { PutI32(b, 36, tblw::kText); });
    edit("number on a text field", [](auto& b) { PutI32(b, 40, tblw::kI32); });
    edit("name length over 64", [&](auto& b) { b[rowCountAt + 4] = 65; });
    edit("name cut by the end", [&](auto& b) { b.resize(rowCountAt + 4 + 3); });
    {
        tblw::TableWriter w("nID:u16");
        w.Add(std::string(65, 'n'), tblw::kU8).AddRun("szString");
        w.RowValues({1, 0, tblw::Langs("t")});
        cases.push_back({"column name of 65 bytes", w.Plain()});
    }
    edit("text length past the end", [](auto& b) { b[b.size() - 10] = 0xff; });  // "t_CHNSIM" is last
    return cases;
}

}  // namespace

TEST_F(NTblChartTest, BadBodiesFailCleanly) {
    size_t live = NTblTextPool::Instance().LiveCount();
    ASSERT_TRUE(g_pNTblString->LoadTblBody(GoodBody().data(), GoodBody().size()));
    g_pNTblString->Clear();
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(g_pNTblString->LoadTblBody(c.body.data(), c.body.size()));
        EXPECT_FALSE(g_pNTblString->IsLoadComplete());
        EXPECT_EQ(g_pNTblString->GetCount(), 0);
        EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live);
    }
}

TEST_F(NTblChartTest, EveryCutOfAFileFailsWithoutLeaking) {
    tblw::TableWriter w = tblw::Schema("tb_Mission.tbl");
    for (int i = 0; i < 3; ++i) w.Row({{"nID", i}, {"szName", tblw::Langs("m" + std::to_string(i))}});
    std::vector<uint8_t> body = w.Plain();
    size_t live = NTblTextPool::Instance().LiveCount();
    for (size_t n = 0; n < body.size(); ++n) {
        std::vector<uint8_t> cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(g_pNTblMission->LoadTblBody(cut.data(), cut.size())) << n;
        ASSERT_EQ(NTblTextPool::Instance().LiveCount(), live) << n;
    }
    EXPECT_TRUE(g_pNTblMission->LoadTblBody(body.data(), body.size()));
}

TEST_F(NTblChartTest, ABadScrambledFileFailsThroughLoadTbl) {
    std::vector<uint8_t> body = GoodBody();
    PutI32(body, 40, 11);
    PutBytes("tb_String.tbl", tblw::ScrambleBody(body));
    EXPECT_FALSE(g_pNTblString->LoadTbl("tb_String.tbl"));
    EXPECT_TRUE(Exists(Cache("tb_String.enc")));
    // Just the marker: a scrambled file with an empty body.
    PutBytes("m.tbl", tblw::ScrambleBody({}));
    EXPECT_FALSE(g_pNTblString->LoadTbl("m.tbl"));
}
