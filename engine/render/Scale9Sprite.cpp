/*
 * Draws a texture rectangle as a three-by-three grid, so that the corners keep their size while
 * the edges and centre stretch to the node's content size. Initialisation stores the texture,
 * source rectangle and cap insets, and sets the content size to the unstretched one. Nothing is
 * cached: draw rebuilds the quads from the current size, insets, colour and transform, then hands
 * them to Renderer::drawQuads.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    s->initWithTexture(texture, rect, capInsets);
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    // A rectangle without a positive width and height selects the whole texture.
    Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2(), texture->getContentSize());
    return createWithTexture(texture, r, capInsets);
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scale9Sprite::~Scale9Sprite() {
    if (m_texture) m_texture->release();
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    // Retain comes before release, so passing the texture already held cannot drop its last
    // reference in between.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    m_rect = rect;
    // Needs m_rect set first, because the default insets are derived from it.
    setCapInsets(capInsets);
    setContentSize(rect.size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    // The insets are the centre slice, not margins. An empty one selects the middle third: a 30 by
    // 30 rectangle gives origin (10, 10) and size (10, 10).
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        float w = m_rect.size.width / 3, h = m_rect.size.height / 3;
        m_capInsets = Rect(w, h, w, h);
    } else {
        m_capInsets = capInsets;
    }
}

std::vector<V2F_C4B_T2F_Quad> Scale9Sprite::makeQuads(const AffineTransform& t) const {
    std::vector<V2F_C4B_T2F_Quad> quads;
    if (!m_texture || !m_texture->isLoaded() || m_rect.size.width <= 0 || m_rect.size.height <= 0)
        return quads;
    float rw = m_rect.size.width, rh = m_rect.size.height;
    // Slice edges in the source rectangle (x from the left, y from the top).
    float l = std::clamp(m_capInsets.origin.x, 0.0f, rw), t0 = std::clamp(m_capInsets.origin.y, 0.0f, rh);
    // The origin is clamped first, so the upper bound here cannot be negative. With rw 30, l 20
    // and a width of 20, cw becomes 10 and the right column is empty.
    float cw = std::clamp(m_capInsets.size.width, 0.0f, rw - l),
          ch = std::clamp(m_capInsets.size.height, 0.0f, rh - t0);
    float r = rw - l - cw, b = rh - t0 - ch;
    float sx[4] = {0, l, l + cw, rw}, sy[4] = {0, t0, t0 + ch, rh};

    // Destination edges in node space (y up); corners shrink together when the size is below them.
    float DW = m_contentSize.width, DH = m_contentSize.height;
    // With l and r both 20 and DW 30, kx is 0.75: the corners become 15 wide and the middle column
    // has no width. The sum is tested against zero to avoid dividing by it.
    float kx = l + r > DW && l + r > 0 ? DW / (l + r) : 1, ky = t0 + b > DH && t0 + b > 0 ? DH / (t0 + b) : 1;
    float dx[4] = {0, l * kx, DW - r * kx, DW};
    float dy[4] = {DH, DH - t0 * ky, b * ky, 0};  // from the top edge down

    uint8_t o = getDisplayedOpacity();
    Color3B c = getDisplayedColor();
    // Colour is premultiplied by opacity: 200 at opacity 128 gives 100.
    Color4B color(static_cast<uint8_t>(c.r * o / 255), static_cast<uint8_t>(c.g * o / 255),
                  static_cast<uint8_t>(c.b * o / 255), o);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Slices empty in the source or the destination give no quad, so the result holds from
            // zero to nine.
            if (sx[col + 1] <= sx[col] || sy[row + 1] <= sy[row]) continue;
            if (dx[col + 1] <= dx[col] || dy[row] <= dy[row + 1]) continue;
            // A stretched slice samples half a texel inside its edges, so that its neighbours do not smear
            // in.
            float ix = std::fabs((dx[col + 1] - dx[col]) - (sx[col + 1] - sx[col])) > 1e-3f ? 0.5f : 0;
            float iy = std::fabs((dy[row] - dy[row + 1]) - (sy[row + 1] - sy[row])) > 1e-3f ? 0.5f : 0;
            float u0 = m_texture->texU(m_rect.origin.x + sx[col] + ix),
                  u1 = m_texture->texU(m_rect.origin.x + sx[col + 1] - ix);
            float v0 = m_texture->texV(m_rect.origin.y + sy[row] + iy),
                  v1 = m_texture->texV(m_rect.origin.y + sy[row + 1] - iy);
            auto corner = [&](float x, float y, float u, float v) {
                Vec2 p = t.apply(Vec2(x, y));
                return V2F_C4B_T2F{p.x, p.y, color, u, v};
            };
            // Corners follow the struct's order bl, br, tl, tr. dy runs downwards, so row + 1 is
            // the lower edge and pairs with v1.
            quads.push_back(V2F_C4B_T2F_Quad{
                corner(dx[col], dy[row + 1], u0, v1), corner(dx[col + 1], dy[row + 1], u1, v1),
                corner(dx[col], dy[row], u0, v0), corner(dx[col + 1], dy[row], u1, v0)});
        }
    return quads;
}

void Scale9Sprite::draw() {
    if (!m_texture || !m_texture->getName()) return;
    auto quads = makeQuads(getDrawTransform());
    Renderer::drawQuads(quads.data(), quads.size(), m_texture, getShaderProgram(), m_blend);
}

}  // namespace engine
