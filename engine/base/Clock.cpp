/*
 * Readings come from a replaceable function if one is set, otherwise from the system clocks.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {
namespace {
// Built on first use, so static initialisers elsewhere can already call it.
std::function<uint32_t()>& tickSource() {
    static std::function<uint32_t()> f;
    return f;
}
std::function<std::time_t()>& wallSource() {
    static std::function<std::time_t()> f;
    return f;
}
}  // namespace

uint32_t Clock::tickMs() {
    if (tickSource()) return tickSource()();
    using namespace std::chrono;
    // Keeps the low 32 bits: back to 0 after about 49.7 days.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::time_t Clock::wallTime() {
    if (wallSource()) return wallSource()();
    return std::time(nullptr);
}

void Clock::setTickSource(std::function<uint32_t()> source) { tickSource() = std::move(source); }
void Clock::setWallSource(std::function<std::time_t()> source) { wallSource() = std::move(source); }

}  // namespace engine
