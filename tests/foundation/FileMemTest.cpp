/*
 * Checks that FileMem reads yield the bytes that are left, down to 0, wherever the position
 * stands.
 */
#include <gtest/gtest.h>

#include "foundation/FileMem.h"

TEST(FileMemTest, ReadsStopAtTheEndsOfTheBuffer) {
    FileMem f(std::vector<uint8_t>{1, 2, 3, 4, 5});
    EXPECT_TRUE(f.OwnsBuffer());
    uint8_t b[8] = {};
    EXPECT_EQ(f.Read(b, 2), 2);
    EXPECT_EQ(f.Tell(), 2);
    EXPECT_EQ(f.Read(b, 8), 3);
    EXPECT_EQ(b[2], 5);
    EXPECT_EQ(f.Read(b, 1), 0);
    f.Seek(-2, File::end);
    EXPECT_EQ(f.Read(b, 8), 2);
    f.Seek(-10, File::begin);  // not clamped, but nothing is read before the start
    EXPECT_EQ(f.Tell(), -10);
    EXPECT_EQ(f.Read(b, 4), 0);
    // From -10 this lands on 90, past the 5 bytes, so the next read gives 0.
    f.Seek(100, File::current);
    EXPECT_EQ(f.Read(b, 4), 0);
    EXPECT_EQ(f.Read(b, -1), 0);
    EXPECT_EQ(f.Length(), 5);
}
