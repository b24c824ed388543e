#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box along the object's axes, each side scaled by the object's scale on that axis.
class BoxCollider : public Collider {
    VT_COMPONENT(BoxCollider)
public:
    Vector3 size{1.0f, 1.0f, 1.0f};

    void Fields(FieldVisitor& v) override;

protected:
    void BuildShape(geometry::Shape& out) const override;
};

}  // namespace engine
