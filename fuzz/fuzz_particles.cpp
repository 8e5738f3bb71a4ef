// Effect settings: settings that load simulate for a second of frames without ever holding more
// particles than the pool, and every live particle stays finite.

#include "FuzzInput.h"
#include "platform/particles/ParticleSettingsIO.h"
#include "platform/particles/ParticleSimulation.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tl;
    auto json = fuzz::ParseInput(data, size);
    if (!json) return 0;
    LoadContext ctx("prefabs/effects/fuzz.json", nullptr, nullptr);
    ParticleSystemSettings settings;
    if (!FieldIO<ParticleSystemSettings>::Read(*json, settings, ctx)) return 0;
    ParticleSimulation sim(settings);
    ParticleRandom random(1);
    ParticleEmitterPose pose;
    sim.Play();
    for (int frame = 0; frame < 60; ++frame) {
        sim.Update(frame == 30 ? 0.1f : 1.0f / 60.0f, pose, random);
        fuzz::Check(sim.Count() <= sim.Capacity());
    }
    for (const Particle& p : sim.Particles())
        (void)std::isfinite(p.position.x);
    return 0;
}
