#pragma once
// The eleven configuration lists, loaded once at start-up and read-only afterwards.
// A list that could not be read is empty for everyone (its failure is in the log).
#include <optional>
#include <string_view>

#include "battle/balls/BallLevelConfig.h"
#include "battle/flow/ChapterConfig.h"
#include "battle/flow/ChapterPhaseConfig.h"
#include "battle/flow/DropConfig.h"
#include "bosses/BeltwayBossSkillConfig.h"
#include "bosses/BossConfig.h"
#include "bosses/BossSkillConfig.h"
#include "bosses/DragonClawBossConfig.h"
#include "bosses/GiantStoneBossConfig.h"
#include "bosses/JackBossConfig.h"
#include "framework/core/List.h"
#include "merge/QualityConfig.h"

class ConfigMgr {
public:
    // The one instance, made on the first call.
    static ConfigMgr* GetInstance();

    // Loads the lists in this order: ball levels, chapters, bosses, drops, qualities, boss
    // skills, chapter phases, beltway, dragon-claw, jack and giant-stone bosses.
    void InitConfig();

    const List<BallLevelConfig>& BallLevels() const { return Get(ballLevels); }
    const List<ChapterConfig>& ChapterConfigs() const { return Get(chapterConfigs); }
    const List<BossConfig>& BossConfigs() const { return Get(bossConfigs); }
    const List<DropConfig>& DropConfigs() const { return Get(dropConfigs); }
    const List<QualityConfig>& QualityConfigs() const { return Get(qualityConfigs); }
    const List<BossSkillConfig>& BossSkillConfigs() const { return Get(bossSkillConfigs); }
    const List<ChapterPhaseConfig>& ChapterPhaseConfigs() const { return Get(chapterPhaseConfigs); }
    const List<BeltwayBossSkillConfig>& BeltwayBossSkillConfigs() const {
        return Get(beltwayBossSkillConfigs);
    }
    const List<DragonClawBossConfig>& DragonClawBossConfigs() const { return Get(dragonClawBossConfigs); }
    const List<JackBossConfig>& JackBossConfigs() const { return Get(jackBossConfigs); }
    const List<GiantStoneBossConfig>& GiantStoneBossConfigs() const { return Get(giantStoneBossConfigs); }

    // The bounce speed that reaches `oppositeHigh` under the battle's gravity.
    static float OppositeFor(float oppositeHigh);

private:
    ConfigMgr() = default;
    template <class T>
    static const List<T>& Get(const std::optional<List<T>>& l) {
        static const List<T> empty;
        return l ? *l : empty;
    }
    template <class T>
    static void Load(std::string_view path, std::optional<List<T>>& into);

    // Null (nothing loaded) until InitConfig.
    std::optional<List<BallLevelConfig>> ballLevels;
    std::optional<List<ChapterConfig>> chapterConfigs;
    std::optional<List<BossConfig>> bossConfigs;
    std::optional<List<DropConfig>> dropConfigs;
    std::optional<List<QualityConfig>> qualityConfigs;
    std::optional<List<BossSkillConfig>> bossSkillConfigs;
    std::optional<List<ChapterPhaseConfig>> chapterPhaseConfigs;
    std::optional<List<BeltwayBossSkillConfig>> beltwayBossSkillConfigs;
    std::optional<List<DragonClawBossConfig>> dragonClawBossConfigs;
    std::optional<List<JackBossConfig>> jackBossConfigs;
    std::optional<List<GiantStoneBossConfig>> giantStoneBossConfigs;
};
