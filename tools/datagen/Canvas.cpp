/*
 * Draws shapes and text into an RGBA buffer in memory and encodes it as PNG. Shapes and glyphs
 * reach the buffer through Blend, which clips to the canvas and composites one pixel at a time, so
 * boxes may hang over the edge and later drawing lies over earlier. Extrude copies pixels as they
 * stand, so it belongs after the box it widens is finished.
 */
#include "tools/datagen/Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>

#include "engine/render/LabelTTF.h"

namespace datagen {

// Sizes below 1 become 1, and the zero bytes start the picture fully transparent. m_Px is sized
// from m_W and m_H, so they must stay declared before it.
Canvas::Canvas(int width, int height)
    : m_W(std::max(1, width)), m_H(std::max(1, height)), m_Px(static_cast<size_t>(m_W) * m_H * 4, 0) {}

void Canvas::Blend(int x, int y, unsigned rgb, int alpha) {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H || alpha <= 0) return;
    uint8_t* p = &m_Px[(static_cast<size_t>(y) * m_W + x) * 4];
    const int src[3] = {static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255),
                        static_cast<int>(rgb & 255)};
    int da = p[3];
    // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha.
    // White at alpha 128 over opaque black gives oa = 128 + 127 = 255 and channels of 255 * 128 /
    // 255 = 128; an empty pixel takes the source colour unchanged.
    int oa = alpha + da * (255 - alpha) / 255;
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(oa ? (src[i] * alpha + p[i] * da * (255 - alpha) / 255) / oa : 0);
    p[3] = static_cast<uint8_t>(oa);
}

void Canvas::Extrude(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    auto copy = [&](int fromX, int fromY, int toX, int toY) {
        if (toX < 0 || toY < 0 || toX >= m_W || toY >= m_H || fromX < 0 || fromY < 0 || fromX >= m_W ||
            fromY >= m_H)
            return;
        std::copy_n(&m_Px[(static_cast<size_t>(fromY) * m_W + fromX) * 4], 4,
                    &m_Px[(static_cast<size_t>(toY) * m_W + toX) * 4]);
    };
    for (int i = x; i < x + w; ++i) {
        copy(i, y, i, y - 1);
        copy(i, y + h - 1, i, y + h);
    }
    // Runs one row past the box at both ends to fill the corners too, clamped to the nearest box
    // row: with y = 4 and h = 2, j = 3, 4, 5, 6 reads rows 4, 4, 5, 5.
    for (int j = y - 1; j <= y + h; ++j) {
        const int from = std::clamp(j, y, y + h - 1);
        copy(x, from, x - 1, j);
        copy(x + w - 1, from, x + w, j);
    }
}

void Canvas::FillRect(int x, int y, int w, int h, unsigned rgb, uint8_t a) {
    for (int j = std::max(0, y); j < std::min(m_H, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_W, x + w); ++i) Blend(i, j, rgb, a);
}

void Canvas::OutlineRect(int x, int y, int w, int h, int t, unsigned rgb) {
    FillRect(x, y, w, t, rgb);
    FillRect(x, y + h - t, w, t, rgb);
    FillRect(x, y + t, t, h - 2 * t, rgb);
    FillRect(x + w - t, y + t, t, h - 2 * t, rgb);
}

namespace {
// How far inside the ellipse a pixel centre lies: below 1 inside.
double EllipseValue(int i, int j, int x, int y, int w, int h) {
    double rx = w / 2.0, ry = h / 2.0;
    // Half a pixel is added to measure from pixel centres. In a 4 x 4 box the corner pixel has dx
    // = dy = -0.75 and gives 1.125, so it stays empty.
    double dx = (i + 0.5 - x - rx) / rx, dy = (j + 0.5 - y - ry) / ry;
    return dx * dx + dy * dy;
}
}  // namespace

void Canvas::FillEllipse(int x, int y, int w, int h, unsigned rgb, uint8_t a) {
    if (w <= 0 || h <= 0) return;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (EllipseValue(i, j, x, y, w, h) <= 1.0) Blend(i, j, rgb, a);
}

void Canvas::OutlineEllipse(int x, int y, int w, int h, int t, unsigned rgb) {
    // The inner ellipse would have no positive radius to divide by, so the shape is filled solid.
    if (w <= 2 * t || h <= 2 * t) return FillEllipse(x, y, w, h, rgb);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (EllipseValue(i, j, x, y, w, h) <= 1.0 &&
                EllipseValue(i, j, x + t, y + t, w - 2 * t, h - 2 * t) > 1.0)
                Blend(i, j, rgb, 255);
}

void Canvas::FillTriangle(int x, int y, int w, int h, unsigned rgb) {
    for (int j = 0; j < h; ++j) {
        // Integer half width of the row: w = 10 and h = 5 give rows 2, 4, 6, 8 and 10 pixels wide.
        int half = h > 0 ? (w * (j + 1)) / (2 * h) : 0;
        FillRect(x + w / 2 - half, y + j, 2 * half, 1, rgb);
    }
}

void Canvas::Text(int x, int y, int w, int h, const std::string& text, int size, unsigned rgb) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return;
    // The Latin font, and the CJK one for the Korean, Japanese and Chinese characters it lacks.
    FT_Face faces[2] = {nullptr, nullptr};
    const char* paths[2] = {engine::kFallbackFontPath, engine::kCjkFontPath};
    for (int i = 0; i < 2; ++i)
        if (FT_New_Face(lib, paths[i], 0, &faces[i])) faces[i] = nullptr;
    // Text still draws without the CJK font, but not without the Latin one, which also supplies
    // the line metrics.
    if (!faces[0]) {
        if (faces[1]) FT_Done_Face(faces[1]);
        FT_Done_FreeType(lib);
        return;
    }
    const std::vector<unsigned> codes = CodePoints(text);
    auto faceFor = [&](unsigned cp) {
        return faces[1] && !FT_Get_Char_Index(faces[0], cp) && FT_Get_Char_Index(faces[1], cp) ? faces[1]
                                                                                               : faces[0];
    };
    // Shrink until the line fits; measuring is cheap at these sizes.
    int px = std::max(6, size), width = 0;
    for (;; px -= 1) {
        for (FT_Face f : faces)
            if (f) FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px));
        long pen = 0;
        for (unsigned cp : codes) {
            FT_Face f = faceFor(cp);
            if (!FT_Load_Char(f, cp, FT_LOAD_DEFAULT)) pen += f->glyph->advance.x;
        }
        // Advances are in 1/64 pixel, hence the shift. At 6 pixels the shrinking stops, and a line
        // still too wide sticks out on both sides.
        width = static_cast<int>(pen >> 6);
        if (width <= w || px <= 6) break;
    }
    // The faces keep the size of the last measuring pass, so these metrics match the chosen px.
    // With y = 0, h = 40, lineH = 20 and ascender = 15 the baseline lands at 25.
    int ascender = static_cast<int>(faces[0]->size->metrics.ascender >> 6);
    int lineH = static_cast<int>(faces[0]->size->metrics.height >> 6);
    int penX = x + (w - width) / 2, base = y + (h - lineH) / 2 + ascender;
    for (unsigned cp : codes) {
        FT_Face f = faceFor(cp);
        if (FT_Load_Char(f, cp, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = f->glyph;
        // Each bitmap byte is the glyph's coverage, used as alpha for smooth edges; bitmap_top
        // counts upwards from the baseline, so it is subtracted.
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned c = 0; c < g->bitmap.width; ++c)
                Blend(penX + g->bitmap_left + static_cast<int>(c), base - g->bitmap_top + static_cast<int>(r),
                      rgb, g->bitmap.buffer[r * static_cast<unsigned>(g->bitmap.pitch) + c]);
        penX += static_cast<int>(g->advance.x >> 6);
    }
    for (FT_Face f : faces)
        if (f) FT_Done_Face(f);
    FT_Done_FreeType(lib);
}

namespace {
void PngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Does nothing, but must be passed: given a null flush, libpng may fall back to its own, which
// treats the io pointer as a FILE.
void PngFlush(png_structp) {}
}  // namespace

std::vector<uint8_t> Canvas::Png() const {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any call below ends
    // here and returns an empty vector.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_W), static_cast<png_uint_32>(m_H), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int j = 0; j < m_H; ++j)
        png_write_row(png, const_cast<png_bytep>(&m_Px[static_cast<size_t>(j) * m_W * 4]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<unsigned> CodePoints(const std::string& text) {
    std::vector<unsigned> codes;
    for (size_t k = 0; k < text.size();) {
        unsigned cp = static_cast<unsigned char>(text[k]);
        // The lead byte gives the sequence length and its mask drops the length bits: C3 A9
        // becomes 3 << 6 | 0x29 = 0xE9.
        int n = cp < 0x80 ? 1 : cp < 0xE0 ? 2 : cp < 0xF0 ? 3 : 4;
        cp &= n == 1 ? 0x7F : n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07;
        for (int m = 1; m < n && k + m < text.size(); ++m)
            cp = cp << 6 | (static_cast<unsigned char>(text[k + m]) & 0x3F);
        k += n;
        codes.push_back(cp);
    }
    return codes;
}

unsigned Darker(unsigned rgb) {
    unsigned r = (rgb >> 16 & 255) * 3 / 5, g = (rgb >> 8 & 255) * 3 / 5, b = (rgb & 255) * 3 / 5;
    return r << 16 | g << 8 | b;
}

unsigned TextOn(unsigned rgb) {
    // The weights add up to 1000, so luma runs from 0 to 255000. Pure green gives 149685 and gets
    // white text, yellow gives 225930 and gets black.
    unsigned luma = (rgb >> 16 & 255) * 299 + (rgb >> 8 & 255) * 587 + (rgb & 255) * 114;
    return luma > 150000 ? 0x000000 : 0xFFFFFF;
}

}  // namespace datagen
