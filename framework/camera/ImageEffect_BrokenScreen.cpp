/*
 * Distorts the camera's picture through a material fed with a normal map, a strength and per-axis
 * scales taken from the picture's size. MakeMaterial creates the material on demand, and both
 * Start and OnRenderImage call it, since OnDisable throws the material away. If the map or a
 * usable shader is missing, the picture is copied through unchanged.
 */
#include "framework/camera/ImageEffect_BrokenScreen.h"

#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

using namespace engine;

VT_REGISTER_COMPONENT(ImageEffect_BrokenScreen)

namespace {

// Gives the fewest digits that read back as the same float, such as 0.5625, whatever the locale.
// to_chars writes no terminator, so the string is built from the end pointer.
std::string Shortest(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

ImageEffect_BrokenScreen::ImageEffect_BrokenScreen(const ImageEffect_BrokenScreen& o)
    : ImageEffect(o), BrokenScreenShader(o.BrokenScreenShader), BumpMap(o.BumpMap), satCount(o.satCount) {}

void ImageEffect_BrokenScreen::Fields(FieldVisitor& v) {
    v.Asset("BrokenScreenShader", BrokenScreenShader);
    v.Asset("BumpMap", BumpMap);
    v.Field("satCount", satCount);
}

bool ImageEffect_BrokenScreen::MakeMaterial() {
    if (!BrokenScreenShader || !BrokenScreenShader->isSupported()) return false;
    if (!material_) {
        material_ = std::make_unique<Material>(BrokenScreenShader->name);
        material_->name = BrokenScreenShader->name;
    }
    return true;
}

void ImageEffect_BrokenScreen::Start() {
    // A shader assigned through the fields wins; the lookup by name is just the fallback.
    if (!BrokenScreenShader) BrokenScreenShader = Shader::Find(kShaderName);
    if (!SystemInfo::supportsImageEffects() || !SystemInfo::supportsRenderTextures() || !MakeMaterial()) {
        // An effect that cannot run is switched off at the start rather than tried at every frame.
        set_enabled(false);
        return;
    }
}

void ImageEffect_BrokenScreen::OnDisable() { material_.reset(); }

// The longer side gets 1 and the other its fraction of it: 1920 × 1080 gives 1 and 0.5625, 1080 ×
// 1920 gives 0.5625 and 1. A square picture takes the second branch and gets 1 on both axes. Sizes
// must be above zero, as the larger one is the divisor.
void ImageEffect_BrokenScreen::Scales(int w, int h, float& scaleX, float& scaleY) {
    if (h < w) {
        scaleX = 1.0f;
        scaleY = float(h) / float(w);
    } else {
        scaleX = float(w) / float(h);
        scaleY = 1.0f;
    }
}

std::string ImageEffect_BrokenScreen::ScaleLine(float scaleX, float scaleY) {
    return "scaleX:-------" + Shortest(scaleX) + " \tscaleY:-------" + Shortest(scaleY);
}

void ImageEffect_BrokenScreen::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    float scaleX = 1.0f, scaleY = 1.0f;
    // Without a source both scales stay at 1.
    if (source) Scales(source->width, source->height, scaleX, scaleY);
    Debug::Log(ScaleLine(scaleX, scaleY));
    // Switched off and on again, the material comes back rather than the crack going dark.
    if (!BumpMap || !MakeMaterial()) {
        Graphics::Blit(source, destination);
        return;
    }
    material_->SetFloat("_satCount", satCount);
    material_->SetFloat("_scaleX", scaleX);
    material_->SetFloat("_scaleY", scaleY);
    material_->SetTexture("_BumpTex", BumpMap);
    Graphics::Blit(source, destination, material_.get(), 0);
}
