#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/gl/GLState.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"

namespace engine {

namespace {
uint64_t s_lastStamp = 0;

std::unordered_set<Texture2D*>& liveTextures() {
    // Never destroyed: textures released during static destruction (the cache's, atlas pages) still leave it.
    static std::unordered_set<Texture2D*>& set = *new std::unordered_set<Texture2D*>;
    return set;
}
}  // namespace

Texture2D::Texture2D() {
    liveTextures().insert(this);
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    leaveAtlas();
    if (GLContext::isAvailable()) gl::deleteTexture(m_name);
}

bool Texture2D::initWithImage(const Image& image, const std::string& fromFile) {
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0) return false;
    const Image* picture = &image;
    Image copy;
    if (!image.hasPremultipliedAlpha()) {
        copy = image;
        copy.premultiplyAlpha();
        picture = &copy;
    }
    if (!fromFile.empty()) {
        m_path = fromFile;
        m_kept.clear();
    }
    return initPicture(picture->getData().data(), w, h);
}

bool Texture2D::initPicture(const uint8_t* rgba, int w, int h) {
    TextureAtlas& atlas = TextureAtlas::getInstance();
    if (!m_antiAlias || !atlas.placePicture(m_slot, rgba, w, h)) return initOwn(rgba, w, h, true);
    // The page shows and measures its pixels; a new surface reads them again from the file, or from the
    // pixels kept here when there is none.
    if (GLContext::isAvailable()) gl::deleteTexture(m_name);
    m_name = 0;
    m_page = atlas.getPage(m_slot);
    m_pixelsWide = w;
    m_pixelsHigh = h;
    m_premultiplied = true;
    if (m_path.empty())
        m_kept.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    else
        m_kept.clear();
    m_coverage.clear();
    m_coverageOwn.clear();
    m_stamp = ++s_lastStamp;
    return true;
}

std::vector<uint8_t> Texture2D::readPictureAgain() const {
    if (m_path.empty()) return m_kept;
    Image image;
    if (!image.initWithImageFile(m_path) || image.getWidth() != m_pixelsWide ||
        image.getHeight() != m_pixelsHigh)
        return {};
    image.premultiplyAlpha();
    return image.getData();
}

bool Texture2D::initAtlasPage(int side) {
    leaveAtlas();
    m_atlasPage = true;
    m_pixelsWide = m_pixelsHigh = side;
    m_premultiplied = true;
    m_kept.clear();
    m_coverageOwn.assign(static_cast<size_t>(getCoverageColumns()) * getCoverageRows(), 0);
    m_coverage.assign(m_coverageOwn.size(), 0);
    upload(nullptr);  // no place is drawn before it is uploaded
    return true;
}

// Sends a changed area to the GL texture when there is one, and marks the picture as changed.
void Texture2D::uploadArea(int x, int y, int w, int h, const uint8_t* rgba) {
    if (!GLContext::isAvailable() || !m_name) return;
    gl::bindTexture2D(m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    m_stamp = ++s_lastStamp;
}

bool Texture2D::updateAtlasArea(int x, int y, int w, int h, const uint8_t* rgba) {
    const int cell = kCoverageCell;
    if (!m_atlasPage || !rgba || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_pixelsWide ||
        y + h > m_pixelsHigh || x % cell || y % cell || w % cell || h % cell)
        return false;
    measureCoverage(rgba, w, x, y, x, y, x + w, y + h);
    uploadArea(x, y, w, h, rgba);
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0) return false;
    return initOwn(rgba, width, height, premultiplied);
}

bool Texture2D::initOwn(const uint8_t* rgba, int width, int height, bool premultiplied) {
    leaveAtlas();
    m_pixelsWide = width;
    m_pixelsHigh = height;
    m_premultiplied = premultiplied;
    if (m_path.empty()) m_kept.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    m_coverageOwn.assign(static_cast<size_t>(getCoverageColumns()) * getCoverageRows(), 0);
    m_coverage.assign(m_coverageOwn.size(), 0);
    measureCoverage(rgba, width, 0, 0, 0, 0, width, height);
    upload(rgba);
    return true;
}

void Texture2D::leaveAtlas() {
    if (!m_page) return;
    TextureAtlas::getInstance().release(m_slot);
    m_page = nullptr;
}

void Texture2D::measureCoverage(const uint8_t* rgba, int stride, int originX, int originY, int x0, int y0,
                                int x1, int y1) {
    const int cols = getCoverageColumns(), rows = getCoverageRows(), cell = kCoverageCell;
    const int cellX0 = x0 / cell, cellX1 = (x1 + cell - 1) / cell;
    const int cellY0 = y0 / cell, cellY1 = (y1 + cell - 1) / cell;
    for (int cy = cellY0; cy < cellY1; ++cy)
        std::fill_n(m_coverageOwn.begin() + static_cast<std::ptrdiff_t>(cy) * cols + cellX0, cellX1 - cellX0,
                    0);
    // Whole cells are measured again, so that a cell the update only partly covers stays right.
    // Bits of a cell: any texel that is not clear, and the same on its left, right, top and bottom edge.
    enum : uint8_t { kAny = 1, kLeft = 2, kRight = 4, kTop = 8, kBottom = 16 };
    const int tx0 = cellX0 * cell, tx1 = std::min(cellX1 * cell, m_pixelsWide);
    const int ty0 = cellY0 * cell, ty1 = std::min(cellY1 * cell, m_pixelsHigh);
    for (int y = ty0; y < ty1; ++y) {
        const uint8_t* row = rgba + (static_cast<size_t>(y - originY) * stride - originX) * 4;
        uint8_t* cells = &m_coverageOwn[static_cast<size_t>(y / cell) * cols];
        const uint8_t rowBits = kAny | (y % cell == 0 ? kTop : 0) | (y % cell == cell - 1 ? kBottom : 0);
        for (int x = tx0; x < tx1; ++x) {
            uint32_t texel;
            std::memcpy(&texel, row + static_cast<size_t>(x) * 4, 4);
            if (!texel) continue;
            cells[x / cell] |= rowBits | (x % cell == 0 ? kLeft : 0) | (x % cell == cell - 1 ? kRight : 0);
        }
    }
    // A cell is covered by its own texels, or by a texel of a neighbour next to it (filtering reaches one
    // texel across): the measured cells and their neighbours are worked out again.
    auto own = [&](int cx, int cy, uint8_t bits) {
        return cx >= 0 && cy >= 0 && cx < cols && cy < rows &&
               (m_coverageOwn[static_cast<size_t>(cy) * cols + cx] & bits) != 0;
    };
    for (int cy = std::max(cellY0 - 1, 0); cy < std::min(cellY1 + 1, rows); ++cy)
        for (int cx = std::max(cellX0 - 1, 0); cx < std::min(cellX1 + 1, cols); ++cx)
            m_coverage[static_cast<size_t>(cy) * cols + cx] =
                own(cx, cy, kAny) || own(cx - 1, cy, kRight) || own(cx + 1, cy, kLeft) ||
                own(cx, cy - 1, kBottom) || own(cx, cy + 1, kTop) || own(cx - 1, cy - 1, kRight | kBottom) ||
                own(cx + 1, cy - 1, kLeft | kBottom) || own(cx - 1, cy + 1, kRight | kTop) ||
                own(cx + 1, cy + 1, kLeft | kTop);
}

bool Texture2D::updateRegion(int x, int y, int w, int h, const uint8_t* rgba) {
    // A picture in an atlas page is not updated in place (its kept pixels are only for a new surface).
    if (!rgba || m_page || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_pixelsWide ||
        y + h > m_pixelsHigh || m_kept.size() != static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * 4)
        return false;
    const size_t row = static_cast<size_t>(w) * 4;
    for (int r = 0; r < h; ++r)
        std::copy_n(rgba + r * row, row, m_kept.data() + (static_cast<size_t>(y + r) * m_pixelsWide + x) * 4);
    measureCoverage(m_kept.data(), m_pixelsWide, 0, 0, x, y, x + w, y + h);
    uploadArea(x, y, w, h, rgba);
    return true;
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    Image image;
    if (!image.initWithImageFile(fullPath)) return false;
    image.premultiplyAlpha();
    return initWithImage(image, fullPath);
}

void Texture2D::releaseContent() {
    leaveAtlas();
    if (GLContext::isAvailable()) gl::deleteTexture(m_name);
    m_name = 0;
    m_pixelsWide = m_pixelsHigh = 0;
    m_kept.clear();
    m_coverage.clear();
    m_coverageOwn.clear();
    m_path.clear();
}

void Texture2D::upload(const uint8_t* rgba) {
    if (!GLContext::isAvailable()) {
        m_name = 0;
        return;
    }
    if (!m_name) glGenTextures(1, &m_name);
    gl::bindTexture2D(m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_pixelsWide, m_pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Sheets are not powers of two: no mipmaps, edges clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    applyFilter();
}

void Texture2D::applyFilter() {
    if (!GLContext::isAvailable() || !m_name) return;
    gl::bindTexture2D(m_name);
    m_stamp = ++s_lastStamp;
    GLint filter = m_antiAlias ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
    m_antiAlias = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    m_antiAlias = false;
    if (m_page) {
        // Out of its page (which filters linearly) into a texture of its own, filtered as asked on upload.
        const std::vector<uint8_t> pixels = readPictureAgain();
        if (!pixels.empty()) {
            initOwn(pixels.data(), m_pixelsWide, m_pixelsHigh, true);
            return;
        }
    }
    applyFilter();
}

void Texture2D::reload() {
    // The old name belonged to a context that is gone.
    m_name = 0;
    if (m_atlasPage) {
        upload(nullptr);  // TextureAtlas::reloadPages puts the labels back, the pictures go back themselves
        return;
    }
    if (m_page) {
        // A file that cannot be read as it was any more leaves the place clear, never what the new page held.
        std::vector<uint8_t> pixels = readPictureAgain();
        if (pixels.empty()) pixels.assign(static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * 4, 0);
        TextureAtlas::getInstance().placePicture(m_slot, pixels.data(), m_pixelsWide, m_pixelsHigh);
        return;
    }
    if (!m_path.empty()) {
        Image image;
        if (image.initWithImageFile(m_path)) {
            image.premultiplyAlpha();
            m_pixelsWide = image.getWidth();
            m_pixelsHigh = image.getHeight();
            m_coverageOwn.assign(static_cast<size_t>(getCoverageColumns()) * getCoverageRows(), 0);
            m_coverage.assign(m_coverageOwn.size(), 0);
            measureCoverage(image.getData().data(), m_pixelsWide, 0, 0, 0, 0, m_pixelsWide, m_pixelsHigh);
            upload(image.getData().data());
        }
    } else if (!m_kept.empty()) {
        upload(m_kept.data());
    }
}

void Texture2D::reloadAllTextures() {
    // The pages first: the pictures in them upload into them.
    TextureAtlas::getInstance().reloadPages();
    for (Texture2D* t : liveTextures())
        if (!t->m_atlasPage) t->reload();
}

size_t Texture2D::getLiveTextureCount() {
    return liveTextures().size();
}

}  // namespace engine
