#pragma once
// What the effects do to particle systems, in one place.
#include <vector>

#include "engine/core/GameObject.h"

namespace effect_particles {

// Every particle system on `root` and its descendants that is active in the hierarchy.
std::vector<engine::Component*> ActiveSystems(engine::GameObject* root);
void PlayActive(engine::GameObject* root);
void StopEmittingActive(engine::GameObject* root);
// The system on `o` itself (none: nothing happens).
void SetStartColor(engine::GameObject* o, const engine::Color& c);
void PlayWithChildren(engine::GameObject* o);
// Emits nothing more and has no particles left.
bool IsStopped(const engine::Component* system);

}  // namespace effect_particles
