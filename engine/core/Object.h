#pragma once
// Base of scene objects and components, and the weak handles that point at them.
// A handle is a slot index plus a generation: it tests false as soon as the object it
// named has been destroyed, and never dangles.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with a new slot
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }
    int64_t GetInstanceID() const { return (int64_t(gen_) << 32) | slot_; }

    // Deferred destruction at the end of the frame.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);

    // Slot table access for handles; inline, since every handle check goes through it.
    static Object* Resolve(uint32_t slot, uint32_t gen) {
        if (slot == 0 || slot >= slots_.size()) return nullptr;
        const SlotEntry& s = slots_[slot];
        return s.gen == gen ? s.ptr : nullptr;
    }

protected:
    std::string name_;

private:
    struct SlotEntry {
        Object* ptr = nullptr;
        uint32_t gen = 1;
    };
    static std::vector<SlotEntry>& slots_;  // slot 0 is never used; never freed, so exit order is safe
    static std::vector<uint32_t>& freeSlots_;
    friend void AcquireSlot(Object*, uint32_t&, uint32_t&);
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Weak handle to an Object (a GameObject or a Component of type T).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) {
        if (p) {
            slot_ = p->slot();
            gen_ = p->generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) requires std::is_convertible_v<U*, T*> : slot_(o.raw_slot()), gen_(o.raw_gen()) {}

    T* get() const {
        if (gen_ == 0) return nullptr;
        return static_cast<T*>(static_cast<Object*>(Object::Resolve(slot_, gen_)));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { slot_ = gen_ = 0; }
    uint32_t raw_slot() const { return slot_; }
    uint32_t raw_gen() const { return gen_; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// True while the object behind a handle or pointer is alive.
template <class T>
bool Alive(const Ref<T>& r) {
    return r.get() != nullptr;
}

}  // namespace engine
