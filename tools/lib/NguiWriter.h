#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Layout files (".ngui") from a readable tree of widgets. Every field of every version is written as the
// reader expects it for the layout's version; fields a version does not have are left out.
namespace testsupport {

struct NguiButton {
    int32_t labelFrame = -1;
    int32_t addFrame = -1;  // above 0: the add-on position follows
    float addX = 0, addY = 0;
};

struct NguiBar {
    int32_t barType = 0;
    float rate = 1.0f;
};

struct NguiNumber {
    bool prefixX = false;  // version 3 and later
    int32_t align = 0;
    float digitGap = 0;  // version 5 and later
    std::string sheet;   // empty: no sheet
};

struct NguiText {
    uint8_t fontSize = 0;
    int32_t align = 4;
    std::array<uint8_t, 3> color{255, 255, 255};
    bool shadow = false;
    float shadowX = 0, shadowY = 0, shadowOpacity = 0, shadowBlur = 0;
    bool stroke = false;  // version 2 and later
    std::array<uint8_t, 3> strokeColor{0, 0, 0};
    float strokeSize = 0;
};

struct NguiResize {
    std::string sheet;  // empty: no sheet
    int32_t layout = 2;
    std::array<int32_t, 9> frames{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct NguiWidget {
    int type = 0;  // the record type byte; a type without a class writes that byte alone
    int32_t tag = 0;
    bool visible = true;
    bool touch = true;
    bool flipX = false;    // version 4 and later
    bool scissor = false;  // version 6 and later
    float x = 0, y = 0;
    float anchorX = 0, anchorY = 0;
    float scaleX = 1, scaleY = 1;  // versions 1 to 6 write scaleX only
    std::string sheet;             // empty: the size follows instead
    int16_t frame = 0, disabledFrame = -1;
    float width = 0, height = 0;
    bool fill = false;
    std::array<float, 4> fillRect{0, 0, 0, 0};   // x, y, width, height
    std::array<float, 4> fillColor{1, 1, 1, 1};  // red, green, blue, alpha
    float rotationX = 0, rotationY = 0;          // version 8 and later
    int32_t align = 0, resize = 0;               // version 9 and later
    uint8_t opacity = 255;                       // version 10 and later

    NguiButton button;
    NguiBar bar;
    NguiNumber number;
    NguiText text;
    int32_t direction = 2;  // scroll view
    NguiResize resizePane;
    float alphaThreshold = 1.0f;  // clipping pane

    std::vector<NguiWidget> children;
};

struct NguiLayout {
    uint16_t version = 10;
    std::vector<NguiWidget> widgets;
};

// A widget of a type at a place and size, the rest left at the defaults.
NguiWidget NguiBox(int type, int32_t tag, float x, float y, float width, float height);

std::vector<uint8_t> WriteNgui(const NguiLayout& layout);
bool WriteNguiFile(const std::string& path, const NguiLayout& layout);

}  // namespace testsupport
