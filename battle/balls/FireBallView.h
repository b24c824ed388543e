#pragma once
// One fireball of an exploding ball: flies along its up axis by frame time, from 6 units a
// second easing toward 2, spinning; it ends above the field, past a side wall, on the ground
// (with a burst of fire) or on the tank, and goes back to the object pool. It ignores the
// battle's pause and the balls' slow motion.
#include <vector>

#include "engine/core/MonoBehaviour.h"

class FireBallView : public engine::MonoBehaviour {
    VT_COMPONENT(FireBallView)
public:
    float speed = 6.0f;
    float border_up = 0.0f;
    float border_down = 0.0f;
    float border_left = 0.0f;
    float border_right = 0.0f;
    engine::Ref<engine::GameObject> ball;  // child "ball", the harmful sphere
    bool isDead = true;

    static constexpr float START_SPEED = 6.0f;
    static constexpr float END_SPEED = 2.0f;
    static constexpr float SPIN_DEGREES = 5.0f;

    // Ready for a new flight from where the caller puts it.
    void Init();
    // Ends the flight (once) and returns the object to the pool.
    void OnDie();

    // Ends every flight under way: a cleared field takes its fireballs with it.
    static void EndAll();
    static int FlyingCount() { return int(flying_.size()); }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    void Forget();
    static inline std::vector<engine::Ref<FireBallView>> flying_;
};
