/*
 * Turns a full battle energy value into a skill trigger and draws the charge on a HUD ring. Start
 * looks up the three child images and hooks a click on the ring to UseSkill; UpdateEnergy and
 * set_SkillId supply the fill and the pictures from outside. The energy itself lives in
 * BattleModel, so what the ring shows and what a tap spends are separate values.
 */
#include "battle/feedback/EnergyTrough.h"

#include <string>

#include "battle/flow/BattleModel.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(EnergyTrough)

namespace {
// A missing child is logged here and yields null; the users of the images test for that, so the
// rest of the ring keeps working.
engine::Image* ChildImage(engine::Transform* root, const char* name) {
    engine::Transform* t = root->Find(name);
    engine::Image* img = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!img) engine::Debug::LogError(std::string("EnergyTrough: no image child \"") + name + "\"");
    return img;
}

void SetAlpha(engine::Image* img, float a) {
    if (!img) return;
    engine::Color c = img->color();
    c.a = a;
    img->set_color(c);
}
}  // namespace

void EnergyTrough::Start() {
    startOpacity = 0.3f;
    energyFlash = ChildImage(transform(), "EnergyFlash");
    energyFlashBar = ChildImage(transform(), "EnergyFlashBar");
    energyRing = ChildImage(transform(), "EnergyRing");
    if (engine::Image* bar = energyFlashBar.get()) bar->set_fillAmount(0.0f);
    if (engine::Image* ring = energyRing.get()) {
        engine::GameObject* o = ring->gameObject();
        auto* trigger = o->GetComponent<engine::EventTrigger>();
        // An existing trigger is reused, so listeners already on it stay.
        if (!trigger) trigger = o->AddComponent<engine::EventTrigger>();
        trigger->AddListener(engine::EventTriggerType::PointerClick,
                             [this](engine::PointerEventData& e) { UseSkill(e); });
    }
    SetAlpha(energyRing.get(), 0.0f);
    SetFlashOpacity(startOpacity);
}

void EnergyTrough::UseSkill(engine::PointerEventData&) {
    BattleModel* model = BattleModel::Instance();
    // The test reads the model, not the drawn fill: with MaxEnergy at 80, a tap at 79 does
    // nothing.
    if (model->Energy < model->MaxEnergy) return;
    model->Energy = 0.0f;
    SetFlashOpacity(startOpacity);
    EventMgr::DispachEvent(EventName::SHOW_ENERGY_MAT);
}

void EnergyTrough::UpdateEnergy(float rate) {
    if (engine::Image* bar = energyFlashBar.get()) bar->set_fillAmount(rate);
}

void EnergyTrough::set_SkillId(int n) {
    const std::string path = kSkillSprite + std::to_string(n);
    auto* sprite = engine::Resources::Load<engine::Sprite>(path);
    if (engine::Image* flash = energyFlash.get()) flash->set_sprite(sprite);
    if (engine::Image* bar = energyFlashBar.get()) bar->set_sprite(sprite);
}

void EnergyTrough::SetFlashOpacity(float value) { SetAlpha(energyFlash.get(), value); }
