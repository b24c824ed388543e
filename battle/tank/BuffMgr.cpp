/*
 * Grants, tracks and ends the tank's buffs, and hands out the item pickups. AddBuff gets a
 * component through GetBuff, which answers from the name table or attaches a new one; the list
 * then decides between first start and restart. A buff leaves both containers when its OnRemove
 * calls RemoveBuff, so the bulk removals only call OnRemove. Items follow their own path from pool
 * to propsList and back, and since both are static, that path does not depend on one manager
 * living on.
 */
#include "battle/tank/BuffMgr.h"

#include <algorithm>

#include "battle/buffs/BaseBuff.h"
#include "battle/items/BattleItemView.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "framework/core/TaskCheck.h"

VT_REGISTER_COMPONENT(BuffMgr)

using engine::GameObject;

engine::Ref<BuffMgr> BuffMgr::instance;
ClonePool BuffMgr::propsPool;

namespace {

// A reference can still resolve while its component is being destroyed, so the flag is tested too;
// otherwise a dying buff would be handed out or restarted.
bool Alive(const engine::Ref<BaseBuff>& b) { return b && !b->destroying_; }

}  // namespace

void BuffMgr::Awake() {
    instance = this;
    buffs.clear();
    parent = GameObject::Find("GameMain");
    propsList.clear();  // items of an earlier scene are gone with it
}

void BuffMgr::OnDestroy() {
    // Clears the pointer only if it still names this manager: a newer one may have taken it in its
    // Awake, and must stay reachable.
    if (instance.get() == this) instance.reset();
    propsList.clear();
}

void BuffMgr::Prune() {
    std::erase_if(buffs, [](const engine::Ref<BaseBuff>& b) { return !Alive(b); });
    // erase gives back the next valid iterator, so the loop steps forward itself only over entries
    // it keeps.
    for (auto it = buffDict.begin(); it != buffDict.end();)
        it = Alive(it->second) ? std::next(it) : buffDict.erase(it);
}

void BuffMgr::AddBuff(std::string_view buffType) {
    BuffMgr* m = instance.get();
    if (!m) {
        engine::Debug::LogWarning("BuffMgr.AddBuff: no buff manager for " + std::string(buffType));
        return;
    }
    BasePlayer* player = PlayerMgr::Player();
    if (!player || player->gameObject()->isDestroying()) {
        engine::Debug::LogWarning("BuffMgr.AddBuff: no tank for " + std::string(buffType));
        return;
    }
    // Prunes before the lookup, so a buff that died without RemoveBuff cannot pass for a running
    // one and swallow the pickup.
    m->Prune();
    GameObject* object = player->gameObject();
    BaseBuff* buff = GetBuff(buffType, object);
    if (!buff) return;
    buff->type = std::string(buffType);
    engine::Ref<BaseBuff> ref(buff);
    // A component just made by GetBuff is not listed yet and goes to the push below; one found
    // here was already running. The tank is then checked for its own copy, because the listed buff
    // may sit on another object.
    if (std::find(m->buffs.begin(), m->buffs.end(), ref) != m->buffs.end()) {
        if (object->GetComponent(buffType)) buff->OnInit();  // a restart
        else object->AddComponent(buffType);                // starts itself, unlisted
    } else {
        m->buffs.push_back(ref);
    }
    // Reached by first pickups and restarts alike, but not by the early returns: a failed pickup
    // does not count for a task.
    TaskCheck::Get().CheckAcquireBuff(buffType);
}

BaseBuff* BuffMgr::GetBuff(std::string_view buffType, GameObject* object) {
    BuffMgr* m = instance.get();
    if (!m || !object) return nullptr;
    auto it = m->buffDict.find(buffType);
    // A live entry is returned whatever object it sits on; `object` matters only when a new
    // component has to be made.
    if (it != m->buffDict.end() && Alive(it->second)) return it->second.get();
    engine::Component* c = object->AddComponent(buffType);
    auto* buff = dynamic_cast<BaseBuff*>(c);
    if (!buff) {
        // The name may belong to a component that is no buff. It has been attached by now, so it
        // is taken off again before the call fails.
        if (c) engine::Destroy(c);
        engine::Debug::LogError("BuffMgr.GetBuff: no buff class " + std::string(buffType));
        return nullptr;
    }
    // Overwrites an entry that is present but dead; a plain insert would keep the dead one.
    m->buffDict.insert_or_assign(std::string(buffType), engine::Ref<BaseBuff>(buff));
    return buff;
}

void BuffMgr::RemoveBuff(BaseBuff* buff) {
    BuffMgr* m = instance.get();
    if (!m || !buff) return;
    engine::Ref<BaseBuff> ref(buff);
    std::erase(m->buffs, ref);
    // Only its own entry: an unlisted extra copy ending must not unmap the listed one.
    auto it = m->buffDict.find(buff->type);
    if (it != m->buffDict.end() && (it->second == ref || !Alive(it->second))) m->buffDict.erase(it);
}

void BuffMgr::RemoveAllBuff(bool isForce) {
    BuffMgr* m = instance.get();
    if (!m) return;
    m->Prune();
    // Each OnRemove takes its buff off the list, so walk a copy.
    const std::vector<engine::Ref<BaseBuff>> copy = m->buffs;
    // Liveness is tested again for each element, as the OnRemove of an earlier buff may have ended
    // a later one in the copy.
    for (const auto& b : copy)
        if (Alive(b) && (isForce || !b->isForever)) b->OnRemove();
}

bool BuffMgr::BuffExit(std::string_view name) {
    BuffMgr* m = instance.get();
    if (!m) return false;
    for (const auto& b : m->buffs)
        if (Alive(b) && b->type == name) return true;
    return false;
}

void BuffMgr::ListBuff(BaseBuff* buff, std::string_view buffType) {
    BuffMgr* m = instance.get();
    if (!m || !buff) return;
    m->Prune();
    buff->type = std::string(buffType);
    engine::Ref<BaseBuff> ref(buff);
    if (std::find(m->buffs.begin(), m->buffs.end(), ref) == m->buffs.end()) m->buffs.push_back(ref);
    // The newest buff takes over the name, while an older one of that name keeps its place in the
    // list until its own OnRemove.
    m->buffDict.insert_or_assign(std::string(buffType), ref);
}

void BuffMgr::RemoveBuffsOf(const GameObject* tank) {
    BuffMgr* m = instance.get();
    if (!m || !tank) return;
    m->Prune();
    const std::vector<engine::Ref<BaseBuff>> copy = m->buffs;
    // Ends permanent buffs as well, since isForever is not consulted; buffs sitting on other
    // objects stay.
    for (const auto& b : copy)
        if (Alive(b) && b->gameObject() == tank) b->OnRemove();
}

BattleItemView* BuffMgr::CreatProps(std::string_view buffType) {
    BuffMgr* m = instance.get();
    if (!m) return nullptr;
    engine::Transform* p = m->parent ? m->parent->transform() : nullptr;
    GameObject* o = propsPool.Get("BattleItem/", "BattleItem", p);
    if (!o) {
        engine::Debug::LogError("BuffMgr.CreatProps: no item template BattleItem/BattleItem");
        return nullptr;
    }
    auto* view = o->GetComponent<BattleItemView>();
    if (!view) {
        engine::Debug::LogError("BuffMgr.CreatProps: the item template has no BattleItemView");
        // Hands the unusable copy back, so that it is not left lying in the scene outside both
        // pool and list.
        propsPool.Return(o, p);
        return nullptr;
    }
    // Set on each take, because a reused item comes out of the pool at scale 1.
    o->transform()->set_localScale(engine::Vector3(1.5f));
    view->Type(buffType);
    view->OnInit();
    // Listed only once complete, so the failure paths above have nothing to undo.
    propsList.emplace_back(o);
    return view;
}

void BuffMgr::RemoveProps(GameObject* o) {
    if (!o) return;
    BuffMgr* m = instance.get();
    // Without a manager the item still goes back to the pool, only with no parent to hang it
    // under.
    engine::Transform* p = m && m->parent ? m->parent->transform() : nullptr;
    propsPool.Return(o, p);
    std::erase(propsList, engine::Ref<GameObject>(o));
}

void BuffMgr::ClearProps() {
    // RemoveProps shrinks the list: take it first.
    const std::vector<engine::Ref<GameObject>> copy = std::move(propsList);
    propsList.clear();
    for (const auto& o : copy)
        if (o) RemoveProps(o.get());
}
