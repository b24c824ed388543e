/*
 * Ties a collider's lifetime to the physics world and finds the rigidbody it belongs to. Enabling
 * registers the collider, disabling unregisters it, and destruction also ends its contacts. The
 * world shape is built afresh on each request, while the body is cached.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

VT_REGISTER_COMPONENT(Collider)

Collider::Collider(const Collider& o) : Behaviour(o), isTrigger(o.isTrigger), center(o.center) {}

Collider::~Collider() {
    // Normally OnDestroy has cleaned up; this covers objects deleted without it.
    if (seq_ != 0 || physicsIndex_ != UINT32_MAX) PhysicsWorld::Get().ColliderGone(this, false);
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().Unregister(this);
}
void Collider::OnDestroy() {
    // While the world resets, the contacts end without exit callbacks.
    PhysicsWorld::Get().ColliderGone(this, !World::Get().resetting());
}

geometry::Shape Collider::WorldShape() const {
    geometry::Shape s;
    BuildShape(s);
    return s;
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld& w = PhysicsWorld::Get();
    if (w.enabledBodies <= 0 || !gameObject()) return nullptr;
    // Either counter moving on makes the cached result stale, a cached null included. The walk up
    // then starts at the collider's own object and stops at the first body that is enabled and not
    // being destroyed.
    if (bodyHierarchy_ != Transform::hierarchyVersion() || bodyEpoch_ != w.bodyEpoch()) {
        body_ = nullptr;
        for (Transform* t = transform(); t && !body_; t = t->parent()) {
            for (auto& c : t->gameObject()->components()) {
                auto* rb = dynamic_cast<Rigidbody*>(c.get());
                if (rb && !rb->destroying_ && rb->enableCalled_) {
                    body_ = rb;
                    break;
                }
            }
        }
        bodyHierarchy_ = Transform::hierarchyVersion();
        bodyEpoch_ = w.bodyEpoch();
    }
    return body_;
}

}  // namespace engine
