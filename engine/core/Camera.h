#pragma once
// Cameras: projection, culling by layer mask, clear flags, viewport, and the conversions
// between world, viewport and screen space (screen y grows upwards, in pixels).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Extra images a camera keeps for its image effects (bit flags).
namespace DepthTextureMode {
inline constexpr int None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4;
}

class Camera : public Behaviour {
    VT_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    Rect rect{0, 0, 1, 1};  // normalised viewport
    int depthTextureMode = DepthTextureMode::None;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

    static Camera* main();  // the enabled camera tagged "MainCamera"
    static const std::vector<Camera*>& allCameras();  // enabled cameras, in depth order

    float aspect() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Matrix4x4 worldToCameraMatrix() const;  // view (left-handed, z forward)
    Matrix4x4 projectionMatrix() const;     // clip z in [-1, 1]

    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;  // z = distance from the camera
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    Ray ViewportPointToRay(const Vector3& p) const;
    Ray ScreenPointToRay(const Vector3& p) const;

private:
    static std::vector<Camera*>& Enabled();
};

}  // namespace engine
