/*
 * Pulses the panel's own image from start-up and switches the whole panel object off through a
 * delayed call made by name.
 */
#include "bosses/FirestMeetBossSkillPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"

VT_REGISTER_COMPONENT(FirestMeetBossSkillPanel)

std::span<const engine::MethodEntry> FirestMeetBossSkillPanel::Methods() const {
    // Start passes "Hide" to Invoke as a string, so this entry and that string have to stay the
    // same.
    static const engine::MethodEntry table[] = {VT_METHOD(FirestMeetBossSkillPanel, Hide)};
    return table;
}

void FirestMeetBossSkillPanel::Awake() { image = GetComponent<engine::Image>(); }

void FirestMeetBossSkillPanel::Start() {
    if (engine::Image* img = image.get())
        engine::Tweens::GraphicColor(img, engine::Color(1.0f, 1.0f, 1.0f, 0.5f), 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    Invoke("Hide", SHOW_TIME);
}

void FirestMeetBossSkillPanel::Hide() { gameObject()->SetActive(false); }
