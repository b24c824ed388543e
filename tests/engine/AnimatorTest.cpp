// The animation state machine: transitions on parameters, normalised time, clips on transforms
// and materials, copies, re-enabling and bad controllers.
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"

using namespace engine;

namespace {

// Stands in for a mesh renderer: the material a clip reaches through the resolver.
class FakeRenderer : public Component {
    VT_COMPONENT(FakeRenderer)
public:
    Material material{"Unlit/Color"};
    // The class only holds a material, so it asks for no frame calls.
    bool WantsFrameCalls() const override { return false; }
};

// Idle loops over 1 s and Fire plays once in 0.5 s. Fire to Idle has no condition, so it is taken
// when the clip has played through. The "*" transition leads to Hurt from whichever state is
// current, and Hurt, which has no clip, lasts until isDamage is false.
const char* kBoss = R"({
  "name": "Boss",
  "children": [ { "name": "body" } ],
  "components": [ { "type": "Animator", "controller": {
    "parameters": [ {"name": "isDamage", "type": "bool"}, {"name": "status", "type": "int"},
                    {"name": "hit", "type": "trigger"} ],
    "clips": {
      "Idle": { "wrap": "loop", "length": 1,
                "curves": [ {"path": "body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]} ] },
      "Fire": { "length": 0.5,
                "curves": [ {"path": "body", "property": "localScale.x", "keys": [[0, 1], [0.5, 2]]},
                            {"path": "body", "property": "material._Color", "keys": [[0, [1, 1, 1, 1]], [0.5, [1, 0, 0, 1]]]},
                            {"path": "body", "property": "material._Glow", "keys": [[0, 0], [0.5, 4]]} ] }
    },
    "states": [ {"name": "Idle", "clip": "Idle"}, {"name": "Fire", "clip": "Fire"}, {"name": "Hurt"} ],
    "transitions": [
      {"from": "Idle", "to": "Fire", "conditions": [ {"parameter": "status", "mode": "equals", "value": 1} ]},
      {"from": "Fire", "to": "Idle"},
      {"from": "*", "to": "Hurt", "conditions": [ {"parameter": "hit"} ]},
      {"from": "Hurt", "to": "Idle", "conditions": [ {"parameter": "isDamage", "mode": "false"} ]}
    ] } } ]
})";

class AnimatorTest : public vt_test::AnimationTest {
protected:
    Animator* anim = nullptr;
    Transform* body = nullptr;
    // The curves use the path "body", so the tests read their effect from that child and not from
    // the boss itself.
    void MakeBoss() {
        GameObject* boss = Spawn("Boss", kBoss);
        ASSERT_NE(boss, nullptr);
        anim = boss->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->hasController());
        body = boss->transform()->Find("body");
        ASSERT_NE(body, nullptr);
    }
    std::string_view State() const { return anim->GetCurrentAnimatorStateInfo(0).name; }
    float Normalized() const { return anim->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

TEST_F(AnimatorTest, TransitionsOnParametersWithNormalisedTime) {
    MakeBoss();
    EXPECT_EQ(State(), "Idle") << "the first state is the default";
    // 0.25 s of the 1 s loop: y is halfway to the key of 1 at 0.5 s.
    Step(16, kDt);
    EXPECT_NEAR(Normalized(), 0.25f, 1e-5f);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);
    Step(64, kDt);
    EXPECT_NEAR(Normalized(), 1.25f, 1e-5f) << "a looping state's normalised time goes on past 1";
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).loop);

    anim->SetInteger("status", 1);
    // The transition is taken within this step, and the new state does not advance until the next
    // one.
    Step(1, kDt);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f) << "a new state begins at 0";
    // Fire does not look at status, but Idle does: left at 1, it would send the machine straight
    // back to Fire later on.
    anim->SetInteger("status", 0);
    Step(16, kDt);
    EXPECT_NEAR(Normalized(), 0.5f, 1e-5f);
    EXPECT_NEAR(body->localScale().x, 1.5f, 1e-5f);
    // Together 31 steps, or 31/32 of Fire, which is not yet the end. The 32nd step reaches 1 and
    // leaves.
    Step(15, kDt);
    EXPECT_EQ(State(), "Fire");
    Step(1, kDt);
    EXPECT_EQ(State(), "Idle") << "leaves at its exit time, once played through";
    // Idle has no curve for the scale, so nothing overwrites the last value Fire wrote.
    EXPECT_FLOAT_EQ(body->localScale().x, 2.0f) << "a clip played once holds its end";

    // Set before the trigger, because Hurt goes back to Idle as soon as isDamage is false.
    anim->SetBool("isDamage", true);
    anim->SetTrigger("hit");
    Step(1, kDt);
    EXPECT_EQ(State(), "Hurt");
    Step(10, kDt);
    EXPECT_EQ(State(), "Hurt");
    anim->SetBool("isDamage", false);
    Step(1, kDt);
    EXPECT_EQ(State(), "Idle");
    // A trigger that was still set would pull the machine into Hurt again through the "*"
    // transition.
    Step(5, kDt);
    EXPECT_EQ(State(), "Idle") << "the trigger was used up";
    EXPECT_FALSE(anim->GetBool("isDamage"));

    // Play switches state at once, without a step, and its last argument is a normalised time: 0.5
    // is 0.25 s into Fire.
    anim->Play("Fire", -1, 0.5f);
    EXPECT_EQ(State(), "Fire");
    EXPECT_NEAR(Normalized(), 0.5f, 1e-5f);
    Step(1, kDt);  // a call between frames belongs to the frame before
    // One step of 1/64 s is 1/32 of a 0.5 s clip, so the time is 0.53125 and the scale 1 +
    // 0.53125.
    EXPECT_NEAR(Normalized(), 0.5f + 1.0f / 32.0f, 1e-5f);
    EXPECT_NEAR(body->localScale().x, 1.53125f, 1e-5f);
}

TEST_F(AnimatorTest, MaterialCurvesReachTheRenderersMaterial) {
    // Gives null for objects without the renderer and for any index but 0. The resolver is global;
    // the fixture's TearDown takes it out again.
    SetAnimationMaterialResolver([](GameObject& go, int index) -> Material* {
        auto* r = go.GetComponent<FakeRenderer>();
        return r && index == 0 ? &r->material : nullptr;
    });
    MakeBoss();
    // Added after the animator has been created, so the curves must reach a renderer that was not
    // there when the boss was spawned.
    auto* r = body->gameObject()->AddComponent<FakeRenderer>();
    anim->Play("Fire");
    Step(16, kDt);
    // Halfway through Fire green has gone from 1 to 0.5, and _Glow from 0 to 2 on its way to 4.
    EXPECT_NEAR(r->material.color().g, 0.5f, 1e-5f);
    EXPECT_NEAR(r->material.GetFloat("_Glow"), 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, SpeedScalesAndTimeScaleZeroFreezes) {
    MakeBoss();
    anim->set_speed(2.0f);
    // 8 steps are 0.125 s, doubled by the speed to 0.25 of the loop.
    Step(8, kDt);
    EXPECT_NEAR(Normalized(), 0.25f, 1e-5f);
    Time::set_timeScale(0.0f);
    Step(8, kDt);
    EXPECT_NEAR(Normalized(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, CopiesAreIndependentAndReenablingStartsOver) {
    MakeBoss();
    // Copies the boss in the scene, not the template, so the two animators must share neither
    // parameters nor targets.
    GameObject* twin = Instantiate(anim->gameObject());
    auto* other = twin->GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    // Set on the first boss alone; the twin must stay in Idle with its body at scale 1, although
    // both ran the same steps.
    anim->SetInteger("status", 1);
    Step(4, kDt);
    EXPECT_EQ(State(), "Fire");
    EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(twin->transform()->Find("body")->localScale().x, 1.0f) << "each animates its own body";

    anim->gameObject()->SetActive(false);
    float frozen = Normalized();
    Step(8, kDt);
    EXPECT_FLOAT_EQ(Normalized(), frozen) << "an inactive animator does not advance";
    anim->gameObject()->SetActive(true);
    // The boss was in Fire with status 1. Enabling it again brings back both the first state and
    // the starting parameters; with status still 1 it would leave Idle at the next step.
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(anim->GetInteger("status"), 0);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    MakeBoss();
    vt_test::LogCapture log;
    for (int i = 0; i < 5; ++i) anim->SetBool("isAnger", true);
    anim->SetBool("status", true);  // an int, not a bool
    anim->Play("Springback1Anger");
    // One for "isAnger" despite five calls, one for the wrong type of "status", one for the
    // unknown state.
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(anim->GetInteger("status"), 0);
}

TEST_F(AnimatorTest, BrokenControllersAreLoggedAndLeaveAnInertAnimator) {
    vt_test::LogCapture log;
    // Here "states" is a string and not a list, which costs the animator its whole controller.
    GameObject* a = Spawn("NoStates", R"({"name": "a", "components": [
        {"type": "Animator", "controller": {"states": "Idle"}}]})");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->GetComponent<Animator>()->hasController());
    EXPECT_TRUE(log.Contains("needs a list of \"states\""));
    EXPECT_EQ(log.Count(LogType::Error), 1) << "said once, not again for the copy";

    // Seven faults: the parameter type, the property localPosition.q, the value "big", the key
    // time -1, the state with clip "Missing", the transition to "Nowhere", and the condition on x,
    // a parameter that was itself refused.
    GameObject* b = Spawn("Partly", R"({"name": "b", "components": [ {"type": "Animator", "controller": {
        "parameters": [ {"name": "x", "type": "colour"} ],
        "clips": { "Bad": { "curves": [ {"property": "localPosition.q", "keys": [[0, 1]]},
                                        {"property": "localScale", "keys": [[0, "big"]]},
                                        {"property": "localScale.y", "keys": [[-1, 2]]} ] },
                   "Good": { "curves": [ {"property": "localScale.y", "keys": [[0, 1], [1, 3]]} ] } },
        "states": [ {"name": "S", "clip": "Good"}, {"name": "T", "clip": "Missing"} ],
        "transitions": [ {"from": "S", "to": "Nowhere"}, {"from": "S", "to": "T",
                          "conditions": [ {"parameter": "x"} ]} ] }}]})");
    ASSERT_NE(b, nullptr);
    auto* anim2 = b->GetComponent<Animator>();
    ASSERT_TRUE(anim2->hasController()) << "the usable parts remain";
    // The log still holds the error of the first controller, hence the 1.
    EXPECT_EQ(log.Count(LogType::Error), 1 + 7) << "one line per bad part";
    Step(32, kDt);
    // Half of the 1 s clip "Good", from 1 towards 3, gives 2: the sound clip plays on beside the
    // refused ones.
    EXPECT_NEAR(b->transform()->localScale().y, 2.0f, 1e-5f);
    EXPECT_TRUE(anim2->GetCurrentAnimatorStateInfo(0).IsName("S"));
}

}  // namespace
