#pragma once
// Base of the full-screen effects that need a material made from a shader: checks that the
// device can run image effects and makes (or keeps) the effect's material.
#include <memory>
#include <vector>

#include "engine/render/ImageEffect.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

class PostEffectsBase : public engine::ImageEffect {
    VT_ABSTRACT_COMPONENT(PostEffectsBase)
public:
    PostEffectsBase() = default;
    // A copy makes its own materials when it first needs them.
    PostEffectsBase(const PostEffectsBase& o) : engine::ImageEffect(o) {}

    // Null without a shader or for a shader the device cannot run; `material` itself when it
    // already uses `shader`; otherwise a new material for it, owned by this component and
    // never saved with the scene.
    engine::Material* CheckShaderAndCreateMaterial(engine::Shader* shader, engine::Material* material);
    // True when the device runs image effects and render textures; otherwise a warning.
    bool CheckSupport();
    // Switches the effect off when the device cannot run it.
    virtual bool CheckResources();
    void NotSupported();

    void Start() override;

protected:
    // What the device offers; a seam for the unsupported case.
    virtual bool DeviceSupportsEffects() const;

private:
    std::vector<std::unique_ptr<engine::Material>> made_;
};
