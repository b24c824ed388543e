#pragma once
// An older bullet component that nothing creates any more: a straight bullet that handles its
// own contacts. Kept for templates that still carry it.
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Material;
}

class BulletView : public engine::MonoBehaviour {
    VT_COMPONENT(BulletView)
public:
    float desX = 0.0f;
    float speedx = 0.3f;
    bool dead = false;
    engine::Material* material = nullptr;  // shared material of its mesh

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
