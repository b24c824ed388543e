/*
 * Scales a set of objects over 0.1 s on press and back on release, through listeners added in
 * Awake to the object's EventTrigger.
 */
#include "framework/ui/ShrinkPractice.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventTrigger.h"

using namespace engine;

VT_REGISTER_COMPONENT(ShrinkPractice)

void ShrinkPractice::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("targetVect", targetVect);
    v.Field("targetTran", targetTran);
}

void ShrinkPractice::Awake() {
    auto* trigger = GetComponent<EventTrigger>();
    if (!trigger) return;
    // Targets and scale are copied here, so later changes to the fields do not reach the
    // listeners.
    std::vector<Ref<GameObject>> targets = targetTran;
    if (targets.empty()) targets.emplace_back(gameObject());
    const Vector3 down = targetVect;
    auto scaleAll = [targets](const Vector3& to) {
        for (const Ref<GameObject>& g : targets)
            if (GameObject* go = g.get()) Tweens::Scale(go->transform(), to, 0.1f);
    };
    trigger->AddListener(EventTriggerType::PointerDown, [scaleAll, down](PointerEventData&) { scaleAll(down); });
    // Release goes to scale 1, whatever the scale was before.
    trigger->AddListener(EventTriggerType::PointerUp, [scaleAll](PointerEventData&) { scaleAll(Vector3(1.0f)); });
}
