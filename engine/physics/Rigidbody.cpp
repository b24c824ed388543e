/*
 * Keeps the physics world's count of enabled bodies in step with enabling, disabling and
 * destruction, and signals each such change through BodiesChanged; Awake turns a dynamic body
 * kinematic with a warning.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

VT_REGISTER_COMPONENT(Rigidbody)

Rigidbody::~Rigidbody() {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Gives back what OnEnable added while enableCalled_ still holds, so the count is not lowered
    // twice.
    if (enableCalled_) --w.enabledBodies;
    w.BodiesChanged();
}

void Rigidbody::Fields(FieldVisitor& v) {
    v.Field("isKinematic", isKinematic);
}

void Rigidbody::Awake() {
    if (!isKinematic) {
        Debug::LogWarning("Rigidbody on \"" + gameObject()->name() +
                          "\": only kinematic bodies are simulated; it moves with its transform");
        isKinematic = true;
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld& w = PhysicsWorld::Get();
    ++w.enabledBodies;
    w.BodiesChanged();
}

void Rigidbody::OnDisable() {
    PhysicsWorld& w = PhysicsWorld::Get();
    --w.enabledBodies;
    w.BodiesChanged();
}

}  // namespace engine
