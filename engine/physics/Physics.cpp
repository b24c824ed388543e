#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PointerEvents.h"

namespace engine {

using geometry::Shape;

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* w = new PhysicsWorld();  // lives for the process, like the world
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    ResetMatrix();
    proxies_.reserve(1024);
    order_.reserve(1024);
    pairs_.reserve(2048);
    contacts_.reserve(2048);
    next_.reserve(2048);
    receivers_.reserve(256);
}

void PhysicsWorld::Register(Collider* c) {
    if (c->physicsIndex_ != UINT32_MAX) return;
    c->seq_ = nextSeq_++;
    if (nextSeq_ == 0) nextSeq_ = 1;
    c->physicsIndex_ = uint32_t(colliders_.size());
    colliders_.push_back(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    uint32_t i = c->physicsIndex_;
    if (i == UINT32_MAX) return;
    if (i < colliders_.size() && colliders_[i] == c) {
        colliders_[i] = colliders_.back();
        colliders_[i]->physicsIndex_ = i;
        colliders_.pop_back();
    }
    c->physicsIndex_ = UINT32_MAX;
}

void PhysicsWorld::ColliderGone(Collider* c, bool notify) {
    Unregister(c);
    c->seq_ = 0;
    const uint32_t slot = c->slot(), gen = c->generation();
    for (size_t k = 0; k < contacts_.size(); ++k) {
        Contact& ct = contacts_[k];
        if (ct.dead) continue;
        bool isLo = ct.lo.raw_slot() == slot && ct.lo.raw_gen() == gen;
        bool isHi = ct.hi.raw_slot() == slot && ct.hi.raw_gen() == gen;
        if (!isLo && !isHi) continue;
        bool wasEntered = ct.entered;
        ct.dead = true;
        ct.entered = false;
        if (!notify || !wasEntered) continue;
        Collider* other = (isLo ? ct.hi : ct.lo).get();
        if (!other) continue;
        // Both sides hear of it (when only the collider goes, its object stays), the earlier
        // registered first as in a step.
        Ref<Collider> self(c), otherRef(other);
        auto alive = [&] { return self.get() && otherRef.get(); };
        if (isLo) {
            Deliver(c, [&](Component& r) { r.OnTriggerExit(*otherRef.get()); }, alive);
            Deliver(otherRef.get(), [&](Component& r) { r.OnTriggerExit(*self.get()); }, alive);
        } else {
            Deliver(otherRef.get(), [&](Component& r) { r.OnTriggerExit(*self.get()); }, alive);
            Deliver(c, [&](Component& r) { r.OnTriggerExit(*otherRef.get()); }, alive);
        }
    }
}

bool PhysicsWorld::Usable(const Shape& s) {
    if (!geometry::IsFinite(s)) return false;
    const float L = Physics::kWorldLimit;
    return std::fabs(s.center.x) <= L && std::fabs(s.center.y) <= L && std::fabs(s.center.z) <= L;
}

void PhysicsWorld::Step() {
    if (stepping_) return;  // a callback asking for a step inside a step
    stepping_ = true;
    stats = {};

    // Shapes of this step.
    proxies_.clear();
    for (Collider* c : colliders_) {
        GameObject* go = c->gameObject();
        if (!go || go->isDestroying()) continue;
        Proxy p;
        c->BuildShape(p.shape);
        if (!Usable(p.shape)) continue;
        p.collider = c;
        Rigidbody* body = c->attachedRigidbody();
        p.owner = body ? static_cast<const void*>(body) : static_cast<const void*>(go);
        p.seq = c->seq_;
        p.layer = go->layer();
        p.trigger = c->isTrigger;
        proxies_.push_back(p);
    }
    stats.colliders = int(proxies_.size());

    // Broad phase: sweep along the axis where the shapes spread most.
    int axis = 0;
    if (!proxies_.empty()) {
        Vector3 sum(0.0f), sq(0.0f);
        for (const Proxy& p : proxies_) {
            Vector3 m = (p.shape.min + p.shape.max) * 0.5f;
            sum += m;
            sq += m * m;
        }
        float n = float(proxies_.size());
        Vector3 var = sq / n - (sum / n) * (sum / n);
        axis = var.y > var.x ? (var.z > var.y ? 2 : 1) : (var.z > var.x ? 2 : 0);
    }
    order_.clear();
    for (uint32_t i = 0; i < proxies_.size(); ++i)
        order_.push_back({proxies_[i].shape.min[axis], proxies_[i].shape.max[axis], i});
    std::sort(order_.begin(), order_.end(), [](const SortItem& a, const SortItem& b) {
        return a.min != b.min ? a.min < b.min : a.proxy < b.proxy;
    });

    pairs_.clear();
    const float tol = geometry::kTouchTolerance;
    for (size_t i = 0; i < order_.size(); ++i) {
        const SortItem& si = order_[i];
        const Proxy& pi = proxies_[si.proxy];
        for (size_t j = i + 1; j < order_.size() && order_[j].min <= si.max + tol; ++j) {
            const Proxy& pj = proxies_[order_[j].proxy];
            if (!(pi.trigger || pj.trigger) || pi.owner == pj.owner) continue;
            if (!geometry::BoundsOverlap(pi.shape, pj.shape)) continue;
            if (!(layerRows[pi.layer] & (1u << pj.layer))) continue;
            ++stats.candidatePairs;
            if (!geometry::Overlap(pi.shape, pj.shape)) continue;
            uint32_t lo = si.proxy, hi = order_[j].proxy;
            if (proxies_[lo].seq > proxies_[hi].seq) std::swap(lo, hi);
            pairs_.push_back({(uint64_t(proxies_[lo].seq) << 32) | proxies_[hi].seq, lo, hi});
        }
    }
    std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    stats.contacts = int(pairs_.size());

    // Merge with the contacts of the last step (both sorted by key).
    next_.clear();
    size_t i = 0, j = 0;
    auto oldOnly = [&](const Contact& o) {
        if (o.dead || !o.entered || o.state == State::Exit) return;
        Contact e = o;
        e.state = State::Exit;
        next_.push_back(e);
    };
    auto newOnly = [&](const Pair& p) {
        next_.push_back({p.key, Ref<Collider>(proxies_[p.lo].collider), Ref<Collider>(proxies_[p.hi].collider),
                         State::Enter, false, false});
    };
    while (i < contacts_.size() || j < pairs_.size()) {
        if (j == pairs_.size() || (i < contacts_.size() && contacts_[i].key < pairs_[j].key)) {
            oldOnly(contacts_[i++]);
        } else if (i == contacts_.size() || pairs_[j].key < contacts_[i].key) {
            newOnly(pairs_[j++]);
        } else {
            const Contact& o = contacts_[i++];
            const Pair& p = pairs_[j++];
            if (o.dead || !o.entered || o.state == State::Exit) {
                newOnly(p);
            } else {
                Contact s = o;
                s.state = State::Stay;
                next_.push_back(s);
            }
        }
    }
    contacts_.swap(next_);

    // Callbacks: exits, then enters, then stays. The list is not resized while they run;
    // destructions only mark contacts dead.
    for (State pass : {State::Exit, State::Enter, State::Stay})
        for (size_t k = 0; k < contacts_.size(); ++k)
            if (contacts_[k].state == pass && !contacts_[k].dead) Dispatch(k, pass);

    stepping_ = false;
}

void PhysicsWorld::Dispatch(size_t k, State pass) {
    Contact& ct = contacts_[k];
    Ref<Collider> loRef = ct.lo, hiRef = ct.hi;
    Collider* lo = loRef.get();
    Collider* hi = hiRef.get();
    if (!lo || !hi) return;
    if (pass == State::Exit) {
        ct.entered = false;
        ++stats.exits;
    } else {
        if (!Participates(lo) || !Participates(hi)) return;  // an earlier callback took one away
        if (pass == State::Enter) {
            ct.entered = true;
            ++stats.enters;
        } else {
            ++stats.stays;
        }
    }
    // `ct` may not be used across callbacks by reference to its fields' values; re-read by index.
    auto valid = [this, k, pass, &loRef, &hiRef] {
        const Contact& c = contacts_[k];
        if (c.dead) return false;
        Collider* a = loRef.get();
        Collider* b = hiRef.get();
        if (!a || !b) return false;
        return pass == State::Exit || (Participates(a) && Participates(b));
    };
    switch (pass) {
        case State::Enter:
            Deliver(lo, [&](Component& r) { r.OnTriggerEnter(*hiRef.get()); }, valid);
            Deliver(hiRef.get(), [&](Component& r) { r.OnTriggerEnter(*loRef.get()); }, valid);
            break;
        case State::Stay:
            Deliver(lo, [&](Component& r) { r.OnTriggerStay(*hiRef.get()); }, valid);
            Deliver(hiRef.get(), [&](Component& r) { r.OnTriggerStay(*loRef.get()); }, valid);
            break;
        case State::Exit:
            Deliver(lo, [&](Component& r) { r.OnTriggerExit(*hiRef.get()); }, valid);
            Deliver(hiRef.get(), [&](Component& r) { r.OnTriggerExit(*loRef.get()); }, valid);
            break;
    }
}

// ----- public API -----------------------------------------------------------------------

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

namespace {
bool InMask(const Collider* c, int mask) {
    int layer = c->gameObject()->layer();
    return (uint32_t(mask) >> layer) & 1u;
}

bool RayUsable(const Ray& ray, float maxDistance, Vector3& dir) {
    if (!(maxDistance >= 0.0f)) return false;  // also refuses NaN
    float len = glm::length(ray.direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z)) return false;
    dir = ray.direction / len;
    return true;
}

// Every hit of the ray, unsorted; `first` keeps only the nearest.
template <class OnHit>
void CastRay(const Ray& ray, float maxDistance, int mask, OnHit&& onHit) {
    Vector3 dir;
    if (!RayUsable(ray, maxDistance, dir)) return;
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (!c->gameObject() || c->gameObject()->isDestroying() || !InMask(c, mask)) continue;
        Shape s;
        PhysicsWorld::BuildShape(c, s);
        if (!PhysicsWorld::Usable(s)) continue;
        float t;
        Vector3 n;
        if (geometry::RayCast(s, ray.origin, dir, maxDistance, t, n)) {
            RaycastHit h;
            h.collider = c;
            h.distance = t;
            h.point = ray.origin + dir * t;
            h.normal = n;
            onHit(h, PhysicsWorld::Seq(c));
        }
    }
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool any = false;
    uint32_t bestSeq = 0;
    CastRay(ray, maxDistance, layerMask, [&](const RaycastHit& h, uint32_t seq) {
        if (!any || h.distance < hit.distance || (h.distance == hit.distance && seq < bestSeq)) {
            hit = h;
            bestSeq = seq;
            any = true;
        }
    });
    return any;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit h;
    return Raycast(ray, h, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    Ray r;
    r.origin = origin;
    r.direction = direction;
    return Raycast(r, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<std::pair<RaycastHit, uint32_t>> found;
    CastRay(ray, maxDistance, layerMask, [&](const RaycastHit& h, uint32_t seq) { found.emplace_back(h, seq); });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance : a.second < b.second;
    });
    std::vector<RaycastHit> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.first);
    return out;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<std::pair<uint32_t, Collider*>> found;
    if (!std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        return {};
    Shape probe = geometry::MakeSphere(center, radius);
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (!c->gameObject() || c->gameObject()->isDestroying() || !InMask(c, layerMask)) continue;
        Shape s;
        PhysicsWorld::BuildShape(c, s);
        if (!PhysicsWorld::Usable(s) || !geometry::BoundsOverlap(probe, s) || !geometry::Overlap(probe, s)) continue;
        found.emplace_back(PhysicsWorld::Seq(c), c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Ref<Collider>> out;
    out.reserve(found.size());
    for (auto& f : found) out.emplace_back(f.second);
    return out;
}

static bool LayerOk(int l) { return l >= 0 && l < 32; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!LayerOk(layer1) || !LayerOk(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layers must be between 0 and 31, not " + std::to_string(layer1) +
                        " and " + std::to_string(layer2));
        return;
    }
    auto& rows = PhysicsWorld::Get().layerRows;
    if (ignore) {
        rows[layer1] &= ~(1u << layer2);
        rows[layer2] &= ~(1u << layer1);
    } else {
        rows[layer1] |= 1u << layer2;
        rows[layer2] |= 1u << layer1;
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!LayerOk(layer1) || !LayerOk(layer2)) return false;
    return !(PhysicsWorld::Get().layerRows[layer1] & (1u << layer2));
}

void Physics::ResetLayerCollisionMatrix() { PhysicsWorld::Get().ResetMatrix(); }

void Physics::Simulate() { PhysicsWorld::Get().Step(); }

const Physics::StepStats& Physics::lastStep() { return PhysicsWorld::Get().stats; }

namespace {
struct PhysicsInstaller {
    PhysicsInstaller() {
        App::AddModuleInstaller([] {
            // Contacts run in the fixed step, after every FixedUpdate.
            World::Get().AddSystem(FramePhase::FixedStep, "physics", &Physics::Simulate);
            // Pointer events right after this frame's input is sampled, before any Start
            // or Update of the frame.
            Input::AddSampleHook(Input::SampleStage::AfterSample, "physics.pointer", &PointerEvents::Dispatch);
        });
        App::AddResetHook([] {
            Physics::ResetLayerCollisionMatrix();
            PointerEvents::Reset();
        });
    }
} g_physicsInstaller;
}  // namespace

}  // namespace engine
