/*
 * Supplies shader effects with materials they can use and disables the component at start if the
 * device lacks support. Start calls CheckResources, which is virtual, so a derived effect can
 * extend the check.
 */
#include "framework/camera/PostEffectsBase.h"

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

using namespace engine;

Material* PostEffectsBase::CheckShaderAndCreateMaterial(Shader* shader, Material* material) {
    if (!shader || !shader->isSupported()) return nullptr;
    // Matched by shader name, so passing the previous result back in avoids a new material per
    // frame.
    if (material && material->shader == shader->name) return material;
    auto made = std::make_unique<Material>(shader->name);
    made->name = shader->name;
    // Earlier materials stay in the list, so pointers handed out before remain valid while the
    // component lives.
    made_.push_back(std::move(made));
    return made_.back().get();
}

bool PostEffectsBase::DeviceSupportsEffects() const {
    return SystemInfo::supportsImageEffects() && SystemInfo::supportsRenderTextures();
}

bool PostEffectsBase::CheckSupport() {
    if (DeviceSupportsEffects()) return true;
    Debug::LogWarning("This platform does not support image effects or render textures.");
    return false;
}

bool PostEffectsBase::CheckResources() {
    if (CheckSupport()) return true;
    NotSupported();
    return false;
}

void PostEffectsBase::NotSupported() { set_enabled(false); }

void PostEffectsBase::Start() { CheckResources(); }
