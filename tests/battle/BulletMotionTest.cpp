// The bullet's flight: straight rows, angled fans, the top of the field, the pause, and the
// material of its multiple.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TankFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/tank/NormalBullet.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class BulletMotionTest : public vt_test::TankTest {
protected:
    // Position and target row are set after CreateBullet because a reused bullet comes from its
    // parking place at 20000. Returns null when no bullet could be made, which the parameterised
    // test asserts against.
    NormalBullet* Fire(float multiple, float angle, Vector3 at, float desX) {
        auto* b = static_cast<NormalBullet*>(BulletMgr::CreateBullet("NormalBullet", multiple, angle));
        if (!b) return nullptr;
        b->transform()->set_position(at);
        b->SetDesX(desX);
        return b;
    }
};

// One flight: a bullet fired at start with angle and desX, then left alone for some frames in the
// given game state. When removed is true, expected is not read and may stay empty.
struct MotionCase {
    const char* name;
    float angle;
    Vector3 start;
    float desX;
    BattleModel::GAME_STATE state;
    int frames;
    Vector3 expected;  // after the frames
    bool removed;
};
// gtest finds this by argument lookup, so it must stay in the namespace of MotionCase; failures
// then show the case name instead of raw bytes.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class BulletMotionCases : public BulletMotionTest, public ::testing::WithParamInterface<MotionCase> {};

// The state is set only after firing, so creation itself runs the same way in each case.
TEST_P(BulletMotionCases, MovesPerFrame) {
    const MotionCase& c = GetParam();
    NormalBullet* b = Fire(1.0f, c.angle, c.start, c.desX);
    ASSERT_NE(b, nullptr);
    BattleControl::SetGameState(c.state);
    Step(c.frames);
    if (c.removed) {
        // The bullet can still be read after leaving the field, because removal parks it in the
        // pool instead of destroying it.
        EXPECT_TRUE(b->dead);
        EXPECT_TRUE(bullets->bullets.empty());
        EXPECT_EQ(b->transform()->position(), Vector3(20000.0f));
        EXPECT_EQ(BulletMgr::pool.IdleCount("NormalBullet(Clone)"), 1);
        return;
    }
    EXPECT_FALSE(b->dead);
    EXPECT_EQ(bullets->bullets.size(), 1u);
    Vector3 p = b->transform()->position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
}

// Ten frames of 0.3 make a path of 3.0; at 20 degrees that is about 1.026 sideways and 2.819 up,
// ending near y 4.319. A positive angle leans left.
const float s20 = std::sin(20.0f * Mathf::Deg2Rad), c20 = std::cos(20.0f * Mathf::Deg2Rad);
using GS = BattleModel::GAME_STATE;
// A straight bullet rises 0.3 a frame and moves up to 0.3 towards desX, landing on it when the gap
// is no larger: from 1.0 to 0.5 it goes 0.7, then 0.5. The angled rows put desX on the opposite
// side to show that a fan ignores it. At the top, 14.6 becomes 14.9 and stays, while 14.8 becomes
// 15.1 and leaves; at 20 degrees it still reaches about 15.08. Of the states listed, PAUSE alone
// stops the flight.
INSTANTIATE_TEST_SUITE_P(
    Motion, BulletMotionCases,
    ::testing::Values(
        MotionCase{"snaps_within_a_step", 0, {1.0f, 1.5f, 0}, 1.25f, GS::PLAYING, 1, {1.25f, 1.8f, 0}, false},
        MotionCase{"snaps_at_exactly_a_step", 0, {1.0f, 1.5f, 0}, 0.7f, GS::PLAYING, 1, {0.7f, 1.8f, 0}, false},
        MotionCase{"steps_towards_a_far_row", 0, {1.0f, 1.5f, 0}, 2.0f, GS::PLAYING, 1, {1.3f, 1.8f, 0}, false},
        MotionCase{"steps_left_then_snaps", 0, {1.0f, 1.5f, 0}, 0.5f, GS::PLAYING, 2, {0.5f, 2.1f, 0}, false},
        MotionCase{"rises_on_its_row", 0, {-2.0f, 1.5f, 0}, -2.0f, GS::PLAYING, 10, {-2.0f, 4.5f, 0}, false},
        MotionCase{"fans_left_at_plus_20", 20, {0, 1.5f, 0}, 3.0f, GS::PLAYING, 10,
                   {-3.0f * s20, 1.5f + 3.0f * c20, 0}, false},
        MotionCase{"fans_right_at_minus_20", -20, {0, 1.5f, 0}, -3.0f, GS::PLAYING, 10,
                   {3.0f * s20, 1.5f + 3.0f * c20, 0}, false},
        MotionCase{"keeps_flying_when_dead", 0, {0, 1.5f, 0}, 0, GS::DEAD, 5, {0, 3.0f, 0}, false},
        MotionCase{"keeps_flying_after_a_win", 0, {0, 1.5f, 0}, 0, GS::WIN, 5, {0, 3.0f, 0}, false},
        MotionCase{"keeps_flying_at_home", 0, {0, 1.5f, 0}, 0, GS::HOME, 5, {0, 3.0f, 0}, false},
        MotionCase{"stands_still_in_pause", 10, {0, 1.5f, 0}, 2.0f, GS::PAUSE, 20, {0, 1.5f, 0}, false},
        MotionCase{"below_fifteen_stays", 0, {0, 14.6f, 0}, 0, GS::PLAYING, 1, {0, 14.9f, 0}, false},
        MotionCase{"above_fifteen_leaves", 0, {0, 14.8f, 0}, 0, GS::PLAYING, 1, {}, true},
        MotionCase{"angled_above_fifteen_leaves", 20, {0, 14.8f, 0}, 0, GS::PLAYING, 1, {}, true}),
    [](const ::testing::TestParamInfo<MotionCase>& i) { return std::string(i.param.name); });

// The bullet is not slowed by the slow motion nor by the frame time: 0.3 a frame.
TEST_F(BulletMotionTest, MotionIsPerFrameNotPerSecond) {
    NormalBullet* b = Fire(1.0f, 0.0f, {0, 1.5f, 0}, 0.0f);
    model->MouseUping = true;
    // Four frames of 0.05 s must end at 2.7. A time-scaled speed would carry the bullet further in
    // such long frames, and the raised MouseUping flag, which slows the balls, would hold it back.
    Step(4, 1.0 / 20.0);
    EXPECT_NEAR(b->transform()->position().y, 1.5f + 4 * 0.3f, 1e-4f);
}

// One bullet goes through the multiples 3, 2, 7, 4 and 4. The ASSERT_EQ on each shot proves that
// the pool returned the same object, so the renderer fetched once stays the right one to look at.
TEST_F(BulletMotionTest, MaterialFollowsTheMultiple) {
    auto mat = [](int m) { return Resources::Load<Material>("Bullet/Materials/NormalBullet_" + std::to_string(m)); };
    NormalBullet* b = Fire(3.0f, 0.0f, {0, 1.5f, 0}, 0.0f);
    auto* r = b->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), mat(3));
    BulletMgr::RemoveBullet(b->gameObject());
    // Reused with another multiple: another material; with a multiple outside 1..4: kept.
    ASSERT_EQ(Fire(2.0f, 0.0f, {0, 1.5f, 0}, 0.0f), b);
    EXPECT_EQ(r->sharedMaterial(), mat(2));
    BulletMgr::RemoveBullet(b->gameObject());
    ASSERT_EQ(Fire(7.0f, 0.0f, {0, 1.5f, 0}, 0.0f), b);
    EXPECT_EQ(r->sharedMaterial(), mat(2));
    // The multiple is stored even though it has no material, so the look and the value can differ.
    EXPECT_EQ(b->m_multiple, 7.0f);
    BulletMgr::RemoveBullet(b->gameObject());
    ASSERT_EQ(Fire(4.0f, 0.0f, {0, 1.5f, 0}, 0.0f), b);
    EXPECT_EQ(r->sharedMaterial(), mat(4));
    // Same multiple again: the same material, no new load.
    BulletMgr::RemoveBullet(b->gameObject());
    const int loads = Resources::loadsFromDisk();
    // Material 1 serves as a marker: if the next shot assigned the material again, it would turn
    // back into 4.
    r->set_sharedMaterial(mat(1));
    ASSERT_EQ(Fire(4.0f, 0.0f, {0, 1.5f, 0}, 0.0f), b);
    EXPECT_EQ(r->sharedMaterial(), mat(1)) << "same multiple: the material is left as it is";
    EXPECT_EQ(Resources::loadsFromDisk(), loads);
}

// A pooled bullet that flew angled is straight again when reused straight.
TEST_F(BulletMotionTest, ReusedBulletStartsStraight) {
    NormalBullet* b = Fire(1.0f, 20.0f, {0, 1.5f, 0}, 0.0f);
    BulletMgr::RemoveBullet(b->gameObject());
    ASSERT_EQ(Fire(1.0f, 0.0f, {0, 1.5f, 0}, 0.0f), b);
    EXPECT_EQ(b->Angle, 0.0f);
    // An angle left over from the first flight would show in this single frame: x would be about
    // -0.103 and y about 1.782, both far outside the tolerance.
    Step();
    EXPECT_NEAR(b->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(b->transform()->position().y, 1.8f, 1e-5f);
}

}  // namespace
