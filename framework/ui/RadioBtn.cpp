/*
 * Keeps one button of a group looking pressed. Push wires clicks to ClickBtn, and both ClickBtn
 * and ChooseBtn end in Choose, which restores the previous button, presses the new one, remembers
 * it in preBtn and reports type through backFunc.
 */
#include "framework/ui/RadioBtn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using namespace engine;

VT_REGISTER_COMPONENT(RadioBtn)

void RadioBtn::Start() { preBtn.reset(); }

void RadioBtn::Push(GameObject* obj, int type) {
    Button* b = obj ? obj->GetComponent<Button>() : nullptr;
    if (b) b->onClick.AddListener(this, [this, type] { ClickBtn(type); });
}

void RadioBtn::ClickBtn(int type) { Choose(EventSystem::current()->currentSelectedGameObject(), type); }

void RadioBtn::ChooseBtn(GameObject* obj, int type) { Choose(obj, type); }

void RadioBtn::Choose(GameObject* btn, int type) {
    // The same button twice: swapped back and swapped again, so it stays pressed.
    if (GameObject* pre = preBtn.get()) Swap(pre);
    if (btn) Swap(btn);
    preBtn = btn;
    if (backFunc) backFunc(type);
}

// Its own inverse: a second call restores both pictures, which is how Choose releases a button. If
// either image is missing, nothing changes.
void RadioBtn::Swap(GameObject* btn) {
    Image* img = btn->GetComponent<Image>();
    Transform* pressed = btn->transform()->Find("Pressed");
    Image* other = pressed ? pressed->gameObject()->GetComponent<Image>() : nullptr;
    if (!img || !other) return;
    Sprite* s = img->sprite();
    img->set_sprite(other->sprite());
    other->set_sprite(s);
}
