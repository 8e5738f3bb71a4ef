/*
 * Keeps the effects in a list where each effect stores its own index, so removal needs no search.
 * An effect removed while the list is being stepped leaves a null hole, closed once the loop ends.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/particles/ParticleEffect.h"

namespace tl {

void ParticleSystem::Add(ParticleEffect& effect) {
    if (effect._systemIndex != SIZE_MAX) return;
    effect._systemIndex = _effects.size();
    _effects.push_back(&effect);
}

void ParticleSystem::Remove(ParticleEffect& effect) {
    const size_t i = effect._systemIndex;
    // An effect that is not listed holds SIZE_MAX, which fails the range test, so a second removal
    // does nothing.
    if (i >= _effects.size() || _effects[i] != &effect) return;
    _effects[i] = nullptr;
    effect._systemIndex = SIZE_MAX;
    ++_holes;
    if (!_running) Compact();
}

void ParticleSystem::Particles(float gameDt, float realDt) {
    _running = true;
    // The size is read again on each pass, so an effect added by a Step is stepped in the same
    // frame.
    for (size_t i = 0; i < _effects.size(); ++i)
        if (ParticleEffect* e = _effects[i]) e->Step(gameDt, realDt);
    _running = false;
    if (_holes > 0) Compact();
}

uint64_t ParticleSystem::NextSeed() {
    // SplitMix64: neighbouring counters give unrelated seeds.
    uint64_t z = (_seedCounter += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void ParticleSystem::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < _effects.size(); ++i) {
        ParticleEffect* e = _effects[i];
        if (!e) continue;
        e->_systemIndex = out;
        _effects[out++] = e;
    }
    _effects.resize(out);
    _holes = 0;
}

} // namespace tl
