#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"

class NParticle;
namespace engine {
class ParticleSystem;
}

// Reads the game's particle files: ".spar" (one system) and ".sgpar" (systems sharing one sheet).
class NParticleMgr {
public:
    // Capacities above this are cut: the count comes from a file.
    static constexpr uint32_t kMaxParticles = 10000;
    // Names longer than this do not fit the reader's 260-byte buffers and fail the load.
    static constexpr int kMaxNameLength = 259;

    // Null for a missing or damaged file or a missing sheet. `out` gets the output point of version 4+.
    engine::ParticleSystem* LoadParticle(const char* path, engine::Vec2* out);
    engine::ParticleSystem* LoadParticleFromData(const uint8_t* data, size_t size, engine::Vec2* out);
    NParticle* CreateParticle(const char* path);
    NParticle* CreateGroupPartilce(const char* path);
    NParticle* LoadGroupParticle(const char* path);
    NParticle* LoadGroupParticleFromData(const uint8_t* data, size_t size);
    static engine::BlendFunc GetConvertBlendFun(int source, int destination);
};
