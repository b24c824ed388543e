#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
// Never freed: objects held by other statics (cached templates) are destroyed at exit, in an
// order no one controls, and still give their slots back.
std::vector<Slot>& Slots() {
    static auto* s = new std::vector<Slot>(1);  // slot 0 is never used
    return *s;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* f = new std::vector<uint32_t>();
    return *f;
}
}  // namespace

static void Acquire(Object* o, uint32_t& slot, uint32_t& gen) {
    auto& slots = Slots();
    auto& free = FreeSlots();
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

Object::Object() { Acquire(this, slot_, gen_); }
Object::Object(const Object& o) : name_(o.name_) { Acquire(this, slot_, gen_); }

Object::~Object() {
    auto& slots = Slots();
    if (slot_ < slots.size() && slots[slot_].ptr == this) {
        slots[slot_].ptr = nullptr;
        if (++slots[slot_].gen == 0) slots[slot_].gen = 1;
        FreeSlots().push_back(slot_);
    }
}

Object* Object::Resolve(uint32_t slot, uint32_t gen) {
    auto& slots = Slots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.gen == gen ? s.ptr : nullptr;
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
