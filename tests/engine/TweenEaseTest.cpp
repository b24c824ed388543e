// Ease curves against the standard closed forms, and the default ease of a tween.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Samples each ease curve at four points, compares the results with tabulated values, then turns
// the ease into its name and back. Two kinds of input outside the table get their own checks:
// progress outside 0 to 1, and a name that belongs to no ease. The last test steps a simulated
// world, so it sees the default ease through running tweens and not by calling the curve itself.
struct EaseRow {
    Ease ease;
    // Index i here pairs with ts[i] in the test below, so the two arrays have to change together.
    float v[4];  // at t = 0, 0.25, 0.5, 1
};

// Values worked out separately from the published formulas.
const EaseRow kTable[] = {
    {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 1.000000f}},
    {Ease::InSine, {0.000000f, 0.076120f, 0.292893f, 1.000000f}},
    {Ease::OutSine, {0.000000f, 0.382683f, 0.707107f, 1.000000f}},
    {Ease::InOutSine, {0.000000f, 0.146447f, 0.500000f, 1.000000f}},
    {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 1.000000f}},
    {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 1.000000f}},
    {Ease::InOutQuad, {0.000000f, 0.125000f, 0.500000f, 1.000000f}},
    {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 1.000000f}},
    {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 1.000000f}},
    {Ease::InOutCubic, {0.000000f, 0.062500f, 0.500000f, 1.000000f}},
    {Ease::InQuart, {0.000000f, 0.003906f, 0.062500f, 1.000000f}},
    {Ease::OutQuart, {0.000000f, 0.683594f, 0.937500f, 1.000000f}},
    {Ease::InOutQuart, {0.000000f, 0.031250f, 0.500000f, 1.000000f}},
    {Ease::InQuint, {0.000000f, 0.000977f, 0.031250f, 1.000000f}},
    {Ease::OutQuint, {0.000000f, 0.762695f, 0.968750f, 1.000000f}},
    {Ease::InOutQuint, {0.000000f, 0.015625f, 0.500000f, 1.000000f}},
    {Ease::InExpo, {0.000000f, 0.005524f, 0.031250f, 1.000000f}},
    {Ease::OutExpo, {0.000000f, 0.823223f, 0.968750f, 1.000000f}},
    {Ease::InOutExpo, {0.000000f, 0.015625f, 0.500000f, 1.000000f}},
    {Ease::InCirc, {0.000000f, 0.031754f, 0.133975f, 1.000000f}},
    {Ease::OutCirc, {0.000000f, 0.661438f, 0.866025f, 1.000000f}},
    {Ease::InOutCirc, {0.000000f, 0.066987f, 0.500000f, 1.000000f}},
    {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 1.000000f}},
    {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.000000f}},
    {Ease::InOutBack, {0.000000f, -0.099682f, 0.500000f, 1.000000f}},
    {Ease::InElastic, {0.000000f, -0.005524f, -0.015625f, 1.000000f}},
    {Ease::OutElastic, {0.000000f, 0.911612f, 1.015625f, 1.000000f}},
    {Ease::InOutElastic, {0.000000f, 0.011969f, 0.500000f, 1.000000f}},
    {Ease::InBounce, {0.000000f, 0.027344f, 0.234375f, 1.000000f}},
    {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 1.000000f}},
    {Ease::InOutBounce, {0.000000f, 0.117188f, 0.500000f, 1.000000f}},
};

TEST(TweenEase, EveryEaseMatchesItsClosedForm) {
    // An ease added ahead of Count without a row here fails at once instead of going untested.
    ASSERT_EQ(std::size(kTable), size_t(Ease::Count)) << "every ease has a row";
    const float ts[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (const EaseRow& row : kTable) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(EaseValue(row.ease, ts[i]), row.v[i], 2e-5f)
                << EaseName(row.ease) << " at t=" << ts[i];
        Ease back;
        // A failed lookup has to stop the test, because back has no value of its own to compare.
        ASSERT_TRUE(EaseFromName(EaseName(row.ease), back));
        EXPECT_EQ(back, row.ease);
    }
}

TEST(TweenEase, ProgressOutsideTheUnitRangeIsClamped) {
    // Without clamping, 1 - (1 - t)^2 would give -3 for t = -1.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InExpo, 2.0f), 1.0f);
    // NaN compares false with both bounds, so a plain std::clamp would pass it on; the curve has
    // to return its start value.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InBack, std::nanf("")), 0.0f);
    Ease e;
    EXPECT_FALSE(EaseFromName("OutWobble", e));
}

class TweenDefaultEase : public vt_test::WorldTest {};

TEST_F(TweenDefaultEase, TweensEaseOutQuadUnlessTold) {
    float plain = 0.0f, linear = 0.0f;
    Tweens::To([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 1.0f);
    Tweens::To([&] { return linear; }, [&](float v) { linear = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Half of the 1 s length: out-quad gives 1 - 0.5^2 = 0.75, while linear gives 0.5.
    Step(32, 1.0 / 64.0);
    EXPECT_NEAR(plain, 0.75f, 1e-5f);
    EXPECT_NEAR(linear, 0.5f, 1e-5f);
}

}  // namespace
