#pragma once
// The stage map tab of the main menu: a strip of five map cards paged by the arrows or a
// swipe, the mode buttons of cleared maps, the start button with its continue dialog, and the
// three task slots with their award tips and claim popup. The window drives it through
// UIBase's virtuals; the rules live in StageNodeModule.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIBase.h"

class StageNodeModule;

class StageNodeView : public UIBase {
    VT_COMPONENT(StageNodeView)
public:
    using UIBase::OnReset;
    using UIBase::UpdateView;

    void OnLoaded() override;
    void UpdateView() override;
    // With the previous tab index (0 shop, 1 this tab, 2 upgrades, -1 a closed window).
    void UpdateView(const EventArg& arg) override;
    void OnExit() override;
    void OnUpdateAnimation() override;
    void Update() override;

    // Pages to map `value`; false (and nothing redrawn) when the module refuses it.
    bool CutMap(int value);
    void UpdateMap();
    void UpdateMapModule();
    void UpdateModulePictures();
    void UpdateButtonStart();
    void InitAnimation(int oldIndex);
    void ShowStartDialog();

    void UpdateTaskByIndex(int index);
    void OnAwardButton(int index);
    void UpdateShowAward(int index);
    void ExitAwardTips();
    // The claim popup for slot `index` with the amounts of the task just claimed.
    void ReceiveAward(int index, const std::array<int, 3>& amounts);

    StageNodeModule* stageNodeModule = nullptr;
    std::vector<engine::Sprite*> spriteBtns;  // mode pictures: normal off/on, hard off/on, rapid off/on
    std::vector<engine::Sprite*> spriteBoxs;  // closed, open, gold closed, gold open
    int moveDis = 10;                         // screen pixels a swipe must pass
    engine::Sequence btnStartSequence;
    std::vector<engine::Ref<engine::Transform>> allAniNodeTransform;
    std::array<engine::Ref<engine::Transform>, 3> rectTransforms;  // award icons of the claim popup
    std::array<engine::Ref<engine::Transform>, 3> rectBtnAwards;   // the slots' award boxes
    std::array<engine::Vector3, 3> btnAwardPoints{};
    engine::CoroutineHandle routineReceiveAward{};
    engine::Sequence boxAwardsequence;
    int currAwardTips = -1;

    // The swipe: whether the first touch is down, and where it began.
    bool swiping = false;
    float swipeStartX = 0.0f;

private:
    engine::Coroutine ReceiveAwardRoutine(int index, std::array<int, 3> amounts);
    engine::Coroutine PlayAwardAnimation(int index);
    void BlinkArrow(std::string_view name);
    float CanvasScale() const;
};
