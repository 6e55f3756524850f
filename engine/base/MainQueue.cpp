#include "engine/base/MainQueue.h"

namespace engine {

MainQueue& MainQueue::getInstance() {
    // Never destroyed: worker and look-up threads may still post while the process's statics go.
    static MainQueue& queue = *new MainQueue;
    return queue;
}

void MainQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.push_back(std::move(work));
}

void MainQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_work);
    }
    for (auto& work : batch) work();
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_work.size();
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.clear();
}

}  // namespace engine
