#pragma once
// A row of buttons of which one shows pressed: a button's picture and its child "Pressed"'s
// picture trade places when it is chosen or left.
#include <functional>

#include "engine/core/MonoBehaviour.h"

using RadioBack = std::function<void(int)>;

class RadioBtn : public engine::MonoBehaviour {
    VT_COMPONENT(RadioBtn)
public:
    engine::Ref<engine::GameObject> preBtn;
    RadioBack backFunc;

    void Start() override;
    // A press on obj's button chooses the button the event system then has selected.
    void Push(engine::GameObject* obj, int type);
    void ChooseBtn(engine::GameObject* obj, int type);
    void ClickBtn(int type);

private:
    void Choose(engine::GameObject* btn, int type);
    static void Swap(engine::GameObject* btn);
};
