#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class Touch;

// Event bits of a control. The engine sends the touch events itself; the higher bits are free for widgets
// (the scroll view sends kControlEventScrollAnimationEnded when an animated move ends).
enum ControlEvent : unsigned {
    kControlEventTouchDown = 1 << 0,
    kControlEventTouchDragInside = 1 << 1,
    kControlEventTouchDragOutside = 1 << 2,
    kControlEventTouchDragEnter = 1 << 3,
    kControlEventTouchDragExit = 1 << 4,
    kControlEventTouchUpInside = 1 << 5,
    kControlEventTouchUpOutside = 1 << 6,
    kControlEventTouchCancel = 1 << 7,
    kControlEventValueChanged = 1 << 8,
    kControlEventScrollAnimationEnded = 1 << 13,
};
// Only the fifteen lowest bits (1 .. 16384) carry handlers.
constexpr int kControlEventBitCount = 15;
constexpr unsigned kControlEventAllBits = (1u << kControlEventBitCount) - 1;

enum ControlState : unsigned {
    kControlStateNormal = 1 << 0,
    kControlStateHighlighted = 1 << 1,
    kControlStateDisabled = 1 << 2,
    kControlStateSelected = 1 << 3,
};

class Control;
using SEL_ControlHandler = void (Ref::*)(Ref* sender, unsigned event);
#define cccontrol_selector(SELECTOR) static_cast<engine::SEL_ControlHandler>(&SELECTOR)

// A layer with enabled, selected and highlighted states that sends control events to handlers registered per
// event bit. Targets are not retained: a screen registers on its own widgets, and retaining it would keep
// both alive. A target must remove its handlers (or outlive the control).
class Control : public Layer {
public:
    using Handler = std::function<void(Ref* sender, unsigned event)>;

    static Control* create();  // autoreleased
    bool init() override;
    ~Control() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    // The state as one value: disabled wins, then highlighted, then selected.
    ControlState getState() const;
    // Hook for subclasses that lay themselves out by state.
    virtual void needsLayout() {}

    // One handler for each set bit of the mask (bits above the fifteenth are ignored). The same target and
    // selector are registered once per bit.
    void addTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action, unsigned events);
    // A null action removes every handler of the target for these bits; a null target every handler of them.
    void removeTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action, unsigned events);
    // Returns an id for removeHandler.
    int addHandlerForControlEvents(Handler handler, unsigned events);
    void removeHandler(int id);
    void removeAllHandlers();
    // Whether a handler is registered for this bit value (1, 2, 4 ... 16384).
    bool hasHandlerForEvent(unsigned eventBit) const;
    size_t handlerCount(unsigned eventBit) const;

    // Calls the handlers of each set bit, lowest bit first, each in the order registered, with the bit's
    // value. Handlers may add or remove handlers or release the control: a handler removed during the
    // dispatch is not called any more, one added is called from the next dispatch on.
    virtual void sendActionsForControlEvents(unsigned events);

    // The touch in this node's space, and whether it lies in the bounding box (taken in the parent's space).
    Vec2 getTouchLocation(Touch* touch) const;
    virtual bool isTouchInside(Touch* touch) const;

protected:
    struct Entry {
        Ref* target = nullptr;
        SEL_ControlHandler action = nullptr;
        Handler fn;
        int id = 0;
        bool alive = true;
    };
    static int bitIndex(unsigned eventBit);

    std::array<std::vector<std::shared_ptr<Entry>>, kControlEventBitCount> m_handlers;
    int m_nextHandlerId = 1;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
};

}  // namespace engine
