/*
 * Reads, copies and runs lists of method calls set up in data. Reading resolves each call's target
 * object, component and method by name once, so Invoke only follows the stored pointers. A name
 * that cannot be resolved makes the load fail, with the key at fault noted in the context.
 */
#include "platform/scene/CallbackList.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <nlohmann/json.hpp>

namespace tl {

void CallbackList::Invoke() const {
    // By index: a call may add to the list it belongs to. Invoking allocates nothing.
    for (size_t i = 0; i < _calls.size(); ++i) {
        const BoundCall& c = _calls[i];
        if (Component* target = c.target.Get()) c.method->invoke(*target, c.arg);
    }
}

// Only the address of `method` is kept, so the MethodInfo must outlive the list.
void CallbackList::Add(Component& target, const MethodInfo& method, MethodArg arg) {
    _calls.push_back({Ref<Component>(&target), &method, std::move(arg)});
}

namespace {

// The first match in component order wins. The match goes through IsA and not through a comparison
// of names; components without type information are passed over.
Component* FindComponentOfType(SceneObject& o, std::string_view typeName) {
    for (const auto& c : o.Components())
        if (c->Type() && c->Type()->IsA(typeName)) return c.get();
    return nullptr;
}

// Integers are tested first because is_number is true for them too: 3 arrives as an int, 3.0 as a
// float. Null gives the same empty argument as leaving "arg" out.
bool ReadArg(const Json& v, MethodArg& out, LoadContext& ctx) {
    if (v.is_null())
        out = std::monostate{};
    else if (v.is_number_integer()) {
        int n = 0;
        if (!FieldIO<int>::Read(v, n, ctx)) return false;
        out = n;
    } else if (v.is_number()) {
        float f = 0.0f;
        if (!FieldIO<float>::Read(v, f, ctx)) return false;
        out = f;
    } else if (v.is_string())
        out = v.get<std::string>();
    else
        return ctx.Fail("a number or a string");
    return true;
}

} // namespace

bool FieldIO<CallbackList>::Read(const Json& v, CallbackList& out, LoadContext& ctx) {
    if (!v.is_array()) return ctx.Fail("an array of calls {\"target\", \"component\", \"method\"}");
    // Calls are added as they are read, so after a failure in the third one `out` holds the first
    // two.
    out._calls.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        auto k = ctx.Index(i);
        const Json& call = v[i];
        // is_object comes first because value() throws on anything else. A missing key yields
        // null, which is not a string, so absent and wrongly typed names are refused together.
        if (!call.is_object() || !call.contains("target") || !call.value("component", Json()).is_string() ||
            !call.value("method", Json()).is_string())
            return ctx.Fail(
                "a call {\"target\": {\"ref\": ...}, \"component\": \"Type\", \"method\": \"Name\"}");
        SceneObject* target;
        {
            // The inner scope takes "target" off the error path before the component and method
            // are checked.
            auto kt = ctx.Key("target");
            bool isNull = false;
            target = detail::ReadObjectRef(call["target"], ctx, isNull);
            // A null reference is not an error to ReadObjectRef, so it is reported here; otherwise
            // the context already holds the reason.
            if (!target) return isNull ? ctx.Fail("a target object, not null") : false;
        }
        const std::string typeName = call["component"].get<std::string>();
        Component* component = FindComponentOfType(*target, typeName);
        if (!component) {
            auto kc = ctx.Key("component");
            return ctx.Fail("a " + typeName + " component on \"" + target->Path() + "\"");
        }
        const std::string methodName = call["method"].get<std::string>();
        // Type() cannot be null here, since FindComponentOfType returns only components that have
        // one.
        const MethodInfo* method = component->Type()->FindMethod(methodName);
        if (!method) {
            auto km = ctx.Key("method");
            return ctx.Fail("a bindable method of " + component->Type()->name + " (it has no \"" +
                            methodName + "\")");
        }
        MethodArg arg;
        if (call.contains("arg")) {
            auto ka = ctx.Key("arg");
            if (!ReadArg(call["arg"], arg, ctx)) return false;
        }
        out.Add(*component, *method, std::move(arg));
    }
    return true;
}

// Targets go through ctx.Map, so the copy can point at cloned components instead of the originals;
// the method pointers are shared.
void FieldIO<CallbackList>::Copy(const CallbackList& from, CallbackList& to, const CloneContext& ctx) {
    to._calls.clear();
    for (const BoundCall& c : from._calls)
        to._calls.push_back({Ref<Component>(ctx.Map(c.target.Get())), c.method, c.arg});
}

// The loop does not stop at a match: if two components have the method, both are called, in
// component order. The size is read again on each turn because a call may change the components.
bool InvokeMethodOn(SceneObject& object, std::string_view method, const MethodArg& arg) {
    bool found = false;
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->Type()) continue;
        if (const MethodInfo* m = c->Type()->FindMethod(method)) {
            m->invoke(*c, arg);
            found = true;
        }
    }
    return found;
}

} // namespace tl
