/*
 * Turns the start-up bar and hands over to the first real screen. Start() finds the slider parts
 * and spins the handle; Update() adds up the time, moves the bar and calls HandOver() once. The m
 * flag links the two time limits: it stops a second hand-over and allows the panel to hide.
 */
#include "screens/popups/LoadingPanel.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "framework/core/GameControl.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/stagemap/StageNodeModule.h"

using namespace engine;

VT_REGISTER_COMPONENT(LoadingPanel)

void LoadingPanel::Fields(FieldVisitor& v) {
    BasePanel::Fields(v);
    v.Asset("sprite", sprite);
}

bool LoadingPanel::IsCommonGuide() {
    const auto& record = BattleModel::Instance()->playerModel;
    // A missing record counts as a guide not done, which leads to the first battle.
    return record && record->isCommonGuide;
}

void LoadingPanel::Start() {
    Transform* t = transform();
    if (Transform* s = t->Find("Slider")) slider = s->gameObject()->GetComponent<Slider>();
    if (Transform* h = t->Find("Slider/Handle Slide Area/Handle")) image = h->gameObject()->GetComponent<Image>();
    if (Transform* f = t->Find("Slider/Fill Area/Fill")) fill = f->gameObject()->GetComponent<Image>();
    if (Image* h = image.get())
        Tweens::LocalRotate(h->transform(), Vector3(0.0f, 0.0f, -1080.0f), 1.5f).SetLoops(-1, LoopType::Restart);
}

void LoadingPanel::Update() {
    time += engine::Time::deltaTime();
    // Hidden for good once its time is up, but never before it has handed over: with long
    // frames the director may start listening only after 1.5 s.
    if (time > LIFE_TIME && m) {
        gameObject()->SetActive(false);
        return;
    }
    if (Slider* s = slider.get()) s->set_value(s->value() + BAR_STEP);
    if (!m && time >= HAND_OVER_TIME && GameControl::IsDirectorReady()) {
        // Set before the call, so later frames cannot hand over again.
        m = true;
        if (Image* f = fill.get(); f && sprite) f->set_sprite(sprite);
        HandOver();
    }
}

void LoadingPanel::HandOver() {
    if (IsCommonGuide()) {
        UIMgr::Instance()->OpenPanel<MainMenuPanel>(true);
    } else if (StageNodeModule* stage = UIModuleMgr::Instance()->GetModule<StageNodeModule>()) {
        stage->StartGame(true);
    }
}
