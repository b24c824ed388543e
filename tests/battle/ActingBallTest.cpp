// The ball kinds that act on other balls: the slow, the zap and its bolt, the slam, the push,
// the transfer and the disguise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KindFixture.h"
#include "battle/balls/BallType.h"
#include "battle/balls/ChangeBall.h"
#include "battle/balls/FrozenBall.h"
#include "battle/balls/GravityBall.h"
#include "battle/balls/LightningBall.h"
#include "battle/balls/RepulsionBall.h"
#include "battle/balls/TransferBall.h"
#include "engine/render/LineRenderer.h"
#include "framework/core/EventName.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A power of two, so frame times add up without rounding: 128 frames are exactly 2 s, and tests
// can tell frame 128 from 129.
constexpr double DT = 1.0 / 64;

class Acting : public vt_test::KindField {
protected:
    // Looks in the shared debuff list, which shows a slow right after the hit, one frame before
    // BallSpeed is checked elsewhere.
    bool Slowed(BaseBall* b) const {
        for (auto& e : BallBuffMgr::iceDebuffDic)
            if (e.first == b->gameObject()) return true;
        return false;
    }
};

// Both kinds have 2 s left to wait, 4 - 2 and 3 - 1. After 128 frames the time is reached but not
// passed, so the hit does nothing; after 129 it acts.
TEST_F(Acting, HitTriggeredKindsActOnlyOnceTheirPeriodHasRun) {
    // Frozen: period 4 s from 2 s in; lightning: 3 s from 1 s in.
    struct Case {
        std::string_view kind;
        int frames;
        bool acts;
    } cases[] = {{BallType::FrozenBall, 128, false}, {BallType::FrozenBall, 129, true},
                 {BallType::LightningBall, 128, false}, {BallType::LightningBall, 129, true}};
    for (const Case& c : cases) {
        mgr->Clear();
        // The list is static, so entries from the case before are removed by hand.
        BallBuffMgr::iceDebuffDic.clear();
        BaseBall* b = Still(c.kind, Vector3(0, 8, 0), 100);
        BaseBall* near = Still(BallType::NormalBall, Vector3(1.5f, 8, 0), 100);
        Step(c.frames, DT);
        b->OnDamage(1, Vector3(0, 8, 0));
        if (c.kind == BallType::FrozenBall) {
            EXPECT_EQ(Slowed(near), c.acts) << c.frames;
            EXPECT_EQ(Slowed(b), c.acts) << "it slows itself too";
        } else {
            // The zap takes a twentieth of 100, which is 5.
            EXPECT_EQ(near->blood, c.acts ? 95 : 100) << c.frames;
        }
        // A second hit at once does nothing more.
        BallBuffMgr::iceDebuffDic.clear();
        // With the list just emptied, an entry found below could come only from this second hit.
        // For lightning, blood staying at 95 shows there was no second zap.
        b->OnDamage(1, Vector3(0, 8, 0));
        EXPECT_FALSE(Slowed(near));
        if (c.kind == BallType::LightningBall) {
            EXPECT_EQ(near->blood, c.acts ? 95 : 100);
        }
    }
}

TEST_F(Acting, FrozenSlowsEveryBallInReachToAFifthForThreeSeconds) {
    auto* f = Still<FrozenBall>(BallType::FrozenBall, Vector3(0, 8, 0), 100);
    BaseBall* inReach = Still(BallType::NormalBall, Vector3(3.9f, 8, 0));  // 3.9^2 < 15 + 0.75
    // 4.0^2 = 16 is past the limit of 15.75 and 3.9^2 = 15.21 is inside it, so the two balls pin
    // the reach from both sides.
    BaseBall* outOfReach = Still(BallType::NormalBall, Vector3(4.0f, 8, 0));
    Step(129, DT);
    f->OnDamage(1, Vector3(0, 8, 0));
    EXPECT_EQ(Sounds("frozenAudio"), 1);
    // The hit only records the slow; the speeds are checked after one more frame.
    Step(1, DT);
    EXPECT_FLOAT_EQ(inReach->BallSpeed, 0.2f);
    EXPECT_FLOAT_EQ(f->BallSpeed, 0.2f);
    EXPECT_FLOAT_EQ(outOfReach->BallSpeed, 1.0f);
    // With the frame above this makes 193 since the hit, just over 3 s.
    Step(3 * 64, DT);
    EXPECT_FLOAT_EQ(inReach->BallSpeed, 1.0f);
}

// The division rounds down: 19 / 20 gives 0, 41 / 20 gives 2 and 250 / 20 gives 12. A target with
// fewer than 20 hit points loses nothing.
TEST(LightningZap, DamageIsATwentiethOfTheTargetsHitPoints) {
    struct Case {
        int maxBlood, damage;
    } cases[] = {{19, 0}, {20, 1}, {41, 2}, {250, 12}};
    for (auto c : cases) EXPECT_EQ(LightningBall::ZapDamage(c.maxBlood), c.damage) << c.maxBlood;
}

TEST_F(Acting, LightningZapsABallInReachAndDrawsAJaggedBoltForAFifthOfASecond) {
    struct Case {
        int maxBlood, left;
    } cases[] = {{19, 19}, {41, 39}, {250, 238}};
    for (const Case& c : cases) {
        mgr->Clear();
        // Sounds are recorded across cases, so the count of one below needs a fresh start.
        engine::AudioSystem::recording()->ClearEvents();
        auto* l = Still<LightningBall>(BallType::LightningBall, Vector3(0, 8, 0), 100);
        BaseBall* t = Still(BallType::NormalBall, Vector3(2, 8, 0), c.maxBlood);
        Step(129, DT);
        l->OnDamage(1, Vector3(0, 8, 0));
        EXPECT_EQ(t->blood, c.left) << c.maxBlood;
        EXPECT_EQ(Sounds("dianliuAudio"), 1);
        ASSERT_TRUE(l->IsSkill());
        ASSERT_TRUE(l->Line()->enabled());
        Step(1, DT);
        // Copied, because the line is redrawn on the next frame and the two paths are compared.
        const std::vector<Vector3> first = l->Line()->positions();
        ASSERT_EQ(first.size(), 33u);
        EXPECT_EQ(first.front(), Vector3(0, 8, 0));
        EXPECT_EQ(first.back(), Vector3(2, 8, 0));
        // Both ends lie at y = 8, so a straight bolt would have every point there; one point more
        // than 0.05 off proves a bend.
        bool jagged = false;
        for (const Vector3& p : first) jagged = jagged || std::fabs(p.y - 8.0f) > 0.05f;
        EXPECT_TRUE(jagged);
        Step(1, DT);
        EXPECT_NE(l->Line()->positions(), first) << "a new path every frame";
        // That makes 14 frames since the hit, 14 / 64 = 0.219 s.
        Step(12, DT);  // past 0.2 s
        EXPECT_FALSE(l->Line()->enabled());
        EXPECT_FALSE(l->IsSkill());
    }
}

// The one other ball stands 4.5 away, out of reach. The hit comes when the lightning is ready, so
// a missing bolt is due to the distance and not to the timer.
TEST_F(Acting, LightningLeavesHiddenBallsAloneAndFindsNobodyFar) {
    auto* l = Still<LightningBall>(BallType::LightningBall, Vector3(0, 8, 0), 100);
    BaseBall* far = Still(BallType::NormalBall, Vector3(4.5f, 8, 0), 100);
    Step(129, DT);
    l->OnDamage(1, Vector3(0, 8, 0));
    EXPECT_FALSE(l->IsSkill());
    EXPECT_FALSE(l->Line()->enabled());
    EXPECT_EQ(far->blood, 100);
}

// The zap is itself a hit, so two ready balls could set each other off without end. Each must have
// used up its turn before the other's zap comes back; a third sound would show that it had not.
TEST_F(Acting, TwoLightningBallsZappingEachOtherStop) {
    auto* a = Still<LightningBall>(BallType::LightningBall, Vector3(0, 8, 0), 10);
    auto* b = Still<LightningBall>(BallType::LightningBall, Vector3(1.5f, 8, 0), 10);
    Step(129, DT);
    a->OnDamage(1, Vector3(0, 8, 0));  // a zaps b (0 damage), b's hit zaps a back, and that is all
    EXPECT_EQ(Sounds("dianliuAudio"), 2);
    // The blood shows the direct hit alone, 10 - 1, since a zap on 10 hit points takes 10 / 20 =
    // 0.
    EXPECT_EQ(a->blood, 9);
    EXPECT_EQ(b->blood, 10);
}

// Both balls start out moving towards the pusher in x. That speed is doubled and turned away from
// it: -0.03 becomes 0.06 on the right, 0.04 becomes -0.08 on the left. In y the low ball goes down
// faster and the high one up faster.
TEST_F(Acting, RepulsionPushesTouchingBallsAwayFromIt) {
    auto* r = Still<RepulsionBall>(BallType::RepulsionBall, Vector3(0, 5, 0));
    BaseBall* lowRight = Still(BallType::NormalBall, Vector3(0.6f, 4.6f, 0));
    BaseBall* highLeft = Still(BallType::NormalBall, Vector3(-0.6f, 5.4f, 0));
    lowRight->speedx = -0.03f;
    lowRight->speedy = -0.05f;
    highLeft->speedx = 0.04f;
    highLeft->speedy = 0.02f;
    BaseBall* list[] = {lowRight, highLeft};
    // Called directly with a list, so neither the timer nor the search for touching balls plays a
    // part.
    r->OnSkill(list);
    EXPECT_FLOAT_EQ(lowRight->speedx, 0.06f);
    EXPECT_FLOAT_EQ(lowRight->speedy, -0.06f);
    EXPECT_FLOAT_EQ(highLeft->speedx, -0.08f);
    EXPECT_FLOAT_EQ(highLeft->speedy, 0.03f);
    EXPECT_EQ(Sounds("repulsionAudio"), 1);
    // A fraction of 0.5 gives the midpoint: x is 0.6 / 2 and y lies halfway between 5 and 4.6.
    EXPECT_EQ(RepulsionBall::GetBetweenPoint(Vector3(0, 5, 0), Vector3(0.6f, 4.6f, 0), 0.5f), Vector3(0.3f, 4.8f, 0));
}

TEST_F(Acting, RepulsionActsInTheSceneOnceArmedAndTouching) {
    auto* r = Still<RepulsionBall>(BallType::RepulsionBall, Vector3(0, 5, 0));
    BaseBall* b = Still(BallType::NormalBall, Vector3(1.0f, 5, 0));
    b->speedx = 0.03f;
    // 256 frames are exactly 4 s; the 257th passes it. The speed is still unchanged then, which
    // separates arming from acting.
    Step(257, DT);  // armed on this frame
    EXPECT_TRUE(r->hasSkill);
    EXPECT_FLOAT_EQ(b->speedx, 0.03f);
    Step(1, DT);  // acts on the next, b being within reach
    EXPECT_FLOAT_EQ(b->speedx, 0.06f);
    EXPECT_FALSE(r->hasSkill);
}

TEST_F(Acting, GravitySlamsItselfAndTouchingBallsDownUnlessItHangsStill) {
    auto* g = Still<GravityBall>(BallType::GravityBall, Vector3(0, 5, 0));
    BaseBall* b = Still(BallType::NormalBall, Vector3(1, 5, 0));
    b->speedx = 0.03f;
    b->speedy = 0.1f;
    BaseBall* list[] = {b};
    // A vertical speed of 0 is the case in which the skill must leave the other ball alone.
    g->speedy = 0.0f;
    g->OnSkill(list);
    EXPECT_FLOAT_EQ(b->speedx, 0.03f) << "no speed to share: nothing happens";
    EXPECT_FLOAT_EQ(b->speedy, 0.1f);
    g->speedx = 0.03f;
    g->speedy = 0.05f;
    g->OnSkill(list);
    // The upward 0.05 turns into 0.06 downwards for both balls, and both lose their sideways
    // speed.
    EXPECT_FLOAT_EQ(g->speedy, -0.06f);
    EXPECT_FLOAT_EQ(g->speedx, 0.0f);
    EXPECT_FLOAT_EQ(b->speedy, -0.06f);
    EXPECT_FLOAT_EQ(b->speedx, 0.0f);
}

class Transfer : public Acting {
protected:
    // Steps until `b` is shown again or `limit` frames pass; the frames taken.
    int UntilShown(BaseBall* b, int limit) {
        for (int f = 1; f <= limit; ++f) {
            Step(1, DT);
            if (b->isActive) return f;
        }
        // No frame count can be -1, so a ball that stays hidden fails the comparison.
        return -1;
    }
};

TEST_F(Transfer, SendsTouchingBallsAwayForTwoSecondsButNotItsOwnKindOrAChangingBall) {
    auto* t = Still<TransferBall>(BallType::TransferBall, Vector3(0, 5, 0));
    // Given a speed, so that being at rest on its return means something.
    BaseBall* normal = Kind(BallType::NormalBall, Vector3(1, 5, 0), 10, 0.03f, 0.05f);
    BaseBall* other = Still(BallType::TransferBall, Vector3(-1, 5, 0));
    BaseBall* change = Still(BallType::ChangeBall, Vector3(0, 6, 0));
    BaseBall* list[] = {normal, other, change};
    t->OnSkill(list);
    EXPECT_FALSE(normal->isActive);
    EXPECT_EQ(normal->transform()->position(), Vector3(50, 50, 50));
    EXPECT_TRUE(other->isActive);
    EXPECT_TRUE(change->isActive);
    EXPECT_EQ(Sounds("transferAudio"), 1);
    // Of the four balls the query leaves out the sender and the hidden one, even with a huge
    // range; the other two remain.
    EXPECT_TRUE(mgr->GetRangeBall(t->gameObject(), 10000.0f, false).size() == 2u) << "hidden: out of every query";

    const int frames = UntilShown(normal, 200);
    // Here 2 * 64 frames are enough, while the periods tested above need one more.
    EXPECT_EQ(frames, 128) << "2 s later";
    EXPECT_EQ(Sounds("transferAudio"), 2) << "once more at the destination";
    const Vector3 at = normal->transform()->position();
    EXPECT_GE(at.y, 2.0f);
    EXPECT_LE(at.y, 13.0f);
    // The new height is a whole number from 2 to 13.
    EXPECT_EQ(at.y, std::floor(at.y));
    EXPECT_GE(at.x, t->leftPos);
    EXPECT_LE(at.x, t->rightPos);
    EXPECT_FLOAT_EQ(normal->speedx, 0.0f) << "shown at rest";
    EXPECT_FLOAT_EQ(normal->speedy, 0.0f);
    // The ball was parked at z = 50 and has to come back to the plane of play.
    EXPECT_FLOAT_EQ(at.z, 0.0f);

    // With only its own kind and a changing ball touching, nothing is sent and nothing heard.
    engine::AudioSystem::recording()->ClearEvents();
    BaseBall* only[] = {other, change};
    t->OnSkill(only);
    EXPECT_EQ(Sounds("transferAudio"), 0);
}

TEST_F(Transfer, TheSentBallComesBackWhenTheSenderIsPooledButNotWhenItDiedMeanwhile) {
    auto* t = Still<TransferBall>(BallType::TransferBall, Vector3(0, 5, 0));
    BaseBall* kept = Still(BallType::NormalBall, Vector3(1, 5, 0));
    BaseBall* killed = Still(BallType::NormalBall, Vector3(-1, 5, 0), 3);
    BaseBall* list[] = {kept, killed};
    t->OnSkill(list);
    // The return must not depend on the sender, which is gone long before the 2 s are over.
    mgr->RemoveBall(t);  // the sender goes back to its pool
    Step(32, DT);
    killed->OnDamage(3, Vector3(0));  // killed while hidden
    ASSERT_TRUE(killed->dead);
    // Its object is spawned again at once, as another ball.
    BaseBall* again = Still(BallType::NormalBall, Vector3(-3, 7, 0), 3);
    // Confirms that the pool handed the same object out again; otherwise the last check would
    // prove nothing.
    ASSERT_EQ(again, killed);
    // 32 frames have already passed, and 32 + 96 = 128, the usual 2 s.
    EXPECT_EQ(UntilShown(kept, 200), 96);
    EXPECT_EQ(again->transform()->position(), Vector3(-3, 7, 0)) << "the new spawn is not moved";
}

class Change : public Acting {
protected:
    // A changing ball touching a plain ball; steps until it has disguised itself.
    ChangeBall* Disguised(int level = 1, int blood = 10) {
        auto* c = Still<ChangeBall>(BallType::ChangeBall, Vector3(0, 6, 0), blood, level);
        // Its 40 hit points differ from the changing ball's default 10, so a test can tell whose
        // the disguise has.
        BaseBall* n = Still(BallType::NormalBall, Vector3(0.5f, 6, 0), 40);
        Step(128, DT);
        EXPECT_FALSE(c->IsChange()) << "not before 2 s";
        Step(1, DT);
        EXPECT_TRUE(c->IsChange());
        // Leaves the changing ball and its disguise as the only balls, which later counts rely on.
        mgr->RemoveBall(n);  // out of the way
        return c;
    }
};

TEST_F(Change, DisguisesAsATouchingKindThenComesBackTenSecondsLater) {
    ChangeBall* c = Disguised(1, 10);
    BaseBall* d = c->Disguise();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, "NormalBall");
    EXPECT_EQ(d->blood, 10) << "with the changing ball's hit points";
    EXPECT_EQ(d->level, 1);
    EXPECT_EQ(c->ChangeCode(), d->code);
    EXPECT_FALSE(c->isActive);
    EXPECT_FALSE(c->canMove);
    EXPECT_EQ(Sounds("changeAudio"), 1);
    // Takes the disguise down to 6, so that the 10 found on the changing ball at the end shows the
    // damage was dropped. Position and speed, set below, do carry over.
    d->OnDamage(4, Vector3(0));  // not carried back
    d->canMove = false;
    d->transform()->set_position(Vector3(2, 3, 0));
    d->speedx = 0.03f;
    d->speedy = -0.02f;

    // 10 * 64 frames since the disguise began; the change back needs the time to be passed, so it
    // comes one frame later.
    Step(640, DT);  // 10 s exactly: not yet
    EXPECT_TRUE(c->IsChange());
    // Read before the last frame, as the disguise is gone after it; that frame's movement is why x
    // is compared loosely.
    const Vector3 disguiseAt = d->transform()->position();  // it still enters from the side
    Step(1, DT);
    EXPECT_FALSE(c->IsChange());
    EXPECT_TRUE(c->isActive);
    EXPECT_TRUE(c->canMove);
    EXPECT_TRUE(d->dead) << "the disguise leaves without a death";
    EXPECT_TRUE(d->code.empty());
    EXPECT_EQ(c->blood, 10);
    EXPECT_FLOAT_EQ(c->speedx, 0.03f);
    EXPECT_FLOAT_EQ(c->speedy, -0.02f);
    EXPECT_NEAR(c->transform()->position().x, disguiseAt.x, 0.05f);
    EXPECT_NEAR(c->transform()->position().y, 3.0f, 1e-4);
    // The disguise has left the list too, not merely been hidden.
    EXPECT_EQ(mgr->balls.size(), 1u);
}

TEST_F(Change, ADisguiseHiddenByATransferBringsItBackInsideTheField) {
    ChangeBall* c = Disguised();
    // 600 and the 41 below make 641, the frame of the change back, with the disguise hidden for
    // the last part.
    Step(600, DT);
    c->Disguise()->SetActive(false);  // sent away: parked at (50, 50, 50)
    Step(41, DT);
    ASSERT_FALSE(c->IsChange());
    const Vector3 at = c->transform()->position();
    // Copying the parked position would put the changing ball at (50, 50, 50), outside the field.
    EXPECT_FLOAT_EQ(at.z, 0.0f) << "reachable by bullets and the tank";
    EXPECT_LT(std::fabs(at.x), 5.0f);
    EXPECT_NEAR(at.y, 10.0f, 0.5f);
}

TEST_F(Change, AShotDownDisguiseTakesTheChangingBallAwayWithoutADeathOfItsOwn) {
    int deaths = 0;
    GameObject* listener = GameObject::Create("listener");
    EventMgr::AddEventListener(EventName::BALL_DEAD, listener, [&](const EventArg&) { ++deaths; });
    ChangeBall* c = Disguised(1, 10);
    BaseBall* d = c->Disguise();
    BallMgr::pool.clear();  // so the disguise's object is the next plain ball handed out
    d->OnDamage(10, Vector3(0));
    // This one death is the disguise's; the count must still be 1 once the changing ball has gone.
    EXPECT_EQ(deaths, 1);
    // The disguise's object is reused by a new spawn at once.
    BaseBall* next = Still(BallType::NormalBall, Vector3(-3, 7, 0), 5);
    ASSERT_EQ(next, d);
    // The code tells one spawn from another on the same object, so it is kept to show that the new
    // ball was not touched.
    const std::string code = next->code;
    // 65 frames are just over 1 s.
    Step(65, DT);  // within a second
    EXPECT_TRUE(c->dead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(next->code, code) << "another spawn's identity is left alone";
    EXPECT_FALSE(next->dead);
}

TEST_F(Change, ALevelThreeChangingBallStillCountsSevenDeaths) {
    ChangeBall* c = Disguised(3, 40);
    BattleModel::Instance()->killBalls = 0;
    // Each round kills every ball in play except the changing one, then waits for what follows;
    // the guard ends the loop if the field does not empty.
    for (int guard = 0; guard < 20 && !mgr->balls.empty(); ++guard) {
        // A separate list, because killing balls can change mgr->balls during the walk.
        std::vector<BaseBall*> live;
        for (auto& r : mgr->balls)
            if (r && r.get() != c) live.push_back(r.get());
        // A ball in the list may have died from an earlier hit in the same round.
        for (BaseBall* b : live)
            if (!b->dead) b->OnDamage(1000, Vector3(0));
        // Longer than the second the changing ball may need to follow its disguise.
        Step(70, DT);
    }
    EXPECT_EQ(BattleModel::Instance()->killBalls, 7);
    EXPECT_TRUE(c->dead);
    EXPECT_TRUE(mgr->balls.empty());
}

TEST_F(Change, TouchingOnlyChangingBallsItNeverDisguises) {
    auto* a = Still<ChangeBall>(BallType::ChangeBall, Vector3(0, 6, 0));
    auto* b = Still<ChangeBall>(BallType::ChangeBall, Vector3(0.5f, 6, 0));
    // 256 frames are 4 s, twice the time after which a plain ball would have been copied. Still
    // two balls at the end means no disguise was spawned.
    Step(64 * 4, DT);
    EXPECT_FALSE(a->IsChange());
    EXPECT_FALSE(b->IsChange());
    EXPECT_EQ(mgr->balls.size(), 2u);
}

}  // namespace
