#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

// Seams for time, so that tests can fix the tick and the wall clock.
class Clock {
public:
    // Milliseconds from a monotonic source; wraps like a 32-bit tick.
    static uint32_t tickMs();
    // Seconds since the epoch.
    static std::time_t wallTime();

    // Tests replace the sources; an empty function restores the real one.
    static void setTickSource(std::function<uint32_t()> source);
    static void setWallSource(std::function<std::time_t()> source);
};

}  // namespace engine
