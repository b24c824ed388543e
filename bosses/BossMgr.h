#pragma once
// Placeholder until the bosses land: the operations the battle director and the waves call.
// They do nothing yet.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class BossMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BossMgr)
public:
    static BossMgr* Instance();

    void Awake() override;
    void OnDestroy() override;

    engine::GameObject* CreateBoss(const std::string& templateName, const engine::Vector3& pos, int blood);
    void ClearBoss();
    // The current boss; none until the bosses land.
    engine::GameObject* Boss() const { return nullptr; }
};
