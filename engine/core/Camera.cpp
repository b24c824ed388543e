/*
 * Keeps a shared list of enabled cameras and converts points between world, viewport and screen
 * space. Enabling adds a camera to the list, while disabling or destroying removes it; main and
 * allCameras read that same list. World points reach the viewport through the view and projection
 * matrices, and the way back is computed directly from the lens settings. Screen conversions add
 * the pixel rectangle on top.
 */
#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(Camera)

std::vector<Camera*>& Camera::Enabled() {
    // Never destroyed: cameras inside cached templates are destroyed at process exit, after
    // function statics would be.
    static auto* v = new std::vector<Camera*>();
    return *v;
}

// Erases here as well as in OnDisable, so no dangling pointer stays in the list; erasing an absent
// camera does nothing.
Camera::~Camera() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Enum and rectangle pass through an int and a Vector4, types the visitor knows, and are copied
// back afterwards. A clearFlags value outside 1 to 4 is dropped and the old one stays.
void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("depth", depth);
    v.Field("cullingMask", cullingMask);
    int flags = int(clearFlags);
    v.Field("clearFlags", flags);
    if (flags >= 1 && flags <= 4) clearFlags = CameraClearFlags(flags);
    v.Field("backgroundColor", backgroundColor);
    Vector4 r(rect.x, rect.y, rect.width, rect.height);
    v.Field("rect", r);
    rect = {r.x, r.y, r.z, r.w};
    v.Field("depthTextureMode", depthTextureMode);
}

void Camera::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// With several matching cameras the first in the list wins, and allCameras reorders that list by
// depth.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    auto& v = Enabled();
    // Insertion sort: stable like stable_sort, but without its scratch buffer, since the
    // renderer asks every frame and frames allocate nothing.
    for (size_t i = 1; i < v.size(); ++i) {
        Camera* c = v[i];
        size_t j = i;
        // The strict comparison leaves cameras of equal depth in their present order. Depths 0, 2,
        // 1 become 0, 1, 2 by shifting the 2 right once.
        for (; j > 0 && c->depth < v[j - 1]->depth; --j) v[j] = v[j - 1];
        v[j] = c;
    }
    // This is the live list, so enabling or disabling a camera while iterating over it changes it
    // underfoot.
    return v;
}

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const { return int(pixelRect().width); }
int Camera::pixelHeight() const { return int(pixelRect().height); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport yields 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Camera space: x right, y up, z forward (left-handed).
    Matrix4x4 m = transform()->localToWorldMatrix();
    // Remove scale so projections stay undistorted.
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.0f), pos) * glm::mat4_cast(rot);
    (void)m;
    return glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // The size is half the view height: 5 with an aspect of 2 spans -5 to 5 vertically and -10
        // to 10 horizontally.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector4 v = worldToCameraMatrix() * Vector4(p, 1.0f);
    // Distance along the camera's forward axis, taken before projection; it is negative behind the
    // camera.
    float dist = v.z;
    Vector4 c = projectionMatrix() * v;
    float w = orthographic ? 1.0f : c.w;
    // A point level with the camera has w near zero, which must not reach the division.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    // Maps -1..1 to 0..1, so the centre 0 becomes 0.5.
    return {(c.x / w) * 0.5f + 0.5f, (c.y / w) * 0.5f + 0.5f, dist};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    float x = p.x * 2.0f - 1.0f, y = p.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        local = Vector3(x * w, y * h, p.z);
    } else {
        // Half the view height at distance 1. With a 90 degree field of view it is 1, so viewport
        // y = 1 at distance 10 lies 10 units up.
        float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        local = Vector3(x * t * aspect() * p.z, y * t * p.z, p.z);
    }
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    return pos + rot * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    // The minimum of 1 avoids dividing by an empty viewport's size.
    return {(p.x - r.x) / std::max(1.0f, r.width), (p.y - r.y) / std::max(1.0f, r.height), p.z};
}
Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}
Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

// Both kinds of ray start on the near plane. Orthographic rays run parallel to forward, while
// perspective rays fan out from the camera position.
Ray Camera::ViewportPointToRay(const Vector3& p) const {
    Vector3 nearPt = ViewportToWorldPoint(Vector3(p.x, p.y, nearClipPlane));
    Ray r;
    if (orthographic) {
        r.origin = nearPt;
        r.direction = transform()->forward();
    } else {
        Vector3 camPos = transform()->position();
        r.origin = nearPt;
        r.direction = Vec3::Normalized(nearPt - camPos);
    }
    return r;
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

}  // namespace engine
