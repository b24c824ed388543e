/*
 * Gives each Object a slot on construction and takes it back on destruction, when the slot's
 * generation goes up so that older handles resolve to null.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

// Starts with one entry, so the first index handed out is 1 and Resolve can treat 0 as no object.
std::vector<Object::SlotEntry>& Object::slots_ = *new std::vector<Object::SlotEntry>(1);
std::vector<uint32_t>& Object::freeSlots_ = *new std::vector<uint32_t>();

void AcquireSlot(Object* o, uint32_t& slot, uint32_t& gen) {
    auto& slots = Object::slots_;
    auto& free = Object::freeSlots_;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = uint32_t(slots.size());
        slots.push_back({});
    }
    slots[slot].ptr = o;
    gen = slots[slot].gen;
}

Object::Object() { AcquireSlot(this, slot_, gen_); }
Object::Object(const Object& o) : name_(o.name_) { AcquireSlot(this, slot_, gen_); }

Object::~Object() {
    auto& slots = slots_;
    if (slot_ < slots.size() && slots[slot_].ptr == this) {
        slots[slot_].ptr = nullptr;
        // An empty Ref has generation 0, so the wrap skips it.
        if (++slots[slot_].gen == 0) slots[slot_].gen = 1;
        freeSlots_.push_back(slot_);
    }
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    World::Get().QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    World::Get().DestroyNow(obj);
}

}  // namespace engine
