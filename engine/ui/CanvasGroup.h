#pragma once
// Alpha, interactable and raycast blocking for a whole subtree. Alpha multiplies down the
// tree; a group that ignores its parents starts afresh.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class CanvasGroup : public Behaviour, public IRaycastFilter {
    VT_COMPONENT(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void set_alpha(float a) { alpha_ = std::isfinite(a) ? Mathf::Clamp01(a) : 1.0f; }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(const Vector2&, Camera*) override { return blocksRaycasts; }
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

    // Controls below `t` may be used: no enabled group above (up to one that ignores its
    // parents) says otherwise.
    static bool AllowsInteraction(const Transform* t);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
