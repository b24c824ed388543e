// Contacts of a ball reported by the physics triggers: bullets, other balls and the tank.
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "battle/tank/BulletBase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class ProbeBullet : public BulletBase {
    VT_COMPONENT(ProbeBullet)
};

// A ball kind that counts what reaches its hooks.
class ContactProbeBall : public BaseBall {
    VT_COMPONENT(ContactProbeBall)
public:
    int balls = 0, bullets = 0, players = 0;
    void MyInit() override { dieType = BallDieType::Divide; }
    void EnterBall(engine::Collider& other) override {
        EXPECT_EQ(other.gameObject()->tag(), "ball");
        ++balls;
    }
    void EnterBullet(engine::Collider& other) override {
        ++bullets;
        BaseBall::EnterBullet(other);
    }
    void EnterPlayer(engine::Collider& other) override {
        ++players;
        BaseBall::EnterPlayer(other);
    }
};

class BallContact : public vt_test::BallField {
protected:
    GameObject* Bullet(Vector3 at, int power, bool isDead) {
        GameObject* go = GameObject::Create("bullet");
        go->set_tag("bullet");
        go->transform()->set_position(at);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.1f;
        auto* b = go->AddComponent<ProbeBullet>();
        b->FirePower = power;
        b->dead = isDead;
        return go;
    }
    GameObject* Tagged(const char* tag, Vector3 at) {
        GameObject* go = GameObject::Create(tag);
        go->set_tag(tag);
        go->transform()->set_position(at);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.5f;
        return go;
    }
    // A ball shaped like the templates: the body on the root, the trigger on the child "ball".
    ContactProbeBall* Probe(Vector3 at, int blood = 10) {
        GameObject* go = GameObject::Create("probe");
        go->AddComponent<engine::Rigidbody>();
        GameObject* sphere = GameObject::Create("ball");
        sphere->set_tag("ball");
        sphere->transform()->SetParent(go->transform(), false);
        auto* c = sphere->AddComponent<engine::SphereCollider>();
        c->isTrigger = true;
        GameObject::Create("text_num")->transform()->SetParent(go->transform(), false);
        auto* b = go->AddComponent<ContactProbeBall>();
        go->set_tag("ball");
        go->transform()->set_position(at);
        b->maxBlood = blood;
        b->level = 1;
        b->type = "NormalBall";
        BallData d;
        d.movingCenter = false;
        d.speedx = 0.0f;
        b->OnInit(d);
        b->canMove = false;
        mgr->balls.push_back(b);
        return b;
    }
    void Frames(int n = 3) { Step(n); }
};

TEST_F(BallContact, BulletHitsOnceAndDeadBulletsDoNothing) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 10, 0.0f);
    b->canMove = false;
    Bullet(Vector3(0, 6, 0), 3, false);
    Frames();
    EXPECT_EQ(b->blood, 7) << "one hit for one contact";
    EXPECT_FLOAT_EQ(BattleModel::Instance()->Energy, 1.0f);
    EXPECT_GT(b->_shake, 0.0f) << "the hit squashes";

    Bullet(Vector3(0, 6, 0), 3, true);
    Frames();
    EXPECT_EQ(b->blood, 7) << "a dead bullet deals nothing";
    EXPECT_FLOAT_EQ(BattleModel::Instance()->Energy, 1.0f) << "and gives no energy";
}

TEST_F(BallContact, DeadOrEmptyBallIgnoresContacts) {
    ContactProbeBall* p = Probe(Vector3(0, 6, 0));
    p->dead = true;
    Bullet(Vector3(0, 6, 0), 3, false);
    Tagged("Player", Vector3(0, 6, 0));
    Frames();
    EXPECT_EQ(p->bullets, 0);
    EXPECT_EQ(p->players, 0);
    EXPECT_EQ(p->blood, 10);
    EXPECT_FLOAT_EQ(BattleModel::Instance()->Energy, 0.0f);

    ContactProbeBall* q = Probe(Vector3(3, 6, 0));
    q->blood = 0;
    Bullet(Vector3(3, 6, 0), 3, false);
    Frames();
    EXPECT_EQ(q->bullets, 0);
}

TEST_F(BallContact, BallsMeetBallsAndTheTankOnlyWhilePlaying) {
    ContactProbeBall* a = Probe(Vector3(0, 6, 0));
    ContactProbeBall* b = Probe(Vector3(0.8f, 6, 0));
    Frames();
    EXPECT_EQ(a->balls, 1);
    EXPECT_EQ(b->balls, 1);

    BattleModel::Instance()->gameState = BattleModel::GAME_STATE::HOME;
    GameObject* tank = Tagged("Player", Vector3(-3, 6, 0));
    ContactProbeBall* c = Probe(Vector3(-3, 6, 0));
    Frames();
    EXPECT_EQ(c->players, 0) << "the tank counts only while playing";

    BattleModel::Instance()->gameState = BattleModel::GAME_STATE::PLAYING;
    tank->transform()->set_position(Vector3(3, 6, 0));
    ContactProbeBall* d = Probe(Vector3(3, 6, 0));
    Frames();
    EXPECT_EQ(d->players, 1);
    EXPECT_EQ(d->bullets, 0);
}

}  // namespace
