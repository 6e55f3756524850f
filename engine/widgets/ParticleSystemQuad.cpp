#include "engine/widgets/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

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
        float w = float(m_texture->getPixelsWide()), h = float(m_texture->getPixelsHigh());
        u0 = m_textureRect.getMinX() / w;
        u1 = m_textureRect.getMaxX() / w;
        v0 = m_textureRect.getMinY() / h;
        v1 = m_textureRect.getMaxY() / h;
    }
    out.reserve(out.size() + m_particles.size());
    for (const Particle& p : m_particles) {
        float a = p.color.a;
        float k = m_opacityModifyRGB ? a : 1.0f;
        uint8_t r = toByte(p.color.r * k), g = toByte(p.color.g * k), b = toByte(p.color.b * k),
                al = toByte(a);
        float hw = p.width / 2, hh = p.height / 2;
        // Rotation is clockwise, as for nodes.
        float rad = -degreesToRadians(p.rotation);
        float c = std::cos(rad), s = std::sin(rad);
        auto corner = [&](float dx, float dy, float u, float v) {
            Vec2 local(p.drawPos.x + dx * c - dy * s, p.drawPos.y + dx * s + dy * c);
            Vec2 q = transform.apply(local);
            V2F_C4B_T2F vert;
            vert.x = q.x;
            vert.y = q.y;
            vert.color = Color4B(r, g, b, al);
            vert.u = u;
            vert.v = v;
            return vert;
        };
        V2F_C4B_T2F_Quad quad;
        quad.bl = corner(-hw, -hh, u0, v1);
        quad.br = corner(hw, -hh, u1, v1);
        quad.tl = corner(-hw, hh, u0, v0);
        quad.tr = corner(hw, hh, u1, v0);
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
