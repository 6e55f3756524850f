/*
 * Packs label pictures onto a few shared square pages, each cut into horizontal shelves filled
 * from left to right. place() keeps a slot whose size still fits, or else releases it and asks
 * allocate(), which tries the pages in order before opening a new one; the picture is then
 * uploaded with its border. Slots refer to pages and shelves by index, so neither may be removed
 * or reordered while labels hold slots. A slot's x and y lie past the border, hence the one-pixel
 * shifts wherever slots and spans meet.
 */
#include "engine/render/LabelAtlas.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Shelves come in heights of whole steps, so that labels of one font size share one.
constexpr int kShelfStep = 8;
// At most this many pages (4 MB each); labels beyond keep textures of their own.
constexpr size_t kMaxPages = 4;

}  // namespace

LabelAtlas& LabelAtlas::getInstance() {
    // Never destroyed: labels released during static destruction still give their slots back.
    static LabelAtlas& atlas = *new LabelAtlas;
    return atlas;
}

// The reference returned points into m_pages, so the next page added may invalidate it.
LabelAtlas::Page& LabelAtlas::newPage() {
    Page page;
    page.texture = new Texture2D();
    const std::vector<uint8_t> clear(static_cast<size_t>(kPageSide) * kPageSide * 4, 0);
    page.texture->initWithData(clear.data(), kPageSide, kPageSide, true);
    m_pages.push_back(std::move(page));
    return m_pages.back();
}

bool LabelAtlas::allocateIn(Page& page, int pageIndex, int w, int h, Slot& slot) {
    // w and h include the border here. A picture 20 high asks for 22, and (22 + 7) / 8 * 8 gives a
    // shelf of 24.
    const int shelfH = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
    auto take = [&](Shelf& shelf, int shelfIndex, int x) {
        slot.page = pageIndex;
        slot.shelf = shelfIndex;
        slot.x = x + 1;
        slot.y = shelf.y + 1;
        return true;
    };
    for (size_t i = 0; i < page.shelves.size(); ++i) {
        Shelf& shelf = page.shelves[i];
        if (shelf.h != shelfH) continue;
        // Gaps given back are reused before the shelf grows, first fit. The label takes the left
        // part of the gap and the rest stays in the list, so its order by x holds.
        for (size_t f = 0; f < shelf.free.size(); ++f) {
            Span& span = shelf.free[f];
            if (span.w < w) continue;
            const int x = span.x;
            span.x += w;
            span.w -= w;
            if (span.w == 0) shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(f));
            return take(shelf, static_cast<int>(i), x);
        }
        if (shelf.end + w <= kPageSide) {
            const int x = shelf.end;
            shelf.end += w;
            return take(shelf, static_cast<int>(i), x);
        }
    }
    if (page.bottom + shelfH > kPageSide) return false;
    Shelf shelf;
    shelf.y = page.bottom;
    shelf.h = shelfH;
    shelf.end = w;
    page.bottom += shelfH;
    page.shelves.push_back(shelf);
    return take(page.shelves.back(), static_cast<int>(page.shelves.size() - 1), 0);
}

bool LabelAtlas::allocate(int w, int h, Slot& slot) {
    for (size_t p = 0; p < m_pages.size(); ++p)
        if (allocateIn(m_pages[p], static_cast<int>(p), w, h, slot)) return true;
    if (m_pages.size() >= kMaxPages) return false;
    newPage();
    // A fresh page has room for the largest request: 514 wide, and 258 high, which rounds up to a
    // shelf of 264.
    return allocateIn(m_pages.back(), static_cast<int>(m_pages.size() - 1), w, h, slot);
}

bool LabelAtlas::place(Slot& slot, const uint8_t* rgba, int w, int h) {
    if (!rgba || w <= 0 || h <= 0 || w > kMaxWidth || h > kMaxHeight) {
        release(slot);
        return false;
    }
    if (!slot.isPlaced() || slot.w != w || slot.h != h || !getPage(slot)) {
        release(slot);
        if (!allocate(w + 2, h + 2, slot)) return false;
        // release() works out the span to give back from these sizes, so they must be set as soon
        // as the place is taken.
        slot.w = w;
        slot.h = h;
    }
    // The picture with its transparent border, in one upload.
    const int bw = w + 2, bh = h + 2;
    // The zeroed frame also wipes what an earlier label left under the border. With w = 3 a framed
    // row has 5 pixels, so the picture's first pixel is number 6.
    std::vector<uint8_t> framed(static_cast<size_t>(bw) * bh * 4, 0);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int r = 0; r < h; ++r)
        std::copy_n(rgba + r * row, row, framed.data() + (static_cast<size_t>(r + 1) * bw + 1) * 4);
    return getPage(slot)->updateRegion(slot.x - 1, slot.y - 1, bw, bh, framed.data());
}

void LabelAtlas::release(Slot& slot) {
    if (!slot.isPlaced()) return;
    if (static_cast<size_t>(slot.page) < m_pages.size()) {
        Page& page = m_pages[static_cast<size_t>(slot.page)];
        Shelf& shelf = page.shelves[static_cast<size_t>(slot.shelf)];
        Span back{slot.x - 1, slot.w + 2};
        // Kept in order of x and merged with its neighbours; a span that reaches the end shortens the shelf.
        auto at = std::lower_bound(shelf.free.begin(), shelf.free.end(), back.x,
                                   [](const Span& s, int x) { return s.x < x; });
        // With end = 100 and {0, 40} free, giving back {40, 60} merges to {0, 100}, which reaches
        // the end: end becomes 0 and the list empties. The shelf itself stays with its height, so
        // the indices in other slots remain valid.
        at = shelf.free.insert(at, back);
        if (at + 1 != shelf.free.end() && at->x + at->w == (at + 1)->x) {
            at->w += (at + 1)->w;
            shelf.free.erase(at + 1);
        }
        if (at != shelf.free.begin() && (at - 1)->x + (at - 1)->w == at->x) {
            (at - 1)->w += at->w;
            at = shelf.free.erase(at) - 1;
        }
        if (at->x + at->w == shelf.end) {
            shelf.end = at->x;
            shelf.free.erase(at);
        }
    }
    // Emptying the slot makes a second release() do nothing.
    slot = Slot();
}

Texture2D* LabelAtlas::getPage(const Slot& slot) const {
    if (!slot.isPlaced() || static_cast<size_t>(slot.page) >= m_pages.size()) return nullptr;
    return m_pages[static_cast<size_t>(slot.page)].texture;
}

Rect LabelAtlas::texCoords(const Slot& slot) const {
    const float side = static_cast<float>(kPageSide);
    return Rect(static_cast<float>(slot.x) / side, static_cast<float>(slot.y) / side,
                static_cast<float>(slot.w) / side, static_cast<float>(slot.h) / side);
}

}  // namespace engine
