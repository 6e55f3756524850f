#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// Pages shared by the pictures of labels, so that the text of a frame comes from one texture rather than
// one per label, and labels between sprites cost no draw of their own. Each picture keeps a transparent
// border of one pixel, so that a scaled label samples nothing of its neighbours. Used with a context only:
// without one a label keeps a texture of its own.
class LabelAtlas {
public:
    static constexpr int kPageSide = 1024;
    // Larger pictures keep a texture of their own.
    static constexpr int kMaxWidth = 512, kMaxHeight = 256;

    // Where one picture lies: its page and its pixels inside it (past the border).
    struct Slot {
        int page = -1;
        int shelf = -1;
        int x = 0, y = 0, w = 0, h = 0;
        bool isPlaced() const { return page >= 0; }
    };

    static LabelAtlas& getInstance();

    // Puts a w x h picture (premultiplied RGBA, top row first) into the atlas, in the slot's place when it
    // is of the same size, else in a new place (the old one is given back). False, with the slot empty,
    // when it is too large or no page has room.
    bool place(Slot& slot, const uint8_t* rgba, int w, int h);
    void release(Slot& slot);
    Texture2D* getPage(const Slot& slot) const;
    // The slot's picture in texture coordinates of its page (v = 0 at the top).
    Rect texCoords(const Slot& slot) const;

    size_t getPageCount() const { return m_pages.size(); }

private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y, h;
        int end = 0;             // first x never handed out
        std::vector<Span> free;  // handed out and given back, before `end`, in order of x
    };
    struct Page {
        Texture2D* texture = nullptr;  // retained
        std::vector<Shelf> shelves;
        int bottom = 0;  // first y below the last shelf
    };
    bool allocate(int w, int h, Slot& slot);
    bool allocateIn(Page& page, int pageIndex, int w, int h, Slot& slot);
    Page& newPage();

    std::vector<Page> m_pages;
};

}  // namespace engine
