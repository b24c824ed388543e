/*
 * Hands the ball layers over from the main camera to cameras of their own, made on demand. Awake
 * claims the static user, takes the ball layers out of the main camera's mask and loads the
 * template that LayerCameraCheck copies. The two coincidence handlers keep a sorted list of
 * overlapping balls and spread their children over the layers by position in it.
 */
#include "battle/balls/LayerControl.h"

#include <algorithm>

#include "battle/balls/BaseBall.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/ResourceMgr.h"

VT_REGISTER_COMPONENT(LayerControl)

namespace {
// Layer cameras draw after the main camera (depth 0) and before the canvas camera (depth 1).
constexpr float kFirstDepth = 0.5f;
// The 22nd camera gets 0.5 + 21 * 0.01 = 0.71, still below the canvas camera's 1.
constexpr float kDepthStep = 0.01f;
}  // namespace

void LayerControl::Awake() {
    if (user) return;
    user = this;
    ballList.clear();
    cameraList.clear();
    layerCamera = ResourceMgr::Load<engine::GameObject>("Prefabs/Camera");
    // Balls are drawn only by the layer cameras.
    if (auto* main = GetComponent<engine::Camera>()) main->cullingMask &= ~BallLayersMask();
}

// Both handlers are registered under this, the key that OnDisable and OnDestroy pass on for
// removal. The lambdas capture this, so they must not outlive the object.
void LayerControl::OnEnable() {
    EventMgr::AddEventListener(EventName::COINCIDENCE_ENTER, this,
                               [this](const EventArg& a) { OnBallCoincidenceEnter(a); }, 1);
    EventMgr::AddEventListener(EventName::COINCIDENCE_EXIT, this,
                               [this](const EventArg& a) { OnBallCoincidenceExit(a); }, 1);
}

void LayerControl::OnDisable() { EventMgr::RemoveDialogAllEvent(this); }

void LayerControl::OnDestroy() {
    EventMgr::RemoveDialogAllEvent(this);
    // Another LayerControl being destroyed must not drop the one in use.
    if (user.get() == this) user = nullptr;
}

void LayerControl::LayerCameraCheck(int layer) {
    // Destroyed cameras are dropped first, because the list's size sets the next camera's layer
    // and depth.
    std::erase_if(cameraList, [](const engine::Ref<engine::Camera>& c) { return !c; });
    const int count = int(cameraList.size());
    // Layer 12 calls for 12 - 8 = 4 cameras: with 3 present the new one draws layer 9 + 3 = 12,
    // with 4 nothing is added.
    if (count >= layer - 8 || count > MAX_CAMERAS - 1) return;
    if (!layerCamera) {
        engine::Debug::LogError("LayerControl: no camera template \"Prefabs/Camera\"");
        return;
    }
    engine::GameObject* go = engine::Instantiate(layerCamera, transform(), false);
    go->transform()->set_localPosition(engine::Vector3(0.0f));
    go->transform()->set_localRotation(engine::Quat::Identity());
    auto* cam = go->GetComponent<engine::Camera>();
    if (!cam) cam = go->AddComponent<engine::Camera>();
    // The projection is copied once, when the camera is made; a later change to the main camera's
    // values is not carried over here.
    if (auto* main = GetComponent<engine::Camera>()) {
        cam->fieldOfView = main->fieldOfView;
        cam->orthographic = main->orthographic;
        cam->orthographicSize = main->orthographicSize;
        cam->nearClipPlane = main->nearClipPlane;
        cam->farClipPlane = main->farClipPlane;
    }
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->depth = kFirstDepth + kDepthStep * float(count);
    cam->cullingMask = 1 << (FIRST_LAYER + count);
    cameraList.emplace_back(cam);
}

void LayerControl::OnBallCoincidenceEnter(const EventArg& arg) {
    engine::GameObject* go = arg.AsGameObject();
    BaseBall* ball = go ? go->GetComponent<BaseBall>() : nullptr;
    if (!ball) return;
    // Counts contacts, not balls: a ball touching two others stands at 2 and stays listed until
    // both contacts have ended.
    ball->coincidenceCount += 1;
    if (std::any_of(ballList.begin(), ballList.end(), [ball](const engine::Ref<BaseBall>& r) { return r.get() == ball; }))
        return;
    ballList.emplace_back(ball);
    // Destroyed balls must go before the sort, whose comparison dereferences both entries.
    std::erase_if(ballList, [](const engine::Ref<BaseBall>& r) { return !r; });
    // Highest level first, so the lowest levels get the higher layers; the stable sort keeps
    // arrival order among equal levels.
    std::stable_sort(ballList.begin(), ballList.end(),
                     [](const engine::Ref<BaseBall>& a, const engine::Ref<BaseBall>& b) { return a->Level() > b->Level(); });
    // Entry 0 goes to layer 9 and entry 21 to layer 30; later entries share layer 30.
    for (size_t i = 0; i < ballList.size(); ++i) {
        const int layer = std::min(FIRST_LAYER + int(i), LAST_LAYER);
        for (const char* child : {"ball", "text_num"})
            if (engine::Transform* t = ballList[i]->transform()->Find(child)) t->gameObject()->set_layer(layer);
    }
}

void LayerControl::OnBallCoincidenceExit(const EventArg& arg) {
    engine::GameObject* go = arg.AsGameObject();
    BaseBall* ball = go ? go->GetComponent<BaseBall>() : nullptr;
    if (!ball) return;
    const int before = ball->coincidenceCount;
    ball->coincidenceCount -= 1;
    // Other contacts remain: from 2 the count falls to 1 and the ball keeps its place and layer.
    if (before > 1) return;
    // The balls left in the list keep their layers until the next newly listed ball triggers a
    // renumbering.
    std::erase_if(ballList, [ball](const engine::Ref<BaseBall>& r) { return !r || r.get() == ball; });
    for (const char* child : {"ball", "text_num"})
        if (engine::Transform* t = ball->transform()->Find(child)) t->gameObject()->set_layer(0);
}
