/*
 * Drives the battle's director, a BattleControl component, through a whole stage: start, waves,
 * win, loss, reset, the guide of the first battle and the login step. The tests send events over
 * EventMgr or change BattleModel directly, advance the world frame by frame, and read the outcome
 * from the model, the recording stage manager and the counted events. The player record has to be
 * in the model before the director's first frame, since the login step runs there. Model and event
 * bus are shared static state, so the fixture resets the bus before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ctime>
#include <map>
#include <regex>

#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/RenderControl.h"
#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameControl.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/SaveGame.h"
#include "framework/resources/EffectMgr.h"
#include "StageFixture.h"

using namespace vt_test;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

// The director on a scene with the camera, the canvas camera, the ball manager and a stage
// manager that records its spawns; the bus is counted by event name.
class DirectorTest : public StageTest {
protected:
    BattleControl* director = nullptr;
    // How often each watched event was sent, by event name. Tests clear it when they want to count
    // from a later point.
    std::map<std::string, int> raised;
    std::vector<int> guideSteps;  // arguments of "execute_guide"
    int listener = 0;             // the counting observer

    // The record the director starts with; cases change it before the director's first frame.
    virtual void PrepareRecord(PlayerModel& record) {
        // With the guide done and an id present, the director neither hands stage 101 to the guide
        // nor creates a new id. Subclasses override this to reach those branches.
        record.isCommonGuide = true;
        record.userId = "tester";
        record.First_loading = true;
    }

    void SetUp() override {
        StageTest::SetUp();
        // The bus is emptied before anything registers, so HandlerCount() and the counters see
        // this test's handlers alone.
        EventMgr::ResetForTests();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->AddComponent<engine::Camera>();
        engine::GameObject::Create("BallMgr")->AddComponent<BallMgr>();
        for (std::string_view e : {EventName::SAVE_GAME, EventName::PLAYER_DEAD, EventName::EXECUTE_GUIDE,
                                   EventName::PLAYER_MOVE_TO_CENTER, EventName::SAVE_GAME_ID})
            EventMgr::AddEventListener(e, &listener, [this, e](const EventArg& a) {
                ++raised[std::string(e)];
                if (e == EventName::EXECUTE_GUIDE) guideSteps.push_back(a.AsInt(-1));
            });
        // Stage 101 needs four deaths: a ball of level 2 splits into two, which makes three, and
        // the second wave adds one ball of level 1. Stage 102 has one wave of two balls, and 110
        // is the boss stage.
        Load({StageJson(101, {WaveSpec{0, 1, {{1001, 10, 2, 100}}}, WaveSpec{30, 1}}),
              StageJson(102, {WaveSpec{0, 2}}), StageJson(110, {WaveSpec{0, 1}}, 400)});
        auto record = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
        PrepareRecord(*record);
        // The record must be in place before the component's first frame, because the login step
        // and the choice of the guide read it.
        Model().playerModel = record;
        director = engine::GameObject::Create("GameControl")->AddComponent<BattleControl>();
        Step();  // the director's first frame: it registers
    }
    void TearDown() override {
        StageTest::TearDown();
        // The counting handlers capture this fixture, so they must be gone from the bus before it
        // is destroyed.
        EventMgr::ResetForTests();
    }
    BattleModel& Model() { return *BattleModel::Instance(); }
    // The stage map's start: the stage id, then "start_chapter".
    void StartStage(int id) {
        // The id goes in first: the event carries none, and its handler reads the stage from the
        // model.
        Model().SetChapter(id);
        EventMgr::DispachEvent(EventName::START_CHAPTER);
    }
};

TEST_F(DirectorTest, RegistersItsEightHandlersOnceAndSignalsTheHandOver) {
    for (std::string_view e : {EventName::CLEAR_CHAPTER, EventName::START_CHAPTER, EventName::UPDATE_CAR,
                               EventName::RESET_GAME, EventName::BALL_HIT_WALL, EventName::BALL_HIT_GROUND,
                               EventName::LOSE, EventName::WIN}) {
        SCOPED_TRACE(e);
        // A count of exactly 1 rules out both a missing handler and a double registration, which
        // would run a stage start or a win twice.
        EXPECT_EQ(EventMgr::HandlerCount(e, director), 1);
    }
    EXPECT_TRUE(GameControl::IsDirectorReady());
}

TEST_F(DirectorTest, BossTemplateIsWarmedUpFarAwayAndDroppedASecondLater) {
    engine::GameObject* copy = engine::GameObject::Find("HelmetBoss(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), engine::Vector3(10000.0f));
    EXPECT_EQ(director->boss.get(), copy);
    // Together with the step in SetUp() this is frame 59, and the copy is still there; three
    // frames later it is gone. At 60 steps to the second that brackets the one-second delay.
    Step(58);
    EXPECT_NE(engine::GameObject::Find("HelmetBoss(Clone)"), nullptr);
    Step(3);
    EXPECT_EQ(engine::GameObject::Find("HelmetBoss(Clone)"), nullptr);
}

TEST_F(DirectorTest, TheBossAndVictoryTemplatesLoadWithTheirLooks) {
    // The director's first frame has already loaded the boss template. Emptying the cache makes it
    // load again while the log is being captured, so errors during loading are counted.
    engine::Resources::ClearCache();
    LogCapture log;
    auto* bossTemplate = engine::Resources::Load<engine::GameObject>("Boss/HelmetBoss");
    auto* victory = engine::Resources::Load<engine::GameObject>("Effect/prefab/a_shengli");
    ASSERT_NE(bossTemplate, nullptr);
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(bossTemplate->tag(), "boss");
    ASSERT_NE(bossTemplate->transform()->Find("boss"), nullptr);
    engine::Transform* stars = bossTemplate->transform()->Find("StunnedCirclingStars");
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->gameObject()->activeSelf());
    // The argument true includes inactive children, such as the stars, which are switched off in
    // the template.
    EXPECT_GE(bossTemplate->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 8u);
    auto* ps = victory->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->main.loop);
    EXPECT_EQ(ps->emission.burstCount(), 2);
}

TEST_F(DirectorTest, AWinShowsTheVictoryEffectUnderTheDirectorForAWhile) {
    StartStage(101);
    EventMgr::DispachEvent(EventName::WIN);
    engine::Transform* effect = director->transform()->Find("a_shengli(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->gameObject()->GetComponent<engine::ParticleSystem>(), nullptr);
    // One frame more than three seconds at 60 steps to the second.
    Step(181);
    EXPECT_EQ(director->transform()->Find("a_shengli(Clone)"), nullptr);
}

TEST_F(DirectorTest, LandingsAndWallHitsShowTheGroundEffectAtTheBallUnderTheDirector) {
    engine::GameObject::Create("GameMain");
    // The effect is fetched through EffectMgr, so this component has to exist before the first hit
    // is reported.
    engine::GameObject::Create("EffectMgr")->AddComponent<EffectMgr>();
    auto* ball = engine::GameObject::Create("ball");
    ball->transform()->set_position({2.0f, 0.5f, 0.0f});
    // The event carries the ball itself, and the effect takes its position from it. The parent is
    // the director, so the checks search below the director's transform.
    EventMgr::DispachEvent(EventName::BALL_HIT_GROUND, ball);
    engine::Transform* effect = director->transform()->Find("eff_hitGround(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(glm::length(effect->position() - engine::Vector3(2.0f, 0.5f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(effect->localEulerAngles().z, 0.0f, 1e-3f);
    Step(121);
    EXPECT_EQ(director->transform()->Find("eff_hitGround(Clone)"), nullptr) << "back in the pool after 2 s";

    EventMgr::DispachEvent(EventName::BALL_HIT_WALL, ball);
    effect = director->transform()->Find("eff_hitGround(Clone)");
    ASSERT_NE(effect, nullptr);
    // A wall hit turns the effect by -90 degrees. Euler angles may read back as 270, so the
    // difference is taken with DeltaAngle() and not by subtraction.
    EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(effect->localEulerAngles().z, -90.0f)), 0.0f, 1e-3f);
    EventMgr::DispachEvent(EventName::BALL_HIT_GROUND, EventArg());  // no object: nothing
}

TEST_F(DirectorTest, StageStartClearsTheCountersAndPlays) {
    // Leftovers of an earlier battle, which the start has to clear.
    Model().goldCount = 77;
    Model().killBalls = 5;
    StartStage(101);
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(Model().goldCount, 0);
    EXPECT_EQ(Model().killBalls, 0);
    EXPECT_EQ(raised["save_game"], 1);
    EXPECT_EQ(stage->BallQuantity(), 4);
    EXPECT_EQ(stage->waveState, WaveState::NORMAL);
}

// The HUD's re-opening and the stage map both raise "start_chapter" in one frame.
TEST_F(DirectorTest, TwoStageStartsInOneFrameLeaveTheStateOfOne) {
    Model().goldCount = 12;
    Model().SetChapter(101);
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(Model().goldCount, 0);
    EXPECT_EQ(raised["save_game"], 2) << "the pending save absorbs the second request";
    // Two queued waves and four deaths are the figures of a single start. If the second start
    // added to the first instead of replacing it, they would be four and eight.
    EXPECT_EQ(stage->ballQueue.size(), 2u);
    EXPECT_EQ(stage->BallQuantity(), 4);
    EXPECT_EQ(stage->WaveCount(), 0);
    const int startFrame = engine::Time::frameCount();
    Step(100);
    ASSERT_EQ(stage->spawns.size(), 1u) << "one first wave, spawned once";
    // The first ball comes 31 frames after the start. A second running start would show up as a
    // second spawn among these 100 frames.
    EXPECT_EQ(stage->spawns[0].frame, startFrame + 31);
}

TEST_F(DirectorTest, TwoStageStartsInOneFrameLeaveOneSavePending) {
    const std::string data = CaseDir("save");
    GlobalConfig::FilePath = data;
    // netTime and FilePath are static. The replacement below holds a reference to the local
    // counter, so the original must be put back before this test returns.
    auto savedNet = SaveGame::netTime;
    int asks = 0;
    // Stands in for the time query and counts its calls. A save asks once, so the count equals the
    // number of saves that really ran.
    SaveGame::netTime = [&asks] {
        ++asks;
        return std::string();
    };
    SaveGame::SetPlayerModel(Model().playerModel);
    SaveGame* save = director->gameObject()->AddComponent<SaveGame>();
    Step();  // the save listens from its first frame

    StartStage(101);
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EXPECT_TRUE(save->saving());
    // Just over one second: the save waits that long after the request, and a second request
    // within the wait joins it.
    Step(61);
    // The file is looked for only after the save has finished writing.
    SaveGame::WaitForSaves();
    EXPECT_EQ(asks, 1) << "one save for both requests";
    EXPECT_FALSE(save->saving());
    EXPECT_TRUE(std::filesystem::exists(data + "/player"));

    SaveGame::netTime = savedNet;
    GlobalConfig::FilePath.clear();
}

TEST_F(DirectorTest, NormalStageIsWonOnceWhenTheDeathsReachTheStagesCount) {
    StartStage(101);
    // Past frame 31, so the first ball has been spawned before the deaths are set by hand.
    Step(40);
    Model().killBalls = 3;  // one ball of level 2: three deaths; the stage needs four
    Step(5);
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING);
    // This one save belongs to the stage start; the win adds the second.
    EXPECT_EQ(raised["save_game"], 1);
    Model().killBalls = 4;
    Step();
    EXPECT_EQ(Model().gameState, GAME_STATE::HOME);
    EXPECT_EQ(raised["save_game"], 2);
    Step(30);
    EXPECT_EQ(raised["save_game"], 2) << "won once";
}

// Win and loss take effect only while playing; what each leaves behind.
TEST_F(DirectorTest, WinAndLossStateTable) {
    // One row of the table: the state before the event, the stage, the event, and then the state
    // and the numbers of "player_dead" and "save_game" expected after it.
    struct Case {
        GAME_STATE before;
        int stageId;
        std::string_view event;
        GAME_STATE after;
        int playerDead, saves;
    };
    std::vector<Case> cases = {
        {GAME_STATE::PLAYING, 101, EventName::WIN, GAME_STATE::HOME, 0, 1},
        {GAME_STATE::PLAYING, 110, EventName::WIN, GAME_STATE::WIN, 0, 1},
        {GAME_STATE::PLAYING, 101, EventName::LOSE, GAME_STATE::DEAD, 1, 1},
        {GAME_STATE::PLAYING, 110, EventName::LOSE, GAME_STATE::DEAD, 1, 1},
    };
    // Adds eight rows, four states with two events each, in which nothing may happen: a result
    // that arrives outside PLAYING keeps the state and saves nothing.
    for (GAME_STATE s : {GAME_STATE::HOME, GAME_STATE::PAUSE, GAME_STATE::DEAD, GAME_STATE::WIN})
        for (std::string_view e : {EventName::WIN, EventName::LOSE}) cases.push_back({s, 101, e, s, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << int(c.before) << " stage " << c.stageId << " " << c.event);
        Model().SetChapter(c.stageId);
        // The stage is set up directly and not through "start_chapter", which would raise a save
        // of its own and switch to PLAYING, hiding the state under test.
        stage->OnInit();
        BattleControl::SetGameState(c.before);
        // Cleared last, so the counts belong to the event of this row.
        raised.clear();
        EventMgr::DispachEvent(c.event);
        EXPECT_EQ(Model().gameState, c.after);
        EXPECT_EQ(raised["player_dead"], c.playerDead);
        EXPECT_EQ(raised["save_game"], c.saves);
        // A second result in the same stage changes nothing.
        EventMgr::DispachEvent(EventName::LOSE);
        EventMgr::DispachEvent(EventName::WIN);
        EXPECT_EQ(Model().gameState, c.after);
        EXPECT_EQ(raised["save_game"], c.saves);
        // A boss win leaves a delayed call behind that would send the battle home. It is dropped
        // here so that it cannot fire later, during another row.
        director->CancelInvoke();
    }
}

TEST_F(DirectorTest, BossStageWinGoesHomeFiveSecondsLater) {
    StartStage(110);
    EventMgr::DispachEvent(EventName::WIN);
    EXPECT_EQ(Model().gameState, GAME_STATE::WIN);
    // Five seconds are 300 frames. After 299 the battle is still in WIN, and the next frame takes
    // it to HOME.
    Step(299);
    EXPECT_EQ(Model().gameState, GAME_STATE::WIN);
    Step(1);
    EXPECT_EQ(Model().gameState, GAME_STATE::HOME);
}

// Mended: a stage started while a boss win still waits for its coins is not ended by it.
TEST_F(DirectorTest, AStageStartedDuringTheBossCoinTimeIsNotEndedByIt) {
    StartStage(110);
    EventMgr::DispachEvent(EventName::WIN);
    // 120 of the 300 frames of coin time have passed, so the delayed call would be due 180 frames
    // from here.
    Step(120);
    StartStage(101);
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(director->IsInvoking("PickingUpGold"));
    // Runs well past the moment when the old call was due; the new stage must still be playing.
    Step(300);
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING);
}

// Mended: "start_chapter" without a new stage id starts the count of deaths over.
TEST_F(DirectorTest, ARestartWithoutANewStageIdCannotWinEarly) {
    StartStage(101);
    Step(40);
    Model().killBalls = 3;
    EventMgr::DispachEvent(EventName::START_CHAPTER);  // the HUD shown again
    EXPECT_EQ(Model().killBalls, 0);
    // One death after the restart makes 1 of 4. Had the earlier three been kept, this one would
    // reach the stage's count and win it.
    Model().killBalls += 1;
    Step(5);
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING);
}

// Mended: a stage the tables lack is not won by clearing its (empty) field.
// A stage that could never end is not entered: the start is refused with one error and the
// battle stays where it was.
TEST_F(DirectorTest, AStageThatCannotBePlayedIsNotEntered) {
    // Each case makes the stage unplayable in another way: by its id, by its row, or by templates
    // that are taken away.
    struct Case {
        const char* name;
        int id;
        std::vector<std::string> missing;  // templates taken away
    };
    const Case cases[] = {
        {"not in the table", 777, {}},
        {"its row was refused by the table", 105, {}},
        {"a ball kind without a template", 103, {"RepulsionBall"}},
        {"a boss stage whose boss has no template", 110, {"HelmetBoss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Stage 105 has a negative ball count, so the table refuses its row while loading and the
        // stage is as absent as 777.
        Load({StageJson(101, {WaveSpec{0, 1}}), StageJson(103, {WaveSpec{0, 2, {{1001}, {1005, 10, 1, 0}}}}),
              StageJson(105, {WaveSpec{0, -3}}), StageJson(110, {WaveSpec{0, 1}}, 400)});
        // Loading reports the refused row itself. Clearing the log afterwards leaves just the one
        // error of the refused start to be counted.
        log.lines.clear();
        stage->missingTemplates = c.missing;
        BattleControl::SetGameState(GAME_STATE::HOME);
        raised.clear();
        StartStage(c.id);
        EXPECT_EQ(Model().gameState, GAME_STATE::HOME);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("stage start refused: stage " + std::to_string(c.id)));
        EXPECT_EQ(raised["save_game"], 0) << "nothing of the start ran";
        // Far more than the 31 frames a first ball takes, so a wave that had been started anyway
        // would show up.
        Step(200);
        EXPECT_TRUE(stage->spawns.empty());
        EXPECT_EQ(Model().gameState, GAME_STATE::HOME);

        // With the template back the same stage starts.
        stage->missingTemplates.clear();
        // For these two stages the template was the sole obstacle. 777 and 105 have no usable row,
        // so they would be refused again.
        if (c.id == 103 || c.id == 110) {
            StartStage(c.id);
            EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING);
        }
    }
}

// A ball that cannot be spawned counts as killed with every ball it would split into, so
// the stage is still won; the failure is logged once per kind.
TEST_F(DirectorTest, BallsThatCannotBeSpawnedCountAsKilled) {
    stage->failSpawns = true;
    LogCapture log;
    StartStage(101);  // a ball of level 2, then one of level 1: four deaths
    ASSERT_EQ(stage->BallQuantity(), 4);
    // Runs for at most 40 seconds, which leaves time for the second wave set at 30, and ends early
    // once the stage leaves PLAYING.
    for (int i = 0; i < 40 * 60 && Model().gameState == GAME_STATE::PLAYING; ++i) Step();
    EXPECT_EQ(stage->spawns.size(), 2u);
    // The first ball counts for three deaths, itself and the two it would split into, and the
    // second for one, which together reach the stage's four.
    EXPECT_EQ(Model().killBalls, 4);
    EXPECT_EQ(Model().gameState, GAME_STATE::HOME) << "the stage was won";
    int lines = 0;
    // Both spawns fail, yet one line is expected, because the message is not repeated for the same
    // kind of ball.
    for (auto& l : log.lines) lines += l.second.find("cannot be spawned") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(DirectorTest, ResetGameGoesHomeAndClearChapterKeepsTheState) {
    StartStage(102);
    Step(40);
    ASSERT_EQ(stage->spawns.size(), 1u);
    // Clearing drops the running wave but leaves the battle in PLAYING. Going home is the work of
    // "reset_game", which is sent next.
    EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING) << "clearing does not change the state";
    EXPECT_EQ(stage->WaveCount(), 0);
    EventMgr::DispachEvent(EventName::RESET_GAME);
    EXPECT_EQ(Model().gameState, GAME_STATE::HOME);
    EXPECT_EQ(raised["player_move_to_center"], 0) << "no tank to move";
    Step(100);
    EXPECT_EQ(stage->spawns.size(), 1u) << "the cleared wave spawns no more";
}

TEST_F(DirectorTest, NothingIsDrivenOutsidePlaying) {
    StartStage(101);
    BattleControl::SetGameState(GAME_STATE::PAUSE);
    Step(100);
    EXPECT_TRUE(stage->spawns.empty());
    EXPECT_EQ(stage->WaveCount(), 0);
    BattleControl::SetGameState(GAME_STATE::PLAYING);
    // After the pause the first ball takes the same 31 frames as after a fresh start, so the 100
    // paused frames did not count towards it.
    Step(31);
    EXPECT_EQ(stage->spawns.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// The first battle, before the common guide is done

class GuideTest : public DirectorTest {
protected:
    // Leaves the common guide undone, which is what sends stage 101 to the guide instead of the
    // waves.
    void PrepareRecord(PlayerModel& record) override { record.isCommonGuide = false; }
};

TEST_F(GuideTest, TheFirstBattleIsHandedToTheGuideOnceAndNeverWonByClearing) {
    StartStage(101);
    EXPECT_TRUE(guideSteps.empty());
    // The hand-over happens in the director's next frame and not inside the start event, so the
    // list is still empty one line earlier.
    Step();
    EXPECT_EQ(guideSteps, (std::vector<int>{1}));
    EXPECT_EQ(BallMgr::Instance()->guideSteps, 1);
    EXPECT_EQ(stage->BallQuantity(), 3);
    EXPECT_TRUE(Model().GetPlayerModel()->First_enterGuide);
    // Three deaths equal the guide's BallQuantity() of 3. In an ordinary stage that would win in
    // the next frame; here the battle must go on until a "win" event arrives.
    Model().killBalls = 3;
    Step(120);
    EXPECT_EQ(guideSteps, (std::vector<int>{1})) << "handed over once";
    EXPECT_TRUE(stage->spawns.empty()) << "the guide spawns its own balls";
    EXPECT_EQ(Model().gameState, GAME_STATE::PLAYING) << "the guide's last step wins, not the count";
    EventMgr::DispachEvent(EventName::WIN);
    EXPECT_EQ(Model().gameState, GAME_STATE::HOME);
}

// Mended: a lost first battle played again is handed to the guide again.
TEST_F(GuideTest, ALostFirstBattlePlayedAgainStartsTheGuideOver) {
    StartStage(101);
    Step(10);
    // Stands for progress in the lost battle. The second hand-over must begin at step 1 again,
    // which gives {1, 1} in the record of steps.
    BallMgr::Instance()->guideSteps = 3;  // the guide got to its third step
    EventMgr::DispachEvent(EventName::LOSE);
    EXPECT_EQ(Model().gameState, GAME_STATE::DEAD);
    StartStage(101);
    Step();
    EXPECT_EQ(guideSteps, (std::vector<int>{1, 1}));
    EXPECT_EQ(stage->BallQuantity(), 3);
}

TEST_F(DirectorTest, OnceTheGuideIsDoneItsStepsAreLeftAlone) {
    // A value the guide left behind. A stage start resets it only while the guide is still undone,
    // so here it has to survive.
    BallMgr::Instance()->guideSteps = 5;
    StartStage(101);
    EXPECT_EQ(BallMgr::Instance()->guideSteps, 5);
    Step(5);
    EXPECT_TRUE(guideSteps.empty());
}

// ---------------------------------------------------------------------------------------
// The login step at the director's first frame

std::string Today(int daysBack = 0) {
    std::time_t t = std::time(nullptr) - std::time_t(daysBack) * 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

class NewPlayerLoginTest : public DirectorTest {
protected:
    // Does not call the base version, so the record keeps no prepared user id and the director has
    // to make one in its first frame.
    void PrepareRecord(PlayerModel& record) override { record.isCommonGuide = true; }
};

TEST_F(NewPlayerLoginTest, AFirstLoginMakesTheIdAndTheFirstDay) {
    const PlayerModel& r = *Model().GetPlayerModel();
    ASSERT_TRUE(r.userId.has_value());
    // The UTC time as "MM/dd/yyyy HH:mm:ss", then a number from 1 to 99999.
    EXPECT_TRUE(std::regex_match(*r.userId, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d[1-9]\d{0,4})")))
        << *r.userId;
    EXPECT_EQ(raised["save_game_id"], 1);
    EXPECT_TRUE(r.First_loading);
    EXPECT_EQ(r.loginDay, Today());
    EXPECT_TRUE(r.isLoginToday);
}

class ReturningPlayerLoginTest : public DirectorTest {
protected:
    // Yesterday, unless a subclass assigns another day before it calls this class's
    // PrepareRecord(), which copies the value into the record.
    std::string loginDay = Today(1);
    void PrepareRecord(PlayerModel& record) override {
        DirectorTest::PrepareRecord(record);
        record.loginDay = loginDay;
        // Preset to true, so a false afterwards can only come from the login step comparing the
        // days.
        record.isLoginToday = true;
    }
};

TEST_F(ReturningPlayerLoginTest, ALaterDayKeepsTheIdAndIsNotTheFirstDay) {
    const PlayerModel& r = *Model().GetPlayerModel();
    EXPECT_EQ(r.userId, "tester");
    EXPECT_EQ(raised["save_game_id"], 0);
    // The stored day is that of the first login. A later login compares with it but does not move
    // it forward to today.
    EXPECT_EQ(r.loginDay, Today(1));
    EXPECT_FALSE(r.isLoginToday);
}

class SlashedDayLoginTest : public ReturningPlayerLoginTest {
protected:
    void PrepareRecord(PlayerModel& record) override {
        std::string d = Today();
        // Today's date with slashes and a time behind it, as an older or foreign record might hold
        // it; the day alone decides the comparison.
        std::replace(d.begin(), d.end(), '-', '/');
        loginDay = d + " 08:30:00";
        ReturningPlayerLoginTest::PrepareRecord(record);
    }
};

TEST_F(SlashedDayLoginTest, TheFirstDayIsReadTolerantly) { EXPECT_TRUE(Model().GetPlayerModel()->isLoginToday); }

class BrokenDayLoginTest : public ReturningPlayerLoginTest {
protected:
    void PrepareRecord(PlayerModel& record) override {
        // It has the right form, but February has no 30th day. The login step must treat it as not
        // today and must not replace it.
        loginDay = "2024-02-30";
        ReturningPlayerLoginTest::PrepareRecord(record);
    }
};

TEST_F(BrokenDayLoginTest, ADayThatIsNoDateIsNotToday) {
    EXPECT_FALSE(Model().GetPlayerModel()->isLoginToday);
    EXPECT_EQ(Model().GetPlayerModel()->loginDay, "2024-02-30") << "left as it was";
}

TEST_F(DirectorTest, TheRenderHooksGuideResetPutsThePlayerBeforeTheGuide) {
    auto* light = engine::GameObject::Create("Directional Light");
    light->AddComponent<RenderControl>();
    PlayerModel& r = *Model().GetPlayerModel();
    // Values that differ from those expected after the reset, so each of the checks below proves a
    // change.
    r.addCarCount = 4;
    r.level = 7;
    r.carLevelCount = List<int>{1, 2};
    // The method is called by its name as a string, so the spelling has to match the registered
    // one exactly; true means that a component on the object took the message.
    EXPECT_TRUE(light->SendMessage("ReseGudie"));
    EXPECT_FALSE(r.isCommonGuide);
    EXPECT_EQ(r.addCarCount, 0);
    EXPECT_EQ(r.level, 1);
    EXPECT_TRUE(r.carLevelCount.empty());
}

}  // namespace
