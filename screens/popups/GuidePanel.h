#pragma once
// The overlay of the first battle. A hand slides from the tank to where it should stand for
// the next drop-down ball, over and over; then a swipe-up hint teaches the big skill; the
// last step ends the guide and wins the battle.
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"

class GuidePanel : public BasePanel {
    VT_COMPONENT(GuidePanel)
public:
    engine::Ref<engine::GameObject> fingerTip;
    engine::Ref<engine::Image> img_finger;
    engine::Ref<engine::Image> arrow;
    engine::Ref<engine::Text> text_slide;
    engine::Ref<engine::Canvas> canvas;
    engine::Vector3 pos_ball;
    engine::Ref<engine::GameObject> landmask;
    engine::Ref<engine::GameObject> player;
    engine::CoroutineHandle cor;
    bool ishide = false;
    bool showTip = true;

    static constexpr float SLIDE_TIME = 1.5f;
    static constexpr float NEAR_TARGET = 1.0f;
    static inline const engine::Vector3 LEFT_TARGET{-2.5f, -0.7f, 0.0f};
    static inline const engine::Vector3 RIGHT_TARGET{2.5f, -0.7f, 0.0f};
    static inline const engine::Vector3 LEFT_MARK{-2.0f, 0.0f, -2.0f};
    static inline const engine::Vector3 RIGHT_MARK{2.0f, 0.0f, -2.0f};
    static constexpr const char* MARK_PATH = "Effect/prefab/eff_diandibiao";

    // A replay of a lost first battle opens the panel again: the guide starts afresh.
    void OnReStart() override;
    void OnExit() override {}
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Guide(const EventArg& param);
    void EnterFirstTip();
    void FingerTip();
    void HideFingerTip();
    engine::Coroutine DelayFingerTip();

    // Where the hand starts and ends its slide, in the canvas rectangle; for tests.
    bool CanvasPoint(const engine::Vector3& world, engine::Vector2& out) const;

private:
    void TakeTank();
    void StopHint();
    void OnClearChapter();
};
