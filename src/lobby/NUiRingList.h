#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "ui/NUiPane.h"
#include "ui/NUiScrollView.h"

// The recycled list both the mission and the mail screens keep: a ring of row panes that move from one end
// of the list to the other as the player scrolls, so the row count stays fixed whatever the model length.
// The ring state (first and last entry shown, top and bottom ring position) belongs to the screen.
struct NUiRingList {
    static constexpr int kTagStep = 1000;

    NUiScrollView* view = nullptr;
    NUiPane* container = nullptr;
    int rows = 0;                        // rows built so far
    int margin = 20;                     // room the list leaves above and below its rows
    std::function<NUiPane*(int)> pane;   // the pane of ring position i, or null
    std::function<int()> count;          // the model length
    std::function<void(int, int)> fill;  // fills ring position `row` with model entry `entry`
    int* first = nullptr;
    int* last = nullptr;
    int* top = nullptr;
    int* bottom = nullptr;

    // Makes the container tall enough for every row and raises the template with it.
    void Build(NUiPane* templ, int ringSize, int extra) const;
    void Reset() const;
    void Refill() const;
    void RefillKeep() const;
    void StepForward() const;
    void StepBackward() const;
    // Walks a scroll change through the screen's own steps, one row height at a time.
    void OnScroll(void* data, const std::function<void()>& forward,
                  const std::function<void()>& backward) const;
    // The walk itself: forward while the list moved up by a row, backward while it moved down.
    static void Walk(void* data, float rowHeight, const std::function<void()>& forward,
                     const std::function<void()>& backward);

    static float WorldY(engine::Node* node);
    static float H(engine::Node* node) { return node ? node->getContentSize().height : 0.0f; }
};
