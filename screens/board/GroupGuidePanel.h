#pragma once
// The board's guide in three steps (add tanks, merge two, play): a dark mask with a hole
// over the board object to touch and a pointing hand. The board drives the steps through
// "group_guide"; 4 ends the guide.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/GuideMask.h"

class GroupGuidePanel : public BasePanel {
    VT_COMPONENT(GroupGuidePanel)
public:
    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::GameObject> step1, step2, step3;
    engine::Ref<engine::RectTransform> mask_step1, mask_step2, mask_step3;
    engine::Ref<engine::RectTransform> mask1, mask2, mask3;
    engine::Ref<GuideMask> myGuide;
    int num = 0;
    int shownStep = 0;  // the step on show, 0 before the first

    void OnReStart() override {}
    void OnExit() override {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnGuide(const EventArg& a);
    void ShowStep(int n);

private:
    bool CanvasPoint(const engine::Vector3& world, engine::Vector2& out) const;
    engine::Vector2 handStart_[3] = {};
    bool handKnown_[3] = {false, false, false};
};
