/*
 * Works out how many screen pixels one canvas unit covers and ties the scaler to the Canvas on the
 * same object. The canvas holds a raw pointer back in scaler_, which OnEnable sets and OnDisable
 * clears. ComputeScaleFactor changes no state; field visits and enabling or disabling report
 * through CanvasRegistry::LayoutChanged that the layout may be stale.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(CanvasScaler)

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    // Stays 1 when a side of the screen or the reference is not positive, which keeps zero out of
    // the divisions and logarithms.
    float s = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
        float kx = screen.x / referenceResolution.x, ky = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Interpolated in log space so that a half-way match treats both axes alike.
                float m = Mathf::Clamp01(matchWidthOrHeight);
                // With ratios 2 and 1 and m = 0.5 this gives 2^0.5, about 1.41; m = 0 gives 2.
                s = std::exp2(Mathf::LerpUnclamped(std::log2(kx), std::log2(ky), m));
                break;
            }
            case ScreenMatchMode::Expand: s = std::min(kx, ky); break;
            case ScreenMatchMode::Shrink: s = std::max(kx, ky); break;
        }
    }
    return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

void CanvasScaler::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    int mode = int(uiScaleMode), match = int(screenMatchMode);
    v.Field("uiScaleMode", mode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", match);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
    uiScaleMode = mode == 0 ? ScaleMode::ConstantPixelSize : ScaleMode::ScaleWithScreenSize;
    screenMatchMode = match >= 0 && match <= 2 ? ScreenMatchMode(match) : ScreenMatchMode::MatchWidthOrHeight;
    CanvasRegistry::LayoutChanged();
}

void CanvasScaler::OnEnable() {
    if (auto* c = GetComponent<Canvas>()) c->scaler_ = this;
    CanvasRegistry::LayoutChanged();
}

void CanvasScaler::OnDisable() {
    // Another scaler on the object may have taken the slot since, so only its own pointer is
    // cleared.
    if (auto* c = GetComponent<Canvas>(); c && c->scaler_ == this) c->scaler_ = nullptr;
    CanvasRegistry::LayoutChanged();
}

}  // namespace engine
