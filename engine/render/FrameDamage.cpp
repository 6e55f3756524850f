#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace engine {

namespace {

using gl::PixelRect;

// Cells of the grid that damage is gathered on: from this many pixels up to the largest.
constexpr GLint kFirstCell = 4, kLastCell = 256;
// Runs of cells handed on to be joined: more make the grid coarser first, since each join looks at all.
constexpr size_t kMaxRuns = 96;
// Below the most rectangles, two are still joined while that adds at most this many pixels (and all such
// joins together at most a quarter of the area): each rectangle costs a draw of every batch it meets (the
// driver's state copy and vertex work), which in the lobby weighs about as much as a thousand pixels more.
constexpr int64_t kFreeJoinArea = 1024;

GLint floorDiv(GLint v, GLint d) {
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}
GLint ceilDiv(GLint v, GLint d) {
    return -floorDiv(-v, d);
}

// The rectangles as runs of the grid's cells they touch, a run lengthened by the one of the same span in
// the row above.
std::vector<PixelRect> cellRuns(const std::vector<PixelRect>& rects, const PixelRect& bounds, GLint cell) {
    const GLint cx0 = floorDiv(bounds.x0, cell), cy0 = floorDiv(bounds.y0, cell);
    const GLint cols = ceilDiv(bounds.x1, cell) - cx0, rows = ceilDiv(bounds.y1, cell) - cy0;
    std::vector<char> cells(static_cast<size_t>(cols) * rows, 0);
    for (const PixelRect& r : rects) {
        const GLint x0 = floorDiv(r.x0, cell) - cx0, x1 = ceilDiv(r.x1, cell) - cx0;
        for (GLint y = floorDiv(r.y0, cell) - cy0; y < ceilDiv(r.y1, cell) - cy0; ++y)
            std::fill(&cells[static_cast<size_t>(y) * cols + x0], &cells[static_cast<size_t>(y) * cols + x1],
                      1);
    }
    std::vector<PixelRect> out, open, next;
    for (GLint y = 0; y <= rows; ++y) {
        next.clear();
        // Mostly empty rows: found a run at a time (memchr) rather than cell by cell.
        if (y < rows) {
            const char* row = &cells[static_cast<size_t>(y) * cols];
            auto find = [end = row + cols](const char* from, char value) {
                const void* at = std::memchr(from, value, static_cast<size_t>(end - from));
                return at ? static_cast<const char*>(at) : end;
            };
            for (const char* at = row; (at = find(at, 1)) != row + cols;) {
                const char* end = find(at, 0);
                const GLint x0 = static_cast<GLint>(at - row), x1 = static_cast<GLint>(end - row);
                next.push_back(
                    {(cx0 + x0) * cell, (cy0 + y) * cell, (cx0 + x1) * cell, (cy0 + y + 1) * cell});
                at = end;
            }
        }
        // Both rows' runs go left to right and do not overlap: one pass pairs those of the same span.
        auto same = next.begin();
        for (const PixelRect& o : open) {
            while (same != next.end() && same->x0 < o.x0) ++same;
            if (same != next.end() && same->x0 == o.x0 && same->x1 == o.x1)
                same->y0 = o.y0;
            else
                out.push_back(o);
        }
        open.swap(next);
    }
    return out;
}

uint64_t keyOf(const gl::ProbeItem& item) {
    uint64_t h = item.sum;
    for (GLint v : {item.rect.x0, item.rect.y0, item.rect.x1, item.rect.y1})
        h = (h ^ static_cast<uint32_t>(v)) * 0x9e3779b97f4a7c15ull, h ^= h >> 31;
    return h;
}

}  // namespace

// Each keeps its cheapest partner, so that a join looks again only at the pairs it changed.
void joinRects(std::vector<PixelRect>& rects, size_t maxRects) {
    constexpr int64_t kOverlap = std::numeric_limits<int64_t>::min();
    const size_t n = rects.size();
    // Inline: the joins look at every pair, and `united` is out of line.
    auto cost = [&](size_t a, size_t b) {
        const PixelRect &p = rects[a], &q = rects[b];
        if (p.meets(q)) return kOverlap;
        const int64_t w = std::max(p.x1, q.x1) - std::min(p.x0, q.x0),
                      h = std::max(p.y1, q.y1) - std::min(p.y0, q.y0);
        return w * h - p.area() - q.area();
    };
    std::vector<char> alive(n, 1);
    std::vector<size_t> partner(n, 0);
    std::vector<int64_t> best(n);
    auto findPartner = [&](size_t a) {
        best[a] = std::numeric_limits<int64_t>::max();
        for (size_t b = 0; b < n; ++b)
            if (b != a && alive[b])
                if (const int64_t c = cost(a, b); c < best[a]) best[a] = c, partner[a] = b;
    };
    for (size_t a = 0; a < n; ++a) findPartner(a);
    // What the joins below `maxRects` may add in all: a quarter of the area.
    int64_t freeLeft = 0;
    for (const PixelRect& r : rects) freeLeft += r.area() / 4;
    for (size_t count = n; count > 1; --count) {
        size_t a = n;
        for (size_t i = 0; i < n; ++i)
            if (alive[i] && (a == n || best[i] < best[a])) a = i;
        if (best[a] != kOverlap && count <= maxRects) {
            if (best[a] > kFreeJoinArea || freeLeft < best[a]) break;
            freeLeft -= best[a];
        }
        const size_t b = partner[a];
        rects[a] = rects[a].united(rects[b]);
        alive[b] = 0;
        findPartner(a);
        for (size_t c = 0; c < n; ++c) {
            if (!alive[c] || c == a) continue;
            if (partner[c] == a || partner[c] == b)
                findPartner(c);
            else if (const int64_t k = cost(c, a); k < best[c])
                best[c] = k, partner[c] = a;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (alive[i]) rects[kept++] = rects[i];
    rects.resize(kept);
}

std::vector<PixelRect> gatherRects(std::vector<PixelRect> rects, size_t maxRects) {
    if (maxRects == 0) maxRects = 1;
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.isEmpty(); }),
                rects.end());
    PixelRect bounds;
    for (const PixelRect& r : rects) bounds = bounds.united(r);
    if (bounds.isEmpty()) return {};
    std::vector<PixelRect> out;
    for (GLint cell = kFirstCell;; cell *= 2) {
        out = cellRuns(rects, bounds, cell);
        if (out.size() <= kMaxRuns || cell >= kLastCell) break;
    }
    joinRects(out, maxRects);
    return out;
}

std::vector<PixelRect> findFrameDamage(const gl::ProbedFrame& before, const gl::ProbedFrame& after,
                                       const PixelRect& surface, size_t maxRects, double wholeShare) {
    std::vector<std::pair<uint64_t, uint32_t>> old(before.items.size());
    for (size_t i = 0; i < before.items.size(); ++i)
        old[i] = {keyOf(before.items[i]), static_cast<uint32_t>(i)};
    std::sort(old.begin(), old.end());
    std::vector<char> taken(before.items.size(), 0);
    std::vector<PixelRect> damage;
    auto damaged = [&](const gl::ProbedFrame& frame, const gl::ProbeItem& item) {
        auto add = [&](const PixelRect& r) {
            const PixelRect in = r.intersection(surface);
            if (!in.isEmpty()) damage.push_back(in);
        };
        if (item.partCount == 0) add(item.rect);
        for (uint32_t p = 0; p < item.partCount; ++p) add(frame.parts[item.firstPart + p]);
    };
    // Each item of the new frame takes the first untaken equal one of the old. Those taken in the old
    // order keep their pixels; one that now comes before an item it followed is damage where it lies.
    int64_t latest = -1;
    for (const gl::ProbeItem& item : after.items) {
        const uint64_t key = keyOf(item);
        auto it = std::lower_bound(old.begin(), old.end(), std::make_pair(key, uint32_t{0}));
        while (it != old.end() && it->first == key && taken[it->second]) ++it;
        if (it == old.end() || it->first != key) {
            damaged(after, item);
            continue;
        }
        taken[it->second] = 1;
        if (static_cast<int64_t>(it->second) < latest)
            damaged(after, item);
        else
            latest = it->second;
    }
    for (size_t i = 0; i < before.items.size(); ++i)
        if (!taken[i]) damaged(before, before.items[i]);
    if (damage.empty()) return damage;
    damage = gatherRects(std::move(damage), maxRects);
    int64_t area = 0;
    for (const PixelRect& r : damage) area += r.area();
    if (static_cast<double>(area) > wholeShare * static_cast<double>(surface.area())) return {surface};
    return damage;
}

}  // namespace engine
