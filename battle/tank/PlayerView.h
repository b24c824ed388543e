#pragma once
// An older tank view that nothing creates or initialises any more. It is kept because the
// fire-increase buff still swaps its bullet texture when a tank carries it.
#include "battle/tank/HeightQueue.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Texture2D;
}

class PlayerView : public engine::MonoBehaviour {
    VT_COMPONENT(PlayerView)
public:
    float halfWidth = 0.7f;
    float speedRaise = 5.0f;
    float maxSpeed = 10.0f;
    float downMouseSpeed = 0.25f;
    float acceleration = 8.0f;
    HeightQueue mousePosQueue;
    int level = 1;  // board level, 1..GlobalConfig::MaxLevel
    engine::Texture2D* bullet1 = nullptr;  // "Bullet/bullet_1"
    engine::Texture2D* bullet2 = nullptr;  // "Bullet/bullet_1_2"
    engine::Texture2D* texture = nullptr;  // the bullet texture in use; the fire-increase buff swaps it

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    void OnInit();
    void OnDie();
    void OnPlayerResurgence();

private:
    void ShowRenderers(bool show);
    engine::Coroutine DieLater();
    engine::Coroutine MoveToCenter();

    float downMouseTime_ = 0.0f;
    float velocity_ = 0.0f;
    engine::Vector3 lastFinger_{0.0f};
};
