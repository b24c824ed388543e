// The falling ball: its fall by frame time, its landing and its part in the first-battle guide.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BallFixture.h"
#include "battle/balls/BallType.h"
#include "battle/balls/DropDownBall.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class DropDown : public vt_test::BallField {
protected:
    DropDownBall* Drop(Vector3 at, bool movingCenter, float height = 0.0f, int level = 1) {
        BallData d;
        d.movingCenter = movingCenter;
        d.height = height;
        auto* b = static_cast<DropDownBall*>(mgr->CreateBall(BallType::DropDownBall, at, level, 10, &d));
        return b;
    }
};

TEST_F(DropDown, FallsByFrameTimeWhateverTheFrameRate) {
    // Finger lifted: the time factor is 0.2, so the fast fall covers 0.4 units a second. With
    // the side entry the first frame is spent entering, not falling.
    struct Case {
        double dt;
        bool movingCenter;
        float y;
    } cases[] = {{1.0 / 60, false, 9.6f}, {1.0 / 30, false, 9.6f}, {1.0 / 60, true, 9.6067f}, {1.0 / 30, true, 9.6133f}};
    for (const Case& c : cases) {
        mgr->Clear();
        BattleModel::Instance()->MouseUping = true;
        DropDownBall* b = Drop(Vector3(0, 10, 0), c.movingCenter);
        ASSERT_NE(b, nullptr);
        const float x0 = b->transform()->position().x;
        Step(int(std::lround(1.0 / c.dt)), c.dt);
        EXPECT_NEAR(b->transform()->position().y, c.y, 2e-4) << "dt " << c.dt << " side entry " << c.movingCenter;
        EXPECT_TRUE(b->IsDropDown());
        if (!c.movingCenter) EXPECT_FLOAT_EQ(b->transform()->position().x, x0) << "a straight fall";
    }
}

TEST_F(DropDown, StopsOneFrameAtItsHeightThenSinksSlowly) {
    DropDownBall* b = Drop(Vector3(1, 5.1f, 0), false, 5.0f);
    b->slow = 1.0f;  // finger down, already at full speed
    const double dt = 1.0 / 60;
    std::vector<float> ys;
    for (int i = 0; i < 8; ++i) {
        Step(1, dt);
        ys.push_back(b->transform()->position().y);
    }
    // 5.1 -> 5.0667 -> 5.0333 -> 5.0 (float: at or just above) ...: find the first frame at or
    // below the height; the next frame stands still, then 0.5 units a second.
    size_t at = 0;
    while (at < ys.size() && ys[at] > 5.0f) ++at;
    ASSERT_LT(at + 3, ys.size());
    EXPECT_NEAR(ys[0], 5.1f - 2.0f / 60, 1e-5);
    EXPECT_FLOAT_EQ(ys[at + 1], ys[at]) << "one frame's stop";
    EXPECT_NEAR(ys[at + 2], ys[at + 1] - 0.5f / 60, 1e-5);
    EXPECT_NEAR(ys[at + 3], ys[at + 2] - 0.5f / 60, 1e-5);
}

TEST_F(DropDown, LandingEndsTheDropAndThereIsNoTopLimit) {
    DropDownBall* b = Drop(Vector3(0, 0.05f, 0), false, 0.0f, 2);
    b->slow = 1.0f;
    int hits = 0;
    GameObject* listener = GameObject::Create("listener");
    EventMgr::AddEventListener(EventName::BALL_HIT_GROUND, listener, [&](const EventArg&) { ++hits; });
    Step(2, 1.0 / 60);  // 0.05 -> 0.0167 -> below the ground
    EXPECT_FALSE(b->IsDropDown());
    EXPECT_FLOAT_EQ(b->speedy, b->opposit);
    EXPECT_EQ(hits, 1);
    EXPECT_NE(b->speedx, 0.0f) << "a landing with no sideways speed picks a side";

    // High above the top of the plain ball's bounce it keeps rising.
    b->transform()->set_position(Vector3(0, 15.5f, 0));
    b->speedy = 0.2f;
    Step(5, 1.0 / 60);  // past the landing pause first
    EXPECT_GT(b->transform()->position().y, 15.5f);
    EXPECT_GT(b->speedy, 0.0f);
}

TEST_F(DropDown, FinalDeathMovesTheGuideOn) {
    struct Case {
        bool guideDone;
        int step;
        int raised;  // 0: nothing
    } cases[] = {{false, 1, 2}, {false, 2, 3}, {false, 3, 0}, {false, 4, 5}, {false, 5, 0}, {false, 0, 0}, {true, 1, 0},
                 {true, 4, 0}};
    GameObject* listener = GameObject::Create("listener");
    std::vector<int> raised;
    EventMgr::AddEventListener(EventName::EXECUTE_GUIDE, listener, [&](const EventArg& a) { raised.push_back(a.AsInt()); });
    auto record = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
    BattleModel::Instance()->playerModel = record;
    for (const Case& c : cases) {
        mgr->Clear();
        raised.clear();
        record->isCommonGuide = c.guideDone;
        mgr->guideSteps = c.step;
        DropDownBall* b = Drop(Vector3(0, 8, 0), false);
        b->OnDamage(100, Vector3(0, 8, 0));
        ASSERT_TRUE(b->dead);
        if (c.raised == 0) {
            EXPECT_TRUE(raised.empty()) << "step " << c.step << " done " << c.guideDone;
        } else {
            ASSERT_EQ(raised.size(), 1u) << "step " << c.step;
            EXPECT_EQ(raised[0], c.raised);
            EXPECT_EQ(mgr->guideSteps, c.raised) << "the manager took the step";
        }
    }
}

TEST_F(DropDown, TheGuidesBallsSpawnAndFall) {
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 1);
    ASSERT_EQ(mgr->balls.size(), 1u);
    BaseBall* b = mgr->balls[0].get();
    EXPECT_EQ(b->type, "DropDownBall");
    const float y0 = b->transform()->position().y;
    Step(30);
    EXPECT_LT(b->transform()->position().y, y0);
}

}  // namespace
