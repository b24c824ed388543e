#pragma once
// The coin fly: createAmount coins ("Gold/m_gold"), IntervalTime apart, each flying to the
// anchored position endPoint in Time seconds with a sideways wobble, then gone.
#include "engine/core/MonoBehaviour.h"

class CollectAnimation : public engine::MonoBehaviour {
    VT_COMPONENT(CollectAnimation)
public:
    int createAmount = 10;
    float IntervalTime = 0.04f;
    float Time = 0.4f;
    engine::Vector2 endPoint{-215.0f, -40.0f};
    int InterValX = 120;
    int createResidue = 0;
    // Set by the home overlay; the fly does not use them.
    engine::Ref<engine::GameObject> obj;
    engine::Vector3 objConvergePoint{0.0f};

    void OnGoldCreate();
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Coroutine Fly();
};
