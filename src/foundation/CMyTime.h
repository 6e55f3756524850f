#pragma once

#include <cstdint>
#include <ctime>

// Wall-clock time and the packed decimal dates of the game server: YYYYMMDD, HHMMSS and YYYYMMDDhhmmss.
class CMyTime {
public:
    // The current time (engine::Clock's wall clock, which tests can fix).
    CMyTime();
    explicit CMyTime(std::time_t t) : m_Time(t) {}

    // Local-time parts of the stored time; -1 when the conversion fails.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    uint64_t GetAllTime() const;
    std::time_t GetTime() const { return m_Time; }

    // Parts of a packed date.
    static int GetYear(unsigned date) { return static_cast<int>(date / 10000); }
    static int GetMonth(unsigned date) { return static_cast<int>(date / 100 % 100); }
    static int GetDay(unsigned date) { return static_cast<int>(date % 100); }

    // A server text "Y-M-D h:m:s" as a packed date or time; 0 (and a line on stderr) when it does not read.
    static int GetConvertTimeStringDay(const char* text);
    static int GetConvertTimeStringTime(const char* text);

    // Whole days from the first packed date to the second; 0 when the second is earlier.
    static unsigned DiffDay(unsigned from, unsigned to);
    // The same for two full time stamps.
    static unsigned DiffDay(long long from, long long to);

private:
    bool Local(std::tm& out) const;
    std::time_t m_Time;
};

// Milliseconds of a wrapping 32-bit tick; compare two ticks only by unsigned subtraction.
uint32_t GetTickCount();
