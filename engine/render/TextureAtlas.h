#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// Pages shared by the pictures a frame draws: the pictures of labels and the loaded pictures (sheets) small
// enough, so that sprites of different sheets and the text over them come from one texture and the
// renderer joins them into few draws (each change of texture costs the driver a copy of its whole drawing
// state). Each picture keeps a border of one pixel, so that filtering never reaches a neighbour: clear
// around a label; around a loaded picture a copy of its edge texels, which samples what the clamped edge of
// a texture of its own gave. Used with a context only: without one every picture keeps a texture of its own.
//
// Places are whole cells of the textures' coverage (Texture2D::kCoverageCell), so that a page measures what
// it shows from each upload alone and keeps no copy of its pixels: after a new surface the loaded pictures
// are read again from their files, and the labels' pictures, which are kept here, uploaded again.
class TextureAtlas {
public:
    // Pages are this large, or as large as GL allows (at least kMinPageSide; else nothing shares a page).
    static constexpr int kMaxPageSide = 4096, kMinPageSide = 1024;
    // Larger labels keep a texture of their own.
    static constexpr int kMaxLabelWidth = 512, kMaxLabelHeight = 256;

    // Where one picture lies: its page and its pixels inside it (past the border).
    struct Slot {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;
        bool isPlaced() const { return page >= 0; }
    };

    static TextureAtlas& getInstance();

    // Puts a w x h picture (premultiplied RGBA, top row first) into a page, in the slot's place when it is of
    // the same size, else in a new place (the old one is given back). False, with the slot empty, when it is
    // too large (a loaded picture over a quarter of a page gains little from sharing one), no page has room,
    // or there is no context.
    bool placeLabel(Slot& slot, const uint8_t* rgba, int w, int h);
    bool placePicture(Slot& slot, const uint8_t* rgba, int w, int h);
    // Gives the place back; a page that holds nothing any more is freed.
    void release(Slot& slot);
    Texture2D* getPage(const Slot& slot) const;
    // The slot's picture in texture coordinates of its page (v = 0 at the top).
    Rect texCoords(const Slot& slot) const;
    // The side of every page; 0 until the first page was made, or when pages cannot be made.
    int getPageSide() const { return m_side; }

    // After a new surface: every page made again, with the labels' pictures in it.
    void reloadPages();

    // Pages that hold pictures.
    size_t getPageCount() const;

private:
    enum class Border { Clear, Edge };
    struct Area {
        int x, y, w, h;
    };
    struct Label {
        Area area;
        std::vector<uint8_t> pixels;  // the whole area, as uploaded
    };
    struct Page {
        Texture2D* texture = nullptr;  // retained; null while the page holds nothing
        std::vector<Area> free;        // apart from each other
        size_t pictures = 0;
        std::vector<Label> labels;
    };
    bool place(Slot& slot, const uint8_t* rgba, int w, int h, Border border);
    bool allocate(int w, int h, Slot& slot);
    static bool allocateIn(Page& page, int w, int h, int& x, int& y);
    static void giveBack(Page& page, Area area);
    static Area areaOf(const Slot& slot);
    bool pagesFitGL();

    std::vector<Page> m_pages;
    int m_side = -1;  // -1 until GL was asked
};

}  // namespace engine
