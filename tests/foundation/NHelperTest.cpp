/*
 * Checks the NHelper functions for texts, paths, rewards and character numbers against fixed
 * results. Many of them read process-wide tables and the language setting, so the fixture resets
 * that state around each test, and a test loads the rows it needs before it calls the helper. Ids
 * without a row are tried too, because the fallback differs: an empty text, a 0, a 1 or a field
 * left alone. The folder and screen tests also change the FileUtils and Director singletons and
 * set them back at their end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NAccountRecord.h"
#include "model/NGameConfig.h"
#include "support/ModelFixtures.h"
#include "support/TestDirs.h"

namespace {

using testsupport::TblFixture;

class NHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetModelState();
        g_pNGameConfig->SetLanguage(0, true);
    }
    void TearDown() override { testsupport::ResetModelState(); }

    static void LoadStrings(std::initializer_list<std::pair<int, const char*>> rows) {
        // A failed ASSERT returns from this helper only; the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(testsupport::LoadStringTable(rows));
    }
};

TEST_F(NHelperTest, CommaStringGroupsByThousands) {
    // The sign takes no part in the grouping, so -123456 gets no comma after the minus. The lowest
    // int is written as a subtraction because 2147483648 does not fit an int; it also has no
    // positive counterpart, so plain negation would overflow.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {-2147483647 - 1, "-2,147,483,648"},
    };
    for (auto& [value, text] : cases) EXPECT_EQ(NHelper::GetCommaString(value), text) << value;
}

TEST_F(NHelperTest, ShopPriceIsDollarsAndTwoDigitCents) {
    // Prices come in cents: 123456 splits into 1234 dollars, grouped by thousands, and 56 cents.
    // The cents keep two digits, so 5 becomes $0.05.
    const std::pair<unsigned, const char*> cases[] = {
        {5, "$0.05"},   {99, "$0.99"},         {105, "$1.05"},
        {199, "$1.99"}, {120000, "$1,200.00"}, {123456, "$1,234.56"},
    };
    for (auto& [cents, text] : cases) EXPECT_EQ(NHelper::GetCommaStringShop(cents), text) << cents;
}

TEST_F(NHelperTest, SecondsAsClockText) {
    EXPECT_EQ(NHelper::GetConvertSecToTime(59, false), "59");
    EXPECT_EQ(NHelper::GetConvertSecToTime(5, false), "05");
    EXPECT_EQ(NHelper::GetConvertSecToTime(60, false), "01:00");
    EXPECT_EQ(NHelper::GetConvertSecToTime(3599, false), "59:59");
    // 3661 is one hour, one minute and one second. The hour is not padded, while the fields after
    // it keep two digits.
    EXPECT_EQ(NHelper::GetConvertSecToTime(3661, false), "1:01:01");
    EXPECT_EQ(NHelper::GetConvertSecToTime(86399, false), "23:59:59");
    // A full day has no clock text; 86399 is the last value that gives one.
    EXPECT_EQ(NHelper::GetConvertSecToTime(86400, false), "");
    // With the flag set, 75 seconds give an empty text while 5 seconds still give their two
    // digits.
    EXPECT_EQ(NHelper::GetConvertSecToTime(75, true), "");
    EXPECT_EQ(NHelper::GetConvertSecToTime(5, true), "05");
}

TEST_F(NHelperTest, MinutesThroughStringTableFormats) {
    LoadStrings({{186, "%d min"}, {64, "%d hr"}, {1171, "%d day"}, {1009, "m"}, {1007, "h"}, {1008, "d"}});
    EXPECT_EQ(NHelper::GetConvertMinToHourString(59), "59 min");
    EXPECT_EQ(NHelper::GetConvertMinToHourString(60), "1 hr");
    // Units are cut, not rounded: 1439 minutes are 23 hours and 59 minutes and show as 23.
    EXPECT_EQ(NHelper::GetConvertMinToHourString(1439), "23 hr");
    EXPECT_EQ(NHelper::GetConvertMinToHourString(2880), "2 day");
    // The sign is dropped and 90 / 60 is cut to 1. The flag picks the short suffixes (1009, 1007,
    // 1008); without it, the -3000 below takes the long day format, 3000 / 1440 cut to 2.
    EXPECT_EQ(NHelper::GetConvertMinToPassString(-90, true), "1h");
    EXPECT_EQ(NHelper::GetConvertMinToPassString(30, true), "30m");
    EXPECT_EQ(NHelper::GetConvertMinToPassString(-3000, false), "2 day");
}

TEST_F(NHelperTest, TableFormatWithWrongConversionIsNotFilled) {
    // A text whose conversion does not match the number is shown as it stands, never handed to printf.
    LoadStrings({{186, "%s min"}});
    EXPECT_EQ(NHelper::GetConvertMinToHourString(5), "%s min");
}

TEST_F(NHelperTest, Utf8CountsCharacters) {
    EXPECT_EQ(NHelper::GetUtf8Count(nullptr), 0);
    EXPECT_EQ(NHelper::GetUtf8Count("abc"), 3);
    EXPECT_EQ(NHelper::GetUtf8Count("\xED\x95\x9C\xEA\xB8\x80"), 2);            // two 3-byte characters
    // Ten bytes in all, but a, two 4-byte characters and z count as 4.
    EXPECT_EQ(NHelper::GetUtf8Count("a\xF0\x9F\x98\x80\xF0\x9F\x98\x81z"), 4);  // 4-byte characters
    EXPECT_EQ(NHelper::GetUtf8Count("\xC3\xA9"), 1);
    EXPECT_EQ(NHelper::GetUtf8Count("\xE0\x80"), 0);       // cut short
    EXPECT_EQ(NHelper::GetUtf8Count("\x80\x80x\xF8"), 1);  // stray bytes count nothing
}

// A bounded text never ends inside a character: neither where the limit falls nor where the text ends.
TEST_F(NHelperTest, Utf8CutsAtCharacterBoundaries) {
    // Both limit and kept are byte counts, not characters. When even the first character does not
    // fit, as with a 4-byte one under a limit of 3, nothing is kept.
    const struct {
        const char* text;
        size_t limit, kept;
    } cases[] = {
        {"abc", 10, 3},
        {"abc", 2, 2},
        {"a\xED\x95\x9C", 3, 1},  // the limit falls inside the 3-byte character
        {"a\xED\x95\x9C", 4, 4},
        {"a\xED\x95", 10, 1},  // the text itself ends inside one
        {"\xF0\x9F\x98\x80z", 4, 4},
        {"\xF0\x9F\x98\x80z", 3, 0},
        {"\x80\x80", 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NHelper::Utf8CutLength(c.text, std::strlen(c.text), c.limit), c.kept)
            << c.text << " " << c.limit;
}

TEST_F(NHelperTest, SmallTextHelpers) {
    EXPECT_EQ(NHelper::GetLineBreakCount(nullptr), 0);
    EXPECT_EQ(NHelper::GetLineBreakCount(""), 0);
    EXPECT_EQ(NHelper::GetLineBreakCount("a\nb\n\n"), 3);
    // Cache names: one per address, the same from run to run, none for no address.
    EXPECT_EQ(NHelper::GetFileNameFromPhotoUrl("http://host/a/b/photo.jpg"), "3083eb9ce2a6b17a");
    // Both addresses end in photo.jpg, so a name taken from the last part alone would make two
    // photos share one cache file.
    EXPECT_NE(NHelper::GetFileNameFromPhotoUrl("http://host/a/photo.jpg"),
              NHelper::GetFileNameFromPhotoUrl("http://host/b/photo.jpg"));
    EXPECT_EQ(NHelper::GetFileNameFromPhotoUrl(""), "");
    EXPECT_EQ(NHelper::GetFileNameFromPhotoUrl(nullptr), "");
    EXPECT_EQ(NHelper::GetFriendSkillIconSprIdx(2, 3), 8);
    EXPECT_EQ(NHelper::GetGotchCashPrice(), 20);
}

TEST_F(NHelperTest, FoldersAreMadeOnFirstUseAndKept) {
    namespace fs = std::filesystem;
    fs::path root = testsupport::FreshTestDir("qb_nhelper_");
    engine::FileUtils& fu = engine::FileUtils::getInstance();
    std::string oldRoot = fu.getDataRoot();
    // The patch path is settled by its first call in the process, as checked below, so the root
    // has to move before anything asks for it.
    fu.setDataRoot(root.string());

    std::string patch = NHelper::GetPatchFilePath();
    std::string photo = NHelper::GetPhotoFilePath();
    std::string res = NHelper::GetResFilePath();
    EXPECT_EQ(patch, fu.getWritableCachePath() + "Patch");
    EXPECT_EQ(photo, fu.getWritableCachePath() + "Photo");
    EXPECT_EQ(res, fu.getWritablePath() + "Res");
    EXPECT_TRUE(fu.isDirectoryExist(patch));
    EXPECT_TRUE(fu.isDirectoryExist(photo));
    EXPECT_TRUE(fu.isDirectoryExist(res));

    // Kept for the process, even when the root moves.
    fu.setDataRoot((root / "other").string());
    EXPECT_EQ(NHelper::GetPatchFilePath(), patch);

    // The root goes back before the folder is deleted, so that FileUtils does not keep pointing
    // into a removed tree.
    fu.setDataRoot(oldRoot);
    fs::remove_all(root);
}

TEST_F(NHelperTest, FontByLanguage) {
    // The last row is a language id with no font of its own: it gets an empty name, not the font
    // of language 0.
    const std::pair<int, const char*> cases[] = {
        {0, "Quark-Bold.otf"},
        {1, "YasashisaAntique.otf"},
        {2, "Zao Zi Gong Fang Elegant Bold Figure Overstriking Font-Simplified Chinese.otf"},
        {3, "Wang han zong Slim boldface Font-Traditional Chinese.ttf"},
        {4, "NotoSansCJKkr-Bold.otf"},
        {7, ""},
    };
    for (auto& [lang, font] : cases) {
        g_pNGameConfig->SetLanguage(lang, true);
        EXPECT_EQ(NHelper::GetFontName(), font) << lang;
    }
    g_pNGameConfig->SetLanguage(0, true);
}

TEST_F(NHelperTest, ProhibitedWordsAreMaskedInTableOrder) {
    TblFixture<TblProhibit> t(2);
    // The empty word in the second row must be passed over, since an empty search text matches at
    // every position.
    const char* words[] = {"bad", "", "ab", "cd", "aa"};
    int id = 1;
    for (const char* w : words) {
        TblProhibit& r = t.Add();
        r.nID = static_cast<uint16_t>(id++);
        r.szWord.Set(w);
    }
    ASSERT_TRUE(t.LoadInto(*g_pNTblProhibit));

    // A mask is three stars whatever the word's length, so the text can grow: "abcd" becomes
    // "***cd" through "ab", then six stars through "cd". In "aaaa" the first "aa" gives "***aa",
    // and the search goes on from there to the second.
    const std::pair<const char*, const char*> cases[] = {
        {"bad and bad", "*** and ***"},
        {"abcd", "******"},  // one word ends where the next begins
        {"aaaa", "******"},  // the search resumes behind the mask
        {"Bad", "Bad"},      // case-sensitive
        {"clean", "clean"},
    };
    for (auto& [in, out] : cases) {
        std::string text = in;
        NHelper::ConvertProhibitWord(text);
        EXPECT_EQ(text, out) << in;
    }
    EXPECT_TRUE(NHelper::GetIsProhibitWord("so bad"));
    EXPECT_FALSE(NHelper::GetIsProhibitWord("fine"));
    EXPECT_FALSE(NHelper::GetIsProhibitWord(nullptr));
}

TEST_F(NHelperTest, ProhibitedWordsWithoutTable) {
    // No word list is loaded in this test; the text must then pass unchanged and count as allowed.
    std::string text = "anything";
    NHelper::ConvertProhibitWord(text);
    EXPECT_EQ(text, "anything");
    EXPECT_FALSE(NHelper::GetIsProhibitWord("anything"));
}

TEST_F(NHelperTest, RewardNamesAndCounts) {
    LoadStrings({{1038, "Gem"}, {1039, "Gold"}, {10, "Heart"}, {1715, "Ticket"}});
    TblFixture<TblEvItem> items(2);
    TblEvItem& stone = items.Add();
    stone.nID = 4;
    stone.szName.Set("Stone");
    ASSERT_TRUE(items.LoadInto(*g_pNTblEvItem));

    // For type 3 the second argument is the id of an item row; 5 has no row and gives an empty
    // name.
    EXPECT_EQ(NHelper::GetRewardItemName(3, 4), "Stone");
    EXPECT_EQ(NHelper::GetRewardItemName(3, 5), "");
    EXPECT_EQ(NHelper::GetRewardItemName(11, 0), "");
    // Type 2 puts the count first, grouped by thousands; the other named types below put it after
    // the name.
    EXPECT_EQ(NHelper::GetRewardItemNameCount(2, 0, 1500), "1,500 Gold");
    EXPECT_EQ(NHelper::GetRewardItemNameCount(1, 0, 30), "Gem 30");
    EXPECT_EQ(NHelper::GetRewardItemNameCount(3, 4, 2), "Stone 2");
    EXPECT_EQ(NHelper::GetRewardItemNameCount(12, 0, 1), "Ticket 1");
    // A type without a name gives an empty text, not a bare count.
    EXPECT_EQ(NHelper::GetRewardItemNameCount(9, 0, 5), "");
    EXPECT_EQ(NHelper::GetRewardItemNameCount(13, 0, 5), "");
}

TEST_F(NHelperTest, GuildSkillTexts) {
    LoadStrings({{12, "Attack"},
                 {9, "HP"},
                 {1581, "Gold"},
                 {13, "Misc"},
                 {66, "Lv."},
                 {1509, "Guild"},
                 {1582, "up"}});
    TblGuildSKill row;
    row.eType = 2;
    row.nLevel = 3;
    row.nValue = 15;
    // The row's type 2 picks the text "HP". The short form adds the level, 3; the long form below
    // uses the value, 15, as a percentage.
    EXPECT_EQ(NHelper::GetGuildSkillString(&row, true), "HP Lv.3");
    EXPECT_EQ(NHelper::GetGuildSkillString(&row, false), "Guild HP 15% up");
    EXPECT_EQ(NHelper::GetGuildSkillString(static_cast<const TblGuildSKill*>(nullptr), true), "");
    // No skill rows are loaded in this test, yet the overload that takes a number still gives a
    // text; 0 ends up as "Misc" with a value of 0.
    EXPECT_EQ(NHelper::GetGuildSkillString(1, true), "Attack Lv.1");
    EXPECT_EQ(NHelper::GetGuildSkillString(0, false), "Guild Misc 0% up");
}

TEST_F(NHelperTest, StatFormulas) {
    ASSERT_TRUE(testsupport::LoadCharTable({
        {.id = 1,
         .hp = 100,
         .hpPer = 12,
         .off = 50,
         .offPer = 5,
         .sell = 200,
         .sellPer = 10,
         .enhPrice = 1000,
         .enhPricePer = 250},
        {.id = 3, .grade = 3},
        {.id = 5, .grade = 5},
        {.id = 6, .grade = 6},
        {.id = 7, .grade = 1},
        {.id = 8, .grade = 2},
    }));
    EXPECT_EQ(NHelper::GetLevelHp(1, 1), 100);
    // Level 1 is the base value, so growth counts from there: 100 + 12 * 9 = 208. Offence at level
    // 3 is 50 + 5 * 2 = 60.
    EXPECT_EQ(NHelper::GetLevelHp(1, 10), 208);
    EXPECT_EQ(NHelper::GetLevelOffence(1, 3), 60);
    // A character without a row has 1 for hp and offence, while its prices below are 0.
    EXPECT_EQ(NHelper::GetLevelHp(99, 10), 1);
    EXPECT_EQ(NHelper::GetLevelOffence(99, 10), 1);
    // The sell price also grows from level 1: 200 + 10 * 3 = 230.
    EXPECT_EQ(NHelper::GetSellPrice(1, 4), 230);
    EXPECT_EQ(NHelper::GetSellPrice(99, 4), 0);
    // Here the level counts in full, not less one: 1000 + 250 * 2 = 1500.
    EXPECT_EQ(NHelper::GetEnhanceNeedPrice(1, 2), 1500);
    EXPECT_EQ(NHelper::GetEnhanceNeedPrice(99, 2), 0);

    EXPECT_EQ(NHelper::GetEvolutionNeedPrice(1), 7800);
    EXPECT_EQ(NHelper::GetEvolutionNeedPrice(5), 19200);
    // Grade 6 costs 0, the same answer as for an id without a row.
    EXPECT_EQ(NHelper::GetEvolutionNeedPrice(6), 0);
    EXPECT_EQ(NHelper::GetEvolutionNeedPrice(99), 0);

    // d is the grade of the first character less that of the second. Ids 3, 5 and 6 have grades
    // equal to their ids and id 1, loaded without one, counts as 0, so (6, 1) gives d = 6. At d =
    // 0 or below the chance is 100.
    EXPECT_EQ(NHelper::GetEnhanceSuccessPer(3, 5), 100);  // d = -2
    EXPECT_EQ(NHelper::GetEnhanceSuccessPer(5, 3), 25);   // d = 2
    EXPECT_EQ(NHelper::GetEnhanceSuccessPer(6, 1), 0);    // d = 6
    EXPECT_EQ(NHelper::GetEnhanceSuccessPer(5, 1), 1);    // d = 5
    EXPECT_EQ(NHelper::GetEnhanceSuccessPer(1, 1), 100);
    // A missing second character gives 0, although equal or lower grades give 100.
    EXPECT_EQ(NHelper::GetEnhanceSuccessPer(1, 99), 0);

    // The capsule follows the grade, but not in a steady climb: grades 3 and 5 share 11, and grade
    // 6 falls back to 9, as does an id without a row.
    EXPECT_EQ(NHelper::GetMobCapsuleID(7), 9);   // grade 1
    EXPECT_EQ(NHelper::GetMobCapsuleID(8), 10);  // grade 2
    EXPECT_EQ(NHelper::GetMobCapsuleID(3), 11);
    EXPECT_EQ(NHelper::GetMobCapsuleID(5), 11);
    EXPECT_EQ(NHelper::GetMobCapsuleID(6), 9);  // grade 6
    EXPECT_EQ(NHelper::GetMobCapsuleID(99), 9);
}

TEST_F(NHelperTest, EnhanceStatFromSpeciesAndLevel) {
    ASSERT_TRUE(testsupport::LoadCharTable({{.id = 1, .enhHp = 3, .enhOff = 2, .enhMove = 1500}}));
    stPlayerInfo p(1, 5, 10, 0, 2, 0, false, 0, 0, false);
    NHelper::UpdateEnhanceStat(&p);
    // Each bonus is the row's value times the enhance level, here 2: 3 * 2 = 6 and 2 * 2 = 4. The
    // move value is in thousandths: 1500 * 2 / 1000 = 3.0.
    EXPECT_EQ(p.nHpBonus, 6);
    EXPECT_EQ(p.nOffenceBonus, 4);
    EXPECT_FLOAT_EQ(p.fMoveBonus, 3.0f);

    // The bonuses are set anew, not added to what is there, so level 0 must clear the 6, 4 and 3.0
    // from the first call.
    p.nEnhanceLevel = 0;
    NHelper::UpdateEnhanceStat(&p);
    EXPECT_EQ(p.nHpBonus, 0);
    EXPECT_EQ(p.nOffenceBonus, 0);
    EXPECT_FLOAT_EQ(p.fMoveBonus, 0.0f);

    stPlayerInfo unknown(99, 1, 11, 0, 3, 0, false, 0, 0, false);
    unknown.nHpBonus = 7;
    NHelper::UpdateEnhanceStat(&unknown);
    EXPECT_EQ(unknown.nHpBonus, 7);  // no row: left as it was
    // Passing null must simply return; there is no result to compare.
    NHelper::UpdateEnhanceStat(nullptr);
}

TEST_F(NHelperTest, FullScreenNodeCentredInVisibleArea) {
    engine::Director* d = engine::Director::getInstance();
    engine::Node node;

    d->setFrameSize(600, 1200);  // taller than 600:960
    d->setDesignResolutionSize(600, 960, engine::ResolutionPolicy::FIXED_WIDTH);
    NHelper::SetNodePosByResloution(&node);
    // Half of the height beyond the 960 design units: (1200 - 960) / 2 = 120.
    EXPECT_FLOAT_EQ(node.getPositionY(), 120.0f);  // visible height 1200
    EXPECT_FLOAT_EQ(node.getPositionX(), 0.0f);

    // A fresh node, so that the 120 set on the first one cannot show up in the check of Y.
    engine::Node wide;
    d->setFrameSize(900, 960);
    d->setDesignResolutionSize(600, 960, engine::ResolutionPolicy::FIXED_HEIGHT);
    NHelper::SetNodePosByResloution(&wide);
    // The same rule sideways: (900 - 600) / 2 = 150.
    EXPECT_FLOAT_EQ(wide.getPositionX(), 150.0f);  // visible width 900
    EXPECT_FLOAT_EQ(wide.getPositionY(), 0.0f);

    // The Director outlives this test, so the 600 by 960 frame is set again for the tests after
    // it.
    d->setFrameSize(600, 960);
    d->setDesignResolutionSize(600, 960, engine::ResolutionPolicy::FIXED_WIDTH);
    NHelper::SetNodePosByResloution(nullptr);
}

}  // namespace
