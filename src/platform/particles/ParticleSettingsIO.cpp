/*
 * Turns a JSON object into particle settings by walking its keys and handing each value to a
 * reader for its type. The settings passed in supply the starting values, so whatever the object
 * does not mention stays as it was. The local helpers cover the values with more than one spelling
 * or with rules between their parts, and FieldIO reads the plain ones. Every step shares one
 * LoadContext, which holds the current key or index while a value is read and takes the
 * description of what was expected. The first failure ends the whole read.
 */
#include "platform/particles/ParticleSettingsIO.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tl {

namespace {

// One pool's size; the pool is allocated whole when the settings are applied.
constexpr int MAX_PARTICLES = 100000;

// A single number fills both ends, so 0.6 becomes min 0.6 and max 0.6, while [2, 4] is taken as it
// stands. An array of another length, or one holding anything but numbers, falls through to the
// last failure.
bool ReadRange(const Json& v, ParticleRange& out, LoadContext& ctx) {
    if (v.is_number()) {
        float f = 0.0f;
        if (!FieldIO<float>::Read(v, f, ctx)) return false;
        out = ParticleRange::Constant(f);
        return true;
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        for (size_t i = 0; i < 2; ++i) {
            auto k = ctx.Index(i);
            if (!FieldIO<float>::Read(v[i], i == 0 ? out.min : out.max, ctx)) return false;
        }
        // Tested once both ends are in, so [4, 2] is refused and [3, 3] passes as a constant.
        if (out.min > out.max) return ctx.Fail("[min, max] with min <= max");
        return true;
    }
    return ctx.Fail("a number or [min, max]");
}

// Only an object is treated as a pair of colours. Any other kind of value goes to the colour
// reader, which decides whether it is a valid colour, and then fills both ends.
bool ReadColorRange(const Json& v, ParticleColorRange& out, LoadContext& ctx) {
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "min" && it.key() != "max") {
                auto k = ctx.Key(it.key());
                return ctx.Fail("\"min\" or \"max\"");
            }
        // A lone end is refused even when the settings already hold the other one, so a new colour
        // is never blended with an inherited one.
        if (!v.contains("min") || !v.contains("max")) return ctx.Fail("{\"min\": colour, \"max\": colour}");
        auto kMin = ctx.Key("min");
        if (!FieldIO<Color>::Read(v["min"], out.min, ctx)) return false;
        auto kMax = ctx.Key("max");
        return FieldIO<Color>::Read(v["max"], out.max, ctx);
    }
    Color c;
    if (!FieldIO<Color>::Read(v, c, ctx)) return false;
    out = ParticleColorRange::Constant(c);
    return true;
}

// The new keys replace the old gradient as a whole and are not merged with it. An empty array is
// valid and clears the gradient.
bool ReadGradient(const Json& v, ColorGradient& out, LoadContext& ctx) {
    if (!v.is_array()) return ctx.Fail("an array of keys [time, colour]");
    ColorGradient g;
    for (size_t i = 0; i < v.size(); ++i) {
        auto k = ctx.Index(i);
        const Json& key = v[i];
        if (!key.is_array() || key.size() != 2 || !key[0].is_number())
            return ctx.Fail("a key [time, colour]");
        ColorGradient::Key gk;
        {
            // The inner block ends this index before the colour's index begins, so the two do not
            // nest in the context.
            auto kt = ctx.Index(0);
            if (!FieldIO<float>::Read(key[0], gk.time, ctx)) return false;
        }
        auto kc = ctx.Index(1);
        if (!FieldIO<Color>::Read(key[1], gk.color, ctx)) return false;
        // Equal times pass, which allows a sudden change of colour: 0, 0.5, 0.5, 1 is accepted,
        // but 0, 0.5, 0.4 is not.
        if (!g.keys.empty() && gk.time < g.keys.back().time) return ctx.Fail("keys in ascending time order");
        g.keys.push_back(gk);
    }
    // Reached only when every key was read, so a bad key leaves the previous gradient untouched.
    out = std::move(g);
    return true;
}

bool ReadBurst(const Json& v, ParticleBurst& out, LoadContext& ctx) {
    if (!v.is_object()) return ctx.Fail("a burst {\"time\", \"count\"} or {\"time\", \"min\", \"max\"}");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        auto k = ctx.Key(key);
        if (key == "time") {
            if (!FieldIO<float>::Read(*it, out.time, ctx)) return false;
            if (out.time < 0.0f) return ctx.Fail("a time >= 0");
        } else if (key == "count") {
            if (!FieldIO<int>::Read(*it, out.minCount, ctx)) return false;
            out.maxCount = out.minCount;
        } else if (key == "min") {
            if (!FieldIO<int>::Read(*it, out.minCount, ctx)) return false;
        } else if (key == "max") {
            if (!FieldIO<int>::Read(*it, out.maxCount, ctx)) return false;
        } else {
            return ctx.Fail("one of time, count, min, max");
        }
    }
    // Checked after the loop because the keys may come in any order. With a burst that starts at
    // zero counts, "max": 10 alone gives 0 to 10, while "min": 5 alone leaves max at 0 and is
    // refused.
    if (out.minCount < 0 || out.maxCount < out.minCount) return ctx.Fail("counts with 0 <= min <= max");
    return true;
}

// Reads straight into the existing shape, so an override may give the radius alone and keep the
// type. Keys are accepted whatever the type is.
bool ReadShape(const Json& v, ParticleShape& out, LoadContext& ctx) {
    if (!v.is_object()) return ctx.Fail("a shape {\"type\": \"Cone\" | \"Sphere\" | \"Box\", ...}");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        auto k = ctx.Key(key);
        bool ok = true;
        if (key == "type")
            ok = FieldIO<ParticleShapeType>::Read(*it, out.type, ctx);
        else if (key == "angle")
            ok = FieldIO<float>::Read(*it, out.angle, ctx);
        else if (key == "radius")
            ok = FieldIO<float>::Read(*it, out.radius, ctx);
        else if (key == "boxSize")
            ok = FieldIO<glm::vec3>::Read(*it, out.boxSize, ctx);
        else
            ok = ctx.Fail("one of type, angle, radius, boxSize");
        if (!ok) return false;
    }
    return true;
}

} // namespace

bool FieldIO<ParticleSystemSettings>::Read(const Json& v, ParticleSystemSettings& s, LoadContext& ctx) {
    if (!v.is_object()) return ctx.Fail("an object of particle settings");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        // Keys starting with '#' are skipped before any check, so they can hold notes. The nested
        // burst, shape and colour range objects make no such exception.
        if (!key.empty() && key[0] == '#') continue;
        auto k = ctx.Key(key);
        const Json& value = *it;
        bool ok = true;
        if (key == "duration")
            ok = FieldIO<float>::Read(value, s.duration, ctx);
        else if (key == "looping")
            ok = FieldIO<bool>::Read(value, s.looping, ctx);
        else if (key == "emissionRate")
            ok = FieldIO<float>::Read(value, s.emissionRate, ctx);
        else if (key == "bursts") {
            if (!value.is_array()) return ctx.Fail("an array of bursts");
            // Each burst starts from the defaults, not from the old burst at the same index, and
            // the finished list replaces the old one only if all were read. An empty array removes
            // every burst.
            std::vector<ParticleBurst> bursts(value.size());
            for (size_t i = 0; i < value.size() && ok; ++i) {
                auto ki = ctx.Index(i);
                ok = ReadBurst(value[i], bursts[i], ctx);
            }
            if (ok) s.bursts = std::move(bursts);
        } else if (key == "maxParticles") {
            ok = FieldIO<int>::Read(value, s.maxParticles, ctx);
            // Both limits are allowed. Testing ok first keeps a failed read from being reported a
            // second time as a range error.
            if (ok && (s.maxParticles < 0 || s.maxParticles > MAX_PARTICLES))
                return ctx.Fail("a count from 0 to " + std::to_string(MAX_PARTICLES));
        } else if (key == "lifetime")
            ok = ReadRange(value, s.lifetime, ctx);
        else if (key == "startSpeed")
            ok = ReadRange(value, s.startSpeed, ctx);
        else if (key == "startSize")
            ok = ReadRange(value, s.startSize, ctx);
        else if (key == "startColor")
            ok = ReadColorRange(value, s.startColor, ctx);
        else if (key == "gravityModifier")
            ok = FieldIO<float>::Read(value, s.gravityModifier, ctx);
        else if (key == "colorOverLife")
            ok = ReadGradient(value, s.colorOverLife, ctx);
        else if (key == "sizeOverLife")
            ok = FieldIO<EasingCurve>::Read(value, s.sizeOverLife, ctx);
        else if (key == "shape")
            ok = ReadShape(value, s.shape, ctx);
        else if (key == "simulationSpace")
            ok = FieldIO<ParticleSpace>::Read(value, s.simulationSpace, ctx);
        else if (key == "renderMode")
            ok = FieldIO<ParticleRenderMode>::Read(value, s.renderMode, ctx);
        else if (key == "lengthScale")
            ok = FieldIO<float>::Read(value, s.lengthScale, ctx);
        else
            return ctx.Fail(
                "a particle setting (duration, looping, emissionRate, bursts, maxParticles, lifetime, "
                "startSpeed, startSize, startColor, gravityModifier, colorOverLife, sizeOverLife, "
                "shape, simulationSpace, renderMode, lengthScale)");
        // Settings read before the failing key keep their new values, so after false the caller
        // holds a partly updated object.
        if (!ok) return false;
    }
    return true;
}

} // namespace tl
