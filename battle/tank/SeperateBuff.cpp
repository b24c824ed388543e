/*
 * Keeps the line of helper tanks in Separations, from the first one made in Awake to the end of
 * the buff. CreateSeparation appends a helper and gives its SeparationView the object to follow:
 * the tank or its body for the first, the previous helper for the others. A SEPARATION_DAED event
 * takes a helper out through SeparationDead and DeadLater, and when none is left OnRemove ends the
 * buff.
 */
#include "battle/tank/SeperateBuff.h"

#include <algorithm>

#include "battle/buffs/SeparationView.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"

VT_REGISTER_COMPONENT(SeperateBuff)

using engine::GameObject;

namespace {

const PlayerModel* Record() { return BattleModel::Instance()->playerModel.get(); }

}  // namespace

void SeperateBuff::Awake() {
    EventMgr::AddEventListener(EventName::SEPARATION_DAED, this,
                               [this](const EventArg& e) { SeparationDead(e.AsGameObject()); });
    Separations.clear();
    // Found before OnInit, because the first helper is made there and is placed under this object.
    parent = GameObject::Find("GameMain");
    OnInit();
    isForever = true;
}

void SeperateBuff::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void SeperateBuff::OnInit() { CreateSeparation(); }

void SeperateBuff::CreateSeparation() {
    // Helpers destroyed elsewhere leave null entries; they would use up places in the limit, and
    // the last one could be taken as leader below.
    std::erase_if(Separations, [](const engine::Ref<GameObject>& h) { return !h; });
    if (int(Separations.size()) >= kMaxSeparations) return;
    auto* proto = engine::Resources::Load<GameObject>("Player/Player4");
    if (!proto) return;
    GameObject* o = engine::Instantiate(proto);
    o->set_tag("Untagged");
    auto* view = o->AddComponent<SeparationView>();
    const PlayerModel* record = Record();
    const int id = record ? record->Id : PlayerModel::kDefaultTankId;
    // Tank 101 moves its body, not its root: follow the body.
    GameObject* leader = gameObject();
    engine::Vector3 at = transform()->position();
    if (id == 101)
        if (engine::Transform* body = transform()->Find("caterpillar")) {
            leader = body->gameObject();
            at = body->position() + engine::Vector3(0.0f, 0.2f, 0.0f);
        }
    if (!Separations.empty()) {
        // Behind the last helper, in its place in the line: made on the body it would stand
        // in the tank (one unit from its leader already) or, made in the same frame as the
        // one before, drift to the left of it.
        leader = Separations.back().get();
        // One unit further along x: behind a helper at x = 1.5 the next starts at 2.5.
        at = leader->transform()->position() + engine::Vector3(1.0f, 0.0f, 0.0f);
    }
    o->transform()->set_position(at);
    view->player = leader;
    // The true keeps the world position just set, whatever the parent's own transform is.
    o->transform()->SetParent(parent ? parent->transform() : nullptr, true);
    Separations.emplace_back(o);
    // Taken after the append, so the first helper has Index 1.
    view->Index = int(Separations.size());
}

void SeperateBuff::CreateSeparations(int n) {
    for (int i = 0; i < n; ++i) CreateSeparation();
}

void SeperateBuff::ClearSeparations() {
    for (auto& h : Separations)
        if (h) engine::Destroy(h.get());
    // Empties the line without ending the buff: the component and its listener stay, and no death
    // event is sent.
    Separations.clear();
}

void SeperateBuff::Hide(GameObject* o) {
    if (!o) return;
    const PlayerModel* record = Record();
    if ((record ? record->level : 1) < 15) {
        for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>(true)) r->set_enabled(false);
    } else if (auto* skinned = o->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
        skinned->set_enabled(false);
    }
}

void SeperateBuff::SeparationDead(GameObject* o) {
    // A buff that is already ending starts no new death, since OnRemove deals with the helpers
    // still listed.
    if (!o || removed()) return;
    engine::Ref<GameObject> ref(o);
    if (std::find(Separations.begin(), Separations.end(), ref) == Separations.end()) return;
    StartCoroutine(DeadLater(ref));
}

engine::Coroutine SeperateBuff::DeadLater(engine::Ref<GameObject> o) {
    // Unlisted before the wait, so during the wreck's last second its place is free and a new
    // helper does not line up behind it.
    std::erase(Separations, o);
    if (auto* view = o->GetComponent<SeparationView>()) view->set_enabled(false);
    Hide(o.get());
    EventMgr::DispachEvent(EventName::CAR_DEAD_MODEL, EventArg(o->transform()));
    // Destroyed by the engine's clock, so the wreck goes even if this buff ends first.
    engine::Destroy(o.get(), 1.0f);
    co_await engine::WaitForSeconds(1.0f);
    // Checked after the wait, so a helper gained during that second keeps the buff alive.
    if (Separations.empty()) OnRemove();
}

void SeperateBuff::OnRemove() {
    // Two helpers dying within the same second can both find the list empty and arrive here;
    // BeginRemove decides whether the call goes on.
    if (!BeginRemove()) return;
    EventMgr::RemoveEventListener(EventName::SEPARATION_DAED, this);
    for (auto& h : Separations) {
        if (!h) continue;
        if (auto* view = h->GetComponent<SeparationView>()) view->set_enabled(false);
        Hide(h.get());
        engine::Destroy(h.get());
    }
    Separations.clear();
    BuffMgr::RemoveBuff(this);
    // Destroys this component, not the tank that carries it.
    engine::Destroy(this);
}
