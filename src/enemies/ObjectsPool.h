#pragma once
// A pool of objects of one kind, kept as the children of the pool's node. An object is free
// exactly while it is not active in the hierarchy; taking one hands out the first free object or
// a new copy of the template, and users give it back by switching it off.

#include "platform/scene/Check.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

#include <string>
#include <vector>

namespace tl {

template <class T> class ObjectsPool : public Component {
public:
    T* GetObject() {
        for (auto& ref : _objects)
            if (T* obj = ref.Get(); obj && Condition(*obj)) return obj;
        T* made = MakeObject();
        if (made) _objects.emplace_back(made);
        return made;
    }

    void ReturnObject(T& obj) {
        bool known = false;
        for (auto& ref : _objects)
            known = known || ref.Get() == &obj;
        if (!known) _objects.emplace_back(&obj);
        obj.Object().SetParent(&Object(), true);
    }

    size_t Count() const { return _objects.size(); }

    static void Reflect(TypeBuilder<ObjectsPool>& t) {
        t.Field("_template", &ObjectsPool::_template).Required();
    }

protected:
    void OnStart() override { Init(); }

    virtual bool Condition(T& obj) { return !obj.Object().ActiveInHierarchy(); }

    virtual void Init() {
        if (!_objects.empty()) return;
        for (Transform* child : GetTransform().Children())
            if (T* obj = child->Object().template Get<T>()) {
                _objects.emplace_back(obj);
                child->Object().SetActive(false);
            }
    }

private:
    T* MakeObject() {
        T* original = _template.Get();
        TL_CHECK_RETURN(original, nullptr, "no template to copy");
        SceneObject* copy = GetScene().Clone(original->Object(), &Object());
        if (!copy) return nullptr;
        copy->SetName(original->Object().Name() + " " + std::to_string(_objects.size() + 1));
        return copy->template Get<T>();
    }

    Ref<T> _template;
    std::vector<Ref<T>> _objects;
};

} // namespace tl
