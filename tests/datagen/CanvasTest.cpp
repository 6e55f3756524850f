#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/datagen/Canvas.h"

namespace {

uint32_t At(const datagen::Canvas& c, int x, int y) {
    const uint8_t* p = &c.Pixels()[(static_cast<size_t>(y) * c.Width() + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A frame piece stretched on screen samples a pixel beyond its edge: that pixel repeats the edge, and
// nothing further out is touched.
TEST(Canvas, ExtrudeRepeatsTheEdgeOnePixelOutwards) {
    datagen::Canvas c(8, 8);
    c.FillRect(2, 2, 4, 4, 0x112233);
    c.FillRect(2, 2, 1, 1, 0xff0000);  // a corner of its own colour
    c.Extrude(2, 2, 4, 4);
    const uint32_t fill = 0x112233ff, corner = 0xff0000ff;
    EXPECT_EQ(At(c, 1, 1), corner);
    EXPECT_EQ(At(c, 2, 1), corner);
    EXPECT_EQ(At(c, 1, 2), corner);
    EXPECT_EQ(At(c, 3, 1), fill);
    EXPECT_EQ(At(c, 6, 6), fill);
    EXPECT_EQ(At(c, 6, 4), fill);
    EXPECT_EQ(At(c, 4, 6), fill);
    EXPECT_EQ(At(c, 0, 0), 0u);
    EXPECT_EQ(At(c, 7, 7), 0u);
    EXPECT_EQ(At(c, 7, 4), 0u);
    // A box at the picture's edge extrudes only inside it.
    c.FillRect(0, 0, 1, 1, 0x00ff00);
    c.Extrude(0, 0, 1, 1);
    EXPECT_EQ(At(c, 1, 0), 0x00ff00ffu);
}

// The language picker's names are written in their own scripts: each character of Korean, Japanese and
// Chinese is drawn from a font that has it, not as the box of a missing glyph.
TEST(Canvas, TextDrawsEveryScriptOfTheLanguageNames) {
    auto ink = [](const std::string& text) {
        datagen::Canvas c(120, 40);
        c.Text(0, 0, 120, 40, text, 26, 0xffffff);
        std::vector<bool> lit;
        for (size_t i = 3; i < c.Pixels().size(); i += 4) lit.push_back(c.Pixels()[i] > 96);
        return lit;
    };
    // U+0378 is assigned to nothing: no font has it, so it shows the missing-glyph box.
    const std::string box = "\xCD\xB8";
    for (const char* name : {"한", "日", "简", "繁", "語"}) {
        const std::vector<bool> drawn = ink(name);
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), true), 0) << name << " draws nothing";
        EXPECT_NE(drawn, ink(box)) << name << " is drawn as the missing-glyph box";
    }
}

}  // namespace
