/*
 * Keeps idle objects in one stack that two pairs of calls share: Push and Pop mark an idle object
 * by its position, UIPush and UIPop by its active flag. Both ways in go through Add and both ways
 * out through TakeTop, with the factory as the fallback. Pop changes nothing on the object it
 * takes, so one that went in by UIPush comes out of Pop still inactive.
 */
#include "framework/core/SceneObjectPool.h"

#include <algorithm>

#include "framework/core/ClonePool.h"

using engine::GameObject;

SceneObjectPool::SceneObjectPool(Factory factory) : NewObjectFunc_(std::move(factory)) {}

bool SceneObjectPool::Add(GameObject* o) {
    if (!o) return false;
    engine::Ref<GameObject> r(o);
    if (std::find(list.begin(), list.end(), r) != list.end()) return false;
    ClonePool::Quiet(o);
    list.push_back(r);
    return true;
}

// Discards handles of destroyed objects on the way down, so a null result means no live object was
// left.
GameObject* SceneObjectPool::TakeTop() {
    while (!list.empty()) {
        GameObject* o = list.back().get();
        list.pop_back();
        if (o) return o;
    }
    return nullptr;
}

void SceneObjectPool::Push(GameObject* o) {
    if (!Add(o)) return;
    o->transform()->set_position(ClonePool::Parking());
}

GameObject* SceneObjectPool::Pop() {
    if (GameObject* o = TakeTop()) return o;
    return NewObjectFunc_ ? NewObjectFunc_() : nullptr;
}

void SceneObjectPool::UIPush(GameObject* o) {
    if (!Add(o)) return;
    o->SetActive(false);
}

GameObject* SceneObjectPool::UIPop() {
    if (GameObject* o = TakeTop()) {
        o->SetActive(true);
        return o;
    }
    return NewObjectFunc_ ? NewObjectFunc_() : nullptr;
}

// Dead handles stay in the list until TakeTop reaches them, so the list's size may exceed this
// count.
int SceneObjectPool::Count() const {
    return int(
        std::count_if(list.begin(), list.end(), [](const engine::Ref<GameObject>& r) { return bool(r); }));
}

GameObject* SceneObjectPool::Peek() const {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (GameObject* o = it->get()) return o;
    return nullptr;
}
