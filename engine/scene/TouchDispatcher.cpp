/*
 * Tracks the fingers that are down by id and offers each touch event to receivers through one
 * shared set that they may shrink. handleTouches() updates the tracking first, then walks a copy
 * of the entry list, so receivers can register, unregister or hold one another from a callback.
 * The alive and held flags are read just before each call, which makes such changes count within
 * the same event.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {

TouchDelegate::~TouchDelegate() {
    // A receiver may outlive the director; it then has nothing to unregister from and must not
    // call getInstance().
    if (Director::hasInstance()) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    for (auto& entry : m_entries) entry->alive = false;
}

void TouchDispatcher::addDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    // The held flag goes with the old entry, so registering again also lets a held receiver go.
    removeDelegate(delegate);
    auto entry = std::make_shared<Entry>(Entry{delegate, priority});
    // In front of every receiver of the same priority.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [priority](const std::shared_ptr<Entry>& e) { return e->priority >= priority; });
    // With priorities 0, 0, 5, a new 0 goes to index 0 and a new 5 to index 2.
    m_entries.insert(it, std::move(entry));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [delegate](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
    if (it == m_entries.end()) return;
    // An event being dispatched holds the entry and skips it from now on.
    (*it)->alive = false;
    m_entries.erase(it);
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& entry : m_entries) entry->alive = false;
    m_entries.clear();
}

bool TouchDispatcher::setDelegateHeld(TouchDelegate* delegate, bool held) {
    for (auto& entry : m_entries)
        if (entry->delegate == delegate) {
            entry->held = held;
            return true;
        }
    return false;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [delegate](const std::shared_ptr<Entry>& e) {
        return e->delegate == delegate && !e->held;
    });
}

bool TouchDispatcher::isHeld(const TouchDelegate* delegate) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [delegate](const std::shared_ptr<Entry>& e) {
        return e->delegate == delegate && e->held;
    });
}

void TouchDispatcher::handleTouches(Phase phase, int count, const int ids[], const Vec2 points[],
                                    bool deliver) {
    if (count <= 0 || !ids || !points) return;
    // Held for the whole event: a receiver may end a touch's life by unregistering or clearing.
    std::vector<RefPtr<Touch>> held;
    TouchSet set;
    for (int i = 0; i < count; ++i) {
        RefPtr<Touch> touch;
        auto it = m_touches.find(ids[i]);
        if (phase == Phase::Began) {
            auto* fresh = new Touch(ids[i], points[i]);
            touch = fresh;
            // Gives up the creation reference, leaving the touch owned by the RefPtrs alone.
            fresh->release();
            m_touches[ids[i]] = touch;
        } else {
            if (it == m_touches.end()) continue;
            touch = it->second;
            touch->moveTo(points[i]);
            // An ended touch leaves the map before delivery, so its id is free for a new
            // touch-down; held keeps the object alive for the receivers.
            if (phase == Phase::Ended || phase == Phase::Cancelled) m_touches.erase(it);
        }
        set.addObject(touch.get());
        held.push_back(std::move(touch));
    }
    // Checked only after tracking, so a finger that went down while dispatching was off is still
    // known when it moves later.
    if (!deliver || !m_dispatchEvents || set.empty()) return;

    std::vector<std::shared_ptr<Entry>> receivers = m_entries;
    for (auto& entry : receivers) {
        // A receiver that took the last touch ends the event for those behind it.
        if (set.empty()) break;
        if (!entry->alive || entry->held) continue;
        TouchDelegate* d = entry->delegate;
        switch (phase) {
            case Phase::Began:
                d->touchesBegan(set);
                break;
            case Phase::Moved:
                d->touchesMoved(set);
                break;
            case Phase::Ended:
                d->touchesEnded(set);
                break;
            case Phase::Cancelled:
                d->touchesCancelled(set);
                break;
        }
    }
}

}  // namespace engine
