// Particle file images: read, then stepped and rescaled.
#include <cstddef>
#include <cstdint>

#include "ParticleFuzzSetup.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "engine/base/Ref.h"
#include "engine/widgets/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpParticleFolder("spar");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NParticleMgr mgr;
    engine::Vec2 out;
    if (engine::ParticleSystem* ps = mgr.LoadParticleFromData(data, size, &out)) {
        NParticle* node = NParticle::createParticle();
        // The system is put in a node first, because the scales are set through the node.
        node->AddParticle(ps);
        node->SetParticleScale(2);
        node->SetParticleRadiusScale(0.5f);
        // Half a second in ten steps, run after the rescaling so that the updates work with the
        // changed values.
        for (int i = 0; i < 10; ++i) ps->update(0.05f);
        node->IsFinish();
        // Stopped and started again after it has already run.
        node->Stop();
        node->Play();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
