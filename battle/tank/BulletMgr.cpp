/*
 * Runs the life of a bullet: CreateBullet takes one from the pool, initialises it and lists it;
 * RemoveBullet unlists it, tells it to die and parks it again. The live list decides who may be
 * removed, so repeated hits on one bullet do no harm. The pool is static and outlasts the manager,
 * whereas the list and the volley table belong to the instance.
 */
#include "battle/tank/BulletMgr.h"

#include <algorithm>

#include "battle/tank/BulletBase.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticResets.h"

VT_REGISTER_COMPONENT(BulletMgr)

using engine::GameObject;
using engine::Ref;

Ref<BulletMgr> BulletMgr::instance;
ClonePool BulletMgr::pool;

// FireNum 5 reads the fifth row, {1, 3, 1}: three bullets, the middle one three times as strong.
// Rows hold at most five entries, each from 1 to 4, which is what the tank's fan angles and the
// NormalBullet materials cover; a longer row or larger multiple needs those extended too.
BulletMgr::BulletMgr()
    : combination{
          {1},             {2},             {3},             {1, 1},          {1, 3, 1},       {2, 2, 2},
          {2, 3, 2},       {2, 2, 2, 2},    {1, 2, 3, 2, 1}, {2, 2, 2, 2, 2}, {1, 3, 3, 3, 1}, {2, 3, 2, 3, 2},
          {2, 3, 3, 3, 2}, {3, 3, 2, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 4, 3, 3}, {3, 4, 3, 4, 3}, {3, 4, 4, 4, 3},
      } {}

void BulletMgr::Awake() {
    instance = this;
    parent = GameObject::Find("GameMain");
}

void BulletMgr::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

std::span<const int> BulletMgr::Pattern(int fireNum) {
    BulletMgr* m = Instance();
    if (!m || fireNum < 1 || fireNum > int(m->combination.size())) return {};
    // The span points into the table itself, so it must not be kept across a change to
    // `combination`. FireNum 18 gives index 17, the last row.
    return m->combination[size_t(fireNum - 1)];
}

GameObject* BulletMgr::Get(std::string_view name) {
    BulletMgr* m = Instance();
    engine::Transform* p = m && m->parent ? m->parent->transform() : nullptr;
    return pool.Get("Bullet/", name, p);
}

GameObject* BulletMgr::Return(GameObject* o) {
    if (!o) return nullptr;
    BulletMgr* m = Instance();
    engine::Transform* p = m && m->parent ? m->parent->transform() : nullptr;
    // Clears the tilt of an angled bullet. NormalBullet sets a rotation only for a nonzero angle,
    // so without this a reused straight bullet would rise tilted.
    if (pool.Return(o, p, Parking(), BulletScale()))
        o->transform()->set_localRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    return o;
}

BulletBase* BulletMgr::CreateBullet(std::string_view name, float multiple, float angle) {
    BulletMgr* m = Instance();
    if (!m) {
        engine::Debug::LogError("BulletMgr: no bullet manager in the scene");
        return nullptr;
    }
    GameObject* o = Get(name);
    if (!o) {
        engine::Debug::LogError("BulletMgr: no bullet template Bullet/" + std::string(name));
        return nullptr;
    }
    auto* bullet = o->GetComponent<BulletBase>();
    if (!bullet) {
        engine::Debug::LogError("BulletMgr: template Bullet/" + std::string(name) + " has no bullet component");
        // Return, not RemoveBullet: the object is not listed yet, and RemoveBullet would ignore
        // it.
        Return(o);
        return nullptr;
    }
    o->transform()->set_localScale(BulletScale());
    bullet->OnInit(multiple, angle);
    m->bullets.push_back(o);
    return bullet;
}

bool BulletMgr::IsLive(const GameObject* o) {
    BulletMgr* m = Instance();
    if (!m || !o) return false;
    Ref<GameObject> r(o);
    return std::find(m->bullets.begin(), m->bullets.end(), r) != m->bullets.end();
}

void BulletMgr::RemoveBullet(GameObject* o) {
    BulletMgr* m = Instance();
    if (!m || !o) return;
    Ref<GameObject> r(o);
    auto it = std::find(m->bullets.begin(), m->bullets.end(), r);
    if (it == m->bullets.end()) return;
    // Unlisted before OnDie and Return, so a nested removal of the same bullet finds nothing and
    // cannot file it as idle twice.
    m->bullets.erase(it);
    if (auto* bullet = o->GetComponent<BulletBase>()) bullet->OnDie();
    Return(o);
}

// Neither OnDie nor Return is called here: the object keeps its place and its state, and a later
// RemoveBullet on it does nothing.
bool BulletMgr::Unlist(const GameObject* o) {
    BulletMgr* m = Instance();
    if (!m || !o) return false;
    auto it = std::find(m->bullets.begin(), m->bullets.end(), Ref<GameObject>(o));
    if (it == m->bullets.end()) return false;
    m->bullets.erase(it);
    return true;
}

void BulletMgr::ClearBullet() {
    BulletMgr* m = Instance();
    if (!m) return;
    // The list is swapped out first (both keep their capacity, so nothing allocates): an
    // OnDie that looks at the live list sees it empty, never half walked.
    std::swap(m->bullets, m->clearing_);
    for (auto& r : m->clearing_) {
        GameObject* o = r.get();
        if (!o) continue;
        if (auto* bullet = o->GetComponent<BulletBase>()) bullet->OnDie();
        Return(o);
    }
    // Empties the list but keeps its storage, which becomes the live list's at the next swap.
    m->clearing_.clear();
}

// OnDestroy leaves the pool alone, so it is emptied here with the other static state.
VT_STATIC_RESET([] { BulletMgr::pool.Clear(); });
