// Control of tweens by handle and by target, lifetime with targets, rotation modes, bad input.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A power of two, exact in binary, so 64 steps add up to exactly one second and 16 to a quarter.
constexpr double kDt = 1.0 / 64.0;

class TweenControlTest : public vt_test::WorldTest {
protected:
    void SetUp() override {
        // The base sets up first, because both objects are created in its world.
        WorldTest::SetUp();
        a = GameObject::Create("a")->transform();
        b = GameObject::Create("b")->transform();
    }
    Transform* a = nullptr;
    Transform* b = nullptr;
};

TEST_F(TweenControlTest, KillByTargetReachesSequencesThatAnimateIt) {
    Tween alone = Tweens::MoveX(a, 10.0f, 1.0f);
    Sequence both = Tweens::NewSequence();
    // Join runs b's move alongside a's, so this one sequence has two targets.
    both.Append(Tweens::MoveY(a, 10.0f, 1.0f)).Join(Tweens::MoveY(b, 10.0f, 1.0f));
    Tween other = Tweens::MoveZ(b, 10.0f, 1.0f);
    Step(16, kDt);
    EXPECT_TRUE(Tweens::IsTweening(a));

    // The sequence counts as one, whatever it holds: the lone tween and the sequence make 2.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(alone.IsActive());
    EXPECT_FALSE(both.IsActive()) << "the sequence that moves a goes too";
    EXPECT_FALSE(Tweens::IsTweening(a));
    Vector3 aAt = a->position(), bAt = b->position();
    Step(16, kDt);
    EXPECT_EQ(a->position(), aAt);
    EXPECT_FLOAT_EQ(b->position().y, bAt.y) << "b's part of the killed sequence stopped";
    EXPECT_GT(b->position().z, bAt.z) << "b's own tween runs on";
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenControlTest, CompleteByTargetFiresCallbacksThatMayKillOthers) {
    int aDone = 0, secondDone = 0, bDone = 0;
    // Declared ahead of the callback that captures it by reference and filled in afterwards; by
    // the time the callback runs it holds the real handle.
    Tween second;
    Tween onB = Tweens::MoveX(b, 3.0f, 1.0f).OnComplete([&] { ++bDone; });
    Tweens::MoveX(a, 5.0f, 1.0f).OnComplete([&] {
        ++aDone;
        second.Kill();  // another tween of the same target, not yet reached by the call
        onB.Kill();     // and one of another target
    });
    second = Tweens::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++secondDone; });
    Step(8, kDt);

    EXPECT_EQ(Tweens::Complete(a), 1) << "the second was killed before the call reached it";
    EXPECT_FLOAT_EQ(a->position().x, 5.0f);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(secondDone, 0) << "killed before its turn, so never completed";
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(onB.IsActive());
    EXPECT_EQ(bDone, 0);
    float bx = b->position().x;
    // 80 steps are 1.25 s, longer than either tween, so a survivor would have moved b or completed
    // again.
    Step(80, kDt);
    EXPECT_EQ(b->position().x, bx);
    EXPECT_EQ(aDone, 1) << "completion fires once";
}

TEST_F(TweenControlTest, RewindRestartPausePlayByTarget) {
    a->set_position({1, 1, 1});
    int completes = 0, updates = 0;
    // Auto-kill is off so that the finished tween keeps its handle and can be restarted below.
    Tween t = Tweens::Move(a, {3, 3, 3}, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
        ++completes;
    });
    t.OnUpdate([&] { ++updates; });
    Step(32, kDt);
    // Half of the way from 1 to 3.
    EXPECT_NEAR(a->position().x, 2.0f, 1e-5f);

    updates = 0;
    EXPECT_EQ(Tweens::Rewind(a), 1);
    EXPECT_EQ(a->position(), Vector3(1, 1, 1));
    EXPECT_EQ(updates, 0) << "rewinding fires nothing";
    Step(10, kDt);
    EXPECT_EQ(a->position(), Vector3(1, 1, 1)) << "a rewound tween waits";

    EXPECT_EQ(Tweens::Play(a), 1);
    Step(16, kDt);
    // A quarter of the way from 1 to 3, which shows that playing after the rewind began at the
    // start.
    EXPECT_NEAR(a->position().x, 1.5f, 1e-5f);
    EXPECT_EQ(Tweens::Pause(a), 1);
    Step(16, kDt);
    EXPECT_NEAR(a->position().x, 1.5f, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());

    // Restart goes back to the start and also lifts the pause, so a full 64 steps are needed to
    // reach the end.
    EXPECT_EQ(Tweens::Restart(a), 1);
    Step(64, kDt);
    EXPECT_EQ(a->position(), Vector3(3, 3, 3));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive()) << "auto-kill off keeps it";
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    Step(64, kDt);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenControlTest, CompleteOfAnEndlessTweenEndsItsCurrentLoop) {
    int completes = 0;
    Tween t = Tweens::LocalMoveX(a, 4.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // 40 steps are 0.625 s, which is 0.125 s into the second loop of 0.5 s; a Yoyo loop runs back
    // from 4 to 0 there.
    Step(40, kDt);  // in the backward loop
    t.Complete();
    EXPECT_FLOAT_EQ(a->localPosition().x, 0.0f) << "a backward loop ends at the start";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControlTest, DestroyedTargetStopsTheTweenSilently) {
    GameObject* go = GameObject::Create("doomed");
    int completes = 0, updatesAfter = 0;
    bool destroyed = false;
    // Updates before the destruction are expected, so the callback counts only once the flag is
    // set.
    Tween t = Tweens::Move(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completes; }).OnUpdate([&] {
        if (destroyed) ++updatesAfter;
    });
    float keep = 0;
    Sequence s = Tweens::NewSequence();
    // One child animates the doomed object and the other a plain float, so the sequence loses only
    // part of its work.
    s.Append(Tweens::Scale(go->transform(), 3.0f, 0.5f))
        .Join(Tweens::To([&] { return keep; }, [&](float v) { keep = v; }, 1.0f, 0.5f));
    Step(8, kDt);
    Destroy(go);
    Step(1, kDt);  // destruction happens at the end of this frame
    destroyed = true;
    Step(64, kDt);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(updatesAfter, 0);
    EXPECT_FLOAT_EQ(keep, 1.0f) << "the rest of the sequence plays on";
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenControlTest, TweensRunOnInactiveObjects) {
    a->gameObject()->SetActive(false);
    Tweens::LocalMoveY(a, 2.0f, 0.5f);
    Step(40, kDt);
    EXPECT_FLOAT_EQ(a->localPosition().y, 2.0f);
}

TEST_F(TweenControlTest, StaleHandlesDoNotReachARecycledTween) {
    Tween first = Tweens::LocalMoveX(a, 1.0f, 0.1f);
    // Ten steps are about 0.16 s, enough to finish the tween and give its slot back to the pool.
    Step(10, kDt);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tweens::LocalMoveX(b, 1.0f, 1.0f);
    EXPECT_EQ(second.id().index, first.id().index) << "the pool reuses the slot";
    // Both handles now carry the same index, so the index alone must not decide which tween a call
    // reaches.
    first.Kill();
    first.Complete();
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(second.IsComplete());
}

TEST_F(TweenControlTest, NestedTweensAreControlledThroughTheirSequence) {
    vt_test::LogCapture log;
    float v = 0;
    Tween inner = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    Sequence s = Tweens::NewSequence();
    s.Append(inner);
    EXPECT_TRUE(inner.IsSequenced());
    // A nested tween refuses direct control: the call leaves it running and logs a line.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(log.Contains("inside a sequence"));
    Step(16, kDt);
    // 16 steps are half of the 0.5 s.
    EXPECT_NEAR(v, 0.5f, 1e-5f);

    Tween started = Tweens::LocalMoveX(a, 1.0f, 1.0f);
    // Lets the tween start on its own, which is what bars it from a sequence afterwards.
    Step(2, kDt);
    Sequence late = Tweens::NewSequence();
    late.Append(started);
    EXPECT_FALSE(started.IsSequenced()) << "a tween that has started cannot join";
    EXPECT_TRUE(log.Contains("cannot be added"));
}

TEST_F(TweenControlTest, RotationModes) {
    Tween beyond = Tweens::LocalRotate(a, {0, 0, 360}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    // Three whole turns end at the rotation they began with, so the default mode has no way to go,
    // whereas Beyond360 above travels the full 360 and stands at 180 halfway.
    Tweens::LocalRotate(b, {0, 0, -1080}, 1.0f).SetEase(Ease::Linear);  // fast: already there
    Step(32, kDt);
    EXPECT_NEAR(a->localEulerAngles().z, 180.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(b->localRotation(), Quat::Identity()), 0.0f, 1e-3f);
    Step(32, kDt);
    EXPECT_FALSE(beyond.IsActive());
    EXPECT_NEAR(Quat::Angle(a->localRotation(), Quat::Identity()), 0.0f, 1e-2f) << "a full turn";

    // The fast way from 0 to 270 is -90.
    Tweens::LocalRotate(a, {0, 0, 270}, 1.0f).SetEase(Ease::Linear);
    Step(32, kDt);
    // Half of -90 is -45, which reads as 315.
    EXPECT_NEAR(a->localEulerAngles().z, 315.0f, 1e-3f);
    // Relative turns add the given angles as they are, beyond 180 too.
    Tweens::Kill(a);
    // The previous tween was only half done and would go on writing the rotation, so it is killed
    // before the new start is set.
    a->set_localEulerAngles({0, 0, 90});
    Tweens::LocalRotate(a, {0, 0, 270}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Step(32, kDt);
    // 90 plus half of 270; the end, 90 + 270 = 360, is the identity again.
    EXPECT_NEAR(a->localEulerAngles().z, 225.0f, 1e-3f);
    Step(32, kDt);
    EXPECT_NEAR(Quat::Angle(a->localRotation(), Quat::Identity()), 0.0f, 1e-2f);
}

TEST_F(TweenControlTest, MaterialTweensAndTheirOwner) {
    Material shared("Unlit/Color");
    shared.set_color(Color::White());
    Tweens::MaterialColor(&shared, Color(0, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    Tweens::MaterialFloat(&shared, "_Glow", 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MaterialFade(&shared, 0.0f, 1.0f, nullptr, "_Rim").SetEase(Ease::Linear);
    // Halfway, red has gone from 1 to 0.5, _Glow from 0 to 1, and the alpha of _Rim from 1 to 0.5;
    // the last two properties were never set, so their starts are defaults.
    Step(32, kDt);
    EXPECT_NEAR(shared.color().r, 0.5f, 1e-5f);
    EXPECT_NEAR(shared.GetFloat("_Glow"), 1.0f, 1e-5f);
    EXPECT_NEAR(shared.GetColor("_Rim").a, 0.5f, 1e-5f);
    EXPECT_EQ(Tweens::Kill(&shared), 3);

    Material own("Unlit/Color");
    GameObject* owner = GameObject::Create("renderer");
    // The material itself is not destroyed here; the owner passed along is what ties the tween's
    // life to an object.
    Tween t = Tweens::MaterialColor(&own, Color::Red(), 1.0f, owner);
    Step(8, kDt);
    Destroy(owner);
    Step(2, kDt);
    EXPECT_FALSE(t.IsActive()) << "dies with the owner of the material";
}

TEST_F(TweenControlTest, TargetedGetterSetterTweensDieWithTheTarget) {
    GameObject* go = GameObject::Create("holder");
    // The getter and setter receive the target as an argument and capture nothing, so they hold no
    // pointer of their own to a destroyed object.
    Tween t = Tweens::TargetTo(
        go->transform(), [](Transform& tr) { return tr.localScale().x; },
        [](Transform& tr, float s) { tr.set_localScale(Vector3(s)); }, 3.0f, 1.0f);
    Step(8, kDt);
    EXPECT_GT(go->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(go->transform()));
    Destroy(go);
    Step(4, kDt);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControlTest, BadInputIsRefusedWithALogLine) {
    vt_test::LogCapture log;
    Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::InQuad).SetLoops(3).Play();  // harmless on an empty handle
    EXPECT_TRUE(log.Contains("null"));

    float v = 0;
    Tween nan = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, std::nanf(""));
    Step(1, kDt);
    // The tween ends in the first step with its end value written, rather than never finishing.
    EXPECT_FALSE(nan.IsActive()) << "a duration that is not a number counts as zero";
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenControlTest, ResettingTheWorldDropsEveryTween) {
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f);
    Tweens::LocalMoveX(a, 3.0f, 10.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    App::ResetWorld();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Had the first tween survived the reset, ten steps would have moved v off zero. The transform
    // a belongs to the old world and is not touched again.
    Step(10, kDt);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

}  // namespace
