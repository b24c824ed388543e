#include "battle/flow/BattleModel.h"

#include "engine/core/Random.h"

namespace {
std::unique_ptr<BattleModel>& Slot() {
    static std::unique_ptr<BattleModel> model;
    return model;
}
}  // namespace

BattleModel::BattleModel() = default;
BattleModel::~BattleModel() = default;

BattleModel* BattleModel::Instance() {
    auto& m = Slot();
    if (!m) m.reset(new BattleModel());
    return m.get();
}

void BattleModel::ResetForTests() {
    Slot().reset();
    SCREEN_LEFT = -5.0f;
    SCREEN_RIGHT = 5.0f;
    SCREEN_BOTTON = 0.0f;
    SCREEN_TOP = 13.0f;
}

// Waits for the player record and the configuration lists: nothing is loaded yet.
void BattleModel::InitPlayerInfo() {}
