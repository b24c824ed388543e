/*
 * Flips a boolean on a click and mirrors it into the alpha of a linked graphic's tint. Clicks and
 * the public setters all go through Set, which ignores a write of the value already held, so
 * listeners hear of real changes alone.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(Toggle)

void Toggle::set_graphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) {
        Color t = g->tint();
        t.a = isOn_ ? 1.0f : 0.0f;
        g->set_tint(t);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // The graphic is updated before the event, so a listener already sees the new look.
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn_, true);
}

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Fields hands isOn_ to the visitor directly, past Set, so the tint is brought in line here.
    ShowGraphic();
}

}  // namespace engine
