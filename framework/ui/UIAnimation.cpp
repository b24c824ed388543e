#include "framework/ui/UIAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace engine;

VT_REGISTER_COMPONENT(UIAnimation)

void UIAnimation::SlipInfo(const std::vector<Transform*>& transforms, float uiSpeed, float uiTime) {
    StopCoroutine(slipInfoRoutine);
    slipInfoRoutine = {};
    uiAllTransforms.clear();
    for (Transform* t : transforms) uiAllTransforms.emplace_back(t);
    slipInfoRoutine = StartCoroutine(Slip(uiSpeed, uiTime));
}

Coroutine UIAnimation::Slip(float uiSpeed, float uiTime) {
    // Index walk: the list may be replaced by a later SlipInfo, which stops this routine first.
    for (size_t i = 0; i < uiAllTransforms.size(); ++i) {
        if (Transform* t = uiAllTransforms[i].get()) Tweens::LocalMoveX(t, 0.0f, uiSpeed);
        co_await WaitForSeconds(uiTime);
    }
}

void UIAnimation::Exit() {
    StopCoroutine(slipInfoRoutine);
    slipInfoRoutine = {};
    for (auto& ref : uiAllTransforms) {
        Transform* t = ref.get();
        if (!t) continue;
        // Rewound, then dropped: a rewound slide would otherwise sit paused for good.
        Tweens::Rewind(t);
        Tweens::Kill(t);
        Vector3 p = t->localPosition();
        p.x = 0.0f;
        t->set_localPosition(p);
    }
}
