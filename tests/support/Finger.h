#pragma once

#include <functional>
#include <utility>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace testsupport {

// A player's finger on the frame: every report goes through the director's touch dispatch as the host
// sends it, so the touch meets the tutorial's hole, the scroll views and the panes in front on its way.
// Points are design points (y up); `frame` steps one frame after each report.
class Finger {
public:
    explicit Finger(std::function<void()> frame) : m_frame(std::move(frame)) {}

    // The middle of a node as drawn.
    static engine::Vec2 Centre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // Down at `from`, over to `to` in `steps` even moves, lifted there; `beforeLift` sees the game with
    // the finger still down at the end of the slide.
    void Slide(const engine::Vec2& from, const engine::Vec2& to, int steps,
               const std::function<void()>& beforeLift = {}) {
        Report(kDown, from);
        for (int step = 1; step <= steps; ++step) Report(kMove, from + (to - from) * (float(step) / steps));
        if (beforeLift) beforeLift();
        Report(kUp, to);
    }
    void Tap(const engine::Vec2& at) { Slide(at, at, 0); }
    void Tap(engine::Node* node) { Tap(Centre(node)); }
    // Down and held still for that many frames, then lifted.
    void Hold(const engine::Vec2& at, int frames) {
        Report(kDown, at);
        for (int i = 1; i < frames; ++i) m_frame();
        Report(kUp, at);
    }

private:
    enum Phase { kDown, kMove, kUp };
    void Report(Phase phase, const engine::Vec2& at) {
        engine::Director* d = engine::Director::getInstance();
        const engine::Vec2 ui = d->convertToUI(at);
        int id = 1;
        float x = ui.x, y = ui.y;
        if (phase == kDown)
            d->handleTouchesBegin(1, &id, &x, &y);
        else if (phase == kMove)
            d->handleTouchesMove(1, &id, &x, &y);
        else
            d->handleTouchesEnd(1, &id, &x, &y);
        m_frame();
    }

    std::function<void()> m_frame;
};

}  // namespace testsupport
