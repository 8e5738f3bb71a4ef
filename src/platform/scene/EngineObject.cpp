/*
 * Gives each engine object a slot in one shared table and turns a slot and generation pair back
 * into a pointer. Freed slots are reused, last freed first.
 */
#include "platform/scene/EngineObject.h"

namespace tl {

namespace {

struct HandleSlotEntry {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<HandleSlotEntry> slots;
    std::vector<uint32_t> free;
};

// Built on first use, so it exists even for objects constructed during static initialisation.
HandleTable& Table() {
    static HandleTable table;
    return table;
}

} // namespace

EngineObject::EngineObject() {
    HandleTable& t = Table();
    if (!t.free.empty()) {
        _slot = t.free.back();
        t.free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[_slot].object = this;
    _generation = t.slots[_slot].generation;
}

EngineObject::~EngineObject() {
    HandleTable& t = Table();
    t.slots[_slot].object = nullptr;
    // An object in slot 3 with generation 1 leaves generation 2 behind, so Resolve(3, 1) gives
    // nullptr even after the slot is reused.
    ++t.slots[_slot].generation;
    t.free.push_back(_slot);
}

EngineObject* EngineObject::Resolve(uint32_t slot, uint32_t generation) {
    const HandleTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const HandleSlotEntry& e = t.slots[slot];
    return e.generation == generation ? e.object : nullptr;
}

} // namespace tl
