/*
 * Reads JSON values into typed fields and words the error when a value does not fit. The numeric,
 * vector, mask and curve readers rest on ReadFloat and ReadWhole, which test type and range before
 * anything is narrowed. A failure is recorded through the load context and comes back as false,
 * which callers pass straight up. References take a path from the JSON and let the context find
 * the object; the template in the header then picks the component.
 */
#include "platform/scene/FieldIO.h"

#include "platform/scene/SceneObject.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tl {

namespace {
// The g format keeps six significant digits and drops trailing zeros, so 10.0 reads "10" and
// 1234567 reads "1.23457e+06" in messages.
std::string Number(double v) {
    return fmt::format("{:g}", v);
}
} // namespace

std::string NumberRange::Describe(bool whole) const {
    std::string s = whole ? "a whole number" : "a number";
    if (hasLow && hasHigh) return s + " from " + Number(low) + " to " + Number(high);
    if (hasLow) return s + (lowExclusive ? " greater than " : " of at least ") + Number(low);
    if (hasHigh) return s + " of at most " + Number(high);
    return s;
}

namespace detail {

bool ReadFloat(const Json& v, float& out, LoadContext& ctx) {
    if (!v.is_number()) return ctx.Fail("a number");
    const double d = v.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but would not fit in a float.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return ctx.Fail("a number within the float range (about 3.4e38)");
    out = static_cast<float>(d);
    return true;
}

bool ReadWhole(const Json& v, long long lo, unsigned long long hi, long long& out, LoadContext& ctx) {
    // The test is on how the number is written: 3 passes, while 3.0 is stored as floating point
    // and fails.
    if (!v.is_number_integer()) return ctx.Fail("a whole number");
    // Unsigned values are compared as unsigned, so those above the long long maximum are judged
    // correctly. In the signed branch negatives are settled before the cast, which would otherwise
    // turn -1 into a huge number.
    const bool fits =
        v.is_number_unsigned()
            ? v.get<unsigned long long>() <= hi
            : v.get<long long>() >= lo &&
                  (v.get<long long>() < 0 || static_cast<unsigned long long>(v.get<long long>()) <= hi);
    if (!fits) return ctx.Fail("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    // An unsigned value above the long long maximum wraps to a negative here, and the caller's
    // cast back to a 64-bit unsigned type restores it: 2^64 - 1 travels as -1.
    out = v.is_number_unsigned() ? static_cast<long long>(v.get<unsigned long long>()) : v.get<long long>();
    return true;
}

bool CheckRange(double v, const NumberRange& range, bool whole, LoadContext& ctx) {
    if (range.Contains(v)) return true;
    return ctx.Fail(range.Describe(whole) + " (got " + Number(v) + ")");
}

bool IsArray(const Json& v) {
    return v.is_array();
}

size_t ArraySize(const Json& v) {
    return v.is_array() ? v.size() : 0;
}

const Json& ArrayItem(const Json& v, size_t i) {
    // There is no bounds check, so i must be below ArraySize(v).
    return v[i];
}

bool IsWholeNumber(const Json& v) {
    return v.is_number_integer();
}

const std::string* StringValue(const Json& v) {
    return v.get_ptr<const std::string*>();
}

namespace {
// Writes n consecutive floats from out, so callers pass the address of a vector's first component.
// Items are stored as they are read: with [1, "x", 3] the first float is already 1 when the second
// fails.
bool ReadFloats(const Json& v, float* out, size_t n, LoadContext& ctx, const char* what) {
    if (!v.is_array() || v.size() != n) return ctx.Fail(what);
    for (size_t i = 0; i < n; ++i) {
        auto k = ctx.Index(i);
        if (!ReadFloat(v[i], out[i], ctx)) return false;
    }
    return true;
}
} // namespace

} // namespace detail

bool FieldIO<bool>::Read(const Json& v, bool& out, LoadContext& ctx) {
    if (!v.is_boolean()) return ctx.Fail("true or false");
    out = v.get<bool>();
    return true;
}

bool FieldIO<std::string>::Read(const Json& v, std::string& out, LoadContext& ctx) {
    if (!v.is_string()) return ctx.Fail("a string");
    out = v.get<std::string>();
    return true;
}

bool FieldIO<glm::vec2>::Read(const Json& v, glm::vec2& out, LoadContext& ctx) {
    return detail::ReadFloats(v, &out.x, 2, ctx, "an array of 2 numbers");
}

bool FieldIO<glm::vec3>::Read(const Json& v, glm::vec3& out, LoadContext& ctx) {
    return detail::ReadFloats(v, &out.x, 3, ctx, "an array of 3 numbers");
}

bool FieldIO<glm::vec4>::Read(const Json& v, glm::vec4& out, LoadContext& ctx) {
    if (v.is_string()) {
        auto c = ParseHexColor(v.get<std::string>());
        if (!c) return ctx.Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
        out = *c;
        return true;
    }
    if (v.is_array() && v.size() == 3) {
        // Three numbers leave w unread, so it is set to opaque here.
        out.w = 1.0f;
        return detail::ReadFloats(v, &out.x, 3, ctx, "an array of 3 or 4 numbers");
    }
    return detail::ReadFloats(v, &out.x, 4, ctx, "an array of 4 numbers");
}

bool FieldIO<glm::quat>::Read(const Json& v, glm::quat& out, LoadContext& ctx) {
    // Read into a temporary, so a failure leaves the rotation as it was.
    glm::vec3 e;
    if (!detail::ReadFloats(v, &e.x, 3, ctx, "Euler angles in degrees [x, y, z]")) return false;
    out = EulerToQuat(e);
    return true;
}

bool FieldIO<LayerMask>::Read(const Json& v, LayerMask& out, LoadContext& ctx) {
    if (v.is_number_integer()) {
        long long bits = 0;
        if (!detail::ReadWhole(v, 0, 0xffffffffull, bits, ctx)) return false;
        // The number is the bit pattern itself: 5 selects layers 0 and 2, the same as the array
        // [0, 2].
        out.bits = static_cast<uint32_t>(bits);
        return true;
    }
    if (!v.is_array()) return ctx.Fail("a layer mask: a number, or an array of layer numbers or names");
    // Collected apart from out, so one bad entry does not leave a half-built mask. A layer listed
    // twice just sets the same bit again.
    LayerMask m;
    for (size_t i = 0; i < v.size(); ++i) {
        auto k = ctx.Index(i);
        int layer = -1;
        // The range is tested on the wide value before it is read as an int, so a large number
        // cannot narrow into a valid layer. Out of range becomes -1, which shares the error below
        // with unknown names.
        if (v[i].is_number_integer())
            layer = v[i].get<long long>() < 0 || v[i].get<long long>() > 31 ? -1 : v[i].get<int>();
        else if (v[i].is_string())
            layer = Layers::FromName(v[i].get<std::string>());
        if (layer < 0 || layer > 31) return ctx.Fail("a layer number from 0 to 31 or a known layer name");
        m.bits |= 1u << layer;
    }
    out = m;
    return true;
}

bool FieldIO<EasingCurve>::Read(const Json& v, EasingCurve& out, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "linear")
            out = EasingCurve::Linear();
        else if (s == "easeInOut")
            out = EasingCurve::EaseInOut();
        else
            return ctx.Fail(
                "\"linear\", \"easeInOut\" or an array of keys [time, value, inTangent, outTangent]");
        return true;
    }
    if (!v.is_array() || v.empty()) return ctx.Fail("an array of keys [time, value, inTangent, outTangent]");
    std::vector<CurveKey> keys;
    for (size_t i = 0; i < v.size(); ++i) {
        auto k = ctx.Index(i);
        const Json& key = v[i];
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            return ctx.Fail("a key [time, value] or [time, value, inTangent, outTangent]");
        // Tangents stay zero for a two-number key until the pass below, which needs every key read
        // because a slope depends on the next key too.
        float f[4] = {0, 0, 0, 0};
        for (size_t j = 0; j < key.size(); ++j) {
            auto kj = ctx.Index(j);
            if (!detail::ReadFloat(key[j], f[j], ctx)) return false;
        }
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    // Keys given without tangents get straight lines to their neighbours.
    for (size_t i = 0; i < keys.size(); ++i)
        if (v[i].size() == 2) {
            // For keys [0, 0], [1, 2], [3, 3] the middle key gets an incoming slope of 2 / 1 = 2
            // and an outgoing one of 1 / 2 = 0.5. The 1e-6 floor avoids dividing by zero when two
            // keys share a time.
            const float slopeIn =
                i > 0 ? (keys[i].value - keys[i - 1].value) / std::max(1e-6f, keys[i].time - keys[i - 1].time)
                      : 0.0f;
            // The last key has no next neighbour and carries its incoming slope on; a single key
            // ends up flat, with both tangents 0.
            const float slopeOut = i + 1 < keys.size() ? (keys[i + 1].value - keys[i].value) /
                                                             std::max(1e-6f, keys[i + 1].time - keys[i].time)
                                                       : slopeIn;
            // The first key has no previous neighbour, so it takes its outgoing slope on both
            // sides.
            keys[i].inTangent = i > 0 ? slopeIn : slopeOut;
            keys[i].outTangent = slopeOut;
        }
    out = EasingCurve(std::move(keys));
    return true;
}

namespace detail {

// A nullptr result has two meanings that isNull tells apart: true is a deliberate null in the
// data, false means an error has already been recorded.
SceneObject* ReadObjectRef(const Json& v, LoadContext& ctx, bool& isNull) {
    isNull = v.is_null();
    if (isNull) return nullptr;
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
        return ctx.Fail("a reference {\"ref\": \"path/of/object\"} or null"), nullptr;
    const std::string path = v["ref"].get<std::string>();
    SceneObject* o = ctx.ResolveObject(path);
    if (!o) {
        auto k = ctx.Key("ref");
        ctx.Fail("the path of an existing object (nothing at \"" + path + "\")");
    }
    return o;
}

} // namespace detail
} // namespace tl
