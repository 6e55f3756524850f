#include "engine/render/TextureAtlas.h"

#include <algorithm>

#include "engine/gl/GL.h"
#include "engine/render/GLContext.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Places come in whole cells, so that a place given back fits the next picture of about its size, and a
// page measures its coverage from each upload alone.
constexpr int kStep = Texture2D::kCoverageCell;
// At most this many pages (64 MB each at the largest side); pictures beyond keep textures of their own.
constexpr size_t kMaxPages = 4;

int roundUp(int v) {
    return (v + kStep - 1) / kStep * kStep;
}

}  // namespace

TextureAtlas& TextureAtlas::getInstance() {
    // Never destroyed: pictures released during static destruction still give their places back.
    static TextureAtlas& atlas = *new TextureAtlas;
    return atlas;
}

bool TextureAtlas::pagesFitGL() {
    if (m_side < 0) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        m_side = largest >= kMinPageSide ? std::min(largest, kMaxPageSide) : 0;
    }
    return m_side > 0;
}

TextureAtlas::Area TextureAtlas::areaOf(const Slot& slot) {
    return Area{slot.x - 1, slot.y - 1, roundUp(slot.w + 2), roundUp(slot.h + 2)};
}

// Best fit by area among the free areas (the lowest, then leftmost, of equals); what is left of the area is
// cut in two along its shorter side, so that the larger rest stays as large as it can.
bool TextureAtlas::allocateIn(Page& page, int w, int h, int& x, int& y) {
    size_t best = page.free.size();
    long bestWaste = 0;
    for (size_t i = 0; i < page.free.size(); ++i) {
        const Area& a = page.free[i];
        if (a.w < w || a.h < h) continue;
        const long waste = static_cast<long>(a.w) * a.h - static_cast<long>(w) * h;
        if (best == page.free.size() || waste < bestWaste ||
            (waste == bestWaste &&
             (a.y < page.free[best].y || (a.y == page.free[best].y && a.x < page.free[best].x)))) {
            best = i;
            bestWaste = waste;
        }
    }
    if (best == page.free.size()) return false;
    const Area a = page.free[best];
    page.free.erase(page.free.begin() + static_cast<std::ptrdiff_t>(best));
    x = a.x;
    y = a.y;
    const int restW = a.w - w, restH = a.h - h;
    Area right{a.x + w, a.y, restW, h}, below{a.x, a.y + h, a.w, restH};
    if (restW >= restH) {
        right.h = a.h;
        below.w = w;
    }
    if (right.w > 0 && right.h > 0) page.free.push_back(right);
    if (below.w > 0 && below.h > 0) page.free.push_back(below);
    return true;
}

// Joins the area with free neighbours that share a whole side with it, as long as there are any.
void TextureAtlas::giveBack(Page& page, Area area) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < page.free.size(); ++i) {
            const Area& f = page.free[i];
            const bool column =
                f.x == area.x && f.w == area.w && (f.y + f.h == area.y || area.y + area.h == f.y);
            const bool row =
                f.y == area.y && f.h == area.h && (f.x + f.w == area.x || area.x + area.w == f.x);
            if (!column && !row) continue;
            if (column) {
                area.y = std::min(area.y, f.y);
                area.h += f.h;
            } else {
                area.x = std::min(area.x, f.x);
                area.w += f.w;
            }
            page.free.erase(page.free.begin() + static_cast<std::ptrdiff_t>(i));
            joined = true;
            break;
        }
    }
    page.free.push_back(area);
}

bool TextureAtlas::allocate(int w, int h, Slot& slot) {
    const int aw = roundUp(w + 2), ah = roundUp(h + 2);
    if (aw > m_side || ah > m_side) return false;
    // The first page with room, so that the later ones empty out and are freed.
    size_t index = m_pages.size();
    int x = 0, y = 0;
    for (size_t p = 0; p < m_pages.size() && index == m_pages.size(); ++p)
        if (m_pages[p].texture && allocateIn(m_pages[p], aw, ah, x, y)) index = p;
    if (index == m_pages.size()) {
        // A new page, in the place of a freed one when there is one.
        auto unused = std::find_if(m_pages.begin(), m_pages.end(), [](const Page& p) { return !p.texture; });
        if (unused == m_pages.end()) {
            if (m_pages.size() >= kMaxPages) return false;
            m_pages.emplace_back();
            unused = m_pages.end() - 1;
        }
        Page& page = *unused;
        page.texture = new Texture2D();
        page.texture->initAtlasPage(m_side);
        page.free = {Area{0, 0, m_side, m_side}};
        page.pictures = 0;
        page.labels.clear();
        index = static_cast<size_t>(unused - m_pages.begin());
        allocateIn(page, aw, ah, x, y);
    }
    ++m_pages[index].pictures;
    slot.page = static_cast<int>(index);
    slot.x = x + 1;
    slot.y = y + 1;
    slot.w = w;
    slot.h = h;
    return true;
}

bool TextureAtlas::placeLabel(Slot& slot, const uint8_t* rgba, int w, int h) {
    if (w > kMaxLabelWidth || h > kMaxLabelHeight) {
        release(slot);
        return false;
    }
    return place(slot, rgba, w, h, Border::Clear);
}

bool TextureAtlas::placePicture(Slot& slot, const uint8_t* rgba, int w, int h) {
    if (!pagesFitGL() || static_cast<long>(w) * h > static_cast<long>(m_side) * m_side / 4) {
        release(slot);
        return false;
    }
    return place(slot, rgba, w, h, Border::Edge);
}

bool TextureAtlas::place(Slot& slot, const uint8_t* rgba, int w, int h, Border border) {
    if (!rgba || w <= 0 || h <= 0 || !GLContext::isAvailable() || !pagesFitGL()) {
        release(slot);
        return false;
    }
    if (!slot.isPlaced() || slot.w != w || slot.h != h || !getPage(slot)) {
        release(slot);
        if (!allocate(w, h, slot)) return false;
    }
    // The whole place in one upload: the picture, its border, and clear cells past it.
    const Area area = areaOf(slot);
    std::vector<uint8_t> pixels(static_cast<size_t>(area.w) * area.h * 4, 0);
    const size_t row = static_cast<size_t>(w) * 4, areaRow = static_cast<size_t>(area.w) * 4;
    for (int r = 0; r < h; ++r) {
        uint8_t* out = pixels.data() + static_cast<size_t>(r + 1) * areaRow + 4;
        std::copy_n(rgba + r * row, row, out);
        if (border == Border::Edge) {
            std::copy_n(out, 4, out - 4);
            std::copy_n(out + row - 4, 4, out + row);
        }
    }
    if (border == Border::Edge) {
        std::copy_n(pixels.data() + areaRow, row + 8, pixels.data());
        std::copy_n(pixels.data() + static_cast<size_t>(h) * areaRow, row + 8,
                    pixels.data() + static_cast<size_t>(h + 1) * areaRow);
    }
    Page& page = m_pages[static_cast<size_t>(slot.page)];
    if (!page.texture->updateAtlasArea(area.x, area.y, area.w, area.h, pixels.data())) return false;
    if (border == Border::Clear) {
        // Kept for a new surface; a label placed again in its place replaces its old picture.
        auto kept = std::find_if(page.labels.begin(), page.labels.end(),
                                 [&](const Label& l) { return l.area.x == area.x && l.area.y == area.y; });
        if (kept == page.labels.end()) kept = page.labels.insert(page.labels.end(), Label{area, {}});
        kept->area = area;
        kept->pixels = std::move(pixels);
    }
    return true;
}

void TextureAtlas::release(Slot& slot) {
    if (!slot.isPlaced()) return;
    if (static_cast<size_t>(slot.page) < m_pages.size()) {
        Page& page = m_pages[static_cast<size_t>(slot.page)];
        if (page.texture) {
            const Area area = areaOf(slot);
            std::erase_if(page.labels,
                          [&](const Label& l) { return l.area.x == area.x && l.area.y == area.y; });
            giveBack(page, area);
            if (--page.pictures == 0) {
                Texture2D* texture = page.texture;
                page.texture = nullptr;
                page.free.clear();
                page.labels.clear();
                texture->release();
            }
        }
    }
    slot = Slot();
}

Texture2D* TextureAtlas::getPage(const Slot& slot) const {
    if (!slot.isPlaced() || static_cast<size_t>(slot.page) >= m_pages.size()) return nullptr;
    return m_pages[static_cast<size_t>(slot.page)].texture;
}

Rect TextureAtlas::texCoords(const Slot& slot) const {
    const float side = static_cast<float>(m_side);
    return Rect(static_cast<float>(slot.x) / side, static_cast<float>(slot.y) / side,
                static_cast<float>(slot.w) / side, static_cast<float>(slot.h) / side);
}

void TextureAtlas::reloadPages() {
    for (Page& page : m_pages) {
        if (!page.texture) continue;
        page.texture->reload();
        for (const Label& l : page.labels)
            page.texture->updateAtlasArea(l.area.x, l.area.y, l.area.w, l.area.h, l.pixels.data());
    }
}

size_t TextureAtlas::getPageCount() const {
    return static_cast<size_t>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const Page& p) { return p.texture != nullptr; }));
}

}  // namespace engine
