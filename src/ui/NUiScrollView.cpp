#include "ui/NUiScrollView.h"

#include <algorithm>
#include <cmath>

#include "battle/NStage.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "ui/NUiRead.h"

NUiScrollView* NUiScrollView::createNUi() {
    auto* view = new NUiScrollView();
    if (!view->Init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

NUiScrollView::NUiScrollView() : engine::ScrollViewCore(this) {
    m_nType = eUI_PANE_TYPE_SCROLL_VIEW;
}

NUiScrollView::~NUiScrollView() = default;

bool NUiScrollView::Init() {
    if (!NUiPane::Init()) return false;
    initWithViewSize(engine::Size(960, 640), nullptr);
    return true;
}

void NUiScrollView::initWithViewSize(const engine::Size& size, engine::Node* container) {
    ScrollViewCore::initWithViewSize(size, container);
    m_pScrollCallback.reset();
    m_bBounce = true;
    m_bScissor = true;
}

float NUiScrollView::DragThresholdPoints() {
    engine::Director* d = engine::Director::getInstance();
    float scale = (d->getScaleX() + d->getScaleY()) / 2;
    if (!(scale > 0)) scale = 1;
    return kDragThresholdInches * static_cast<float>(engine::Device::getDPI()) / scale;
}

bool NUiScrollView::Load(File* file, short version) {
    if (!NUiPane::Load(file, version)) return false;
    setDirection(uiread::Value<int32_t>(file, eSCROLL_VIEW_BOTH));
    return true;
}

int NUiScrollView::CopyUi(NUiPane* source, int tagOffset) {
    if (!NUiPane::CopyUi(source, tagOffset)) return 0;
    if (auto* view = dynamic_cast<NUiScrollView*>(source)) setDirection(view->getDirection());
    CopyUiChild(source, tagOffset);
    return 1;
}

void NUiScrollView::setDirection(int direction) {
    ScrollViewCore::setDirection(direction);
}

// A view that grows or shrinks changes the range, too.
void NUiScrollView::setContentSize(const engine::Size& size) {
    setViewSize(size);
    keepInRange();
}

void NUiScrollView::addChild(engine::Node* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void NUiScrollView::addChild(engine::Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

// The first widget becomes the container and every later one goes into it; helper nodes (negative tags)
// stay on the view itself.
void NUiScrollView::addChild(engine::Node* child, int zOrder, int tag) {
    if (!child) return;
    if (tag < 0 || child == m_container) {
        NUiPane::addChild(child, zOrder, tag);
        return;
    }
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(engine::Vec2(0, 0));
    if (!m_container) {
        child->setTag(tag);
        child->setZOrder(zOrder);
        // The view's own setup: it clips its content whatever its record said.
        initWithViewSize(getViewSize(), child);
        return;
    }
    if (!m_container->getParent()) {
        NUiPane::addChild(m_container);
    }
    m_container->addChild(child, zOrder, tag);
}

void NUiScrollView::removeChild(engine::Node* child, bool cleanup) {
    if (child && child == m_container) forgetContainer(child);
    NUiPane::removeChild(child, cleanup);
}

void NUiScrollView::setTouchEnabled(bool on) {
    NUiPane::setTouchEnabled(on);
    if (!on) ClearTouchObject();
}

void NUiScrollView::ClearTouchObject() {
    clearTouches();
    keepInRange();
}

void NUiScrollView::cleanup() {
    resetScrollState();
    m_bPageMove = false;
    NUiPane::cleanup();
}

void NUiScrollView::setScrollCallback(engine::Ref* target, SEL_KoCallFunc func) {
    m_pScrollCallback = NKoCallback::create(target, func);
}

void NUiScrollView::setContainerSize(const engine::Size& size, bool relocate) {
    if (!m_container) return;
    ScrollViewCore::setContainerSize(size);
    if (relocate) initlocateContainer(true);
    stopDeceleration();
    // Content that shrank or grew under a list, or a coast stopped here, must not leave it past its end.
    keepInRange();
}

void NUiScrollView::setContentOffset(const engine::Vec2& offset, bool animated) {
    if (!m_container) return;
    m_bounceable = m_bBounce;
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedSeconds);
        return;
    }
    engine::Vec2 target = offset;
    if (!m_bBounce) {
        engine::Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        target.x = std::clamp(target.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
        target.y = std::clamp(target.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    }
    const bool cut = cutOffsetMove();
    engine::Vec2 step = target - m_container->getPosition();
    m_container->setPosition(target);
    if (m_pScrollCallback) {
        NKoCallback call = *m_pScrollCallback;  // the callback may replace itself
        call.RunFun(this, static_cast<void*>(&step));
    }
    if (cut) stoppedAnimatedScroll();
}

// The engine's end sends event 8192 once; a page snap has landed by then, so touches are taken again
// and the page owner reads the new page from the offset.
void NUiScrollView::stoppedAnimatedScroll() {
    m_bPageMove = false;
    ScrollViewCore::stoppedAnimatedScroll();
}

engine::Vec2 NUiScrollView::Clamp(const engine::Vec2& point, float minX) const {
    engine::Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    lo.x = minX;
    engine::Vec2 out = point;
    const int d = getDirection();
    if (d != eSCROLL_VIEW_VERTICAL) out.x = std::clamp(out.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
    if (d != eSCROLL_VIEW_HORIZONTAL) out.y = std::clamp(out.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    return out;
}

engine::Vec2 NUiScrollView::setLocateContainer(const engine::Vec2& point, bool animated) {
    if (!m_container) return engine::Vec2();
    engine::Vec2 result = Clamp(point, minContainerOffset().x);
    if (result == m_container->getPosition()) return engine::Vec2();
    setContentOffset(result, animated);
    return result;
}

void NUiScrollView::relocateContainer(bool animated) {
    if (m_container) setLocateContainer(m_container->getPosition(), animated);
}

void NUiScrollView::initlocateContainer(bool animated) {
    if (!m_container) return;
    engine::Vec2 result = Clamp(m_container->getPosition(), 0.0f);
    if (result != m_container->getPosition()) setContentOffset(result, animated);
}

// Page starts are whole numbers k x P below the container's width; the one nearest to a third of a page
// past the current offset in the drag's direction wins (the later one on a tie). Computed around the
// target rather than walked from 0, so a page width below 1 or a huge container still ends at once.
void NUiScrollView::OnMoveByDivideDist(const engine::Vec2& drag) {
    if (!m_container || getDirection() == eSCROLL_VIEW_VERTICAL) return;
    const double P = m_fPageWidth;
    if (!(P > 0)) return;
    const double x = m_container->getPositionX();
    const double width = m_container->getContentSize().width;
    const double target = (drag.x > 0 ? -P / 3 : P / 3) - x;
    double bestC = 0, bestDist = P;
    if (width > 0 && std::isfinite(target) && std::isfinite(width)) {
        auto pageAt = [P](double k) { return std::trunc(k * P); };
        double kMax = std::ceil(width / P);
        while (kMax > 0 && pageAt(kMax) >= width) kMax -= 1;
        double k0 = std::floor(target / P);
        for (double k = std::max(0.0, k0 - 1); k <= std::min(kMax, k0 + 2); k += 1) {
            double c = pageAt(k), dist = std::fabs(target - c);
            if (dist <= bestDist) {
                bestDist = dist;
                bestC = c;
            }
        }
    }
    engine::Vec2 moved =
        setLocateContainer(engine::Vec2(static_cast<float>(-bestC), m_container->getPositionY()), true);
    if (moved != engine::Vec2()) m_bPageMove = true;
    if (g_pNStage) g_pNStage->PlayEffectSound("FX_charactermove_01", false);
}

bool NUiScrollView::TouchBegan(engine::Touch* touch) {
    if (m_bEatTouch) return true;
    if (m_fPageWidth > 0 && m_bPageMove) return false;
    if (!touch || !isTouchInside(touch)) return false;
    m_bounceable = m_bBounce;
    setDragThreshold(DragThresholdPoints());
    return scrollTouchBegan(touch);
}

void NUiScrollView::TouchMoved(engine::Touch* touch) {
    m_bounceable = m_bBounce;
    setDragThreshold(DragThresholdPoints());
    scrollTouchMoved(touch);
}

// A touch that ends is always forgotten, also while the view is hidden, so that it never keeps the view
// in a drag.
void NUiScrollView::TouchEnded(engine::Touch* touch) {
    if (!touch || !isTracked(touch)) return;
    if (canTakeTouches() && getTrackedTouchCount() == 1) {
        m_bounceable = m_bBounce;
        if (m_fPageWidth > 0) {
            forget(touch);
            OnMoveByDivideDist(touch->getLocation() - touch->getStartLocation());
            return;
        }
        startDeceleration();
        forget(touch);
        return;
    }
    // Lifted while the view takes no touches: no coast brings it back.
    forget(touch);
    keepInRange();
}

void NUiScrollView::TouchCancelled(engine::Touch* touch) {
    if (!touch || !isTracked(touch)) return;
    forget(touch);
    keepInRange();
}
