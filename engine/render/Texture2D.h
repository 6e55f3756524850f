#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/gl/GL.h"

namespace engine {

class Image;

// A picture on the GPU. The decoded size is kept without a context too, so that sizes, rectangles and the
// cache's bookkeeping work headless; the GL name is 0 then. Game classes (sprite sheets) derive from it.
class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // Replace the content; the image's pixels are premultiplied first unless they already are.
    bool initWithImage(const Image& image);
    // RGBA bytes, top row first.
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
    GLuint getName() const { return m_name; }
    // Changes with every upload and filter change, so that a frame that draws new pixels from the same
    // texture object is not taken for the last one.
    uint64_t getContentStamp() const { return m_stamp; }
    const std::string& getPath() const { return m_path; }
    // The pixels of a texture made from memory, as kept for a reload (RGBA, top row first); empty for one
    // loaded from a file.
    const std::vector<uint8_t>& getKeptPixels() const { return m_kept; }

    // Linear filtering (the default) or nearest-texel sampling.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return m_antiAlias; }

    // After a new surface: upload again from the file or the kept pixels.
    void reload();
    static void reloadAllTextures();
    static size_t getLiveTextureCount();

private:
    void upload(const uint8_t* rgba);
    void applyFilter();

    GLuint m_name = 0;
    uint64_t m_stamp = 0;
    int m_pixelsWide = 0, m_pixelsHigh = 0;
    bool m_premultiplied = true;
    bool m_antiAlias = true;
    std::string m_path;
    // Pixels of a texture that came from memory (labels, photos), kept for a reload.
    std::vector<uint8_t> m_kept;
};

}  // namespace engine
