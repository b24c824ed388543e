#pragma once
// Placeholder until the bosses land: the boss component the director's warm-up switches off.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class BaseBoss : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseBoss)
public:
    // Hit points and hits come with the bosses: for now no boss has any, and a hit does nothing.
    virtual float Blood() const { return 0.0f; }
    virtual void OnDamage(const engine::Vector3& hitPoint, float damage) { (void)hitPoint, (void)damage; }
};
