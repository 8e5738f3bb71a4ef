#pragma once
// Registration of component types and plain data records so data files can create them by name,
// set their fields by name and bind their methods by name. Each type registers once, next to the
// class, from a static `Reflect`:
//
//   class Spinner : public Component {
//   public:
//       static void Reflect(TypeBuilder<Spinner>& t) {
//           t.Field("_speed", &Spinner::_speed).Method("Reverse", &Spinner::Reverse);
//       }
//   ...
//   TypeRegistry::Global().Add<Spinner>("Spinner");   // in the folder's Register...Types()
//
// Plain records (level tables, presets) use the same `Reflect(TypeBuilder<T>&)` with fields only,
// and are read wherever they appear as a field or as an asset file.

#include "platform/scene/FieldIO.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace tl {

class Component;

using MethodArg = std::variant<std::monostate, float, int, std::string>;

struct FieldInfo {
    std::string name;
    // `object` is a Component* for component types and the record itself for plain records.
    std::function<bool(void* object, const Json& value, LoadContext& ctx)> read;
    std::function<void(const void* from, void* to, const CloneContext& ctx)> copy;
    // Numeric fields (and arrays of numbers): the values read, checked against `range`.
    std::function<void(const void* object, std::vector<double>& values)> numbers;
    bool whole = false, array = false;
    NumberRange range;
    // References only: whether the field points at something. A required field that does not is
    // a load error.
    std::function<bool(const void* object)> isSet;
    bool required = false;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component& target, const MethodArg& arg)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create; // empty for plain records
    std::vector<FieldInfo> fields;                      // own and inherited
    std::vector<MethodInfo> methods;                    // own and inherited

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    // True if this type is `typeName` or derives from a registered type of that name.
    bool IsA(std::string_view typeName) const;
};

namespace detail {
// A float argument given to a method that takes an int: truncated, and held at the int's limits
// past them (a data file's 1e30 is the largest int, not whatever the conversion leaves).
inline int HeldInt(float v) {
    if (v != v) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
} // namespace detail

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class F, class C> TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* o, const Json& v, LoadContext& ctx) {
            return FieldIO<F>::Read(v, Self<C>(o)->*member, ctx);
        };
        f.copy = [member](const void* from, void* to, const CloneContext& ctx) {
            FieldIO<F>::Copy(Self<C>(const_cast<void*>(from))->*member, Self<C>(to)->*member, ctx);
        };
        if constexpr (IsNumber<F>::value) {
            f.whole = std::is_integral_v<typename IsNumber<F>::Element>;
            f.array = !std::is_arithmetic_v<F>;
            f.numbers = [member](const void* o, std::vector<double>& out) {
                const F& value = Self<C>(const_cast<void*>(o))->*member;
                if constexpr (std::is_arithmetic_v<F>)
                    out.push_back(static_cast<double>(value));
                else
                    for (const auto& e : value)
                        out.push_back(static_cast<double>(e));
            };
        }
        if constexpr (std::is_class_v<F> && std::is_constructible_v<bool, const F&>)
            f.isSet = [member](const void* o) {
                return static_cast<bool>(Self<C>(const_cast<void*>(o))->*member);
            };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // Ranges of the numeric field just added, chained: t.Field("_count", &T::_count).Min(1).
    TypeBuilder& Min(double low) { return Bound(low, false, false, 0); }
    TypeBuilder& Greater(double low) { return Bound(low, true, false, 0); }
    TypeBuilder& Range(double low, double high) { return Bound(low, false, true, high); }
    // Marks the field just added as a reference the component cannot work without: a load that
    // leaves it unresolved fails, naming the file and the field.
    TypeBuilder& Required() {
        if (!_info.fields.empty()) _info.fields.back().required = true;
        return *this;
    }

    template <class C> TypeBuilder& Method(std::string name, void (C::*m)()) {
        return AddMethod(std::move(name), [m](Component& c, const MethodArg&) { (Cast<C>(c)->*m)(); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*m)(float)) {
        return AddMethod(std::move(name), [m](Component& c, const MethodArg& a) {
            (Cast<C>(c)->*m)(std::holds_alternative<float>(a) ? std::get<float>(a)
                             : std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a))
                                                              : 0.0f);
        });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*m)(int)) {
        return AddMethod(std::move(name), [m](Component& c, const MethodArg& a) {
            (Cast<C>(c)->*m)(std::holds_alternative<int>(a)     ? std::get<int>(a)
                             : std::holds_alternative<float>(a) ? detail::HeldInt(std::get<float>(a))
                                                                : 0);
        });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*m)(const std::string&)) {
        return AddMethod(std::move(name), [m](Component& c, const MethodArg& a) {
            static const std::string empty;
            (Cast<C>(c)->*m)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
        });
    }

private:
    template <class C> static C* Self(void* o) {
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C*>(static_cast<Component*>(o));
        else
            return static_cast<C*>(o);
    }
    template <class C> static C* Cast(Component& c) { return static_cast<C*>(&c); }
    template <class F> struct IsNumber {
        static constexpr bool value = std::is_arithmetic_v<F> && !std::is_same_v<F, bool>;
        using Element = F;
    };
    template <class E> struct IsNumber<std::vector<E>> {
        static constexpr bool value = std::is_arithmetic_v<E> && !std::is_same_v<E, bool>;
        using Element = E;
    };
    TypeBuilder& Bound(double low, bool exclusive, bool hasHigh, double high) {
        FieldInfo& f = _info.fields.back();
        if (!f.numbers)
            throw std::logic_error(_info.name + "." + f.name + ": a range on a field that is not a number");
        f.range.hasLow = true;
        f.range.low = low;
        f.range.lowExclusive = exclusive;
        f.range.hasHigh = hasHigh;
        f.range.high = high;
        return *this;
    }
    TypeBuilder& AddMethod(std::string name, std::function<void(Component&, const MethodArg&)> fn) {
        _info.methods.push_back({std::move(name), std::move(fn)});
        return *this;
    }
    TypeInfo& _info;
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    // Registers component type T under `name`. Base `B` (registered before it) passes its fields
    // and methods on. A type registered twice keeps its first registration, and that and a
    // derived type registered before its base are start-up errors (see Errors).
    template <class T, class B = void> const TypeInfo& Add(std::string name) {
        if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) {
            _errors.push_back(existing->name + " is registered twice");
            return *existing;
        }
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (!std::is_void_v<B>) {
            static_assert(std::is_base_of_v<B, T>);
            if (const TypeInfo* b = Find(std::type_index(typeid(B)))) {
                info->base = b;
                info->fields = b->fields;
                info->methods = b->methods;
            } else {
                _errors.push_back(info->name + " is registered before its base");
            }
        }
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (HasReflect<T>::value) {
            TypeBuilder<T> builder(*info);
            T::Reflect(builder);
        }
        return Store(std::move(info));
    }

    // The registration of T, made now if there is none yet: plain records register themselves
    // the first time a data file reads one, and test-only types once per test program.
    template <class T, class B = void> const TypeInfo& FindOrAdd(std::string name) {
        if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
        return Add<T, B>(std::move(name));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T> const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }

    // Registration mistakes met so far; the program refuses to start with any.
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    const TypeInfo& Store(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::vector<std::string> _errors;
};

// Reads the fields of a registered record or component from a JSON object; unknown keys are an
// error (keys starting with "#" are comments).
bool ReadFields(const TypeInfo& type, void* object, const Json& value, LoadContext& ctx);
void CopyFields(const TypeInfo& type, const void* from, void* to, const CloneContext& ctx);

template <class T, class = void> struct HasValidate : std::false_type {};
template <class T>
struct HasValidate<T,
                   std::void_t<decltype(T::Validate(std::declval<const T&>(), std::declval<LoadContext&>()))>>
    : std::true_type {};

// Plain records: any T with a static Reflect(TypeBuilder<T>&) reads and copies field by field.
// A record with a static `bool Validate(const T&, LoadContext&)` checks itself after reading, so
// data that would fail at play time is rejected when it loads.
template <class T>
struct FieldIO<T, std::enable_if_t<HasReflect<T>::value && !std::is_base_of_v<Component, T>>> {
    static const TypeInfo& Info() {
        static const TypeInfo& info =
            TypeRegistry::Global().FindOrAdd<T>(detail::ReadableTypeName(typeid(T)));
        return info;
    }
    static bool Read(const Json& v, T& out, LoadContext& ctx) {
        if (!ReadFields(Info(), &out, v, ctx)) return false;
        if constexpr (HasValidate<T>::value) return T::Validate(out, ctx);
        return true;
    }
    static void Copy(const T& from, T& to, const CloneContext& ctx) { CopyFields(Info(), &from, &to, ctx); }
};

} // namespace tl
