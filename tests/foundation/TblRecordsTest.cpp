/*
 * Proves that rows of the binary tables land in the right struct fields. A writer built from a
 * table's schema fills row 1 with values derived from the column names, the file goes into the
 * test's resource folder, and the matching g_NTblFiles entry loads it. Load then compares raw row
 * bytes at the schema's offsets, and the macros compare the named fields, so a swapped, shifted or
 * resized field fails without any hand-kept list of expected numbers. The later tests cover helper
 * methods on the records, the release of pooled texts, and what the string table answers when a
 * row is missing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "TblTestUtil.h"

namespace {

// Hashes the name by xor and multiply, wrapping modulo 2^64. Filled calls it with the column name
// and F with the field name, so both sides reach the same value only when the two names agree. The
// cast to uint8_t keeps a signed char from being sign-extended into the hash.
uint64_t Pattern(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return h;
}

// Gives the low bits that a column of this many bytes can hold: width 1 gives 0xFF, width 4 gives
// 0xFFFFFFFF. Width 8 needs its own branch because shifting a 64-bit value by 64 is undefined.
uint64_t Mask(int width) {
    return width >= 8 ? ~0ull : (1ull << (8 * width)) - 1;
}

// A text stored per language is recognised by its neighbour: szName followed by szName_KR starts a
// run, while a lone text column does not. The bound check keeps the last column from looking past
// the end.
bool IsRunStart(const tblw::TableWriter& w, size_t i) {
    const auto& cols = w.Columns();
    return i + 1 < cols.size() && cols[i + 1].name == cols[i].name + "_KR";
}

// Row 1: every number column holds a pattern of its name, every text its name; row 2 is empty.
tblw::TableWriter Filled(const std::string& file) {
    tblw::TableWriter w = tblw::Schema(file);
    std::vector<std::pair<std::string, tblw::Value>> cells;
    const auto& cols = w.Columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const tblw::Column& c = cols[i];
        // The first column is the row id, not a pattern, because Load looks the row up with
        // GetRecord(1).
        if (i == 0) {
            cells.push_back({c.name, 1});
        } else if (c.type == tblw::kText) {
            if (IsRunStart(w, i)) {
                // One Langs value fills the whole run of six language columns. Skipping five here,
                // plus the loop's own step, lands on the first column after the run.
                cells.push_back({c.name, tblw::Langs(c.name + "v")});
                i += 5;
            } else {
                cells.push_back({c.name, c.name + "v"});
            }
        } else {
            // Masking first keeps the value within the column's width. An 8-byte pattern with its
            // top bit set becomes a negative long long with the same bits.
            cells.push_back({c.name, static_cast<long long>(Pattern(c.name) & Mask(tblw::Width(c.type)))});
        }
    }
    w.Row(cells);
    // Only the id is given, so this row shows that a record with its other cells left out still
    // loads and is found.
    w.Row({{cols[0].name, 2}});
    return w;
}

// Converts to the unsigned type of the same width before widening. A one-byte -1 thus becomes 0xFF
// and matches the masked pattern, where a direct cast to 64 bits would fill the upper bytes with
// ones.
template <typename V>
uint64_t Bits(V v) {
    return static_cast<uint64_t>(static_cast<std::make_unsigned_t<V>>(v));
}

// Every number column's bytes sit at its running position in the row image.
template <typename T>
void ExpectBytesAtOffsets(const tblw::TableWriter& w, const T* row) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(row);
    // Starts at 1 because column 0 holds the row id rather than a pattern.
    for (size_t i = 1; i < w.Columns().size(); ++i) {
        const tblw::Column& c = w.Columns()[i];
        int width = tblw::Width(c.type), at = w.Offset(c.name);
        // Text columns hold no pattern, and a column that would end beyond sizeof(T) is skipped so
        // that the copy below stays inside the record.
        if (c.type == tblw::kText || at + width > static_cast<int>(sizeof(T))) continue;
        uint64_t expect = Pattern(c.name) & Mask(width), got = 0;
        // The copy fills the first bytes of a zeroed 64-bit value, which are its low bytes on a
        // little-endian machine, so a 2-byte column compares directly with its 16-bit pattern.
        // memcpy also copes with columns that are not aligned.
        std::memcpy(&got, bytes + at, static_cast<size_t>(width));
        EXPECT_EQ(got, expect) << c.name;
    }
}

}  // namespace

// These macros need a record pointer named r in scope, and a field spelled exactly like its
// column, since the spelling is hashed or compared. F masks by the field's own size, so a field
// narrower or wider than its column fails as well.
#define F(field) EXPECT_EQ(Bits(r->field), Pattern(#field) & Mask(sizeof(r->field))) << #field
// For a text with language columns: Filled wrote the field name plus "v" through Langs, and under
// the default settings the English entry is the one read, for example "szNamev_EN".
#define RUN(field) EXPECT_EQ(r->field.str(), #field "v_EN") << #field
#define TEXT(field) EXPECT_EQ(r->field.str(), #field "v") << #field

class TblRecordsTest : public TblTest {
protected:
    // Writes a filled table, loads it through entry `order` of g_NTblFiles and returns row 1. It
    // uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value; the result may therefore be null, and callers test it before reading fields.
    template <typename W>
    const auto* Load(W* table, const std::string& file, int order) {
        tblw::TableWriter w = Filled(file);
        // sizeof does not evaluate its operand, so GetRecordOrder is not called on the table,
        // which is still empty here. Only the record type's size is compared with the schema's row
        // width.
        EXPECT_EQ(w.RowWidth(), static_cast<int>(sizeof(*table->GetRecordOrder(0)))) << file;
        Put(file, w);
        // Pins the table's position in the list: moving an entry of g_NTblFiles breaks the numbers
        // passed by the tests below.
        EXPECT_EQ(std::string(g_NTblFiles[order].name), file);
        EXPECT_TRUE(g_NTblFiles[order].load(file.c_str())) << file;
        EXPECT_EQ(table->GetCount(), 2) << file;
        auto* r = table->GetRecord(1);
        EXPECT_NE(r, nullptr) << file;
        if (r) ExpectBytesAtOffsets(w, r);
        EXPECT_NE(table->GetRecord(2), nullptr);
        return r;
    }
};

TEST_F(TblRecordsTest, MonsterTablesReadEveryField) {
    if (const TblChar* r = Load(g_pNTblChar, "tb_Char.tbl", 0)) {
        RUN(szName);
        F(nGrade);
        F(nMaxGrade);
        F(eAttribute);
        F(eAttackType);
        F(nHP);
        F(nHPPerLevel);
        F(nOffence);
        F(nOffencePerLevel);
        F(nDensity);
        F(nMoveDist);
        F(eSizeType);
        F(nTurn);
        F(nMaxLevel);
        F(nResID);
        F(nLeaderSkillID);
        F(nActiveSkillID);
        F(nFriendSkillID);
        F(nSellPrice);
        F(nSellPricePerLevel);
        F(nEvolutionID);
        F(nEvItemID_1);
        F(nEvItemCount_1);
        F(nEvItemID_2);
        F(nEvItemCount_2);
        F(nEvItemID_3);
        F(nEvItemCount_3);
        F(nMaxEnhance);
        F(nEnhanceHP);
        F(nEnhanceOffence);
        F(nEnhanceMove);
        F(nEnhancePrice);
        F(nEnhancePricePer);
        F(nBreakShotSound);
    }
    if (const TblMob* r = Load(g_pNTblMob, "tb_Mob.tbl", 1)) {
        RUN(szName);
        F(nGrade);
        F(eAttribute);
        F(eAttackType);
        F(eMobType);
        F(nHP);
        F(nOffence);
        F(nDensity);
        F(nMoveDist);
        F(eSizeType);
        F(nTurn);
        F(nResID);
        F(nFriendSkillID);
        F(nFriendSkillPer);
        F(nMobSkillID);
        F(nMobSkillPer);
        F(nDropPer);
        F(nCapsuleDropPer);
        F(nCapsuleCharID);
        F(nEvItemDropPer);
        F(nEvItemKind);
        F(nGoldDropPer);
        F(nGold);
        F(nDeathSound);
    }
}

TEST_F(TblRecordsTest, StageTablesReadEveryField) {
    // Both stage tables use the same record type, so one check serves both. Its parameter has to
    // be called r for the macros.
    auto check = [](const TblStage* r) {
        RUN(szName);
        TEXT(szStageFile);
        F(nWorld);
        F(nStage);
        F(nRound);
        F(eSpecialType);
        F(nStamina);
        F(nMapID);
        F(nGold);
        F(nExp);
        F(nPosX);
        F(nPosY);
        F(nIconX);
        F(nIconY);
    };
    if (const TblStage* r = Load(g_pNTblNormalStage, "tb_NormalStage.tbl", 2)) check(r);
    if (const TblStage* r = Load(g_pNTblSpecialStage, "tb_SpecialStage.tbl", 9)) check(r);
}

TEST_F(TblRecordsTest, SkillAndItemTablesReadEveryField) {
    if (const TblLeaderSkill* r = Load(g_pNTblLeaderSkill, "tb_LeaderSkill.tbl", 6)) {
        RUN(szName);
        RUN(szDesc);
        F(eType);
        F(nAttribute_0);
        F(nAttribute_1);
        F(nAttribute_2);
        F(nAttribute_3);
        F(nAttribute_4);
        F(nValue1);
        F(nValue2);
        F(nValue3);
        F(nValue4);
        F(nValue5);
    }
    if (const TblActiveSkill* r = Load(g_pNTblActiveSkill, "tb_ActiveSkill.tbl", 7)) {
        RUN(szName);
        RUN(szDesc);
        F(eType);
        // Only attributes 0 and 4 are named here; number columns between them are still compared
        // by the offset check in Load.
        F(nAttribute_0);
        F(nAttribute_4);
        F(nValue1);
        F(nValue2);
        F(nValue3);
    }
    if (const TblFriendSkill* r = Load(g_pNTblFriendSkill, "tb_Friendskill.tbl", 8)) {
        F(eType);
        F(nValue1);
        F(nValue2);
    }
    if (const TblEvItem* r = Load(g_pNTblEvItem, "tb_EvItem.tbl", 5)) {
        RUN(szName);
        F(nResID);
    }
    if (const TblBattleItem* r = Load(g_pNTblBattleItem, "tb_BattleItem.tbl", 10)) {
        RUN(szName);
        F(eType);
        F(nValue);
        F(nPrice);
        F(nResID);
    }
}

TEST_F(TblRecordsTest, ProgressAndRewardTablesReadEveryField) {
    if (const TblLevel* r = Load(g_pNTblLevel, "tb_Level.tbl", 3)) {
        F(nExp);
    }
    if (const TblString* r = Load(g_pNTblString, "tb_String.tbl", 4)) {
        RUN(szString);
    }
    if (const TblMission* r = Load(g_pNTblMission, "tb_Mission.tbl", 11)) {
        RUN(szName);
        F(nDescStringID);
        F(eKind);
        F(eMissionType);
        F(nGoal);
        F(nRewardCount);
        F(eRewardType);
        F(nResID);
        F(nNextID);
    }
    if (const TblLogin* r = Load(g_pNTblLogin, "tb_Login.tbl", 12)) {
        F(eRewardType);
        F(nCount);
    }
    if (const TblPvPReward* r = Load(g_pNTblPvPReward, "tb_PvPReward.tbl", 13)) {
        RUN(szName);
        F(eRewardType);
        F(nCount);
        F(nRewardID);
    }
    if (const TblPlayerLevel* r = Load(g_pNTblPlayerLevel, "tb_PlayerLevel.tbl", 14)) {
        F(nExp);
    }
    if (const TblRaidReward* r = Load(g_pNTblRaidReward, "tb_RaidReward.tbl", 18)) {
        RUN(szName);
        F(eRewardType);
        F(nCount);
        F(nRewardID);
        F(nCount2);
    }
    // The file name differs from the type's name here: this record is read from
    // tb_ArenaReward.tbl.
    if (const TblGuildPvPReward* r = Load(g_pNTblGuildPvPReward, "tb_ArenaReward.tbl", 20)) {
        RUN(szName);
        F(eRewardType);
        F(nCount);
        F(nRewardID);
    }
}

TEST_F(TblRecordsTest, GuildAndWordTablesReadEveryField) {
    if (const TblGuild* r = Load(g_pNTblGuild, "tb_Guild.tbl", 15)) {
        F(nExp);
    }
    if (const TblGuildSKill* r = Load(g_pNTblGuildSKill, "tb_Guildskill.tbl", 16)) {
        F(nLevel);
        F(eType);
        F(nValue);
        F(nPricePoint);
        F(nPriceCash);
        F(nResID);
    }
    if (const TblGuildRaid* r = Load(g_pNTblGuildRaid, "tb_GuildRaid.tbl", 17)) {
        RUN(szName);
        TEXT(szExtra);
        F(nWeek);
        F(nMapID);
        F(nGold);
    }
    if (const TblProhibit* r = Load(g_pNTblProhibit, "tb_Prohibit.tbl", 19)) {
        TEXT(szWord);
    }
}

// Distances are stored in hundredths, so 250 reads as 2.5 and 1 as 0.01.
TEST(TblRecordHelpers, MoveDistancesAndSkillKinds) {
    TblChar c;
    c.nMoveDist = 250;
    EXPECT_FLOAT_EQ(c.GetMoveDist(), 2.5f);
    TblMob m;
    m.nMoveDist = 1;
    EXPECT_FLOAT_EQ(m.GetMoveDist(), 0.01f);

    struct Kind {
        int type;
        bool monster, friendly;
    };
    // The values sit on both sides of each boundary: 16 and 19 are monster skills while 15 and 20
    // are not, and only 1 and 4 are friendly. Whatever is not a monster skill counts as a player
    // skill, including 0 and -1.
    for (Kind k : {Kind{0, false, false}, Kind{1, false, true}, Kind{2, false, false}, Kind{3, false, false},
                   Kind{4, false, true}, Kind{5, false, false}, Kind{15, false, false}, Kind{16, true, false},
                   Kind{19, true, false}, Kind{20, false, false}, Kind{-1, false, false}}) {
        TblActiveSkill s;
        s.eType = k.type;
        EXPECT_EQ(s.IsMonsterSkill(), k.monster) << k.type;
        EXPECT_EQ(s.IsPlayerSkill(), !k.monster) << k.type;
        EXPECT_EQ(s.IsFriendlySkill(), k.friendly) << k.type;
    }
}

TEST(TblRecordHelpers, ShopRowsGivePriceAndProductAndFreeTheirTexts) {
    // The text pool is shared by the whole process, so the test compares with the count at its
    // start instead of with zero.
    size_t live = NTblTextPool::Instance().LiveCount();
    {
        TblEventShop e;
        e.nPriceIOS = 1;
        e.nPriceAND = 300;
        e.szProductIDIOS.Set("ios");
        e.szProductIDAND.Set("and");
        e.stItem[4].nItemCount = 9;
        // Both platforms' fields are filled with different values, which shows that price and
        // product id come from the AND pair in this build.
        EXPECT_EQ(e.GetPrice(), 300);
        EXPECT_STREQ(e.GetProductID(), "and");
        TblShop s;
        EXPECT_STREQ(s.GetProductID(), "");
        // Two texts were set, hence two more live entries; the untouched TblShop adds none,
        // although its product id reads as "".
        EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live + 2);
        e.Clear();
        EXPECT_EQ(e.stItem[4].nItemCount, 0);
        // Sets a text after Clear so that the destructors at the end of this scope have something
        // to release. The final count is only meaningful once the scope has closed.
        e.szName.Set("again");
    }
    EXPECT_EQ(NTblTextPool::Instance().LiveCount(), live);
}

using NTblStringTest = TblTest;

// Ids 22 and 89 have built-in texts that work before any table is loaded and also when a loaded
// table lacks them. Other unknown ids give a message with the number.
TEST_F(NTblStringTest, GetStringFallsBackWithoutARow) {
    EXPECT_EQ(g_pNTblString->GetString(22), "Confirm");
    EXPECT_EQ(g_pNTblString->GetString(89), "Cancel");
    EXPECT_EQ(g_pNTblString->GetString(5), "StringTable Invalid Index : 5");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(g_pNTblString->GetString(-2147483647 - 1), "StringTable Invalid Index : -2147483648");

    SetLanguage(eLANGUAGE_TYPE_JP);
    tblw::TableWriter w = tblw::Schema("tb_String.tbl");
    w.Row({{"nID", 5}, {"szString", tblw::Langs("five")}});
    // A row whose texts are all empty must give "", not the message for a missing row.
    w.Row({{"nID", 6}, {"szString", tblw::Texts{"", "", "", "", "", ""}}});
    Put("tb_String.tbl", w);
    ASSERT_TRUE(g_pNTblString->LoadTbl("tb_String.tbl"));
    EXPECT_EQ(g_pNTblString->GetString(5), "five_JP");
    EXPECT_EQ(g_pNTblString->GetString(6), "");
    EXPECT_EQ(g_pNTblString->GetString(22), "Confirm");
    EXPECT_EQ(g_pNTblString->GetString(7), "StringTable Invalid Index : 7");

    g_pNTblString->Clear();
    // The language is changed before the table is loaded again. For 7 the English text comes back.
    SetLanguage(7);
    ASSERT_TRUE(g_pNTblString->LoadTbl("tb_String.tbl"));
    EXPECT_EQ(g_pNTblString->GetString(5), "five_EN");
}

TEST_F(NTblStringTest, TheMissingObserverHearsOnlyIdsShownAsInvalid) {
    tblw::TableWriter w = tblw::Schema("tb_String.tbl");
    w.Row({{"nID", 5}, {"szString", tblw::Langs("five")}});
    w.Row({{"nID", 6}, {"szString", tblw::Texts{"", "", "", "", "", ""}}});
    Put("tb_String.tbl", w);
    ASSERT_TRUE(g_pNTblString->LoadTbl("tb_String.tbl"));
    std::vector<int> heard;
    // The observer writes to a local vector by reference, so it has to be removed before this test
    // returns.
    NTblString::SetMissingObserver([&](int id) { heard.push_back(id); });

    const struct {
        int id;
        const char* text;
    } cases[] = {
        {5, "five_EN"},
        {6, ""},  // a row with an empty text is there
        {22, "Confirm"},
        {89, "Cancel"},
        {7, "StringTable Invalid Index : 7"},
        {-1, "StringTable Invalid Index : -1"},
        {7, "StringTable Invalid Index : 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(g_pNTblString->GetString(c.id), c.text) << c.id;
    // The repeated 7 is reported twice, so reports are not merged. The empty row and the built-in
    // texts 22 and 89 are not reported.
    EXPECT_EQ(heard, (std::vector<int>{7, -1, 7}));

    NTblString::SetMissingObserver(nullptr);
    EXPECT_EQ(g_pNTblString->GetString(8), "StringTable Invalid Index : 8");
    EXPECT_EQ(heard.size(), 3u);
}
