#pragma once
// Base of the hazards the bosses leave on the field (ice wall, blast fireballs, thunder
// cloud). Their behaviour comes with the hazards; until then a hazard only keeps the hit
// points it was given.
#include "engine/core/MonoBehaviour.h"

class BaseBossSkill : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseBossSkill)
public:
    float maxBlood = 0.0f;
    float blood = 0.0f;
    // Gives the hazard its hit points.
    void OnInitBlood(float value) {
        maxBlood = value > 0.0f ? value : 0.0f;
        blood = maxBlood;
    }
};
