/*
 * Builds a world-space sphere from the local centre and radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

VT_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius);
}

void SphereCollider::BuildShape(geometry::Shape& out) const {
    const Transform* t = transform();
    // Absolute values keep a mirrored scale usable: radius 0.5 at scale (1, -3, 2) becomes 1.5.
    Vector3 sc = glm::abs(t->lossyScale());
    float m = std::max({sc.x, sc.y, sc.z});
    out = geometry::MakeSphere(t->TransformPoint(center), std::fabs(radius) * m);
}

}  // namespace engine
