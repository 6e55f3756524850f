/*
 * Calls named callbacks synchronously, in the order they were added, from one list that belongs to
 * a process-wide instance. A post walks its own copy of the matching shared entries, and removal
 * clears an entry's alive flag before dropping it from the list, which is how a running post knows
 * to skip it.
 */
#include "engine/scene/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name) {
    if (!callback) return;
    removeObserver(target, name);
    // Replacing a callback therefore also moves the target to the end of the call order.
    m_observers.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        o->alive = false;
        return true;
    });
}

void NotificationCenter::removeAllObservers(Ref* target) {
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->alive = false;
        return true;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> matching;
    for (auto& o : m_observers)
        if (o->name == name) matching.push_back(o);
    for (auto& o : matching)
        if (o->alive) o->callback(object);
}

void NotificationCenter::resetForTests() {
    for (auto& o : m_observers) o->alive = false;
    m_observers.clear();
}

}  // namespace engine
