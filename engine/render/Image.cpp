/*
 * Decodes PNG data into tightly packed 8-bit RGBA rows, top row first, takes raw pixels in the
 * same layout, and writes such rows back out as PNG. initWithImageFile only loads the bytes and
 * passes them to initWithImageData. libpng reports errors by jumping back to the setjmp point, so
 * each function that uses it frees its structs there. m_premultiplied records which form the
 * pixels are in, and premultiplyAlpha converts them once.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/FileUtils.h"

namespace engine {

namespace {

// The read position in the caller's bytes, which are not copied and must stay in place during the
// decode.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void readBounded(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, as pos + length could. png_error does
    // not return, so the copy below is not reached.
    if (length > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

// Replaces libpng's own handler, which prints warnings to stderr.
void quietWarning(png_structp, png_const_charp) {}

}  // namespace

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    // Cleared before any check, so a failed decode leaves an empty image and not the previous one.
    m_width = m_height = 0;
    m_data.clear();
    m_premultiplied = false;
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Reader reader{data, size, 0};
    // Constructed before setjmp, so a jump back skips neither destructor.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readBounded);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Checked before the pixel buffer is allocated, since the sizes come from the data.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) png_error(png, "size");
    int colorType = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    // From here on every colour type and depth is brought to four 8-bit channels.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque alpha is added only where neither the colour type nor a tRNS chunk has supplied one;
    // colorType still holds the type from before the conversions.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes png_get_rowbytes count the converted rows, which the next check needs.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "layout");
    // A 3 by 2 image takes 24 bytes, its rows starting at 0 and 12.
    pixels.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // The members are filled only after the whole file has been read. The premultiplied flag stays
    // false, as PNG stores straight alpha.
    m_width = static_cast<int>(w);
    m_height = static_cast<int>(h);
    m_data = std::move(pixels);
    return true;
}

bool Image::initWithImageFile(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getFileData(fullPath, bytes)) return false;
    return initWithImageData(bytes.data(), bytes.size());
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    // Refused before any member changes, so here the previous image survives a bad call. The
    // buffer must hold width * height * 4 bytes.
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    m_data.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

void Image::premultiplyAlpha() {
    // A second pass would scale the colours by alpha again and darken them.
    if (m_premultiplied) return;
    for (size_t i = 0; i + 3 < m_data.size(); i += 4) {
        unsigned a = m_data[i + 3];
        // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
        // division gives 100.
        for (int c = 0; c < 3; ++c) m_data[i + c] = static_cast<uint8_t>((m_data[i + c] * a + 127) / 255);
    }
    m_premultiplied = true;
}

bool Image::writePNG(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // An error in any libpng call below lands here, with both structs and the file still open.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing writes out what is still buffered, so a full disk may show up only now.
    return std::fclose(f) == 0;
}

}  // namespace engine
