/*
 * Checks that NFormat fills a format only when its conversions fit the arguments in number and
 * type, and otherwise hands the format text back unfilled.
 */
#include <gtest/gtest.h>

#include "foundation/NFormat.h"

TEST(NFormatTest, FillsMatchingConversions) {
    EXPECT_EQ(NFormat::Str("%d-%d %s", 3, 2, "Forest"), "3-2 Forest");
    EXPECT_EQ(NFormat::Str("%d%%", 25), "25%");
    EXPECT_EQ(NFormat::Str("%d / %ld", 5, 100L), "5 / 100");
    EXPECT_EQ(NFormat::Str("[%05.1f|%-4d|%+d|%3s]", 2.25, 7, 8, "ab"), "[002.2|7   |+8| ab]");
    EXPECT_EQ(NFormat::Str("no conversions"), "no conversions");
    EXPECT_EQ(NFormat::Str("%s", std::string(300, 'x')).size(), 300u);
    NTblText t;
    t.Set("cell");
    EXPECT_EQ(NFormat::Str("<%s>", t), "<cell>");
    t.Free();
}

TEST(NFormatTest, RefusesTextsThatDoNotMatch) {
    struct Case {
        const char* format;
        bool ok;
    };
    std::string out;
    // Each row gets one int, so only the last, %d, fits. The others are refused for a missing
    // argument, a wrong type or a form that is not taken, such as %n, * or a huge width.
    for (Case c : {Case{"%s", false}, Case{"%d %d", false}, Case{"%n", false}, Case{"%*d", false},
                   Case{"%1$d", false}, Case{"%99999d", false}, Case{"%", false}, Case{"%d", true}}) {
        EXPECT_EQ(NFormat::Format(out, c.format, 1), c.ok) << c.format;
        if (!c.ok) {
            EXPECT_EQ(out, c.format);
        }
    }
    EXPECT_FALSE(NFormat::Format(out, "%d", "text"));
    EXPECT_FALSE(NFormat::Format(out, "%f", 1));
    EXPECT_FALSE(NFormat::Format(out, "%s %s", "a"));
    EXPECT_FALSE(NFormat::Format(out, nullptr, 1));
    EXPECT_EQ(NFormat::Str("Invalid %s", 5), "Invalid %s");
}
