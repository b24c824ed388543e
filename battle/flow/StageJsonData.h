#pragma once
// One stage of the stage tables "Util/NormalStage" and "Util/HardStage": its id, the order
// shown to the player, the advised upgrade level, the boss, the reward and the waves.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

struct StageJsonData_Boss_Skills {
    int SkillId = 0;
    int Cd = 0;  // milliseconds
};
BOOST_DESCRIBE_STRUCT(StageJsonData_Boss_Skills, (), (SkillId, Cd))

struct StageJsonData_Boss {
    int BossId = 0;
    int BossBlood = 0;
    std::vector<StageJsonData_Boss_Skills> Skills;

    // Every stage fights the helmet boss.
    std::string GetBossType() const { return "HelmetBoss"; }
};
BOOST_DESCRIBE_STRUCT(StageJsonData_Boss, (), (BossId, BossBlood, Skills))

struct StageJsonData_Reward {
    int Gold = 0;
    int Diamond = 0;
    int Piece = 0;
    int Upgrade = 0;
};
BOOST_DESCRIBE_STRUCT(StageJsonData_Reward, (), (Gold, Diamond, Piece, Upgrade))

struct StageJsonData_Wave_BallData {
    int BallID = 0;       // 1001 + index of the kind in BallType::BALL_NAME
    int BallBlood = 0;
    int BallLevel = 0;    // 1..4
    int BallWeights = 0;  // percent; the weights of one wave add up to at most 100
};
BOOST_DESCRIBE_STRUCT(StageJsonData_Wave_BallData, (), (BallID, BallBlood, BallLevel, BallWeights))

struct StageJsonData_Wave {
    int Delay = 0;     // seconds after the previous wave started (the stage start for the first)
    int Quantity = 0;  // balls this wave spawns
    std::vector<StageJsonData_Wave_BallData> BallData;
};
BOOST_DESCRIBE_STRUCT(StageJsonData_Wave, (), (Delay, Quantity, BallData))

struct StageJsonData {
    int StageID = 0;                  // key * 100 + level
    std::array<int, 2> StageOrder{};  // chapter and level as shown, "{0}-{1}"
    int PlayLevel = 0;                // advised total upgrade level
    StageJsonData_Boss Boss;
    StageJsonData_Reward Reward;
    std::vector<StageJsonData_Wave> Wave;  // in play order
};
BOOST_DESCRIBE_STRUCT(StageJsonData, (), (StageID, StageOrder, PlayLevel, Boss, Reward, Wave))

struct StageDataList {
    std::vector<StageJsonData> stageDataList;

    // Reads a stage table. Only sound stages come back; a table that is not JSON or has no
    // list yields none. Every refused stage is logged with the reason, under tableName.
    static StageDataList Parse(std::string_view text, std::string_view tableName);
};
BOOST_DESCRIBE_STRUCT(StageDataList, (), (stageDataList))

// Bounds the tables are held to, so a broken or hostile table cannot make a stage start
// allocate without limit.
namespace StageLimits {
inline constexpr int kMaxQuantity = 1000;  // balls per wave
inline constexpr int kMaxWaves = 100;
inline constexpr int kMaxDelay = 3600;  // seconds
inline constexpr int kFirstBallId = 1001;
inline constexpr int kLastBallId = 1013;
}  // namespace StageLimits
