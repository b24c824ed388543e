// The tank's contacts, looks and battle moments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TankFixture.h"
#include "battle/flow/BattleControl.h"
#include "engine/animation/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Every test starts with a tank already made; a failed assertion in SetUp keeps the test body from
// running on a null tank.
class PlayerStateTest : public vt_test::TankTest {
protected:
    void SetUp() override {
        TankTest::SetUp();
        ASSERT_NE(MakeTank(), nullptr);
    }
    // Faces are compared by pointer, which works because loading the same path again yields the
    // same cached texture.
    Texture2D* Face(const char* path) { return Resources::Load<Texture2D>(path); }
    // Driver and gun each have their own Animator with an integer named status, so the two can be
    // checked apart.
    int DriverStatus() { return tank->npc->GetComponent<Animator>()->GetInteger("status"); }
    int GunStatus() { return tank->gun->GetComponent<Animator>()->GetInteger("status"); }
};

// ----- contacts ---------------------------------------------------------------------------

struct ContactCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    BattleModel::GAME_STATE state;
    bool shield;
    const char* tag;
    bool loses;
};
// Makes a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class PlayerContactTest : public PlayerStateTest, public ::testing::WithParamInterface<ContactCase> {};

// The object is created far away and then moved onto the tank, so the contact begins at a known
// moment, after state and shield are set.
TEST_P(PlayerContactTest, TouchEndsTheStageOnlyWhilePlayingAndUnshielded) {
    const ContactCase& c = GetParam();
    BattleControl::SetGameState(c.state);
    if (c.shield) BuffMgr::AddBuff("ShieldBuff");
    GameObject* thing = GameObject::Create("thing");
    thing->set_tag(c.tag);
    // Out of reach, so the first three steps can't produce a contact; the zero losses asserted
    // after them prove it.
    thing->transform()->set_position(Vector3(8000, 0, 0));
    auto* col = thing->AddComponent<SphereCollider>();
    col->isTrigger = true;
    // Larger than the 0.5 sideways offset used below, so the sphere reaches across the body's
    // centre line.
    col->radius = 0.75f;
    Step(3);
    ASSERT_EQ(losses, 0);
    // Onto the tank's body, which stands at the bottom of the field.
    thing->transform()->set_position(Vector3(BodyX() + 0.5f, 0.0f, 0.0f));
    Step(3);
    // The overlap lasts for several frames, yet a losing touch must count exactly once.
    EXPECT_EQ(losses, c.loses ? 1 : 0);
}

using GS = BattleModel::GAME_STATE;
// Three of the twelve cases lose. The other nine each change one condition: three have a harmless
// tag, two a shield, and four a state other than PLAYING.
INSTANTIATE_TEST_SUITE_P(
    Contacts, PlayerContactTest,
    ::testing::Values(ContactCase{"ball_playing", GS::PLAYING, false, "ball", true},
                      ContactCase{"boss_playing", GS::PLAYING, false, "boss", true},
                      ContactCase{"enemy_playing", GS::PLAYING, false, "enemy", true},
                      ContactCase{"bossSkill_is_left_to_the_hazard", GS::PLAYING, false, "bossSkill", false},
                      ContactCase{"bullet", GS::PLAYING, false, "bullet", false},
                      ContactCase{"untagged", GS::PLAYING, false, "Untagged", false},
                      ContactCase{"ball_shielded", GS::PLAYING, true, "ball", false},
                      ContactCase{"boss_shielded", GS::PLAYING, true, "boss", false},
                      ContactCase{"ball_paused", GS::PAUSE, false, "ball", false},
                      ContactCase{"ball_dead", GS::DEAD, false, "ball", false},
                      ContactCase{"ball_won", GS::WIN, false, "ball", false},
                      ContactCase{"ball_home", GS::HOME, false, "ball", false}),
    [](const ::testing::TestParamInfo<ContactCase>& i) { return std::string(i.param.name); });

// ----- looks and moments ------------------------------------------------------------------

TEST_F(PlayerStateTest, AnimationStatesOfDriverAndGun) {
    // The gun animates in the attack state alone; lose and win are the two states that also mark
    // the tank as over.
    struct Row {
        Player101::stateAni state;
        int driver, gun;
        bool over;
    };
    for (const Row& r : {Row{Player101::stateAni::attack, 1, 1, false}, Row{Player101::stateAni::skill, 2, 0, false},
                         Row{Player101::stateAni::idle, 0, 0, false}, Row{Player101::stateAni::lose, 3, 0, true},
                         Row{Player101::stateAni::win, 4, 0, true}}) {
        // Cleared in every round, otherwise the flag set by lose would let the win row pass
        // without setting it.
        tank->isOver = false;
        tank->PlayAnimation(r.state);
        EXPECT_EQ(DriverStatus(), r.driver) << int(r.state);
        EXPECT_EQ(GunStatus(), r.gun) << int(r.state);
        EXPECT_EQ(tank->status, r.state);
        EXPECT_EQ(tank->isOver, r.over) << int(r.state);
    }
}

TEST_F(PlayerStateTest, WinLossAndResetShowOnTheDriver) {
    tank->OnWin();
    EXPECT_TRUE(tank->isOver);
    EXPECT_EQ(DriverStatus(), 4);
    EXPECT_EQ(tank->body->mainTexture(), Face(Player101::kWinTexture));
    // Moves the body away from the centre, so the reset can be seen to leave its x alone.
    tank->caterpillar->transform()->set_position(Vector3(2.0f, -0.7f, 0.0f));
    PlayerMgr::OnReset();
    EXPECT_FALSE(tank->isOver);
    EXPECT_EQ(DriverStatus(), 0);
    EXPECT_EQ(tank->body->mainTexture(), Face(Player101::kIdleTexture));
    EXPECT_EQ(BodyX(), 2.0f) << "the body keeps its place";
    // Neither the win nor the reset plays the death sound, so the single one counted next comes
    // from OnDie.
    EXPECT_EQ(Sounds("suilieAudio"), 0);
    tank->OnDie();
    EXPECT_EQ(Sounds("suilieAudio"), 1);
    EXPECT_TRUE(tank->isOver);
    EXPECT_EQ(DriverStatus(), 3);
    EXPECT_EQ(tank->body->mainTexture(), Face(Player101::kLoseTexture));
    // Only this tank's look changes: the face material is the tank's own.
    EXPECT_EQ(Resources::Load<Material>("Player/Materials/DriverFace")->mainTexture(), Face(Player101::kIdleTexture));
}

// A swipe's skill face goes back to idle 2.2 s later, unless the stage ended meanwhile.
TEST_F(PlayerStateTest, SkillFaceIsNotUndoneAfterTheEnd) {
    // One available charge, without which the swipe would have no skill to set off.
    skills->ActiveSkillAvailableEneray = 1;
    ScriptedInput::Play(InputScript()
                            .Press(Screen(0.0f, 1.0f))
                            .Wait()
                            .Drag(Screen(1.0f, 5.0f), 10)
                            .Wait()
                            .Release());
    // Enough frames to play the script through to the release.
    Step(14);
    ASSERT_EQ(tank->body->mainTexture(), Face(Player101::kSkillTexture));
    // The win comes 1 s after the skill face was seen and the next wait brings the total to 3 s,
    // well past the 2.2 s return, so a late return to idle would show here.
    StepSeconds(1.0);
    tank->OnWin();
    StepSeconds(2.0);
    EXPECT_EQ(tank->body->mainTexture(), Face(Player101::kWinTexture));
}

TEST_F(PlayerStateTest, MoveToCentreWhileNoFingerIsDown) {
    tank->transform()->set_position(Vector3(2.0f, -0.7f, 0.0f));
    Step();
    EventMgr::DispachEvent(EventName::PLAYER_MOVE_TO_CENTER);
    std::vector<float> xs;
    // 600 frames are 10 s. At a factor of 1 - 5/60 x 0.5 = 0.9583 per frame, the way from 2.0 down
    // to 0.00015 takes about 224 frames.
    for (int i = 0; i < 600; ++i) {
        Step();
        xs.push_back(tank->transform()->position().x);
    }
    // Equal neighbours are allowed, because the tank stands still once it has arrived.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i], xs[i - 1]);
    // Each frame closes the gap by 5 x dt x 0.5 of it.
    EXPECT_NEAR(xs[1], xs[0] * (1.0f - 5.0f * (1.0f / 60.0f) * 0.5f), 1e-4f);
    EXPECT_LE(std::fabs(xs.back()), 0.00015f);
    EXPECT_GT(xs.back(), 0.0f) << "it ends at the first frame within reach, not beyond";

    // A finger down ends it.
    tank->transform()->set_position(Vector3(-2.0f, -0.7f, 0.0f));
    EventMgr::DispachEvent(EventName::PLAYER_MOVE_TO_CENTER);
    ScriptedInput::Play(InputScript().Press(Screen(0.0f)));
    // Gives the press time to be read before the position is noted.
    Step(2);
    const float held = tank->transform()->position().x;
    Step(30);
    // Exact equality is meant: were the easing still running, 30 more frames would shift x.
    EXPECT_EQ(tank->transform()->position().x, held);
}

// A change of tank keeps the new tank's skills: the old one, destroyed at the end of the
// frame, does not take them along.
TEST_F(PlayerStateTest, ReplacedTankLeavesTheNewTanksSkills) {
    ASSERT_TRUE(skills->HasActiveSkill());
    GameObject* second = PlayerMgr::CreatePlayer();
    ASSERT_NE(second, nullptr);
    // Checked before any step, while the old tank still awaits destruction, and again after it is
    // gone: neither moment may clear the skills.
    EXPECT_TRUE(skills->HasActiveSkill());
    Step(2);
    EXPECT_TRUE(skills->HasActiveSkill());
    EXPECT_EQ(PlayerMgr::Player(), second->GetComponent<Player101>());
    // A handler left behind by the old tank would make this 2.
    EXPECT_EQ(EventMgr::HandlerCount(EventName::PLAYER_MOVE_TO_CENTER), 1) << "only the new tank listens";
    // Removed for good, the tank takes its skills with it.
    PlayerMgr::RemovePlayer(second);
    // Holds right after the call, without a step.
    EXPECT_FALSE(skills->HasActiveSkill());
}

}  // namespace
