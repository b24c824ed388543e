/*
 * Keeps the state of the current battle in one process-wide object and plans each stage.
 * InitPlayerInfo sums the list chances, loads the player record and then calls SetChapter, in that
 * order because SetChapter reads the record. SetChapter looks the stage number up among the
 * chapter rows first and then among the boss rows, so at most one of chapterConfig and bossConfig
 * is set. A chapter's plan ends up as a list of ball levels plus the number of deaths they add up
 * to.
 */
#include "battle/flow/BattleModel.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "battle/balls/BallLevelConfig.h"
#include "battle/flow/ChapterConfig.h"
#include "battle/flow/ChapterPhaseConfig.h"
#include "bosses/BossConfig.h"
#include "battle/flow/DropConfig.h"
#include "battle/flow/RenderControl.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/StaticResets.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/core/Util.h"

namespace {
// A function-local static is built on first use, so the order in which static objects start up
// does not matter. The reference lets ResetForTests drop the model; pointers taken from Instance
// dangle after that.
std::unique_ptr<BattleModel>& Slot() {
    static std::unique_ptr<BattleModel> model;
    return model;
}

// Balls one phase of the chapter plan may hold; the lists are data and are held to it.
constexpr int kMaxPhaseAmount = 1000;

// A row without a name equals none of the three and takes the warning path; the name "None" gives
// the same result quietly.
CreateBallMode ModeNamed(const std::optional<std::string>& name, int level) {
    if (name == "下落") return CreateBallMode::下落;
    if (name == "侧落") return CreateBallMode::侧落;
    if (name == "None") return CreateBallMode::None;
    engine::Debug::LogWarning(fmt::format("ChapterConfig {}: createBallMode \"{}\" names no mode; none is used", level,
                                          name.value_or("")));
    return CreateBallMode::None;
}

// The amount, minimum and hit-point range of phase n (1..6) of a phase row.
struct PhaseFields {
    int minAmount, maxAmount;
    float minBlood, maxBlood;
};
PhaseFields Phase(const ChapterPhaseConfig& p, int n) {
    switch (n) {
        case 1: return {p.minAmount_1, p.maxAmount_1, p.minBlood_1, p.maxBlood_1};
        case 2: return {p.minAmount_2, p.maxAmount_2, p.minBlood_2, p.maxBlood_2};
        case 3: return {p.minAmount_3, p.maxAmount_3, p.minBlood_3, p.maxBlood_3};
        case 4: return {p.minAmount_4, p.maxAmount_4, p.minBlood_4, p.maxBlood_4};
        case 5: return {p.minAmount_5, p.maxAmount_5, p.minBlood_5, p.maxBlood_5};
        default: return {p.minAmount_6, p.maxAmount_6, p.minBlood_6, p.maxBlood_6};
    }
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

void BattleModel::ResetPlan() {
    maxBlood = 100;
    minBlood = 80;
    ballLevelMin = 1;
    ballLevelMax = 4;
    ballCount = 0;
    currentNum = 0;
    ballSpeed = 0.0f;
    ballLevels.clear();
    totalBalls = 0;
    ballPhase = {};
    ballPhases.clear();
}

void BattleModel::SetChapter(int value) {
    chapter = value;
    killBalls = 0;
    battleItemBase = 0;
    Energy = 0.0f;
    ballIndex = 0;
    ResurrectTimes = 0;
    // Full energy is eight times the fire speed, 10 giving 80. It is worked out here, so a later
    // change of fireSpeed counts from the next SetChapter.
    MaxEnergy = playerModel ? float(playerModel->fireSpeed) * 8.0f : 0.0f;
    nextBattleItem = Util::Random(3, 6);
    dropDownCount = 2;
    createBallMode = CreateBallMode::None;

    const ConfigMgr& config = *ConfigMgr::Instance();
    const auto& chapters = config.Get<ChapterConfig>();
    for (size_t i = 0; i < chapters.size(); ++i) {
        const ChapterConfig& row = chapters[i];
        if (row.level != value) continue;
        chapterConfig = &row;
        minBlood = row.minblood;
        maxBlood = row.maxblood;
        // A level range outside 1..4 would index past the four level chances.
        ballLevelMin = std::clamp(row.ballLevelMin, 1, 4);
        // The lower bound is the minimum already held to 1..4, so a row of 3..2 becomes 3..3 and k
        // below is at least 1.
        ballLevelMax = std::clamp(row.ballLevelMax, ballLevelMin, 4);
        if (ballLevelMin != row.ballLevelMin || ballLevelMax != row.ballLevelMax)
            engine::Debug::LogWarning(fmt::format("ChapterConfig {}: ball levels {}..{} held to {}..{}", value,
                                                  row.ballLevelMin, row.ballLevelMax, ballLevelMin, ballLevelMax));
        createBallMode = ModeNamed(row.createBallMode, value);
        ballCount = 0;
        bossConfig = nullptr;
        currentNum = minBlood;
        ballSpeed = row.ballSpeed;
        ballLevels.clear();
        totalBalls = 0;

        const auto& phases = config.Get<ChapterPhaseConfig>();
        // The two lists are matched by position and then checked by level; when they differ,
        // ballCount stays 0 and no levels are drawn below.
        if (i < phases.size() && phases[i].level == value) {
            const ChapterPhaseConfig& p = phases[i];
            ballPhases.clear();
            ballPhase = {};
            const int count = std::min(p.phaseCount, 6);
            for (int n = 1; n <= count; ++n) {
                PhaseFields f = Phase(p, n);
                // INT_MAX is passed unchanged, because adding 1 to it would overflow.
                int drawn = Util::Random(f.minAmount, f.maxAmount < INT_MAX ? f.maxAmount + 1 : INT_MAX);
                int amount = std::clamp(drawn, 0, kMaxPhaseAmount);
                if (amount != drawn)
                    engine::Debug::LogWarning(fmt::format("ChapterPhaseConfig {}: phase {} of {} balls held to {}", value,
                                                          n, drawn, amount));
                ballPhases.push_back({amount, f.minBlood, f.maxBlood});
                ballCount += amount;
            }
        }

        // Cumulative shares 1/k .. 1 over the allowed levels.
        float chances[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Levels 2..4 give k = 3 and chances 0, 0.33, 0.67, 1; for a draw of 0.5 the first larger
        // entry is 0.67, so level 3 is taken. Entries under the range stay 0 and cannot exceed a
        // draw of 0 or more.
        const int k = ballLevelMax - ballLevelMin + 1;
        for (int pos = ballLevelMin - 1, step = 1; pos <= ballLevelMax - 1; ++pos, ++step)
            chances[pos] = float(step) / float(k);

        if (chapter == 1 && createBallMode == CreateBallMode::下落) {
            ballLevels.push_back(1);
            totalBalls += COUNT_ARRAY[0];
        }
        if (createBallMode == CreateBallMode::侧落) {
            // The 侧落 opening ball has a fixed level: chapter 1 gets 1, chapter 3 gets 3, others
            // get 2, adding 1, 7 or 3 deaths.
            int level = chapter == 3 ? 3 : (chapter == 1 ? 1 : 2);
            ballLevels.push_back(level);
            totalBalls += COUNT_ARRAY[size_t(level - 1)];
        }
        // Draws one level fewer than ballCount: 10 gives 9 draws, 0 or 1 gives none. Levels 2, 1
        // and 3 would add 3 + 1 + 7 = 11 to totalBalls.
        if (ballCount >= 2) {
            for (int b = 0; b < ballCount - 1; ++b) {
                float r = engine::Random::value();
                int level = 1;
                for (int pos = 0; pos < 4; ++pos)
                    if (chances[pos] > r) {
                        level = pos + 1;
                        break;
                    }
                ballLevels.push_back(level);
                totalBalls += COUNT_ARRAY[size_t(level - 1)];
            }
        }
        if (RenderControl* render = RenderControl::Instance()) render->InitRender(chapter);
        return;
    }

    // No chapter row: the plan starts from its defaults, so an earlier boss stage's values
    // do not carry over to this one.
    chapterConfig = nullptr;
    bossConfig = nullptr;
    ResetPlan();
    // A boss stage has a fixed ballCount of 2 and no ball levels; a number found in neither list
    // keeps the ResetPlan defaults with ballCount 0.
    for (const BossConfig& row : config.Get<BossConfig>()) {
        if (row.level != value) continue;
        bossConfig = &row;
        ballCount = 2;
        minBlood = row.minBlood;
        maxBlood = row.maxBlood;
        break;
    }
    if (RenderControl* render = RenderControl::Instance()) render->InitRender(chapter);
}

void BattleModel::InitPlayerInfo() {
    const ConfigMgr& config = *ConfigMgr::Instance();
    // Summed in 64 bits and then held to int, so large chances cannot wrap to a negative total.
    long long balls = 0, gold = 0;
    for (const BallLevelConfig& row : config.Get<BallLevelConfig>()) balls += row.chance;
    for (const DropConfig& row : config.Get<DropConfig>()) gold += row.chance;
    totalBallChance = int(std::clamp<long long>(balls, INT_MIN, INT_MAX));
    totalGoldChance = int(std::clamp<long long>(gold, INT_MIN, INT_MAX));
    playerModel = SaveGame::LoadPlayerModel();
    SetChapter(playerModel->chapter + 1);
}

void BattleModel::SetPlayerModelChapter() {
    // The stored stage is only raised: winning stage 3 again after stage 7 leaves 7.
    if (playerModel && chapter > playerModel->chapter) playerModel->chapter = chapter;
}

// Without a player record the getters answer 0 and the setters drop the value.
int BattleModel::GoldAddition() const { return playerModel ? playerModel->goldAddition : 0; }
void BattleModel::SetGoldAddition(int v) {
    if (playerModel) playerModel->goldAddition = v;
}
int BattleModel::OfflineGold() const { return playerModel ? playerModel->offlineGold : 0; }
void BattleModel::SetOfflineGold(int v) {
    if (playerModel) playerModel->offlineGold = v;
}

VT_STATIC_RESET(&BattleModel::ResetForTests);
