#pragma once
// How a field of a given C++ type is read from JSON and copied when an object is cloned.
// `FieldIO<T>::Read(json, value, ctx)` returns false after recording an error in `ctx`;
// `FieldIO<T>::Copy(from, to, ctx)` copies, re-pointing references into a cloned subtree.
// Supported: bool, integers, floats, strings, GLM vectors, rotations (Euler degrees), colours
// ([r,g,b,a] or "#rrggbb"), easing curves, layer masks, enums (by number, or by name where
// EnumNames<E> is specialised), references to objects and components ({"ref": "A/B"}), vectors
// of any of these, plain records (a static Reflect) and assets (AssetCache.h).

#include "platform/math/Color.h"
#include "platform/math/EasingCurve.h"
#include "platform/math/Euler.h"
#include "platform/scene/EngineObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/LoadContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tl {

class Component;
class SceneObject;
template <class T> class TypeBuilder;

template <class T, class = void> struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

// Specialise to give an enum's values names in data files:
//   template <> struct EnumNames<LevelStages> { static constexpr std::array<std::pair<const char*,
//   LevelStages>, 2>
//       values{{{"Start", LevelStages::Start}, ...}}; };
template <class E> struct EnumNames { static constexpr std::array<std::pair<const char*, E>, 0> values{}; };

template <class T, class Enable = void> struct FieldIO; // no default: an unsupported type does not compile

template <class T> struct PlainCopy {
    static void Copy(const T& from, T& to, const CloneContext&) { to = from; }
};

template <> struct FieldIO<bool> : PlainCopy<bool> {
    static bool Read(const Json& v, bool& out, LoadContext& ctx);
};

// A range a numeric field declares where it is registered (`.Min(1)`, `.Greater(0)`,
// `.Range(0, 1)`); numbers outside it fail the load with the range in the message.
struct NumberRange {
    bool hasLow = false, lowExclusive = false, hasHigh = false;
    double low = 0, high = 0;

    bool Contains(double v) const {
        if (hasLow && (lowExclusive ? !(v > low) : !(v >= low))) return false;
        return !(hasHigh && !(v <= high));
    }
    // "a number greater than 0", "a whole number from 1 to 10", ...
    std::string Describe(bool whole) const;
};

namespace detail {
// Reads a JSON number as a finite float. Numbers beyond the float range fail as well: they would
// become infinities and reach the simulation as NaNs.
bool ReadFloat(const Json& v, float& out, LoadContext& ctx);
// Reads a whole number that fits in [lo, hi].
bool ReadWhole(const Json& v, long long lo, unsigned long long hi, long long& out, LoadContext& ctx);
// Fails with the range in the message when `v` is outside it.
bool CheckRange(double v, const NumberRange& range, bool whole, LoadContext& ctx);

// What the templates below ask of a JSON value, out of line so this header needs only the
// declaration of Json.
bool IsArray(const Json& v);
size_t ArraySize(const Json& v); // 0 unless v is an array
const Json& ArrayItem(const Json& v, size_t i);
bool IsWholeNumber(const Json& v);
const std::string* StringValue(const Json& v); // nullptr unless v is a string
} // namespace detail

template <class T>
struct FieldIO<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static bool Read(const Json& v, T& out, LoadContext& ctx) {
        long long value = 0;
        if (!detail::ReadWhole(v, static_cast<long long>(std::numeric_limits<T>::min()),
                               static_cast<unsigned long long>(std::numeric_limits<T>::max()), value, ctx))
            return false;
        out = static_cast<T>(value);
        return true;
    }
};

template <class T> struct FieldIO<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static bool Read(const Json& v, T& out, LoadContext& ctx) {
        float f = 0.0f;
        if (!detail::ReadFloat(v, f, ctx)) return false;
        out = f;
        return true;
    }
};

template <> struct FieldIO<std::string> : PlainCopy<std::string> {
    static bool Read(const Json& v, std::string& out, LoadContext& ctx);
};

template <> struct FieldIO<glm::vec2> : PlainCopy<glm::vec2> {
    static bool Read(const Json& v, glm::vec2& out, LoadContext& ctx);
};
template <> struct FieldIO<glm::vec3> : PlainCopy<glm::vec3> {
    static bool Read(const Json& v, glm::vec3& out, LoadContext& ctx);
};
// vec4 doubles as a colour: [r, g, b, a], [r, g, b] (opaque) or "#rrggbb[aa]".
template <> struct FieldIO<glm::vec4> : PlainCopy<glm::vec4> {
    static bool Read(const Json& v, glm::vec4& out, LoadContext& ctx);
};
// Rotations are written as Euler angles in degrees (see Euler.h).
template <> struct FieldIO<glm::quat> : PlainCopy<glm::quat> {
    static bool Read(const Json& v, glm::quat& out, LoadContext& ctx);
};

template <> struct FieldIO<LayerMask> : PlainCopy<LayerMask> {
    static bool Read(const Json& v, LayerMask& out, LoadContext& ctx);
};

template <> struct FieldIO<EasingCurve> : PlainCopy<EasingCurve> {
    static bool Read(const Json& v, EasingCurve& out, LoadContext& ctx);
};

template <class E> struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static bool Read(const Json& v, E& out, LoadContext& ctx) {
        if (detail::IsWholeNumber(v)) {
            using U = std::underlying_type_t<E>;
            long long n = 0;
            if (!detail::ReadWhole(v, static_cast<long long>(std::numeric_limits<U>::min()),
                                   static_cast<unsigned long long>(std::numeric_limits<U>::max()), n, ctx))
                return false;
            out = static_cast<E>(n);
            return true;
        }
        if (const std::string* s = detail::StringValue(v)) {
            for (const auto& [name, value] : EnumNames<E>::values)
                if (*s == name) {
                    out = value;
                    return true;
                }
        }
        std::string expected = "one of";
        for (const auto& [name, value] : EnumNames<E>::values)
            expected += std::string(" \"") + name + "\"";
        return ctx.Fail(EnumNames<E>::values.empty() ? "a whole number" : expected + " or a whole number");
    }
};

template <class T> struct FieldIO<std::vector<T>> {
    static bool Read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!detail::IsArray(v)) return ctx.Fail("an array");
        const size_t n = detail::ArraySize(v);
        out.clear();
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            auto k = ctx.Index(i);
            if (!FieldIO<T>::Read(detail::ArrayItem(v, i), out[i], ctx)) return false;
        }
        return true;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneContext& ctx) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldIO<T>::Copy(from[i], to[i], ctx);
    }
};

// References resolve against the objects of the file being loaded: {"ref": "Track/Post1"}; a
// reference to a component picks the first component of that type on the object. null is none.
namespace detail {
SceneObject* ReadObjectRef(const Json& v, LoadContext& ctx, bool& isNull);
std::string TypeNameFor(const std::type_info& type);
// The C++ name of a type as written in the source, without the engine's namespace
// ("HapticSettings", "std::vector<int>"), for messages about types registered by no name.
std::string ReadableTypeName(const std::type_info& type);
} // namespace detail

template <class T> struct FieldIO<Ref<T>> {
    static bool Read(const Json& v, Ref<T>& out, LoadContext& ctx);
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneContext& ctx) {
        to = Ref<T>(ctx.Map(from.Get()));
    }
};

} // namespace tl

#include "platform/scene/SceneObject.h"

namespace tl {

template <class T> bool FieldIO<Ref<T>>::Read(const Json& v, Ref<T>& out, LoadContext& ctx) {
    bool isNull = false;
    SceneObject* o = detail::ReadObjectRef(v, ctx, isNull);
    if (isNull) {
        out = nullptr;
        return true;
    }
    if (!o) return false;
    if constexpr (std::is_same_v<T, SceneObject>) {
        out = o;
    } else {
        T* c = o->Get<T>();
        if (!c)
            return ctx.Fail("an object with a " + detail::TypeNameFor(typeid(T)) + " component at \"" +
                            o->Path() + "\"");
        out = c;
    }
    return true;
}

} // namespace tl
