#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// The programmer art: an RGBA picture with plain shapes, outlines and text, saved as PNG bytes.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_W; }
    int Height() const { return m_H; }

    // Colours are 0xRRGGBB with a separate alpha. Rectangles are in pixels from the top-left corner.
    void FillRect(int x, int y, int w, int h, unsigned rgb, uint8_t a = 255);
    void OutlineRect(int x, int y, int w, int h, int thickness, unsigned rgb);
    void FillEllipse(int x, int y, int w, int h, unsigned rgb, uint8_t a = 255);
    void OutlineEllipse(int x, int y, int w, int h, int thickness, unsigned rgb);
    // A triangle pointing up inside the box.
    void FillTriangle(int x, int y, int w, int h, unsigned rgb);
    // Text centred in the box, in the given pixel size (shrunk until it fits the box's width).
    void Text(int x, int y, int w, int h, const std::string& text, int size, unsigned rgb);
    // Repeats the box's edge pixels one pixel outwards, so that a picture stretched from the box samples
    // its own colours at its edges rather than what lies around it.
    void Extrude(int x, int y, int w, int h);

    std::vector<uint8_t> Png() const;
    const std::vector<uint8_t>& Pixels() const { return m_Px; }

private:
    void Blend(int x, int y, unsigned rgb, int alpha);

    int m_W, m_H;
    std::vector<uint8_t> m_Px;
};

// The code points of UTF-8 text.
std::vector<unsigned> CodePoints(const std::string& text);

// A darker shade for outlines; a contrasting text colour (black or white) for a background.
unsigned Darker(unsigned rgb);
unsigned TextOn(unsigned rgb);

}  // namespace datagen
