// The skills no tank carries: the recoil, and the older bolt component.
#include <gtest/gtest.h>

#include <cmath>

#include "SkillFixture.h"
#include "battle/skills/PlayerSkillChainLightning.h"
#include "battle/skills/RecoilSkill.h"
#include "battle/skills/SkillType.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace {

using OtherSkillsTest = vt_test::SkillField;

// The distance is measured from the body at (0, 1): the near ball is 2.83 away, the far one 3.2,
// on either side of the limit of 3. The throw reverses the sideways speed at its old size.
TEST_F(OtherSkillsTest, RecoilThrowsTheBallsWithinThreeUnitsBackUp) {
    GameObject* body = GameObject::Create("body");
    body->transform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
    skills->AddSkill(SkillType::RecoilSkill, body);
    auto* recoil = body->GetComponent<RecoilSkill>();
    ASSERT_NE(recoil, nullptr);
    BaseBall* near = Ball(Vector3(2.0f, 3.0f, 0.0f));
    BaseBall* far = Ball(Vector3(2.5f, 3.0f, 0.0f));  // 3.2 away
    for (BaseBall* b : {near, far}) {
        // Both balls start out falling, so an upward speed afterwards can only come from the
        // skill.
        b->speedx = 0.03f;
        b->speedy = -0.1f;
    }
    // No frame is stepped after this, so the speeds below are what the skill left, untouched by
    // ball movement.
    recoil->OnSkill();
    EXPECT_FLOAT_EQ(near->speedx, -0.03f);
    EXPECT_FLOAT_EQ(near->speedy, 0.12f) << "up, 1.2 times as fast";
    EXPECT_FLOAT_EQ(far->speedx, 0.03f);
    EXPECT_FLOAT_EQ(far->speedy, -0.1f);
}

TEST_F(OtherSkillsTest, OlderBoltDrawsTheSameJaggedLineBetweenItsEnds) {
    GameObject* o = GameObject::Create("bolt");
    auto* line = o->AddComponent<LineRenderer>();
    auto* bolt = o->AddComponent<PlayerSkillChainLightning>();
    bolt->StartPosition = Vector3(0.0f, 1.0f, 0.0f);
    bolt->EndPostion = Vector3(2.0f, 6.0f, 0.0f);
    bolt->LineOff();
    EXPECT_FALSE(line->enabled());
    // Switching the line on is followed by a step because the points are checked only after a
    // frame has run.
    bolt->LineOn();
    Step();
    EXPECT_TRUE(line->enabled());
    ASSERT_EQ(line->positionCount(), 33);
    EXPECT_EQ(line->GetPosition(0), bolt->StartPosition);
    EXPECT_EQ(line->GetPosition(32), bolt->EndPostion);
}

}  // namespace
