#pragma once
// The coins of the battle field and their "+5" toasts. One component of the battle scene,
// reached through Instance(); coins and toasts share one pool. A returned object's tweens and
// routines end, so a coin cleared in flight stops where it is and is pooled once.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/ClonePool.h"

class GoldView;

class GoldMgr : public engine::MonoBehaviour {
    VT_COMPONENT(GoldMgr)
public:
    static constexpr float kToastScale = 0.08f;  // a pooled toast's scale

    // The scene's coin manager; null before the battle scene made one.
    static GoldMgr* Instance() { return instance.get(); }
    static engine::Ref<GoldMgr> instance;
    // Idle coins and toasts by object name; lives for the whole run.
    static ClonePool pool;

    std::vector<engine::Ref<engine::GameObject>> golds;  // live coins
    engine::Ref<engine::GameObject> parent;              // "GameMain"

    void Awake() override;
    void OnDestroy() override;

    // Throws one coin at `pos` in a random direction and height, at a random depth.
    GoldView* CreateGold(const engine::Vector3& pos);
    // An idle object of that template, else a new copy of "Gold/" + name under "GameMain".
    engine::GameObject* Get(std::string_view templateName);
    // Pooled, parked, scale 1 (a coin) or kToastScale (a toast). Twice does nothing.
    void Return(engine::GameObject* o);
    void ReturnToast(engine::GameObject* o);
    // Pooled and off the live list.
    void RemoveGold(engine::GameObject* o);
    // Every live coin, last first, ends and goes back to the pool.
    static void ClearGold();
    // The floating "+gold" text at `pos`: it rises, sways, flashes red and fades.
    engine::GameObject* CreateGoldToast(int gold, const engine::Vector3& pos);
    // The screen point of a ball's coin; nothing uses the result.
    void CreateBallGold(const engine::Vector3& pos);

private:
    void Pool(engine::GameObject* o, float scale);
};
