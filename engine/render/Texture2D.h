#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/gl/GL.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class Image;

// A picture on the GPU. The decoded size is kept without a context too, so that sizes, rectangles and the
// cache's bookkeeping work headless; the GL name is 0 then. Game classes (sprite sheets) derive from it.
class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // Replace the content; the image's pixels are premultiplied first unless they already are. With a
    // context, a picture small enough goes into a page of the shared atlas (see TextureAtlas) rather than a
    // texture of its own: its name is then the page's, and its texture coordinates come from texU and texV.
    // With `fromFile`, a new surface reads the picture again from there.
    bool initWithImage(const Image& image, const std::string& fromFile = std::string());
    // RGBA bytes, top row first; always a texture of its own (it may be updated).
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Replaces a w x h part at (x, y) (pixels, top row first) of a texture made from memory; false when it
    // does not lie inside.
    bool updateRegion(int x, int y, int w, int h, const uint8_t* rgba);
    // Remembers the file it came from, so that a new surface reloads it from there.
    bool initWithFile(const std::string& fullPath);
    // Frees the GL object and the content (a texture whose image failed to load stays empty).
    void releaseContent();

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    // In points; one point per pixel.
    Size getContentSize() const {
        return Size(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
    }
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    bool isLoaded() const { return m_pixelsWide > 0 && m_pixelsHigh > 0; }
    GLuint getName() const { return m_page ? m_page->getName() : m_name; }
    // The texture whose pixels are drawn: the atlas page this picture shares, or this one.
    const Texture2D& getDrawnTexture() const { return m_page ? *m_page : *this; }
    bool isInAtlas() const { return m_page != nullptr; }
    // A texel position of this picture (x from the left, y from the top edge) in texture coordinates of the
    // drawn texture. In a page, positions are held to the picture, so that nothing of a neighbour is drawn.
    float texU(float x) const {
        if (!m_page) return x / static_cast<float>(m_pixelsWide);
        return (static_cast<float>(m_slot.x) + std::clamp(x, 0.0f, static_cast<float>(m_pixelsWide))) /
               static_cast<float>(m_page->m_pixelsWide);
    }
    float texV(float y) const {
        if (!m_page) return y / static_cast<float>(m_pixelsHigh);
        return (static_cast<float>(m_slot.y) + std::clamp(y, 0.0f, static_cast<float>(m_pixelsHigh))) /
               static_cast<float>(m_page->m_pixelsHigh);
    }
    // Changes with every upload and filter change, so that a frame that draws new pixels from the same
    // texture object is not taken for the last one.
    uint64_t getContentStamp() const { return m_stamp; }
    const std::string& getPath() const { return m_path; }
    // The pixels of a texture made from memory, as kept for a reload (RGBA, top row first); empty for one
    // loaded from a file.
    const std::vector<uint8_t>& getKeptPixels() const { return m_kept; }

    // Where the picture is wholly clear, in cells of kCoverageCell texels (row-major, top row first, as the
    // pixels): 0 where every texel of the cell and the texels next to it have all four bytes 0, so that
    // sampling there, filtered or not, gives nothing. Empty when the content is not known.
    static constexpr int kCoverageCell = 8;
    const std::vector<uint8_t>& getCoverage() const { return m_coverage; }
    int getCoverageColumns() const { return (m_pixelsWide + kCoverageCell - 1) / kCoverageCell; }
    int getCoverageRows() const { return (m_pixelsHigh + kCoverageCell - 1) / kCoverageCell; }

    // Linear filtering (the default) or nearest-texel sampling. A picture that shares an atlas page leaves it
    // for nearest sampling (the page filters linearly).
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return m_antiAlias; }

    // A page of the atlas: side x side texels, no place drawn before it is uploaded, nothing kept (see
    // TextureAtlas).
    bool initAtlasPage(int side);
    // Replaces whole cells of coverage of a page, w x h at (x, y) (pixels, top row first).
    bool updateAtlasArea(int x, int y, int w, int h, const uint8_t* rgba);

    // After a new surface: upload again from the file or the kept pixels.
    void reload();
    static void reloadAllTextures();
    static size_t getLiveTextureCount();

private:
    void upload(const uint8_t* rgba);
    // Premultiplied pixels into a page of the atlas, or into a texture of its own when they do not go there.
    bool initPicture(const uint8_t* rgba, int width, int height);
    // Own content (the atlas place, if any, given back).
    bool initOwn(const uint8_t* rgba, int width, int height, bool premultiplied);
    void leaveAtlas();
    // A picture's pixels from its file, or those kept; empty when they cannot be read as they were.
    std::vector<uint8_t> readPictureAgain() const;
    void uploadArea(int x, int y, int w, int h, const uint8_t* rgba);
    // Cells of the texels [x0, x1) x [y0, y1), then the spread to neighbours. `rgba` holds rows of `stride`
    // texels from the texel (originX, originY).
    void measureCoverage(const uint8_t* rgba, int stride, int originX, int originY, int x0, int y0, int x1,
                         int y1);
    void applyFilter();

    GLuint m_name = 0;
    uint64_t m_stamp = 0;
    int m_pixelsWide = 0, m_pixelsHigh = 0;
    bool m_premultiplied = true;
    bool m_antiAlias = true;
    std::string m_path;
    // Pixels of a texture that came from memory (labels, photos), kept for a reload.
    std::vector<uint8_t> m_kept;
    std::vector<uint8_t> m_coverage;
    std::vector<uint8_t> m_coverageOwn;  // before the spread to neighbours
    // A loaded picture's place in the atlas, and its page (the atlas holds the page while it is placed).
    TextureAtlas::Slot m_slot;
    Texture2D* m_page = nullptr;
    bool m_atlasPage = false;
};

}  // namespace engine
