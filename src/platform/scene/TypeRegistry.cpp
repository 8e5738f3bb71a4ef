/*
 * Looks up registered types by name or C++ type and uses their field tables to fill objects from
 * JSON and to copy them. Reading goes key by key: find the field, let its reader store the value,
 * then check the stored numbers against the field's range. Lookups are linear scans that return
 * nullptr when nothing matches. Types without a registration get a name made from their C++ type.
 */
#include "platform/scene/TypeRegistry.h"

#include "platform/scene/Component.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <optional>

namespace tl {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // Later entries are the derived type's own: they win over inherited ones of the same name.
    for (size_t i = fields.size(); i-- > 0;)
        if (fields[i].name == n) return &fields[i];
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (size_t i = methods.size(); i-- > 0;)
        if (methods[i].name == n) return &methods[i];
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& t : _types)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const auto& t : _types)
        if (t->type == type) return t.get();
    return nullptr;
}

const TypeInfo& TypeRegistry::Store(std::unique_ptr<TypeInfo> info) {
    // Each entry has its own allocation, so pointers to it, such as a derived type's base, stay
    // valid when the vector grows.
    _types.push_back(std::move(info));
    return *_types.back();
}

namespace {
// Checks the numbers already stored in the object and stops at the first one out of range. With a
// minimum of 0, the array [1, 5, -2] is reported at element 2.
bool CheckRange(const FieldInfo& f, const void* object, LoadContext& ctx) {
    std::vector<double> values;
    f.numbers(object, values);
    for (size_t i = 0; i < values.size(); ++i) {
        if (f.range.Contains(values[i])) continue;
        std::optional<LoadContext::PathScope> k; // an array names the element
        if (f.array) k.emplace(ctx, std::to_string(i));
        return detail::CheckRange(values[i], f.range, f.whole, ctx);
    }
    return true;
}
} // namespace

// Only keys present in the JSON are touched, so absent fields keep their current values. On
// failure, fields read earlier keep their new values; nothing is rolled back here.
bool ReadFields(const TypeInfo& type, void* object, const Json& value, LoadContext& ctx) {
    if (!value.is_object()) return ctx.Fail("an object with the fields of " + type.name);
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        // "type" and "enabled" belong to the component entry itself, so a field registered under
        // either name cannot be set through here.
        if (key.empty() || key[0] == '#' || key == "type" || key == "enabled") continue;
        auto k = ctx.Key(key);
        const FieldInfo* f = type.FindField(key);
        if (!f) return ctx.Fail("a field of " + type.name + " (it has no field \"" + key + "\")");
        if (!f->read(object, it.value(), ctx)) return false;
        if (f->numbers && (f->range.hasLow || f->range.hasHigh) && !CheckRange(*f, object, ctx)) return false;
    }
    return true;
}

// Both pointers must have the form the field functions expect: a Component pointer for components,
// the record itself otherwise. Inherited fields are in the same list, so no walk over base types
// is needed.
void CopyFields(const TypeInfo& type, const void* from, void* to, const CloneContext& ctx) {
    for (const FieldInfo& f : type.fields)
        f.copy(from, to, ctx);
}

namespace detail {
std::string TypeNameFor(const std::type_info& type) {
    if (const TypeInfo* t = TypeRegistry::Global().Find(std::type_index(type))) return t->name;
    return ReadableTypeName(type);
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Strips the namespace wherever it starts a name: "tl::Grid<tl::Cell>" becomes "Grid<Cell>",
    // while "mytl::Cell" stays whole because a letter comes before the match. After an erase the
    // search resumes at the same position, since the text has moved up.
    for (size_t at = name.find("tl::"); at != std::string::npos; at = name.find("tl::", at))
        if (at == 0 || !(std::isalnum(static_cast<unsigned char>(name[at - 1])) || name[at - 1] == '_'))
            name.erase(at, 4);
        else
            at += 4;
    return name;
}
} // namespace detail

} // namespace tl
