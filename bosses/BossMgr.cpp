#include "bosses/BossMgr.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(BossMgr)

namespace {
engine::Ref<BossMgr> g_instance;
}

BossMgr* BossMgr::Instance() { return g_instance.get(); }

void BossMgr::Awake() { g_instance = this; }

void BossMgr::OnDestroy() {
    if (g_instance.get() == this) g_instance.reset();
}

engine::GameObject* BossMgr::CreateBoss(const std::string&, const engine::Vector3&, int) { return nullptr; }

void BossMgr::ClearBoss() {}
