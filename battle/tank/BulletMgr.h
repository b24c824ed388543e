#pragma once
// The bullet manager: the volley table, the live bullets and their pool. Bullets are never
// destroyed in play; a removed one is parked far outside the field until it is reused.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "framework/core/ClonePool.h"

class BulletBase;

class BulletMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BulletMgr)
public:
    BulletMgr();
    BulletMgr(const BulletMgr&) = default;

    static engine::Ref<BulletMgr> instance;
    static BulletMgr* Instance() { return instance.get(); }

    // Where idle bullets wait, and the size every bullet is given.
    static engine::Vector3 Parking() { return engine::Vector3(20000.0f); }
    static engine::Vector3 BulletScale() { return engine::Vector3(0.2f, 0.4f, 0.4f); }

    // The volley table: row k holds the bullet multiples of FireNum k + 1, left to right.
    std::vector<std::vector<int>> combination;
    // Live bullets in creation order.
    std::vector<engine::Ref<engine::GameObject>> bullets;
    engine::Ref<engine::GameObject> parent;  // "GameMain"
    // Idle bullets by object name; lives for the whole run.
    static ClonePool pool;

    void Awake() override;
    void OnDestroy() override;

    // The multiples of a FireNum; empty when it has no row (outside 1..18) or there is no
    // manager.
    static std::span<const int> Pattern(int fireNum);

    // A bullet of that kind from the pool, sized and initialised, listed live. The caller
    // places it and sets DesX and FirePower. Null (logged) when the kind has no template.
    static BulletBase* CreateBullet(std::string_view name, float multiple, float angle);
    // Takes a live bullet out of play. A bullet that is not live (already removed, or never
    // ours) is left alone, so two receivers hitting it in one step return it once.
    static void RemoveBullet(engine::GameObject* o);
    // Takes a bullet off the live list without returning it (the older bullet view does this
    // when a shield stops it). False when it was not live.
    static bool Unlist(const engine::GameObject* o);
    // Removes every live bullet.
    static void ClearBullet();

    // The pool idiom: an idle bullet of that template, else a new copy under "GameMain".
    static engine::GameObject* Get(std::string_view name);
    // Parks the object (rotation cleared, bullet scale) and files it as idle.
    static engine::GameObject* Return(engine::GameObject* o);

    static bool IsLive(const engine::GameObject* o);
    int LiveCount() const { return int(bullets.size()); }

private:
    std::vector<engine::Ref<engine::GameObject>> clearing_;
};
