/*
 * Checks the calendar, parsing and tick functions of CMyTime against known inputs. The fixture
 * fixes the time zone for each test and puts the old one back afterwards. Tests that read a clock
 * feed the engine's Clock a lambda, which TearDown replaces.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/base/Clock.h"
#include "foundation/CMyTime.h"

class CMyTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is copied into a string because setenv may overwrite what getenv points
        // to; the flag tells an unset TZ from an empty one.
        const char* tz = std::getenv("TZ");
        m_OldTz = tz ? tz : "";
        m_HadTz = tz != nullptr;
        setenv("TZ", "KST-9", 1);  // UTC+9, no daylight saving
        tzset();
    }
    void TearDown() override {
        if (m_HadTz)
            setenv("TZ", m_OldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        engine::Clock::setWallSource({});
        // The tick lambda refers to a local of its test, which is gone by now, so it must not stay
        // installed.
        engine::Clock::setTickSource({});
    }
    std::string m_OldTz;
    bool m_HadTz = false;
};

TEST_F(CMyTimeTest, PartsAndStampAreLocalTime) {
    // 2024-05-07 00:03:01 UTC is 09:03:01 in Seoul.
    engine::Clock::setWallSource([] { return std::time_t{1715040181}; });
    CMyTime t;
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 5);
    EXPECT_EQ(t.GetDay(), 7);
    EXPECT_EQ(t.GetHour(), 9);
    EXPECT_EQ(t.GetMinute(), 3);
    EXPECT_EQ(t.GetSecond(), 1);
    EXPECT_EQ(t.GetAllTime(), 20240507090301ull);
}

TEST_F(CMyTimeTest, PackedDatesSplit) {
    EXPECT_EQ(CMyTime::GetYear(20240229u), 2024);
    EXPECT_EQ(CMyTime::GetMonth(20240229u), 2);
    EXPECT_EQ(CMyTime::GetDay(20240229u), 29);
}

TEST_F(CMyTimeTest, ServerTextsConvert) {
    EXPECT_EQ(CMyTime::GetConvertTimeStringDay("2024-03-01  17:05:09"), 20240301);
    EXPECT_EQ(CMyTime::GetConvertTimeStringTime("2024-03-01  17:05:09"), 170509);
    EXPECT_EQ(CMyTime::GetConvertTimeStringTime("2024-03-01 17:05:09"), 170509);
    testing::internal::CaptureStderr();
    EXPECT_EQ(CMyTime::GetConvertTimeStringDay("2024-03-01"), 0);
    EXPECT_EQ(CMyTime::GetConvertTimeStringDay(nullptr), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("wrong format(2024-03-01), scan-count(3)"), std::string::npos);
    EXPECT_NE(err.find("string is null!!"), std::string::npos);
}

TEST_F(CMyTimeTest, DiffDayCountsCalendarDays) {
    EXPECT_EQ(CMyTime::DiffDay(20230228u, 20230301u), 1u);
    EXPECT_EQ(CMyTime::DiffDay(20240228u, 20240301u), 2u);
    EXPECT_EQ(CMyTime::DiffDay(20230301u, 20230228u), 0u);
    EXPECT_EQ(CMyTime::DiffDay(20231231u, 20240101u), 1u);
    // 24 hours and 2 seconds apart, yet two dates apart: the time digits do not count.
    EXPECT_EQ(CMyTime::DiffDay(20240101235959ll, 20240103000001ll), 2u);
}

TEST_F(CMyTimeTest, DiffDayIgnoresDaylightSaving) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    EXPECT_EQ(CMyTime::DiffDay(20240330u, 20240331u), 1u);
    // Clocks go forward on 31 March, so these midnights are 47 hours apart; dividing by whole
    // 24-hour days would give 1.
    EXPECT_EQ(CMyTime::DiffDay(20240330u, 20240401u), 2u);
}

TEST_F(CMyTimeTest, TickComesFromTheEngineClockAndWraps) {
    uint32_t now = 0xfffffff0u;
    engine::Clock::setTickSource([&] { return now; });
    uint32_t start = GetTickCount();
    now += 0x20;
    // now has wrapped to 0x10; unsigned subtraction still gives 0x20.
    EXPECT_EQ(GetTickCount() - start, 0x20u);
}
