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
    // The enabled colliders in registration order; may hold nulls (left since the last step).
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void Step();
    Physics::StepStats stats;

    // Layer matrix rows: bit j of row i set = layers i and j collide.
    uint32_t layerRows[32];
    void ResetMatrix() {
        for (uint32_t& r : layerRows) r = 0xFFFFFFFFu;
    }

    // Calls fn(component) on every enabled component that hears about `self` and handles the
    // trigger callback `bit` (0: every component): its object's, then its rigidbody's object's. `valid()` is asked before
    // each call; once false the rest are skipped.
    template <class Fn, class Valid>
    void Deliver(Collider* self, uint8_t bit, Fn&& fn, Valid&& valid);
    // The trigger callbacks handled on the collider's object and its body's object.
    static uint8_t ListenOf(const Collider* c);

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
        uint8_t listen;  // TriggerCallback bits its receivers handle
    };
    struct Pair {
        uint64_t key;     // (lower seq << 32) | higher seq
        uint32_t lo, hi;  // proxies
    };
    enum class State : uint8_t { Enter, Stay, Exit };
    // Every collider's end goes through ColliderGone, which marks its contacts dead before
    // the collider is freed: while a contact is not dead, both colliders and their objects
    // are alive, so the raw pointers are safe to use.
    struct Contact {
        uint64_t key;
        Collider* lo;
        Collider* hi;
        State state;
        bool entered;  // the enter was delivered and no exit yet
        bool dead;     // ended by a destruction
    };
    // Bounds grown by half the touch tolerance, grid axes first, as plain floats.
    struct Bounds {
        float lo0, hi0, lo1, hi1, lo2, hi2;
    };
    struct Cell {
        int32_t u, v;
        uint32_t proxy;
    };
    struct CellRange {
        int32_t u0, u1, v0, v1;
    };
    void BroadPhase();
    void TestPair(uint32_t a, uint32_t b);
    void Dispatch(size_t k, State pass);
    // Calls of a step for contact k: fn on the receivers of `self`, stopping as soon as the
    // contact ends or (for enters and stays) a side stops taking part.
    template <class Fn>
    bool DeliverInStep(Collider* self, size_t k, State pass, uint8_t bit, Fn&& fn);
    // No receiver of either side handles `bit`, as known from the step's start, and no
    // component or body has come since.
    bool Quiet(const Contact& ct, uint8_t bit) const {
        return GameObject::attachCount() == stepAttach_ && Transform::hierarchyVersion() == stepHierarchy_ &&
               bodyEpoch_ == stepBodies_ && !((ct.lo->listen_ | ct.hi->listen_) & bit);
    }
    void RecoverQuietContacts();
    bool StepValid(size_t k, State pass) const {
        const Contact& c = contacts_[k];
        return !c.dead && (pass == State::Exit || (Participates(c.lo) && Participates(c.hi)));
    }
    // Calls fn on the enabled components of go in order; a component destroyed or added by a
    // call does not upset the walk. Stops (false) once ok() fails, touching nothing more.
    template <class Fn, class Ok>
    static bool CallComponents(GameObject* go, uint8_t bit, Fn& fn, Ok& ok);

    void Compact();
    void SortPairs();

    std::vector<Collider*> colliders_;  // registration order
    bool holes_ = false;
    uint32_t nextSeq_ = 1;
    uint64_t bodyEpoch_ = 1;
    bool stepping_ = false;
    uint64_t stepAttach_ = 0, stepHierarchy_ = 0, stepBodies_ = 0;
    std::vector<uint32_t> flipped_;      // last step's proxies of colliders that began to listen
    std::vector<uint8_t> oldLive_;       // per last-step proxy: 1 live, 2 live and began to listen
    std::vector<Contact> recovered_;
    std::vector<Proxy> proxies_;
    std::vector<Bounds> bounds_;  // per proxy
    std::vector<float> scratch_;
    std::vector<CellRange> ranges_;  // per proxy
    std::vector<uint32_t> large_;    // proxies covering too many cells
    std::vector<Cell> cells_;        // grid entries grouped by bucket
    std::vector<uint32_t> bucketStart_;
    std::vector<Pair> pairs_, pairsSorted_;
    std::vector<uint32_t> counts_;
    std::vector<Contact> contacts_, next_;
    std::vector<Ref<Component>> receivers_;  // used as a stack by nested deliveries
};

template <class Fn, class Ok>
bool PhysicsWorld::CallComponents(GameObject* go, uint8_t bit, Fn& fn, Ok& ok) {
    const auto& comps = go->components();
    size_t i = 1;  // the transform, always first, never listens
    while (i < comps.size()) {
        Component* c = comps[i].get();
        if (!c->destroying_ && c->enableCalled_ && (c->triggerCallbacks() & bit)) {
            fn(*c);
            if (!ok()) return false;
        }
        if (i < comps.size() && comps[i].get() == c) {
            ++i;
            continue;
        }
        // The list changed under the call: carry on after c, or at i if c itself went.
        for (size_t j = 1; j < comps.size(); ++j)
            if (comps[j].get() == c) {
                i = j + 1;
                break;
            }
    }
    return true;
}

template <class Fn>
bool PhysicsWorld::DeliverInStep(Collider* self, size_t k, State pass, uint8_t bit, Fn&& fn) {
    auto ok = [this, k, pass] { return StepValid(k, pass); };
    if (!CallComponents(self->gameObject(), bit, fn, ok)) return false;
    Rigidbody* body = self->attachedRigidbody();
    if (!body || body->gameObject() == self->gameObject()) return true;
    // A call could move self away from the body and destroy the body's object; that would
    // change the body epoch, and only then is the handle looked at.
    GameObject* bodyObject = body->gameObject();
    Ref<GameObject> bodyRef(bodyObject);
    const uint64_t epoch = bodyEpoch_;
    auto okBody = [&] { return ok() && (bodyEpoch_ == epoch || bodyRef.get() != nullptr); };
    return CallComponents(bodyObject, bit, fn, okBody);
}

template <class Fn, class Valid>
void PhysicsWorld::Deliver(Collider* self, uint8_t bit, Fn&& fn, Valid&& valid) {
    if (!self || !self->gameObject()) return;
    size_t base = receivers_.size();
    GameObject* go = self->gameObject();
    for (auto& c : go->components())
        if (!bit || (c->triggerCallbacks() & bit)) receivers_.emplace_back(c.get());
    Rigidbody* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    if (bodyObject && bodyObject != go)
        for (auto& c : bodyObject->components())
            if (!bit || (c->triggerCallbacks() & bit)) receivers_.emplace_back(c.get());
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
