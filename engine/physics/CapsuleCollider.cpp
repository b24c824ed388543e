/*
 * Builds a world-space capsule from the radius, height and direction, scaled by the object's
 * transform.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
}

void CapsuleCollider::Awake() {
    if (direction < 0 || direction > 2) {
        Debug::LogError("CapsuleCollider on \"" + gameObject()->name() + "\": direction " +
                        std::to_string(direction) + " is not 0, 1 or 2; using 1 (y)");
        direction = 1;
    }
}

void CapsuleCollider::BuildShape(geometry::Shape& out) const {
    const Transform* t = transform();
    // The range is checked again because direction is public and may change after Awake; an index
    // outside 0 to 2 would read past the vector.
    int axis = direction >= 0 && direction <= 2 ? direction : 1;
    Vector3 sc = glm::abs(t->lossyScale());
    float along = sc[axis];
    float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
    float r = std::fabs(radius) * across;
    // Half the core is the half height less one cap. At scale 1, height 2 and radius 0.5 leave
    // 0.5; height 0.8 clamps to 0, a sphere.
    float halfCore = std::max(0.0f, std::fabs(height) * along * 0.5f - r);
    Vector3 unit(0.0f);
    unit[axis] = 1.0f;
    Vector3 dir = t->rotation() * unit;
    Vector3 c = t->TransformPoint(center);
    out = geometry::MakeCapsule(c - dir * halfCore, c + dir * halfCore, r);
}

}  // namespace engine
