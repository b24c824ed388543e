#pragma once
// A kinematic body: it moves with its transform and gathers the colliders on its object and
// below it into one body. Those colliders never pair with each other, and their contact and
// pointer calls also reach the components of the body's object.
#include "engine/core/Component.h"

namespace engine {

class Rigidbody : public Component {
    VT_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o) : Component(o), isKinematic(o.isKinematic) {}
    ~Rigidbody() override;

    // Only kinematic bodies are simulated; a dynamic one is kept kinematic with a warning.
    bool isKinematic = true;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace engine
