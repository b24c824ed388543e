/*
 * Fits a root screen canvas to the screen or to its camera's view, and supplies the matrix and
 * sort key it is drawn with. The pose, the matrix and the key all branch on what eventCamera
 * returns. The layout pass calls UpdateScreenPose, which takes the scale factor from an enabled
 * CanvasScaler before it works out size and pose. OnEnable and OnDisable keep the CanvasRegistry
 * list and the RectTransform's back pointer in step.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

VT_REGISTER_COMPONENT(Canvas)

Canvas::Canvas(const Canvas& o)
    : Behaviour(o),
      renderMode(o.renderMode),
      planeDistance(o.planeDistance),
      sortingOrder(o.sortingOrder),
      overrideSorting(o.overrideSorting),
      worldCamera_(o.worldCamera_),
      scaleFactor_(o.scaleFactor_) {}

// Covers a canvas destroyed without OnDisable; removing one that is already gone erases nothing.
Canvas::~Canvas() { CanvasRegistry::RemoveCanvas(this); }

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* c = worldCamera_.get();
    if (renderMode == RenderMode::WorldSpace && !c) c = Camera::main();
    return c;
}

void Canvas::set_scaleFactor(float s) {
    // Keeps the old factor when given a non-finite, negative or near-zero one, because
    // UpdateScreenPose divides by it.
    if (!std::isfinite(s) || s <= 1e-4f) return;
    if (s != scaleFactor_) CanvasRegistry::LayoutChanged();
    scaleFactor_ = s;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent and passes over disabled canvases, so a canvas below a disabled one
    // counts as a root.
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

void Canvas::UpdateScreenPose() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Camera* cam = eventCamera();
    Rect px = cam ? cam->pixelRect() : Rect{0, 0, float(Screen::width()), float(Screen::height())};
    // At least one pixel each way, so the divisions by screen.y below also work for an empty view.
    Vector2 screen(std::max(1.0f, px.width), std::max(1.0f, px.height));
    CanvasScaler* sc = GetComponent<CanvasScaler>();
    if (sc && sc->isActiveAndEnabled()) set_scaleFactor(sc->ComputeScaleFactor(screen));
    Vector2 size = screen / scaleFactor_;
    Vector3 pos;
    Quaternion rot = Quat::Identity();
    float scale = scaleFactor_;
    if (!cam) {
        pos = Vector3(px.x + screen.x * 0.5f, px.y + screen.y * 0.5f, 0.0f);
    } else {
        // World units per pixel at the canvas plane: orthographic size 5 on a view 1000 pixels
        // high gives 2 * 5 / 1000 = 0.01, and a scale factor of 2 makes the scale 0.02.
        float worldPerPixel = cam->orthographic
                                  ? 2.0f * cam->orthographicSize / screen.y
                                  : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) / screen.y;
        pos = cam->transform()->position() + cam->transform()->forward() * planeDistance;
        rot = cam->transform()->rotation();
        scale = worldPerPixel * scaleFactor_;
    }
    if (size == appliedSize_ && pos == appliedPos_ && rot == appliedRot_ && scale == appliedScale_ &&
        rt->sizeDelta() == size)
        return;
    // A camera that hangs below the canvas keeps its world pose while the canvas moves.
    bool camBelow = cam && cam->transform()->IsChildOf(transform()) && cam->transform() != transform();
    Vector3 camPos = camBelow ? cam->transform()->position() : Vector3(0.0f);
    Quaternion camRot = camBelow ? cam->transform()->rotation() : Quat::Identity();
    // The pivot must be the centre, since pos is the middle of the screen or view.
    rt->set_pivot(Vector2(0.5f));
    rt->set_sizeDelta(size);
    if (rt->parent()) {
        rt->set_position(pos);
        rt->set_rotation(rot);
        Vector3 ps = rt->parent()->lossyScale();
        // Divides out the parent's scale: 0.02 below a parent scaled by 2 becomes 0.01. An axis
        // with zero parent scale takes the value undivided.
        rt->set_localScale(Vector3(ps.x ? scale / ps.x : scale, ps.y ? scale / ps.y : scale, ps.z ? scale / ps.z : scale));
    } else {
        rt->set_localPosition(pos);
        rt->set_localRotation(rot);
        rt->set_localScale(Vector3(scale));
    }
    if (camBelow) {
        cam->transform()->set_position(camPos);
        cam->transform()->set_rotation(camRot);
    }
    appliedSize_ = size;
    // Worked out again from the restored camera, so the next call compares against the same sum it
    // will make itself.
    appliedPos_ = cam ? cam->transform()->position() + cam->transform()->forward() * planeDistance : pos;
    appliedRot_ = rot;
    appliedScale_ = scale;
}

Matrix4x4 Canvas::WorldToScreenMatrix() const {
    Camera* cam = eventCamera();
    if (!cam) return Matrix4x4(1.0f);
    Rect r = cam->pixelRect();
    // Maps clip space -1..1 onto the pixel rectangle: with x 0 and width 800, -1 lands on 0 and 1
    // on 800. Depth is left as it is.
    Matrix4x4 vp = glm::translate(Matrix4x4(1.0f), Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f)) *
                   glm::scale(Matrix4x4(1.0f), Vector3(r.width * 0.5f, r.height * 0.5f, 1.0f));
    return vp * cam->projectionMatrix() * cam->worldToCameraMatrix();
}

Vector3 Canvas::WorldToScreen(const Vector3& p) const {
    Vector4 v = WorldToScreenMatrix() * Vector4(p, 1.0f);
    float w = std::fabs(v.w) > 1e-12f ? v.w : 1e-12f;
    return {v.x / w, v.y / w, v.z / w};
}

double Canvas::drawOrderKey() const {
    Camera* cam = eventCamera();
    // Puts overlays above camera canvases of ordinary depth. Among those, depth outweighs
    // sortingOrder: depth 1 with order 5 gives 1000005, depth 0 with order 7 gives 7.
    if (!cam) return 1e12 + sortingOrder;
    return double(cam->depth) * 1e6 + sortingOrder;
}

void Canvas::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    int mode = int(renderMode);
    v.Field("renderMode", mode);
    // A mode number outside 0 to 2 becomes overlay, so the enum holds a known value.
    renderMode = mode >= 0 && mode <= 2 ? RenderMode(mode) : RenderMode::ScreenSpaceOverlay;
    v.Field("planeDistance", planeDistance);
    if (!std::isfinite(planeDistance)) planeDistance = 100.0f;
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
    v.Field("worldCamera", worldCamera_);
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    if (auto* rt = rectTransform()) rt->canvas_ = this;
    // A negative scale matches no ordinary pose, so the next UpdateScreenPose applies everything
    // again.
    appliedScale_ = -1.0f;
    CanvasRegistry::AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* rt = rectTransform(); rt && rt->canvas_ == this) rt->canvas_ = nullptr;
    CanvasRegistry::RemoveCanvas(this);
}

void Canvas::ForceUpdateCanvases() { CanvasRegistry::UpdateLayout(); }

}  // namespace engine
