#pragma once
// The developer's test panel: spawns one ball of the kind whose number (its place in
// BALL_NAME) is typed in. Listed among the panels; nothing in the game opens it.
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/ui/BasePanel.h"

class TestPanel : public BasePanel {
    VT_COMPONENT(TestPanel)
public:
    engine::Ref<engine::InputField> text_ball;  // "InputBall"
    engine::Ref<engine::Button> btn_set;        // "btn_set"

    void Awake() override;
    void OnReStart() override {}
    void OnExit() override {}

    // Empty input: nothing. A kind number past the kinds: nothing. Not a whole number or
    // below 0: refused with a tip. Otherwise the kind at (0, 6, 0), size 1, 200..299 points.
    void OnSet();
};
