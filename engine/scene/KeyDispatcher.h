#pragma once

#include <memory>
#include <vector>

namespace engine {

// A receiver of the back and menu keys. It unregisters itself when destroyed.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Only the receiver registered last gets a key: it is the front layer.
class KeyDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates() { m_delegates.clear(); }
    bool isRegistered(const KeypadDelegate* delegate) const;
    size_t delegateCount() const { return m_delegates.size(); }

    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Returns whether a receiver got the key.
    bool dispatchBack();
    bool dispatchMenu();

private:
    KeypadDelegate* front() const;
    std::vector<KeypadDelegate*> m_delegates;  // latest last
    bool m_dispatchEvents = true;
};

}  // namespace engine
