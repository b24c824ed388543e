#include <gtest/gtest.h>

#include "battle/balls/BallMgr.h"
#include "engine/core/Random.h"
#include "StageFixture.h"

using namespace vt_test;

namespace {

// The spawn height range of a kind: its row of the ball table, or the fallback height.
std::pair<float, float> Heights(int id) {
    const BallJsonData* row = BallMgr::Instance() ? BallMgr::Instance()->FindRow(id) : nullptr;
    if (!row) return {10.0f, 10.0f};
    return {float(row->MinHigh), float(row->MaxHigh)};
}

class WaveTest : public StageTest {
protected:
    BallMgr* balls = nullptr;
    void SetUp() override {
        StageTest::SetUp();
        balls = engine::GameObject::Create("BallMgr")->AddComponent<BallMgr>();
        engine::Random::InitState(99);
    }
    std::vector<int> SpawnFrames(std::string_view kind = {}) const {
        std::vector<int> f;
        for (auto& s : stage->spawns)
            if (kind.empty() || s.kind == kind) f.push_back(s.frame);
        return f;
    }
    // Steps until (and including) frame n.
    void StepTo(int n) {
        while (engine::Time::frameCount() < n) Step();
    }
};

using Frames = std::vector<int>;

TEST_F(WaveTest, FirstWaveAtOnceSpawnsHalfASecondApartNextWavesOnTheirDelays) {
    Load({StageJson(101, {WaveSpec{0, 3}, WaveSpec{5, 2, {{1002, 7, 2, 100}}}, WaveSpec{2, 1}}),
          StageJson(110, {WaveSpec{}})});
    StartStage(101);
    EXPECT_EQ(stage->GetChapterType(), ChapterType::NORMAL);

    Step();  // frame 1: the first wave starts at once (delay 0)
    EXPECT_EQ(stage->WaveCount(), 1);
    EXPECT_TRUE(stage->isCreatingBall);
    StepTo(90);
    EXPECT_EQ(SpawnFrames(), (Frames{31, 61})) << "0.5 s after the wave starts, then every 0.5 s";
    StepTo(91);
    EXPECT_FALSE(stage->isCreatingBall);

    const int wave2 = FrameDelayReached(1, 5.0f);  // the wave clock counts from the last start
    StepTo(wave2 - 1);
    EXPECT_EQ(stage->WaveCount(), 1);
    StepTo(wave2);
    EXPECT_EQ(stage->WaveCount(), 2);
    const int wave3 = FrameDelayReached(wave2, 2.0f);
    StepTo(wave3 + 200);
    EXPECT_EQ(SpawnFrames("NormalBall"), (Frames{31, 61, 91, wave3 + 30}));
    EXPECT_EQ(SpawnFrames("DropDownBall"), (Frames{wave2 + 30, wave2 + 60}));
    EXPECT_EQ(stage->WaveCount(), 3);
    EXPECT_EQ(stage->waveState, WaveState::NULL_) << "the last wave of a normal stage leaves nothing to come";
    EXPECT_TRUE(stage->bossFrames.empty());

    for (auto& s : stage->spawns) {
        EXPECT_TRUE(s.pos.x == -5.0f || s.pos.x == 5.0f) << s.pos.x;
        EXPECT_EQ(s.pos.z, 0.0f);
        auto [lo, hi] = Heights(s.kind == "NormalBall" ? 1001 : 1002);
        EXPECT_GE(s.pos.y, lo);
        EXPECT_LE(s.pos.y, hi);
        if (s.kind == "NormalBall") {
            EXPECT_EQ(s.level, 1);
            EXPECT_EQ(s.blood, 10);
        } else {
            EXPECT_EQ(s.level, 2);
            EXPECT_EQ(s.blood, 7);
        }
        EXPECT_EQ(s.factor, 1.0f) << "no speed mode without the stage map";
    }
}

TEST_F(WaveTest, BallsEnterFromBothSides) {
    Load({StageJson(101, {WaveSpec{0, 40}}), StageJson(110, {WaveSpec{}})});
    StartStage(101);
    StepTo(40 * 30 + 1);
    ASSERT_EQ(stage->spawns.size(), 40u);
    int left = 0;
    for (auto& s : stage->spawns) left += s.pos.x < 0;
    EXPECT_GT(left, 8);
    EXPECT_LT(left, 32);
}

TEST_F(WaveTest, AnEmptyFieldStartsTheNextWaveOnTheNextFrame) {
    Load({StageJson(101, {WaveSpec{0, 2}, WaveSpec{10, 1}, WaveSpec{10, 1}}), StageJson(110, {WaveSpec{}})});
    StartStage(101);
    StepTo(70);
    EXPECT_EQ(SpawnFrames(), (Frames{31, 61}));
    EXPECT_EQ(stage->WaveCount(), 1) << "an empty field while the wave is still spawning starts nothing";
    stage->alive = 0;  // both balls destroyed long before the 10 s delay
    StepTo(71);
    EXPECT_EQ(stage->WaveCount(), 2);
    EXPECT_EQ(stage->time, 0.0f) << "the wave clock restarts";
    StepTo(72);
    EXPECT_FLOAT_EQ(stage->time, float(1.0 / 60.0));
    StepTo(200);
    EXPECT_EQ(SpawnFrames(), (Frames{31, 61, 101}));
}

TEST_F(WaveTest, BossComesHalfASecondAfterTheFieldIsFirstEmptyOnceTheLastWaveStarted) {
    Load({StageJson(101, {WaveSpec{}}),
          StageJson(110, {WaveSpec{0, 1}, WaveSpec{1, 1}}, 900)});
    StartStage(110);
    EXPECT_EQ(stage->GetChapterType(), ChapterType::BOSS);
    const int last = FrameDelayReached(1, 1.0f);
    StepTo(last);
    EXPECT_EQ(stage->WaveCount(), 2);
    EXPECT_EQ(stage->waveState, WaveState::BOSS);
    StepTo(150);
    EXPECT_EQ(SpawnFrames(), (Frames{31, last + 30}));
    EXPECT_TRUE(stage->bossFrames.empty()) << "balls still on the field";
    stage->alive = 0;
    StepTo(151);  // the field is first seen empty here
    EXPECT_EQ(stage->waveState, WaveState::NULL_);
    StepTo(180);
    EXPECT_TRUE(stage->bossFrames.empty());
    StepTo(400);
    EXPECT_EQ(stage->bossFrames, (Frames{181}));
    EXPECT_EQ(stage->bossBlood, (Frames{900}));
}

// The test for an empty field does not wait for the last wave's balls: a last wave that
// starts on an empty field brings the boss in 0.5 s after the next frame.
TEST_F(WaveTest, LastWaveOnAnEmptyFieldBringsTheBossAlongsideItsBalls) {
    Load({StageJson(101, {WaveSpec{}}), StageJson(110, {WaveSpec{0, 2}}, 300)});
    StartStage(110);
    StepTo(200);
    EXPECT_EQ(stage->bossFrames, (Frames{32}));
    EXPECT_EQ(SpawnFrames(), (Frames{31, 61}));
}

// Mended: a stage start ends the spawns and the boss call still pending from the last stage.
TEST_F(WaveTest, ANewStageEndsThePreviousStagesSpawnsAndBoss) {
    Load({StageJson(101, {WaveSpec{0, 3}}), StageJson(102, {WaveSpec{0, 1, {{1002, 4, 1, 100}}}}),
          StageJson(110, {WaveSpec{0, 1}}, 50)});
    StartStage(101);
    StepTo(40);
    EXPECT_EQ(SpawnFrames(), (Frames{31}));
    stage->alive = 0;  // the director clears the field
    StartStage(102);
    EXPECT_FALSE(stage->isCreatingBall);
    StepTo(200);
    EXPECT_EQ(SpawnFrames("NormalBall"), (Frames{31})) << "nothing more of the old wave";
    EXPECT_EQ(SpawnFrames("DropDownBall"), (Frames{71}));
    EXPECT_TRUE(stage->ballQueue.empty());

    stage->spawns.clear();
    stage->alive = 0;
    StartStage(110);  // the boss call is pending from frame 202 to 232
    StepTo(210);
    EXPECT_EQ(stage->waveState, WaveState::NULL_);
    stage->alive = 0;
    StartStage(101);
    StepTo(400);
    EXPECT_TRUE(stage->bossFrames.empty());
}

}  // namespace
