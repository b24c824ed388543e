/*
 * Runs a burst of coins as a coroutine: OnGoldCreate starts Fly, which spawns coins one at a time
 * under this transform and leaves each to its own tweens. One tween carries the coin to endPoint
 * while another swings its child sideways; the end of the swing destroys the coin, so the
 * coroutine keeps no list of them.
 */
#include "framework/ui/CollectAnimation.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Util.h"

using namespace engine;

VT_REGISTER_COMPONENT(CollectAnimation)

void CollectAnimation::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("createAmount", createAmount);
    v.Field("IntervalTime", IntervalTime);
    v.Field("Time", Time);
    v.Field("endPoint", endPoint);
    v.Field("InterValX", InterValX);
    v.Field("obj", obj);
    v.Field("objConvergePoint", objConvergePoint);
}

void CollectAnimation::OnGoldCreate() { StartCoroutine(Fly()); }

namespace {
Tween AnchorMove(RectTransform* rt, const Vector2& to, float duration) {
    return Tweens::TargetTo(
        rt, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 p) { r.set_anchoredPosition(p); }, to, duration);
}
}  // namespace

Coroutine CollectAnimation::Fly() {
    createResidue = createAmount;
    while (createResidue > 0) {
        GameObject* proto = Resources::Load<GameObject>("Gold/m_gold");
        if (!proto) {
            Debug::LogError("CollectAnimation: the coin template \"Gold/m_gold\" cannot be loaded");
            co_return;
        }
        GameObject* coin = Instantiate(proto, transform(), false);
        AnchorMove(RectTransform::Of(coin), endPoint, Time);
        // The callback holds a Ref, since the coin may already be destroyed when the swing ends.
        Ref<GameObject> coinRef = coin;
        Transform* fly = coin->transform()->Find("gold_fly");
        if (fly) {
            const int r = Util::Random(-InterValX, InterValX);
            // Out and back at half of Time each: 0.2 + 0.2 s fills the default 0.4 s flight, so
            // the coin goes as it arrives.
            AnchorMove(RectTransform::Of(fly->gameObject()), Vector2(float(r), 0.0f), Time * 0.5f)
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete([coinRef] {
                    if (GameObject* g = coinRef.get()) Destroy(g);
                });
        } else {
            Destroy(coin, Time);  // a template without its wobbling child still goes away
        }
        --createResidue;
        co_await WaitForSeconds(IntervalTime);
    }
}
