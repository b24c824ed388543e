#pragma once
// Base of the components the animation phase steps (state machines and clip players). The
// phase runs in the frame's after-update hook right after the tweens, on scaled time; only
// components that are enabled on active objects are stepped.
#include <cstddef>

#include "engine/core/Component.h"

namespace engine {

class Animated : public Behaviour {
public:
    Animated() = default;
    Animated(const Animated& o);
    ~Animated() override;

    // One step of dt seconds of scaled time, in frame `frame`.
    virtual void StepAnimation(float dt, int frame) = 0;

    // The animation phase (engine-internal).
    static void StepAll();

protected:
    // Joins the animation phase (from Awake) and leaves it (from OnDestroy; the destructor too).
    void JoinAnimation();
    void LeaveAnimation();

private:
    size_t animIndex_ = SIZE_MAX;
};

namespace Animations {
// Installs the animation phase after the tweens (idempotent; also done on first use and by
// App::Boot).
void Install();
}  // namespace Animations

}  // namespace engine
