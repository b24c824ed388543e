#pragma once
// Counts ball deaths that follow each other within 3 s. Each counted death refills the
// combo's timer to 3 s over about 0.1 s; when the timer runs out the count goes back to 0.
// The factor (1, 1.2 from 5, 1.5 from 10, 2 from 15) is only shown by the combo panel.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "framework/core/EventCallback.h"

class ComboDisplay;

class ComboSystem : public engine::MonoBehaviour {
    VT_COMPONENT(ComboSystem)
public:
    engine::Ref<engine::Component> comboPanel;  // the combo panel that registered itself
    bool isOpenComboSystem = false;             // counting is on

    int ComboCount() const { return comboCount_; }
    float ComboCDMax() const { return comboCDMax_; }
    float ComboCD() const { return comboCD_; }
    float ComboFirePower() const { return comboFirePower_; }

    static constexpr const char* kPanel = "ComboPanel";

    void Start() override;
    void Update() override;

    void OnAddEvent(engine::Component* panel) { comboPanel = panel; }
    void OnComboUp(const EventArg& param);
    void ComboUpdate();
    // "open" switches counting on, "shutdown" off; either way the combo panel is opened again.
    void OnChangeComboSystemState(const EventArg& param);
    // Whether the combo panel has been opened (it waits for the panel table).
    bool PanelOpened() const { return panelOpened_; }

protected:
    engine::Coroutine CreateRoutine(std::string_view name) override;

private:
    engine::Coroutine ComboCDUpdata();
    ComboDisplay* Panel() const;
    void OpenPanelWhenReady();

    int comboCount_ = 0;
    float comboCDMax_ = 3.0f;
    float comboCD_ = 0.0f;
    float comboFirePower_ = 1.0f;
    bool panelOpened_ = false;
};
