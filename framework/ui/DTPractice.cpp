/*
 * Hooks press and release on the object's EventTrigger in Start and tweens the scale over 0.1 s;
 * without a trigger it does nothing.
 */
#include "framework/ui/DTPractice.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventTrigger.h"

using namespace engine;

VT_REGISTER_COMPONENT(DTPractice)

void DTPractice::Start() {
    auto* trigger = GetComponent<EventTrigger>();
    if (!trigger) return;
    Ref<Transform> self = transform();
    // The Ref lets a late event find the transform gone.
    trigger->AddListener(EventTriggerType::PointerDown, [self](PointerEventData&) {
        if (Transform* t = self.get()) Tweens::Scale(t, 1.05f, 0.1f);
    });
    trigger->AddListener(EventTriggerType::PointerUp, [self](PointerEventData&) {
        if (Transform* t = self.get()) Tweens::Scale(t, 1.0f, 0.1f);
    });
}
