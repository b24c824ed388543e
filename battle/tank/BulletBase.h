#pragma once
// Base of the bullet kinds. A bullet does not handle its own contacts: whatever it hits reads
// FirePower and dead, and hands it back through BulletMgr::RemoveBullet.
#include "engine/core/MonoBehaviour.h"

class BulletBase : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BulletBase)
public:
    float desX = 0.0f;   // the x a straight bullet slides to
    int FirePower = 0;   // damage dealt on a hit
    bool dead = false;   // removed and not reused yet: hits on it count for nothing
    float Angle = 0.0f;  // degrees about z; 0 for a straight bullet

    float DesX() const { return desX; }
    void SetDesX(float x) { desX = x; }

    // The kinds fill these in; a bare bullet does nothing.
    virtual void OnInit(float /*multiple*/, float /*angle*/) {}
    virtual void OnMove() {}
    virtual void OnDie() {}
};
