#pragma once
// Stand-in for the effects manager until it lands: the calls the balls make, doing nothing yet.
#include <string>

#include "engine/core/GameObject.h"

class EffectMgr {
public:
    static EffectMgr* Instance() {
        static EffectMgr m;
        return &m;
    }
    engine::GameObject* CreateExplosion(const engine::Vector3& /*pos*/, int /*level*/) { return nullptr; }
    engine::GameObject* CreateEffect(const std::string& /*templateName*/, float /*time*/, engine::GameObject* /*obj*/) {
        return nullptr;
    }
};
