#pragma once
// The tutorial mask: covers its rectangle except a hole over a target rectangle, and lets
// presses through the hole only. The hole is kept in the mask's own local space; presses are
// tested in that same space, through the canvas's camera, so what the player sees open is
// exactly what can be pressed.
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class GuideMask : public engine::MaskableGraphic, public engine::IRaycastFilter {
    VT_COMPONENT(GuideMask)
public:
    engine::Ref<engine::RectTransform> _target;
    engine::Vector3 _targetMin{0.0f};
    engine::Vector3 _targetMax{0.0f};
    bool _canRefresh = true;
    engine::Ref<engine::RectTransform> _cacheTrans;

    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;

    void SetTarget(engine::RectTransform* target);
    // Acts once per _canRefresh: the hole follows _target (none without one).
    void _RefreshView();

    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, engine::Camera* eventCamera) override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    void SetHole(const engine::Vector3& min, const engine::Vector3& max);
    bool HasHole() const;
};
