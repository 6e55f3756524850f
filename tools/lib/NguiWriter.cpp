/*
 * Turns a tree of widgets into the bytes of a layout file, all appended in order to one vector.
 * WriteNgui puts the version and the number of top-level widgets first, then hands each widget to
 * PutWidget, which writes the shared fields, the part belonging to the widget's type and then the
 * children by calling itself. The layout's version goes down the recursion unchanged and decides
 * which fields appear. The order of the writes is the format itself.
 */
#include "tools/lib/NguiWriter.h"

#include "tools/lib/ByteWriter.h"

namespace testsupport {

namespace {

void PutFlag(std::vector<uint8_t>& out, bool on) {
    Put<uint8_t>(out, on ? 1 : 0);
}

void PutRgb(std::vector<uint8_t>& out, const std::array<uint8_t, 3>& c) {
    out.insert(out.end(), c.begin(), c.end());
}

// Fields carry no names or offsets, so a write that is moved, added or dropped shifts everything
// after it, later siblings included.
void PutWidget(std::vector<uint8_t>& out, const NguiWidget& w, int version) {
    Put<uint8_t>(out, static_cast<uint8_t>(w.type));
    // A type outside 0 to 7 ends the record here: type 9 leaves one byte, and its tag, size and
    // children are not stored. The parent's child count still includes it.
    if (w.type < 0 || w.type > 7) return;

    Put<int32_t>(out, w.tag);
    PutFlag(out, w.visible);
    PutFlag(out, w.touch);
    if (version >= 4) PutFlag(out, w.flipX);
    if (version >= 6) PutFlag(out, w.scissor);
    Put<float>(out, w.x);
    Put<float>(out, w.y);
    Put<float>(out, w.anchorX);
    Put<float>(out, w.anchorY);
    Put<float>(out, w.scaleX);
    if (version >= 7) Put<float>(out, w.scaleY);
    // This flag tells which of two shapes follows: a sheet name with two frame numbers, or a width
    // and a height. The size of a widget with a sheet is not stored.
    PutFlag(out, !w.sheet.empty());
    if (!w.sheet.empty()) {
        PutText16(out, w.sheet);
        Put<int16_t>(out, w.frame);
        Put<int16_t>(out, w.disabledFrame);
    } else {
        Put<float>(out, w.width);
        Put<float>(out, w.height);
    }
    PutFlag(out, w.fill);
    if (w.fill) {
        for (float v : w.fillRect) Put<float>(out, v);
        for (float v : w.fillColor) Put<float>(out, v);
    }
    if (version >= 8) {
        Put<float>(out, w.rotationX);
        Put<float>(out, w.rotationY);
    }
    if (version >= 9) {
        Put<int32_t>(out, w.align);
        Put<int32_t>(out, w.resize);
    }
    if (version >= 10) Put<uint8_t>(out, w.opacity);

    // Type 0 has no part of its own and goes through the default; its children still follow.
    switch (w.type) {
        case 1:
            Put<int32_t>(out, w.button.labelFrame);
            Put<int32_t>(out, w.button.addFrame);
            if (w.button.addFrame > 0) {
                Put<float>(out, w.button.addX);
                Put<float>(out, w.button.addY);
            }
            break;
        case 2:
            Put<int32_t>(out, w.bar.barType);
            Put<float>(out, w.bar.rate);
            break;
        case 3:
            // The version tests sit between unconditional fields: a version 4 number has the
            // prefix flag, align and the sheet flag, but no digit gap.
            if (version >= 3) PutFlag(out, w.number.prefixX);
            Put<int32_t>(out, w.number.align);
            if (version >= 5) Put<float>(out, w.number.digitGap);
            PutFlag(out, !w.number.sheet.empty());
            if (!w.number.sheet.empty()) PutText16(out, w.number.sheet);
            break;
        case 4:
            Put<uint8_t>(out, w.text.fontSize);
            Put<int32_t>(out, w.text.align);
            PutRgb(out, w.text.color);
            PutFlag(out, w.text.shadow);
            if (w.text.shadow) {
                Put<float>(out, w.text.shadowX);
                Put<float>(out, w.text.shadowY);
                Put<float>(out, w.text.shadowOpacity);
                Put<float>(out, w.text.shadowBlur);
            }
            // From version 2 the stroke flag is present even when there is no stroke; version 1
            // has no such byte.
            if (version >= 2) {
                PutFlag(out, w.text.stroke);
                if (w.text.stroke) {
                    PutRgb(out, w.text.strokeColor);
                    Put<float>(out, w.text.strokeSize);
                }
            }
            break;
        case 5:
            Put<int32_t>(out, w.direction);
            break;
        case 6:
            PutFlag(out, !w.resizePane.sheet.empty());
            if (!w.resizePane.sheet.empty()) {
                PutText16(out, w.resizePane.sheet);
                Put<int32_t>(out, w.resizePane.layout);
                for (int32_t f : w.resizePane.frames) Put<int32_t>(out, f);
            }
            break;
        case 7:
            Put<float>(out, w.alphaThreshold);
            break;
        default:
            break;
    }

    // The count has 16 bits, so it holds up to 65535 children. Each child is written whole, with
    // its own children, before the next one starts.
    Put<uint16_t>(out, static_cast<uint16_t>(w.children.size()));
    for (const NguiWidget& child : w.children) PutWidget(out, child, version);
}

}  // namespace

NguiWidget NguiBox(int type, int32_t tag, float x, float y, float width, float height) {
    NguiWidget w;
    w.type = type;
    w.tag = tag;
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    return w;
}

std::vector<uint8_t> WriteNgui(const NguiLayout& layout) {
    std::vector<uint8_t> out;
    Put<uint16_t>(out, layout.version);
    Put<uint16_t>(out, static_cast<uint16_t>(layout.widgets.size()));
    for (const NguiWidget& w : layout.widgets) PutWidget(out, w, layout.version);
    return out;
}

bool WriteNguiFile(const std::string& path, const NguiLayout& layout) {
    return WriteBytesFile(path, WriteNgui(layout));
}

}  // namespace testsupport
