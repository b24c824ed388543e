#pragma once
// Base of the components that size and place rectangles (layout groups, size fitters).
// They are marked dirty by changes of their children, sizes or settings and run in the
// layout pass (before draw lists are built, or when asked), never every frame.
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutController : public MonoBehaviour {
    VT_ABSTRACT_COMPONENT(LayoutController)
public:
    LayoutController() = default;
    LayoutController(const LayoutController&) = default;
    ~LayoutController() override;
    void MarkDirty();
    bool dirty() const { return dirty_; }

    // Size pass, deepest first: a fitter sets its own size.
    virtual void CalculateLayout() {}
    // Placement pass, shallowest first: a group places (and maybe sizes) its children.
    virtual void SetLayout() {}
    // What this controller's content asks for (for fitters and parent groups).
    virtual float preferredWidth() { return -1.0f; }
    virtual float preferredHeight() { return -1.0f; }
    virtual bool isGroup() const { return false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

    bool dirty_ = true;
};

}  // namespace engine
