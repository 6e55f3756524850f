/*
 * Shows a long list with a small ring of row views that are moved and refilled as the container
 * scrolls. Init binds the widgets, CreateItem builds the ring, and UpdateList sizes the container
 * for the model and fills the rows from the top. From then on OnScrollMove drives
 * UpdateUpScrollList and UpdateDownScrollList. The head and tail rows mark the ends of the ring on
 * screen, while the first and last shown indices mark the records they hold; both pairs must move
 * together.
 */
#include "ui/NUiScrollBase.h"

#include <algorithm>

#include "ui/NUiNode.h"

namespace {

using NUiNode::H;

using NUiNode::WorldY;

}  // namespace

NUiScrollBase::NUiScrollBase() {
    init();
    autorelease();
}

NUiScrollBase::~NUiScrollBase() {
    // m_BoundButtons retains the buttons, so they are still alive here even if the screen has
    // dropped them.
    for (auto& [button, events] : m_BoundButtons)
        button->removeTargetWithActionForControlEvents(this, nullptr, events);
    // The callback is cleared only while it still points here, so a list bound to the same view
    // later keeps its own.
    if (m_UiScroll && m_UiScroll->getScrollCallbackTarget() == this)
        m_UiScroll->setScrollCallback(nullptr, nullptr);
}

void NUiScrollBase::setUiScroll(NUiScrollView* view) {
    if (m_UiScroll.get() != view) m_UiScroll = view;
}

void NUiScrollBase::setUiPaneItem(NUiPane* pane) {
    if (m_UiPaneItem.get() != pane) m_UiPaneItem = pane;
}

void NUiScrollBase::setUiPaneBase(NUiPane* pane) {
    if (m_UiPaneBase.get() != pane) m_UiPaneBase = pane;
}

void NUiScrollBase::Init(NUiGame* owner, NUiScrollView* view, NUiPane* container, NUiPane* rowTemplate) {
    if (!owner || !view || !container || !rowTemplate) return;
    m_pOwner = owner;
    setUiScroll(view);
    setUiPaneItem(container);
    setUiPaneBase(rowTemplate);
    view->setScrollCallback(this, kocallfunc_selector(NUiScrollBase::OnScrollMove));
}

// Sizes the container for the pool, adds the missing rows and scrolls to the top. Rows already
// present are counted, so a full pool gains none.
void NUiScrollBase::CreateItem() {
    NUiScrollView* view = getUiScroll();
    NUiPane* container = getUiPaneItem();
    NUiPane* tmpl = getUiPaneBase();
    if (view && container && tmpl) {
        // Twelve rows of 50 need 12 * 50 + 20 = 620.
        float height = m_nPoolSize * H(tmpl) + 20;
        height = std::max(height, H(view));
        // The container grows by d; it is lowered by d and the template raised by d, so the
        // template keeps its place on screen if the container stood at 0.
        const float d = height - H(container);
        container->setPositionY(-d);
        engine::Size size = view->getContainerSize();
        size.height = height;
        view->setContainerSize(size, true);
        tmpl->setPositionY(tmpl->getPositionY() + d);
    }
    for (int n = RowCount(); n < m_nPoolSize; ++n) {
        const int before = RowCount();
        AddItem();
        if (RowCount() == before) break;  // no parent for copies: the pool stays short
    }
    UpdateUiVislbleAndPos();
    // Lines up the container's top with the view's top: heights 620 and 400 give y = -220.
    if (view && container) container->setPositionY(-(H(container) - H(view)));
}

// Sizes the container for the whole model, not the pool: 100 records of height 50 give 5020. It is
// never lower than the view, so a short list still starts at the top.
void NUiScrollBase::InitItem() {
    if (!getUiPaneBase()) return;
    const int count = GetMaxUiItemCount();
    NUiScrollView* view = getUiScroll();
    NUiPane* container = getUiPaneItem();
    if (view && container) {
        engine::Size size = container->getContentSize();
        size.height = std::max(count * H(getUiPaneBase()) + 20, H(view));
        view->setContainerSize(size, false);
        UpdateUiVislbleAndPos();
        view->initlocateContainer(false);
        container->setPositionY(-(H(container) - H(view)));
    }
    // -1 means the ring is in its original order: the head reads as row 0 and the tail as the last
    // row.
    m_nHeadRow = -1;
    m_nTailRow = -1;
    m_nLayoutCount = count;
}

void NUiScrollBase::UpdateList() {
    InitItem();
    m_nFirstShown = 0;
    // This may exceed the model. With 12 rows and 5 records it is 11, past the last index 4, so
    // UpdateUpScrollList moves nothing.
    m_nLastShown = RowCount() - 1;
    for (int i = 0; i < RowCount(); ++i) RefreshRow(i, i);
}

void NUiScrollBase::RefreshRow(int row, int index) {
    NUiPane* pane = GetUiItem(row);
    if (!pane) return;
    const bool inside = index >= 0 && index < GetMaxUiItemCount();
    pane->setVisible(inside);
    if (inside) FillRow(row, index);
}

// Puts row i in its starting slot, with a margin of 10 above the first row. At height 620 and row
// height 50, row 0 lies at y = 560 and row 11 at y = 10, which leaves the other 10 of the 20
// below.
void NUiScrollBase::UpdateUiVislbleAndPos() {
    const float height = getUiScroll() ? getUiScroll()->getContainerSize().height : 0.0f;
    const int count = GetMaxUiItemCount();
    for (int i = 0; i < RowCount(); ++i) {
        NUiPane* pane = GetUiItem(i);
        if (!pane) continue;
        pane->setVisible(i < count);
        pane->setPositionY(height - (i + 1) * H(pane) - 10);
    }
}

// Does nothing once the last record is on a row, or while the head row is within the look-ahead.
// With the view at 100, 400 high, and rows of 50, the head must reach 100 + 400 + 3 * 50 = 650.
int NUiScrollBase::UpdateUpScrollList() {
    const int rows = RowCount();
    NUiScrollView* view = getUiScroll();
    if (m_nLastShown >= GetMaxUiItemCount() - 1 || !view || rows <= 0) return -1;
    int i = m_nHeadRow;
    if (i < 0 || i >= rows) i = 0;
    NUiPane* r = GetUiItem(i);
    if (!r) return -1;
    const float limit = WorldY(view) + H(view) + m_nLookAhead * H(r);
    if (WorldY(r) < limit) return -1;
    const int t = m_nTailRow < 0 ? rows - 1 : m_nTailRow;
    if (t >= rows) return -1;
    NUiPane* b = GetUiItem(t);
    if (!b) return -1;
    r->setPositionY(b->getPositionY() - H(b));
    // The next row becomes the head and the moved one the tail: in a ring of 12, head 0 and tail
    // 11 become head 1 and tail 0.
    m_nHeadRow = i + 1 >= rows ? 0 : i + 1;
    m_nTailRow = i;
    ++m_nLastShown;
    ++m_nFirstShown;
    RefreshRow(i, m_nLastShown);
    return i;
}

// The mirror of UpdateUpScrollList, stopped by record 0. One more row height goes into the limit
// because positions are measured at a row's bottom edge.
int NUiScrollBase::UpdateDownScrollList() {
    const int rows = RowCount();
    NUiScrollView* view = getUiScroll();
    if (m_nFirstShown <= 0 || !view || rows <= 0) return -1;
    const int t = m_nTailRow < 0 ? rows - 1 : m_nTailRow;
    if (t >= rows) return -1;
    NUiPane* r = GetUiItem(t);
    if (!r) return -1;
    const float limit = WorldY(view) - (m_nLookAhead + 1) * H(r);
    if (WorldY(r) > limit) return -1;
    const int h = m_nHeadRow < 0 ? 0 : m_nHeadRow;
    if (h >= rows) return -1;
    NUiPane* a = GetUiItem(h);
    if (!a) return -1;
    r->setPositionY(a->getPositionY() + H(a));
    m_nHeadRow = t;
    m_nTailRow = t - 1 < 0 ? rows - 1 : t - 1;
    --m_nLastShown;
    --m_nFirstShown;
    RefreshRow(t, m_nFirstShown);
    return t;
}

// A positive change moves the content up and frees rows at the top. Each row height, or part of
// one, earns one attempt: 120 over rows of 50 makes three, so a fast flick can recycle several
// rows in one call.
void NUiScrollBase::OnScrollMove(engine::Node*, void* data) {
    if (!data || GetIsUiEmpty() || !getUiPaneBase()) return;
    float dy = static_cast<engine::Vec2*>(data)->y;
    if (dy == 0) return;
    // The model changed length since the rows were laid out: lay them out again at this offset rather than
    // move rows over records that are gone or were never shown.
    if (m_nLayoutCount >= 0 && m_nLayoutCount != GetMaxUiItemCount()) {
        ReUpdateList();
        return;
    }
    const int step = static_cast<int>(H(getUiPaneBase()));
    if (step <= 0) return;  // a row without height would never end the walk
    if (dy > 0) {
        for (; dy > 0; dy -= step) UpdateUpScrollList();
    } else {
        for (; dy < 0; dy += step) UpdateDownScrollList();
    }
}

// UpdateList jumps to the top, so the offset is saved before it and restored after. m_nLayoutCount
// is up to date by then, so a scroll callback raised by the restore does not lay the list out
// again.
void NUiScrollBase::ReUpdateList() {
    NUiScrollView* view = getUiScroll();
    NUiPane* container = getUiPaneItem();
    if (!getUiPaneBase() || !view || !container || GetIsUiEmpty()) return;
    const float y = container->getPositionY();
    UpdateList();
    view->setLocateContainer(engine::Vec2(0, y), false);
}

NUiPane* NUiScrollBase::MakeRowView(int n, int offset) {
    NUiPane* tmpl = getUiPaneBase();
    if (!tmpl) return nullptr;
    if (n == 0) return tmpl;
    engine::Node* parent = tmpl->getParent();
    if (!parent) return nullptr;
    NUiPane* copy = NUiPane::createCopyNUi(tmpl, offset);
    if (copy) parent->addChild(copy);
    return copy;
}

// Row 0 is the template and keeps its plain tags, so it is searched through the owner. Copies are
// searched under their own root with the offset added: tag 117 in row 2 is 2117 at the default
// step.
NUiPane* NUiScrollBase::FindRowUi(NUiPane* row, int n, int offset, int tag) const {
    if (n == 0) return m_pOwner ? m_pOwner->GetFindTagUi(tag) : nullptr;
    return NUiGame::GetFindTagUi(row, tag + offset);
}

// A missing button is ignored, so callers can pass a lookup result straight in.
void NUiScrollBase::BindButton(NUiButton* button, engine::SEL_ControlHandler action, unsigned events) {
    if (!button) return;
    button->addTargetWithActionForControlEvents(this, action, events);
    m_BoundButtons.emplace_back(button, events);
}
