#pragma once
// Draws the particles of the particle system on the same object as camera-facing quads,
// one instanced draw per system.
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
    VT_COMPONENT(ParticleSystemRenderer)
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer& o) : Renderer(o) {}

    void Awake() override;
    Bounds bounds() const override;
    void Collect(RenderCollector& c) override;
    void Attach(ParticleSystem* ps);
    static Material* DefaultMaterial();

private:
    Ref<ParticleSystem> system_;
};

}  // namespace engine
