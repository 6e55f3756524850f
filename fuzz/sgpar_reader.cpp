// Particle group file images: read (entries naming "s.spar" load a real system), then stepped.
#include <cstddef>
#include <cstdint>

#include "ParticleFuzzSetup.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "engine/base/Ref.h"
#include "engine/widgets/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpParticleFolder("sgpar");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new manager for each input, so nothing it holds carries over to the next.
    NParticleMgr mgr;
    if (NParticle* group = mgr.LoadGroupParticleFromData(data, size)) {
        // Four steps of 0.05 s move each system 0.2 s on.
        for (engine::ParticleSystem* ps : group->GetParticles())
            for (int i = 0; i < 4; ++i) ps->update(0.05f);
        group->IsFinish();
        group->Clear();
    }
    // Autoreleased objects would pile up from input to input without this.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
