/*
 * Turns a rectangle of a texture into one coloured quad and hands it to the renderer. The create
 * and init variants lead to the initWithTexture() that takes a rectangle, which sets the texture
 * first and then the rectangle, and with it the content size. makeQuad() reads this state afresh
 * at each draw, so a setter has no cached vertices to update. Background loads come back through
 * onPhotoLoadEnd(), matched by request number.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <utility>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    // A sprite that fails here is not autoreleased yet, so it is deleted directly.
    if (!s->initWithFile(file)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    if (!s->initWithFile(file, rect)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    s->initWithTexture(texture, rect, rotated);
    s->autorelease();
    return s;
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect rect;
    if (texture) rect.size = texture->getContentSize();
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size, true);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    // Straight-alpha pixels would come out too bright under the premultiplied blend, so that one
    // is swapped out. Any other blend function already set stays.
    if (texture && !texture->hasPremultipliedAlpha() && m_blend == gl::kBlendPremultiplied)
        m_blend = gl::kBlendStraight;
}

void Sprite::setTextureAsync(const std::string& path) {
    // The number tells a late result from the awaited one: if request 2 starts while 1 is loading,
    // the end of 1 finds 2 in m_loadingRequest and its texture is ignored.
    unsigned request = ++m_loadRequests;
    if (request == 0) request = ++m_loadRequests;  // 0 means none
    m_loadingRequest = request;
    RefPtr<Sprite> self(this);
    TextureCache::getInstance().addImageAsync(path, [self, request](Texture2D* texture) {
        if (self->m_loadingRequest != request) return;  // superseded
        // Cleared before the handler runs, so an override that starts another load does not have
        // its number wiped.
        self->m_loadingRequest = 0;
        self->onPhotoLoadEnd(texture);
    });
}

void Sprite::onPhotoLoadEnd(Texture2D* texture) {
    if (!texture || texture == m_texture) return;
    setTexture(texture);
    Rect whole(Vec2(), texture->getContentSize());
    setTextureRect(whole, false, whole.size, true);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size, false);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize, bool force) {
    // Returning here also skips setContentSize(), so a content size set separately survives an
    // unchanged rectangle; with force it goes back to the untrimmed size.
    if (!force && rect == m_rect && rotated == m_rectRotated && untrimmedSize == m_untrimmedSize) return;
    m_rect = rect;
    m_rectRotated = rotated;
    m_untrimmedSize = untrimmedSize;
    setContentSize(untrimmedSize);
}

V2F_C4B_T2F_Quad Sprite::makeQuad(const AffineTransform& t) const {
    V2F_C4B_T2F_Quad q;
    // The rectangle sits in the middle of the untrimmed size.
    float x0 = (m_untrimmedSize.width - m_rect.size.width) / 2,
          y0 = (m_untrimmedSize.height - m_rect.size.height) / 2;
    // An 80 x 40 rectangle in an untrimmed size of 100 x 60 spans x 10 to 90 and y 10 to 50.
    float x1 = x0 + m_rect.size.width, y1 = y0 + m_rect.size.height;
    auto setPos = [&](V2F_C4B_T2F& v, float x, float y) {
        Vec2 p = t.apply(Vec2(x, y));
        v.x = p.x;
        v.y = p.y;
    };
    setPos(q.bl, x0, y0);
    setPos(q.br, x1, y0);
    setPos(q.tl, x0, y1);
    setPos(q.tr, x1, y1);

    uint8_t o = getDisplayedOpacity();
    Color3B c = getDisplayedColor();
    Color4B color(c.r, c.g, c.b, o);
    // Premultiplied pixels need the colour scaled by opacity too: red 200 at opacity 128 becomes
    // 200 * 128 / 255 = 100. For straight alpha the opacity goes into the alpha channel alone.
    if (!m_texture || m_texture->hasPremultipliedAlpha())
        color = Color4B(static_cast<uint8_t>(c.r * o / 255), static_cast<uint8_t>(c.g * o / 255),
                        static_cast<uint8_t>(c.b * o / 255), o);
    q.bl.color = q.br.color = q.tl.color = q.tr.color = color;

    // Positions and colours are already filled in; only the texture coordinates are left as
    // constructed.
    if (!m_texture || !m_texture->isLoaded()) return q;
    float inset = 0;
    if (m_edgeCorrection) {
        // Stretched when the world transform does not map one point to one point.
        float sx = std::sqrt(t.a * t.a + t.b * t.b), sy = std::sqrt(t.c * t.c + t.d * t.d);
        // sx and sy are the lengths of the transformed axes, so rotation alone does not count as
        // stretching. At scale 2 a 32-wide rectangle at x 64 is sampled from 64.5 to 95.5.
        if (std::fabs(sx - 1) > 1e-3f || std::fabs(sy - 1) > 1e-3f) inset = 0.5f;
    }
    // The rectangle's size is that of the upright sprite, so a turned 30 x 50 one covers 50 x 30
    // in the image.
    float rw = m_rectRotated ? m_rect.size.height : m_rect.size.width;
    float rh = m_rectRotated ? m_rect.size.width : m_rect.size.height;
    float left = m_texture->texU(m_rect.origin.x + inset),
          right = m_texture->texU(m_rect.origin.x + rw - inset);
    float top = m_texture->texV(m_rect.origin.y + inset),
          bottom = m_texture->texV(m_rect.origin.y + rh - inset);
    if (!m_rectRotated) {
        if (m_flipX) std::swap(left, right);
        if (m_flipY) std::swap(top, bottom);
        q.bl.u = left, q.bl.v = bottom;
        q.br.u = right, q.br.v = bottom;
        q.tl.u = left, q.tl.v = top;
        q.tr.u = right, q.tr.v = top;
    } else {
        // Stored turned a quarter clockwise in the image.
        if (m_flipX) std::swap(top, bottom);
        // In a turned frame u runs along the sprite's height and v along its width, so each flip
        // swaps the opposite pair from the upright case.
        if (m_flipY) std::swap(left, right);
        q.bl.u = left, q.bl.v = top;
        q.br.u = left, q.br.v = bottom;
        q.tl.u = right, q.tl.v = top;
        q.tr.u = right, q.tr.v = bottom;
    }
    return q;
}

void Sprite::draw() {
    if (!m_texture || !m_texture->getName() || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    V2F_C4B_T2F_Quad q = makeQuad(getDrawTransform());
    Renderer::drawQuads(&q, 1, m_texture, getShaderProgram(), m_blend);
}

}  // namespace engine
