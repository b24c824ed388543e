#pragma once
// Base of the components that clip what is drawn below them to their rectangle (Mask,
// RectMask2D). Clipping is by screen rectangle: the bounds of the clipper's corners on screen.
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UIClipper : public MonoBehaviour, public IRaycastFilter {
    VT_ABSTRACT_COMPONENT(UIClipper)
public:
    // Presses outside the clipped area do not reach what lies below the clipper.
    bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override;
    // Whether the clipper's own graphic is drawn (masks may hide theirs).
    virtual bool drawsOwnGraphic() const { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
