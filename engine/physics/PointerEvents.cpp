/*
 * Turns presses, holds and releases of mouse button 0 into OnMouse calls on the components that
 * hear about a collider. The press picks a collider by camera ray and keeps it in g_pressed; drags
 * and the release go to that one, wherever the pointer is by then.
 */
#include "engine/physics/PointerEvents.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
Ref<Collider> g_pressed;

Collider* PickWith(const Camera* cam, const Vector2& p) {
    if (!cam || !cam->isActiveAndEnabled() || !cam->pixelRect().Contains(p)) return nullptr;
    Ray ray = cam->ScreenPointToRay(Vector3(p, 0.0f));
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, cam->farClipPlane - cam->nearClipPlane, cam->cullingMask)) return nullptr;
    return hit.collider.get();
}

template <class Fn>
void Send(const Ref<Collider>& target, Fn&& fn) {
    Collider* c = target.get();
    if (!c) return;
    // Bit 0 selects every component, and the check stops the remaining calls once one of them
    // destroys the collider.
    PhysicsWorld::Get().Deliver(c, 0, fn, [&] { return target.get() != nullptr; });
}

bool TouchZeroCancelled() {
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0) return t.phase == TouchPhase::Canceled;
    return false;
}
}  // namespace

Collider* PointerEvents::Pick(const Vector2& p) {
    Camera* main = Camera::main();
    if (Collider* c = PickWith(main, p)) return c;
    const auto& cams = Camera::allCameras();  // ascending depth
    // Walks backwards so the highest depth is tried first, after the main camera, which wins at
    // any depth.
    for (size_t i = cams.size(); i-- > 0;) {
        if (cams[i] == main) continue;
        if (Collider* c = PickWith(cams[i], p)) return c;
    }
    return nullptr;
}

Collider* PointerEvents::pressed() {
    return g_pressed.get();
}

void PointerEvents::Reset() {
    g_pressed.reset();
}

void PointerEvents::Dispatch() {
    Vector2 pos(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        // Cleared before the early returns, so a press on a widget or on nothing leaves no target
        // for later drags.
        g_pressed.reset();
        if (Input::IsPointerOverWidget(-1)) return;
        Collider* c = Pick(pos);
        if (!c) return;
        g_pressed = c;
        Ref<Collider> target = g_pressed;
        Send(target, [](Component& r) { r.OnMouseDown(); });
    } else if (Input::GetMouseButton(0)) {
        // The local copy keeps the target if a callback resets g_pressed.
        Ref<Collider> target = g_pressed;
        Send(target, [](Component& r) { r.OnMouseDrag(); });
    } else if (Input::GetMouseButtonUp(0)) {
        Ref<Collider> target = g_pressed;
        g_pressed.reset();
        if (!target) return;
        // Pressed on A and released over B, A gets only OnMouseUp.
        bool over = !TouchZeroCancelled() && !Input::IsPointerOverWidget(-1) && Pick(pos) == target.get();
        if (over) Send(target, [](Component& r) { r.OnMouseUpAsButton(); });
        Send(target, [](Component& r) { r.OnMouseUp(); });
    }
}

}  // namespace engine
