#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Radius scaled by the largest of the object's scale axes.
class SphereCollider : public Collider {
    VT_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    void Fields(FieldVisitor& v) override;

protected:
    void BuildShape(geometry::Shape& out) const override;
};

}  // namespace engine
