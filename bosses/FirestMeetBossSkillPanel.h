#pragma once
// The hint shown at a player's first boss dash, while the battle stands still: the boss
// charges at the red circle under the tank, so move away. Its picture pulses; it hides
// itself when the time stop ends.
#include "engine/ui/Image.h"
#include "framework/ui/BasePanel.h"

class FirestMeetBossSkillPanel : public BasePanel {
    VT_COMPONENT(FirestMeetBossSkillPanel)
public:
    engine::Ref<engine::Image> image;  // its own image: the hint picture

    static constexpr float SHOW_TIME = 3.167f;  // as long as the first-meeting time stop

    void OnReStart() override {}
    void OnExit() override {}
    void Awake() override;
    void Start() override;

    std::span<const engine::MethodEntry> Methods() const override;
    void Hide();
};
