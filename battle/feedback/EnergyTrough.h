#pragma once
// A ring of the HUD that spends a full battle energy bar when tapped. Its children:
// "EnergyFlash" (the glow behind, resting at a low opacity), "EnergyFlashBar" (the ring's
// radial fill) and "EnergyRing" (the tap target, drawn clear).
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Image;
class PointerEventData;
}  // namespace engine

class EnergyTrough : public engine::MonoBehaviour {
    VT_COMPONENT(EnergyTrough)
public:
    engine::Ref<engine::Image> energyFlash, energyFlashBar, energyRing;
    float startOpacity = 0.3f;

    int Type() const { return type_; }
    void set_Type(int v) { type_ = v; }

    static constexpr const char* kSkillSprite = "Texture/Skill/small_skill";

    void Start() override;

    // A full bar is spent: the battle energy back to 0 and "show_energy_mat" raised; else nothing.
    void UseSkill(engine::PointerEventData& data);
    void UpdateEnergy(float rate);
    // The flash and the bar show skill n's pictures.
    void set_SkillId(int n);
    void SetFlashOpacity(float value);

private:
    int type_ = 0;
};
