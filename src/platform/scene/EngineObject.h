#pragma once
// Base of everything a handle can refer to (scene objects and components). Each live object owns
// a slot in a process-wide table; destroying it bumps the slot's generation, so every `Ref` to it
// reads as none from then on instead of dangling.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tl {

class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    uint32_t HandleSlot() const { return _slot; }
    uint32_t HandleGeneration() const { return _generation; }

    // The object a slot holds if the generation still matches, else nullptr.
    static EngineObject* Resolve(uint32_t slot, uint32_t generation);

private:
    uint32_t _slot;
    uint32_t _generation;
};

// A generation-checked reference to an engine object of type T (or a subclass of T).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            const EngineObject* base = object;
            _slot = base->HandleSlot();
            _generation = base->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (_slot == UINT32_MAX) return nullptr;
        return static_cast<T*>(EngineObject::Resolve(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

private:
    uint32_t _slot = UINT32_MAX;
    uint32_t _generation = 0;
};

} // namespace tl
