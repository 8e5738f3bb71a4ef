#pragma once
// Everything that describes a particle effect: how long a cycle lasts, how particles are emitted
// (rate, bursts, shape), what each one starts with, and how it changes over its life.
// Values that may vary per particle are ranges; a range with min == max is a constant.

#include "platform/math/Color.h"
#include "platform/math/EasingCurve.h"

#include <glm/vec3.hpp>

#include <vector>

namespace tl {

struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;

    static ParticleRange Constant(float v) { return {v, v}; }
    bool IsConstant() const { return min == max; }
};

// A colour picked per particle between two colours (one random blend factor).
struct ParticleColorRange {
    Color min = COLOR_WHITE;
    Color max = COLOR_WHITE;

    static ParticleColorRange Constant(const Color& c) { return {c, c}; }
};

// Colour keys over a particle's normalised age, linear between keys, held beyond the ends.
// The result multiplies the particle's start colour; an empty gradient leaves it unchanged.
struct ColorGradient {
    struct Key {
        float time = 0.0f;
        Color color = COLOR_WHITE;
    };
    std::vector<Key> keys; // ascending time

    Color Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle
    int minCount = 0;
    int maxCount = 0; // inclusive
};

enum class ParticleShapeType : uint8_t { Cone, Sphere, Box };

// Emission shapes in the emitter's local space; cone and box emit along the local +Z (forward).
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;     // cone half-angle in degrees
    float radius = 1.0f;     // cone base radius or sphere radius
    glm::vec3 boxSize{1.0f}; // full extents of the box
};

// Local: live particles follow the emitter when it moves or turns. World: once emitted they
// no longer care where the emitter is.
enum class ParticleSpace : uint8_t { Local, World };
enum class ParticleRenderMode : uint8_t { Billboard, StretchedBillboard };

struct ParticleSystemSettings {
    float duration = 5.0f; // seconds of one emission cycle
    bool looping = true;
    float emissionRate = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;

    ParticleRange lifetime = ParticleRange::Constant(5.0f);
    ParticleRange startSpeed = ParticleRange::Constant(5.0f);
    ParticleRange startSize = ParticleRange::Constant(1.0f);
    ParticleColorRange startColor;
    float gravityModifier = 0.0f; // multiplies the world gravity (9.81 down)

    ColorGradient colorOverLife;
    EasingCurve sizeOverLife; // multiplies the start size; empty: constant 1

    ParticleShape shape;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.0f; // stretched billboards: length = size * lengthScale along velocity
};

} // namespace tl
