#pragma once
// What the combo counter asks of the combo panel that registered itself
// (ComboSystem::OnAddEvent). The battle knows the panel only through this.
namespace engine {
class GameObject;
}

class ComboDisplay {
public:
    virtual ~ComboDisplay() = default;
    // After every change of the count.
    virtual void OnComboPanelUpdate() = 0;
    // At every counted death, after the count went up; `ball` is the dying ball's object.
    virtual void OnAppraiseUpdate(engine::GameObject* ball) = 0;
};
