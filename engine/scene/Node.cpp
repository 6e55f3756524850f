/*
 * Implements a tree of retained nodes that carries transforms, colour, opacity, running state and
 * drawing from parent to child. A child enters through addChild, which takes a reference and
 * passes on cascaded colours, and leaves through the remove methods, which undo this. Running
 * state decides whether timers and actions handed to the director's scheduler and action manager
 * start paused; onEnter resumes them and onExit pauses them. Visiting draws the tree in z order
 * and keeps the accumulated transforms on one static stack shared by all nodes, so pushes and pops
 * must balance.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/render/Shader.h"
#include "engine/render/Stencil.h"

namespace engine {

namespace {

// Order of arrival for children: ties of z order keep the order in which children came (or were reordered).
unsigned s_globalOrderOfArrival = 1;

// The node-to-world transform of the nodes being visited, innermost last.
std::vector<AffineTransform>& visitStack() {
    // The identity at the bottom lets back() be read outside a visit too, and acts as the parent
    // transform of the root node.
    static std::vector<AffineTransform> stack{AffineTransform::identity()};
    return stack;
}

// Lower z first, then earlier arrival: z -1 with arrival 9 comes before z 0 with arrival 5, which
// comes before z 0 with arrival 7. Insertion and sortAllChildren must share this order, since the
// binary search in insertChild relies on it.
bool comesBefore(const Node* a, const Node* b) {
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Nodes can outlive the director at process exit; then there is nothing left to unschedule.
Scheduler* scheduler() {
    return Director::hasInstance() ? Director::getInstance()->getScheduler() : nullptr;
}
ActionManager* actionManager() {
    return Director::hasInstance() ? Director::getInstance()->getActionManager() : nullptr;
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::Node() = default;

// Children held by someone else outlive this node, so their parent pointer is cleared before the
// reference is dropped. No exit callbacks or cleanup run on the children from here.
Node::~Node() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
    std::vector<Node*> children;
    children.swap(m_children);
    for (Node* child : children) {
        child->m_parent = nullptr;
        child->release();
    }
    if (m_shaderProgram) m_shaderProgram->release();
}

const AffineTransform& Node::getVisitTransform() {
    return visitStack().back();
}

// --- tree

void Node::addChild(Node* child) {
    // The check has to come before the forwarding call, whose arguments already read the child's
    // fields.
    if (!child) return;
    addChild(child, child->m_zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child) return;
    addChild(child, zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // A node that already has a parent is left where it is; it must be removed there before it can
    // be added here.
    if (!child || child->m_parent) return;
    // Adding an ancestor (or the node itself) would make a cycle.
    for (const Node* p = this; p; p = p->m_parent)
        if (p == child) return;
    // The list holds raw pointers, so this is the reference by which the parent owns the child.
    // releaseDetached or the destructor gives it back.
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    child->m_parent = this;
    // Cascaded values are passed down before onEnter, so the child's callbacks already see its
    // displayed colour and opacity. A parent that is already running then takes the child through
    // both enter steps at once.
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The fresh arrival number puts the child behind its equals: with children of z 0, 0, 5, a new
// child of z 0 goes in at index 2. The list must already be sorted for the search to hold.
void Node::insertChild(Node* child, int z) {
    child->m_zOrder = z;
    child->m_orderOfArrival = s_globalOrderOfArrival++;
    auto it = std::upper_bound(m_children.begin(), m_children.end(), child, comesBefore);
    m_children.insert(it, child);
}

// Exit callbacks and cleanup run while the child is still listed and still has its parent, so they
// can use both. With cleanup false, timers and actions are only paused by onExit and go on when
// the node enters a tree again.
void Node::removeChild(Node* child, bool cleanup) {
    if (getChildIndex(child) < 0) return;
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The callbacks above may have changed the list.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // A callback that removed the child has already dropped the parent's reference; a second
    // release would take one that belongs to somebody else.
    if (it == m_children.end()) return;
    m_children.erase(it);
    releaseDetached(child);
}

// The child's own colour and opacity become the displayed ones again, as no parent tints it now.
// The release comes last because it may destroy the child.
void Node::releaseDetached(Node* child) {
    child->m_parent = nullptr;
    child->m_displayedColor = child->m_realColor;
    child->m_displayedOpacity = child->m_realOpacity;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // With the list emptied first, a callback that calls removeChild finds nothing and returns, so
    // each child is released once. Children added by a callback go into the new list and stay.
    children.swap(m_children);
    for (Node* child : children) {
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        releaseDetached(child);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByTagRecursive(int tag) const {
    if (Node* found = getChildByTag(tag)) return found;
    for (Node* child : m_children)
        if (Node* found = child->getChildByTagRecursive(tag)) return found;
    return nullptr;
}

int Node::getChildIndex(const Node* child) const {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

// The parent's reference stays in force while the child is out of the list, and no enter or exit
// callback runs. The child gets a new arrival number even for an unchanged z, which moves it
// behind its equals, so it is drawn after them.
void Node::reorderChild(Node* child, int zOrder) {
    int index = getChildIndex(child);
    if (index < 0) return;
    m_children.erase(m_children.begin() + index);
    insertChild(child, zOrder);
}

void Node::sortAllChildren() {
    // Children are kept sorted on insertion; this catches orders of arrival set from outside.
    if (!std::is_sorted(m_children.begin(), m_children.end(), comesBefore))
        std::stable_sort(m_children.begin(), m_children.end(), comesBefore);
}

// With a parent, the list is reordered at once. Without one, the value is just stored, and
// addChild(child) uses it later.
void Node::setZOrder(int z) {
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

// --- geometry

void Node::setPosition(const Vec2& position) {
    m_position = position;
}

// The anchor in points is cached, so this and setContentSize both have to recompute it: size 200 x
// 100 with anchor (0.5, 0.5) gives (100, 50).
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    m_anchorPointInPoints = Vec2(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    m_anchorPointInPoints = Vec2(size.width * m_anchorPoint.x, size.height * m_anchorPoint.y);
}

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
}
void Node::setScaleX(float sx) {
    m_scaleX = sx;
}
void Node::setScaleY(float sy) {
    m_scaleY = sy;
}

void Node::setRotation(float degrees) {
    m_rotationX = degrees;
    m_rotationY = degrees;
}
void Node::setRotationX(float degrees) {
    m_rotationX = degrees;
}
void Node::setRotationY(float degrees) {
    m_rotationY = degrees;
}

// A rotation of 90 with scale 1 gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) goes to (0,
// -1): from right to down, which is clockwise.
AffineTransform Node::nodeToParentTransform() const {
    // Clockwise with y up: the y rotation turns the x axis, the x rotation turns the y axis.
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_rotationX != 0 || m_rotationY != 0) {
        float rx = degreesToRadians(m_rotationX), ry = degreesToRadians(m_rotationY);
        cx = std::cos(rx);
        sx = std::sin(rx);
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    AffineTransform t;
    t.a = cy * m_scaleX;
    t.b = -sy * m_scaleX;
    t.c = sx * m_scaleY;
    t.d = cx * m_scaleY;
    // Rotation and scale are about the anchor; the anchor sits on the position unless it is ignored for
    // positioning, in which case the node's origin does.
    const Vec2& ap = m_anchorPointInPoints;
    Vec2 origin = m_position;
    if (m_ignoreAnchorPointForPosition) origin += ap;
    // The translation is chosen so that the anchor lands on origin. For size 100 x 50, anchor
    // (0.5, 0.5), scale 2 and position (200, 100), the anchor in points is (50, 25) and the
    // translation (100, 50), which sends the anchor to (200, 100). With the anchor ignored, origin
    // is (250, 125) and the translation (150, 75).
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

// Ancestors go on the left, the same order as in visit. The result is computed afresh from the
// parent chain, so it works outside a visit but doesn't include a transform set by
// pushVisitTransform.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}
// The input counts from the anchor, so adding the anchor turns it into node coordinates: with the
// anchor at (50, 25), the input (0, 0) stands for (50, 25). convertToNodeSpaceAR subtracts it
// again.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Rect Node::worldBoundingBox() const {
    Rect content(0, 0, m_contentSize.width, m_contentSize.height);
    if (m_contentSize.width <= 0 || m_contentSize.height <= 0) return content;
    return nodeToWorldTransform().apply(content);
}

// --- visibility and colour

bool Node::isAllParentsVisible() const {
    for (const Node* p = this; p; p = p->m_parent)
        if (!p->m_visible) return false;
    return true;
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    // White leaves a colour unchanged when multiplied in, so it stands for a missing parent or one
    // that doesn't cascade. setOpacity uses 255 in the same way.
    Color3B parentColor = Color3B::WHITE();
    if (m_parent && m_parent->m_cascadeColor) parentColor = m_parent->m_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    uint8_t parentOpacity = 255;
    if (m_parent && m_parent->m_cascadeOpacity) parentOpacity = m_parent->m_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

// Channels multiply as fractions of 255 and round down: 200 under a parent's 128 gives 25600 / 255
// = 100. The product is computed as int, so it can't overflow, and the walk down stops at a node
// that doesn't cascade.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor.r = static_cast<uint8_t>(m_realColor.r * parentColor.r / 255);
    m_displayedColor.g = static_cast<uint8_t>(m_realColor.g * parentColor.g / 255);
    m_displayedColor.b = static_cast<uint8_t>(m_realColor.b * parentColor.b / 255);
    if (m_cascadeColor)
        for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (m_cascadeOpacity)
        for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool on) {
    if (m_cascadeColor == on) return;
    m_cascadeColor = on;
    // Switching off sends white, which takes this node's tint out of the children and leaves them
    // their own colours.
    Color3B passOn = on ? m_displayedColor : Color3B::WHITE();
    for (Node* child : m_children) child->updateDisplayedColor(passOn);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (m_cascadeOpacity == on) return;
    m_cascadeOpacity = on;
    uint8_t passOn = on ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(passOn);
}

// --- life cycle

namespace {
// Children may add or remove children from their callbacks; walk a retained copy.
template <typename F>
void forEachChild(const std::vector<Node*>& children, F f) {
    std::vector<RefPtr<Node>> copy(children.begin(), children.end());
    for (auto& child : copy) f(child.get());
}
}  // namespace

void Node::onEnter() {
    // Set before the walk: a child added by a callback isn't in the copy, so addChild has to see a
    // running parent and enter it. The parent test skips children that a callback has removed
    // meanwhile.
    m_running = true;
    forEachChild(m_children, [this](Node* child) {
        if (child->m_parent == this) child->onEnter();
    });
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(m_children, [this](Node* child) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChild(m_children, [this](Node* child) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the walk, so that a child added by an exit callback isn't entered by a parent
    // that is leaving.
    m_running = false;
    forEachChild(m_children, [this](Node* child) {
        if (child->m_parent == this) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(m_children, [](Node* child) { child->cleanup(); });
}

// --- drawing

void Node::visit() {
    // A hidden node skips its whole subtree, and its draw transform keeps the value of its last
    // visit.
    if (!m_visible) return;
    sortAllChildren();
    auto& stack = visitStack();
    m_drawTransform = stack.back().concat(nodeToParentTransform());
    stack.push_back(m_drawTransform);
    gl::StencilValues savedStencil;
    if (m_stencilRefEnabled) {
        // The values in force are saved rather than reset to a default, so a node with its own
        // stencil reference inside another one's subtree gives the outer values back.
        savedStencil = gl::getStencilValues();
        gl::stencilFunc(m_stencilFunc, Stencil::kNodeRefBase + m_stencilRef, m_stencilMask);
    }
    // By index: a draw or a child's visit may change the list.
    size_t i = 0;
    // Children with z below 0 go under this node's own drawing: for z -1, 0, 3 the order is -1,
    // this node, 0, 3. The second loop goes on from the same index.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit();
    draw();
    for (; i < m_children.size(); ++i) m_children[i]->visit();
    if (m_stencilRefEnabled) gl::stencilFunc(savedStencil.func, savedStencil.ref, savedStencil.valueMask);
    stack.pop_back();
}

// The next visit takes the pushed transform as its parent's, so it must be complete up to world
// space. Each push needs its popVisitTransform.
void Node::pushVisitTransform(const AffineTransform& parentToWorld) {
    visitStack().push_back(parentToWorld);
}

void Node::popVisitTransform() {
    // The root entry stays.
    if (visitStack().size() > 1) visitStack().pop_back();
}

void Node::setShaderProgram(GLProgram* program) {
    // Setting the same program again leaves its reference count alone. Null drops the held
    // program.
    if (program == m_shaderProgram) return;
    if (program) program->retain();
    if (m_shaderProgram) m_shaderProgram->release();
    m_shaderProgram = program;
}

// This only stores values; visit applies them. visit looks at the enabled flag alone, so
// setStencilInUse changes the mark without changing the drawing.
void Node::updateStencilRef(bool enable, unsigned func, int ref, unsigned mask) {
    m_stencilRefEnabled = enable;
    m_stencilInUse = enable;
    m_stencilFunc = func;
    m_stencilRef = ref;
    m_stencilMask = mask;
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that isn't running the action is added paused, and onEnter starts it. Without a
    // director nothing is started, yet the action is still returned.
    if (ActionManager* am = actionManager()) am->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (ActionManager* am = actionManager()) am->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* am = actionManager()) am->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* am = actionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

unsigned Node::getNumberOfRunningActions() const {
    ActionManager* am = actionManager();
    return am ? am->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- timers

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain pointer to this node, which is why the destructor has to
    // unschedule everything for it.
    if (Scheduler* s = scheduler())
        s->scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = scheduler()) s->unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    if (!selector) return;
    // As with actions, a timer set before the node runs waits paused until onEnter.
    if (Scheduler* s = scheduler()) s->schedule(selector, this, interval, repeat, delay, !m_running);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (!selector) return;
    if (Scheduler* s = scheduler()) s->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    Scheduler* s = scheduler();
    return s && selector && s->isScheduled(selector, this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    if (!callback) return;
    if (Scheduler* s = scheduler())
        s->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->unschedule(key, this);
}

void Node::unscheduleAllSelectors() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
}

// Pausing keeps timers and actions registered, unlike cleanup, which removes them.
void Node::pauseSchedulerAndActions() {
    if (Scheduler* s = scheduler()) s->pauseTarget(this);
    if (ActionManager* am = actionManager()) am->pauseTarget(this);
}

// Running state isn't checked here, and onEnter calls this too, so a pause made by hand ends when
// the node enters again.
void Node::resumeSchedulerAndActions() {
    if (Scheduler* s = scheduler()) s->resumeTarget(this);
    if (ActionManager* am = actionManager()) am->resumeTarget(this);
}

}  // namespace engine
