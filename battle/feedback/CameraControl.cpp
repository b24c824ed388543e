/*
 * Turns battle events into camera shakes. Ball events start one short CameraShake, the boss's
 * death starts a named routine that launches two longer ones, and the tank's death uses a tween.
 * All CameraShake runs share originalPos as their rest position, while the tween returns the
 * camera to startPos.
 */
#include "battle/feedback/CameraControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(CameraControl)

using engine::Vector3;

namespace {
constexpr std::string_view kBossDead = "IECameraVibrationBossDead";
}

void CameraControl::Awake() {
    startPos = Vector3(0.0f, 5.0f, -15.0f);
    // Falls back to this object's own transform; OnEnable needs it to read the rest position.
    if (!camTransform) camTransform = transform();
}

void CameraControl::OnEnable() {
    EventMgr::AddEventListener(EventName::BALL_DEAD, this, [this](const EventArg& a) { CameraVibrationBallDead(a); });
    EventMgr::AddEventListener(EventName::BALL_HIT_WALL, this,
                               [this](const EventArg& a) { CameraVibrationBallHitWall(a); });
    EventMgr::AddEventListener(EventName::BALL_HIT_GROUND, this,
                               [this](const EventArg& a) { CameraVibrationBallHitGround(a); });
    EventMgr::AddEventListener(EventName::BOSS_DEAD, this, [this](const EventArg& a) { CameraVibrationBossDead(a); });
    EventMgr::AddEventListener(EventName::PLAYER_DEAD_CAMERA_VIBRATION, this,
                               [this](const EventArg& a) { CameraVibrationPlayerDead(a); });
    // Read again at each enabling, so the camera should be at rest then: an offset present at that
    // moment would become part of the rest position.
    if (engine::Transform* t = camTransform.get()) originalPos = t->localPosition();
}

// Enabling registers the handlers again, so disabling takes them away rather than doubling them.
void CameraControl::OnDisable() { EventMgr::RemoveDialogAllEvent(this); }

// Offsets are taken from the fixed rest position, not the current one, so overlapping shakes do
// not add up or drift. With decreaseFactor 1 a value of 0.25 lasts about 0.25 seconds; with 2 it
// lasts half as long. The camera is fetched anew each frame because it may be gone after a wait.
engine::Coroutine CameraControl::CameraShake(float s) {
    while (s > 0.0f) {
        if (engine::Transform* t = camTransform.get())
            t->set_localPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount);
        s -= engine::Time::deltaTime() * decreaseFactor;
        co_await engine::NextFrame();
    }
    if (engine::Transform* t = camTransform.get()) t->set_localPosition(originalPos);
}

void CameraControl::CameraVibrationBallDead(const EventArg&) { StartCoroutine(CameraShake(kBallShake)); }
void CameraControl::CameraVibrationBallHitWall(const EventArg&) { StartCoroutine(CameraShake(kBallShake)); }
void CameraControl::CameraVibrationBallHitGround(const EventArg&) { StartCoroutine(CameraShake(kBallShake)); }
void CameraControl::CameraVibrationBossDead(const EventArg&) { StartCoroutine(kBossDead); }

// Maps a routine's name to a fresh coroutine; an unknown name gives an empty one.
engine::Coroutine CameraControl::CreateRoutine(std::string_view name) {
    if (name == kBossDead) return IECameraVibrationBossDead();
    return {};
}

// The shakes run as routines of their own, beside this wait. With decreaseFactor 1 the second
// therefore starts about when the first ends, for some three seconds in all.
engine::Coroutine CameraControl::IECameraVibrationBossDead() {
    StartCoroutine(CameraShake(2.0f));
    co_await engine::WaitForSeconds(2.0f);
    StartCoroutine(CameraShake(1.0f));
}

void CameraControl::CameraVibrationPlayerDead(const EventArg&) {
    engine::Transform* t = camTransform.get();
    if (!t) return;
    engine::Ref<engine::Transform> cam = t;
    const Vector3 home = startPos;
    // The zero z strength keeps the shake out of the depth axis. The callback captures a reference
    // and a copied position instead of this component, so it can finish without it, and it does
    // nothing if the camera is gone.
    engine::Tweens::ShakePosition(t, 1.0f, Vector3(0.6f, 0.6f, 0.0f), 175, 90.0f, true).OnComplete([cam, home] {
        if (engine::Transform* c = cam.get()) c->set_position(home);
    });
}
