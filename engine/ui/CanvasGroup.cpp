/*
 * Keeps a group's settings in range and links it to its RectTransform, where the draw walk reads
 * it; interaction is instead decided by walking up the parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v.Field("alpha", alpha_);
    // Sends the visited value through the setter, which clamps it to 0..1 and turns a non-finite
    // one into 1.
    set_alpha(alpha_);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::Awake() { RectTransform::Of(gameObject()); }

void CanvasGroup::OnEnable() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->group_ = this;
    CanvasRegistry::StructureChanged();
}

void CanvasGroup::OnDisable() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform()); rt && rt->group_ == this) rt->group_ = nullptr;
    CanvasRegistry::StructureChanged();
}

bool CanvasGroup::AllowsInteraction(const Transform* t) {
    for (; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            // Tested after this group's own interactable, so ignoring parents never lifts its own
            // ban.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
