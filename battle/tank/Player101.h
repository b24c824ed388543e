#pragma once
// The tank kind every tank template carries: the finger drives the body sideways one to one,
// a held finger fires volleys after a short delay, a swipe up spends a big-skill charge, and
// the driver and the gun show the battle's moments.
#include <span>

#include "battle/tank/BasePlayer.h"
#include "battle/tank/HeightQueue.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Camera;
class Material;
class ParticleSystem;
}  // namespace engine

class Player101 : public BasePlayer {
    VT_COMPONENT(Player101)
public:
    enum class stateAni { idle = 0, attack = 1, skill = 2, lose = 3, win = 4 };

    // Fan angle of entry i of a pattern of n entries, degrees about z (positive turns left).
    static float FanAngle(int n, int i);
    // The row a straight bullet of entry i slides to: rows 0.25 apart, centred on x.
    static float RowX(float x, int n, int i);

    engine::Ref<engine::GameObject> caterpillar;  // the moving body
    engine::Ref<engine::GameObject> npc;          // the driver figure
    engine::Ref<engine::GameObject> gun;
    engine::Ref<engine::GameObject> lun1, lun2;   // the wheels
    engine::Ref<engine::ParticleSystem> effectfire;
    engine::Material* body = nullptr;  // the driver's own material

    float halfWidth = 0.7f;
    float leftPos = 0.0f, rightPos = 0.0f;
    float downMouseTime = 0.0f;   // seconds the finger has been held
    float downMouseSpeed = 0.1f;  // seconds before the first volley
    float timeTemp = 0.0f;        // seconds towards the next volley; kept across presses
    float posX = 0.0f;            // the finger's world x of the previous held frame
    bool hasPosX = false;         // posX holds a position (0 is a position like any other)
    HeightQueue mousePosQueue;
    engine::Vector3 playerScreenPos{0.0f}, mouseScreenPos{0.0f}, mouseWorldPos{0.0f};
    float speedRaise = 5.0f;
    float speed = 0.0f;
    bool isOver = false;  // after a win or a loss, until the next reset
    stateAni status = stateAni::idle;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnInit() override;
    void OnReset() override;
    void OnDie() override;
    void OnWin() override;

    void PlayAnimation(stateAni state);

    static constexpr const char* kIdleTexture = "Player/Texture/101_idle";
    static constexpr const char* kSkillTexture = "Player/Texture/101_skill";
    static constexpr const char* kWinTexture = "Player/Texture/101_win";
    static constexpr const char* kLoseTexture = "Player/Texture/101_lose";

private:
    bool InputIgnored(bool held, bool down, bool up);
    void ForgetDrag();
    bool FingerToWorld();
    void FingerControl(bool held, bool down, bool up);
    void SwipeOnlyControl(bool held, bool up);
    void Fire();
    void SwipeTest();
    void SetTexture(const char* path);
    engine::Coroutine ShowBackHead();
    engine::Coroutine OnPlayerMoveToCenter();

    engine::Ref<engine::Animator> npcAnimator_, gunAnimator_;
    engine::Ref<engine::Camera> camera_;
    bool pressOverWidget_ = false;  // the press began on the interface: it is not ours
    bool initialised_ = false;
};
