/*
 * Turns pointer, selection and enable events into a few flags, and the flags into one visible
 * look. Each handler stores its flag and calls ApplyState, which asks currentState for the winner
 * and touches the graphic only when that differs from the state last applied. A forced call skips
 * the comparison, for moments when the graphic or the enabled status itself has changed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

VT_REGISTER_COMPONENT(Selectable)

void Selectable::set_interactable(bool b) {
    if (b == interactable_) return;
    interactable_ = b;
    if (!b && EventSystem::current()->currentSelectedGameObject() == gameObject())
        EventSystem::current()->SetSelectedGameObject(nullptr);
    ApplyState(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(transform()); }

void Selectable::set_targetGraphic(Graphic* g) {
    // The old graphic gets its white tint back before it is let go, or it would keep a pressed or
    // disabled colour. The forced call then dresses the new one, since the state itself may not
    // have changed.
    if (Graphic* old = targetGraphic_.get()) old->set_tint(Color::White());
    targetGraphic_ = g;
    ApplyState(true);
}

// The order of the tests is the priority: disabled beats pressed, pressed beats selected. A finger
// that slides off is no longer pressing, but sliding back in presses again because isPointerDown_
// stays set.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (isPointerDown_ && isPointerInside_) return State::Pressed;
    if (hasSelection_) return State::Selected;
    if (isPointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyState(bool force) {
    if (!isActiveAndEnabled() && !force) return;
    // Only a forced call gets here while inactive, and it shows the normal look.
    State s = isActiveAndEnabled() ? currentState() : State::Normal;
    // The touch screen has no hover: a highlight looks like normal, a selection too.
    if (s == State::Highlighted || s == State::Selected) s = State::Normal;
    if (!force && int(s) == appliedState_) return;
    appliedState_ = int(s);
    Graphic* g = targetGraphic_.get();
    switch (transition) {
        case Transition::ColorTint: {
            if (!g) break;
            Color c = s == State::Pressed ? colors.pressedColor : s == State::Disabled ? colors.disabledColor : colors.normalColor;
            g->CrossFadeColor(c * colors.colorMultiplier, colors.fadeDuration, true, true);
            break;
        }
        case Transition::SpriteSwap: {
            auto* img = dynamic_cast<Image*>(g);
            if (!img) break;
            Sprite* sp = s == State::Pressed ? spriteState.pressedSprite : s == State::Disabled ? spriteState.disabledSprite : nullptr;
            img->set_sprite(sp ? sp : normalSprite_);
            break;
        }
        case Transition::Scale: {
            Transform* t = g ? g->transform() : transform();
            // scaled_ ensures that the rest scale is read from an unpressed transform. Without it
            // a forced call during a press would take 0.9 for the rest scale and shrink on to
            // 0.81.
            if (s == State::Pressed && !scaled_) {
                restScale_ = t->localScale();
                t->set_localScale(restScale_ * pressedScale);
                scaled_ = true;
            } else if (s != State::Pressed && scaled_) {
                t->set_localScale(restScale_);
                scaled_ = false;
            }
            break;
        }
        default: break;
    }
}

void Selectable::Select() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    EventSystem::current()->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    isPointerDown_ = true;
    EventSystem::current()->SetSelectedGameObject(gameObject());
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when not interactable, so a control disabled in mid-press does not stay down.
    isPointerDown_ = false;
    ApplyState(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    ApplyState(false);
}
void Selectable::OnSelect() {
    hasSelection_ = true;
    ApplyState(false);
}
void Selectable::OnDeselect() {
    hasSelection_ = false;
    ApplyState(false);
}

void Selectable::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("interactable", interactable_);
    int t = int(transition);
    v.Field("transition", t);
    // The visitor works on a plain int; a number outside 0 to 4 becomes ColorTint, so the cast
    // cannot yield an unknown transition.
    transition = t >= 0 && t <= 4 ? Transition(t) : Transition::ColorTint;
    v.Field("normalColor", colors.normalColor);
    v.Field("pressedColor", colors.pressedColor);
    v.Field("disabledColor", colors.disabledColor);
    v.Field("colorMultiplier", colors.colorMultiplier);
    v.Field("pressedScale", pressedScale);
    v.Field("targetGraphic", targetGraphic_);
    v.Asset("pressedSprite", spriteState.pressedSprite);
    v.Asset("disabledSprite", spriteState.disabledSprite);
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    if (auto* img = dynamic_cast<Image*>(targetGraphic_.get())) normalSprite_ = img->sprite();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // The flags go first, so the forced call cannot find a press and undoes a press scale. The -1
    // matches no state, so the next ApplyState on an active control is not skipped as unchanged.
    isPointerDown_ = isPointerInside_ = hasSelection_ = false;
    ApplyState(true);
    appliedState_ = -1;
}

// Canvas groups above may change without telling: the look follows within the frame.
void Selectable::Update() { ApplyState(false); }

}  // namespace engine
