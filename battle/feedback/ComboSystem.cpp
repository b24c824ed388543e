/*
 * Counts ball deaths in a row and keeps the combo panel informed. BALL_DEAD leads to OnComboUp,
 * which starts the timer's refill and raises the count; Update drains the timer and clears the
 * count when it is empty. Both paths end in ComboUpdate, which sets the factor before telling the
 * panel.
 */
#include "battle/feedback/ComboSystem.h"

#include "battle/feedback/ComboDisplay.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/ui/UIMgr.h"

VT_REGISTER_COMPONENT(ComboSystem)

namespace {
constexpr std::string_view kRefill = "ComboCDUpdata";
constexpr float kRefillSeconds = 0.1f;
}  // namespace

// Null when no panel has registered or the component is not a ComboDisplay, so callers test the
// result.
ComboDisplay* ComboSystem::Panel() const { return dynamic_cast<ComboDisplay*>(comboPanel.get()); }

void ComboSystem::Start() {
    comboCount_ = 0;
    comboCDMax_ = 3.0f;
    comboCD_ = 0.0f;
    comboFirePower_ = 1.0f;
    isOpenComboSystem = true;
    OpenPanelWhenReady();
    EventMgr::AddEventListener(EventName::BALL_DEAD, this, [this](const EventArg& a) { OnComboUp(a); });
}

// The first frames of the start scene run in no promised order: the panel is opened once the
// panel table has been read, on this frame or a later one.
void ComboSystem::OpenPanelWhenReady() {
    if (panelOpened_) return;
    UIMgr* ui = UIMgr::Instance();
    // Leaves panelOpened_ false, which makes Update try again next frame.
    if (ui->PanelPaths().empty()) return;
    panelOpened_ = true;
    ui->OpenPanel(kPanel);
}

void ComboSystem::Update() {
    if (!panelOpened_) OpenPanelWhenReady();
    // While counting is off the timer stands still too, so a running combo is held, not lost.
    if (!isOpenComboSystem || comboCount_ <= 0) return;
    comboCD_ -= engine::Time::deltaTime();
    if (comboCD_ <= 0.0f) {
        comboCD_ = 0.0f;
        comboCount_ = 0;
        ComboUpdate();
    }
}

void ComboSystem::OnComboUp(const EventArg& param) {
    if (!isOpenComboSystem) return;
    StartCoroutine(kRefill);
    ++comboCount_;
    ComboUpdate();
    // Comes after ComboUpdate, so the panel already shows the new count when it handles this ball.
    if (ComboDisplay* panel = Panel()) panel->OnAppraiseUpdate(param.AsGameObject());
}

engine::Coroutine ComboSystem::CreateRoutine(std::string_view name) {
    if (name == kRefill) return ComboCDUpdata();
    return {};
}

engine::Coroutine ComboSystem::ComboCDUpdata() {
    float t = kRefillSeconds;
    while (t > 0.0f) {
        t -= engine::Time::deltaTime();
        // The share grows as t shrinks: with 0.02 s frames it is 0.2, then 0.4, and so on towards
        // 1. From an empty timer that gives 0.6 and then 1.56, leaving aside what Update drains
        // meanwhile.
        comboCD_ = engine::Mathf::Lerp(comboCD_, comboCDMax_, 1.0f - 10.0f * t);
        co_await engine::NextFrame();
    }
}

void ComboSystem::ComboUpdate() {
    // Only the thresholds are listed; a count of 7 keeps the 1.2 set at 5. This works because the
    // count rises by one and drops straight to 0; a larger jump could skip a step.
    switch (comboCount_) {
        case 0: comboFirePower_ = 1.0f; break;
        case 5: comboFirePower_ = 1.2f; break;
        case 10: comboFirePower_ = 1.5f; break;
        case 15: comboFirePower_ = 2.0f; break;
        default: break;
    }
    if (ComboDisplay* panel = Panel()) panel->OnComboPanelUpdate();
}

void ComboSystem::OnChangeComboSystemState(const EventArg& param) {
    const std::string& state = param.AsString();
    // Any other text returns early, leaving both the switch and the panel as they were.
    if (state == "open") isOpenComboSystem = true;
    else if (state == "shutdown") isOpenComboSystem = false;
    else return;
    UIMgr::Instance()->OpenPanel(kPanel);
}
