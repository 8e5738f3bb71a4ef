#pragma once
// A list of method calls configured in data: each names a target object, a component type on
// it and a registered method, with an optional argument. Invoked in order; a target destroyed
// since loading is skipped. Written as
//   [{"target": {"ref": "Canvas/Shop"}, "component": "ShopMenu", "method": "Hide"}]

#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tl {

struct BoundCall {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    MethodArg arg;
};

class CallbackList {
public:
    void Invoke() const;
    void Add(Component& target, const MethodInfo& method, MethodArg arg = {});
    bool Empty() const { return _calls.empty(); }
    size_t Size() const { return _calls.size(); }
    const std::vector<BoundCall>& Calls() const { return _calls; }

private:
    friend struct FieldIO<CallbackList>;
    std::vector<BoundCall> _calls;
};

template <> struct FieldIO<CallbackList> {
    static bool Read(const Json& v, CallbackList& out, LoadContext& ctx);
    static void Copy(const CallbackList& from, CallbackList& to, const CloneContext& ctx);
};

// Calls the registered method `method` on the first component of `object` that has it. Used by
// animation events; returns false if no component of the object has such a method.
bool InvokeMethodOn(SceneObject& object, std::string_view method, const MethodArg& arg);

} // namespace tl
