#pragma once

#include <cstdint>
#include <vector>

#include "engine/widgets/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

// A particle system that draws each particle as a textured quad of its width and height, turned by its
// rotation and tinted by its colour.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* createWithTotalParticles(unsigned total);  // autoreleased
    static ParticleSystemQuad* create() { return createWithTotalParticles(0); }

    // Appends the quads of the living particles, with positions mapped by `transform` from the system's space
    // (colours premultiplied when the texture is; v = 0 at the image's top).
    void appendQuads(std::vector<V2F_C4B_T2F_Quad>& out, const AffineTransform& transform) const;
    // Draws unless the system is a child of a particle batch node (which draws it).
    void draw() override;

protected:
    ParticleSystemQuad() = default;
    std::vector<V2F_C4B_T2F_Quad> m_quads;  // reused between frames
};

}  // namespace engine
