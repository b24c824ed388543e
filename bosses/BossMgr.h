#pragma once
// Makes the one boss of a battle under "GameMain", keeps it and destroys it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class BossMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BossMgr)
public:
    static BossMgr* Instance();

    engine::Ref<engine::GameObject> parent;  // "GameMain"

    // The current boss, or null.
    engine::GameObject* Boss() const { return boss_.get(); }

    void Awake() override;
    void OnDestroy() override;

    // Copies "Boss/<templateName>" under parent with `blood` hit points at `pos` and keeps it.
    // A boss already there stays: the caller clears first. Null when the template is missing.
    engine::GameObject* CreateBoss(const std::string& templateName, const engine::Vector3& pos, int blood);
    // Destroys the current boss, if any.
    void ClearBoss();
    // Destroys `o` and forgets the current boss.
    void RemoveBoss(engine::GameObject* o);

private:
    engine::Ref<engine::GameObject> boss_;
};
