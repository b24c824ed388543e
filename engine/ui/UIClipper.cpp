/*
 * Records a component as the clipper of its RectTransform while enabled, and limits raycasts to
 * that rectangle. Enabling and disabling both report a structure change to CanvasRegistry.
 */
#include "engine/ui/UIClipper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool UIClipper::IsRaycastLocationValid(const Vector2& sp, Camera* cam) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, sp, cam);
}

void UIClipper::Awake() { RectTransform::Of(gameObject()); }

void UIClipper::OnEnable() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->clipper_ = this;
    CanvasRegistry::StructureChanged();
}

void UIClipper::OnDisable() {
    // Clears the link only if it still points here; a clipper enabled later on the same transform
    // would have replaced it.
    if (auto* rt = dynamic_cast<RectTransform*>(transform()); rt && rt->clipper_ == this) rt->clipper_ = nullptr;
    CanvasRegistry::StructureChanged();
}

}  // namespace engine
