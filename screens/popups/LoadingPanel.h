#pragma once
// The first panel of the game: a bar that fills while the start-up runs. After 1 s, once the
// battle director listens, it opens the main menu, or, while the player has not finished the
// common guide, starts the first battle; it goes away 1.5 s after it began.
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "framework/ui/BasePanel.h"

class LoadingPanel : public BasePanel {
    VT_COMPONENT(LoadingPanel)
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> image;  // the handle
    engine::Ref<engine::Image> fill;
    engine::Sprite* sprite = nullptr;  // the fill's look from the hand-over on
    float time = 0.0f;
    bool m = false;  // the hand-over has run

    void OnReStart() override {}
    void OnExit() override {}
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    // Whether the player record says the common guide is done (a new record says not).
    static bool IsCommonGuide();

    static constexpr float BAR_STEP = 0.02f;      // per frame, whatever the frame time
    static constexpr float HAND_OVER_TIME = 1.0f;
    static constexpr float LIFE_TIME = 1.5f;

private:
    void HandOver();
};
