/*
 * Keeps the joined components in one list and steps the enabled ones once per frame, after the
 * tweens. Each component stores its own slot in animIndex_, which lets it leave without a search.
 * While a step is running, leaving only empties the slot, and StepAll closes the gaps and
 * renumbers at the end.
 */
#include "engine/animation/Animated.h"

#include <algorithm>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {

struct Registry {
    std::vector<Animated*> list;  // in joining order; null where one left during a step
    bool stepping = false;
    bool dirty = false;
    bool installed = false;
};

Registry& R() {
    // Never deleted, so a component destroyed during program exit can still reach the list.
    static Registry* r = new Registry();
    return *r;
}

void EnsureInstalled() {
    Registry& r = R();
    if (r.installed) return;
    // Set before the installing calls, so a nested call returns at once and does not add the
    // system twice.
    r.installed = true;
    Tweens::Install();  // tweens first, so a tween and a clip on one value leave the clip's
    World::Get().AddSystem(FramePhase::AfterUpdate, "animation", &Animated::StepAll);
}

// Runs during static initialization and only records the callback; the installation itself waits
// until the callback is run.
const bool kInstaller = [] {
    App::AddModuleInstaller([] { EnsureInstalled(); });
    return true;
}();

}  // namespace

void Animated::StepAll() {
    Registry& r = R();
    r.stepping = true;
    float dt = Time::deltaTime();
    int frame = Time::frameCount();
    // Index and size are read anew each round because a step may add components and reallocate the
    // list. Those that join now are stepped in this same pass.
    for (size_t i = 0; i < r.list.size(); ++i) {
        Animated* a = r.list[i];
        if (a && !a->destroying_ && a->isActiveAndEnabled()) a->StepAnimation(dt, frame);
    }
    r.stepping = false;
    if (r.dirty) {
        std::erase(r.list, nullptr);
        // Closing gaps shifts the slots: in [A, null, C] the last one moves from 2 to 1, and a
        // stale index would make LeaveAnimation miss it.
        for (size_t i = 0; i < r.list.size(); ++i) r.list[i]->animIndex_ = i;
        r.dirty = false;
    }
}

// The slot belongs to the original, so the copy starts outside the list and has to join by itself.
Animated::Animated(const Animated& o) : Behaviour(o), animIndex_(SIZE_MAX) {}

Animated::~Animated() {
    LeaveAnimation();
}

void Animated::JoinAnimation() {
    EnsureInstalled();
    Registry& r = R();
    // Makes a second join harmless, since a component listed twice would be stepped twice per
    // frame.
    if (animIndex_ != SIZE_MAX && animIndex_ < r.list.size() && r.list[animIndex_] == this) return;
    animIndex_ = r.list.size();
    r.list.push_back(this);
}

void Animated::LeaveAnimation() {
    Registry& r = R();
    if (animIndex_ == SIZE_MAX) return;
    if (animIndex_ < r.list.size() && r.list[animIndex_] == this) {
        if (r.stepping) {
            r.list[animIndex_] = nullptr;
            r.dirty = true;
        } else {
            r.list.erase(r.list.begin() + std::ptrdiff_t(animIndex_));
            for (size_t i = animIndex_; i < r.list.size(); ++i)
                if (r.list[i]) r.list[i]->animIndex_ = i;
        }
    }
    animIndex_ = SIZE_MAX;
}

void Animations::Install() {
    EnsureInstalled();
}

}  // namespace engine
