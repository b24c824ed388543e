#pragma once
// Stage tables written in the tests, and a stage manager whose balls and boss are recorded
// instead of spawned, so the wave timeline can be watched frame by frame.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

namespace vt_test {

struct BallEntry {
    int id = 1001, blood = 10, level = 1, weight = 100;
};
struct WaveSpec {
    int delay = 0, quantity = 1;
    std::vector<BallEntry> balls{BallEntry{}};
};

inline nlohmann::json StageJson(int id, std::vector<WaveSpec> waves, int bossBlood = 0) {
    nlohmann::json w = nlohmann::json::array();
    for (auto& ws : waves) {
        nlohmann::json list = nlohmann::json::array();
        for (auto& b : ws.balls)
            list.push_back({{"BallID", b.id}, {"BallBlood", b.blood}, {"BallLevel", b.level}, {"BallWeights", b.weight}});
        w.push_back({{"Delay", ws.delay}, {"Quantity", ws.quantity}, {"BallData", list}});
    }
    return {{"StageID", id},
            {"StageOrder", {id / 100, id % 100}},
            {"PlayLevel", 5},
            {"Boss", {{"BossId", 1}, {"BossBlood", bossBlood}, {"Skills", nlohmann::json::array()}}},
            {"Reward", {{"Gold", id}, {"Diamond", 1}, {"Piece", 0}, {"Upgrade", 0}}},
            {"Wave", w}};
}

inline std::string Table(const std::vector<nlohmann::json>& stages) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& s : stages) list.push_back(s);
    return nlohmann::json{{"stageDataList", list}}.dump();
}

class RecordingStageMgr : public StageMgr {
    VT_COMPONENT(RecordingStageMgr)
public:
    struct Spawn {
        int frame;
        std::string kind;
        engine::Vector3 pos;
        int level, blood;
        float factor;
    };
    std::vector<Spawn> spawns;
    std::vector<int> bossFrames;
    std::vector<int> bossBlood;
    int alive = 0;  // balls on the field, as far as the waves can tell

protected:
    bool NoBallAlive() const override { return alive == 0; }
    void SpawnWaveBall(const std::string& kind, const engine::Vector3& pos, int level, int blood,
                       float factor) override {
        spawns.push_back({engine::Time::frameCount(), kind, pos, level, blood, factor});
        ++alive;
    }
    void SpawnBoss(const engine::Vector3&, int blood) override {
        bossFrames.push_back(engine::Time::frameCount());
        bossBlood.push_back(blood);
    }
};

// Calls the wave driver every frame, as the director does while the battle is playing.
class WaveDriver : public engine::MonoBehaviour {
    VT_COMPONENT(WaveDriver)
public:
    bool running = true;
    void Update() override {
        if (running && StageMgr::Instance()) StageMgr::Instance()->BattleStage();
    }
};

class StageTest : public WorldTest {
protected:
    RecordingStageMgr* stage = nullptr;
    WaveDriver* driver = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        auto* go = engine::GameObject::Create("StageMgr");
        stage = go->AddComponent<RecordingStageMgr>();
        driver = go->AddComponent<WaveDriver>();
        driver->running = false;
    }
    void TearDown() override {
        WorldTest::TearDown();
    }
    void Load(const std::vector<nlohmann::json>& normal, const std::vector<nlohmann::json>& hard = {}) {
        stage->LoadTables(Table(normal), Table(hard));
    }
    // Puts the stage on as a stage start does and lets the driver run it.
    void StartStage(int id) {
        BattleModel::Instance()->chapter = id;
        stage->OnInit();
        driver->running = true;
    }
};

// A fresh folder of this test case's own: cases run side by side in separate processes.
inline std::string CaseDir(const std::string& what) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path p = std::filesystem::path(::testing::TempDir()) /
                              ("vt-" + what + "-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// The frame on which a wave started on `startFrame` sees its successor's delay reached:
// the wave clock restarts at 0 and adds the (single-precision) frame time every frame after.
inline int FrameDelayReached(int startFrame, float delay, double dt = 1.0 / 60.0) {
    float t = 0.0f;
    for (int k = startFrame + 1;; ++k) {
        t += float(dt);
        if (t >= delay) return k;
    }
}

}  // namespace vt_test
