// The older bullet components nothing creates any more, should a template still carry them.
#include <gtest/gtest.h>

#include <string>

#include "TankFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/tank/BulletView.h"
#include "battle/tank/ShieldView.h"
#include "battle/tank/TrackerView.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// The fixture builds bullets and targets by hand, because these components are not created by the
// code under test. Both kinds of object come from Thing(), so they meet as trigger spheres with
// known radii.
class BulletViewTest : public vt_test::TankTest {
protected:
    GameObject* Thing(const char* tag, Vector3 at, float radius = 0.3f) {
        GameObject* go = GameObject::Create(tag);
        go->set_tag(tag);
        go->transform()->set_position(at);
        auto* c = go->AddComponent<SphereCollider>();
        c->isTrigger = true;
        c->radius = radius;
        return go;
    }
    // Puts the object into the manager's list before the component is added, so
    // BulletMgr::IsLive() can tell afterwards whether a hit took it out. Its radius of 0.1
    // replaces the 0.3 that Thing() gives by default.
    BulletView* View(Vector3 at) {
        GameObject* go = Thing("bullet", at, 0.1f);
        go->set_name("BulletView");
        bullets->bullets.push_back(go);
        return go->AddComponent<BulletView>();
    }
};

// One row per kind of object hit. "listed" is whether the bullet is still live after the contact,
// "parked" whether it was moved to 20000 on the axes. The two differ for some shields, so they are
// checked apart.
struct ViewContact {
    const char* name;
    const char* tag;
    int shieldKind;  // -1: no shield view
    bool listed, parked;
};
void PrintTo(const ViewContact& c, std::ostream* os) { *os << c.name; }
class BulletViewContacts : public BulletViewTest, public ::testing::WithParamInterface<ViewContact> {};

TEST_P(BulletViewContacts, HandlesItsOwnHits) {
    const ViewContact& c = GetParam();
    BattleControl::SetGameState(GAME_STATE::PAUSE);  // hold it still
    BulletView* v = View({0, 3, 0});
    // The centres are 0.2 apart and the radii add up to 0.1 + 0.3 = 0.4, so the two overlap from
    // the start and no movement is needed for the contact.
    GameObject* other = Thing(c.tag, {0, 3.2f, 0});
    if (c.shieldKind >= 0) other->AddComponent<ShieldView>()->shieldType = ShieldView::ShieldType(c.shieldKind);
    Step(3);
    EXPECT_EQ(BulletMgr::IsLive(v->gameObject()), c.listed);
    EXPECT_EQ(v->transform()->position() == Vector3(20000.0f), c.parked);
}

// Ball, boss and boss skill take the bullet off the list and park it. Shield kinds 1 and 2 take it
// off the list but leave it in place; kinds 0 and 3, like an unrelated tag, let it live on.
INSTANTIATE_TEST_SUITE_P(
    Contacts, BulletViewContacts,
    ::testing::Values(ViewContact{"ball", "ball", -1, false, true}, ViewContact{"boss", "boss", -1, false, true},
                      ViewContact{"bossSkill", "bossSkill", -1, false, true},
                      ViewContact{"boss_shield", "shield", 1, false, false},
                      ViewContact{"ball_shield", "shield", 2, false, false},
                      ViewContact{"player_shield", "shield", 0, true, false},
                      ViewContact{"plain_shield", "shield", 3, true, false},
                      ViewContact{"enemy", "enemy", -1, true, false}),
    [](const ::testing::TestParamInfo<ViewContact>& i) { return std::string(i.param.name); });

TEST_F(BulletViewTest, RisesOnItsRowAndStandsStillInPause) {
    BulletView* v = View({1.0f, 1.5f, 0});
    v->desX = 2.0f;
    Step();
    // One step moves 0.3 on each axis: x goes from 1.0 to 1.3 on its way to desX 2.0, and y from
    // 1.5 to 1.8.
    EXPECT_NEAR(v->transform()->position().x, 1.3f, 1e-5f);
    EXPECT_NEAR(v->transform()->position().y, 1.8f, 1e-5f);
    BattleControl::SetGameState(GAME_STATE::PAUSE);
    Step(5);
    EXPECT_NEAR(v->transform()->position().y, 1.8f, 1e-5f);
    BattleControl::SetGameState(GAME_STATE::PLAYING);
    // x already equals desX here, so what remains to be seen is the rise from 16.0 to 16.3.
    v->transform()->set_position({2.0f, 16.0f, 0});
    Step();
    EXPECT_NEAR(v->transform()->position().y, 16.3f, 1e-5f) << "no removal above the field";
}

TEST_F(BulletViewTest, TrackerRisesOrClosesIn) {
    GameObject* go = GameObject::Create("tracker");
    go->transform()->set_position({0, 1, 0});
    // The tilt of 30 degrees is there to be undone: without a target the tracker must end up with
    // the identity rotation.
    go->transform()->set_eulerAngles({0, 0, 30});
    auto* t = go->AddComponent<TrackerView>();
    Step(2);
    EXPECT_NEAR(go->transform()->position().y, 1.2f, 1e-5f);
    EXPECT_EQ(go->transform()->rotation(), Quat::Identity()) << "no target: straight up";
    GameObject* target = GameObject::Create("target");
    // The target is 0.15 to the side and a step covers 0.1. The first step therefore reaches x =
    // 0.1, and the second covers the last 0.05 and stops on the target instead of overshooting to
    // 0.2.
    target->transform()->set_position({0.15f, 1.2f, 0});
    t->Target = target;
    Step();
    EXPECT_NEAR(Vec3::Distance(go->transform()->position(), {0.1f, 1.2f, 0}), 0.0f, 1e-4f);
    Step();
    EXPECT_NEAR(Vec3::Distance(go->transform()->position(), {0.15f, 1.2f, 0}), 0.0f, 1e-5f) << "onto it";
    BattleControl::SetGameState(GAME_STATE::PAUSE);
    // Moving the target away during the pause shows that the tracker does not chase it while the
    // game is held.
    target->transform()->set_position({5, 5, 0});
    Step(3);
    EXPECT_NEAR(Vec3::Distance(go->transform()->position(), {0.15f, 1.2f, 0}), 0.0f, 1e-5f);
}

}  // namespace
