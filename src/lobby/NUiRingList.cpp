/*
 * Shows a long list with a fixed set of rows by moving the row at one end to the other and filling
 * it with the next entry. Reset lays the rows out from the top and has to come before any
 * stepping; after that, each StepForward or StepBackward moves at most one row. The methods are
 * const yet change the ring state through its pointers, which must be set first.
 */
#include "lobby/NUiRingList.h"

float NUiRingList::WorldY(engine::Node* node) {
    engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()).y : node->getPositionY();
}

void NUiRingList::Build(NUiPane* templ, int ringSize, int extra) const {
    if (!view || !container || !templ) return;
    const float height = ringSize * H(templ) + extra;
    // Taken before the resize. Ten rows of 100 with extra 20 and a container of 400 give d = 620:
    // the container goes to -620 and the template rises by 620 inside it.
    const float d = height - H(container);
    engine::Size size = view->getContainerSize();
    size.height = height;
    view->setContainerSize(size, true);
    container->setPositionY(-d);
    templ->setPositionY(templ->getPositionY() + d);
}

void NUiRingList::Reset() const {
    NUiPane* row0 = rows > 0 ? pane(0) : nullptr;
    if (!row0) return;
    const int n = count();
    const float h = H(row0);
    // The ring state is reset first: moving the container to the top reports to the scroll callback, which
    // must not walk the freshly laid-out rows.
    *first = 0;
    *last = rows - 1;
    *top = *bottom = -1;
    if (view && container) {
        const float height = n * h + margin;
        engine::Size size = container->getContentSize();
        size.height = height;
        view->setContainerSize(size, false);
        for (int i = 0; i < rows; ++i)
            if (NUiPane* p = pane(i)) {
                p->setVisible(i < n);
                // Leaves half the margin at each end: five rows of 100 with margin 20 give height
                // 520, row 0 at 410 and row 4 at 10.
                p->setPositionY(height - (i + 1) * h - margin / 2.0f);
            }
        view->initlocateContainer(false);
        container->setPositionY(-(H(container) - H(view)));
    }
}

void NUiRingList::Refill() const {
    Reset();
    const int n = count();
    for (int i = 0; i < rows; ++i)
        if (i < n) fill(i, i);
    *first = 0;
    *last = rows - 1;
}

void NUiRingList::RefillKeep() const {
    if (rows <= 0 || !view || !container || !pane(0)) {
        Refill();
        return;
    }
    // Read before Refill, whose Reset moves the container to the top.
    const float y = container->getPositionY();
    Refill();
    view->setLocateContainer(engine::Vec2(0, y), false);
}

void NUiRingList::StepForward() const {
    if (*last >= count() - 1 || !view) return;
    const int t = *top >= 0 && *top < rows ? *top : 0;
    NUiPane* rt = pane(t);
    if (!rt) return;
    // The top row is recycled only once it is three rows above the top of the view.
    if (WorldY(rt) < WorldY(view) + H(view) + 3 * H(rt)) return;
    // -1 means no row has moved since Reset, so the last ring position is still the lowest.
    const int b = *bottom < 0 ? rows - 1 : *bottom;
    if (b >= rows) return;
    NUiPane* rb = pane(b);
    if (!rb) return;
    rt->setPositionY(rb->getPositionY() - H(rb));
    *top = t + 1 >= rows ? 0 : t + 1;
    *bottom = t;
    // With eight rows fresh from Reset, position 0 has moved below position 7; the entries shown
    // become 1 to 8, and position 0 takes entry 8.
    ++*first;
    ++*last;
    if (*last < count()) fill(t, *last);
}

void NUiRingList::StepBackward() const {
    if (*first <= 0 || !view) return;
    const int b = *bottom < 0 ? rows - 1 : *bottom;
    if (b >= rows) return;
    NUiPane* rb = pane(b);
    if (!rb) return;
    // The bottom row is recycled only once it is four rows below the view.
    if (WorldY(rb) > WorldY(view) - 4 * H(rb)) return;
    const int t = *top < 0 ? 0 : *top;
    if (t >= rows) return;
    NUiPane* rt = pane(t);
    if (!rt) return;
    // The reverse of StepForward: the lowest row goes above the top one and takes the entry before
    // the first shown.
    rb->setPositionY(rt->getPositionY() + H(rt));
    *top = b;
    *bottom = b - 1 < 0 ? rows - 1 : b - 1;
    --*first;
    --*last;
    fill(b, *first);
}

void NUiRingList::OnScroll(void* data, const std::function<void()>& forward,
                           const std::function<void()>& backward) const {
    if (rows <= 0) return;
    if (NUiPane* row0 = pane(0)) Walk(data, H(row0), forward, backward);
}

void NUiRingList::Walk(void* data, float rowHeight, const std::function<void()>& forward,
                       const std::function<void()>& backward) {
    if (!data) return;
    float dy = static_cast<engine::Vec2*>(data)->y;
    // Cut to whole units: 99.5 counts as 99, and a height below 1 becomes 0.
    const int step = static_cast<int>(rowHeight);
    // A row without height would never end the walk.
    if (dy == 0 || step <= 0) return;
    for (; dy > 0; dy -= step) forward();
    for (; dy < 0; dy += step) backward();
}
