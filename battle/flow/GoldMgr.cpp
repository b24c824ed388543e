/*
 * Makes coins and gold toasts from one shared clone pool and takes them back. CreateGold gets a
 * coin through Get and puts it on the live list, and RemoveGold or ClearGold sends it back. Toasts
 * are on no list: CreateGoldToast starts their tweens, and the end of the rise returns them. Both
 * ways back meet in Pool, which ends the tweens before the object turns idle. The pool is static
 * and outlives the component, while the instance follows Awake and OnDestroy.
 */
#include "battle/flow/GoldMgr.h"

#include <algorithm>
#include <string>

#include "battle/items/GoldView.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "battle/flow/BattleModel.h"

VT_REGISTER_COMPONENT(GoldMgr)

using engine::GameObject;
using engine::Vector3;

engine::Ref<GoldMgr> GoldMgr::instance;
ClonePool GoldMgr::pool;

namespace {

// The toast's text colour as the template has it; a pooled toast faded to clear.
const engine::Color kToastColor{1.0f, 0.86f, 0.25f, 1.0f};

}  // namespace

void GoldMgr::Awake() {
    instance = this;
    parent = GameObject::Find("GameMain");
}

void GoldMgr::OnDestroy() {
    // Cleared only while it still points here, so a manager that woke earlier than this one's end
    // keeps its place.
    if (instance.get() == this) instance.reset();
}

GoldView* GoldMgr::CreateGold(const Vector3& pos) {
    const float r = engine::Random::Range(0.06f, 0.08f);
    const float speedx = engine::Random::Range(0, 2) == 1 ? r : -r;
    // The integer draw gives 0, 1 or 2, so the upward speed is 0.03, 0.05 or 0.07.
    const float speedy = 0.03f + 0.02f * float(engine::Random::Range(0, 3));
    GameObject* o = Get("Gold");
    if (!o) return nullptr;
    auto* view = o->GetComponent<GoldView>();
    if (!view) {
        engine::Debug::LogError("GoldMgr.CreateGold: the coin template has no GoldView");
        // The coin is not on the live list yet, so Return is enough here.
        Return(o);
        return nullptr;
    }
    view->speedx = speedx;
    view->Speedy(speedy);
    // ClearGold leaves this flag set on the coins it pools, so a reused coin has to be revived.
    view->dead = false;
    view->type = 103;
    view->Init();
    engine::Transform* t = o->transform();
    t->set_position(Vector3(pos.x, pos.y, engine::Random::Range(-2.5f, 4.0f)));
    t->set_rotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    golds.emplace_back(o);
    return view;
}

GameObject* GoldMgr::Get(std::string_view templateName) {
    GameObject* o = pool.Get("Gold/", templateName, parent ? parent->transform() : nullptr);
    if (!o) engine::Debug::LogError("GoldMgr.Get: no template Gold/" + std::string(templateName));
    return o;
}

void GoldMgr::Pool(GameObject* o, float scale) {
    // The idle check makes a second return harmless: the object is not parked or listed as idle
    // twice.
    if (!o || pool.IsIdle(o)) return;
    // A coin cleared in flight, a toast still rising: their tweens end here.
    engine::Tweens::Kill(o->transform());
    // The text has tweens of its own, which killing those of the transform does not reach.
    if (auto* text = o->GetComponentInChildren<engine::TextMesh>(true)) engine::Tweens::Kill(text);
    pool.Return(o, parent ? parent->transform() : nullptr, ClonePool::Parking(), Vector3(scale));
}

void GoldMgr::Return(GameObject* o) { Pool(o, 1.0f); }

void GoldMgr::ReturnToast(GameObject* o) { Pool(o, kToastScale); }

void GoldMgr::RemoveGold(GameObject* o) {
    Return(o);
    // Removes by identity and does nothing when the coin is no longer listed, as happens when
    // ClearGold has popped it first.
    std::erase(golds, engine::Ref<GameObject>(o));
}

void GoldMgr::ClearGold() {
    GoldMgr* m = Instance();
    if (!m) return;
    while (!m->golds.empty()) {
        // The reference is copied before the pop, and the pop comes first, so the loop ends even
        // when an entry's object is already gone.
        engine::Ref<GameObject> o = m->golds.back();
        m->golds.pop_back();
        if (!o) continue;
        if (auto* view = o->GetComponent<GoldView>()) view->dead = true;
        m->RemoveGold(o.get());
    }
}

GameObject* GoldMgr::CreateGoldToast(int gold, const Vector3& pos) {
    GameObject* o = Get("GoldToast");
    if (!o) return nullptr;
    engine::Transform* t = o->transform();
    t->SetParent(parent ? parent->transform() : nullptr, false);
    t->set_position(pos);
    // A pooled toast comes back at scale 0.08, so each reuse starts from there and shows at 0.104
    // instead of growing by 1.3 every time.
    t->set_localScale(t->localScale() * 1.3f);
    t->set_eulerAngles(Vector3(0.0f, 0.0f, 11.0f));
    engine::TextMesh* text = o->GetComponentInChildren<engine::TextMesh>(true);
    if (text) {
        text->text = "+" + std::to_string(gold);
        text->color = kToastColor;  // a reused toast had faded out
    }

    // Whole numbers from 15 to 29, which makes the rise 1.5 to 2.9 units.
    const float c = float(engine::Random::Range(15, 30));
    engine::Ref<GameObject> self(o);
    // The rise decides when the toast ends. The callback holds a reference and asks for the
    // manager anew, since either can be gone after 1.4 seconds.
    engine::Tweens::MoveY(t, pos.y + c / 10.0f, 1.4f).OnComplete([self] {
        if (self)
            if (GoldMgr* m = Instance()) m->ReturnToast(self.get());
    });
    // Two swings of 0.7 seconds fill the 1.4 seconds of the rise. The target lets Pool end the
    // sway through the transform.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Rotate(t, Vector3(0.0f, 0.0f, -11.0f), 0.7f))
        .Append(engine::Tweens::Rotate(t, Vector3(0.0f, 0.0f, 11.0f), 0.7f))
        .SetTarget(t);
    if (text) {
        auto get = [](engine::TextMesh& m) { return m.color; };
        auto set = [](engine::TextMesh& m, engine::Color v) { m.color = v; };
        // Six flashes of 0.2 seconds and a fade of 0.2 also make 1.4 seconds. The even number of
        // yoyo loops ends on the starting colour, so the fade begins from it and not from red.
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::TargetTo(text, get, set, engine::Color::Red(), 0.2f)
                        .SetLoops(6, engine::LoopType::Yoyo))
            .Append(engine::Tweens::TargetTo(
                text, [](engine::TextMesh& m) { return m.color.a; },
                [](engine::TextMesh& m, float a) { m.color.a = a; }, 0.0f, 0.2f))
            .SetTarget(text);
    }
    return o;
}

void GoldMgr::CreateBallGold(const Vector3& pos) {
    // Kept for the ball coins' screen point; nothing consumes it.
    if (BattleModel* m = BattleModel::Instance())
        if (engine::Camera* cam = m->MainCamera.get()) (void)cam->WorldToScreenPoint(pos);
}
