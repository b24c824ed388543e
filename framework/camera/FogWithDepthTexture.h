#pragma once
// Height fog over a camera's picture from its depth: each pixel's world point is rebuilt from
// the camera's position, the pixel's eye depth and the frustum ray through it, and the lower
// it lies the more it takes of the fog colour.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/camera/PostEffectsBase.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class FogWithDepthTexture : public PostEffectsBase {
    VT_COMPONENT(FogWithDepthTexture)
public:
    FogWithDepthTexture() = default;
    FogWithDepthTexture(const FogWithDepthTexture& o);

    engine::Shader* fogShader = nullptr;
    engine::Material* fogMaterial = nullptr;  // made from the shader when first needed
    engine::Ref<engine::Camera> myCamera;
    engine::Ref<engine::Transform> myCameraTransform;
    float fogDensity = 1.0f;
    engine::Color fogColor = engine::Color::White();
    float fogStart = 0.0f;
    float fogEnd = 2.0f;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    // The rays from the camera to its near plane's corners, scaled so that one unit of eye
    // depth along a ray is one unit forward: rows 0 bottom left, 1 bottom right, 2 top right,
    // 3 top left.
    static engine::Matrix4x4 FrustumCornersRay(const engine::Camera& cam);

private:
    engine::Camera* Cam();
};
