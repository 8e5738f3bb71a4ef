#pragma once
// The scene's particle phase: steps every switched-on ParticleEffect once per frame, in the
// order they were switched on, each on its own clock. Renderers read Effects() outside the
// phase (the list is compact then) and each effect's particles in place.
// Effects without a seed of their own get one from a counter here, so a run that switches the
// same effects on in the same order draws the same particles.

#include "platform/scene/SceneSystem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl {

class ParticleEffect;

class ParticleSystem : public SceneSystem {
public:
    explicit ParticleSystem(Scene& scene) : SceneSystem(scene) {}

    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    void Particles(float gameDt, float realDt) override;

    const std::vector<ParticleEffect*>& Effects() const { return _effects; }
    size_t Count() const { return _effects.size() - _holes; }
    uint64_t NextSeed();

private:
    void Compact();

    std::vector<ParticleEffect*> _effects; // nullptr: removed while stepping
    size_t _holes = 0;
    bool _running = false;
    uint64_t _seedCounter = 0;
};

} // namespace tl
