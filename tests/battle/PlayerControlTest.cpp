// The finger's control of the tank: the drag with its clamp, the firing delay, the volleys of
// every pattern, the swipe up, and the frames whose input is not the tank's.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TankFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/balls/BallMgr.h"
#include "battle/tank/NormalBullet.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class PlayerControlTest : public vt_test::TankTest {
protected:
    void SetUp() override {
        TankTest::SetUp();
        ASSERT_NE(MakeTank(), nullptr);
    }
    // Feeds one action on the next frame and steps it.
    void Frame(InputScript s, double dt = 1.0 / 60.0) {
        ScriptedInput::Play(s);
        Step(1, dt);
    }
    void PressAt(float x, float y = 2.0f, double dt = 1.0 / 60.0) { Frame(InputScript().Press(Screen(x, y)), dt); }
    void MoveAt(float x, float y = 2.0f, double dt = 1.0 / 60.0) { Frame(InputScript().MoveTo(Screen(x, y)), dt); }
    void Hold(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) Step(1, dt);
    }
    void Lift(double dt = 1.0 / 60.0) { Frame(InputScript().Release(), dt); }
    TankJsonData& Row() { return tanks->tankDic.at(101).at(0); }
};

// ----- drag and clamp --------------------------------------------------------------------

struct DragStep {
    enum Kind { Press, Move, Hold, Lift, None } kind;
    float fingerX;     // world x of the finger (Press and Move)
    float bodyX;       // expected body x after the frame (kRightEdge/kLeftEdge + d: an edge + d)
    bool mouseUping;   // expected after the frame
};
constexpr float kRightEdge = 1000.0f;  // stands for rightPos in the table
constexpr float kLeftEdge = -1000.0f;  // stands for leftPos

TEST_F(PlayerControlTest, BodyFollowsTheFingerSidewaysOneToOneWithinTheField) {
    const std::vector<DragStep> steps = {
        {DragStep::None, 0, 0.0f, true},
        {DragStep::Press, 1.0f, 0.0f, false},  // the first held frame only takes the finger
        {DragStep::Hold, 1.0f, 0.0f, false},
        {DragStep::Move, 2.0f, 1.0f, false},   // relative: +1, not a jump to the finger
        {DragStep::Move, 1.5f, 0.5f, false},
        {DragStep::Move, -1.0f, -2.0f, false},
        {DragStep::Lift, 0, -2.0f, true},
        {DragStep::None, 0, -2.0f, true},
        {DragStep::Press, -4.5f, -2.0f, false},  // a new press does not move the body
        {DragStep::Move, 4.6f, kRightEdge, false},
        {DragStep::Move, 3.6f, kRightEdge - 1.0f, false},  // the overshoot is not kept
        {DragStep::Move, -4.8f, kLeftEdge, false},
        {DragStep::Hold, -4.8f, kLeftEdge, false},
        {DragStep::Lift, 0, kLeftEdge, true},
    };
    const float left = BattleModel::SCREEN_LEFT + 0.7f, right = BattleModel::SCREEN_RIGHT - 0.7f;
    ASSERT_NEAR(tank->leftPos, left, 1e-5f);
    ASSERT_NEAR(tank->rightPos, right, 1e-5f);
    for (size_t i = 0; i < steps.size(); ++i) {
        const DragStep& s = steps[i];
        const float wheel = tank->lun1->transform()->localEulerAngles().z;
        switch (s.kind) {
            case DragStep::Press: PressAt(s.fingerX); break;
            case DragStep::Move: MoveAt(s.fingerX); break;
            case DragStep::Hold: Hold(); break;
            case DragStep::Lift: Lift(); break;
            case DragStep::None: Hold(); break;
        }
        float want = s.bodyX;
        if (want >= kRightEdge - 10.0f) want = right + (want - kRightEdge);
        if (want <= kLeftEdge + 10.0f) want = left + (want - kLeftEdge);
        EXPECT_NEAR(BodyX(), want, 2e-3f) << "step " << i;
        EXPECT_EQ(model->MouseUping, s.mouseUping) << "step " << i;
        // The wheels turn by 100 degrees per unit of the finger's sideways movement.
        if (s.kind == DragStep::Move) {
            const float dx = s.fingerX - steps[i - 1].fingerX;
            const float turned = Mathf::DeltaAngle(wheel, tank->lun1->transform()->localEulerAngles().z);
            if (std::fabs(dx) < 1.7f) {
                EXPECT_NEAR(turned, dx * 100.0f, 0.5f) << "step " << i;
            }
        }
        EXPECT_EQ(tank->caterpillar->transform()->position().y, -0.7f);
        EXPECT_EQ(tank->transform()->position().x, 0.0f) << "the root stays, the body moves";
    }
}

// ----- firing delay -----------------------------------------------------------------------

// At 1/64 s a frame, with a 100 ms volley interval: the delay has passed from the ninth held
// frame (the first held frame only takes the finger), and the first volley follows once the
// interval is exceeded, on frame 15. The time towards the next volley carries over a lift.
TEST_F(PlayerControlTest, FiringDelayAndTheIntervalCarriedAcrossPresses) {
    const double dt = 1.0 / 64.0;
    Row().FireDelay = 100;
    std::vector<int> fireFrames;
    std::vector<float> timeTemps;
    PressAt(0.5f, 2.0f, dt);
    timeTemps.push_back(tank->timeTemp);
    if (fires) fireFrames.push_back(1);
    for (int frame = 2; frame <= 24; ++frame) {
        int before = fires;
        Hold(1, dt);
        timeTemps.push_back(tank->timeTemp);
        if (fires > before) fireFrames.push_back(frame);
    }
    // No attempt before held frame 9: nothing counted towards a volley.
    for (int frame = 1; frame <= 8; ++frame) EXPECT_EQ(timeTemps[size_t(frame - 1)], 0.0f) << frame;
    EXPECT_FLOAT_EQ(timeTemps[8], float(dt)) << "frame 9 is the first attempt";
    EXPECT_EQ(fireFrames, (std::vector<int>{15, 22})) << "then every seventh frame";
    EXPECT_FLOAT_EQ(tank->timeTemp, float(2 * dt));

    // A lift keeps the count: after a new press's delay, the first volley needs only the rest.
    Lift(dt);
    EXPECT_FLOAT_EQ(tank->timeTemp, float(2 * dt));
    EXPECT_EQ(tank->downMouseTime, 0.0f);
    fireFrames.clear();
    PressAt(0.5f, 2.0f, dt);
    for (int frame = 2; frame <= 16; ++frame) {
        int before = fires;
        Hold(1, dt);
        if (fires > before) fireFrames.push_back(frame);
    }
    EXPECT_EQ(fireFrames, (std::vector<int>{13}));
}

// ----- volleys ----------------------------------------------------------------------------

struct Snapshot {
    float multiple, angle, rotZ, desX, x, y;
    int power;
};

class VolleyLayoutTest : public PlayerControlTest, public ::testing::WithParamInterface<int> {};

// The volleys a tank fires, by volley number: the strength of each row of bullets, left to right.
const std::vector<std::vector<int>> kVolleys = {
    {1},          {2},          {3},          {1, 1},          {1, 3, 1},       {2, 2, 2},
    {2, 3, 2},    {2, 2, 2, 2}, {1, 2, 3, 2, 1}, {2, 2, 2, 2, 2}, {1, 3, 3, 3, 1}, {2, 3, 2, 3, 2},
    {2, 3, 3, 3, 2}, {3, 3, 2, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 4, 3, 3}, {3, 4, 3, 4, 3}, {3, 4, 4, 4, 3},
};

TEST_P(VolleyLayoutTest, EveryPatternFiresItsRowOfBullets) {
    const int fireNum = GetParam();
    Row().FireNum = fireNum;
    Row().FireDelay = 0;
    Row().FirePower = 7;
    // Move the body off the centre first, so the rows are seen to follow it.
    PressAt(0.0f);
    MoveAt(1.3f);
    std::vector<std::vector<Snapshot>> volleys;
    EventMgr::AddEventListener(EventName::FIRE, this, [&](const EventArg&) {
        std::vector<Snapshot> shot;
        for (auto& r : bullets->bullets) {
            auto* b = r->GetComponent<NormalBullet>();
            Vector3 p = b->transform()->position();
            shot.push_back({b->m_multiple, b->Angle, Mathf::DeltaAngle(0.0f, b->transform()->eulerAngles().z),
                            b->desX, p.x, p.y, b->FirePower});
        }
        volleys.push_back(shot);
        BulletMgr::ClearBullet();
    });
    for (int i = 0; i < 30 && volleys.empty(); ++i) Hold();
    ASSERT_EQ(volleys.size(), 1u);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(Sounds("shootAudio"), 1) << "one shot sound per volley, whatever its size";

    const std::vector<int>& pattern = kVolleys[size_t(fireNum - 1)];
    const std::vector<Snapshot>& shot = volleys[0];
    const int n = int(pattern.size());
    ASSERT_EQ(int(shot.size()), n);
    const float x = BodyX();
    EXPECT_NEAR(x, 1.3f, 2e-3f);
    for (int i = 0; i < n; ++i) {
        const Snapshot& s = shot[size_t(i)];
        const float angle = n == 5 ? 20.0f - 10.0f * i : n == 4 ? (i == 0 ? 10.0f : i == 3 ? -10.0f : 0.0f)
                                                       : n == 3 ? 10.0f - 10.0f * i : 0.0f;
        EXPECT_EQ(s.multiple, float(pattern[size_t(i)])) << i;
        EXPECT_EQ(s.power, 7 * pattern[size_t(i)]) << i;
        EXPECT_EQ(s.angle, angle) << i;
        EXPECT_NEAR(s.rotZ, angle, 1e-3f) << i;
        // Rows 0.25 apart, centred on the body.
        EXPECT_NEAR(s.desX, x + (i - (n - 1) / 2.0f) * 0.25f, 1e-5f) << i;
        EXPECT_NEAR(s.x, x, 1e-5f) << i;
        EXPECT_EQ(s.y, 1.5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(FireNum, VolleyLayoutTest, ::testing::Range(1, 19));

// ----- swipe up ---------------------------------------------------------------------------

struct SwipeCase {
    const char* name;
    std::vector<Vector2> path;  // world (x, y) of the finger: press, moves, then a lift
    int charges;                // charges before
    bool spends;
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

std::vector<Vector2> Line(Vector2 from, Vector2 to, int steps) {
    std::vector<Vector2> p;
    for (int i = 0; i <= steps; ++i) p.push_back(from + (to - from) * (float(i) / float(steps)));
    return p;
}
std::vector<Vector2> Concat(std::vector<Vector2> a, const std::vector<Vector2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SwipeTest : public PlayerControlTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, RiseOfMoreThanThreeUnitsSpendsACharge) {
    const SwipeCase& c = GetParam();
    skills->ActiveSkillAvailableEneray = c.charges;
    ASSERT_TRUE(skills->HasActiveSkill());
    PressAt(c.path[0].x, c.path[0].y);
    for (size_t i = 1; i < c.path.size(); ++i) MoveAt(c.path[i].x, c.path[i].y);
    Lift();
    EXPECT_EQ(tank->mousePosQueue.Count(), 0) << "the test takes every height";
    EXPECT_EQ(skills->ActiveSkillAvailableEneray, c.spends ? c.charges - 1 : c.charges);
    auto* idle = Resources::Load<Texture2D>(Player101::kIdleTexture);
    auto* skill = Resources::Load<Texture2D>(Player101::kSkillTexture);
    EXPECT_EQ(tank->body->mainTexture(), c.spends ? skill : idle);
    EXPECT_EQ(tank->status, c.spends ? Player101::stateAni::skill : Player101::stateAni::idle);
    if (!c.spends) return;
    // The skill look lasts: idle animation after 0.2 s, the idle face 2 s later.
    StepSeconds(0.25);
    EXPECT_EQ(tank->status, Player101::stateAni::idle);
    EXPECT_EQ(tank->body->mainTexture(), skill);
    StepSeconds(2.0);
    EXPECT_EQ(tank->body->mainTexture(), idle);
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeTest,
    ::testing::Values(
        SwipeCase{"up_and_sideways", Line({0, 1}, {1, 5}, 10), 1, true},
        // The press's own frame records no height; the first move does.
        SwipeCase{"rise_just_over_three", Concat({{0, 1}}, Line({0.1f, 1}, {1, 4.05f}, 9)), 1, true},
        SwipeCase{"rise_of_two_point_nine", Concat({{0, 1}}, Line({0.1f, 1}, {1, 3.9f}, 9)), 1, false},
        SwipeCase{"straight_up_records_nothing", Line({0.5f, 1}, {0.5f, 6}, 10), 1, false},
        SwipeCase{"downwards", Line({0, 6}, {1, 1}, 10), 1, false},
        SwipeCase{"no_charge", Line({0, 1}, {1, 5}, 10), 0, false},
        SwipeCase{"lift_lower_than_the_start", Concat(Line({0, 1}, {1, 5}, 10), Line({1, 5}, {1.2f, 0.5f}, 5)),
                  1, false},
        // Only the last 60 recorded heights count: the low start has dropped out.
        SwipeCase{"low_heights_older_than_sixty_frames",
                  Concat(Line({-3, 0}, {-2, 0}, 5), Line({-2, 3.5f}, {2, 3.5f}, 64)), 1, false},
        SwipeCase{"low_heights_within_sixty_frames",
                  Concat(Line({-3, 0}, {-2, 0}, 5), Line({-2, 3.5f}, {2, 3.5f}, 50)), 1, true}),
    [](const ::testing::TestParamInfo<SwipeCase>& i) { return std::string(i.param.name); });

// ----- frames that are not the tank's ----------------------------------------------------

// A finger lifted while the battle does not listen still ends the press: the next press
// neither jumps the body to the old finger line nor fires before its delay.
TEST_F(PlayerControlTest, LiftInAnIgnoredFrameStillEndsThePress) {
    PressAt(-1.0f);
    Hold(20);
    ASSERT_GT(fires, 0);
    MoveAt(1.0f);
    ASSERT_NEAR(BodyX(), 2.0f, 2e-3f);
    for (GAME_STATE state : {GAME_STATE::PAUSE, GAME_STATE::HOME, GAME_STATE::DEAD}) {
        BattleControl::SetGameState(state);
        Lift();
        BattleControl::SetGameState(GAME_STATE::PLAYING);
        const int firesBefore = fires;
        PressAt(-3.0f);
        EXPECT_NEAR(BodyX(), 2.0f, 2e-3f) << "no jump";
        Hold(6);
        EXPECT_EQ(fires, firesBefore) << "the delay counts again";
        MoveAt(-2.5f);
        EXPECT_NEAR(BodyX(), 2.5f, 2e-3f) << "the drag starts from the new press";
        Hold(20);
        EXPECT_GT(fires, firesBefore);
        MoveAt(-3.0f);
        ASSERT_NEAR(BodyX(), 2.0f, 2e-3f);
    }
}

// While the battle does not listen the finger moves nothing and fires nothing; when it
// listens again the press goes on from where the finger is then.
TEST_F(PlayerControlTest, HeldThroughAPauseResumesWithoutAJump) {
    PressAt(0.0f);
    Hold(20);
    BattleControl::SetGameState(GAME_STATE::PAUSE);
    const int firesBefore = fires;
    MoveAt(2.0f);
    MoveAt(3.0f);
    EXPECT_NEAR(BodyX(), 0.0f, 2e-3f);
    EXPECT_EQ(fires, firesBefore);
    EXPECT_TRUE(model->MouseUping) << "no finger on the field while paused";
    BattleControl::SetGameState(GAME_STATE::WIN);  // a boss win still listens
    Hold();
    EXPECT_NEAR(BodyX(), 0.0f, 2e-3f);
    MoveAt(2.5f);
    EXPECT_NEAR(BodyX(), -0.5f, 2e-3f);
    Hold(12);
    EXPECT_GT(fires, firesBefore);
}

// An interface over the left part of the screen.
class PlayerOverWidgetTest : public PlayerControlTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PlayerControlTest::SetUp();
        Application::set_platform(GetParam());
        EventSystem::current()->Reset();
        GameObject* canvas = RectTransform::CreateUIObject("UILayer");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* panel = RectTransform::CreateUIObject("panel", canvas->transform());
        auto* rt = RectTransform::Of(panel);
        rt->set_anchorMin(Vector2(0, 0));
        rt->set_anchorMax(Vector2(0, 1));
        rt->set_pivot(Vector2(0, 0.5f));
        rt->set_sizeDelta(Vector2(300, 0));
        rt->set_anchoredPosition(Vector2(0, 0));
        panel->AddComponent<Image>();
        Canvas::ForceUpdateCanvases();
        Step();
    }
    void TearDown() override {
        Application::set_platform(11);
        PlayerControlTest::TearDown();
        EventSystem::current()->Reset();
    }
};

TEST_P(PlayerOverWidgetTest, PressOnTheInterfaceNeitherDragsNorFires) {
    Frame(InputScript().MoveTo(Screen(-4.0f)));
    ASSERT_TRUE(Input::IsPointerOverWidget(-1)) << "the panel lies under world x -4";
    PressAt(-4.0f);
    EXPECT_TRUE(model->MouseUping);
    // Off the panel and on across the field: still the interface's press.
    for (float x = -3.5f; x <= 2.0f; x += 0.25f) MoveAt(x);
    Hold(20);
    EXPECT_NEAR(BodyX(), 0.0f, 1e-5f);
    EXPECT_EQ(fires, 0);
    EXPECT_TRUE(bullets->bullets.empty());
    EXPECT_TRUE(model->MouseUping);
    Lift();
    // A press on the field is the tank's again.
    PressAt(1.0f);
    MoveAt(2.0f);
    EXPECT_NEAR(BodyX(), 1.0f, 2e-3f);
    EXPECT_FALSE(model->MouseUping);
    // Sliding onto the panel stops the drag; the lift there ends the press.
    MoveAt(-4.0f);
    EXPECT_NEAR(BodyX(), 1.0f, 2e-3f);
    Lift();
    EXPECT_EQ(tank->downMouseTime, 0.0f);
    EXPECT_FALSE(tank->hasPosX);
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlayerOverWidgetTest, ::testing::Values(11, 0, 7, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return "code" + std::to_string(i.param); });

}  // namespace

namespace {

// Step 3 of the first battle's guide teaches the swipe: the finger only draws, and every
// held frame's height counts, sideways movement or not.
TEST_F(PlayerControlTest, GuideSwipeStepOnlyRecordsTheFinger) {
    auto* balls = GameObject::Create("BallMgr")->AddComponent<BallMgr>();
    balls->guideSteps = 3;
    skills->ActiveSkillAvailableEneray = 2;
    PressAt(0.5f, 1.0f);
    for (int i = 1; i <= 30; ++i) {
        MoveAt(0.5f + (i % 2) * 0.5f, 1.0f);  // sideways back and forth, held long
        EXPECT_TRUE(model->MouseUping) << i;
    }
    EXPECT_NEAR(BodyX(), 0.0f, 1e-6f) << "the body stays";
    EXPECT_EQ(fires, 0);
    Lift();
    EXPECT_EQ(skills->ActiveSkillAvailableEneray, 2) << "no rise, no skill";
    // Straight up: counts in this step.
    PressAt(0.5f, 1.0f);
    for (int i = 1; i <= 10; ++i) MoveAt(0.5f, 1.0f + 0.4f * i);
    Lift();
    EXPECT_EQ(skills->ActiveSkillAvailableEneray, 1);
    EXPECT_EQ(tank->status, Player101::stateAni::skill);
    // The step done, the finger drives the tank again.
    balls->guideSteps = 4;
    PressAt(0.5f, 1.0f);
    MoveAt(1.5f, 1.0f);
    EXPECT_NEAR(BodyX(), 1.0f, 2e-3f);
}

}  // namespace
