#pragma once
// The root of a drawn widget tree. On the screen (overlay: world units are screen pixels; or
// through its camera, placed at planeDistance in front of it) its rectangle covers the screen
// divided by the scale factor, which its CanvasScaler sets.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
    VT_COMPONENT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& o);
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;

    Camera* worldCamera() const { return worldCamera_.get(); }
    void set_worldCamera(Camera* c) { worldCamera_ = c; }
    // The camera presses are tested through: none for overlay canvases (or a camera canvas
    // without a camera, which then behaves as an overlay).
    Camera* eventCamera() const;
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float s);
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

    // Sizes and places a screen canvas for the current screen and scale; cheap when nothing
    // changed. Called by the layout pass.
    void UpdateScreenPose();
    // World point to screen pixels (origin bottom left) as this canvas is drawn.
    Vector3 WorldToScreen(const Vector3& p) const;
    Matrix4x4 WorldToScreenMatrix() const;
    // Draw order among root canvases: larger draws later (on top).
    double drawOrderKey() const;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

    // Runs layout now (scalers, layout groups), as a frame's draw would.
    static void ForceUpdateCanvases();

    CanvasScaler* scaler_ = nullptr;

private:
    Ref<Camera> worldCamera_;
    float scaleFactor_ = 1.0f;
    // Last applied screen pose, to leave transforms alone when nothing changed.
    Vector2 appliedSize_{-1.0f};
    Vector3 appliedPos_{0.0f};
    Quaternion appliedRot_{1, 0, 0, 0};
    float appliedScale_ = -1.0f;
};

}  // namespace engine
