/*
 * Start lists the active systems once and Update polls that list each frame, acting when no living
 * system in it still runs; an empty list therefore ends the object on its first Update.
 */
#include "framework/resources/ParticleAutoDestruction.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/resources/EffectParticles.h"

VT_REGISTER_COMPONENT(ParticleAutoDestruction)

void ParticleAutoDestruction::Start() {
    particleSystems.clear();
    for (engine::Component* c : effect_particles::ActiveSystems(gameObject())) particleSystems.emplace_back(c);
}

void ParticleAutoDestruction::Update() {
    for (const auto& ps : particleSystems)
        if (engine::Component* c = ps.get(); c && !effect_particles::IsStopped(c)) return;
    if (particleEnd_) particleEnd_(gameObject());
    else engine::Destroy(gameObject());
}
