#include "engine/scene/Layer.h"

#include "engine/gl/GLState.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    // The delegate base destructors unregister as well; this keeps the order plain.
    if (Director::hasInstance()) {
        unregisterWithTouchDispatcher();
        Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    }
}

// Switched off while running, the layer is held in its place rather than unregistered: registering it
// again would put it in front of everything registered since, its own children included, and a view
// switched off and on would then take every touch meant for the widgets inside it.
void Layer::setTouchEnabled(bool on) {
    if (m_touchEnabled == on) return;
    m_touchEnabled = on;
    if (!m_running) return;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (dispatcher->setDelegateHeld(this, !on)) return;
    if (on) registerWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addDelegate(this, m_touchPriority);
}

void Layer::unregisterWithTouchDispatcher() {
    if (Director::hasInstance()) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setKeypadEnabled(bool on) {
    if (m_keypadEnabled == on) return;
    m_keypadEnabled = on;
    if (!m_running) return;
    if (on)
        Director::getInstance()->getKeyDispatcher()->addDelegate(this);
    else
        Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) Director::getInstance()->getKeyDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Also a layer held in its place while switched off.
    unregisterWithTouchDispatcher();
    if (m_keypadEnabled) Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    layer->init();
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    Size size = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    // The base's colour and opacity hold the fill; its draw is the drawing layer's.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw() {
    if (m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    const Color3B& c = getDisplayedColor();
    fillRect(Vec2(0, 0), Vec2(m_contentSize.width, m_contentSize.height),
             Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getDisplayedOpacity() / 255.0f));
}

}  // namespace engine
