#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LabelAtlas.h"

using namespace engine;

namespace {

bool Apart(const LabelAtlas::Slot& a, const LabelAtlas::Slot& b) {
    // Each with its border of one pixel.
    return a.page != b.page || a.x + a.w + 1 <= b.x - 1 || b.x + b.w + 1 <= a.x - 1 ||
           a.y + a.h + 1 <= b.y - 1 || b.y + b.h + 1 <= a.y - 1;
}

}  // namespace

TEST(LabelAtlas, PicturesGetPlacesApartAndGiveThemBack) {
    LabelAtlas& atlas = LabelAtlas::getInstance();
    const std::vector<uint8_t> pixels(LabelAtlas::kMaxWidth * LabelAtlas::kMaxHeight * 4, 255);
    std::vector<LabelAtlas::Slot> slots(40);
    for (size_t i = 0; i < slots.size(); ++i) {
        const int w = 20 + static_cast<int>(i % 7) * 30, h = 14 + static_cast<int>(i % 3) * 9;
        ASSERT_TRUE(atlas.place(slots[i], pixels.data(), w, h)) << i;
        EXPECT_EQ(slots[i].w, w);
        EXPECT_EQ(slots[i].h, h);
        EXPECT_NE(atlas.getPage(slots[i]), nullptr);
        const Rect uv = atlas.texCoords(slots[i]);
        EXPECT_GE(uv.getMinX(), 0);
        EXPECT_LE(uv.getMaxX(), 1);
        EXPECT_LE(uv.getMaxY(), 1);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        for (size_t j = i + 1; j < slots.size(); ++j) EXPECT_TRUE(Apart(slots[i], slots[j])) << i << " " << j;

    // A new picture of the same size stays where it was; a given-back place is handed out again.
    const LabelAtlas::Slot before = slots[5];
    ASSERT_TRUE(atlas.place(slots[5], pixels.data(), before.w, before.h));
    EXPECT_EQ(slots[5].x, before.x);
    EXPECT_EQ(slots[5].y, before.y);
    const LabelAtlas::Slot freed = slots[3];
    atlas.release(slots[3]);
    EXPECT_FALSE(slots[3].isPlaced());
    EXPECT_EQ(atlas.getPage(slots[3]), nullptr);
    LabelAtlas::Slot again;
    ASSERT_TRUE(atlas.place(again, pixels.data(), freed.w, freed.h));
    EXPECT_EQ(again.page, freed.page);
    EXPECT_EQ(again.x, freed.x);
    EXPECT_EQ(again.y, freed.y);

    // Too large for a page's share: refused, and the slot it had is given back.
    EXPECT_FALSE(atlas.place(again, pixels.data(), LabelAtlas::kMaxWidth + 1, 10));
    EXPECT_FALSE(again.isPlaced());
    EXPECT_FALSE(atlas.place(again, nullptr, 10, 10));
    for (auto& s : slots) atlas.release(s);
}
