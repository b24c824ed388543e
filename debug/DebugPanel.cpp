/*
 * Copies values between the fields an inspector edits and the player record and battle model, and
 * forwards two spawning operations to the buff and ball managers. Awake fills the first values,
 * then Start runs GetData, which reads them again and also sets the static TestChapter. Edits to
 * the fields have no effect until Refresh writes them back.
 */
#include "debug/DebugPanel.h"

#include <cmath>
#include <string>

#include "battle/balls/BallLevelConfig.h"
#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/StaticResets.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/PlayerModel.h"

VT_REGISTER_COMPONENT(DebugPanel)

namespace {
// TestChapter is static and outlives each panel, so a new panel alone would not return it to 0
// before its Start.
void ResetTestChapter() { DebugPanel::TestChapter = 0; }
}  // namespace
VT_STATIC_RESET(ResetTestChapter);

std::span<const engine::MethodEntry> DebugPanel::Methods() const {
    // Static because the returned span only points at the table, which must outlive the call.
    static const engine::MethodEntry table[] = {
        VT_METHOD(DebugPanel, GetData),
        VT_METHOD(DebugPanel, Refresh),
        VT_METHOD(DebugPanel, AddBuff),
        VT_METHOD(DebugPanel, AddBall),
    };
    return table;
}

void DebugPanel::Fields(engine::FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("chapter", chapter);
    v.Field("minFallTime", minFallTime);
    v.Field("hp", hp);
    v.Field("gold", gold);
}

void DebugPanel::Awake() {
    BattleModel* model = BattleModel::Instance();
    if (const PlayerModel* r = model->GetPlayerModel()) chapter = r->chapter + 1;
    // front() is undefined on an empty list, hence the test below. The fabs keeps a downward,
    // negative gravity from making the square root's argument negative.
    const auto& sizes = ConfigMgr::Instance()->Get<BallLevelConfig>();
    // The editor's fall-time figure; nothing reads it. Zero before the lists are loaded.
    if (!sizes.empty())
        minFallTime = std::sqrt(sizes.front().oppositeHigh * 120.0f * std::fabs(BattleModel::GRAVITY));
    hp = float(model->ColorMax());
}

void DebugPanel::GetData() {
    BattleModel* model = BattleModel::Instance();
    if (const PlayerModel* r = model->GetPlayerModel()) {
        chapter = r->chapter + 1;
        gold = r->gold;
    }
    TestChapter = chapter;
    hp = float(model->ColorMax());
}

void DebugPanel::Refresh() {
    BattleModel* model = BattleModel::Instance();
    PlayerModel* r = model->GetPlayerModel();
    // Tested before the first write, so without a record the battle's stage and TestChapter stay
    // as they were too.
    if (!r) {
        engine::Debug::LogError("DebugPanel: no player record");
        return;
    }
    r->chapter = chapter + 1;
    model->SetChapter(chapter);
    TestChapter = chapter;
    r->gold = gold;
}

void DebugPanel::AddBuff() {
    // A negative id wraps to a huge size_t, so the single upper bound below rejects it as well.
    // The id is used directly as an index, so the enum's values must follow the order of
    // BUFF_NAME.
    const size_t i = size_t(buffId);
    if (i >= BuffType::BUFF_NAME.size()) {
        engine::Debug::LogError("DebugPanel: no buff " + std::to_string(int(buffId)));
        return;
    }
    BuffMgr::AddBuff(BuffType::BUFF_NAME[i]);
}

void DebugPanel::AddBall() {
    const size_t i = size_t(ballId);
    BallMgr* balls = BallMgr::Instance();
    // The bound is tested before BALL_NAME is indexed. A missing manager takes the same exit, so
    // the message can name a valid kind.
    if (i >= BallType::BALL_NAME.size() || !balls) {
        engine::Debug::LogError("DebugPanel: cannot spawn ball kind " + std::to_string(int(ballId)));
        return;
    }
    balls->CreateBall(BallType::BALL_NAME[i], engine::Vector3(0.0f, 6.0f, 0.0f), 1, 50);
}
