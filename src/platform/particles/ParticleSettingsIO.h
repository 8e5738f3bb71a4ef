#pragma once
// How particle settings read from data files (a ParticleEffect's "_settings"). Keys present
// replace the value, absent keys keep it, so a prefab override may change one value alone:
//   { "duration": 1, "looping": false, "emissionRate": 0, "maxParticles": 64,
//     "bursts": [ { "time": 0, "count": 20 }, { "time": 0.5, "min": 5, "max": 10 } ],
//     "lifetime": 0.6, "startSpeed": [2, 4], "startSize": 0.2,        // number or [min, max]
//     "startColor": "#ffcc00",                      // a colour, or {"min": colour, "max": colour}
//     "gravityModifier": 1,
//     "colorOverLife": [ [0, "#ffffff"], [1, [1, 1, 1, 0]] ],        // [time, colour] keys
//     "sizeOverLife": [ [0, 1], [1, 0] ],                            // an easing curve
//     "shape": { "type": "Cone", "angle": 25, "radius": 0.5, "boxSize": [1, 1, 1] },  // Cone|Sphere|Box
//     "simulationSpace": "Local", "renderMode": "StretchedBillboard", "lengthScale": 2 }

#include "platform/particles/ParticleSystemSettings.h"
#include "platform/scene/FieldIO.h"

namespace tl {

template <> struct EnumNames<ParticleShapeType> {
    static constexpr std::array<std::pair<const char*, ParticleShapeType>, 3> values{
        {{"Cone", ParticleShapeType::Cone},
         {"Sphere", ParticleShapeType::Sphere},
         {"Box", ParticleShapeType::Box}}};
};
template <> struct EnumNames<ParticleSpace> {
    static constexpr std::array<std::pair<const char*, ParticleSpace>, 2> values{
        {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}}};
};
template <> struct EnumNames<ParticleRenderMode> {
    static constexpr std::array<std::pair<const char*, ParticleRenderMode>, 2> values{
        {{"Billboard", ParticleRenderMode::Billboard},
         {"StretchedBillboard", ParticleRenderMode::StretchedBillboard}}};
};

template <> struct FieldIO<ParticleSystemSettings> : PlainCopy<ParticleSystemSettings> {
    static bool Read(const Json& v, ParticleSystemSettings& out, LoadContext& ctx);
};

} // namespace tl
