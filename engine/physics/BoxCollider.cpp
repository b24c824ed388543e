/*
 * Turns the size and the object's transform into a world-space box.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

VT_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size);
}

void BoxCollider::BuildShape(geometry::Shape& out) const {
    const Transform* t = transform();
    // MakeBox wants half extents, hence the 0.5: a side of 3 at scale 2 gives 3.
    out = geometry::MakeBox(t->TransformPoint(center), t->rotation(), size * t->lossyScale() * 0.5f);
}

}  // namespace engine
