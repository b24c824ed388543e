/*
 * Draws depth-based fog as an image effect by handing the shader the camera's corner rays and the
 * fog settings. OnEnable asks the camera for a depth texture, and OnRenderImage then refreshes the
 * material and its values at each call before blitting. Without a usable shader or a camera the
 * picture is copied through unchanged.
 */
#include "framework/camera/FogWithDepthTexture.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

using namespace engine;

VT_REGISTER_COMPONENT(FogWithDepthTexture)

namespace {

void SetRow(Matrix4x4& m, int row, const Vector3& v) {
    // glm keeps columns: m[column][row].
    m[0][row] = v.x;
    m[1][row] = v.y;
    m[2][row] = v.z;
    // The fourth column is cleared because the matrix starts as the identity; row 3 would
    // otherwise keep a 1 there.
    m[3][row] = 0.0f;
}

}  // namespace

// Copies the settings only. The material belongs to the source component and the camera references
// to its object, so the copy starts without them and finds its own.
FogWithDepthTexture::FogWithDepthTexture(const FogWithDepthTexture& o)
    : PostEffectsBase(o),
      fogShader(o.fogShader),
      fogDensity(o.fogDensity),
      fogColor(o.fogColor),
      fogStart(o.fogStart),
      fogEnd(o.fogEnd) {}

void FogWithDepthTexture::Fields(FieldVisitor& v) {
    v.Asset("fogShader", fogShader);
    v.Field("fogDensity", fogDensity);
    v.Field("fogColor", fogColor);
    v.Field("fogStart", fogStart);
    v.Field("fogEnd", fogEnd);
}

// Looks the camera up on first use and again whenever the reference has become empty; returns null
// if the object has none.
Camera* FogWithDepthTexture::Cam() {
    if (!myCamera) myCamera = gameObject()->GetComponent<Camera>();
    if (!myCameraTransform && myCamera) myCameraTransform = myCamera->transform();
    return myCamera.get();
}

void FogWithDepthTexture::OnEnable() {
    // OR-ed in, so depth modes requested by other effects on the same camera stay set.
    if (Camera* cam = Cam()) cam->depthTextureMode |= DepthTextureMode::Depth;
}

Matrix4x4 FogWithDepthTexture::FrustumCornersRay(const Camera& cam) {
    const Transform* t = cam.transform();
    const float near = cam.nearClipPlane;
    const float halfHeight = near * std::tan(cam.fieldOfView * 0.5f * float(M_PI) / 180.0f);
    const Vector3 toRight = t->right() * halfHeight * cam.aspect();
    const Vector3 toTop = t->up() * halfHeight;
    const Vector3 ahead = t->forward() * near;

    Vector3 topLeft = ahead + toTop - toRight;
    // Taken before topLeft is normalized, as it needs the true corner distance. The four corners
    // are equally far from the camera, so one scale serves them all. With a 90 degree view, aspect
    // 1 and near 0.5, topLeft is 0.5 left, up and ahead: length 0.866, scale 1.732, and the scaled
    // ray is 1 left, 1 up, 1 ahead. The near distance cancels out.
    const float scale = glm::length(topLeft) / near;
    topLeft = glm::normalize(topLeft) * scale;
    const Vector3 topRight = glm::normalize(ahead + toRight + toTop) * scale;
    const Vector3 bottomLeft = glm::normalize(ahead - toTop - toRight) * scale;
    const Vector3 bottomRight = glm::normalize(ahead + toRight - toTop) * scale;

    Matrix4x4 m(1.0f);
    SetRow(m, 0, bottomLeft);
    SetRow(m, 1, bottomRight);
    SetRow(m, 2, topRight);
    SetRow(m, 3, topLeft);
    return m;
}

void FogWithDepthTexture::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // Returns the same material while the shader is unchanged, and null for a missing or
    // unsupported shader, which leads to the plain copy below.
    fogMaterial = CheckShaderAndCreateMaterial(fogShader, fogMaterial);
    Camera* cam = Cam();
    if (!fogMaterial || !cam) {
        Graphics::Blit(source, destination);
        return;
    }
    fogMaterial->SetMatrix("_FrustumCornersRay", FrustumCornersRay(*cam));
    fogMaterial->SetFloat("_FogDensity", fogDensity);
    fogMaterial->SetColor("_FogColor", fogColor);
    fogMaterial->SetFloat("_FogStart", fogStart);
    fogMaterial->SetFloat("_FogEnd", fogEnd);
    Graphics::Blit(source, destination, fogMaterial);
}
