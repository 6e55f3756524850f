#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from other threads (transfers, texture loads, host callbacks); the director runs it on the
// rendering thread at the start of the next frame. The only lock of the engine.
class MainQueue {
public:
    static MainQueue& getInstance();
    void post(std::function<void()> work);
    // Runs what was posted before the call; work posted while running waits for the next drain.
    void drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_work;
};

}  // namespace engine
