#include "engine/widgets/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Rounded to the nearest byte, as lround would for these non-negative values.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Particles smaller than this on both sides (frame pixels) or more transparent than this alpha byte are not
// drawn: they cost a quad each and change next to nothing on the screen.
constexpr float kMinDrawnPixels = 2.0f;
constexpr uint8_t kMinDrawnAlpha = 3;

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned total) {
    auto* system = new ParticleSystemQuad();
    system->initWithTotalParticles(total);
    system->autorelease();
    return system;
}

void ParticleSystemQuad::appendQuads(std::vector<V2F_C4B_T2F_Quad>& out,
                                     const AffineTransform& transform) const {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (m_texture && m_texture->getPixelsWide() > 0 && m_texture->getPixelsHigh() > 0 &&
        m_textureRect.size.width > 0 && m_textureRect.size.height > 0) {
        u0 = m_texture->texU(m_textureRect.getMinX());
        u1 = m_texture->texU(m_textureRect.getMaxX());
        v0 = m_texture->texV(m_textureRect.getMinY());
        v1 = m_texture->texV(m_textureRect.getMaxY());
    }
    // Design points to frame pixels, for the smallest particle drawn.
    const Rect& area = Renderer::getProjectionArea();
    const float toPixels = area.size.width > 0 ? Renderer::getViewport().size.width / area.size.width : 1.0f;
    const float sx = std::hypot(transform.a, transform.b) * toPixels,
                sy = std::hypot(transform.c, transform.d) * toPixels;
    // Whether a small alpha makes the whole quad faint: the blend scales the source by it, or the colours
    // were premultiplied by it.
    const bool alphaScales = m_blendFunc.src == GL_SRC_ALPHA || m_opacityModifyRGB;
    out.reserve(out.size() + m_particles.size());
    for (const Particle& p : m_particles) {
        if (p.width * sx < kMinDrawnPixels && p.height * sy < kMinDrawnPixels) continue;
        float a = p.color.a;
        const uint8_t al = toByte(a);
        if (alphaScales && al < kMinDrawnAlpha) continue;
        float k = m_opacityModifyRGB ? a : 1.0f;
        uint8_t r = toByte(p.color.r * k), g = toByte(p.color.g * k), b = toByte(p.color.b * k);
        float hw = p.width / 2, hh = p.height / 2;
        const float c = p.turnCos, s = p.turnSin;
        const Color4B colour(r, g, b, al);
        auto corner = [&](float dx, float dy, float u, float v) {
            Vec2 local(p.drawPos.x + dx * c - dy * s, p.drawPos.y + dx * s + dy * c);
            Vec2 q = transform.apply(local);
            V2F_C4B_T2F vert;
            vert.x = q.x;
            vert.y = q.y;
            vert.color = colour;
            vert.u = u;
            vert.v = v;
            return vert;
        };
        V2F_C4B_T2F_Quad quad;
        quad.bl = corner(-hw, -hh, u0, v1);
        quad.br = corner(hw, -hh, u1, v1);
        quad.tl = corner(-hw, hh, u0, v0);
        quad.tr = corner(hw, hh, u1, v0);
        // Particles that drifted off the screen cost the driver a quad and show nothing.
        if (Renderer::isOutsideProjection(quad)) continue;
        out.push_back(quad);
    }
}

void ParticleSystemQuad::draw() {
    if (m_batchNode || m_particles.empty() || !m_texture) return;
    m_quads.clear();
    appendQuads(m_quads, getDrawTransform());
    Renderer::drawQuads(m_quads.data(), m_quads.size(), m_texture, nullptr, m_blendFunc);
}

}  // namespace engine
