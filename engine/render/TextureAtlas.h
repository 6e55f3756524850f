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
class TextureAtlas {
public:
    static constexpr int kPageSide = 2048;
    // Larger labels keep a texture of their own.
    static constexpr int kMaxLabelWidth = 512, kMaxLabelHeight = 256;
    // Loaded pictures over half a page gain little from sharing one.
    static constexpr int kMaxPictureArea = kPageSide * kPageSide / 2;

    // Where one picture lies: its page and its pixels inside it (past the border).
    struct Slot {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;
        bool isPlaced() const { return page >= 0; }
    };

    static TextureAtlas& getInstance();

    // Puts a w x h picture (premultiplied RGBA, top row first) into a page, in the slot's place when it is of
    // the same size, else in a new place (the old one is given back). False, with the slot empty, when it is
    // too large, no page has room, or GL's textures cannot be as large as a page.
    bool placeLabel(Slot& slot, const uint8_t* rgba, int w, int h);
    bool placePicture(Slot& slot, const uint8_t* rgba, int w, int h);
    // Gives the place back; a page that holds nothing any more is freed.
    void release(Slot& slot);
    Texture2D* getPage(const Slot& slot) const;
    // The slot's picture in texture coordinates of its page (v = 0 at the top).
    Rect texCoords(const Slot& slot) const;
    // The slot's picture as RGBA rows, top row first (from the page's kept pixels).
    std::vector<uint8_t> copyPixels(const Slot& slot) const;

    // Pages that hold pictures.
    size_t getPageCount() const;

private:
    enum class Border { Clear, Edge };
    struct Area {
        int x, y, w, h;
    };
    struct Page {
        Texture2D* texture = nullptr;  // retained; null while the page holds nothing
        std::vector<Area> free;        // apart from each other
        size_t pictures = 0;
    };
    bool place(Slot& slot, const uint8_t* rgba, int w, int h, Border border);
    bool allocate(int w, int h, Slot& slot);
    static bool allocateIn(Page& page, int w, int h, int& x, int& y);
    static void giveBack(Page& page, Area area);
    bool pagesFitGL();

    std::vector<Page> m_pages;
    int m_glFits = -1;  // whether GL's largest texture holds a page; -1 until asked
};

}  // namespace engine
