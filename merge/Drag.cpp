/*
 * Carries a board tank from press to release. The press arms canMove and forgets the old target,
 * the trigger callbacks then record the slot or bin the tank stands in, and the release weighs
 * that record against the slot values in GroupMgr to pick one outcome. The slot values, the
 * objects in carDatas, the level signs and each tank's index describe one board, so an outcome
 * changes them together and then saves. Slots in a merge are marked busy and refuse presses and
 * drops.
 */
#include "merge/Drag.h"

#include <charconv>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "merge/CarObjectPool.h"
#include "merge/GroupMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(Drag)

namespace {

Ray PointerRay() {
    Camera* cam = Camera::main();
    return cam ? cam->ScreenPointToRay(Input::mousePosition()) : Ray{};
}

// A slot trigger's number, or -1 for a name that is none.
int SlotNumber(const std::string& name) {
    // The whole name has to be the number: "3a" parses as 3 but stops before the end, so it gives
    // -1.
    int n = -1;
    auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || p != name.data() + name.size() || n < 0 || n >= GroupMgr::kSlots) return -1;
    return n;
}

}  // namespace

void Drag::ReStart(int m_index) {
    index = m_index;
    targetIndex = 0;
    targetLevel = 0;
    TriggerType.clear();
}

// A number off the board counts as not busy and is never looked up.
bool Drag::Busy(GroupMgr& g, int slot) const { return slot >= 0 && slot < GroupMgr::kSlots && g.carDatas[slot].status; }

void Drag::SetLayer(int layer) {
    for (Transform* t : gameObject()->GetComponentsInChildren<Transform>(true)) t->gameObject()->set_layer(layer);
}

void Drag::Back() { transform()->set_position(old); }

void Drag::Update() { clickRay = PointerRay(); }

void Drag::OnMouseDown() {
    GroupMgr* g = GroupMgr::instance.get();
    if (!g || Busy(*g, index)) return;
    g->ShowDelete(true);
    clickRay = PointerRay();
    if (!Physics::Raycast(clickRay, clickPoint) || Util::IsPointerOverUI()) return;
    // What an earlier drop left behind names no target of this one.
    TriggerType.clear();
    targetIndex = 0;
    hasPlaneHit_ = false;
    SetLayer(kDragLayer);
    canMove = true;
    g->ShowSameLevel(index, g->Slot(index));
}

void Drag::OnMouseDrag() {
    GroupMgr* g = GroupMgr::instance.get();
    if (!g || Util::IsPointerOverUI() || Busy(*g, index)) return;
    clickRay = PointerRay();
    RaycastHit hit;
    if (Physics::Raycast(clickRay, hit, INFINITY, mask)) {
        posPoint = hit;
        hasPlaneHit_ = true;
    }
    // posPoint keeps the last hit, so the tank goes on towards it while the finger is off the
    // plane.
    if (!canMove || !hasPlaneHit_) return;
    Transform* t = transform();
    const Vector3 p = t->position();
    // Height is kept and only x and z follow. At speed 100 a frame of 0.02 s moves the tank 2
    // units at most.
    const Vector3 goal(posPoint.point.x, p.y, posPoint.point.z);
    t->set_position(Vec3::MoveTowards(p, goal, speed * Time::deltaTime()));
}

void Drag::OnTriggerEnter(Collider& other) {
    // Only the carried tank records triggers; one at rest ignores what passes over it.
    if (!canMove) return;
    GroupMgr* g = GroupMgr::instance.get();
    if (other.CompareTag("panel")) {
        const int n = SlotNumber(other.gameObject()->name());
        if (n < 0 || (g && Busy(*g, n))) return;
        TriggerType = other.gameObject()->name();
        targetIndex = n;
    } else if (other.CompareTag("delete")) {
        TriggerType = "delete";
    }
}

void Drag::OnTriggerExit(Collider& other) {
    if (!canMove) return;
    // Only leaving the recorded trigger clears it. If the next slot was entered before the last
    // one was left, the name has already changed and the late exit does nothing.
    if ((other.CompareTag("panel") && other.gameObject()->name() == TriggerType) ||
        (other.CompareTag("delete") && TriggerType == "delete"))
        TriggerType.clear();
}

void Drag::OnMouseUp() {
    GroupMgr* g = GroupMgr::instance.get();
    if (!g) return;
    // Home is the slot's centre, set before any path that may call Back.
    old = g->carDatas[index].panelPos;
    if (Util::IsPointerOverUI()) {
        if (canMove) Back();
        return;
    }
    if (Busy(*g, index) || !canMove) return;
    g->ShowDelete(false);
    canMove = false;
    SetLayer(0);
    g->HideSameLevel();
    // targetIndex is also 0 when no slot was entered, so these values count only after TriggerType
    // is checked below.
    targetLevel = g->Slot(targetIndex);
    level = g->Slot(index);
    targetCar.reset();
    if (targetLevel > 0) {
        carPos = g->carDatas[targetIndex].panelPos;
        targetCar = g->carDatas[targetIndex].carObject;
    }
    // The bin is tested first because targetIndex may still name a slot passed on the way. A
    // target of -1 holds a box, which can neither swap nor merge.
    if (TriggerType == "delete") {
        Recycle(*g);
    } else if (TriggerType.empty() || targetIndex == index || targetLevel == -1) {
        Back();
    } else if (targetLevel == 0) {
        Move(*g);
    } else if (targetLevel != level) {
        Swap(*g);
    } else if (level >= GroupMgr::kMaxLevel) {
        g->ShopMaxTip();
        Back();
    } else {
        Merge(*g);
    }
}

void Drag::Swap(GroupMgr& g) {
    const int from = index;
    g.ShowLevel(from, targetLevel);
    g.ShowLevel(targetIndex, level);
    transform()->set_position(carPos);
    g.carDatas[targetIndex].carObject = gameObject();
    g.SetSlot(targetIndex, level);
    g.SetSlot(from, targetLevel);
    index = targetIndex;
    if (GameObject* other = targetCar.get()) {
        other->transform()->set_position(old);
        g.carDatas[from].carObject = other;
        // The displaced tank must learn its new slot, or its next drag would change the wrong one.
        if (Drag* d = other->GetComponent<Drag>()) d->index = from;
    }
    g.Save();
}

void Drag::Move(GroupMgr& g) {
    // With level 0 this also makes the old slot forget the tank.
    g.ShowLevel(index, 0);
    g.ShowLevel(targetIndex, level);
    transform()->set_position(g.carDatas[targetIndex].panelPos);
    g.carDatas[targetIndex].carObject = gameObject();
    g.SetSlot(targetIndex, level);
    g.SetSlot(index, 0);
    index = targetIndex;
    g.Save();
}

void Drag::Recycle(GroupMgr& g) {
    const int from = index;
    // Read before the slot is emptied, since DeleteCar pays by level.
    const int value = g.Slot(from);
    if (CarObjectPool* pool = CarObjectPool::Instance()) pool->Return(gameObject());
    g.DeleteCar(from, value);
    g.SetSlot(from, 0);
    g.Save();
}

void Drag::Merge(GroupMgr& g) {
    // Two tanks of level 3 put 0 in from and 4 in to at once, while the objects follow after the
    // 0.2 s slide.
    const int from = index, to = targetIndex, made = targetLevel + 1;
    g.carDatas[from].status = true;
    g.carDatas[to].status = true;
    g.SetSlot(from, 0);
    g.SetSlot(to, made);
    if (AudioMgr* a = AudioMgr::Instance()) a->PlayOneShot("hechengAudio");
    g.ShowLevel(from, 0);
    // The callback runs later, so it holds references it can test and copies of the slot numbers,
    // not the fields.
    Ref<GameObject> self(gameObject());
    Ref<GameObject> other = targetCar;
    transform()->set_position(carPos - Vector3(1.0f, 0.0f, 0.0f));
    Tweens::Move(transform(), carPos, 0.2f);
    GameObject* o = other.get();
    auto finish = [self, other, from, to, made] {
        GroupMgr* mgr = GroupMgr::instance.get();
        CarObjectPool* pool = CarObjectPool::Instance();
        if (pool) {
            if (GameObject* a = self.get()) pool->Return(a);
            if (GameObject* b = other.get()) pool->Return(b);
        }
        if (!mgr) return;
        mgr->carDatas[to].carObject.reset();
        mgr->AddCar(to, made);
        mgr->carDatas[from].status = false;
        mgr->carDatas[to].status = false;
        mgr->Save();
    };
    if (o) {
        o->transform()->set_position(carPos + Vector3(1.0f, 0.0f, 0.0f));
        Tweens::Move(o->transform(), carPos, 0.2f).OnComplete(finish);
    } else {
        // Without a partner there is no slide to wait for; returning the tank to the pool also
        // kills the one just started.
        finish();
    }
}
