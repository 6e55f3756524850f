#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Touch.h"

namespace engine {

// A receiver of whole touch sets. It unregisters itself when destroyed.
class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual void touchesBegan(TouchSet& touches) {}
    virtual void touchesMoved(TouchSet& touches) {}
    virtual void touchesEnded(TouchSet& touches) {}
    virtual void touchesCancelled(TouchSet& touches) {}
};

// Offers each touch event to the registered receivers: lower priority values first, and among equal
// priorities the one registered last first. All receivers of one event share one set.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    TouchDispatcher();
    ~TouchDispatcher();

    // Registering a receiver again moves it to the front of its priority. A receiver added during an event
    // is offered the next event; one removed during an event is not called again.
    void addDelegate(TouchDelegate* delegate, int priority = 0);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // A held receiver keeps its place but is offered nothing until it is let go again; false for one that
    // is not registered. Switching a receiver off and on this way never moves it in front of receivers
    // registered after it (the widgets inside a view stay in front of the view).
    bool setDelegateHeld(TouchDelegate* delegate, bool held);
    // Registered and not held.
    bool isRegistered(const TouchDelegate* delegate) const;
    bool isHeld(const TouchDelegate* delegate) const;
    size_t delegateCount() const { return m_entries.size(); }

    // While off, events are dropped (the touches are still tracked).
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Touches in design points; deliver false only tracks them. Ids unknown to a move or an end are ignored;
    // a touch-down with an id that is down already starts that touch again.
    void handleTouches(Phase phase, int count, const int ids[], const Vec2 points[], bool deliver = true);
    // Forgets all touches that are down.
    void clearTouches() { m_touches.clear(); }

private:
    struct Entry {
        TouchDelegate* delegate;
        int priority;
        bool alive = true;
        bool held = false;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::map<int, RefPtr<Touch>> m_touches;
    bool m_dispatchEvents = true;
};

}  // namespace engine
