#pragma once

#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

// A node of the design size that can receive whole touch sets and the back and menu keys. It is registered
// with the dispatchers only while it runs and the switch is on (switched off while it runs, it keeps its
// place in the touch dispatcher's order unoffered); it registers before its children enter, so that
// children are offered touches first.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();  // autoreleased
    bool init() override;
    ~Layer() override;

    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // The dispatcher's priority (lower values first); takes effect at the next registration.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    virtual void registerWithTouchDispatcher();
    void unregisterWithTouchDispatcher();

    virtual void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    void onEnter() override;
    void onExit() override;

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    int m_touchPriority = 0;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create();  // autoreleased, transparent black of the design size
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    void changeWidth(float width) { setContentSize(Size(width, m_contentSize.height)); }
    void changeHeight(float height) { setContentSize(Size(m_contentSize.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    // Fills the content rectangle with the displayed colour and opacity (straight-alpha blending).
    void draw() override;
};

}  // namespace engine
