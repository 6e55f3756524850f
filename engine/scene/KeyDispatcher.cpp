/*
 * Keeps plain, unowned pointers to key receivers and passes a back or menu key to the one at the
 * end of the list, unless dispatching is switched off.
 */
#include "engine/scene/KeyDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {

KeypadDelegate::~KeypadDelegate() {
    if (Director::hasInstance()) Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
}

void KeyDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    // Erasing first keeps a pointer from being listed twice: with A, B listed, adding A again
    // gives B, A, and A gets the next key.
    removeDelegate(delegate);
    m_delegates.push_back(delegate);
}

void KeyDispatcher::removeDelegate(KeypadDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

bool KeyDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

KeypadDelegate* KeyDispatcher::front() const {
    if (!m_dispatchEvents || m_delegates.empty()) return nullptr;
    return m_delegates.back();
}

bool KeyDispatcher::dispatchBack() {
    KeypadDelegate* d = front();
    if (!d) return false;
    d->keyBackClicked();
    return true;
}

bool KeyDispatcher::dispatchMenu() {
    KeypadDelegate* d = front();
    if (!d) return false;
    d->keyMenuClicked();
    return true;
}

}  // namespace engine
