#pragma once
// Short particle effects by name, recycled through one pool keyed by the copies' name
// ("<template>(Clone)"); the coloured explosion of a destroyed ball (at most ten alive); the
// mucus ball's splash pictures on the canvas.
//
// An effect handed out is either returned by its timer (time != 0) or by its caller
// (RemoveEffect). Returning an object that is already idle does nothing, a timer whose object
// was destroyed does nothing, and a timer never takes back an object that has been returned
// and handed out again since it was started.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/ClonePool.h"

namespace engine {
class Canvas;
}

class EffectMgr : public engine::MonoBehaviour {
    VT_COMPONENT(EffectMgr)
public:
    static EffectMgr* Instance() { return instance.get(); }
    static void set_Instance(EffectMgr* m) { instance = m; }

    // Idle effects and explosions of the whole run.
    static inline ClonePool pool;

    engine::Ref<engine::GameObject> parent;   // "GameMain"
    engine::Ref<engine::GameObject> UILayer;  // the canvas object
    engine::Ref<engine::Canvas> m_canvas;
    std::map<std::string, engine::GameObject*, std::less<>> effectPathDict;  // templates by effect name
    engine::GameObject* explosionTemplate = nullptr;
    std::array<engine::Color, 4> explosionColors{};
    int explosionCount = 0;
    int maxExplosion = 10;

    void Awake() override;

    // A playing copy of the named effect, or null when there is no such effect. time != 0:
    // back in the pool that many seconds later; 0: the caller returns it. With obj: a child of
    // obj (world placement kept) on obj's render layer.
    engine::GameObject* CreateEffect(std::string_view templateName, float time, engine::GameObject* obj = nullptr);
    // Parks `o` in the pool under its own name; stops its emission. Returns `o`.
    engine::GameObject* RemoveEffect(engine::GameObject* o);
    // Null when ten explosions are alive.
    engine::GameObject* CreateExplosion(const engine::Vector3& pos, int level);
    // count 1..4 picks the splash picture; 0 a random one of 1..3.
    void CreateJet(const engine::Vector3& pos, int count);

    engine::Coroutine DelayRemove(float time, engine::Ref<engine::GameObject> o, uint32_t use);
    engine::Coroutine DelayEnd(engine::Ref<engine::GameObject> go, uint32_t use);

    static constexpr const char* EXPLOSION_PATH = "Effect/prefab/a_shouji01_01";

private:
    void ReadEffectTable();
    // Marks `o` as handed out again; timers started for earlier uses leave it alone.
    uint32_t HandOut(engine::GameObject* o);
    bool SameUse(engine::GameObject* o, uint32_t use) const;
    std::unordered_map<int64_t, uint32_t> uses_;
    static inline engine::Ref<EffectMgr> instance;
};
