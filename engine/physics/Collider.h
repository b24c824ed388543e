#pragma once
// Base of the sphere, box and capsule colliders. A collider takes part in contacts and
// queries while it is enabled and its object is active. Its shape is given in the object's
// space (center, sizes) and follows the object's transform, scale included.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
    VT_ABSTRACT_COMPONENT(Collider)
public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{0.0f};

    // The body this collider belongs to: the nearest rigidbody on its object or above it.
    Rigidbody* attachedRigidbody() const;
    // The shape in world space from the transform as it is now.
    geometry::Shape WorldShape() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

protected:
    virtual void BuildShape(geometry::Shape& out) const = 0;

private:
    friend class PhysicsWorld;
    uint32_t physicsIndex_ = UINT32_MAX;  // place in the physics world's list while enabled
    uint32_t seq_ = 0;                    // registration number: orders pairs and callbacks
    uint32_t proxy_ = UINT32_MAX;         // place among the last step's shapes, if it had one
    uint8_t listen_ = 0;                  // trigger callbacks its object and body's object handle
    // Cached body; valid while no transform changed parent and no rigidbody came or went
    // (a rigidbody's destruction changes the epoch, so the pointer cannot dangle).
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyHierarchy_ = 0, bodyEpoch_ = 0;
};

}  // namespace engine
