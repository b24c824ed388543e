// The exploding ball's fireballs and the object pool they come from.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "KindFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/balls/BallType.h"
#include "battle/balls/ExplodeBall.h"
#include "battle/balls/FireBallView.h"
#include "engine/core/Resources.h"
#include "engine/physics/SphereCollider.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Takes fireballs from the pool as the game does, so a test may receive one that has flown before.
class FireBalls : public vt_test::KindField {
protected:
    // Fireballs still in flight are ended first, while the world and the pool they go back to
    // still exist.
    void TearDown() override {
        FireBallView::EndAll();
        KindField::TearDown();
    }
    // A fireball flying along (cos, sin) of `degrees` about z from `at`.
    FireBallView* Launch(Vector3 at, float degrees) {
        GameObject* o = carPool->Get("eff_fireball", "Ball/eff_fireball");
        if (!o) return nullptr;
        auto* f = o->GetComponent<FireBallView>();
        // Init makes a used fireball fit to fly again, with its speed back at 6. Rotation and
        // position must be set as well, because the pool hands objects out with their old rotation
        // and at the parking place.
        f->Init();
        o->transform()->set_localEulerAngles(Vector3(0, 0, degrees));
        o->transform()->set_position(at);
        return f;
    }
    // Both halves are needed: the object must be out at the parking position and also be listed as
    // idle, or it could not be handed out again.
    bool Parked(FireBallView* f) const {
        return f->transform()->position() == Vector3(10000.0f) && CarObjectPool::pool.IsIdle(f->gameObject());
    }
};

// One second of flight from y = 1 covers about 4.5 units, where a constant 6 would cover 6. The
// slowing is applied frame by frame, so 60 and 30 steps end slightly apart, at 5.498 and 5.468,
// and each rate has its own expected value.
TEST_F(FireBalls, FlightSlowsFromSixTowardTwoByFrameTime) {
    struct Case {
        double dt;
        float y;
    } cases[] = {{1.0 / 60, 5.498f}, {1.0 / 30, 5.468f}};
    for (const Case& c : cases) {
        FireBallView* f = Launch(Vector3(0, 1, 0), 0.0f);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ball->tag(), "enemy") << "harmful to the tank";
        EXPECT_FLOAT_EQ(f->speed, 6.0f);
        Step(int(std::lround(1.0 / c.dt)), c.dt);
        EXPECT_NEAR(f->transform()->position().y, c.y, 1e-3) << c.dt;
        EXPECT_NEAR(f->transform()->position().x, 0.0f, 1e-4);
        // Sends the fireball back to the pool, so the second case can get the same object and the
        // check for speed 6 also covers reuse.
        f->OnDie();
    }
}

// Each start lies just inside a limit. Ten frames at nearly 6 units a second cover almost one
// unit, enough to cross it.
TEST_F(FireBalls, FlightEndsAboveTheFieldPastAWallOrOnTheGround) {
    struct Case {
        Vector3 from;
        float degrees;  // 0 up, 90 left, -90 right, 180 down
        bool burst;     // "eff_firehit" on the ground
    } cases[] = {{{0, 14.9f, 0}, 0.0f, false}, {{-5.4f, 5, 0}, 90.0f, false}, {{5.4f, 5, 0}, -90.0f, false},
                 {{0, 0.6f, 0}, 180.0f, true}};
    for (const Case& c : cases) {
        FireBallView* f = Launch(c.from, c.degrees);
        Step(10);
        EXPECT_TRUE(f->isDead) << c.degrees;
        EXPECT_TRUE(Parked(f));
        GameObject* burst = GameObject::Find("eff_firehit(Clone)");
        if (c.burst) {
            ASSERT_NE(burst, nullptr);
            EXPECT_LT(burst->transform()->position().y, 0.5f);
            // The fireball arrived turned by 180 degrees; the burst must not inherit that.
            EXPECT_EQ(burst->transform()->rotation(), engine::Quat::Identity());
        } else {
            EXPECT_EQ(burst, nullptr) << "no burst off the ground (the ground case comes last)";
        }
    }
}

TEST_F(FireBalls, ItSpinsAndIgnoresPauseAndSlowMotion) {
    BattleControl::SetGameState(BattleModel::GAME_STATE::PAUSE);
    BattleModel::Instance()->MouseUping = true;
    FireBallView* f = Launch(Vector3(0, 2, 0), 0.0f);
    Step(1);
    EXPECT_GT(f->transform()->position().y, 2.09f);
    EXPECT_NEAR(f->transform()->localEulerAngles().y, 5.0f, 1e-3);
}

// Calls the trigger handler directly, so the result does not depend on the physics step finding
// the contact.
TEST_F(FireBalls, TouchingTheTankEndsItOnce) {
    FireBallView* f = Launch(Vector3(0, 2, 0), 0.0f);
    GameObject* tank = GameObject::Create("tank");
    tank->set_tag("Player");
    auto* col = tank->AddComponent<engine::SphereCollider>();
    f->OnTriggerEnter(*col);
    EXPECT_TRUE(f->isDead);
    EXPECT_TRUE(Parked(f));
    // The touch has already returned it. Ending it again and returning it by hand must not list it
    // twice, or the two Get calls below would hand one object to two users.
    f->OnDie();
    carPool->Return(f->gameObject());
    EXPECT_EQ(CarObjectPool::pool.IdleCount("eff_fireball(Clone)"), 1) << "idle once, handed out once";
    GameObject* a = carPool->Get("eff_fireball", "Ball/eff_fireball");
    GameObject* b = carPool->Get("eff_fireball", "Ball/eff_fireball");
    EXPECT_EQ(a, f->gameObject());
    EXPECT_NE(b, a);
}

TEST_F(FireBalls, AnExplodingBallThrowsSixInAStarAndAClearedFieldEndsThem) {
    auto star = [&] {
        BaseBall* e = Still(BallType::ExplodeBall, Vector3(1, 6, 0), 5);
        e->OnDamage(5, Vector3(0));
        EXPECT_TRUE(e->dead);
    };
    // No frame is stepped before the checks, so all six still stand where the ball died.
    star();
    ASSERT_EQ(FireBallView::FlyingCount(), 6);
    std::set<int> angles, rests;
    // The pool keeps its objects under GameMain, parked ones included, so the loop has to skip
    // other children and dead fireballs.
    for (engine::Transform* t : gameMain->transform()->children()) {
        auto* f = t->gameObject()->GetComponent<FireBallView>();
        if (!f || f->isDead) continue;
        EXPECT_EQ(f->transform()->position(), Vector3(1, 6, 0));
        const int z = int(std::lround(f->transform()->localEulerAngles().z)) % 360;
        angles.insert(z);
        // Six different angles with one common remainder modulo 60 must be a full star, whatever
        // angle it starts from: 10, 70, 130 and so on up to 310 all leave 10.
        rests.insert(z % 60);
    }
    EXPECT_EQ(angles.size(), 6u);
    EXPECT_EQ(rests.size(), 1u) << "60 degrees apart";

    star();  // a second death in a row: a second star, every fireball starting at 6
    ASSERT_EQ(FireBallView::FlyingCount(), 12);
    int atSix = 0;
    for (engine::Transform* t : gameMain->transform()->children())
        if (auto* f = t->gameObject()->GetComponent<FireBallView>(); f && !f->isDead && f->speed == 6.0f) ++atSix;
    // Exact equality holds because no frame has slowed them yet.
    EXPECT_EQ(atSix, 12);
    Step(3);
    EXPECT_EQ(FireBallView::FlyingCount(), 12);
    mgr->Clear();  // a stage start
    EXPECT_EQ(FireBallView::FlyingCount(), 0);
    // Clearing the field parks the fireballs rather than destroying them, so all twelve are ready
    // for the next stage.
    EXPECT_EQ(CarObjectPool::pool.IdleCount("eff_fireball(Clone)"), 12);
}

class ObjectPool : public vt_test::KindField {};

TEST_F(ObjectPool, HandsOutParkedObjectsAsTheyAreAndMakesNewOnesFromTheTemplate) {
    GameObject* a = carPool->Get("eff_fireball", "Ball/eff_fireball");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "eff_fireball(Clone)");
    EXPECT_EQ(a->transform()->parent()->gameObject(), gameMain);
    // Rotation, scale and parent are all changed on purpose. Return restores the last two and
    // moves the object away, but leaves the rotation, so whoever takes it next has to set that.
    a->transform()->set_localEulerAngles(Vector3(0, 0, 30));
    a->transform()->set_localScale(Vector3(2.0f));
    a->transform()->SetParent(nullptr);
    carPool->Return(a);
    EXPECT_EQ(a->transform()->position(), Vector3(10000.0f));
    EXPECT_EQ(a->transform()->localScale(), Vector3(1.0f));
    EXPECT_EQ(a->transform()->parent()->gameObject(), gameMain);
    EXPECT_TRUE(a->activeSelf()) << "parked, not hidden";

    GameObject* again = carPool->Get("eff_fireball", "Ball/eff_fireball");
    EXPECT_EQ(again, a);
    EXPECT_NEAR(again->transform()->localEulerAngles().z, 30.0f, 1e-3) << "keeps its rotation";
    EXPECT_EQ(again->transform()->position(), Vector3(10000.0f));
    // The only idle object has just been handed out, so this call must build a new one.
    GameObject* fresh = carPool->Get("eff_fireball", "Ball/eff_fireball");
    EXPECT_NE(fresh, a);

    // An object of a name never seen is filed under it.
    GameObject* odd = GameObject::Create("box(Clone)");
    // Asking for "box" finds the object named "box(Clone)". The template path is not needed while
    // one is idle, which is why a path that does not exist does no harm here.
    carPool->Return(odd);
    EXPECT_EQ(carPool->Get("box", "no/such/template"), odd);
    // An empty path looks in the board's folder; a missing template gives nothing.
    vt_test::LogCapture logs;
    EXPECT_EQ(carPool->Get("NoSuchCar", ""), nullptr);
    EXPECT_TRUE(logs.Contains("Group/Car/NoSuchCar"));
}

// Runs without a fixture, so it boots, resets the world and clears the events itself; otherwise
// the loaded scene would leak into the next test.
TEST(StartSceneObjectPool, TheStartSceneHoldsThePool) {
    vt_test::BootHeadless();
    engine::App::ResetWorld();
    ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
    ASSERT_NE(CarObjectPool::Instance(), nullptr);
    EXPECT_EQ(CarObjectPool::Instance()->parent.get(), GameObject::Find("GameMain"));
    engine::App::ResetWorld();
    EventMgr::ResetForTests();
}

}  // namespace
