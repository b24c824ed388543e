#include "framework/core/ConfigMgr.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "framework/core/SerializeMgr.h"

namespace {
// The battle's gravity in units per frame squared (its sign points down).
constexpr float kGravity = -0.0035f;
}  // namespace

ConfigMgr* ConfigMgr::GetInstance() {
    static ConfigMgr instance;
    return &instance;
}

float ConfigMgr::OppositeFor(float oppositeHigh) {
    return std::sqrt(2.0f * std::fabs(kGravity) * oppositeHigh);
}

template <class T>
void ConfigMgr::Load(std::string_view path, std::optional<List<T>>& into) {
    into.reset();
    engine::TextAsset* asset = engine::Resources::TryLoad<engine::TextAsset>(path);
    if (!asset) {
        engine::Debug::LogError("配置表缺失: " + std::string(path));
        return;
    }
    std::unique_ptr<List<T>> list = SerializeMgr::Deserialize<List<T>>(asset->bytes());
    if (list) into = std::move(*list);
}

void ConfigMgr::InitConfig() {
    Load("config/BallLevelConfig", ballLevels);
    if (ballLevels)
        for (BallLevelConfig& row : *ballLevels) row.opposite = OppositeFor(row.oppositeHigh);
    Load("config/ChapterConfig", chapterConfigs);
    Load("config/BossConfig", bossConfigs);
    Load("config/DropConfig", dropConfigs);
    Load("config/QualityConfig", qualityConfigs);
    Load("config/BossSkillConfig", bossSkillConfigs);
    Load("config/ChapterPhaseConfig", chapterPhaseConfigs);
    Load("config/BeltwayBossSkillConfig", beltwayBossSkillConfigs);
    Load("config/DragonClawBossConfig", dragonClawBossConfigs);
    Load("config/JackBossConfig", jackBossConfigs);
    Load("config/GiantStoneBossConfig", giantStoneBossConfigs);
}
