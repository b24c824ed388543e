// The helper tanks: how many a run of pickups gives, where they stand, their volleys, their
// death on a contact end, and what a tank change does to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BuffFixture.h"
#include "battle/buffs/SeparationView.h"
#include "battle/tank/BulletBase.h"
#include "battle/buffs/ShieldBuff.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class HelperTankTest : public vt_test::BuffField {
protected:
    void SetUp() override {
        BuffField::SetUp();
        ASSERT_NE(MakeTank(), nullptr);
    }
    std::vector<GameObject*> Line() const {
        std::vector<GameObject*> out;
        if (SeperateBuff* b = Helpers())
            for (auto& h : b->Separations) out.push_back(h.get());
        return out;
    }
    static bool Shown(GameObject* o) {
        for (auto* r : o->GetComponentsInChildren<MeshRenderer>(true))
            if (r->enabled()) return true;
        return false;
    }
};

TEST_F(HelperTankTest, EachPickupAddsAHelperUpToSix) {
    for (int i = 0; i < 4; ++i) BuffMgr::AddBuff("SeperateBuff");
    ASSERT_EQ(Line().size(), 4u);
    EXPECT_EQ(tank->gameObject()->GetComponents<SeperateBuff>().size(), 1u);
    EXPECT_EQ(BuffMgr::Instance()->buffs.size(), 1u);
    for (int i = 0; i < 3; ++i) BuffMgr::AddBuff("SeperateBuff");
    EXPECT_EQ(Line().size(), 6u) << "the seventh is refused";
    EXPECT_EQ(Count("Player4(Clone)"), 6);
    // Each follows the one before it; the first follows the body.
    const auto line = Line();
    EXPECT_EQ(line[0]->GetComponent<SeparationView>()->player.get(), tank->caterpillar.get());
    for (size_t i = 1; i < line.size(); ++i) {
        EXPECT_EQ(line[i]->GetComponent<SeparationView>()->player.get(), line[i - 1]);
        EXPECT_EQ(line[i]->GetComponent<SeparationView>()->Index, int(i) + 1);
        EXPECT_EQ(line[i]->tag(), "Untagged") << "a helper picks up nothing";
    }
}

TEST_F(HelperTankTest, AHelperMadeOnItsLeaderBacksAwayToItsRight) {
    BuffMgr::AddBuff("SeperateBuff");
    GameObject* h = Line().at(0);
    const float body = BodyX();
    EXPECT_NEAR(h->transform()->position().y, tank->caterpillar->transform()->position().y + 0.2f, 1e-5f);
    Step(30, 1.0 / 30.0);
    EXPECT_NEAR(h->transform()->position().x - body, 0.99876f, 1e-4f);
    EXPECT_EQ(h->transform()->localScale(), Vector3(0.75f));
}

TEST_F(HelperTankTest, HelpersMadeTogetherLineUpToTheRightOneUnitApart) {
    for (int i = 0; i < 3; ++i) BuffMgr::AddBuff("SeperateBuff");
    StepSeconds(3.0);
    const auto line = Line();
    ASSERT_EQ(line.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(line[i]->transform()->position().x - BodyX(), float(i + 1), 0.01f) << "helper " << i + 1;
    // A later pickup joins the end of the line.
    BuffMgr::AddBuff("SeperateBuff");
    StepSeconds(3.0);
    EXPECT_NEAR(Line().at(3)->transform()->position().x - BodyX(), 4.0f, 0.01f);
}

TEST_F(HelperTankTest, FollowRuleCatchesUpFastAndBacksOffSlowly) {
    SeparationView v;
    // Far behind a leader to its right: a tenth of the error per 1/100 s.
    EXPECT_NEAR(v.Follow(0.0f, 3.0f, 0.01f), 0.2f, 1e-6f);
    EXPECT_NEAR(v.speed, 0.2f, 1e-6f);
    // Too close on its left side: backs away at 6.
    EXPECT_NEAR(v.Follow(1.5f, 1.0f, 0.1f), 1.8f, 1e-6f);
    // Spaced right: stays, and the wheels keep the last step.
    EXPECT_EQ(v.Follow(2.0f, 1.0f, 0.1f), 2.0f);
    EXPECT_NEAR(v.speed, 0.3f, 1e-6f);
}

TEST_F(HelperTankTest, EveryVolleyFiresOneBulletPerHelper) {
    for (int i = 0; i < 3; ++i) BuffMgr::AddBuff("SeperateBuff");
    Step(30);
    const size_t before = bullets->bullets.size();
    EventMgr::DispachEvent(EventName::FIRE);
    ASSERT_EQ(bullets->bullets.size(), before + 3);
    const auto line = Line();
    for (size_t i = 0; i < 3; ++i) {
        auto* b = bullets->bullets[before + i]->GetComponent<BulletBase>();
        const float x = line[i]->transform()->position().x;
        EXPECT_FLOAT_EQ(b->transform()->position().x, x);
        EXPECT_FLOAT_EQ(b->transform()->position().y, 1.0f);
        EXPECT_FLOAT_EQ(b->DesX(), x);
        EXPECT_EQ(b->FirePower, PlayerMgr::GetFirePower());
    }
    // The gun shows the shot until the finger is lifted (as it is here on the next frame).
    Animator* gun = line[0]->GetComponent<SeparationView>()->gun.get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetInteger("status"), 1);
    EXPECT_TRUE(line[0]->GetComponent<SeparationView>()->fireEffect->activeSelf());
    Step();
    ASSERT_TRUE(model->MouseUping);
    EXPECT_EQ(gun->GetInteger("status"), 0);
}

TEST_F(HelperTankTest, AContactEndKillsAHelperAndTheLastEndsTheBuff) {
    BuffMgr::AddBuff("SeperateBuff");
    BuffMgr::AddBuff("SeperateBuff");
    Step(60);
    int wrecks = 0;
    Object* wreck = nullptr;
    EventMgr::AddEventListener(EventName::CAR_DEAD_MODEL, this, [&](const EventArg& e) {
        ++wrecks;
        wreck = e.AsObject();
    });
    const auto line = Line();
    GameObject* ball = Toucher("ball");
    Ref<GameObject> first(line[0]), second(line[1]);

    ball->transform()->set_position(first->transform()->position() + Vector3(0, 0.6f, 0));
    Step(3);
    ball->transform()->set_position(Vector3(9000, 0, 0));
    Step(1);
    ASSERT_EQ(wrecks, 1);
    EXPECT_EQ(wreck, first->transform());
    EXPECT_FALSE(Shown(first.get()));
    EXPECT_FALSE(first->GetComponent<SeparationView>()->enabled());
    EXPECT_EQ(Line(), std::vector<GameObject*>{second.get()});
    // The same helper reported again is no longer listed: ignored.
    EventMgr::DispachEvent(EventName::SEPARATION_DAED, EventArg(first.get()));
    EXPECT_EQ(wrecks, 1);
    StepSeconds(0.9);
    EXPECT_TRUE(first);
    StepSeconds(0.2);
    EXPECT_FALSE(first) << "gone a second after its death";
    EXPECT_TRUE(BuffMgr::BuffExit("SeperateBuff"));

    EventMgr::DispachEvent(EventName::SEPARATION_DAED, EventArg(second.get()));
    EventMgr::DispachEvent(EventName::SEPARATION_DAED, EventArg(second.get()));
    EXPECT_EQ(wrecks, 2);
    StepSeconds(0.9);
    EXPECT_TRUE(BuffMgr::BuffExit("SeperateBuff")) << "the buff outlives its last helper by a second";
    StepSeconds(0.2);
    EXPECT_FALSE(second);
    EXPECT_FALSE(BuffMgr::BuffExit("SeperateBuff"));
    EXPECT_EQ(Helpers(), nullptr);
    EXPECT_EQ(EventMgr::HandlerCount(EventName::SEPARATION_DAED), 0);
}

TEST_F(HelperTankTest, ATankChangeKeepsTheHelpersListedAndDropsTheOldBuffs) {
    BuffMgr::AddBuff("SeperateBuff");
    BuffMgr::AddBuff("SeperateBuff");
    BuffMgr::AddBuff("ShieldBuff");
    Step(5);
    Ref<GameObject> oldTank(tank->gameObject());
    ASSERT_NE(MakeTank(), nullptr);
    ASSERT_NE(tank->gameObject(), oldTank.get());
    EXPECT_FALSE(BuffMgr::BuffExit("ShieldBuff")) << "the old tank's shield went with it";
    ASSERT_NE(Helpers(), nullptr);
    EXPECT_EQ(Line().size(), 2u);
    EXPECT_TRUE(BuffMgr::BuffExit("SeperateBuff"));
    Step(2);
    EXPECT_FALSE(oldTank);
    EXPECT_EQ(Count("Player4(Clone)"), 2);
    EXPECT_EQ(BuffMgr::Instance()->buffs.size(), 1u);

    // Listed: a pickup restarts it (one more helper, not a second buff) ...
    BuffMgr::AddBuff("SeperateBuff");
    EXPECT_EQ(Line().size(), 3u);
    EXPECT_EQ(tank->gameObject()->GetComponents<SeperateBuff>().size(), 1u);
    // ... and a loss ends it with its helpers.
    BuffMgr::RemoveAllBuff(true);
    Step();
    EXPECT_EQ(Count("Player4(Clone)"), 0);
    EXPECT_FALSE(BuffMgr::BuffExit("SeperateBuff"));
    // A shield on the new tank works as usual.
    BuffMgr::AddBuff("ShieldBuff");
    EXPECT_TRUE(BuffMgr::BuffExit("ShieldBuff"));
    EXPECT_EQ(Buff<ShieldBuff>()->gameObject(), tank->gameObject());
}

}  // namespace
