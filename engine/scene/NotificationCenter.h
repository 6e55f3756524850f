#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Named notifications to observers on the rendering thread. Targets are not retained: an observer removes
// itself before it goes away.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // A target observes a name once; adding it again replaces its callback.
    void addObserver(Ref* target, Callback callback, const std::string& name);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    // Observers removed during a post are not called afterwards; observers added during one wait for the
    // next post.
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount() const { return m_observers.size(); }
    void resetForTests();

private:
    struct Observer {
        Ref* target;
        std::string name;
        Callback callback;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace engine
