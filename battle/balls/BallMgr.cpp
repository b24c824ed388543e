#include "battle/balls/BallMgr.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(BallMgr)

engine::Ref<BallMgr> BallMgr::instance;

void BallMgr::Awake() { instance = this; }

void BallMgr::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

const BallJsonData* BallMgr::FindRow(int id) const {
    auto it = ballDataDic_.find(id);
    return it == ballDataDic_.end() ? nullptr : &it->second;
}

BaseBall* BallMgr::CreateBall(std::string_view, const engine::Vector3&, int, int, const BallData*) { return nullptr; }

void BallMgr::Clear() {}
