// The bounce motion on its own: per-frame steps, walls, ground, top and slow motion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/balls/BallMotion.h"

using engine::Vector3;

namespace {

struct Landing {
    int frame;
    float x;
};

// A level-1 ball dropped from `y` with the given time factor, held constant (no finger).
struct Drop {
    BallMotion m;
    Vector3 pos;
    BallBounds bounds;
    std::vector<Landing> landings;
    int frame = 0;

    Drop(float y, float slow) : pos(0.0f, y, 0.0f) {
        bounds.left = -100.0f;  // no walls in the way
        bounds.right = 100.0f;
        m.level = 1;
        m.SetSize(bounds.left, bounds.right);
        m.speedx = m.absSpeedx = 0.03f;
        m.opposit = BounceSpeed(bounds.gravity, 7.0f);
        m.slow = slow;
        m.upMouseSpeed = slow;
    }
    void Step() {
        ++frame;
        m.UpdateSlow(true, 1.0f / 60.0f);
        m.MovingStage(pos, bounds, [&] { landings.push_back({frame, pos.x}); }, [](int, int) { return 0; });
    }
    float PeakAfter(int frames) {
        float peak = pos.y;
        for (int i = 0; i < frames; ++i) {
            Step();
            peak = std::max(peak, pos.y);
        }
        return peak;
    }
};

TEST(BallMotion, FallFromSevenLandsOnFrame64AndReboundsAtTheTableSpeed) {
    Drop d(7.0f, 1.0f);
    while (d.landings.empty() && d.frame < 1000) d.Step();
    ASSERT_EQ(d.landings.size(), 1u);
    EXPECT_EQ(d.landings[0].frame, 64);
    EXPECT_NEAR(d.m.speedy, 0.221359f, 1e-6f);
    EXPECT_NEAR(d.m.speedy, std::sqrt(2.0f * 0.0035f * 7.0f), 1e-7f);
    // The position is not clamped at the ground; the rebound carries it back up.
    EXPECT_LT(d.pos.y, 0.0f);
    d.Step();
    EXPECT_GT(d.pos.y, -0.01f);
    EXPECT_NEAR(d.m.speedy, 0.221359f - 0.0035f, 1e-6f);
}

TEST(BallMotion, SlowMotionFollowsTheSamePathInFiveTimesTheFrames) {
    Drop fast(7.0f, 1.0f), slow(7.0f, 0.2f);
    const float fastPeak = [&] {
        while (fast.landings.empty()) fast.Step();
        return fast.PeakAfter(100);
    }();
    const float slowPeak = [&] {
        while (slow.landings.empty()) slow.Step();
        return slow.PeakAfter(500);
    }();
    while (fast.landings.size() < 2) fast.Step();
    while (slow.landings.size() < 2) slow.Step();

    EXPECT_EQ(fast.landings[0].frame, 64);
    EXPECT_EQ(fast.landings[1].frame, 192);
    for (int i = 0; i < 2; ++i) {
        const float ratio = float(slow.landings[i].frame) / float(fast.landings[i].frame);
        EXPECT_NEAR(ratio, 5.0f, 0.1f) << "landing " << i;
        EXPECT_NEAR(slow.landings[i].x, fast.landings[i].x, 0.1f) << "landing " << i;
    }
    EXPECT_NEAR(slowPeak, fastPeak, 0.1f);
    EXPECT_NEAR(fastPeak, 7.0f, 0.1f);
}

TEST(BallMotion, WallsTopAndGround) {
    BallBounds b;  // -5..5, ground 0, top 15
    struct Case {
        const char* what;
        Vector3 pos;
        float vx, vy;
        float wantVx, wantVy;  // after one frame at slow 1
        bool wantLanding;
    };
    const float g = b.gravity;
    const float opp = BounceSpeed(g, 7.0f);
    const Case cases[] = {
        // Right wall at 5 - 0.75 for a level-1 ball: the speed turns to -absSpeedx.
        {"right wall", {4.24f, 5, 0}, 0.03f, 0.0f, -0.03f, g, false},
        {"left wall", {-4.24f, 5, 0}, -0.03f, 0.0f, 0.03f, g, false},
        {"inside", {0, 5, 0}, 0.03f, 0.0f, 0.03f, g, false},
        // Above 15 both components flip in the same frame.
        {"top", {1, 14.95f, 0}, 0.03f, 0.1f, -0.03f, -(0.1f + g), false},
        {"ground", {1, 0.05f, 0}, 0.03f, -0.1f, 0.03f, opp, true},
    };
    for (const Case& c : cases) {
        BallMotion m;
        m.level = 1;
        m.SetSize(b.left, b.right);
        m.slow = 1.0f;
        m.speedx = c.vx;
        m.absSpeedx = std::fabs(c.vx);
        m.speedy = c.vy;
        m.opposit = opp;
        Vector3 pos = c.pos;
        int landings = 0;
        const float turn = m.MovingStage(pos, b, [&] { ++landings; }, [](int, int) { return 0; });
        EXPECT_NEAR(m.speedx, c.wantVx, 1e-7f) << c.what;
        EXPECT_NEAR(m.speedy, c.wantVy, 1e-6f) << c.what;
        EXPECT_EQ(landings, c.wantLanding ? 1 : 0) << c.what;
        EXPECT_EQ(turn, m.speedx > 0 ? 3.0f : -3.0f) << c.what;
        EXPECT_NEAR(pos.x, c.pos.x + c.vx, 1e-6f) << c.what << ": never clamped";
    }
}

TEST(BallMotion, LandingWithoutHorizontalSpeedTakesASideByTheDraw) {
    BallBounds b;
    struct Case {
        int draw;
        float want;
    } cases[] = {{0, 0.03f}, {50, 0.03f}, {51, -0.03f}, {99, -0.03f}};
    for (auto c : cases) {
        BallMotion m;
        m.SetSize(b.left, b.right);
        m.slow = 1.0f;
        m.speedx = 0.0f;
        m.absSpeedx = 0.03f;
        m.speedy = -0.1f;
        m.opposit = 0.2f;
        Vector3 pos(0, 0.05f, 0);
        int lo = -1, hi = -1;
        m.MovingStage(pos, b, [] {}, [&](int a, int z) {
            lo = a;
            hi = z;
            return c.draw;
        });
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 100);
        EXPECT_FLOAT_EQ(m.speedx, c.want) << "draw " << c.draw;
    }
    // A ball that lands moving keeps its direction and draws nothing.
    BallMotion m;
    m.SetSize(b.left, b.right);
    m.slow = 1.0f;
    m.speedx = -0.03f;
    m.absSpeedx = 0.03f;
    m.speedy = -0.1f;
    Vector3 pos(0, 0.05f, 0);
    bool drew = false;
    m.MovingStage(pos, b, [] {}, [&](int, int) {
        drew = true;
        return 0;
    });
    EXPECT_FALSE(drew);
    EXPECT_FLOAT_EQ(m.speedx, -0.03f);
}

TEST(BallMotion, SlowMotionSnapsWithoutAFingerAndEasesWithOne) {
    BallMotion m;
    m.upMouseSpeed = 0.2f;
    m.downMouseSpeed = 1.0f;
    m.slow = 0.9f;
    m.UpdateSlow(true, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m.slow, 0.2f);
    m.UpdateSlow(false, 1.0f / 60.0f);
    EXPECT_NEAR(m.slow, 0.213333f, 1e-6f);
    // A long frame cannot overshoot: the lerp factor is clamped.
    m.UpdateSlow(false, 3.0f);
    EXPECT_FLOAT_EQ(m.slow, 1.0f);
}

TEST(BallMotion, SideEntryBouncesBetweenTheEdgesUntilInside) {
    BallMotion m;
    m.level = 1;
    m.SetSize(-5.0f, 5.0f);
    m.slow = 1.0f;
    m.movingToCenter = true;
    const float e = m.diameter / 1.8f;

    // Outside on the left, still moving left: turned, then moved right by 1.5 x speed.
    m.speedx = -0.03f;
    Vector3 pos(-6.0f, 8.0f, 0.0f);
    float turn = m.MovingCenterStage(pos, -5.0f, 5.0f);
    EXPECT_FLOAT_EQ(m.speedx, 0.03f);
    EXPECT_FLOAT_EQ(pos.x, -6.0f + 0.045f);
    EXPECT_FLOAT_EQ(pos.y, 8.0f);
    EXPECT_EQ(turn, 3.0f);
    EXPECT_TRUE(m.movingToCenter);

    // Outside but already moving in: no turn.
    m.speedx = 0.03f;
    pos = Vector3(-5.5f, 8.0f, 0.0f);
    m.MovingCenterStage(pos, -5.0f, 5.0f);
    EXPECT_FLOAT_EQ(m.speedx, 0.03f);

    // Until it is past the margin, the entry goes on; then it ends.
    int frames = 0;
    while (m.movingToCenter && frames < 1000) {
        m.MovingCenterStage(pos, -5.0f, 5.0f);
        ++frames;
    }
    EXPECT_FALSE(m.movingToCenter);
    EXPECT_GT(pos.x, -5.0f + e);
    EXPECT_LT(pos.x - 0.045f, -5.0f + e + 1e-5f) << "ends on the first frame inside";

    // The entry ignores BallSpeed: only the time factor scales it.
    BallMotion s;
    s.SetSize(-5.0f, 5.0f);
    s.slow = 0.5f;
    s.BallSpeed = 0.1f;
    s.speedx = 0.03f;
    Vector3 p(-5.5f, 8.0f, 0.0f);
    s.MovingCenterStage(p, -5.0f, 5.0f);
    EXPECT_FLOAT_EQ(p.x, -5.5f + 0.03f * 1.5f * 0.5f);
}

TEST(BallMotion, SizeByLevel) {
    const float want[] = {1.5f, 2.0f, 2.5f, 3.0f};
    for (int lv = 1; lv <= 4; ++lv) {
        BallMotion m;
        m.level = lv;
        m.SetSize(-5.0f, 5.0f);
        EXPECT_FLOAT_EQ(m.diameter, want[lv - 1]);
        EXPECT_FLOAT_EQ(m.leftPos, -5.0f + want[lv - 1] * 0.5f);
        EXPECT_FLOAT_EQ(m.rightPos, 5.0f - want[lv - 1] * 0.5f);
    }
}

}  // namespace
