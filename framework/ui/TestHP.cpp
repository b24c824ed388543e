/*
 * Keeps a slider over a moving object: Start caches the slider, its rectangle and the parent's
 * canvas, and Update projects the target's world position to the screen, then into the canvas's
 * local space, and adds offsetPos.
 */
#include "framework/ui/TestHP.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

VT_REGISTER_COMPONENT(TestHP)

void TestHP::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("target", target);
    v.Field("cam", cam);
    v.Field("offsetPos", offsetPos);
    v.Field("value", value);
    v.Field("maxValue", maxValue);
}

void TestHP::Start() {
    hpSlider = GetComponent<Slider>();
    rectTransform = RectTransform::Of(gameObject());
    Transform* parent = transform()->parent();
    // Only the direct parent is searched, so the slider must sit right under the object with the
    // Canvas or Update does nothing.
    mCanvas = parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr;
    value = maxValue;
    // Full by the slider's own maximum, not by this component's maxValue.
    if (Slider* s = hpSlider.get()) s->set_value(s->maxValue());
}

void TestHP::Update() {
    Transform* t = target.get();
    if (!t || !cam) return;
    Camera* main = Camera::main();
    Canvas* canvas = mCanvas.get();
    RectTransform* self = rectTransform.get();
    if (!main || !canvas || !self) return;
    const Vector3 sp = main->WorldToScreenPoint(t->position());
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas->rectTransform(), Vector2(sp), canvas->worldCamera(),
                                                               local))
        self->set_anchoredPosition(local + offsetPos);
}
