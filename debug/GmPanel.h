#pragma once
// The developer's GM panel: a small "GM" button that shows and hides an editing area for the
// player's gold, stage, board level and five upgrade levels. The screens open it only while
// GlobalConfig::IsTest is on.
//
// Each field is applied only when its text is not empty. A text that is not a whole number,
// a level below 1 or a negative gold is refused with a floating tip and changes nothing;
// the other fields still apply.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/AttributeLevels.h"
#include "framework/ui/BasePanel.h"

class GmPanel : public BasePanel {
    VT_COMPONENT(GmPanel)
public:
    // The eight fields, in the order ClickAdd applies them; each is the child "Text" of one
    // of these input fields.
    enum Field { Gold, Chapter, Level, FireSpeedLevel, FirePowerLevel, AbilityLevel, AbilityPowerLevel, SkillPowerLevel };
    static constexpr int kFields = 8;
    static constexpr std::array<const char*, kFields> kInputPaths{
        "Panel/InputGold",          "Panel/InputChapter",         "Panel/InputLevel",
        "Panel/InputFireSpeedLevel", "Panel/InputFirePowerLevel", "Panel/InputAbilityLevel",
        "Panel/InputAbilityPowerLevel", "Panel/InputSkillPowerLevel"};

    engine::Ref<engine::GameObject> panel;  // "Panel", the editing area
    std::array<engine::Ref<engine::Text>, kFields> texts;

    void Start() override;
    void OnReStart() override {}
    void OnExit() override {}

    void ClickGM();
    void ClickAdd();
    void ClickClear();

    // The upgrade module, looked up at each use: a new start of the modules replaces it.
    static AttributeLevels* upgradeNodeModule();
};
