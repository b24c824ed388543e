#pragma once
// Chooses the canvas scale factor from the screen size. The game's screens are authored for
// a 750x1334 portrait reference: scaling with the screen, matched on width by default, keeps
// the 750-unit wide strip across every window size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
    VT_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{750.0f, 1334.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 matches the width, 1 the height
    float scaleFactor = 1.0f;         // for ConstantPixelSize
    float referencePixelsPerUnit = 100.0f;

    // The scale factor for a screen (or camera viewport) of that many pixels.
    float ComputeScaleFactor(const Vector2& screen) const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace engine
