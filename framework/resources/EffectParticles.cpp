/*
 * Gathers, plays, stops, colours and tests particle systems, passing them around as plain
 * engine::Component pointers. PlayActive and StopEmittingActive both walk the list built by
 * ActiveSystems, which puts only ParticleSystem objects in it; their static_cast relies on that.
 */
#include "framework/resources/EffectParticles.h"

#include "engine/render/ParticleSystem.h"

namespace effect_particles {

using engine::ParticleSystem;

std::vector<engine::Component*> ActiveSystems(engine::GameObject* root) {
    std::vector<engine::Component*> out;
    if (!root) return out;
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>(false)) out.push_back(ps);
    return out;
}
void PlayActive(engine::GameObject* root) {
    // Play(false) leaves the children out because the list already holds every active descendant,
    // so each system is started once.
    for (engine::Component* c : ActiveSystems(root)) static_cast<ParticleSystem*>(c)->Play(false);
}
void StopEmittingActive(engine::GameObject* root) {
    for (engine::Component* c : ActiveSystems(root))
        static_cast<ParticleSystem*>(c)->Stop(false, engine::ParticleSystemStopBehavior::StopEmitting);
}
void SetStartColor(engine::GameObject* o, const engine::Color& c) {
    if (auto* ps = o ? o->GetComponent<ParticleSystem>() : nullptr) ps->main.startColor = c;
}
void PlayWithChildren(engine::GameObject* o) {
    if (auto* ps = o ? o->GetComponent<ParticleSystem>() : nullptr) ps->Play(true);
}
bool IsStopped(const engine::Component* system) {
    // Null, or a component of another kind, counts as stopped.
    auto* ps = dynamic_cast<const ParticleSystem*>(system);
    return !ps || ps->isStopped();
}

}  // namespace effect_particles
