#pragma once
// Cracked glass over a camera's picture: the picture's lookup is pushed along the crack
// normal map, which is laid over the screen with the same scale on both axes so the cracks
// keep their shape on any aspect.
#include <memory>
#include <string>

#include "engine/render/ImageEffect.h"

namespace engine {
class Material;
class Shader;
class Texture2D;
}  // namespace engine

class ImageEffect_BrokenScreen : public engine::ImageEffect {
    VT_COMPONENT(ImageEffect_BrokenScreen)
public:
    static constexpr const char* kShaderName = "Quenth/ImageEffect/Unlit/BrokenScreen";

    ImageEffect_BrokenScreen() = default;
    // A copy makes its own material.
    ImageEffect_BrokenScreen(const ImageEffect_BrokenScreen& o);

    engine::Shader* BrokenScreenShader = nullptr;
    engine::Texture2D* BumpMap = nullptr;  // the crack normal map
    float satCount = 0.17f;

    engine::Material* BrokenScreenMaterial() const { return material_.get(); }

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDisable() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    // The map's scale on each axis for a picture of w × h: the shorter side gets 1.
    static void Scales(int w, int h, float& scaleX, float& scaleY);
    // The line logged for each rendered frame.
    static std::string ScaleLine(float scaleX, float scaleY);

private:
    bool MakeMaterial();
    std::unique_ptr<engine::Material> material_;
};
