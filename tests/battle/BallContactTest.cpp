// Contacts of a ball reported by the physics triggers: bullets, other balls and the tank.
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/tank/BulletBase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Puts trigger spheres on top of each other in a stepped world and checks what each contact does
// to a ball. Bullets and tagged spheres play the other side of the contact; the ball is either one
// from the template or a hand-built one whose hooks count the calls. A test sets the ball's flags
// and the game state first, then runs frames so that physics can report the overlap, and only then
// reads counters, hit points, energy or colour. The last test runs no frames, because it reads
// what direct calls leave behind at once.
class ProbeBullet : public BulletBase {
    VT_COMPONENT(ProbeBullet)
};

// A ball kind that counts what reaches its hooks.
class ContactProbeBall : public BaseBall {
    VT_COMPONENT(ContactProbeBall)
public:
    int balls = 0, bullets = 0, players = 0;
    void MyInit() override { dieType = BallDieType::Divide; }
    // Unlike the two hooks below, this one does not pass the contact on to BaseBall, so ball
    // contacts are only counted.
    void EnterBall(engine::Collider& other) override {
        EXPECT_EQ(other.gameObject()->tag(), "ball");
        ++balls;
    }
    void EnterBullet(engine::Collider& other) override {
        // Counting comes before the base call, so the contact is on record whatever the base hook
        // then does to the ball or the bullet.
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
        // These go in before OnInit, which is handed only the motion data in d. blood is not set
        // here, yet the tests expect to read 10 from it afterwards.
        b->maxBlood = blood;
        b->level = 1;
        b->type = "NormalBall";
        BallData d;
        d.movingCenter = false;
        d.speedx = 0.0f;
        b->OnInit(d);
        // Held still after OnInit, so the ball stays on the spot where the other sphere is put.
        b->canMove = false;
        // The manager lists the balls it creates itself; this one was built by hand, so it has to
        // be added here.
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
    // 10 - 3 = 7. The three frames matter: a hit repeated on each of them would leave 1.
    EXPECT_EQ(b->blood, 7) << "one hit for one contact";
    EXPECT_FLOAT_EQ(BattleModel::Instance()->Energy, 1.0f);
    EXPECT_GT(b->_shake, 0.0f) << "the hit squashes";

    // Same power and place as the live bullet, so a counted hit would show as 4.
    Bullet(Vector3(0, 6, 0), 3, true);
    Frames();
    EXPECT_EQ(b->blood, 7) << "a dead bullet deals nothing";
    EXPECT_FLOAT_EQ(BattleModel::Instance()->Energy, 1.0f) << "and gives no energy";
}

TEST_F(BallContact, DeadOrEmptyBallIgnoresContacts) {
    ContactProbeBall* p = Probe(Vector3(0, 6, 0));
    // Set before any frame runs. Both counters stay at 0, so the ball is filtered out ahead of the
    // hooks, not inside them.
    p->dead = true;
    Bullet(Vector3(0, 6, 0), 3, false);
    Tagged("Player", Vector3(0, 6, 0));
    Frames();
    EXPECT_EQ(p->bullets, 0);
    EXPECT_EQ(p->players, 0);
    EXPECT_EQ(p->blood, 10);
    EXPECT_FLOAT_EQ(BattleModel::Instance()->Energy, 0.0f);

    ContactProbeBall* q = Probe(Vector3(3, 6, 0));
    // The dead flag is not touched here and only the hit points are gone, which tests the second
    // condition on its own. x = 3 keeps this ball clear of the first group.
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

    BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    GameObject* tank = Tagged("Player", Vector3(-3, 6, 0));
    ContactProbeBall* c = Probe(Vector3(-3, 6, 0));
    Frames();
    EXPECT_EQ(c->players, 0) << "the tank counts only while playing";

    BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
    // The tank moves to a new place and meets a new ball, so this contact begins under the new
    // state instead of continuing the one with c.
    tank->transform()->set_position(Vector3(3, 6, 0));
    ContactProbeBall* d = Probe(Vector3(3, 6, 0));
    Frames();
    EXPECT_EQ(d->players, 1);
    EXPECT_EQ(d->bullets, 0);
}

TEST_F(BallContact, TankContactBlinksTheNumberRedAndWhite) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 10, 0.0f);
    b->canMove = false;
    EXPECT_EQ(b->NumberColor(), engine::Color::White());
    Tagged("Player", Vector3(0, 6, 0));
    Step(2);  // the contact starts in the first fixed step
    EXPECT_EQ(b->NumberColor(), engine::Color::Red());
    std::vector<engine::Color> seen{b->NumberColor()};
    for (int i = 0; i < 60; ++i) {
        Step();
        // Only a change is stored, so seen holds the order of the colours and not how long each
        // lasted: red, white, red, white means two blinks that end on white.
        if (!(b->NumberColor() == seen.back())) seen.push_back(b->NumberColor());
    }
    EXPECT_EQ(seen, (std::vector<engine::Color>{engine::Color::Red(), engine::Color::White(), engine::Color::Red(),
                                                  engine::Color::White()}));
    // Only this ball's number: the template's shared text material is untouched.
    BaseBall* other = Spawn(Vector3(3, 6, 0), 1, 10, 0.0f);
    EXPECT_EQ(other->NumberColor(), engine::Color::White());
}

TEST_F(BallContact, NumberAndHitSparkShowOnTheBall) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 2, 120, 0.0f);
    ASSERT_TRUE(b->text_num);
    EXPECT_EQ(b->text_num->text, "120");
    ASSERT_TRUE(b->hitedEffectPS);
    EXPECT_FALSE(b->hitedEffectPS->isEmitting()) << "stopped until a hit";
    EXPECT_EQ(b->hitedEffect->transform()->parent(), b->ball->transform());

    b->OnDamage(20, Vector3(0.4f, 5.5f, 0));
    EXPECT_EQ(b->text_num->text, "100");
    // Large amounts keep one decimal, cut and never rounded.
    BaseBall* big = Spawn(Vector3(-3, 6, 0), 4, 15670, 0.0f);
    EXPECT_EQ(big->text_num->text, "15.6k");
    big->OnDamage(15000, Vector3(-3, 6, 0));
    EXPECT_EQ(big->text_num->text, "670");
    // Read after big was hit at another point, which shows that each ball moves its own spark.
    EXPECT_EQ(b->hitedEffect->transform()->position(), Vector3(0.4f, 5.5f, 0));
    EXPECT_TRUE(b->hitedEffectPS->isEmitting());

    // A hit at the origin (the lightning) shows no spark but still squashes.
    BaseBall* c = Spawn(Vector3(3, 6, 0), 1, 50, 0.0f);
    const Vector3 sparkAt = c->hitedEffect->transform()->position();
    c->OnDamage(5, Vector3(0, 0, 0));
    EXPECT_EQ(c->hitedEffect->transform()->position(), sparkAt);
    EXPECT_FALSE(c->hitedEffectPS->isEmitting());
    EXPECT_FLOAT_EQ(c->_shake, 0.2f);

    // The sphere wears the material of its hit-point band (the top band without a tank).
    auto* sphere = b->ball->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(sphere->sharedMaterial(), nullptr);
    EXPECT_EQ(sphere->sharedMaterial()->name, "qiu_hong");
    EXPECT_EQ(sphere->sharedMaterial()->shader, "Lit");

    // Hidden by a kind: sphere and number go, the ball is out of the range queries.
    b->SetActive(false);
    EXPECT_FALSE(b->ball->activeSelf());
    EXPECT_FALSE(b->text_num->gameObject()->activeSelf());
    EXPECT_EQ(b->transform()->position(), Vector3(50.0f));
    b->SetActive(true);
    EXPECT_TRUE(b->ball->activeSelf());
    // Showing the ball again does not restore the spot it was hidden from, (0, 6, 0); it comes
    // back at height 10.
    EXPECT_EQ(b->transform()->position(), Vector3(0, 10, 0));
}

}  // namespace
