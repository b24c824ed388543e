#pragma once
// A press look for a button with an event trigger: its targets (or itself) shrink to
// targetVect while held.
#include <vector>

#include "engine/core/MonoBehaviour.h"

class ShrinkPractice : public engine::MonoBehaviour {
    VT_COMPONENT(ShrinkPractice)
public:
    engine::Vector3 targetVect{0.9f, 0.9f, 1.0f};
    std::vector<engine::Ref<engine::GameObject>> targetTran;

    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;
};
