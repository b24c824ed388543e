// Shakes stay within their strength, fade out, end where they began and repeat under a seed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Runs position and rotation shakes at 60 frames a second and looks at the transform after each
// frame. Position paths are recorded by a helper that seeds the global generator first, so a path
// can be compared with its limits or with another run. The other tests step their shakes directly
// to look at the turning axis, at killing and at completing.
constexpr double kDt = 1.0 / 60.0;

class TweenShake : public vt_test::WorldTest {
protected:
    // Local positions of a 1 s position shake, one per frame.
    std::vector<Vector3> ShakePath(uint64_t seed, const Vector3& strength, bool fadeOut) {
        // Seeding comes before the tween is made, so draws at creation and draws while stepping
        // both follow from the seed.
        Random::InitState(seed);
        Transform* t = GameObject::Create("shaken")->transform();
        t->set_localPosition(start);
        Tween s = Tweens::ShakePosition(t, 1.0f, strength, 20, 90.0f, fadeOut).SetEase(Ease::Linear);
        std::vector<Vector3> path;
        // 1 s is 60 frames; the cap of 70 leaves room for rounding and keeps a shake that never
        // ends from hanging the test.
        for (int i = 0; i < 70 && s.IsActive(); ++i) {
            Step(1, kDt);
            path.push_back(t->localPosition());
        }
        EXPECT_FALSE(s.IsActive());
        return path;
    }
    // Not the origin, so a shake that ends at zero instead of its start is caught.
    const Vector3 start{1, 2, 3};
};

TEST_F(TweenShake, PositionShakeStaysWithinItsStrengthAndEndsAtItsStart) {
    const Vector3 strength(0.6f, 0.3f, 0.0f);
    std::vector<Vector3> path = ShakePath(7, strength, true);
    // The early and late windows below need a full second of frames.
    ASSERT_GE(path.size(), 60u);
    float early = 0, late = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        Vector3 off = path[i] - start;
        ASSERT_LE(std::fabs(off.x), strength.x + 1e-5f) << "frame " << i;
        ASSERT_LE(std::fabs(off.y), strength.y + 1e-5f) << "frame " << i;
        ASSERT_EQ(off.z, 0.0f) << "an axis without strength does not move";
        float m = glm::length(off);
        if (i < 15) early = std::max(early, m);
        if (i >= 45) late = std::max(late, m);
    }
    EXPECT_GT(early, 0.3f) << "it does shake";
    // With an early peak of 0.5, the last quarter has to stay under 0.3.
    EXPECT_LT(late, early * 0.6f) << "and fades out";
    EXPECT_EQ(path.back(), start);
}

TEST_F(TweenShake, ASeedRepeatsTheShake) {
    std::vector<Vector3> one = ShakePath(99, Vector3(1.0f), false);
    std::vector<Vector3> two = ShakePath(99, Vector3(1.0f), false);
    std::vector<Vector3> other = ShakePath(100, Vector3(1.0f), false);
    EXPECT_EQ(one, two);
    EXPECT_NE(one, other);
}

TEST_F(TweenShake, RotationShakeTurnsAboutTheStrengthAxesOnlyAndEndsAtItsStart) {
    Transform* t = GameObject::Create("funnel")->transform();
    Quaternion start = Quat::Euler(10, 20, 0);
    t->set_localRotation(start);
    Tween s = Tweens::ShakeRotation(t, 2.0f, Vector3(0, 0, 30), 10, 90.0f, true).SetLoops(2);
    float widest = 0;
    while (s.IsActive()) {
        Step(1, kDt);
        // The turn since the start, in the start's own frame, so its axis can be compared with
        // local z.
        Quaternion rel = glm::inverse(start) * t->localRotation();
        float angle = Quat::Angle(start, t->localRotation());
        ASSERT_LE(angle, 30.0f + 1e-3f);
        // Near zero the vector part vanishes and normalizing it would give no usable axis.
        if (angle > 1e-3f) {
            Vector3 axis = glm::normalize(Vector3(rel.x, rel.y, rel.z));
            ASSERT_NEAR(std::fabs(axis.z), 1.0f, 1e-3f) << "only about the local z axis";
        }
        widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, 10.0f);
    EXPECT_NEAR(Quat::Angle(t->localRotation(), start), 0.0f, 1e-3f);
}

TEST_F(TweenShake, KilledShakeLeavesTheValueWhereItWas) {
    Transform* t = GameObject::Create("camera")->transform();
    Tween s = Tweens::ShakePosition(t, 1.0f, Vector3(0.6f, 0.6f, 0.0f), 175);
    Step(10, kDt);
    Vector3 mid = t->localPosition();
    s.Kill();
    Step(10, kDt);
    EXPECT_EQ(t->localPosition(), mid);
    // This shake begins at mid and is completed before any frame runs, so mid is the value it has
    // to restore.
    Tween again = Tweens::ShakePosition(t, 0.5f, 1.0f);
    again.Complete();
    EXPECT_EQ(t->localPosition(), mid) << "completing a shake puts it back at its start";
}

}  // namespace
