/*
 * Keeps one handler list per event bit and calls the matching handlers when events are sent.
 * Target/selector pairs and function handlers share the same entry type: the registering methods
 * append entries to the list of each bit in the mask, and the removing ones mark an entry dead
 * before erasing it. That mark is what a running dispatch sees, since it walks a copy of the list.
 * The state flags only feed getState and the needsLayout hook; sending does not consult them, so a
 * caller that wants a disabled control silent must check first.
 */
#include "engine/widgets/Control.h"

#include <algorithm>

#include "engine/scene/Touch.h"

namespace engine {

Control* Control::create() {
    auto* control = new Control();
    control->init();
    control->autorelease();
    return control;
}

bool Control::init() {
    if (!Layer::init()) return false;
    // The fields are set directly, not through the virtual setters, so no subclass layout runs
    // while the object is still being initialised.
    m_enabled = true;
    m_selected = false;
    m_highlighted = false;
    return true;
}

Control::~Control() {
    removeAllHandlers();
}

void Control::setEnabled(bool enabled) {
    m_enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    needsLayout();
}

// The flags are independent, so a hidden one is not lost: a selected control that is disabled
// reports disabled, and selected again once enabled.
ControlState Control::getState() const {
    if (!m_enabled) return kControlStateDisabled;
    if (m_highlighted) return kControlStateHighlighted;
    if (m_selected) return kControlStateSelected;
    return kControlStateNormal;
}

int Control::bitIndex(unsigned eventBit) {
    // A power of two shares no bit with itself minus one. 32 & 31 is 0, so 32 goes on to give
    // index 5; 48 & 47 is 32, so the mask 48 gives -1. So does 32768, which lies above the last
    // list.
    if (eventBit == 0 || (eventBit & (eventBit - 1)) != 0) return -1;
    for (int i = 0; i < kControlEventBitCount; ++i)
        if (eventBit == (1u << i)) return i;
    return -1;
}

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action, unsigned events) {
    if (!target || !action) return;
    for (int i = 0; i < kControlEventBitCount; ++i) {
        if (!(events & (1u << i))) continue;
        auto& list = m_handlers[i];
        // Function handlers are skipped in the comparison, as they cannot be compared for
        // equality.
        bool present = std::any_of(list.begin(), list.end(), [&](const std::shared_ptr<Entry>& e) {
            return !e->fn && e->target == target && e->action == action;
        });
        if (present) continue;
        auto entry = std::make_shared<Entry>();
        entry->target = target;
        entry->action = action;
        list.push_back(std::move(entry));
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action,
                                                     unsigned events) {
    for (int i = 0; i < kControlEventBitCount; ++i) {
        if (!(events & (1u << i))) continue;
        auto& list = m_handlers[i];
        for (auto it = list.begin(); it != list.end();) {
            const Entry& e = **it;
            // With a null target function handlers go too; with a target given they stay, whatever
            // the action.
            bool match = !target || (!e.fn && e.target == target && (!action || e.action == action));
            if (match) {
                (*it)->alive = false;
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

int Control::addHandlerForControlEvents(Handler handler, unsigned events) {
    if (!handler) return 0;
    // One id covers the entries of all bits in the mask, so a single removeHandler call drops them
    // together.
    int id = m_nextHandlerId++;
    for (int i = 0; i < kControlEventBitCount; ++i) {
        if (!(events & (1u << i))) continue;
        auto entry = std::make_shared<Entry>();
        entry->fn = handler;
        entry->id = id;
        m_handlers[i].push_back(std::move(entry));
    }
    return id;
}

void Control::removeHandler(int id) {
    // Target/selector entries keep id 0, so without this check removeHandler(0) would erase them
    // all.
    if (id == 0) return;
    for (auto& list : m_handlers) {
        for (auto it = list.begin(); it != list.end();) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Control::removeAllHandlers() {
    for (auto& list : m_handlers) {
        for (auto& e : list) e->alive = false;
        list.clear();
    }
}

bool Control::hasHandlerForEvent(unsigned eventBit) const {
    return handlerCount(eventBit) > 0;
}

size_t Control::handlerCount(unsigned eventBit) const {
    int i = bitIndex(eventBit);
    return i < 0 ? 0 : m_handlers[i].size();
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A handler may release the last reference to us (a screen closing on a click).
    RefPtr<Control> keep(this);
    for (int i = 0; i < kControlEventBitCount; ++i) {
        unsigned bit = 1u << i;
        if (!(events & bit) || m_handlers[i].empty()) continue;
        // Copied when the loop reaches the bit. A handler added meanwhile to this bit waits for
        // the next send, but one added to a higher bit of the same mask is still called in this
        // one. The shared pointers keep erased entries readable for the alive check.
        std::vector<std::shared_ptr<Entry>> snapshot = m_handlers[i];
        for (auto& entry : snapshot) {
            if (!entry->alive) continue;
            if (entry->fn) {
                Handler fn = entry->fn;  // the entry may be dropped while it runs
                fn(this, bit);
            } else if (entry->action) {
                (entry->target->*(entry->action))(this, bit);
            }
        }
    }
}

Vec2 Control::getTouchLocation(Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

bool Control::isTouchInside(Touch* touch) const {
    if (!touch) return false;
    Vec2 p = m_parent ? m_parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return boundingBox().containsPoint(p);
}

}  // namespace engine
