/*
 * Lists enabled layout controllers in CanvasRegistry and links a group from its rectangle's
 * layout_, where parents and children look it up.
 */
#include "engine/ui/LayoutController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

LayoutController::~LayoutController() { CanvasRegistry::RemoveLayoutController(this); }

void LayoutController::MarkDirty() {
    dirty_ = true;
    CanvasRegistry::LayoutChanged();
}

void LayoutController::Awake() { RectTransform::Of(gameObject()); }

void LayoutController::OnEnable() {
    CanvasRegistry::AddLayoutController(this);
    if (auto* rt = rectTransform(); rt && isGroup()) rt->layout_ = this;
    MarkDirty();
}

void LayoutController::OnDisable() {
    CanvasRegistry::RemoveLayoutController(this);
    // Cleared only if it still points here, so another group that has taken over the rectangle
    // stays linked.
    if (auto* rt = rectTransform(); rt && rt->layout_ == this) rt->layout_ = nullptr;
    if (auto* rt = rectTransform())
        if (RectTransform* p = rt->parentRect(); p && p->layout_) p->layout_->MarkDirty();
}

}  // namespace engine
