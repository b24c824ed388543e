// The simple clip player: queueing, per-clip speed, stopping, automatic play, and its place
// after the tweens in the frame.
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/animation/Animation.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// CreateBall plays once for 0.5 s. Idle states no length, so it ends at its last key, 1 s, and
// then loops. The two clips drive different properties, so a test can tell from the transform
// which one is running.
const char* kJack = R"({
  "name": "Jack",
  "components": [ { "type": "Animation", "clip": "Idle", "playAutomatically": false, "clips": {
    "CreateBall": { "length": 0.5, "curves": [ {"property": "localScale.x", "keys": [[0, 1], [0.5, 2]]} ] },
    "Idle": { "wrap": "loop", "curves": [ {"property": "localPosition.x", "keys": [[0, 0], [0.5, 1], [1, 0]]} ] }
  } } ]
})";

class ClipPlayerTest : public vt_test::AnimationTest {
protected:
    Animation* anim = nullptr;
    Transform* t = nullptr;
    // The pointers belong to the spawned copy, not to the template. The clip count is checked
    // because the tests look clips up by name.
    void MakeJack() {
        GameObject* go = Spawn("Jack", kJack);
        ASSERT_NE(go, nullptr);
        anim = go->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(anim->clipCount(), 2);
        t = go->transform();
    }
};

TEST_F(ClipPlayerTest, QueuedClipFollowsAndSpeedZeroFreezes) {
    MakeJack();
    EXPECT_FALSE(anim->isPlaying()) << "not played automatically";
    ASSERT_TRUE(anim->Play("CreateBall"));
    ASSERT_TRUE(anim->PlayQueued("Idle"));
    // 16 steps of 1/64 s are 0.25 s, half of CreateBall, so the scale is halfway from 1 to 2.
    Step(16, kDt);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("CreateBall"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));

    AnimationState* create = (*anim)["CreateBall"];
    ASSERT_NE(create, nullptr);
    create->speed = 0.0f;
    // A full second, twice the length of the clip: at any normal speed it would have ended and let
    // Idle begin.
    Step(64, kDt);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5f) << "frozen where it was";
    EXPECT_TRUE(anim->IsPlaying("CreateBall"));
    EXPECT_FALSE(anim->IsPlaying("Idle")) << "the queued clip waits for the frozen one";

    create->speed = 1.0f;
    // The remaining 0.25 s brings the clip exactly to its end at 0.5 s.
    Step(16, kDt);
    EXPECT_FLOAT_EQ(t->localScale().x, 2.0f) << "ends on its last key";
    EXPECT_TRUE(anim->IsPlaying("Idle")) << "and the queued clip starts in the same step";
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
    Step(16, kDt);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
    // Idle has now run 1.25 s. The position matches the one at 0.25 s, so the normalised time
    // below is what shows a whole round has passed.
    Step(64, kDt);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f) << "a looping clip goes round";
    EXPECT_NEAR((*anim)["Idle"]->normalizedTime(), 1.25f, 1e-5f);
}

TEST_F(ClipPlayerTest, PlayStopAndFaults) {
    MakeJack();
    anim->Play("Idle");
    Step(16, kDt);
    // A restart here would leave the time at 0.25 after the next 16 steps, not 0.5.
    anim->Play("Idle");
    Step(16, kDt);
    EXPECT_NEAR((*anim)["Idle"]->time, 0.5f, 1e-5f) << "playing the clip that plays goes on";

    anim->Play("CreateBall");
    anim->PlayQueued("Idle");
    anim->Stop();
    // 40 steps are 0.625 s, longer than CreateBall, so an Idle left in the queue would be playing
    // by now.
    Step(40, kDt);
    EXPECT_FALSE(anim->isPlaying()) << "stopping drops the queue too";

    vt_test::LogCapture log;
    EXPECT_FALSE(anim->Play("Take 001"));
    EXPECT_FALSE(anim->PlayQueued("Take 001"));
    EXPECT_EQ((*anim)["Take 001"], nullptr);
    // Play and PlayQueued warn about an unknown clip; the lookup by index just gives null.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(anim->Play()) << "the default clip";
    EXPECT_TRUE(anim->IsPlaying("Idle"));
}

TEST_F(ClipPlayerTest, PlaysAutomaticallyOnEachEnable) {
    // The template leaves playAutomatically out, so this also covers its default, which is on.
    GameObject* box =
        Spawn("Box", R"({"name": "Box", "components": [ {"type": "Animation", "clip": "Take 001",
        "clips": { "Take 001": { "length": 1, "curves": [ {"property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]} ] } }
    } ]})");
    ASSERT_NE(box, nullptr);
    auto* anim = box->GetComponent<Animation>();
    EXPECT_TRUE(anim->IsPlaying("Take 001"));
    Step(32, kDt);
    EXPECT_NEAR(box->transform()->localEulerAngles().z, 45.0f, 1e-3f);
    box->SetActive(false);
    Step(32, kDt);
    box->SetActive(true);
    // 0.25 s into a 1 s turn of 90 degrees is 22.5. Going on from where it was switched off would
    // give 67.5.
    Step(16, kDt);
    EXPECT_NEAR(box->transform()->localEulerAngles().z, 22.5f, 1e-3f) << "started again from the beginning";
    Step(80, kDt);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(box->transform()->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, ClipsApplyAfterTheTweensOfTheFrame) {
    MakeJack();
    anim->Play("Idle");
    // Both write localPosition.x in the same frames. The tween heads for 100, so reading the
    // clip's 0.5 shows which of them wrote last.
    Tweens::LocalMoveX(t, 100.0f, 1.0f);
    Step(16, kDt);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f) << "the clip writes last";
}

}  // namespace
