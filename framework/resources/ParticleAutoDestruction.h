#pragma once
// Notices when every particle system of its object (and of the object's active descendants,
// as they were before its first frame) has stopped, then hands the object to ParticleEnd, or
// destroys it when no callback is set. The test repeats every frame: a callback that leaves
// the object in place is called again each frame while the systems stay stopped.
#include <functional>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

class ParticleAutoDestruction : public engine::MonoBehaviour {
    VT_COMPONENT(ParticleAutoDestruction)
public:
    using ParticleEndCallback = std::function<void(engine::GameObject*)>;

    const ParticleEndCallback& ParticleEnd() const { return particleEnd_; }
    void set_ParticleEnd(ParticleEndCallback cb) { particleEnd_ = std::move(cb); }

    void Start() override;
    void Update() override;

    // Collected once, before the first frame; a system destroyed since counts as stopped.
    std::vector<engine::Ref<engine::Component>> particleSystems;

private:
    ParticleEndCallback particleEnd_;
};
