#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;
class GLProgram;
class Scene;

constexpr int kNodeTagInvalid = -1;

// A node of the scene graph. Children are retained; they are ordered by z order, then by the order in which
// they were added (or last reordered).
class Node : public Ref {
public:
    static Node* create();  // autoreleased
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // cleanup stops the child's actions and timers (and those of its subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    // Depth-first search of the whole subtree (children first, then their subtrees, in order).
    Node* getChildByTagRecursive(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    // Position in the children list, -1 when not a child.
    int getChildIndex(const Node* child) const;
    Node* getParent() const { return m_parent; }
    void setParent(Node* parent) { m_parent = parent; }
    virtual void reorderChild(Node* child, int zOrder);
    // Sorts by (z order, order of arrival); called before visiting.
    virtual void sortAllChildren();

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    // Sets the z order as the parent would see it; the parent re-sorts before the next visit.
    void setZOrder(int z);
    unsigned getOrderOfArrival() const { return m_orderOfArrival; }
    void setOrderOfArrival(unsigned order) { m_orderOfArrival = order; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    Ref* getUserObject() const { return m_userObject.get(); }
    void setUserObject(Ref* object) { m_userObject = object; }

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    // The anchor in points (anchor point times content size).
    const Vec2& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    // The x scale; meaningful as "the scale" when both are equal.
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Clockwise degrees; setRotation sets both the x and the y rotation.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotationX; }
    virtual void setRotationX(float degrees);
    virtual void setRotationY(float degrees);
    float getRotationX() const { return m_rotationX; }
    float getRotationY() const { return m_rotationY; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // Relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    // The content rectangle in world space; (0, 0, width, height) when the width or the height is 0 or less.
    Rect worldBoundingBox() const;

    // --- visibility and colour
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // This node and every ancestor is visible.
    bool isAllParentsVisible() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    // The parent's displayed colour or opacity changed: recompute ours and pass it on when cascading.
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- life cycle: callable by hand on a node outside the running scene, so that its timers and
    // actions run
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops the actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- drawing: visit walks the tree (children with z < 0, this node's draw, the rest)
    virtual void visit();
    virtual void draw() {}
    // The node-to-world transform of the current visit (valid inside draw).
    const AffineTransform& getDrawTransform() const { return m_drawTransform; }
    // The transform of the node being visited (identity outside a visit).
    static const AffineTransform& getVisitTransform();
    // Visits a node outside its own place in the tree (a stencil mask under its pane): the transform that its
    // visit takes as its parent's.
    static void pushVisitTransform(const AffineTransform& parentToWorld);
    static void popVisitTransform();
    // The program this node draws with; null draws with the engine's default for its kind.
    GLProgram* getShaderProgram() const { return m_shaderProgram; }
    void setShaderProgram(GLProgram* program);
    // Stencil operations of a node: while enabled, this node and its subtree are drawn with the stencil
    // function `func`, the reference Stencil::kNodeRefBase + ref and the value mask `mask` (the previous
    // function comes back after the subtree). Enabling marks the stencil as in use; disabling clears the
    // mark.
    void updateStencilRef(bool enable, unsigned func, int ref, unsigned mask);
    bool isStencilInUse() const { return m_stencilInUse; }
    void setStencilInUse(bool inUse) { m_stencilInUse = inUse; }
    bool isStencilRefEnabled() const { return m_stencilRefEnabled; }

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned getNumberOfRunningActions() const;

    // --- timers (through the director's scheduler; they run while the node is running and not paused)
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kRepeatForever, 0.0f); }
    void schedule(SEL_SCHEDULE selector, float interval) {
        schedule(selector, interval, kRepeatForever, 0.0f);
    }
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // Timers keyed by name, for lambdas.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
        schedule(std::move(callback), key, 0.0f, 0, delay);
    }
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    void insertChild(Node* child, int z);
    // Clears what the parent gave a removed child and drops the parent's reference.
    static void releaseDetached(Node* child);

    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    int m_tag = kNodeTagInvalid;
    int m_zOrder = 0;
    unsigned m_orderOfArrival = 0;
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Vec2 m_anchorPointInPoints;
    bool m_ignoreAnchorPointForPosition = false;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotationX = 0, m_rotationY = 0;

    bool m_visible = true;
    bool m_running = false;
    Color3B m_realColor, m_displayedColor;
    uint8_t m_realOpacity = 255, m_displayedOpacity = 255;
    bool m_cascadeColor = false, m_cascadeOpacity = false;

    AffineTransform m_drawTransform;
    GLProgram* m_shaderProgram = nullptr;  // retained
    bool m_stencilInUse = false;
    bool m_stencilRefEnabled = false;
    unsigned m_stencilFunc = 0x0207;  // GL_ALWAYS
    int m_stencilRef = 0;
    unsigned m_stencilMask = ~0u;
};

}  // namespace engine
