#pragma once
// Internal state of the physics module: the enabled colliders, the contacts and the scratch
// lists of a step (kept between steps so a step allocates nothing once warmed up).
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Register(Collider* c);
    void Unregister(Collider* c);
    // The collider is going away: its contacts end; with `notify` the exits are delivered now.
    void ColliderGone(Collider* c, bool notify);
    void BodiesChanged() { ++bodyEpoch_; }
    uint64_t bodyEpoch() const { return bodyEpoch_; }
    int enabledBodies = 0;

    bool Participates(const Collider* c) const { return c && c->physicsIndex_ != UINT32_MAX; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void Step();
    Physics::StepStats stats;

    // Layer matrix rows: bit j of row i set = layers i and j collide.
    uint32_t layerRows[32];
    void ResetMatrix() {
        for (uint32_t& r : layerRows) r = 0xFFFFFFFFu;
    }

    // Calls fn(component) on every enabled component that hears about `self`: its object's,
    // then its rigidbody's object's. `valid()` is asked before each call; once false the
    // rest are skipped.
    template <class Fn, class Valid>
    void Deliver(Collider* self, Fn&& fn, Valid&& valid);

    // A shape usable this step: finite and inside the world limit.
    static bool Usable(const geometry::Shape& s);
    static uint32_t Seq(const Collider* c) { return c->seq_; }
    static void BuildShape(const Collider* c, geometry::Shape& s) { c->BuildShape(s); }

private:
    PhysicsWorld();
    struct Proxy {
        geometry::Shape shape;
        Collider* collider;
        const void* owner;  // rigidbody or object: colliders of one owner never pair
        uint32_t seq;
        int layer;
        bool trigger;
    };
    struct SortItem {
        float min, max;
        uint32_t proxy;
    };
    struct Pair {
        uint64_t key;  // (lower seq << 32) | higher seq
        uint32_t lo, hi;  // proxies
    };
    enum class State : uint8_t { Enter, Stay, Exit };
    struct Contact {
        uint64_t key;
        Ref<Collider> lo, hi;
        State state;
        bool entered;  // the enter was delivered and no exit yet
        bool dead;     // ended by a destruction
    };
    void Dispatch(size_t k, State pass);

    std::vector<Collider*> colliders_;
    uint32_t nextSeq_ = 1;
    uint64_t bodyEpoch_ = 1;
    bool stepping_ = false;
    std::vector<Proxy> proxies_;
    std::vector<SortItem> order_;
    std::vector<Pair> pairs_;
    std::vector<Contact> contacts_, next_;
    std::vector<Ref<Component>> receivers_;  // used as a stack by nested deliveries
};

template <class Fn, class Valid>
void PhysicsWorld::Deliver(Collider* self, Fn&& fn, Valid&& valid) {
    if (!self || !self->gameObject()) return;
    size_t base = receivers_.size();
    GameObject* go = self->gameObject();
    for (auto& c : go->components()) receivers_.emplace_back(c.get());
    Rigidbody* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    if (bodyObject && bodyObject != go)
        for (auto& c : bodyObject->components()) receivers_.emplace_back(c.get());
    size_t end = receivers_.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = receivers_[i].get();
        if (!c || c->destroying_ || !c->enableCalled_) continue;
        if (!valid()) break;
        fn(*c);
    }
    receivers_.resize(base);
}

}  // namespace engine
