#include "battle/balls/BallMgr.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(BallMgr)

namespace {
engine::Ref<BallMgr> g_instance;
}

BallMgr* BallMgr::instance() { return g_instance.get(); }

void BallMgr::Awake() { g_instance = this; }

void BallMgr::OnDestroy() {
    if (g_instance.get() == this) g_instance.reset();
}

BaseBall* BallMgr::CreateBall(const std::string&, const engine::Vector3&, int, int, BallData*) { return nullptr; }

void BallMgr::Clear() {}
