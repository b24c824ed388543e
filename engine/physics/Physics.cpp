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
    bounds_.reserve(1024);
    scratch_.reserve(1024);
    large_.reserve(64);
    ranges_.reserve(1024);
    cells_.reserve(8192);
    bucketStart_.reserve(16385);
    counts_.reserve(1025);
    pairs_.reserve(4096);
    pairsSorted_.reserve(4096);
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
    // Leaves a hole so the list stays in registration order; the next step closes it.
    if (i < colliders_.size() && colliders_[i] == c) {
        colliders_[i] = nullptr;
        holes_ = true;
    }
    c->physicsIndex_ = UINT32_MAX;
}

void PhysicsWorld::Compact() {
    if (!holes_) return;
    size_t w = 0;
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->physicsIndex_ = uint32_t(w);
        colliders_[w++] = c;
    }
    colliders_.resize(w);
    holes_ = false;
}

void PhysicsWorld::SortPairs() {
    // Proxies are in registration order, so key order is (lo, hi) proxy order: two stable
    // counting passes, by hi and then by lo.
    const size_t n = proxies_.size();
    pairsSorted_.resize(pairs_.size());
    counts_.assign(n + 1, 0);
    for (const Pair& p : pairs_) ++counts_[p.hi + 1];
    for (size_t i = 1; i <= n; ++i) counts_[i] += counts_[i - 1];
    for (const Pair& p : pairs_) pairsSorted_[counts_[p.hi]++] = p;
    counts_.assign(n + 1, 0);
    for (const Pair& p : pairsSorted_) ++counts_[p.lo + 1];
    for (size_t i = 1; i <= n; ++i) counts_[i] += counts_[i - 1];
    for (const Pair& p : pairsSorted_) pairs_[counts_[p.lo]++] = p;
}

void PhysicsWorld::ColliderGone(Collider* c, bool notify) {
    Unregister(c);
    c->seq_ = 0;
    for (size_t k = 0; k < contacts_.size(); ++k) {
        Contact& ct = contacts_[k];
        if (ct.dead || (ct.lo != c && ct.hi != c)) continue;
        bool isLo = ct.lo == c;
        bool wasEntered = ct.entered;
        Collider* other = isLo ? ct.hi : ct.lo;
        ct.dead = true;
        ct.entered = false;
        if (!notify || !wasEntered) continue;
        // Both sides hear of it (when only the collider goes, its object stays), the earlier
        // registered first as in a step. The contact is dead now, so handles guard the calls.
        Ref<Collider> self(c), otherRef(other);
        auto alive = [&] { return self.get() && otherRef.get(); };
        auto toSelf = [&](Component& r) { r.OnTriggerExit(*otherRef.get()); };
        auto toOther = [&](Component& r) { r.OnTriggerExit(*self.get()); };
        if (isLo) {
            Deliver(c, kTriggerExit, toSelf, alive);
            Deliver(otherRef.get(), kTriggerExit, toOther, alive);
        } else {
            Deliver(otherRef.get(), kTriggerExit, toOther, alive);
            Deliver(c, kTriggerExit, toSelf, alive);
        }
    }
}

bool PhysicsWorld::Usable(const Shape& s) {
    if (!geometry::IsFinite(s)) return false;
    const float L = Physics::kWorldLimit;
    return std::fabs(s.center.x) <= L && std::fabs(s.center.y) <= L && std::fabs(s.center.z) <= L;
}

uint8_t PhysicsWorld::ListenOf(const Collider* c) {
    GameObject* go = c->gameObject();
    uint8_t m = go->triggerCallbacks();
    Rigidbody* body = c->attachedRigidbody();
    if (body && body->gameObject() != go) m |= body->gameObject()->triggerCallbacks();
    return m;
}

void PhysicsWorld::TestPair(uint32_t a, uint32_t b) {
    // The cheap filters first. A pair no receiver of either side hears of is not tracked;
    // RecoverQuietContacts mends that when one side begins to listen.
    const Proxy& pa = proxies_[a];
    const Proxy& pb = proxies_[b];
    if (!(pa.trigger || pb.trigger) || pa.owner == pb.owner || !(pa.listen | pb.listen)) return;
    if (!(layerRows[pa.layer] & (1u << pb.layer))) return;
    // The bounds were grown by half the tolerance each, so touching within it passes.
    const Bounds& x = bounds_[a];
    const Bounds& y = bounds_[b];
    if (x.lo0 > y.hi0 || y.lo0 > x.hi0 || x.lo1 > y.hi1 || y.lo1 > x.hi1 || x.lo2 > y.hi2 || y.lo2 > x.hi2)
        return;
    ++stats.candidatePairs;
    if (!geometry::Overlap(pa.shape, pb.shape)) return;
    uint32_t lo = a < b ? a : b, hi = a < b ? b : a;
    pairs_.push_back({(uint64_t(proxies_[lo].seq) << 32) | proxies_[hi].seq, lo, hi});
}

// A uniform grid over the two axes along which the shapes spread most, holding the listening
// shapes only: a pair where neither side listens is never tracked, so the quiet shapes (the
// many bullets) only look up the cells they cover. A pair is tested only in the cell where
// the overlap of their cell ranges begins, so once. Shapes covering many cells are tested
// against all instead.
void PhysicsWorld::BroadPhase() {
    pairs_.clear();
    large_.clear();
    cells_.clear();
    const size_t n = proxies_.size();
    if (n < 2) return;
    int axis[3] = {0, 1, 2};
    {
        Vector3 sum(0.0f), sq(0.0f);
        for (const Proxy& p : proxies_) {
            Vector3 m = (p.shape.min + p.shape.max) * 0.5f;
            sum += m;
            sq += m * m;
        }
        float cnt = float(n);
        Vector3 var = sq / cnt - (sum / cnt) * (sum / cnt);
        float v[3] = {var.x, var.y, var.z};
        // The least spread axis is left to the bounds test.
        int least = v[0] <= v[1] ? (v[0] <= v[2] ? 0 : 2) : (v[1] <= v[2] ? 1 : 2);
        axis[0] = (least + 1) % 3;
        axis[1] = (least + 2) % 3;
        axis[2] = least;
    }
    const float half = geometry::kTouchTolerance * 0.5f;
    bounds_.clear();
    scratch_.clear();
    for (const Proxy& p : proxies_) {
        const Shape& s = p.shape;
        Bounds b{s.min[axis[0]] - half, s.max[axis[0]] + half, s.min[axis[1]] - half,
                 s.max[axis[1]] + half, s.min[axis[2]] - half, s.max[axis[2]] + half};
        bounds_.push_back(b);
        if (p.listen) scratch_.push_back(std::max(b.hi0 - b.lo0, b.hi1 - b.lo1));
    }
    const size_t listening = scratch_.size();
    if (listening == 0) return;  // nothing can report
    // Cells twice the median listening size: most of them cover one to four cells.
    std::nth_element(scratch_.begin(), scratch_.begin() + std::ptrdiff_t(listening / 2), scratch_.end());
    const float h = std::max(2.0f * scratch_[listening / 2], 1e-3f);
    const float inv = 1.0f / h;
    constexpr float kMaxCells = 64.0f;

    // Count the listening entries, then place them grouped by bucket (a counting sort).
    size_t entries = 0;
    ranges_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        const Bounds& b = bounds_[i];
        float fu0 = std::floor(b.lo0 * inv), fu1 = std::floor(b.hi0 * inv);
        float fv0 = std::floor(b.lo1 * inv), fv1 = std::floor(b.hi1 * inv);
        float count = (fu1 - fu0 + 1.0f) * (fv1 - fv0 + 1.0f);
        if (!(count <= kMaxCells)) {
            large_.push_back(i);
            ranges_.push_back({0, -1, 0, -1});  // covers no cell
            continue;
        }
        ranges_.push_back({int32_t(fu0), int32_t(fu1), int32_t(fv0), int32_t(fv1)});
        if (proxies_[i].listen) entries += size_t(count);
    }
    // Cells are numbered directly when the occupied area is small (the usual field), else
    // hashed into a table twice the number of entries.
    int32_t umin = INT32_MAX, umax = INT32_MIN, vmin = INT32_MAX, vmax = INT32_MIN;
    for (uint32_t i = 0; i < n; ++i) {
        const CellRange& r = ranges_[i];
        if (r.u1 < r.u0 || !proxies_[i].listen) continue;
        umin = std::min(umin, r.u0);
        umax = std::max(umax, r.u1);
        vmin = std::min(vmin, r.v0);
        vmax = std::max(vmax, r.v1);
    }
    const double area = umin <= umax ? (double(umax) - umin + 1) * (double(vmax) - vmin + 1) : 0.0;
    const bool direct = area <= double(std::max<size_t>(entries * 4, 1024));
    size_t buckets = 64;
    if (direct)
        buckets = size_t(area);
    else
        while (buckets < entries * 2) buckets <<= 1;
    const uint32_t mask = uint32_t(buckets - 1);
    const int64_t rowLen = int64_t(vmax) - vmin + 1;
    auto bucketOf = [=](int32_t u, int32_t v) -> uint32_t {
        if (direct) return uint32_t((int64_t(u) - umin) * rowLen + (int64_t(v) - vmin));
        return (uint32_t(u) * 73856093u ^ uint32_t(v) * 19349663u) & mask;
    };
    bucketStart_.assign(buckets + 1, 0);
    for (uint32_t i = 0; i < n; ++i) {
        if (!proxies_[i].listen) continue;
        const CellRange& r = ranges_[i];
        for (int32_t u = r.u0; u <= r.u1; ++u)
            for (int32_t v = r.v0; v <= r.v1; ++v) ++bucketStart_[bucketOf(u, v) + 1];
    }
    for (size_t i = 1; i <= buckets; ++i) bucketStart_[i] += bucketStart_[i - 1];
    cells_.resize(entries);
    for (uint32_t i = 0; i < n; ++i) {
        if (!proxies_[i].listen) continue;
        const CellRange& r = ranges_[i];
        for (int32_t u = r.u0; u <= r.u1; ++u)
            for (int32_t v = r.v0; v <= r.v1; ++v) cells_[bucketStart_[bucketOf(u, v)]++] = {u, v, i};
    }
    // bucketStart_[k] is now the end of bucket k; bucket k begins where k - 1 ends.
    size_t begin = 0;
    for (size_t k = 0; k < buckets; ++k) {
        size_t end = bucketStart_[k];
        for (size_t x = begin; x < end; ++x) {
            const Cell cx = cells_[x];
            const CellRange& rx = ranges_[cx.proxy];
            for (size_t y = x + 1; y < end; ++y) {
                const Cell& cy = cells_[y];
                if (cy.u != cx.u || cy.v != cx.v) continue;  // another cell in the same bucket
                const CellRange& ry = ranges_[cy.proxy];
                // Only in the cell where the overlap of the two ranges begins.
                if (std::max(rx.u0, ry.u0) != cx.u || std::max(rx.v0, ry.v0) != cx.v) continue;
                TestPair(cx.proxy, cy.proxy);
            }
        }
        begin = end;
    }
    // The quiet shapes against the listening ones in the cells they cover.
    for (uint32_t i = 0; i < n; ++i) {
        if (proxies_[i].listen) continue;
        const CellRange& r = ranges_[i];
        for (int32_t u = r.u0; u <= r.u1; ++u) {
            if (direct && (u < umin || u > umax)) continue;
            for (int32_t v = r.v0; v <= r.v1; ++v) {
                if (direct && (v < vmin || v > vmax)) continue;
                uint32_t k = bucketOf(u, v);
                for (size_t x = k ? bucketStart_[k - 1] : 0, end = bucketStart_[k]; x < end; ++x) {
                    const Cell& c = cells_[x];
                    if (c.u != u || c.v != v) continue;
                    const CellRange& rc = ranges_[c.proxy];
                    if (std::max(r.u0, rc.u0) != u || std::max(r.v0, rc.v0) != v) continue;
                    TestPair(i, c.proxy);
                }
            }
        }
    }
    // Large shapes against everything (each pair of large ones once).
    for (size_t a = 0; a < large_.size(); ++a) {
        uint32_t l = large_[a];
        size_t nextLarge = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (nextLarge < large_.size() && large_[nextLarge] == i) {
                ++nextLarge;
                if (i <= l) continue;
            }
            if (i != l) TestPair(l, i);
        }
    }
}

void PhysicsWorld::Step() {
    if (stepping_) return;  // a callback asking for a step inside a step
    stepping_ = true;
    stats = {};

    // Shapes of this step, in registration order.
    Compact();
    RecoverQuietContacts();
    proxies_.clear();
    stepAttach_ = GameObject::attachCount();
    stepHierarchy_ = Transform::hierarchyVersion();
    stepBodies_ = bodyEpoch_;
    for (Collider* c : colliders_) {
        c->proxy_ = UINT32_MAX;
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
        p.listen = ListenOf(c);
        c->listen_ = p.listen;
        c->proxy_ = uint32_t(proxies_.size());
        proxies_.push_back(p);
    }
    stats.colliders = int(proxies_.size());

    BroadPhase();
    SortPairs();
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
        next_.push_back(
            {p.key, proxies_[p.lo].collider, proxies_[p.hi].collider, State::Enter, false, false});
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

// A collider whose receivers handled no contact had its pairs with other such colliders left
// untracked. When it begins to listen (a component added, a move under a listening body), the
// pairs that overlapped in the last step are taken as begun then, so the newcomer hears
// stays and exits as it would have had they been tracked all along.
void PhysicsWorld::RecoverQuietContacts() {
    const size_t n = proxies_.size();
    auto lastShape = [&](const Collider* c) {
        return c->proxy_ < n && proxies_[c->proxy_].collider == c && proxies_[c->proxy_].seq == c->seq_;
    };
    flipped_.clear();
    for (Collider* c : colliders_) {
        if (c->listen_ != 0 || !lastShape(c)) continue;
        GameObject* go = c->gameObject();
        if (!go || go->isDestroying()) continue;
        if (ListenOf(c) != 0) flipped_.push_back(c->proxy_);
    }
    if (flipped_.empty()) return;
    // The proxies of colliders still registered (the others' pointers may be stale).
    oldLive_.assign(n, 0);
    for (Collider* c : colliders_)
        if (lastShape(c)) oldLive_[c->proxy_] = 1;
    for (uint32_t f : flipped_) oldLive_[f] = 2;
    recovered_.clear();
    for (uint32_t f : flipped_) {
        const Proxy& pa = proxies_[f];
        for (uint32_t q = 0; q < n; ++q) {
            if (q == f || !oldLive_[q]) continue;
            const Proxy& pb = proxies_[q];
            if (pb.listen) continue;                     // a tracked pair
            if (oldLive_[q] == 2 && q < f) continue;     // both began: once
            if (!(pa.trigger || pb.trigger) || pa.owner == pb.owner) continue;
            if (!(layerRows[pa.layer] & (1u << pb.layer))) continue;
            if (!geometry::BoundsOverlap(pa.shape, pb.shape) || !geometry::Overlap(pa.shape, pb.shape)) continue;
            const Proxy& lo = pa.seq < pb.seq ? pa : pb;
            const Proxy& hi = pa.seq < pb.seq ? pb : pa;
            recovered_.push_back({(uint64_t(lo.seq) << 32) | hi.seq, lo.collider, hi.collider, State::Stay, true, false});
        }
    }
    if (recovered_.empty()) return;
    // Sorted by key: an ended contact of the same pair is replaced, the others join.
    auto byKey = [](const Contact& a, const Contact& b) { return a.key < b.key; };
    size_t oldEnd = contacts_.size();
    for (const Contact& r : recovered_) {
        auto it = std::lower_bound(contacts_.begin(), contacts_.begin() + std::ptrdiff_t(oldEnd), r, byKey);
        if (it != contacts_.begin() + std::ptrdiff_t(oldEnd) && it->key == r.key) *it = r;
        else contacts_.push_back(r);
    }
    std::sort(contacts_.begin(), contacts_.end(), byKey);
}

void PhysicsWorld::Dispatch(size_t k, State pass) {
    Contact& ct = contacts_[k];
    if (pass == State::Exit) {
        ct.entered = false;
        ++stats.exits;
    } else {
        if (!StepValid(k, pass)) return;  // an earlier callback took a side away
        if (pass == State::Enter) {
            ct.entered = true;
            ++stats.enters;
        } else {
            ++stats.stays;
        }
    }
    // Both stay valid while the contact is not dead, which every call re-checks.
    Collider* lo = ct.lo;
    Collider* hi = ct.hi;
    // Enters and stays come from pairs of this step, whose listening is known; exits may
    // involve colliders that took no part in it, so they always walk the receivers.
    switch (pass) {
        case State::Enter:
            if (Quiet(ct, kTriggerEnter)) break;
            if (DeliverInStep(lo, k, pass, kTriggerEnter, [hi](Component& r) { r.OnTriggerEnter(*hi); }))
                DeliverInStep(hi, k, pass, kTriggerEnter, [lo](Component& r) { r.OnTriggerEnter(*lo); });
            break;
        case State::Stay:
            if (Quiet(ct, kTriggerStay)) break;
            if (DeliverInStep(lo, k, pass, kTriggerStay, [hi](Component& r) { r.OnTriggerStay(*hi); }))
                DeliverInStep(hi, k, pass, kTriggerStay, [lo](Component& r) { r.OnTriggerStay(*lo); });
            break;
        case State::Exit:
            if (DeliverInStep(lo, k, pass, kTriggerExit, [hi](Component& r) { r.OnTriggerExit(*hi); }))
                DeliverInStep(hi, k, pass, kTriggerExit, [lo](Component& r) { r.OnTriggerExit(*lo); });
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
    if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z))
        return false;
    dir = ray.direction / len;
    return true;
}

// Every hit of the ray, unsorted; `first` keeps only the nearest.
template <class OnHit>
void CastRay(const Ray& ray, float maxDistance, int mask, OnHit&& onHit) {
    Vector3 dir;
    if (!RayUsable(ray, maxDistance, dir)) return;
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (!c || !c->gameObject() || c->gameObject()->isDestroying() || !InMask(c, mask)) continue;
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
    CastRay(ray, maxDistance, layerMask,
            [&](const RaycastHit& h, uint32_t seq) { found.emplace_back(h, seq); });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance
                                                    : a.second < b.second;
    });
    std::vector<RaycastHit> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.first);
    return out;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<std::pair<uint32_t, Collider*>> found;
    if (!std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z))
        return {};
    Shape probe = geometry::MakeSphere(center, radius);
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (!c || !c->gameObject() || c->gameObject()->isDestroying() || !InMask(c, layerMask)) continue;
        Shape s;
        PhysicsWorld::BuildShape(c, s);
        if (!PhysicsWorld::Usable(s) || !geometry::BoundsOverlap(probe, s) || !geometry::Overlap(probe, s))
            continue;
        found.emplace_back(PhysicsWorld::Seq(c), c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Ref<Collider>> out;
    out.reserve(found.size());
    for (auto& f : found) out.emplace_back(f.second);
    return out;
}

static bool LayerOk(int l) {
    return l >= 0 && l < 32;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!LayerOk(layer1) || !LayerOk(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layers must be between 0 and 31, not " +
                        std::to_string(layer1) + " and " + std::to_string(layer2));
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

void Physics::ResetLayerCollisionMatrix() {
    PhysicsWorld::Get().ResetMatrix();
}

void Physics::Simulate() {
    PhysicsWorld::Get().Step();
}

const Physics::StepStats& Physics::lastStep() {
    return PhysicsWorld::Get().stats;
}

namespace {
struct PhysicsInstaller {
    PhysicsInstaller() {
        App::AddModuleInstaller([] {
            // Contacts run in the fixed step, after every FixedUpdate.
            World::Get().AddSystem(FramePhase::FixedStep, "physics", &Physics::Simulate);
            // Pointer events right after this frame's input is sampled, before any Start
            // or Update of the frame.
            Input::AddSampleHook(Input::SampleStage::AfterSample, "physics.pointer",
                                 &PointerEvents::Dispatch);
        });
        App::AddResetHook([] {
            Physics::ResetLayerCollisionMatrix();
            PointerEvents::Reset();
        });
    }
} g_physicsInstaller;
}  // namespace

}  // namespace engine
