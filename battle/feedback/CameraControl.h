#pragma once
// Shakes the main camera: a short jolt when a ball dies or lands, a long one and a second one
// when the boss dies, and a strong fading shake when the tank is destroyed. Shakes may
// overlap; each moves the camera every frame and the last to end puts it back at rest.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/EventCallback.h"

class CameraControl : public engine::MonoBehaviour {
    VT_COMPONENT(CameraControl)
public:
    engine::Vector3 startPos{0.0f, 5.0f, -15.0f};  // the camera's battle position
    engine::Ref<engine::Transform> camTransform;
    float shake = 0.0f;  // not used
    float shakeAmount = 0.125f;   // radius of the shake offset
    float decreaseFactor = 1.0f;  // shake seconds lost per second
    engine::Vector3 originalPos{0.0f};

    static constexpr float kBallShake = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The random shake: `shake` seconds of offsets inside a sphere of shakeAmount.
    engine::Coroutine CameraShake(float shake);

    void CameraVibrationBallDead(const EventArg&);
    void CameraVibrationBallHitWall(const EventArg&);
    void CameraVibrationBallHitGround(const EventArg&);
    void CameraVibrationBossDead(const EventArg&);
    void CameraVibrationPlayerDead(const EventArg&);

protected:
    engine::Coroutine CreateRoutine(std::string_view name) override;

private:
    engine::Coroutine IECameraVibrationBossDead();
};
