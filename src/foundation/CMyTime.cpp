/*
 * Reads the wall clock once, at construction, and serves the local calendar fields from that
 * stored moment, so fields read from one object belong together. The other functions mostly work
 * on packed decimal dates, parsing text into them and counting the days between them.
 */
#include "foundation/CMyTime.h"

#include <cstdio>

#include "engine/base/Clock.h"

CMyTime::CMyTime() : m_Time(engine::Clock::wallTime()) {}

// localtime_r writes into the caller's struct, not a shared static one. On false the field getters
// answer -1 and GetAllTime answers 0.
bool CMyTime::Local(std::tm& out) const {
    std::time_t t = m_Time;
    return localtime_r(&t, &out) != nullptr;
}

int CMyTime::GetYear() const {
    std::tm tm{};
    return Local(tm) ? tm.tm_year + 1900 : -1;
}
int CMyTime::GetMonth() const {
    std::tm tm{};
    return Local(tm) ? tm.tm_mon + 1 : -1;
}
int CMyTime::GetDay() const {
    std::tm tm{};
    return Local(tm) ? tm.tm_mday : -1;
}
int CMyTime::GetHour() const {
    std::tm tm{};
    return Local(tm) ? tm.tm_hour : -1;
}
int CMyTime::GetMinute() const {
    std::tm tm{};
    return Local(tm) ? tm.tm_min : -1;
}
int CMyTime::GetSecond() const {
    std::tm tm{};
    return Local(tm) ? tm.tm_sec : -1;
}

uint64_t CMyTime::GetAllTime() const {
    std::tm tm{};
    if (!Local(tm)) return 0;
    // Places the fields side by side as decimal digits: 2024-03-05 14:07:09 becomes
    // 20240305140709, which needs 64 bits and sorts by time.
    return static_cast<uint64_t>(tm.tm_year + 1900) * 10000000000ull +
           static_cast<uint64_t>(tm.tm_mon + 1) * 100000000ull +
           static_cast<uint64_t>(tm.tm_mday) * 1000000ull + static_cast<uint64_t>(tm.tm_hour) * 10000ull +
           static_cast<uint64_t>(tm.tm_min) * 100ull + static_cast<uint64_t>(tm.tm_sec);
}

namespace {
bool ScanTime(const char* text, int v[6]) {
    if (!text) {
        std::fprintf(stderr, "GetConvertTimeString-string is null!!\n");
        return false;
    }
    int n = std::sscanf(text, "%d-%d-%d %d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    // All six numbers must be present, even for callers that use three; their ranges are not
    // checked.
    if (n < 6) {
        std::fprintf(stderr, "GetConvertTimeString-value is wrong format(%s), scan-count(%d)\n", text,
                     n < 0 ? 0 : n);
        return false;
    }
    return true;
}

// Midnight of a packed date in seconds, daylight saving off.
long long Midnight(unsigned date) {
    std::tm tm{};
    tm.tm_year = CMyTime::GetYear(date) - 1900;
    tm.tm_mon = CMyTime::GetMonth(date) - 1;
    tm.tm_mday = CMyTime::GetDay(date);
    // Asking for standard time on both dates keeps a clock change between them from shortening a
    // day to 23 hours, which DiffDay's division would drop.
    tm.tm_isdst = 0;
    return static_cast<long long>(std::mktime(&tm));
}
}  // namespace

int CMyTime::GetConvertTimeStringDay(const char* text) {
    int v[6] = {};
    if (!ScanTime(text, v)) return 0;
    return static_cast<int>(static_cast<long long>(v[0]) * 10000 + static_cast<long long>(v[1]) * 100 + v[2]);
}

int CMyTime::GetConvertTimeStringTime(const char* text) {
    int v[6] = {};
    if (!ScanTime(text, v)) return 0;
    // 14:07:09 gives 140709. Midnight gives 0, the same as a failed scan.
    return static_cast<int>(static_cast<long long>(v[3]) * 10000 + static_cast<long long>(v[4]) * 100 + v[5]);
}

unsigned CMyTime::DiffDay(unsigned from, unsigned to) {
    if (to < from) return 0;
    long long diff = Midnight(to) - Midnight(from);
    if (diff < 0) return 0;
    // From 20240228 to 20240301 is 172800 seconds, so 2 days.
    return static_cast<unsigned>(static_cast<unsigned long long>(diff) / 86400u);
}

unsigned CMyTime::DiffDay(long long from, long long to) {
    // Cuts off the six time digits, so 23:59 to 00:01 the next day counts as 1.
    return DiffDay(static_cast<unsigned>(from / 1000000), static_cast<unsigned>(to / 1000000));
}

uint32_t GetTickCount() {
    return engine::Clock::tickMs();
}
