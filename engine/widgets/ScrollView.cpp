/*
 * Moves, zooms and clips a container node inside a view node, driven by touches, timed actions and
 * per-frame timers. Touches pass from the view's handlers to the core, where one finger drags and
 * two pinch. Drags, coasting and zoom steps meet in setContentOffset, which places the container
 * and tells the delegate. Lifting the last finger starts a coasting timer that ends by pulling the
 * container back into range. Timed moves run as tagged actions on the container while keyed timers
 * run on the view, so both must be stopped before the container is swapped or let go.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Scissor.h"
#include "engine/scene/Touch.h"

namespace engine {

namespace {

// Action tags on the container; unlikely to meet the game's own.
constexpr int kTagOffsetAnimation = 0x5C0C0001;
// Kept apart from the offset tag because each zoom step sets an offset, which stops the offset
// action; with one shared tag the tween would stop itself.
constexpr int kTagZoomAnimation = 0x5C0C0002;
const char* const kKeyDecelerate = "engine.ScrollView.decelerate";
const char* const kKeyAnimatedCheck = "engine.ScrollView.animated";

// Tweens the zoom through the view's setZoomScale, so that the offset follows the zoom centre.
class ZoomTween : public ActionInterval {
public:
    static ZoomTween* create(ScrollViewCore* view, float from, float to, float seconds) {
        auto* a = new ZoomTween();
        a->initWithDuration(seconds);
        a->m_view = view;
        a->m_from = from;
        a->m_to = to;
        a->autorelease();
        return a;
    }
    // Halfway from 1 to 2 this asks for 1.5. The scale limits apply at each step, so a target
    // beyond them leaves the zoom resting at the limit until the time is up.
    void update(float t) override { m_view->setZoomScale(m_from + (m_to - m_from) * t); }

private:
    ScrollViewCore* m_view = nullptr;  // stops this action before it goes away
    float m_from = 1, m_to = 1;
};

// Tests against the one excluded direction, so that "both" scrolls on either axis.
bool scrollsX(int direction) {
    return direction != kScrollViewDirectionVertical;
}
bool scrollsY(int direction) {
    return direction != kScrollViewDirectionHorizontal;
}

}  // namespace

// The move's end callback and the zoom tween hold plain pointers to this core, so they have to
// leave the container before the core is gone.
ScrollViewCore::~ScrollViewCore() {
    stopOffsetAnimation();
}

void ScrollViewCore::initWithViewSize(const Size& size, Node* container) {
    setViewSize(size);
    m_touches.clear();
    m_dragging = m_touchMoved = false;
    m_touchLength = 0;
    m_bounceable = true;
    m_clippingToBounds = true;
    m_minScale = m_maxScale = 1.0f;
    m_view->setTouchEnabled(true);
    if (container) setContainer(container);
}

void ScrollViewCore::setViewSize(const Size& size) {
    m_viewSize = size;
    // The qualified call skips the override: ScrollView::setContentSize calls setViewSize, so a
    // virtual call here would recurse without end.
    m_view->Node::setContentSize(size);
}

void ScrollViewCore::setContainer(Node* container) {
    if (container == m_container) return;
    // Must run while m_container is still the old node, since the actions to stop are on that one.
    stopOffsetAnimation();
    stopDeceleration();
    Node* old = m_container;
    // Set first: the view's addChild sends a node that is not the container into the container.
    m_container = container;
    // With m_container already replaced, ScrollView::removeChild sees the old node as a plain
    // child and does not forget the new container.
    if (old && old->getParent() == m_view) m_view->removeChild(old, true);
    if (container) {
        container->ignoreAnchorPointForPosition(false);
        // With the anchor at the corner the container's position is the content offset itself,
        // which the range formulas rely on.
        container->setAnchorPoint(Vec2());
        container->setPosition(Vec2());
        if (container->getParent() != m_view) {
            // Leaving the former parent may drop the last reference, so one is held until the view
            // has taken the node.
            RefPtr<Node> keep(container);
            if (container->getParent()) container->removeFromParentAndCleanup(false);
            m_view->addChild(container);
        }
    }
}

// Ignores nodes other than the current container. To be called before the node is removed, because
// it still stops actions on it.
void ScrollViewCore::forgetContainer(Node* removed) {
    if (!removed || removed != m_container) return;
    stopOffsetAnimation();
    stopDeceleration();
    m_container = nullptr;
    clearTouches();
}

void ScrollViewCore::setContainerSize(const Size& size) {
    if (m_container) m_container->setContentSize(size);
}

Size ScrollViewCore::getContainerSize() const {
    return m_container ? m_container->getContentSize() : Size();
}

Vec2 ScrollViewCore::getContentOffset() const {
    return m_container ? m_container->getPosition() : Vec2();
}

Vec2 ScrollViewCore::maxContainerOffset() const {
    return Vec2(0, 0);
}

// A view 200 high over a container 500 high gives a minimum y of -300 at scale 1 and -800 at scale
// 2. A container 100 high gives +100, above the maximum of 0.
Vec2 ScrollViewCore::minContainerOffset() const {
    if (!m_container) return Vec2();
    const Size& c = m_container->getContentSize();
    return Vec2(m_viewSize.width - c.width * m_container->getScaleX(),
                m_viewSize.height - c.height * m_container->getScaleY());
}

Vec2 ScrollViewCore::clampedOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 out = offset;
    // A container smaller than the view has its minimum above its maximum: the range is between the two.
    if (scrollsX(m_direction)) out.x = std::clamp(out.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
    if (scrollsY(m_direction)) out.y = std::clamp(out.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    return out;
}

void ScrollViewCore::setContentOffset(const Vec2& offset, bool animated) {
    if (!m_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 target = offset;
    // Without bounce both axes are clamped, whatever the direction, unlike in clampedOffset.
    if (!m_bounceable) {
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        target.x = std::clamp(target.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
        target.y = std::clamp(target.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    }
    // The cut comes before the new position and the end report after it, so listeners to the end
    // event find the new offset in place. The delegate then hears of the scroll twice.
    const bool cut = cutOffsetMove();
    m_container->setPosition(target);
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
    if (cut) stoppedAnimatedScroll();
}

// Leaves m_animating and the report timer as they are; stoppedAnimatedScroll clears both. A
// running zoom is left alone, as its own steps come through here.
bool ScrollViewCore::cutOffsetMove() {
    if (!m_animating || !m_container) return false;
    m_container->stopActionByTag(kTagOffsetAnimation);
    return true;
}

// Replaces a running move silently: stopOffsetAnimation sends no end event. It also clears
// m_animating, so the flag is set after it.
void ScrollViewCore::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!m_container) return;
    stopOffsetAnimation();
    stopDeceleration();
    m_animating = true;
    Action* move = Sequence::create(MoveTo::create(std::max(0.0f, seconds), offset),
                                    CallFunc::create([this] { stoppedAnimatedScroll(); }));
    move->setTag(kTagOffsetAnimation);
    m_container->runAction(move);
    // Reports the moving offset every frame until a drag takes over.
    m_view->schedule(
        [this](float) {
            // A finger going down does not stop the move itself; the first drag step past the
            // threshold cuts it through setContentOffset, which reports from then on.
            if (m_dragging) {
                m_view->unschedule(kKeyAnimatedCheck);
                return;
            }
            if (m_delegate) m_delegate->scrollViewDidScroll(this);
        },
        kKeyAnimatedCheck);
}

// Reached from the end of the move and from a cut. The flag and timer are cleared before the
// callbacks, so a new move started from one of them keeps its own.
void ScrollViewCore::stoppedAnimatedScroll() {
    m_animating = false;
    m_view->unschedule(kKeyAnimatedCheck);
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
    m_view->sendActionsForControlEvents(kControlEventScrollAnimationEnded);
}

// The silent stop, for a change of container, a reset or a new move: it ends the zoom as well and
// tells no listener.
void ScrollViewCore::stopOffsetAnimation() {
    if (m_container) {
        m_container->stopActionByTag(kTagOffsetAnimation);
        m_container->stopActionByTag(kTagZoomAnimation);
    }
    if (m_animating) m_view->unschedule(kKeyAnimatedCheck);
    m_animating = false;
}

void ScrollViewCore::relocateContainer(bool animated) {
    if (!m_container) return;
    Vec2 now = m_container->getPosition();
    Vec2 target = clampedOffset(now);
    // A container already in range starts no move and sends no events.
    if (target != now) setContentOffset(target, animated);
}

void ScrollViewCore::keepInRange() {
    if (!m_container || !m_touches.empty() || m_decelerating || m_animating) return;
    relocateContainer(false);
}

float ScrollViewCore::getZoomScale() const {
    return m_container ? m_container->getScale() : 1.0f;
}

void ScrollViewCore::setZoomScale(float scale) {
    if (!m_container) return;
    // Ordering the limits keeps std::clamp defined while the minimum is above the maximum, as when
    // the minimum is raised first. With both at their initial 1 the scale stays 1.
    float s = std::clamp(scale, std::min(m_minScale, m_maxScale), std::max(m_minScale, m_maxScale));
    if (m_container->getScaleX() == s && m_container->getScaleY() == s) return;
    // A nonzero m_touchLength means a pinch; its centre is the midpoint taken when the second
    // finger landed and does not follow the fingers.
    Vec2 centre = m_touchLength != 0 ? m_touchPoint : Vec2(m_viewSize.width / 2, m_viewSize.height / 2);
    Vec2 world = m_view->convertToWorldSpace(centre);
    Vec2 inContainer = m_container->convertToNodeSpace(world);
    m_container->setScale(s);
    Vec2 moved = m_view->convertToNodeSpace(m_container->convertToWorldSpace(inContainer));
    // Shifts the container so that the point under the centre stays there. In a 200 x 200 view at
    // offset (0, 0), going from scale 1 to 2 moves the point at (100, 100) to (200, 200), so the
    // offset becomes (-100, -100).
    setContentOffset(m_container->getPosition() + (centre - moved), false);
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
}

void ScrollViewCore::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, kBounceDuration);
    else
        setZoomScale(scale);
}

void ScrollViewCore::setZoomScaleInDuration(float scale, float seconds) {
    if (!m_container) return;
    m_container->stopActionByTag(kTagZoomAnimation);
    if (seconds <= 0) {
        setZoomScale(scale);
        return;
    }
    // Starts from the present scale, so a zoom that replaces a running one goes on without a jump.
    Action* zoom = ZoomTween::create(this, getZoomScale(), scale, seconds);
    zoom->setTag(kTagZoomAnimation);
    m_container->runAction(zoom);
}

Rect ScrollViewCore::getViewRect() const {
    Vec2 origin = m_view->convertToWorldSpace(Vec2());
    float sx = 1, sy = 1;
    for (const Node* n = m_view; n; n = n->getParent()) {
        sx *= n->getScaleX();
        sy *= n->getScaleY();
    }
    // A mirrored axis extends the other way from the origin.
    if (sx < 0) {
        // With a world origin x of 300, a width of 100 and a scale of -1, the rectangle runs from
        // 200 to 300.
        origin.x += sx * m_viewSize.width;
        sx = -sx;
    }
    if (sy < 0) {
        origin.y += sy * m_viewSize.height;
        sy = -sy;
    }
    return Rect(origin.x, origin.y, m_viewSize.width * sx, m_viewSize.height * sy);
}

bool ScrollViewCore::canTakeTouches() const {
    return m_container && m_view->isVisible() && m_view->isAllParentsVisible() && m_view->isEnabled();
}

bool ScrollViewCore::isTracked(const Touch* touch) const {
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

void ScrollViewCore::forget(const Touch* touch) {
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                    m_touches.end());
    // The drag state lasts until the last finger is gone. After a pinch the finger left over does
    // not scroll, since m_dragging stays false until a new first touch.
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
        m_touchLength = 0;
    }
}

void ScrollViewCore::clearTouches() {
    m_touches.clear();
    m_dragging = false;
    m_touchMoved = false;
    m_touchLength = 0;
}

void ScrollViewCore::resetScrollState() {
    stopOffsetAnimation();
    stopDeceleration();
    clearTouches();
}

Vec2 ScrollViewCore::viewPoint(const Touch* touch) const {
    return m_view->convertToNodeSpace(touch->getLocation());
}

bool ScrollViewCore::scrollTouchBegan(Touch* touch) {
    if (!touch || !canTakeTouches()) return false;
    // Refuses a third finger, and a second one once the first has begun to scroll, so a drag does
    // not turn into a pinch.
    if (m_touches.size() >= 2 || m_touchMoved) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    if (!isTracked(touch)) m_touches.emplace_back(touch);
    if (m_touches.size() == 1) {
        m_touchPoint = viewPoint(touch);
        m_touchMoved = false;
        m_dragging = true;
        // Cleared so that a finger lifted without dragging does not coast on with an earlier
        // drag's step.
        m_scrollStep = Vec2();
        m_touchLength = 0;
        stopDeceleration();
    } else {
        Vec2 a = viewPoint(m_touches[0].get()), b = viewPoint(m_touches[1].get());
        m_touchPoint = (a + b) * 0.5f;
        Vec2 ca = m_container->convertToNodeSpace(m_touches[0]->getLocation());
        Vec2 cb = m_container->convertToNodeSpace(m_touches[1]->getLocation());
        m_touchLength = ca.distance(cb);
        m_pinchStartScale = getZoomScale();
        // Sends later moves to the pinch branch of scrollTouchMoved.
        m_dragging = false;
    }
    return true;
}

void ScrollViewCore::scrollTouchMoved(Touch* touch) {
    if (!touch || !canTakeTouches() || !isTracked(touch)) return;
    if (m_touches.size() == 1 && m_dragging) {
        Vec2 now = viewPoint(touch);
        Vec2 move = now - m_touchPoint;
        // Until the threshold is crossed m_touchPoint stays at the landing point, so small moves
        // add up: with a threshold of 7, moves of 5 and then 3 the same way start the drag.
        if (!m_touchMoved) {
            float along = m_direction == kScrollViewDirectionVertical     ? move.y
                          : m_direction == kScrollViewDirectionHorizontal ? move.x
                                                                          : move.length();
            if (std::fabs(along) < m_dragThreshold) return;
            // Crossing the threshold only starts the drag; the content follows from the next move on.
            move = Vec2();
        }
        // Updated even when the finger is outside the view, so that coming back in does not make
        // the content jump by the distance covered outside.
        m_touchPoint = now;
        m_touchMoved = true;
        if (!getViewRect().containsPoint(touch->getLocation())) return;
        if (m_direction == kScrollViewDirectionHorizontal) move.y = 0;
        if (m_direction == kScrollViewDirectionVertical) move.x = 0;
        m_scrollStep = move;
        Vec2 target = m_container->getPosition() + move;
        if (m_bounceable) {
            // Never further out than the insets.
            Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
            // For a view 200 high the inset is 40, so a range of -300 to 0 allows -340 to 40. With
            // bounce off, setContentOffset clamps instead.
            Vec2 inset(m_viewSize.width * kInsetRatio, m_viewSize.height * kInsetRatio);
            target.x = std::clamp(target.x, std::min(lo.x, hi.x) - inset.x, std::max(lo.x, hi.x) + inset.x);
            target.y = std::clamp(target.y, std::min(lo.y, hi.y) - inset.y, std::max(lo.y, hi.y) + inset.y);
        }
        setContentOffset(target, false);
    } else if (m_touches.size() == 2 && !m_dragging && m_touchLength > 0) {
        // Measured in the container's space at its scale when the pinch began, so that the two fingers' moves
        // of one event do not compound.
        float scaleNow = getZoomScale();
        Vec2 ca = m_container->convertToNodeSpace(m_touches[0]->getLocation());
        Vec2 cb = m_container->convertToNodeSpace(m_touches[1]->getLocation());
        // Fingers 100 apart at scale 1 that spread to 150 give a zoom of 1.5. At that scale they
        // measure 100 in the container, and 100 x 1.5 / 1 is 150 again, so the zoom holds.
        float length = ca.distance(cb) * scaleNow / m_pinchStartScale;
        setZoomScale(m_pinchStartScale * length / m_touchLength);
    }
}

void ScrollViewCore::scrollTouchEnded(Touch* touch) {
    if (!touch || !isTracked(touch)) return;
    // Also runs after a plain tap: the step is then zero, and the first frame ends the coasting
    // and brings the container back into range. The forget below clears m_dragging, which would
    // otherwise stop the timer at its first step.
    if (canTakeTouches() && m_touches.size() == 1) startDeceleration();
    forget(touch);
}

void ScrollViewCore::scrollTouchCancelled(Touch* touch) {
    if (!touch || !isTracked(touch)) return;
    // Done before the spring-back, whose per-frame reports stop while m_dragging is set.
    forget(touch);
    relocateContainer(true);
}

void ScrollViewCore::startDeceleration() {
    m_decelerating = true;
    m_view->schedule([this](float) { deceleratingStep(); }, kKeyDecelerate);
}

void ScrollViewCore::stopDeceleration() {
    if (!m_decelerating) return;
    m_decelerating = false;
    m_view->unschedule(kKeyDecelerate);
}

// One frame of coasting: the last drag step, shrinking by kDecelerationRate per frame whatever the frame's
// length.
void ScrollViewCore::deceleratingStep() {
    if (m_dragging || !m_container) {
        stopDeceleration();
        return;
    }
    setContentOffset(m_container->getPosition() + m_scrollStep, false);
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 low(std::min(lo.x, hi.x), std::min(lo.y, hi.y)), high(std::max(lo.x, hi.x), std::max(lo.y, hi.y));
    if (m_bounceable) {
        Vec2 inset(m_viewSize.width * kInsetRatio, m_viewSize.height * kInsetRatio);
        low -= inset;
        high += inset;
    }
    // A step of 10 becomes 9.6, then about 9.2, and falls to 1 or less after 57 frames.
    m_scrollStep *= kDecelerationRate;
    Vec2 p = m_container->getPosition();
    // Equality counts because a clamped offset lands exactly on the bound. Axes that do not scroll
    // are left out: with bounce off, a vertical list as wide as its view sits on its x bound all
    // the time and would stop at once.
    bool atBoundX = scrollsX(m_direction) && (p.x <= low.x || p.x >= high.x);
    bool atBoundY = scrollsY(m_direction) && (p.y <= low.y || p.y >= high.y);
    bool slow = std::fabs(m_scrollStep.x) <= 1 && std::fabs(m_scrollStep.y) <= 1;
    if (slow || atBoundX || atBoundY) {
        stopDeceleration();
        relocateContainer(true);
    }
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->Control::init();
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

ScrollView::~ScrollView() = default;

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    // Without a container, children go on the view itself.
    if (m_container && child != m_container) {
        m_container->addChild(child, zOrder, tag);
        return;
    }
    Control::addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child == m_container) {
        // Comes first because the removal may free the container while its actions still have to
        // be stopped.
        forgetContainer(child);
        Control::removeChild(child, cleanup);
        return;
    }
    // The null test keeps a child without a parent from matching a missing container.
    if (child && child->getParent() == m_container && m_container) {
        m_container->removeChild(child, cleanup);
        return;
    }
    Control::removeChild(child, cleanup);
}

// Acts on the view's own children, so the container goes too, and later children land on the view
// until a container is set.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    forgetContainer(m_container);
    Control::removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setTouchEnabled(bool on) {
    Control::setTouchEnabled(on);
    if (!on) clearTouches();
}

void ScrollView::cleanup() {
    // Clears the flags along with the actions and timers; a leftover m_animating would make
    // keepInRange do nothing from then on.
    resetScrollState();
    Control::cleanup();
}

void ScrollView::touchesBegan(TouchSet& touches) {
    for (Touch* touch : touches) {
        if (scrollTouchBegan(touch)) {
            // Returning at once avoids going on through a set that has just changed. Only one
            // touch is claimed per call; a second finger in the same set stays there.
            touches.removeObject(touch);
            return;
        }
    }
}

// Copies of the set: a delegate called on the way may change it.
void ScrollView::touchesMoved(TouchSet& touches) {
    // The whole set is passed on; isTracked drops the touches this view has not claimed.
    std::vector<Touch*> list(touches.begin(), touches.end());
    for (Touch* touch : list) scrollTouchMoved(touch);
}

void ScrollView::touchesEnded(TouchSet& touches) {
    std::vector<Touch*> list(touches.begin(), touches.end());
    for (Touch* touch : list) scrollTouchEnded(touch);
}

void ScrollView::touchesCancelled(TouchSet& touches) {
    std::vector<Touch*> list(touches.begin(), touches.end());
    for (Touch* touch : list) scrollTouchCancelled(touch);
}

void ScrollView::visit() {
    if (!m_visible) return;
    if (!m_clippingToBounds) {
        Control::visit();
        return;
    }
    // Inside an enclosing clip only the overlap shows; nothing when they do not meet.
    if (Scissor::push(getViewRect())) Control::visit();
    // Pops whether or not the push found an overlap, so each push is matched.
    Scissor::pop();
}

}  // namespace engine
