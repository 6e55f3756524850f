#pragma once

#include <vector>

#include "engine/widgets/Control.h"

namespace engine {

class ScrollViewCore;
class Touch;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed (every frame of an animated move, too).
    virtual void scrollViewDidScroll(ScrollViewCore* view) {}
    virtual void scrollViewDidZoom(ScrollViewCore* view) {}
};

enum ScrollViewDirection : int {
    kScrollViewDirectionHorizontal = 0,
    kScrollViewDirectionVertical = 1,
    kScrollViewDirectionBoth = 2,
};

// The scrolling logic of a view that shows a larger container node through its own rectangle. It is kept
// apart from the node class so that a control with a node base of its own can scroll as well:
//     class MyScrollView : public MyControl, public engine::ScrollViewCore {
//         MyScrollView() : ScrollViewCore(this) {}
//     };
// with the node base first (so that the core is destroyed before it), passing its touches to the
// scrollTouch... calls and its cleanup to resetScrollState. engine::ScrollView below is the plain form.
//
// The content offset is the container's position in the view. The maximum offset is (0, 0), the minimum
// (view size - container size x container scale): a container taller than the view has a negative minimum y,
// and offset y = minimum y shows the container's top edge at the view's top.
//
// Timers (deceleration, the animated-move check) run on the view node and so only while it runs; the
// animations run on the container.
class ScrollViewCore {
public:
    explicit ScrollViewCore(Control* view) : m_view(view) {}
    virtual ~ScrollViewCore();
    ScrollViewCore(const ScrollViewCore&) = delete;
    ScrollViewCore& operator=(const ScrollViewCore&) = delete;

    Control* getView() const { return m_view; }

    // View size, container (placed at (0, 0) and added to the view; null: none), touch on, bounce on,
    // clipping on, zoom limits 1.
    void initWithViewSize(const Size& size, Node* container);
    // Sets the view node's size, too (without its own content-size override).
    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    // Replaces the container (the old one is removed from the view); not retained beyond being a child.
    virtual void setContainer(Node* container);
    Node* getContainer() const { return m_container; }
    // The view node calls this when the container leaves it.
    void forgetContainer(Node* removed);
    void setContainerSize(const Size& size);
    Size getContainerSize() const;

    virtual void setDirection(int direction) { m_direction = direction; }
    int getDirection() const { return m_direction; }
    // On: a drag may pull the container up to a fifth of the view beyond its range; it springs back when let
    // go. Off: every offset set is clamped to the range.
    void setBounceable(bool on) { m_bounceable = on; }
    bool isBounceable() const { return m_bounceable; }
    // Clip drawing to the view's rectangle.
    void setClippingToBounds(bool on) { m_clippingToBounds = on; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    // How far (points) a finger must move before the content follows.
    void setDragThreshold(float points) { m_dragThreshold = points; }
    float getDragThreshold() const { return m_dragThreshold; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // --- offsets
    // Animated: over kBounceDuration. Nothing without a container.
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    // The container moves there over the time; at the end stoppedAnimatedScroll runs.
    virtual void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // The offset pulled back into [min, max] on the scrolled axes; a change is applied (animated or not).
    Vec2 clampedOffset(const Vec2& offset) const;
    virtual void relocateContainer(bool animated);
    // Brings a list that nothing moves any more (no finger on it, no coasting, no animated move) back into
    // its range at once: a finger taken away or a range that changed under it must not leave it stranded
    // past its end, where a further drag that way cannot move it.
    void keepInRange();
    bool isAnimatingOffset() const { return m_animating; }
    // The end of an animated move: sends kControlEventScrollAnimationEnded from the view.
    virtual void stoppedAnimatedScroll();

    // --- zoom (the container's scale), about the pinch centre or the view's centre
    virtual void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    float getZoomScale() const;
    void setMinScale(float s) { m_minScale = s; }
    float getMinScale() const { return m_minScale; }
    void setMaxScale(float s) { m_maxScale = s; }
    float getMaxScale() const { return m_maxScale; }

    // --- touches: the view node's touch handlers pass each touch on; began returns whether it is claimed.
    bool scrollTouchBegan(Touch* touch);
    void scrollTouchMoved(Touch* touch);
    void scrollTouchEnded(Touch* touch);
    void scrollTouchCancelled(Touch* touch);
    // Forgets every tracked touch (dragging and touch moved become false).
    void clearTouches();
    // The view's timers and the container's actions were dropped (node cleanup): forget that they ran.
    void resetScrollState();
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    size_t getTrackedTouchCount() const { return m_touches.size(); }
    bool isDecelerating() const { return m_decelerating; }
    // The last drag step, which the deceleration goes on with (points per frame).
    const Vec2& getScrollStep() const { return m_scrollStep; }

    // The view's rectangle in world space (through the scales of the view and its ancestors).
    Rect getViewRect() const;

    static constexpr float kBounceDuration = 0.15f;
    static constexpr float kDecelerationRate = 0.96f;
    // Past the range by this part of the view size at most while dragging with bounce on.
    static constexpr float kInsetRatio = 0.2f;

protected:
    bool canTakeTouches() const;
    bool isTracked(const Touch* touch) const;
    void forget(const Touch* touch);
    void startDeceleration();
    void stopDeceleration();
    void deceleratingStep();
    void stopOffsetAnimation();
    // An offset set at once ends an animated move still on its way, or that move would carry the container
    // on to its old target afterwards: stops the move; whether one ran (the caller then ends it with
    // stoppedAnimatedScroll once the new offset is set).
    bool cutOffsetMove();
    Vec2 viewPoint(const Touch* touch) const;

    Control* m_view;
    Node* m_container = nullptr;  // a child of the view
    Size m_viewSize;
    int m_direction = kScrollViewDirectionBoth;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    float m_dragThreshold = 7.0f;
    ScrollViewDelegate* m_delegate = nullptr;

    std::vector<RefPtr<Touch>> m_touches;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_touchPoint;  // in the view's space
    Vec2 m_scrollStep;
    float m_touchLength = 0;  // finger distance (container space) when the pinch began
    float m_pinchStartScale = 1;
    float m_minScale = 1, m_maxScale = 1;
    bool m_decelerating = false;
    bool m_animating = false;
};

// A control that scrolls its container: children added to it go into the container.
class ScrollView : public Control, public ScrollViewCore {
public:
    // Autoreleased; without a container a new empty node of the view's size becomes the container.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create() { return create(Size(200, 200)); }
    ~ScrollView() override;

    void setContentSize(const Size& size) override { setViewSize(size); }
    void addChild(Node* child) override { addChild(child, child ? child->getZOrder() : 0); }
    void addChild(Node* child, int zOrder) override {
        addChild(child, zOrder, child ? child->getTag() : kNodeTagInvalid);
    }
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setTouchEnabled(bool on) override;
    void cleanup() override;

    // Each new touch in turn until one is claimed; a claimed touch is taken out of the shared set.
    void touchesBegan(TouchSet& touches) override;
    void touchesMoved(TouchSet& touches) override;
    void touchesEnded(TouchSet& touches) override;
    void touchesCancelled(TouchSet& touches) override;

    void visit() override;

protected:
    ScrollView() : ScrollViewCore(this) {}
};

}  // namespace engine
