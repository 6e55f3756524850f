#pragma once

#include <memory>

#include "engine/widgets/ScrollView.h"
#include "foundation/NKoCallback.h"
#include "ui/NUiPane.h"

// The scrolling window of the lists: moves its container with the finger, coasts after a release, lets the
// container overshoot by a fifth of the view and springs back, snaps to pages and reports every offset
// change to its callback.
class NUiScrollView : public NUiPane, public engine::ScrollViewCore {
public:
    enum eSCROLL_VIEW_DIRECTION {
        eSCROLL_VIEW_HORIZONTAL = 0,
        eSCROLL_VIEW_VERTICAL = 1,
        eSCROLL_VIEW_BOTH = 2,
    };
    // A finger must move this far (inches) before the content follows.
    static constexpr float kDragThresholdInches = 0.04375f;
    static constexpr float kAnimatedSeconds = 0.15f;

    static NUiScrollView* createNUi();
    NUiScrollView();
    ~NUiScrollView() override;

    bool Init() override;
    bool Load(File* file, short version) override;
    int CopyUi(NUiPane* source, int tagOffset) override;
    bool TouchBegan(engine::Touch* touch) override;
    void TouchMoved(engine::Touch* touch) override;
    void TouchEnded(engine::Touch* touch) override;
    void TouchCancelled(engine::Touch* touch) override;

    void initWithViewSize(const engine::Size& size, engine::Node* container);
    void setDirection(int direction) override;
    void setContentSize(const engine::Size& size) override;
    using NUiPane::addChild;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void setTouchEnabled(bool on) override;
    void cleanup() override;

    // Forgets every finger; a list a finger held past its end goes back into its range.
    void ClearTouchObject();
    void setScrollCallback(engine::Ref* target, SEL_KoCallFunc func);
    // Who receives the offset changes, or null.
    engine::Ref* getScrollCallbackTarget() const {
        return m_pScrollCallback ? m_pScrollCallback->GetTarget() : nullptr;
    }
    engine::Size getContainerSize() const { return ScrollViewCore::getContainerSize(); }
    void setContainerSize(const engine::Size& size, bool relocate);
    void setContentOffset(const engine::Vec2& offset, bool animated = false) override;
    void stoppedAnimatedScroll() override;
    void initlocateContainer(bool animated);
    engine::Vec2 setLocateContainer(const engine::Vec2& point, bool animated);
    void relocateContainer(bool animated) override;
    void OnMoveByDivideDist(const engine::Vec2& drag);
    bool IsPageMoving() const { return m_bPageMove; }
    // The drag threshold in points on this screen.
    static float DragThresholdPoints();

    bool m_bBounce = true;
    float m_fPageWidth = 0;

private:
    engine::Vec2 Clamp(const engine::Vec2& point, float minX) const;

    std::unique_ptr<NKoCallback> m_pScrollCallback;
    bool m_bPageMove = false;
};
