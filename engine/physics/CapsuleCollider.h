#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one of the object's axes (direction 0 x, 1 y, 2 z). `height` is the whole
// length, caps included, scaled by the scale on that axis; the radius by the larger of the
// other two. A height below twice the radius leaves a sphere.
class CapsuleCollider : public Collider {
    VT_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

protected:
    void BuildShape(geometry::Shape& out) const override;
};

}  // namespace engine
